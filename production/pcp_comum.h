#pragma once

// What every production register shares: the system its rights sit in, who saves, the record
// images of the audit trail and the refusal of a text longer than its column.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <utility>

namespace tarvo::db {
class Database;
}

namespace tarvo::production {

QString SistemaPcp(); // "PCP"

// The clerk who saves: rights by the user's code, the name stamped and audited.
struct UsuarioPcp {
    int empresa = 0;
    int usuario = 0;
    QString nome;
};

// A refusal of a register's save: the message and the field the window puts the focus on.
// Empty message: saved.
struct RecusaPcp {
    QString mensagem;
    QString campo;
    bool aceita() const { return mensagem.isEmpty(); }
};

// A stored row as the audit images show it: each column with its value as text, in order.
using ImagemLinha = QList<std::pair<QString, QString>>;

// The row the statement reads (its first), every column; empty when none.
ImagemLinha LeImagemLinha(db::Database &db, const QString &select, const QVariantList &params);
// "NAME: value|" for every column.
QString ImagemAtual(const ImagemLinha &linha);
// "NAME: value|" with the old value of each column that changed.
QString ImagemAnterior(const ImagemLinha &antes, const ImagemLinha &depois);

// One audit row that must stand with the change: a failure reaches the caller, so the
// transaction rolls back (no message is shown while it is open).
void GravaAuditoriaPcp(db::Database &db, const QString &rotina, const QString &tabela,
                       const QString &usuario, const QString &acao, const QString &anterior,
                       const QString &atual);

// The next code "given by the database" of a company's table, from its counter inside the
// caller's transaction (never below the highest code stored).
int ProximoCodigoPcp(db::Database &db, const QString &tabela, const QString &coluna, int empresa);

// Throws tarvo::Error "O campo X aceita até N caracteres (informados M)." for a longer text.
void ExigeTamanho(const QString &campo, const QString &texto, int tamanho);

} // namespace tarvo::production
