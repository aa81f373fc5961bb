#pragma once

// The server routines of the NF-e reversal, joining the caller's transaction.

#include "framework/db/row_set.h"

#include <QDateTime>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::nfe {

struct SP_ERP_CancelNF_Args {
    int pCOD_FIL = 0;
    int pCOD_EMP = 0;
    int pNF = 0;
    QString pSERIE;
    QString PUSER_CANC;
    QString HR_CANC;
    QDateTime DT_CANC;
};

struct SP_ERP_CancelNF_Result {
    int rCOD_LANC = 0; // 0: none
};

// The invoice pNF/pSERIE of the branch FLAG 'C' with who cancelled it and when; its COD_LANC.
SP_ERP_CancelNF_Result SP_ERP_CancelNF(db::Database &db, const SP_ERP_CancelNF_Args &args);

// COD_PED of the orders the invoice PCOD_LANC billed (NF_PEDIDO), in order.
db::RowSet SP_ERP_CONSNFPEDIDOCANCEL(db::Database &db, int PCOD_EMP, int PCOD_LANC, int PCOD_DIV);

struct SP_ERP_ESTORNO_NFE_DENEGADA_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    int PCOD_LANC = 0;
    QString PUSUARIO;
    QDateTime PDATA;
};

// The denied invoice's denial recorded as reversed (DENEGADA_ESTORNO 'S', user and date).
void SP_ERP_ESTORNO_NFE_DENEGADA(db::Database &db, const SP_ERP_ESTORNO_NFE_DENEGADA_Args &args);

} // namespace tarvo::nfe
