#pragma once

// The product deletion ("Excluir"): refused, with the reason, while stock documents, fiscal or
// stock movements, the commercial allowance, price lists or stock rows refer to the product;
// otherwise, after the question, the product goes together with what hangs only on it (fiscal
// lines, rows per branch, auxiliary bar codes, picture, nutrition table) in one transaction.

#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::catalogue {

// True when the table holds at least one row of the company's product (any quantities).
bool PossuiMovimentacao(db::Database &db, int empresa, int produto);        // CE_MOVIM_ITEM
bool PossuiMovimentacaoFiscal(db::Database &db, int empresa, int produto);  // CE_MOVIM_FISCAL
bool PossuiMovimentacaoEstoque(db::Database &db, int empresa, int produto); // CE_MOVIM_ESTOQUE
bool PossuiExtratoVerba(db::Database &db, int empresa, int produto);        // VD_VBEXTRATO
bool PossuiListaPreco(db::Database &db, int empresa, int produto);          // VD_LISTAPRECO_ITEM
bool PossuiEstoqueFilial(db::Database &db, int empresa, int produto);       // CE_ESTOQUEFILIAL
bool PossuiEstoqueFiscal(db::Database &db, int empresa, int produto); // CE_ESTOQUE_FILIAL_FISCAL

// The first reason that forbids deleting the product, as its message; empty when none.
QString MotivoImpedeExclusao(db::Database &db, int empresa, int produto);

enum class ResultadoExclusao {
    Recusada,  // a check refused it (message kind "E")
    Cancelada, // the user answered No
    Excluida,
    Falhou, // the deletion failed and was rolled back (message kind "E")
};

// actExcluirExecute without the widgets: the checks, the question "Deseja realmente excluir este
// registro?" (Yes by default), then the deletion of the product and its dependent rows in one
// transaction. The window then shows the list page and the status ("Excluido", "Cancelado").
ResultadoExclusao ExcluiProduto(db::Database &db, int empresa, int produto);

} // namespace tarvo::catalogue
