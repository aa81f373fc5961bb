#pragma once

// Goods for loading, the band layouts' data: the routines that read a delivery batch by order,
// by customer, its loose items, its kits and its complete conversions.
//
// Every routine reads the live items (CANCELADO not 'S') of the company's batch orders that are
// not cancelled (SITUACAO not 'C'); PCOD_SET is read as SP_ERP_CONSPRODROMCARREGAMENTO reads it
// ("0" every sector, codes joined by ", ", an empty text none) against the product's sector.
// Weights are the product's register weights (kg) times the quantity. PORDEM / PTIPO_ORDEM is
// the company's TIPO_ORD_ITENS_SEPARACAO and orders the items inside each order: 0 sector
// abbreviation then description, 1 product class then description, 2 item number, 3 description,
// any other value the item number.

#include "framework/db/row_set.h"

#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::logistics {

// One row per item, by order number. NF is the order's invoice number (null without one),
// DESCRICAO the customer's city, ENDERECO street, number and district; VEICULO and MOTORISTA
// are the batch vehicle's model and its default driver's name.
db::RowSet SP_ERP_CONSPRODROMCARREGAMENTO_ANALITICO_II(db::Database &db, int PCOD_EMP,
                                                       int PCOD_LOTE, const QString &PCOD_SET,
                                                       int PORDEM);
// The same items by customer code, then order number. QTD_CAIXAS is QTD in boxes of the item's
// FATOR_QTD (0 without a factor); QTD_ENTREGA the number of the batch's customers.
db::RowSet SP_ERP_CONSPRODROMCARREGAMENTO_ANALITICO_III(db::Database &db, int PCOD_EMP,
                                                        int PCOD_LOTE, const QString &PCOD_SET,
                                                        int PORDEM);
// One row per item that leaves loose units, RESTO, once its quantity is made into whole packs
// of the product's PE_QTD (a product without a pack size leaves the whole quantity); the
// weights are those of RESTO. PORDENACAO 2 orders by sector description, 1 by product
// description; then product and order.
db::RowSet SP_ERP_CONS_MERCCARREG_AVULSOS(db::Database &db, int PCOD_EMP, int PCOD_LOTE,
                                          const QString &PCOD_SET, int PORDENACAO);
// One row per kit product and stock lot the order item took from (PV_PED_ITEM_LOTVAL), one row
// with empty lot columns for a product without lots; by order, kit, then product. CLIENTE is
// "code - trade name", PESO_LIQ and PESO_BRUTO the weights of the kit's QTD_PROD in kg, or in
// grams ("GR", unit of the UNID_PESO_* column) below 1 kg; PESO_BRUTO_REAL the gross weight in
// kg. QTD_TOT_PROD_KIT is the quantity taken from the lot, or QTD_PROD times QTD_KIT without
// lots.
db::RowSet PRC_ERP_CONS_MONTAGEM_KITS(db::Database &db, int PCOD_EMP, int PCOD_LOTE,
                                      int PTIPO_ORDEM);
// The rows of SP_ERP_CONSPRODROMCARREGAMENTO for every order but the cancelled ones, with
// QTD_CC, the quantity that converts whole into packs and boxes (QTD less RESTO_QTD).
db::RowSet SP_ERP_CONSPRODROMCARREGAMENTO_CONFCONVERSAO(db::Database &db, int PCOD_EMP,
                                                         int PCOD_LOTE, const QString &PCOD_SET,
                                                         int PORDENACAO);

db::RowSet ConsultaAnaliticoII(db::Database &db, int company, int lote, const QString &setores,
                               int ordem);
db::RowSet ConsultaAnaliticoIII(db::Database &db, int company, int lote, const QString &setores,
                                int ordem);
db::RowSet ConsultaAvulsos(db::Database &db, int company, int lote, const QString &setores);
db::RowSet ConsultaMontagemKits(db::Database &db, int company, int lote, int ordem);
db::RowSet ConsultaConfConversao(db::Database &db, int company, int lote, const QString &setores,
                                 int ordenacao);

// TPARAMETROS.TIPO_ORD_ITENS_SEPARACAO ("Parâmetro 269") and SOMENTE_NF_SINTII of the company.
int OrdemItensSeparacao(db::Database &db, int company);
bool SomenteNFSinteticoII(db::Database &db, int company);

} // namespace tarvo::logistics
