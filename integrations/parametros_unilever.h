#pragma once

// The company's parameters of the Unilever web shop run by Infracommerce
// (INFRACOMMERCE_PARAM_UNILEVER, one row per company) and the payment types its price policy
// sends (INFRACOMMERCE_PARAM_PGTO_UNILEVER). The two passwords are kept sealed by the
// installation's secret store; only the exchange opens them.

#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>

namespace tarvo::db {
class Database;
}

namespace tarvo::integrations {

// The rights key of the register: its row "Unilever - Parâmetros" of the main tree's
// "Comercial" (system "Principal", menu 2, item 7).
inline constexpr int kMenuUnilever = 2;
inline constexpr int kItemParamUnilever = 7;

// The columns the register edits in the clear, as the window shows them.
const QStringList &ColunasParametrosUnilever();

struct TipoPagtoUnilever {
    QString tipoPagto;
    int codCondPgt = 0;
};

// What the register's window saves: the columns above by name, the typed passwords (empty:
// the stored one stays) and the payment types added since "Alterar".
struct EdicaoUnilever {
    QMap<QString, QVariant> campos;
    QString senhaApi;
    QString senhaWs;
    QList<TipoPagtoUnilever> novosTipos;
};

struct RecusaUnilever {
    QString mensagem;
    QString tipo = QStringLiteral("I");
    QString campo;
    bool aceita() const { return mensagem.isEmpty(); }
};

// The current company's row as stored (the passwords left out); empty without one.
QMap<QString, QVariant> LeParametrosUnilever(db::Database &db);

// The payment type of a payment condition of the current company: "CRL" and "-" plus each
// instalment's INTERVALO in the order read. A condition without instalments, or a code
// already in `existentes`, is refused with its message.
RecusaUnilever MontaTipoPagamento(db::Database &db, int codPagto, const QStringList &existentes,
                                  QString &codigo);

// Saves the current company's row (created on its first save) and the new payment types in
// one transaction, typed passwords sealed. Without a tracking occurrence nothing is written.
RecusaUnilever GravaParametrosUnilever(db::Database &db, const EdicaoUnilever &e);

// The current company's payment types, by code.
QList<QStringList> TiposPagamentoUnilever(db::Database &db);

} // namespace tarvo::integrations
