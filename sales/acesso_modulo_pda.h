#pragma once

// The handheld checks: whether a seller's handheld gets the orders and customers, and the
// hand-off of a customer to a handheld.

#include <QDate>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::sales {

// SP_ERP_VALIDAPERMISSAOACESSOMODPDA: whether the handheld module is enabled (PHAB_MOD_PDA
// "S": company PCOD_EMP has a handheld configuration with its web-service address), whether
// seller PCOD_VEND uses a handheld (PHAB_VEND_PDA "S": VD_VENDEDOR.HAB_PDA) and the seller's
// handheld id (VD_VENDEDOR.ID_PDA, when the module is on). Otherwise "N", "N" and no id.
struct SP_ERP_VALIDAPERMISSAOACESSOMODPDA_Result {
    QString PHAB_MOD_PDA;
    QString PHAB_VEND_PDA;
    std::optional<QString> PVEND_ID_PDA;
};
SP_ERP_VALIDAPERMISSAOACESSOMODPDA_Result
SP_ERP_VALIDAPERMISSAOACESSOMODPDA(db::Database &db, int PCOD_EMP, int PCOD_VEND);

// SP_ERP_INCPDA_CLIENTE: registers customer PCOD_CLI of company PCOD_EMP for handheld PID_PDA
// on PDATA (PALT_VEND 1: the customer left that handheld's seller). Without the module it only
// refuses a call without company or customer ("Informe a empresa e o cliente.") and writes
// nothing.
struct SP_ERP_INCPDA_CLIENTE_Args {
    std::optional<int> PCOD_EMP;
    std::optional<int> PCOD_CLI;
    QDate PDATA;
    QString PGERADO_XML;
    QString PID_PDA;
    int PALT_VEND = 0;
};
void SP_ERP_INCPDA_CLIENTE(db::Database &db, const SP_ERP_INCPDA_CLIENTE_Args &args);

// The check the order entry runs after finalising an order; it uses no result.
void ValidaPermissaoAcessoModPda(db::Database &db, int company, int seller);

} // namespace tarvo::sales
