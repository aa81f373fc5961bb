#pragma once

// The conference of a van load: what is read goes to the pre-sale batch's order items
// (QTDCONF_FAT) or to the load's ready-delivery rows ('E' rows of PE_CARREGTO_CONF_PRODUTOS).
// Every write is a conditional update inside a transaction of its own through
// db::runWithRetries, so two workstations checking one batch never take QTDCONF_FAT above QTD:
// an update that finds no row left to fill is a refusal, never a silent overflow. Nothing here
// shows a message; refusals come back as text.

#include "framework/db/row_set.h"
#include "retail/efetivacao_carregamento.h"

#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::retail {

struct ResultadoConferencia {
    bool aceito = false;
    QString mensagem;      // the refusal, as the clerk is told it
    double restante = 0;   // a batch read: what found no item left and went to the vehicle
    bool completo = false; // the order item or the batch product is now fully checked
    explicit operator bool() const { return aceito; }
};

// PRC_ERP_INSERE_PE_CARREGTO_PEDIDOS_PRE_VENDA: records the order as one the load delivers
// (PE_CARREGTO_PEDIDOS_PRE_VENDA, with its branch and delivery sequence); an order already
// recorded is left as it is.
void PRC_ERP_INSERE_PE_CARREGTO_PEDIDOS_PRE_VENDA(db::Database &db, int PID_CARREGTO, int PCOD_EMP,
                                                  int PCOD_LOTE, int PCOD_PED);

// PRC_ERP_CONS_PRE_VENDA_LOTE: one row per product of the batch's orders not cancelled
// (SITUACAO <> 'C', items with CANCELADO <> 'S'): COD_PROD, DESCRICAO, UNID, QTD, QTDCONF_FAT
// (nulls as 0) and OK ('S' when QTDCONF_FAT reached QTD), in product order.
db::RowSet PRC_ERP_CONS_PRE_VENDA_LOTE(db::Database &db, int PCOD_EMP, int PCOD_LOTE);

struct PRC_ERP_CONF_PRE_VENDA_LOTE_Result {
    double PQTD_RESTANTE = 0;
};

// PRC_ERP_CONF_PRE_VENDA_LOTE: spreads the read quantity over the batch's open items of the
// product in delivery order (the orders' SEQ_ENTREGA, then COD_PED, then the item's SEQ), each
// item taking what it still lacks by a conditional update (QTD >= QTDCONF_FAT + ?), and returns
// the part no item took. Joins the caller's transaction.
PRC_ERP_CONF_PRE_VENDA_LOTE_Result PRC_ERP_CONF_PRE_VENDA_LOTE(db::Database &db, int PCOD_EMP,
                                                               int PCOD_LOTE, int PCOD_PROD,
                                                               double PQTD);

// PRC_ERP_CONS_PRE_VENDA_ITENS: the batch's items not cancelled of orders not cancelled, with
// COD_PED, COD_CLI, RAZAO_SOCIAL, COD_PROD, DESCRICAO, UNID, QTD, QTDCONF_FAT, by delivery
// sequence, order and item.
db::RowSet PRC_ERP_CONS_PRE_VENDA_ITENS(db::Database &db, int PCOD_EMP, int PCOD_LOTE);

// IncluirProdutoProntaEntrega: adds the quantity to the load's 'E' row of the product (one
// increment in the statement) or inserts the row. QTD_CARREG_ORIG grows too, except in a
// recharge for a product loaded before (QTD_CARREG_ANT not 0). The load is claimed in "A" or
// "E" (a recharge: "T"); joins the caller's transaction.
ResultadoConferencia IncluirProdutoProntaEntrega(db::Database &db, int empresa, int idCarregto,
                                                 int codProd, const QString &unid, double qtd,
                                                 bool recarga);

// ConferirProdutoPedido: checks the quantity on the order's item of the product, the load
// claimed in "A" or "E". Refused whole with "Produto não relacionado ao pedido …." or
// "Quantidade lida ultrapassa a quantidade solicitada no pedido …." when the item lacks less.
ResultadoConferencia ConferirProdutoPedido(db::Database &db, int empresa, int idCarregto,
                                           int codPed, int codProd, double qtd);

// LimparConferenciaLote: QTDCONF_FAT back to 0 on the batch's items (of one product when
// `codProd` > 0, of orders whose SITUACAO differs from `excluida` when given); with neither,
// the load's batch link and recorded orders go too.
void LimparConferenciaLote(db::Database &db, int empresa, int idCarregto, int codLote,
                           int codProd = 0, const QString &excluida = {});

// ConferirProdutoLote: the read on the whole batch, in one transaction: the batch's items take
// what they lack (PRC_ERP_CONF_PRE_VENDA_LOTE) and the rest goes to the load's ready-delivery
// row. "Produto não relacionado ao lote …" when no item of the batch has the product.
ResultadoConferencia ConferirProdutoLote(db::Database &db, int empresa, int idCarregto, int codLote,
                                         int codProd, const QString &unid, double qtd);

