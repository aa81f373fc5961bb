#pragma once

// The boleto cancellation routines, beside the boleto and instalment tables they change; the
// automatic settlement, the collection windows and the NF-e reversal call them. Both join the
// caller's transaction.

#include <QDateTime>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::receivables {

// Withdraws the boleto's bank-registration occurrence (OCO_REG of the boleto NossoNumero of the
// company Empresa and of its instalment). Throws Error for a nosso número below 1.
void SP_ERP_CANCELAOCOREG(db::Database &db, int NossoNumero, int Empresa);

struct SP_ERP_CANCELARBOLETO_Args {
    std::optional<int> PCOD_EMP; // none: the signed-in company
    QString PNOSSONUMERO;
    QDateTime PDATA_CANCEL;
    QString PUSUARIO_CANCEL;
    QString PMOTIVO_CANCEL;
};

// The boleto FLAG '2' with the date, user and reason, and its instalment no longer carries it
// (BOLID cleared). A nosso número is only unique within a company. Throws Error when the
// company has no such boleto, when it is settled (FLAG '1') or the number is not one.
void SP_ERP_CANCELARBOLETO(db::Database &db, const SP_ERP_CANCELARBOLETO_Args &args);

} // namespace tarvo::receivables
