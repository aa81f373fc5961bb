#pragma once

// The stock side of a keyed stock movement (CE_MOVIM), shared by its save, its alteration and
// its deletion and by the deletion of a generated entry (SP_ERP_DELETA_CE_MOVIM):
// - the stock table: which balances of which branches one item moves;
// - the reversal of the stored items' stock (one statement reads the items with their units,
//   their stock rows are locked, then one opposite movement per balance);
// - the deletion of the movement's rows, header first, then its fiscal observations and items.
// All run inside the caller's transaction.

#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>

namespace tarvo::db {
class Database;
}

namespace tarvo::stock {

// One balance an item moves: the branch, the write-off kind ('0' physical, '1' fiscal, '2'
// both) and its place in the stock table (0 the document branch's fiscal balance, 1 the physical
// balance after it, 2 the physical balance of a document outside the fiscal book), by which
// callers name their step codes.
struct SaldoMovimento {
    int filial = 0;
    QString baixa;
    int posicao = 0;
};

// The stock table of a movement's item: a fiscal note ("1" with FISCAL 'S') moves its branch's
// fiscal balance unless it is for own use, and the item's physical branch unless it is also
// "Apenas Estoque (NF)"; anything else moves the item's physical branch.
QList<SaldoMovimento> TabelaEstoqueMovimento(const QVariantMap &cabecalho,
                                             const QVariantMap &item);

struct EstornoEstoqueMovimento {
    int empresa = 0;
    int lanc = 0;
    QString tipoMovto; // 'S' to take out what an entry brought in, 'E' the other way round
    QString historico; // followed by the movement number, " filial " and the branch moved
    QString apelido;
    // The balances one stored item moved (its CE_MOVIM_ITEM columns, with UNID of the product).
    std::function<QList<SaldoMovimento>(const QVariantMap &item)> tabela;
    // Runs one movement; a caller wraps it to name its step. Null: runs it as it is.
    std::function<void(const SaldoMovimento &, const std::function<void()> &)> passo;
};

// Moves back the stock of every stored item of the movement with a product, in item order.
void EstornaEstoqueMovimento(db::Database &db, const EstornoEstoqueMovimento &e);

// Deletes the movement's header, then its observations and items; false (and nothing deleted)
// when the header is no longer there.
bool ExcluiRegistrosMovimento(db::Database &db, int empresa, int lanc);

} // namespace tarvo::stock
