#pragma once

// The rows of the products report ("Relatório de Produtos I"): the current company's products
// with their class and maker, stock quantity in the chosen unit, cost, margin, sale price,
// situation and the stock valued at cost and at sale price.
//
// Columns (upper case): FABRICANTE, INC_ICM, CLASSE, COD_PROD (display code), DESCRICAO,
// DCLASSE, DFABRICANTE, VR_VENDA, LUCRO, VR_COMPRA, ESTOQUE, UNID, TOTAL_VENDA, TOTAL_CUSTO.
//
// With a branch, only products with a stock row in it; their prices come from the branch
// record when the stock parameter HAB_CUSTOPORFILIAL is 'S', and their situation from the
// branch record's SITUACAO when it has one. The totals always multiply the product record's
// prices by the product record's stock.

#include "framework/db/row_set.h"

#include <QVariant>

namespace tarvo::db {
class Database;
}

namespace tarvo::catalogue {

enum class AgrupamentoRelProdutos { Produto, Fabricante, Classe };
enum class QuantidadeRelProdutos { UnidPadrao = 0, FatorConv = 1, PE = 2 };

struct FiltroRelProdutos {
    int company = 0;
    int filial = 0; // 0: every branch
    AgrupamentoRelProdutos agrupamento = AgrupamentoRelProdutos::Produto;
    QVariant fabricante; // null: every maker (only with the maker grouping)
    QVariant classe;     // null: every class (only with the class grouping)
    QuantidadeRelProdutos quantidade = QuantidadeRelProdutos::UnidPadrao;
    int situacao = 0; // 0 "Ativo", 1 "Inativo", 2 "Ambos"
    int ordem = 0;    // 0 "Descrição", 1 "Código"
};

db::RowSet consultaRelProdutos(db::Database &db, const FiltroRelProdutos &filtro);

} // namespace tarvo::catalogue
