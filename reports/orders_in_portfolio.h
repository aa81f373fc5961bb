#pragma once

// Orders in portfolio: the sales orders of a period not yet invoiced, per order with its items,
// per product, or summed per city, itinerary or seller with weights, shares and profitability.

#include "framework/db/row_set.h"
#include "framework/report/page_model.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace tarvo::db {
class Database;
}

namespace tarvo::reports {

// What the five routines read. The orders: the company's, of the branch and seller (0: every
// one), of the listed movement types, in the listed situations (letters, "('A','P')": open and
// in separation process make the portfolio), whose order date (PTIPODATA 0) or delivery date
// (1) falls in the period (both days whole); PBLOQ_TIPO_MOVTO "S" keeps only those held by
// their movement type (PED_BLOQUEADO_TPMOVTO 'S'), PBLOQ_REG_CRED "S" only those the billing
// centre holds by the credit rule (PV_PEDIDO_FATURAMENTO.REGRA_CREDITO not 'S', released).
// Their counted items: live (CANCELADO not 'S'), of a product of the listed classes ("(000)"
// every one) and of the supplier (its COD_FORN; 0 every one). An order without a counted item
// is left out. Every list is read by db::parseListParameter and bound.
struct PedidosEmCarteiraArgs {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    QDate PDATA_INI;
    QDate PDATA_FIM;
    int PTIPODATA = 0;
    int PVENDEDOR = 0;
    QString PTIPOMOVTO;
    int PFORNECEDOR = 0;
    QString PCLASSE = QStringLiteral("(000)");
    QString PSITUACAO;
    QString PBLOQ_REG_CRED = QStringLiteral("N");
    QString PBLOQ_TIPO_MOVTO = QStringLiteral("N");
};

struct PRC_ERP_PEDIDOS_EM_CARTEIRA_ANALITICO_Args : PedidosEmCarteiraArgs {
    int PTIPO_NOME = 0; // 1: customers by RAZAO_SOCIAL, else NOME_FANTASIA
};
// A row per counted item, the rows of one order together, by order: COD_PED, DATA, DT_ENTREGA,
// CLIENTE ("code - name"), COND_PAGTO (the payment term's "code - description"), VENDEDOR
// ("code - name"), VR_PEDIDO, OBS, PRODUTO ("display code - description"), UNID, QTD, VR_UNIT,
// VR_TOTAL.
db::RowSet PRC_ERP_PEDIDOS_EM_CARTEIRA_ANALITICO(
    db::Database &db, const PRC_ERP_PEDIDOS_EM_CARTEIRA_ANALITICO_Args &a);

// A row per product: PRODUTO, UNID, QTD, VR_UNIT (VR_TOTAL over QTD, 0 without quantity),
// VR_TOTAL; by description.
db::RowSet PRC_ERP_PEDIDOS_EM_CARTEIRA_SINTETICO(db::Database &db,
                                                 const PedidosEmCarteiraArgs &a);

struct PedidosEmCarteiraResumoArgs : PedidosEmCarteiraArgs {
    int PORDENACAO = 0;  // 0 orders, 1 net weight, 2 gross weight, 3 profitability
    int PTIPO_ORDEM = 0; // 0 ascending, 1 descending
    // "S" when costs are held per branch: the items' VR_CUSTO already is the branch's cost
    // the order took, so the profitability reads it either way.
    QString PCUSTOFILIAL = QStringLiteral("N");
};
// A row per customer's city (CIDADE, COD_CID), per customer's main itinerary (ITINERARIO) or per
// order's seller (VENDEDOR, COD_VEND): QTD_PEDIDOS, VR_TOTAL_PED (the counted items' VR_TOTAL),
// PESO_LIQ and PESO_BRUTO (QTD times the product's weights), REP_PESO and REP_VALOR (the share
// of the whole net weight and value, in percent, 0 when the whole is 0) and RENT ((value − QTD ×
// VR_CUSTO) ÷ value, in percent, 0 without value); in the order asked, ties by name.
db::RowSet PRC_ERP_PEDIDOS_EM_CARTEIRA_CIDADE(db::Database &db,
                                              const PedidosEmCarteiraResumoArgs &a);
db::RowSet PRC_ERP_PEDIDOS_EM_CARTEIRA_ITINERARIO(db::Database &db,
                                                  const PedidosEmCarteiraResumoArgs &a);
db::RowSet PRC_ERP_PEDIDOS_EM_CARTEIRA_VENDEDOR(db::Database &db,
                                                const PedidosEmCarteiraResumoArgs &a);

enum class LayoutCarteira { Analitico, Sintetico, Cidade, Itinerario, Vendedor };

struct CabecalhoCarteira {
    QString filial, vendedor, tiposMovto, situacoes, fornecedor;
    QDate ini, fim;
    QDateTime emissao;
};

report::Document DesenhaPedidosEmCarteira(const db::RowSet &rows, LayoutCarteira layout,
                                          const CabecalhoCarteira &cab);

} // namespace tarvo::reports
