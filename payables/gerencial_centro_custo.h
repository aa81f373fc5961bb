#pragma once

// The management report by cost centre: what the chosen cost centres cost per month in a
// period, beside a comparison period, and the series of its three charts.
//
// What a title costs: on a cash basis (PREGIME 0) the amount paid of its instalments by payment
// date; on an accrual basis (1) the instalments' value by due date (PTIPO_DATA_COMPET 0) or by
// the title's issue date (1). A title counts for its cost centre (COD_CUSTOS, a centre of
// CP_CUSTOS); titles without one are not in the report. PTIPO: 0 every title, 1 suppliers' (FLAG
// "F"), 2 expense accounts' ("D"). PCENTROCUSTO is the window's list "(000,3,5)", read by
// db::parseListParameter and bound: "000" means every centre, "()" none.
//
// The comparison (PCOMPARA "S") reads the same costs in PDATA_INI_COMP..PDATA_FIM_COMP. A fixed
// comparison (PPERIODOFIXO "S") sets month against month: the period's first month against the
// comparison's first month, and so on (a year before compares March with March). A free one
// ("N") compares each row with the whole comparison period, which is why the window prints
// one row's VR_COMPARADO in place of a sum.

#include "framework/db/row_set.h"
#include "framework/report/chart.h"

#include <QDate>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::payables {

// The fixed comparison periods of the window's list, by index.
enum class PeriodoFixo {
    AnoAnterior = 0,
    MesAnterior = 1,
    QuinzenaAnterior = 2,
    SemanaAnterior = 3
};

struct PeriodoComparacao {
    QDate inicio;
    QDate fim;
};

// The comparison period of a fixed choice from the period's start (its end plays no part):
// a year before ends the day before the start; a month before is the month before the start's,
// from the start's day (clamped to that month's last day) to its end; a fortnight and a week
// before are 15 and 7 days back. None for another index.
std::optional<PeriodoComparacao> PeriodoComparativo(const QDate &inicio, int periodo);

struct PRC_ERP_GERENCIAL_CENTRODECUSTO_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0; // 0 every branch
    QString PCENTROCUSTO;
    int PTIPO = 0;
    int PREGIME = 0;
    int PAGRUPAMENTO = 0; // 0 centre then month, 1 month then centre
    int PGRAFICO = 1;     // taken, not read: the charts have routines of their own
    QDate PDATA_INI;
    QDate PDATA_FIM;
    QString PCOMPARA = QStringLiteral("N");
    QString PPERIODOFIXO = QStringLiteral("S");
    int PPERIODO = -1; // taken, not read: the comparison dates are sent
    QDate PDATA_INI_COMP;
    QDate PDATA_FIM_COMP;
    int PTIPO_DATA_COMPET = 0;
};

// One row per centre and month with costs in the period: ANO, MES (the month's name), NUMMES,
// PERIODO ("2024-03", the month's group key), CENTRO_CUSTO (the centre's description), APELIDO,
// VR_TOTAL, VR_COMPARADO (0 without comparison), PERC_COMPARATIVO (how far VR_TOTAL is above or
// below VR_COMPARADO, in percent; 0 when VR_COMPARADO is 0), PERC_REP (the centre's share of
// the month's costs of every chosen centre, in percent), MESAB ("Mar"). By centre then month
// (PAGRUPAMENTO 0) or by month then centre (1): one group's rows together.
db::RowSet PRC_ERP_GERENCIAL_CENTRODECUSTO(db::Database &db,
                                           const PRC_ERP_GERENCIAL_CENTRODECUSTO_Args &args);

// The same filters; PAGRUPAMENTO and PGRAFICO are not read.
using PRC_ERP_GRAFICO_GERCENTRODECUSTO_TOTAISPORMES_Args = PRC_ERP_GERENCIAL_CENTRODECUSTO_Args;
// Every month of the period, in order, the chosen centres together: ANO, MES ("Mar"), NUMMES,
// VR_TOTAL, VR_COMPARADO (a free comparison: the whole comparison period's, on every row).
db::RowSet PRC_ERP_GRAFICO_GERCENTRODECUSTO_TOTAISPORMES(
    db::Database &db, const PRC_ERP_GRAFICO_GERCENTRODECUSTO_TOTAISPORMES_Args &args);

// The comparison is not read.
using PRC_ERP_GRAFICO_GERCENTRODECUSTO_TOTCENTROCUSTO_Args = PRC_ERP_GERENCIAL_CENTRODECUSTO_Args;
// One row per centre with costs in the period: DESCRICAO, VR_TOTAL; by description.
db::RowSet PRC_ERP_GRAFICO_GERCENTRODECUSTO_TOTCENTROCUSTO(
    db::Database &db, const PRC_ERP_GRAFICO_GERCENTRODECUSTO_TOTCENTROCUSTO_Args &args);

using PRC_ERP_GRAFICO_GERCENTRODECUSTO_ANALISECENTROCUSTO_Args =
    PRC_ERP_GERENCIAL_CENTRODECUSTO_Args;
// One row per centre with costs in the period or in the comparison: COD_CUSTO, CENTRO_CUSTO,
// APELIDO, VR_TOTAL, VR_COMPARADO (the whole comparison period's); by description.
db::RowSet PRC_ERP_GRAFICO_GERCENTRODECUSTO_ANALISECENTROCUSTO(
    db::Database &db, const PRC_ERP_GRAFICO_GERCENTRODECUSTO_ANALISECENTROCUSTO_Args &args);

// The chart page's charts from those rows: "Total por Período" (lines "Vr.Total" red and
// "Vr.Comparado" green, labelled MES + "/" + ANO, in the rows' order), "Total por Centro de
// Custo" (a pie of VR_TOTAL by DESCRICAO, marks in percent) and "Comparação por Centro de
// Custo" (bars "Vr.Total" and "Vr.Comparado" by CENTRO_CUSTO).
report::Chart GraficoTotalPorPeriodo(const db::RowSet &porMes);
report::Chart GraficoTotalPorCentroCusto(const db::RowSet &porCentro);
report::Chart GraficoComparacaoCentroCusto(const db::RowSet &comparacao);

} // namespace tarvo::payables
