#pragma once

// The physical stock movements of one product in one branch, for the report of movements since
// the last stock closing:
//
// - SP_ERP_CONSMOVIM_ESTQ_ANALIT_ULTFECHTO: one row per movement, in posting order: COD_EMP,
//   COD_FIL, COD_PROD, SEQ, UNID, DATA, HORA ("hh:mm"), VLR_MOVIM, QTD_MOVIM, TIPO_MOVTO ('E' or
//   'S'), HISTORICO, USUARIO;
// - SP_ERP_CONSMOVIM_ESTQ_SINT_ULTFECHTO: the same movements summed per day and direction:
//   DATA, TIPO_MOVTO, QTD_MOVIM, by day, entries first.
//
// Both take the company, branch and product, PTIPO and the period PDT_INI to PDT_FIM.
// QTD_MOVIM is the signed change of the physical stock: entries positive, exits
// negative; movements that left the physical stock unchanged are left out.
//
// PTIPO 0, the current balance: the product's last stock closing in the branch (the latest
// closed month before the current one, CE_FECHTO_ESTOQUE) comes first as one row dated on its
// last day with its quantity balance ("Saldo do fechamento MM/YYYY"), then every movement after
// that month; without a closing, every movement. The rows then sum to the current physical
// balance. PTIPO 1: the movements of the whole days from PDT_INI to PDT_FIM (an invalid date is
// refused), no opening row.

#include "framework/db/row_set.h"

#include <QDate>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::stock {

// The latest month key closed for the product in the branch whose month comes before
// `beforeMonth`'s month; none when there is no such closing.
std::optional<QString> UltimoFechamentoEstoque(db::Database &db, int company, int branch,
                                               int product, const QDate &beforeMonth);

// The same over the fiscal average-cost closing (NF_FECHTO_ESTOQUE).
std::optional<QString> UltimoFechamentoEstoqueFiscal(db::Database &db, int company, int branch,
                                                     int product, const QDate &beforeMonth);

// The arguments and result the four routines share.
struct SP_ERP_CONSMOVIM_ULTFECHTO_Args {
    int PCOD_EMP = 0;
    int PCOD_FIL = 0;
    int PCOD_PROD = 0;
    int PTIPO = 0;
    QDate PDT_INI;
    QDate PDT_FIM;
};
struct SP_ERP_CONSMOVIM_ULTFECHTO_Result {
    int returnValue = 0;
    db::RowSet rows;
};

SP_ERP_CONSMOVIM_ULTFECHTO_Result
SP_ERP_CONSMOVIM_ESTQ_ANALIT_ULTFECHTO(db::Database &db, const SP_ERP_CONSMOVIM_ULTFECHTO_Args &args);
SP_ERP_CONSMOVIM_ULTFECHTO_Result
SP_ERP_CONSMOVIM_ESTQ_SINT_ULTFECHTO(db::Database &db, const SP_ERP_CONSMOVIM_ULTFECHTO_Args &args);

// Their fiscal twins: the same rows from the movements' fiscal quantity (QTD_FISCAL), opened by
// the fiscal closing's balance.
SP_ERP_CONSMOVIM_ULTFECHTO_Result
SP_ERP_CONSMOVIM_FISCAL_ANALIT_ULTFECHTO(db::Database &db,
                                         const SP_ERP_CONSMOVIM_ULTFECHTO_Args &args);
SP_ERP_CONSMOVIM_ULTFECHTO_Result
SP_ERP_CONSMOVIM_FISCAL_SINT_ULTFECHTO(db::Database &db, const SP_ERP_CONSMOVIM_ULTFECHTO_Args &args);

} // namespace tarvo::stock
