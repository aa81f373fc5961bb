#pragma once

// The vehicle follow-up: SP_ERP_CONS_REL_ACOMPVEICULOS gives, for one vehicle of the company
// and a period, its loads dated in the period (one row each: load, odometer at departure and
// arrival, departure and arrival, the driver, and the load's gross weight as its remark) and its
// event postings of the period (one row each: the odometer as the initial reading, the event's
// time as the departure, its driver, event type, value and note), in time order, loads before
// events at the same moment.

#include "framework/db/row_set.h"
#include "framework/report/page_model.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>

namespace tarvo::db {
class Database;
}

namespace tarvo::logistics {

// The rows described above for company PCOD_EMP's vehicle PCOD_VEI, period PDT_INI .. PDT_FIM.
db::RowSet SP_ERP_CONS_REL_ACOMPVEICULOS(db::Database &db, int PCOD_EMP, int PCOD_VEI,
                                         const QDate &PDT_INI, const QDate &PDT_FIM);

// The company's vehicles as the report offers them: code zero-filled to 3 digits, "-", model,
// "-", plate; and the code an item names (the number before its first "-").
QStringList ItensVeiculosAcompanhamento(db::Database &db, int company);
int CodigoVeiculoDoItem(const QString &item);

// The rows of SP_ERP_CONS_REL_ACOMPVEICULOS for the vehicle and period.
db::RowSet ConsultaAcompanhamentoVeiculo(db::Database &db, int company, int codVei,
                                         const QDate &inicio, const QDate &fim);

// The landscape A4 report of those rows.
report::Document RelatorioAcompanhamentoVeiculo(const db::RowSet &linhas, const QString &veiculo,
                                                const QDate &inicio, const QDate &fim,
                                                const QDateTime &emissao);

} // namespace tarvo::logistics
