#pragma once

// The rows of the sales analyses centre. PRC_ERP_ANALISE_VENDAS gives one row per order item of
// the company's orders whose order date (PTIPO_DATA 0) or delivery date (1) falls in the period,
// of the branch (0: all) and of the situation letters given (each null when not wanted):
// - PITENS_CANC "N" live items only, "S" cancelled items only, "A" both;
// - VR_PEDIDO the item's total (VR_TOTAL); VR_VENDA_ORIG the requested quantity (QTD_SOLIC,
//   else QTD) at the price before discounts; VR_ORIG_MENOS_FAT their difference;
// - VR_CUSTO quantity times the item's unit cost; LUCRO_BRUTO VR_PEDIDO less VR_CUSTO;
// - VR_DESC_TOTAL the item's share of the order's discount (VR_PEDIDO x PERC_DESC_TOTAL / 100);
// - QTD_CORTE requested less invoiced; QTD_FATOR / QTD_FATOR_SOLIC the quantities times the
//   item's factor; QTD_PE / QTD_PE_SOLIC the quantities over the shipping pack (null without);
// - PESO_BRUTO / PESO_LIQ the quantity times the product's weights;
// - STATUS_ITEM "CANCELADO" or "ATIVO"; STATUS_PED the situation's text ("FINALIZADO",
//   "ABERTO", "P/ SEPARAÇÃO", "EM PROCESSO", "CANCELADO");
// - CANAL_VENDA "PDV" (a till sale), "AFV" (a handheld order), "E-COMMERCE" or "ERP";
// - ANO, MES_ANO ("MM/yyyy") from the date chosen; DATA_FINALIZACAO ("dd/MM/yyyy") and
//   HORA_FINALIZACAO ("HH:mm:ss") from DATAHORA_FINALIZACAO, the invoice generation stamp;
// - VR_IPI and VR_ICMS_ST the item's taxes as the tax engine stored them with the order;
// - FILIAL, VENDEDOR, PRODUTO "code-name"; the register columns their descriptions.
// Plus COD_DIV, which has no field. Products by their internal code (dialect integerCode).

#include "framework/db/row_set.h"
#include "framework/report/pivot_model.h"

#include <QDate>
#include <QStringList>
#include <QVariant>

namespace tarvo::db {
class Database;
}

namespace tarvo::reports {

struct PRC_ERP_ANALISE_VENDAS_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0; // 0: all
    QDate PDT_INI;
    QDate PDT_FIM;
    int PTIPO_DATA = 0; // 0 order date, 1 delivery date
    QVariant PPED_FINALIZADO; // "F" or null
    QVariant PPED_ABERTO;     // "A"
    QVariant PPED_SEPARACAO;  // "S"
    QVariant PPED_PROCESSO;   // "P"
    QVariant PPED_CANCELADO;  // "C"
    QString PITENS_CANC = QStringLiteral("N");
};

db::RowSet PRC_ERP_ANALISE_VENDAS(db::Database &db, const PRC_ERP_ANALISE_VENDAS_Args &args);

// The 87 result columns in the order of the grid's fields.
const QStringList &ColunasAnaliseVendas();
// The grid's 87 fields over them (stored names saved analyses keep), every one hidden in the
// filter area.
QList<report::PivotField> CamposAnaliseVendas();

} // namespace tarvo::reports
