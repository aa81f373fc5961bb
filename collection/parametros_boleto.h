#pragma once

// The boleto parameters of a company (TCPG_COBRANCA): per payment condition, branch and
// document type, the bank and portfolio boletos are issued in and the small-boleto charges.
// The lists the register picks from and its one-row-per-key rule.

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::collection {

// The four values a parameter row is known by within its company.
struct ChaveParametroBoleto {
    int codPagto = 0;
    int codFil = 0;
    QString tipo; // 'PD' or 'NF'
};

// Whether another row of the company has those branch, condition and type. `propria` is the
// key the row being edited was read with: it is not counted against itself.
bool ExisteParametroBoleto(db::Database &db, int company, const ChaveParametroBoleto &chave,
                           const std::optional<ChaveParametroBoleto> &propria = std::nullopt);

// Lookup items (stored value, caption). Payment conditions by description and code, branches
// by code, banks by name; a bank list given a portfolio code holds only the banks that have a
// portfolio of that code.
using ItensLookup = QList<QPair<QVariant, QString>>;
ItensLookup CondicoesPagtoParametro(db::Database &db, int company);
ItensLookup FiliaisParametro(db::Database &db, int company);
ItensLookup BancosParametro(db::Database &db, int company, const QString &comCarteira = QString());
// Portfolios (COD_CAR, "description - bank name") by description and code; of one bank when
// it is given.
ItensLookup CarteirasParametro(db::Database &db, int company, const QString &doBanco = QString());

} // namespace tarvo::collection
