#pragma once

// The boleto reports' searches: the cancelled boletos of a period (SP_ERP_CONSBOLCANCELADO) and
// the boletos of a period by one of four dates (SP_ERP_CONSBOLPORVENCTO).
//
// Cancelled: the company's boletos with FLAG '2', by branch (0 all), bank and wallet ("000"
// all), issue date (PTIPO 0) or cancellation date (1) within the period, both ends included.
// Boletos: the company's boletos that are not cancelled, by branch, seller of the title of
// their instalments, bank and wallet (each null for all), settled ("1": paid or FLAG '1'), open
// ("0") or both ("2"), and the last return occurrence's reason (null for all); the period
// applies to the due date (PTIPO_EMISSAO 1), the issue date (0), the instalments' composition
// into the wallet (2) or their remittance file (3). A blank text filter is "all".

#include "framework/db/row_set.h"

#include <QDate>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::receivables {

struct SP_ERP_CONSBOLCANCELADO_Args {
    int PCOD_EMP = 0;
    int PCOD_FIL = 0;
    QString PCOD_BAN;
    QString PCOD_CAR;
    QDate PDT_INICIO;
    QDate PDT_FINAL;
    int PTIPO = 0;
};
db::RowSet SP_ERP_CONSBOLCANCELADO(db::Database &db, const SP_ERP_CONSBOLCANCELADO_Args &args);

struct SP_ERP_CONSBOLPORVENCTO_Args {
    int PCOD_EMP = 0;
    std::optional<int> PCOD_FIL;
    std::optional<int> PCOD_VEND;
    QString PCOD_BAN;
    QString PCOD_CAR;
    QDate PDT_INICIO;
    QDate PDT_FINAL;
    QString PSIT_BOL;
    int PTIPO_EMISSAO = 0;
    QString POCORRENCIA;
};
db::RowSet SP_ERP_CONSBOLPORVENCTO(db::Database &db, const SP_ERP_CONSBOLPORVENCTO_Args &args);

} // namespace tarvo::receivables
