#pragma once

// GS1-128 logistic labels of an order: one label per box recorded through the bar-code checking
// (PV_PED_ITEM_VOLUMES) of every item whose product has a GS1 licence (PREFIXO_GTIN). A box gets
// its SSCC on its first print and keeps it (LG_CODEBAR_ETIQUETA_GS1_128), so a reprint shows the
// same code.

#include "framework/db/row_set.h"
#include "framework/report/page_model.h"
#include "sales/saida_etiqueta.h"

namespace tarvo::db {
class Database;
}

namespace tarvo::sales {

// PRC_ERP_ETIQUETA_GS1_128: one row with the label's content of box PNUM_CAIXA of item PITEM
// (product PCOD_PROD) of order PCOD_PED, with the SSCC given, or none when the box, its warehouse
// label (or a cancelled one) or the product is missing.
struct PRC_ERP_ETIQUETA_GS1_128_Args {
    int PCOD_EMP = 0;
    int PCOD_PED = 0;
    int PCOD_PROD = 0;
    int PITEM = 0;
    int PNUM_CAIXA = 0;
    int PSEQ_PROC = 0;
    QString PSSCC;
};
db::RowSet PRC_ERP_ETIQUETA_GS1_128(db::Database &db, const PRC_ERP_ETIQUETA_GS1_128_Args &args);

// The label of one row of PRC_ERP_ETIQUETA_GS1_128, 105 x 148 mm: the variable-weight design when
// UNID is exactly "KG", the fixed-weight one otherwise.
report::Document MontaEtiquetaGS1128(const db::RowSet &dados, qsizetype linha = 0);

// Prints the order's labels (current company) through `saida`, on the user's GS1-128 label
// printer, with the messages of each step.
// Each new box's SSCC and its link are committed before its label prints, so a print that fails
// keeps the code for the reprint; inside a caller's transaction the work runs in a savepoint and
// the caller's transaction is never ended here. The first failure ends the run.
void ImprimeEtiquetasGS1128(db::Database &db, int pedido, const SaidaEtiqueta &saida);

// The user's GS1-128 label printer (TUSUARIOS.PATHPRINTER_ETIQ_CODEBAR_UA, trimmed); empty for the
// application's current printer.
QString ImpressoraEtiquetaGS1128(db::Database &db);

// The customer's IMP_ETIQUETA_GS1_128 of the order (current company), "N" when null; throws on a
// failure, an empty text when the order is missing.
QString FlagEtiquetaGS1128Pedido(db::Database &db, int pedido);

} // namespace tarvo::sales
