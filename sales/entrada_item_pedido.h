#pragma once

// How an order item's product is identified and checked while it is keyed: the typed code, a
// product bar code or a scale label; the product's activity in the order's branch; the stock
// check with its supervisor release; the physical-stock branch of the item's sector; the
// cancelled flag and cost of a new item; the sign, unit conversion and multiples rule of the
// quantity; the item limit of an altered order. Database errors are raised.

#include "sales/item_pedido.h"
#include "sales/parametros_item_pedido.h"

#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::sales {

struct EstadoPedido;
class Tdm_venda;

// What the code field held: a scale label ("2", product digits, weight) or a plain code. A
// label is a text of more than 10 characters beginning with "2" that no product carries as
// PROCODBAR; its product digits follow the "2" (4 with `digitosProduto` 4, else 6) and its
// weight is characters 8-9 "," 10-12 of a 13-digit label (the five characters before the check
// digit of a shorter one). A weight that is not five digits reads as 0.
struct CodigoDigitado {
    bool etiqueta = false;
    QString codigo;        // the product part of a label, or the trimmed text
    double quantidade = 0; // a label's weight (3 decimals)
};
// `codigoBarrasCadastrado`: some product of the company has the text as PROCODBAR.
CodigoDigitado InterpretaCodigoDigitado(const QString &texto, int digitosProduto,
                                        bool codigoBarrasCadastrado);

// PROCODBAR of the company's product whose PROCODBAR is the trimmed text; empty when none.
QString ConsultaCodigoBarrasProduto(db::Database &db, int company, const QString &texto);

// The product the code field names. `codigo` is the label's product part or the trimmed text;
// it is turned into the internal product code here (a text with no internal code, such as a
// long bar code, is sought as typed), then sought by CODBARRAS, or PROCODBAR or CODBARRAS,
// within the company, and only active in the branch with PROD_ATI_INA_PED_VEN "N"; a product
// whose CODBARRAS matches comes before another's PROCODBAR. nullopt with `mensagem` ("Produto
// não cadastrado !" / "Produto não cadastrado ou Inativo !") when none.
std::optional<ProdutoItemPedido> LocalizaProdutoPedido(db::Database &db, int company, int branch,
                                                       const ParametrosItemPedido &param,
                                                       const QString &codigo, QString &mensagem);

// The activity check of the item set-up (PROD_ATI_INA_PED_VEN "N"); empty when it passes.
QString VerificaAtividadeProduto(db::Database &db, int company, int branch,
                                 const ParametrosItemPedido &param,
                                 const ProdutoItemPedido &produto);

// CANCELADO of a new item at set-up: "N", or "S" for a product inactive in the branch when
// PROD_ATI_INA_PED_VEN and ITEM_INATIVO_VENDE_CANCEL are both "S".
QString CanceladoInicialItem(db::Database &db, int company, int branch,
                             const ParametrosItemPedido &param, const ProdutoItemPedido &produto);
// The product is active in the branch: its CE_PRODUTOS_FILIAL row's SITUACAO is "S" (a null
// one counts as "N"); without a row, its INC_ICM is "S".
bool ProdutoAtivoFilial(db::Database &db, int company, int branch,
                        const ProdutoItemPedido &produto);

// VR_COMPRA of CE_PRODUTOS_FILIAL (0 without a row).
double RetornaCustoFilial(db::Database &db, int company, int branch, int product);
// The cost of a new item: 0 when cancelled, the branch's with HAB_CUSTOPORFILIAL not "N",
// else the product's VR_COMPRA.
double CustoInicialItem(db::Database &db, int company, int branch,
                        const ParametrosItemPedido &param, const ProdutoItemPedido &produto,
                        bool cancelado);

// COD_FIL of the stock sector (company, sector) when it has one, else the order's branch.
int AtribuiFilialEstoqueFisico(db::Database &db, int company, const QVariant &sector,
                               int orderBranch);

// ESTOQUE of CE_ESTOQUEFILIAL of the product in the branch (0 without a row).
double EstoqueFilial(db::Database &db, int company, int branch, int product);

// The stock available to the item: the reserved-stock query with HAB_EMPENHO not "N" (the
// stored quantity added back for an item already in an existing order whose SITUACAO holds
// reservations), else the branch stock of the product or of its master product.
struct SituacaoEstoqueItem {
    bool pedidoExistente = false;
    QString situacaoPedido; // empty counts as "A"
    bool itemNovo = true;
    double quantidadeGravada = 0;
};
double EstoqueDisponivelItem(Tdm_venda &dm, int company, int branch,
                             const ParametrosItemPedido &param, const ProdutoItemPedido &produto,
                             const SituacaoEstoqueItem &situacao);

// The stock rule: passes, or the insufficiency message (may be empty: requested 0 with no
// stock) after which the release dialog opens.
struct VerificacaoEstoque {
    bool passa = true;
    QString mensagem; // "Produto: ... Quantidade no estoque insuficiente. ..." when shown
};
VerificacaoEstoque AvaliaEstoqueItem(const ParametrosItemPedido &param, const EstadoPedido &estado,
                                     bool reverificacao, double solicitada, double disponivel,
                                     const QString &codigoExibicao, const QString &descricao);

// A return ("DEV") is negative, anything else positive.
double AjustaSinalQuantidade(double quantidade, const QString &tipoOperacao);
// The item's unit converted to the base unit (FATORUN × FATOR, then PE_UNID × PE_QTD), in
// 4-decimal fixed point; false when nothing changed.
bool ConverteUnidadeItem(ItemPedido &item, const ProdutoItemPedido &produto);
// The multiples rule; empty when the quantity passes, else the packing-standard message.
QString ValidaMultiplosItem(double quantidade, const ProdutoItemPedido &produto,
                            const ParametrosItemPedido &param);

// "Inclui Produto": the inclusion counters of EstadoPedido and BuscaListaPrecoItem; false with
// the limit message. A limit of 0 or less (QTD_ITEM_PED unset) limits nothing.
bool IniciaInclusaoItem(EstadoPedido &estado, bool pedidoNovo, int limite, QString &mensagem);

} // namespace tarvo::sales
