#pragma once

// The cost table of a company, branch and month: the per-product costs of the industrial cost
// analysis (CT_CUSTO_APROP_DOC with the product's class), their totals, the cost columns the
// caller's switches show, and the table mailed as "Custo.slk" in the user's name.

#include "framework/core/ry_email.h"
#include "framework/db/row_set.h"

#include <QString>
#include <QStringList>

namespace tarvo::db {
class Database;
}

namespace tarvo::reports {

// The month's rows: every CT_CUSTO_APROP_DOC column with the class description as CLASSE and
// the branch's name as DESCR_RAZAO, by class and product description.
db::RowSet LeTabelaCustos(db::Database &db, int empresa, int filial, const QString &mesAno);
// One row: the sum of every figure of the month (no join), nulls counted as 0.
db::RowSet TotaisTabelaCustos(db::Database &db, int empresa, int filial, const QString &mesAno);

// The cost columns shown: with `bruto` the gross production's, with `liquido` the net one's,
// each at average price (`medio`) and last price (`ultimo`), each with its per-unit column when
// `unitario`; in grid order.
QStringList ColunasCustoVisiveis(bool bruto, bool liquido, bool medio, bool ultimo,
                                 bool unitario);
// Every cost column the set-up chooses among.
const QStringList &ColunasCusto();

struct EnvioTabelaCustos {
    QString destinatarios; // as typed, separated by ","
    QString assunto = QStringLiteral("Tabela de Custos");
    QString mensagem = QStringLiteral(
        "Segue em anexo a tabela de custos a ser aberto em Excel.\n\nObrigado.");
    QString arquivo;       // the Custo.slk just written
    QString remetente;     // the company's trade name
};

// "Não há dados a serem enviados por e-mail!" for an empty table.
QString RecusaEmailSemDados(const db::RowSet &tabela);
// The checks before sending, in order: recipient ("Informe o e-mail do destinatário!"),
// subject ("Informe o assunto do e-mail!"). Empty when both are filled.
QString RecusaEnvioTabela(const EnvioTabelaCustos &envio);
// Sends in the user's name (app::EnviaEmailDoUsuario, the password opened for the send only):
// the user's account incomplete gives "Verifique os parâmetros de e-mail no cadastro de
// usuários!"; a failed send "Problemas no processo de envio do e-mail!", its text and "Falha ao
// realizar envio, tente novamente!" on three lines. Empty when the mail went.
QString EnviaTabelaCustos(db::Database &db, int empresa, int usuario,
                          const EnvioTabelaCustos &envio,
                          const EmailOptions &options = EmailOptions());

} // namespace tarvo::reports
