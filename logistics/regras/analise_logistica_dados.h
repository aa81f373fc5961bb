#pragma once

// The rows of the logistics analysis centre: PRC_ERP_ANALISE_LOGISTICA gives one row per product
// line of each document (order or invoice) carried by the company's loads dated in the period,
// of the branch (0: all) and in the wanted situations. Figures of a row:
// - VR_VENDA: the line's total; VR_CUSTO: quantity times the unit cost (the order line's cost,
//   the product's purchase value for an invoice line); LUCRO_BRUTO: VR_VENDA less VR_CUSTO;
// - KM_PERCORRIDO: arrival odometer less departure odometer (0 while either is missing);
// - PERC_OCUPACAO_BRUTO / _LIQ: the load's gross / net weight over the vehicle's capacity in kg,
//   percent (0 for a vehicle without capacity);
// - MES_ANO: the load's month as "MM/yyyy"; SITUACAO_ROMANEIO and MDFE_SITUACAO as texts;
// - OCORRENCIA: the description of the document's delivery occurrence on the load;
// - VR_TITULO: the sum of the instalments of the document's title (CR_PARCELAS of its branch,
//   number, kind and series), repeated on each of its lines; SITUACAO_FINANC "EM ABERTO" while
//   none is paid, "PARCIAL" while some are, "QUITADO" when all are; both null without a title.
// The products, occurrences and titles are read by key, in sets of codes, after the loads'
// lines: never once per row.

#include "framework/db/row_set.h"
#include "framework/report/pivot_model.h"

#include <QDate>
#include <QStringList>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::logistics {

struct PRC_ERP_ANALISE_LOGISTICA_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0; // 0: all
    QDate PDT_INI;
    QDate PDT_FIM;
    // The load situations wanted, each its code ("0" open, "1" under way, "2" closed, "3"
    // settled by batch) or empty when not wanted.
    QString PROM_ABERTO;
    QString PROM_ANDAMENTO;
    QString PROM_FECHADO;
    QString PPED_BXLOTE;
};

// The rows described above.
db::RowSet PRC_ERP_ANALISE_LOGISTICA(db::Database &db, const PRC_ERP_ANALISE_LOGISTICA_Args &args);

// The 67 result columns, in the order of the grid's fields.
const QStringList &ColunasAnaliseLogistica();

// The grid's 67 fields over those columns: identifier (what saved analyses store), column,
// caption and format, every one hidden in the filter area.
QList<report::PivotField> CamposAnaliseLogistica();

// "Data inicial não pode ser maior que a data final!" for a start after the end.
std::optional<QString> RecusaPeriodoAnaliseLogistica(const QDate &inicio, const QDate &fim);

struct FiltroAnaliseLogistica {
    int filial = 0; // 0: all
    QDate inicio;
    QDate fim;
    bool aberto = false, andamento = false, fechado = false, bxLote = false;
};

db::RowSet ConsultaAnaliseLogistica(db::Database &db, int company,
                                    const FiltroAnaliseLogistica &filtro);

} // namespace tarvo::logistics
