#pragma once

// Server routines of the price lists.
//
// The product lookup's panels. Every one reads only, scoped to the company (PCOD_EMP);
// products are matched by their internal code, also where the document tables keep it as
// text. A movement-type list PTIPO_MOVTO is "(1,2)" or "1, 2"; it
// is parsed into whole numbers and bound (anything else is refused); "()" selects nothing.
// Sales count the items of orders that are not cancelled (SITUACAO "C", item CANCELADO "S")
// whose TIPO_MOVTO is in the list; PESO is the quantity times the product's PESO_LIQ.
//

#include "framework/db/row_set.h"

#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::pricing {

// The product's last PQTDULTCOMPRAS entries from suppliers (CE_MOVIM with FLAG other than "C"),
// newest first (date, then entry): FILIAL (COD_DIV), RAZAO_SOCIAL, FANTASIA (of TFORNECEDOR),
// DATA, PRODUTO, QTD, VALOR_UNIT, ICMS, RED_BASE_ICMS, ST_PERC_MVA, ST_ALIQ_ICMS_INTERNA. A count
// below 1 counts as 1.
db::RowSet SP_ERP_CONSULTIMASCOMPRAS(db::Database &db, int PCOD_EMP, int PCOD_PROD,
                                     int PQTDULTCOMPRAS);

// The sales of the last PQTDULTSEMANAS calendar months (the current one included, by the
// server's date), one row per month that sold, newest first: EXPAND (empty), ANO, MES, QTD, PESO.
db::RowSet SP_ERP_CONSVOLUMEVENDASPRODUTOPORMES(db::Database &db, int PCOD_EMP, int PCOD_PROD,
                                                int PQTDULTSEMANAS, const QString &PTIPO_MOVTO);

struct SP_ERP_CONSVOLUMEVENDASPRODUTOPORSEMANA_Args {
    int PCOD_EMP = 0;
    int PCOD_PROD = 0;
    int PMES = 0; // 1 to 12
    int PANO = 0; // 1900 to 9999
    QString PTIPO_MOVTO;
};

// The sales of month PMES of PANO per ISO week, in week order: EXPAND, COLUMN1 (the week
// number), COLUMN2 (quantity), PESO, MENOR_DATA and MAIOR_DATA (the week's first and last day
// inside the month).
db::RowSet
SP_ERP_CONSVOLUMEVENDASPRODUTOPORSEMANA(db::Database &db,
                                        const SP_ERP_CONSVOLUMEVENDASPRODUTOPORSEMANA_Args &args);

using SP_ERP_CONSVOLUMEVENDASPRODUTOPORMES_FILIAL_Args =
    SP_ERP_CONSVOLUMEVENDASPRODUTOPORSEMANA_Args;

// That month's sales per branch (COD_DIV of the order): COD_DIV, COLUMN3 (quantity), PESO, MES,
// ANO.
db::RowSet SP_ERP_CONSVOLUMEVENDASPRODUTOPORMES_FILIAL(
    db::Database &db, const SP_ERP_CONSVOLUMEVENDASPRODUTOPORMES_FILIAL_Args &args);

struct SP_ERP_CONSVOLUMEVENDASPRODUTOPORSEMANA_FILIAL_Args {
    int PCOD_EMP = 0;
    int PCOD_PROD = 0;
    int PSEMANA = 0; // 1 to 53
    int PANO = 0;    // 1900 to 9999
    QString PTIPO_MOVTO;
};

// The sales of ISO week PSEMANA of PANO per branch: COD_DIV, COLUMN1 (quantity), PESO.
db::RowSet SP_ERP_CONSVOLUMEVENDASPRODUTOPORSEMANA_FILIAL(
    db::Database &db, const SP_ERP_CONSVOLUMEVENDASPRODUTOPORSEMANA_FILIAL_Args &args);

// COD_PROD of every item of the activity's (PCOD_ATIV) or customer's (PCOD_CLI) mixes in force
// (MIX_ATIVO 0), each product once, in code order; of the items of the free mix PCOD_MIX.
db::RowSet PRC_ERP_MIXIDEAL_ATIVIDADE(db::Database &db, int PCOD_EMP, int PCOD_ATIV);
db::RowSet PRC_ERP_MIXIDEAL_CLIENTE(db::Database &db, int PCOD_EMP, int PCOD_CLI);
db::RowSet PRC_ERP_MIXIDEAL_LIVRE(db::Database &db, int PCOD_EMP, int PCOD_MIX);

// One row per item of the mixes in force (free mixes: valid today, both ends included) whose
// product meets the filter: PCOD_PROD when above 0, else a description containing PDESCRICAO
// (case and accents aside), else COD_BARRAS as the main or a further bar code; every item when
// all three are empty. TIPO 1 "Mix por atividade" (COD_MESTRE the activity, DESCRICAO_MESTRE its
// description), 2 "Mix por cliente" (the customer, its RAZAO_SOCIAL), 3 "Mix livre/promocional"
// (the mix and its description); COD_MIX, COD_PROD, DESC_PROD; ordered by TIPO, COD_MESTRE,
// DESC_PROD.
db::RowSet PRC_ERP_MIXIDEAL_TREEVIEW_TABPROD(db::Database &db, int PCOD_EMP, int PCOD_PROD,
                                             const QString &PDESCRICAO, const QString &COD_BARRAS);

} // namespace tarvo::pricing
