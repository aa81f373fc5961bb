#pragma once

// Seller productivity: one seller's orders and their value per hour of the day, day of the
// week or month of the year.
//
// Rules of the three routines (one row per unit that has orders, in the unit's order):
// - the company's orders of the seller, not cancelled (SITUACAO 'C'), of the branch and the
//   movement type when given (0: all);
// - channel 0 all, 1 keyed at the desk (no ID_PDA), 2 sent by a handheld (ID_PDA given);
// - date kind 0 the order's date (DATA), 1 the delivery date (DT_ENTREGA), 2 the handheld's
//   registration stamp (DT_CADASTRO_PDA); the period holds both days whole (>= start and
//   < the day after the end);
// - the hour is when the order was keyed: DT_CADASTRO_PDA for handheld orders, else
//   DATA_HORA_CADASTRO, else DATA; "08:00 às 08:59";
// - weekday ("Domingo" … "Sábado") and month ("Janeiro" … "Dezembro") of the chosen date;
// - QTD_PED the orders counted, TOTAL_PED the sum of VR_PEDIDO, NOME the seller's name.

#include "framework/db/row_set.h"
#include "framework/report/page_model.h"

#include <QDate>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::reports {

struct ArgsProdutividade {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    int PCOD_VEND = 0;
    QDate PDT_INI;
    QDate PDT_FINAL;
    int PTIPO_MOVTO = 0;
    int PCANAL_VENDA = 0;
    int PTIPO_DT = 0;
};
using SP_ERP_CONS_PRODUTIVIDADE_POR_HORA_Args = ArgsProdutividade;
using SP_ERP_CONS_PRODUTIVIDADE_POR_DIA_Args = ArgsProdutividade;
using SP_ERP_CONS_PRODUTIVIDADE_POR_MES_Args = ArgsProdutividade;

// Columns HORA_PED, NOME, QTD_PED, TOTAL_PED.
db::RowSet SP_ERP_CONS_PRODUTIVIDADE_POR_HORA(db::Database &db,
                                              const SP_ERP_CONS_PRODUTIVIDADE_POR_HORA_Args &a);
// Columns DIA_SEM, NOME, QTD_PED, TOTAL_PED.
db::RowSet SP_ERP_CONS_PRODUTIVIDADE_POR_DIA(db::Database &db,
                                             const SP_ERP_CONS_PRODUTIVIDADE_POR_DIA_Args &a);
// Columns MES, NOME, QTD_PED, TOTAL_PED.
db::RowSet SP_ERP_CONS_PRODUTIVIDADE_POR_MES(db::Database &db,
                                             const SP_ERP_CONS_PRODUTIVIDADE_POR_MES_Args &a);

enum class TipoProdutividade { Hora, Dia, Mes };

struct CabecalhoProdutividade {
    QDate dtIni;
    QDate dtFim;
    QString tipoMovimento; // the movement type's combo text, trimmed
};

// The printed table: header, one line per row, totals and the average of QTD_PED.
report::Document DesenhaProdutividade(TipoProdutividade tipo, const db::RowSet &rows,
                                      const CabecalhoProdutividade &cab);

} // namespace tarvo::reports
