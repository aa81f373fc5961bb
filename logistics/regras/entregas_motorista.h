#pragma once

// Deliveries per driver: SP_ERP_CONSENTREGASPORMOTORISTA gives, for one driver of the company
// and a period, one row per document of the loads he drove dated in the period: the load's
// trip (itinerary, situation, assistant, checker, odometers, departure, arrival, weights,
// plate) and the document's delivery. An order document takes its own customer, value and
// delivery date; an invoice document its invoice's customer and value and its first order's
// delivery date, seller, situation and sale type.

#include "framework/db/row_set.h"
#include "framework/report/page_model.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>

namespace tarvo::db {
class Database;
}

namespace tarvo::logistics {

// The rows described above for company PCOD_EMP's driver PCOD_MOT, period PDT_INI .. PDT_FIM.
db::RowSet SP_ERP_CONSENTREGASPORMOTORISTA(db::Database &db, int PCOD_EMP, const QDate &PDT_INI,
                                           const QDate &PDT_FIM, int PCOD_MOT);

struct MotoristaEntregas {
    int codMot = 0;
    QString nome;
};
// The company's drivers by name.
QList<MotoristaEntregas> MotoristasEntregas(db::Database &db, int company);

db::RowSet ConsultaEntregasPorMotorista(db::Database &db, int company, int codMot,
                                        const QDate &inicio, const QDate &fim);

report::Document RelatorioEntregasPorMotorista(const db::RowSet &linhas, const QString &motorista,
                                               const QDate &inicio, const QDate &fim,
                                               const QDateTime &emissao);

} // namespace tarvo::logistics
