#pragma once

// The money of a sales order: the recalculation of items and header totals the window runs
// before a save and on request (RecalculaValoresPedido), the commercial contract discount, an
// item's freight share, the save-time totals, the running total of an item save and the text
// of "Totais do Pedido". Database errors are raised.

#include "sales/finalizacao_itens_pedido.h"
#include "sales/item_pedido.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace tarvo::db {
class Database;
}

namespace tarvo::sales {

class Tdm_venda;

// The header values the totals read and write.
struct CabecalhoTotaisPedido {
    int COD_EMP = 0;
    int COD_PED = 0;
    int COD_VEND = 0;
    int COD_CLI = 0;
    QDate DATA;
    QString SITUACAO;
    double PERC_DESC_TOTAL = 0;
    int TIPO_PERC_DESC_TOTAL = 0;
    QString FLAG;
    double VLR_FRETE = 0;
    QString FLAG_EC;
    double VR_PEDIDO = 0;
    double VR_CUSTO = 0;
    double VR_COMISSAO = 0;
    double VR_DESC = 0;
};

// What the recalculation reads besides the order: the order-wide discount (factor 0 unless the
// order is finalised) and the sales parameters.
struct RegrasTotaisPedido {
    double fatorDesconto = 0;      // fraction of the unit price
    int casasDesconto = 4;         // decimals of the item discount
    double descontoCliente = 0;    // TCLIENTES.DESCONTO
    bool comissaoProduto = false;  // HAB_NEGOCCMS_VDRPRO
    bool comissaoDesconto = false; // HAB_NEGOCCMS_VDRDESC
    int tipoDescontoComissao = 0;  // TIPO_DESC_NEGOCCMS_VDRDESC
    int tipoBonificacao = 0;       // HAB_TIPO_BONIFICACAO
    int flagCusto = 0;             // FLAG_CUSTO
};

// The lookups of the recalculation. `faixaDesconto`: the seller's band percentage for a discount
// percentage (already less DESC_COMISSAO on an internal order), nullopt when no band holds it;
// `itemBonificado`: the product is in a bonus order linked to this one; `custoProduto`: VR_COMPRA
// of the product (0 when null), nullopt when the product is missing.
struct ConsultasTotaisPedido {
    std::function<std::optional<double>(double percentual)> faixaDesconto;
    std::function<bool(int produto)> itemBonificado;
    std::function<std::optional<double>(int produto)> custoProduto;
};

// The recalculation over plain values: every item's DESCONTO, COMISSAODIFVDRDESC and VR_CUSTO,
// and the header's four totals, summed at four decimals and kept at two.
void RecalculaTotaisPedido(CabecalhoTotaisPedido &pedido, QList<ItemPedido> &itens,
                           const RegrasTotaisPedido &regras,
                           const ConsultasTotaisPedido &consultas);

// The discount percentage the discount-band commission looks up; 0 over a zero price.
double PercentualDescontoItem(const ItemPedido &item, int tipoDescontoComissao);

// The totals the order save writes, over the items not cancelled, at four decimals: value, cost,
// discount and, for a sales movement type (HAB_VENDA "S"), commission (the items' shares summed
// unrounded, the whole rounded to the cent). `freteB2B` (the header's
// VLR_FRETE of an existing order linked to a B2B order, else 0) closes the order value.
TotaisPedido TotaisGravacaoPedido(const QList<ItemPedido> &itens, const RegrasTotaisPedido &regras,
                                  bool habVenda, double freteB2B = 0);

// RecalculaValoresPedido over tbPedido and tbPed_item of the module: the items' discounts,
// commissions and costs and the four header totals; the header is left in edit, the item list
// back on its row with its tag. The order discount, commercial contract included, is the one
// finalisation applies (RetornaDescontoTotalPedido).
void RecalculaValoresPedido(Tdm_venda &dm);

// The item's freight share (RateiaFreteItem): without freight, or for an e-commerce order, the
// item's VLR_FRETE_PROD as it is; a cancelled item, or any item of an order worth 0, gets 0.
double FreteItem(const CabecalhoTotaisPedido &pedido, const ItemPedido &item);
// Every item's share, in order: FreteItem's, except that when the header's VLR_FRETE is shared
// out the last item with a share takes what the others left (to 4 decimals), so the shares add
// up to the freight.
std::vector<double> FretesItens(const CabecalhoTotaisPedido &pedido,
                                const QList<ItemPedido> &itens);

// An item save: the item's former VR_TOTAL leaves the order value, VR_UNIT becomes the price
// the row keeps and VR_TOTAL that price × QTD rounded to 2 decimals (0 for a cancelled item,
// whose QTD becomes 0).
void AtualizaTotalItem(ItemPedido &item, double &valorPedido);

// The weights and taxes "Totais do Pedido" shows.
struct ResumoTotaisPedido {
    double VR_PEDIDO = 0;
    double VR_DESC = 0;
    bool exibeTributos = false;
    double tributos = 0;
    double devolucoes = 0;
    double pesoLiquido = 0;
    double pesoBruto = 0;
    double pesoCubado = 0;
};
QString MensagemTotaisPedido(const ResumoTotaisPedido &resumo);
// Σ VR_IPI + VR_ICMS_ST of PV_PED_ITEM_IMPOSTO of the order.
double TributosPedido(db::Database &db, int company, int order);

} // namespace tarvo::sales
