#pragma once

// The order list's small-parts labels and the volume labels of automated picking.
//
// The volume labels' rows are logistics' PRC_ERP_CONS_ETQVOLUMES_SEPAUT
// (logistics/etiquetas_volumes_sepaut.h): the label layouts' preview reads them too.

#include "framework/db/row_set.h"
#include "framework/report/page_model.h"
#include "sales/saida_etiqueta.h"
#include "sales/volumes_pedido.h"

#include <QDateTime>

namespace tarvo::db {
class Database;
}

namespace tarvo::sales {

// SP_ERP_CONS_ETIQUETAS_MIUDEZAS: one row per item line of order PCOD_PED that leaves loose
// units, sorted by stock sector and product: COD_PED, DATA, DT_ENTREGA, CLIENTE (trade name for
// PTIPOCLI 0, else legal name), CIDADE, DESC_SETOR, COD_PROD, DESC_PROD, UNID, QTD, PE_QTD and
// RESTO, the quantity left over after the whole standard packages of PE_QTD (the whole quantity
// when the product has none). Cancelled items are left out.
db::RowSet SP_ERP_CONS_ETIQUETAS_MIUDEZAS(db::Database &db, int PCOD_EMP, int PCOD_PED,
                                          int PTIPOCLI);

// The small-parts sheets of the procedure's rows, one per stock sector, on 100.076 mm square
// labels.
report::Document MontaEtiquetasMiudezas(const db::RowSet &linhas, const QDateTime &impressao);

// With HAB_ETIQUETA_MIUDEZA "S" and a label printer set for the user, prints the order's
// small-parts labels there. Never throws: the order is saved already, so a failure shows a
// warning and the save goes on.
void ImprimeEtiquetasMiudezas(db::Database &db, int pedido, const SaidaEtiqueta &saida);

// What the built-in volume label shows of the order (current company): kind 1 for the order
// save, kind 2 (finalised orders only) for the menu. False when there is no such order.
bool ConsultaDadosEtiquetaVolumes(db::Database &db, int pedido, int tipo,
                                  DadosEtiquetaVolume &dados);

// PRC_ERP_CONS_ETQVOLUMES_SEPAUT for the order with the current user's name.
db::RowSet AbreEtiquetasVolumes(db::Database &db, int pedido, int tipo);

// The volume labels of automated picking. They print when the picking window is open (the
// order-save route, silent when there is nothing to print) or when asked from the menu, and only
// with HAB_SEPARAUTOMAT and HAB_ETIQUETAS_VOLUME "S"; on the company's custom layout (type 4)
// or the built-in one, on the user's label printer. Shows its own messages; more than 999
// volumes are refused (the label's code holds three digits for the volume).
void ImprimeEtiquetasVolumesSepAut(db::Database &db, int pedido, bool pedidoPeloMenu,
                                   bool janelaSeparacaoAberta, const SaidaEtiqueta &saida);

} // namespace tarvo::sales
