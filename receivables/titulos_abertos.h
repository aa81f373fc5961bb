#pragma once

// The open-titles report: its routine SP_ERP_CONSTITULOSABERTOS and its two layouts (without
// and with the load and collection-route numbers).

#include "framework/db/row_set.h"
#include "framework/report/page_model.h"

#include <QDateTime>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::receivables {

// What the report's header prints, as the window's filters show it.
struct CabecalhoTitulosAbertos {
    QString empresa;
    QString filial;
    QString vendedor; // the seller list's text
    QString periodoIni;
    QString periodoFim;
    QString condPagto;
    QString setor;    // empty: the "Setor  :" line is not printed
    QString cidade;   // the city list's text
    QDateTime emissao;
    bool romaneios = false;   // "Imp.Romaneios" "Sim": the load and route columns
    bool clienteInativo = false; // the inactive-customers history option
};

// One detail row per instalment, grouped by customer (the routine's order).
report::Document ImprimeTitulosAbertos(const db::RowSet &rows,
                                       const CabecalhoTitulosAbertos &cabecalho);

// The history memo's height in inches: 0.1458 up to 98 characters, then one line more per 98.
double AlturaMemoHistorico(const QString &historico);

void registerTitulosAbertosRoutines();

} // namespace tarvo::receivables
