#pragma once

// Server routines of the delivery loads.

#include "framework/db/row_set.h"

#include <QDate>

namespace tarvo::db {
class Database;
}

namespace tarvo::logistics {

struct SP_ERP_ATRIBUIROCORR_ROMLG_Result {
    int PQTD = 0; // the documents changed
};

// Occurrence PCOD_ORM for every document of company PCOD_EMP's load PROMID that has none.
SP_ERP_ATRIBUIROCORR_ROMLG_Result SP_ERP_ATRIBUIROCORR_ROMLG(db::Database &db, int PCOD_EMP,
                                                             int PROMID, int PCOD_ORM);

struct SP_ERP_CONSPESOBRUTOPESOLIQUIDOPORROMID_Result {
    double PPESOBRUTO = 0;
    double PPESOLIQUIDO = 0;
};

// Load PROMID's weight, Σ QTD × the product's PESO_BRUTO / PESO_LIQ over the items of its
// orders ("PD", items not cancelled) and of its invoices ("NF", by branch, number and series);
// titles weigh nothing. Three decimals.
SP_ERP_CONSPESOBRUTOPESOLIQUIDOPORROMID_Result
SP_ERP_CONSPESOBRUTOPESOLIQUIDOPORROMID(db::Database &db, int PROMID);

// The documents of load PROMCOBID of the same company that load PROMID does not hold yet (by
// number, type and series) join PROMID with their branch, kind and note, without occurrence, in
// PROMCOBID's sequence order; their SEQ continues after PROMID's highest.
void SP_ERP_COPIA_CARGA_PARA_CARGA(db::Database &db, int PROMID, int PROMCOBID);
// The same from collection route PROMCOBID (CR_ROMANEIO_ITENS, one document per title whatever
// its instalments), in branch and number order.
void SP_ERP_COPIA_COB_PARA_CARGA(db::Database &db, int PROMID, int PROMCOBID);

// The delivery-occurrence statistics as the load composition counts them: company PCOD_EMP's
// load documents that carry an occurrence, of the loads whose date lies in the period PDT_INI ..
// PDT_FIM (both days included; PTIPO_DATA 1 the departure DATHORSAI, 2 the arrival DATHORCHG,
// otherwise the composition DATA), grouped by occurrence DESCRICAO: FREQ the number of loads
// it happened on, SOMAPED the number of documents. Rows come ordered by group and occurrence.
// The occurrence reports' routines of the same names (logistics/regras/ocorrencias_logisticas.h)
// count otherwise; those are the ones the program runs.
namespace romaneio {

// Grouped also by ITNDES (the load's itinerary).
db::RowSet SP_ERP_CONSOCORR_ENTREGA_PORITINERARIO(db::Database &db, int PCOD_EMP,
                                                  const QDate &PDT_INI, const QDate &PDT_FIM,
                                                  int PTIPO_DATA);
// Grouped also by the driver's NOME.
db::RowSet SP_ERP_CONSOCORR_ENTREGA_PORMOTORISTA(db::Database &db, int PCOD_EMP,
                                                 const QDate &PDT_INI, const QDate &PDT_FIM,
                                                 int PTIPO_DATA);
// Grouped also by the vehicle's MODELO.
db::RowSet SP_ERP_CONSOCORR_ENTREGA_PORVEICULO(db::Database &db, int PCOD_EMP,
                                               const QDate &PDT_INI, const QDate &PDT_FIM,
                                               int PTIPO_DATA);
// Grouped also by the order's seller NOME (order documents only).
db::RowSet SP_ERP_CONSOCORR_ENTREGA_PORVENDEDOR(db::Database &db, int PCOD_EMP,
                                                const QDate &PDT_INI, const QDate &PDT_FIM,
                                                int PTIPO_DATA);
// By occurrence only.
db::RowSet PRC_ERP_CONSOCORR_ENTREGA_TOTAL(db::Database &db, int PCOD_EMP, const QDate &PDT_INI,
                                           const QDate &PDT_FIM, int PTIPO_DATA);

} // namespace romaneio

} // namespace tarvo::logistics
