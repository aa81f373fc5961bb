#pragma once

// The receivables data module, as far as the other areas need it today: its parameter row
// (adodts_CRParametros) and the boleto message built from it. The settlement and entry windows
// add their datasets when they land.

#include "framework/db/dataset.h"

#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::receivables {

class Tdm_crp {
public:
    // The module on a connection it does not own.
    explicit Tdm_crp(db::Database &connection);
    Tdm_crp(const Tdm_crp &) = delete;
    Tdm_crp &operator=(const Tdm_crp &) = delete;

    db::Database &Connection() const { return *db_; }

    // Opens the parameter row. A failure raises to the creator.
    void DataModuleCreate();

    // "select * from cr_parametros": HAB_DEF_VENC_PED, MSG_INST_CAIXA_DESC_TOTAL…
    db::Dataset adodts_CRParametros;

private:
    db::Database *db_;
};

// The template with "#VALOR" replaced by the amount text trimmed, its commas removed and its
// decimal point turned into a comma ("1,234.50" → "1234,50"), and "#DATA" by the due date given
// as month/day/year text, written day/month/year ("03/10/2026" → "10/03/2026"; a text that is
// not such a date is written as it came).
QString MontaMensagemBoleto(const QString &templateText, const QString &amountText,
                            const QString &dueDateText);

// The boleto message of one instalment from MSG_INST_CAIXA_DESC_TOTAL of the module's parameter
// row (opened when it is closed; an empty text when there is no row).
QString MontaMensagemBoleto(Tdm_crp &dm, const QString &amountText, const QString &dueDateText);

} // namespace tarvo::receivables
