#pragma once

// The money of a sales order: the recalculation of items and header totals the window runs
// before a save and on request (RecalculaValoresPedido), the commercial contract discount, an
// item's freight share, the save-time totals, the running total of an item save and the text
// of "Totais do Pedido". Database errors are raised.

#include "sales/item_pedido.h"

#include <QDate>
#include <QString>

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

// RecalculaValoresPedido over tbPedido and tbPed_item of the module: the items' discounts,
// commissions and costs and the four header totals, the item list back on its row.
void RecalculaValoresPedido(Tdm_venda &dm);

// The item's freight share (RateiaFreteItem).
double FreteItem(const CabecalhoTotaisPedido &pedido, const ItemPedido &item);

// An item save: the item's former VR_TOTAL leaves the order value, VR_TOTAL becomes
// VR_UNIT × QTD rounded to 2 decimals (0 for a cancelled item, whose QTD becomes 0).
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
