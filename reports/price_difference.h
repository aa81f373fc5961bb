#pragma once

// What one seller of one branch charged per product in a period against what a price list asks
// for the same quantities.

#include "framework/db/row_set.h"
#include "framework/report/page_model.h"

#include <QDate>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::reports {

struct ParametrosDiferencaVendaLista {
    int COD_EMP = 0;
    int COD_DIV = 0;
    int COD_VEND = 0;
    QString COD_LSTPRC;
    bool listaFaturadaNoItem = false; // only the items sold on that list
    QDate dtIni;                      // delivery date, both days whole
    QDate dtFim;
};

// One row per product of the list: COD_PROD, COD_PROD_EXIBE, DESCRICAO, QTD (sum of the item
// quantities), VR_PRATICADO (quantity × the item's unit price), VR_LISTA (quantity × the list
// price), VR_DIFERENCA (their difference: positive above the list), NULLs read as 0, five
// decimals. Orders cancelled or 'SEMGERVDA' and cancelled items are left out; a product the
// list lacks does not appear. By product.
db::RowSet ConsultaDiferencaVendaLista(db::Database &db, const ParametrosDiferencaVendaLista &p);

struct CabecalhoDiferencaVendaLista {
    QString vendedor; // "Vendedor: " + name
    QString lista;    // "Lista: " + description
    QString periodo;  // "Período: " + ini + " a " + fim
};

// "Relatório: Diferença Venda x Lista de Preço" with the totals of the three values.
report::Document DesenhaDiferencaVendaLista(const db::RowSet &rows,
                                            const CabecalhoDiferencaVendaLista &cab);

} // namespace tarvo::reports
