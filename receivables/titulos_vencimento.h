#pragma once

// The receivable instalments due in a period, for the titles-by-due-date report: grouped by due
// date or by seller.
//
// Rules of both routines: instalments of the company due from PDT_VECTO_INI to PDT_VECTO_FIM
// (whole days); the branch unless PCOD_FIL is 0; the title's seller (CR_TITULO.COD_VEND) in
// PCOD_VEND, the customer's city (TCLIENTES.CIDADE) in PCOD_CID and its main itinerary (ITNCOD)
// in PITNCOD, each a code list read by db::parseListParameter and bound, where the all-item
// ("000", "0000") means no condition and "()" no rows; PTIPO_TIT the document type, quoted or
// not, "00" every type; PNOME_FANTASIA the beginning of the customer's trade name (PNOME_CLI 0)
// or corporate name (1), any case; PSIT_TIT "0" open (at the end of PDT_BASE when given: one
// paid later still counts), "1" paid, "2" both; PFILTRO_TIT_BOL 1 without a boleto, 2 with one;
// only the sellers of the user's supervisors when PHAB_VIS_SUP is "S".

#include "framework/db/row_set.h"

#include <QDate>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::receivables {

struct SP_ERP_CONSRELTIT_CR_VENCTO_Args {
    int PCOD_EMP = 0;
    int PCOD_FIL = 0;
    QString PCOD_VEND = QStringLiteral("(000)");
    QDate PDT_VECTO_INI;
    QDate PDT_VECTO_FIM;
    QString PSIT_TIT = QStringLiteral("0");
    QString PTIPO_TIT = QStringLiteral("00");
    QString PNOME_FANTASIA;
    std::optional<QDate> PDT_BASE;
    int PNOME_CLI = 0;
    int PFILTRO_TIT_BOL = 0;
    QString PCOD_CID = QStringLiteral("(000)");
    QString PHAB_VIS_SUP;
    int PCOD_USER = 0;
    QString PITNCOD = QStringLiteral("(0000)");
};

// COD_EMP, COD_DIV, TITULO, PARCELA, DATA (issue), DT_VECTO, DT_PAGTO (dates without their
// time), OPERACAO, TIPO, SERIE, BOLID, BOLETO ("S" with a boleto, else "N"), NOME_FANTASIA (the
// customer's name of the PNOME_CLI kind), COD_CLI, COD_VEND, NOME (the seller's), VR_PAR,
// SEUNUMERO; by due date, title and instalment.
db::RowSet SP_ERP_CONSRELTIT_CR_VENCTO(db::Database &db,
                                       const SP_ERP_CONSRELTIT_CR_VENCTO_Args &args);

using PRC_ERP_TITVENC_VEND_Args = SP_ERP_CONSRELTIT_CR_VENCTO_Args;
// The same rows by seller (code), then due date, with VR_PAGO (the amount paid of an instalment
// counted paid, else 0) and VR_TOT_ABERTO (VR_PAR of one counted open, else 0).
db::RowSet PRC_ERP_TITVENC_VEND(db::Database &db, const PRC_ERP_TITVENC_VEND_Args &args);

} // namespace tarvo::receivables
