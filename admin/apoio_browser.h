#pragma once

// What the support browser does with a stored command's rows: the ";" text export and the
// spreadsheet export of the rows as shown, and the mail that sends an exported file in the
// signed-in user's name.

#include "framework/core/ry_email.h"
#include "framework/db/row_set.h"

#include <QString>
#include <QStringList>
#include <QVariant>

namespace tarvo::db {
class Database;
}

namespace tarvo::admin {

// A value as the export writes it: dates dd/MM/yyyy (with hh:mm:ss when it has a time),
// numbers with a decimal comma, texts as they are, null as nothing.
QString TextoValorApoio(const QVariant &valor);

// The text export: the titles each followed by ";" on the first line; each row after a line
// break (CR LF), each value followed by ";", unquoted and unchanged (a ";" inside included);
// no line break after the last row.
QByteArray TextoExportacaoApoio(const QStringList &titulos, const db::RowSet &linhas);
// Writes it to `arquivo` (temporary name, then renamed); throws Error.
void ExportaTextoApoio(const QString &arquivo, const QStringList &titulos,
                       const db::RowSet &linhas);
// The spreadsheet: titles in row 1 from column 1, the rows from row 2, numbers as numbers.
void ExportaPlanilhaApoio(const QString &arquivo, const QStringList &titulos,
                          const db::RowSet &linhas);

struct EmailApoio {
    QString destinatario;
    QString assunto = QStringLiteral("Envio de Tabela");
    QString mensagem = QStringLiteral("Segue em anexo Tabela Exportada em arquivo.\rObrigado.");
    QString anexo;
    QString remetente; // the company's trade name
};

struct EnvioApoio {
    bool enviado = false;
    QString mensagem; // to show
    QString tipo;     // "I" or "E"
    QString status;   // for the status bar
};

// Sends the file in the signed-in user's name (app::EnviaEmailDoUsuario), high priority,
// 10 s time-out, the body ended by the maker's signature line. Refusals and failures come back
// with their messages.
EnvioApoio EnviaEmailApoio(db::Database &db, int empresa, int usuario, const EmailApoio &email,
                           const EmailOptions &options = EmailOptions());

} // namespace tarvo::admin
