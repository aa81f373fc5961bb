#pragma once

// The visits without a sale of a period, by seller and reason.

#include "framework/db/row_set.h"
#include "framework/report/page_model.h"

#include <QDate>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::reports {

struct PRC_ERP_REL_NAO_VENDA_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;     // 0: every branch
    QString PCOD_VEND;    // "(5,12)"; "(000)" every seller
    QString PMOT_N_VENDA; // "(1,3)"; "(000)" every reason
    QDate PDT_INI;
    QDate PDT_FINAL;
    int PCOD_USER = 0;
};
// The company's no-sale records (PV_NAOVENDA) of the period by DATA_NVENDA, both days whole,
// from the handhelds and the sales desk alike; a user who sees by supervisor (HABVISSUPER 'S')
// only those of the sellers of the user's supervisors. The handheld dates (DT_CAD_AFV when the
// handheld recorded it, DT_SINCRONIZACAO_AFV, DT_CAPTURA_AFV) are empty for a desk record
// (ID_PDA '0'). Columns VENDEDOR (the seller's name), DATA_NVENDA, MOT_NAO_VENDA (the reason's
// description), COD_CLI, RAZAO_SOCIAL, DT_CAD_AFV, DT_SINCRONIZACAO_AFV, DT_CAPTURA_AFV, OBS;
// by seller, reason, date and customer.
db::RowSet PRC_ERP_REL_NAO_VENDA(db::Database &db, const PRC_ERP_REL_NAO_VENDA_Args &a);

struct CabecalhoNaoVenda {
    QString filial;
    QString vendedores; // the check combo's text
    QString motivos;    // the check combo's text
    QString periodo;
    QString usuario;
};

// ":: Relação de Não Venda ::", landscape: a group per seller and reason, the count at the end.
report::Document DesenhaNaoVenda(const db::RowSet &rows, const CabecalhoNaoVenda &cab);

} // namespace tarvo::reports
