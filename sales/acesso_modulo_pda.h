#pragma once

// The handheld checks: whether a seller's handheld gets the orders and customers, and the
// hand-off of a customer to a handheld. The sales-force handheld module does not exist yet, so
// the module answers off and a customer is never handed.

#include <QDate>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::sales {

// SP_ERP_VALIDAPERMISSAOACESSOMODPDA: whether the handheld module is enabled (PHAB_MOD_PDA
// "S"), whether seller PCOD_VEND of company PCOD_EMP uses a handheld (PHAB_VEND_PDA "S") and
// the seller's handheld id (text of 5). Without the module: "N", "N" and no id, for any
// company and seller.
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
