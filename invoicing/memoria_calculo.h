#pragma once

// The tax calculator's history: each calculation kept in NF_CALCULADORA_HIST and listed per
// company.

#include "framework/db/row_set.h"

#include <QDate>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
} // namespace tarvo::db

namespace tarvo::invoicing {

struct SP_ERP_INSERE_MEMORIA_CALCULO_Args {
    int PCOD_EMP = 0;
    int PCOD_PROD = 0;
    QString PCFOP;
    int PCOD_TRAT_FISC = 0;
    QString PCOD_LSTPRC;
    QString PUNIDADE;
    double PQTD = 0;
    double PVR_COMPRA = 0;
    double PVR_VENDA = 0;
    double PVR_TOT_VENDA = 0;
    double PVR_SUBST = 0;
    double PVR_TOTAL = 0;
    QString PUSUARIO;
    double PBC_ICMS = 0;
    double PVR_ICMS = 0;
    double PBC_ST = 0;
    double PBC_IPI = 0;
    double PVR_IPI = 0;
    double PVR_COFINS = 0;
    double PVR_PIS = 0;
    double PVR_FCPST = 0;
    double PALIQ_ICMS = 0;
    double PALIQ_ST = 0;
    double PALIQ_IPI = 0;
    double PALIQ_PIS = 0;
    double PALIQ_COFINS = 0;
    double PALIQ_FCP = 0;
};

// One row of NF_CALCULADORA_HIST, numbered with the next SEQ and stamped with the server's date
// and time; texts cut to their columns. Raises when the company is not above 0.
void SP_ERP_INSERE_MEMORIA_CALCULO(db::Database &db, const SP_ERP_INSERE_MEMORIA_CALCULO_Args &a);

// The calculations of the company from PDT_INI's start to PDT_FIM's end, of the product
// PCOD_PROD or of every product (nullopt), in the order they were made; raises on an invalid
// date.
db::RowSet SP_ERP_CONS_MEMORIA_CALCULO_IMPOSTOS(db::Database &db, int PCOD_EMP,
                                                std::optional<int> PCOD_PROD, const QDate &PDT_INI,
                                                const QDate &PDT_FIM);

} // namespace tarvo::invoicing
