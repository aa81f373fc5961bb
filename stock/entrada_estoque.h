#pragma once

// The stock entry records (CE_MOVIM and its items CE_MOVIM_ITEM) and their numbering: every
// routine that posts goods into stock (an unprocessed entry processed, a transfer between
// branches, a movement entry) writes its entry through these, so that the numbering and the
// columns' rules are one.
//
// - ProximoLancamentoEntrada: the next LANC of the company's CE_MOVIM (LANC is per company, as
//   its key), reserved (app::ProximoCodigoEmpresa): two workstations never receive one number,
//   and a rollback of the caller's transaction gives it back.
// - GravaCabecalhoEntrada / GravaItemEntrada: one row from a map of column name to value. A name
//   the table does not declare is refused (a fault of the caller, never a silently lost value);
//   every value is bound as its column stores it: amounts rounded to its scale, integers read
//   from text, blank text null for numbers and dates; a text longer than its column is refused
//   naming the column, never cut.
// - SaldoMovidoEntrada: which balance an entry moves, for its posting and for its deletion alike.
//
// Both join the caller's transaction and raise on a failure.

#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace tarvo::db {
class Database;
}

namespace tarvo::stock {

int ProximoLancamentoEntrada(db::Database &db, int empresa);

void GravaCabecalhoEntrada(db::Database &db, const QVariantMap &colunas);
void GravaItemEntrada(db::Database &db, const QVariantMap &colunas);
// The same rules for an altered row, found by its key (COD_EMP, LANC and, for an item, ITEM),
// which the map must hold; a row that is not there is refused.
void AtualizaCabecalhoEntrada(db::Database &db, const QVariantMap &colunas);
void AtualizaItemEntrada(db::Database &db, const QVariantMap &colunas);
// The same from a writer routine's values, each named "@P" and its column: a save of hundreds
// of items writes them without a map of columns of its own per item.
void GravaItemEntradaDeParametros(db::Database &db, const QVariantMap &parametros);
void AtualizaItemEntradaDeParametros(db::Database &db, const QVariantMap &parametros);

// The movement writers, one routine each over the rules above: SP_ERP_INSERT_CE_MOVIM and
// SP_ERP_UPDATE_CE_MOVIM take @P followed by each column of ColunasCabecalhoEntrada(),
// SP_ERP_INSERT_CE_MOVIM_ITEM and SP_ERP_UPDATE_CE_MOVIM_ITEM each of ColunasItemEntrada(); a
// parameter not passed writes null, except in SP_ERP_UPDATE_CE_MOVIM, which keeps the header's
// stored value of every column it was not given. Every creator of a movement writes it through
// them.
void registerEscritaEntradaRoutines();
const QStringList &ColunasCabecalhoEntrada();
const QStringList &ColunasItemEntrada();

// The balance a stock entry moves, as MovimentaEstoque's tipoBaixa: empty for none (goods for
// own use, or a CFOP whose MOV_ESTOQUE is 'N'), "1" the fiscal balance alone (ESTOQUE_NF 'S'),
// "2" both for an entry in the fiscal book (FISCAL 'S'), else "0" the physical balance.
QString SaldoMovidoEntrada(db::Database &db, int empresa, const QString &cfop, bool usoConsumo,
                           bool apenasEstoqueNF, bool fiscal);

} // namespace tarvo::stock