// ValidarLoteOutroCarregamento + the link + VincularPedidosPreVenda, in one transaction: the
// batch is refused with "Lote já relacionado no carregamento …, escolha outro lote!" when a
// load of the company not cancelled holds it (a partial unique index keeps two workstations
// from both linking it); a load's earlier link is replaced. Every order of the batch not
// cancelled is recorded for the load.
ResultadoConferencia VincularLoteCarregamento(db::Database &db, int empresa, int idCarregto,
                                              int codLote);

struct EstoqueConferencia {
    bool passa = true;
    // With passa false and a text: the shortage, after which the window asks the negative-stock
    // release (DesbloqueiaEstoqueNegativo) and goes on only when it releases.
    QString mensagem;
};

// ValidarQtdProdZerNeg: with BLOQ_PED_ESTQ_ZER 'S', whether the distribution centre branch's
// stock of the product (no row: 0) covers the quantity read.
EstoqueConferencia ValidarQtdProdZerNeg(db::Database &db, int empresa, int codProd, double qtd);

// The pre-sale orders recorded for the load when its batch was linked, in delivery order: what
// the effectuation puts on the delivery load, also for a load continued in a later opening.
QList<PedidoPreVenda> PedidosPreVendaCarregamento(db::Database &db, int empresa, int idCarregto);

// How a conference entry finds its product in CE_PRODUTOS: by the box bar code (PROCODBARPE),
// the unit bar code (PROCODBAR) or the product code.
enum class BuscaProduto { CodBarrasPE, CodBarras, Codigo };

struct ProdutoLocalizado {
    int COD_PROD = 0;
    QString DESCRICAO;
    QString UNID;
    QString PROCODBAR;
    double FATOR = 0;  // "Fator Conversão"
    double PE_QTD = 0; // "Padrão Encaixotamento"
    BuscaProduto por = BuscaProduto::Codigo;
    // The quantity the entry proposes: a box, the unit's factor (1 without one), or 1.
    double quantidadeProposta() const;
};

// LocalizarProduto: the company's product found by `texto` the way `por` says; nothing when
// none is.
std::optional<ProdutoLocalizado> LocalizarProduto(db::Database &db, int empresa,
                                                  const QString &texto, BuscaProduto por);
// A read bar code: the box's first, then the unit's.
std::optional<ProdutoLocalizado> LocalizarProdutoCodBarras(db::Database &db, int empresa,
                                                           const QString &texto);

// The batch's orders not cancelled that have items not cancelled, in delivery order: COD_PED,
// CLIENTE (code + " - " + NOME_FANTASIA), OK ('S' when every such item is fully checked),
// COD_DIV, SEQ_ENTREGA. The per-order conference's order list.
db::RowSet PedidosPreVendaLote(db::Database &db, int empresa, int codLote);

// The order's items not cancelled: COD_PROD, DESCRICAO, UNID, QTD, QTDCONF_FAT (nulls as 0), OK.
db::RowSet ItensPedidoPreVenda(db::Database &db, int empresa, int codPed);

// The F4 clearings of the loading window, each with the load claimed in "A" or "E": the
// checking of the load's batch (of one product when `codProd` > 0; with 0 the batch is
// unlinked too), or of one order of the batch (of one of its products when `codProd` > 0).
ResultadoConferencia LimparConferenciaLoteCarregamento(db::Database &db, int empresa,
                                                       int idCarregto, int codProd = 0);
ResultadoConferencia LimparConferenciaPedido(db::Database &db, int empresa, int idCarregto,
                                             int codPed, int codProd = 0);

// What F4 does to a ready-delivery row: outside a recharge a product carried over from a
// closing (QTD_ORIGEM > 0) goes back to that quantity and any other is removed; in a recharge a
// product loaded before goes back to what was effected (QTD_CARREG_ANT), refused when nothing
// was recharged, and a product new in it is removed.
enum class LimpezaProntaEntrega { Restaura, Remove, SemRecarga };
struct PlanoLimpezaProntaEntrega {
    LimpezaProntaEntrega acao = LimpezaProntaEntrega::Remove;
    double quantidade = 0; // what Restaura leaves
};
std::optional<PlanoLimpezaProntaEntrega>
PlanoLimparProdutoProntaEntrega(db::Database &db, int idCarregto, int codProd, bool recarga);
// Applies that plan with the row locked and the load claimed ("A"/"E"; a recharge "T").
ResultadoConferencia LimparProdutoProntaEntrega(db::Database &db, int empresa, int idCarregto,
                                                int codProd, bool recarga);

} // namespace tarvo::retail
