#pragma once

// Product substitution in an order batch: another product takes the place of one the stock
// cannot serve, in every order of the batch's branch that holds it or in one order item.
//
// Server routines (bodies ours):
// - PRC_ERP_CONS_PROD_SUB (PCOD_EMP, PCOD_LOTE, PCOD_PROD 0 all, PEMPENHO, PTIPO_MOVTO 0
//   all, PDESTAQUE 0 by product / 1 by order, PTIPO_PESQ, PNOME_CLI): the live items
//   (CANCELADO "N", CORTE not "S") of the batch's orders (neither cancelled nor concluded),
//   one row per branch and product, or per order item. PTIPO_PESQ 0 offers only the products
//   whose quantity asked in the branch exceeds the stock available to the batch (as the cut
//   computes it); 1 offers every product. ESTOQUE is that available stock.
// - PRC_ERP_SUBSTITUI_ITEM (PCOD_EMP, PCOD_PED, PITEM, PCOD_PROD_SUB, PUSUARIO_SUB,
//   PDATA_HORA_SUB): the item takes the substitute product (its code and unit); quantity and
//   values stay; the replaced product, the user and the time are kept on the item. A product
//   missing from CE_PRODUTOS, or an item no longer live, is refused.

#include "framework/db/row_set.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::commercial {

struct PRC_ERP_CONS_PROD_SUB_Args {
    int PCOD_EMP = 0;
    int PCOD_LOTE = 0;
    int PCOD_PROD = 0;
    QString PEMPENHO;
    int PTIPO_MOVTO = 0;
    int PDESTAQUE = 0;
    int PTIPO_PESQ = 0;
    int PNOME_CLI = 0;
};
db::RowSet PRC_ERP_CONS_PROD_SUB(db::Database &db, const PRC_ERP_CONS_PROD_SUB_Args &args);

struct PRC_ERP_SUBSTITUI_ITEM_Args {
    int PCOD_EMP = 0;
    int PCOD_PED = 0;
    int PITEM = 0;
    int PCOD_PROD_SUB = 0;
    QString PUSUARIO_SUB;
    QDateTime PDATA_HORA_SUB;
};
void PRC_ERP_SUBSTITUI_ITEM(db::Database &db, const PRC_ERP_SUBSTITUI_ITEM_Args &args);

enum class DestaqueSubstituicao { Produto = 0, Pedido = 1 };

struct FiltroSubstituicao {
    int empresa = 0;
    int lote = 0;
    int produto = 0; // 0 all
    QString empenho;
    int tipoMovto = 0;
    DestaqueSubstituicao destaque = DestaqueSubstituicao::Produto;
    int tipoPesq = 0;
    int nomeCli = 0;
};

db::RowSet ConsultaProdutosSubstituicao(db::Database &db, const FiltroSubstituicao &filtro);

// One grid row of the run.
struct LinhaSubstituicao {
    int pedido = 0; // DESTAQUE (by order)
    int item = 0;   // by order
    int filial = 0;
    int produto = 0;
    int produtoSub = 0;
    QString descricaoSub;
};

// Runs the substitution of the rows with a substitute (code above 0 and a description), each
// order written after its audit entry "SUBSTITUIÇÃO". One transaction, or a savepoint inside
// the caller's, which is never committed here. Returns whether any row was substituted.
// Throws Error with the message of the failing step; nothing of the run stays written.
bool SubstituiProdutos(db::Database &db, int empresa, int lote, DestaqueSubstituicao destaque,
                       const QList<LinhaSubstituicao> &linhas, const QString &usuario);

} // namespace tarvo::commercial
