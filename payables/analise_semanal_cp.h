#pragma once

// The weekly payables follow-up: what falls due day by day from a base date. Titles are the
// instalments of payable titles other than cheques (TIPO_TITULO "CH"), on their due date;
// cheques are the company's issued cheques (TS_CHEQUE EMITIDO "S") on their good-for date
// (DATA_PAGTO). PSITUACAO: 0 open (an instalment without payment, a cheque not yet cleared:
// no DT_BAIXA), 1 settled, 2 both. PCOD_DIV is the window's branch list "(000)" / "(1,3)",
// read by db::parseListParameter and bound: "000" means every branch, "()" none.

#include "framework/db/row_set.h"

#include <QDate>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::payables {

// The last day of the span from the base date and the number of day columns (1 to 5; another
// number counts as 5): B + k − (5 − c) days, k 5 on a Monday, 4 on a Tuesday, 6 on the other
// days. Five columns from a Wednesday run to the next Tuesday; one column from a Tuesday is that
// day.
QDate FimAnaliseSemanal(const QDate &base, int colunas);

struct PRC_ERP_REL_ANALISE_SEM_TIT_CP_Args {
    int PCOD_EMP = 0;
    QString PCOD_DIV;
    QDate PDT_INI;
    QDate PDT_FIM;
    int PSITUACAO = 0;
};

// The titles' instalments due in the span: COD_DIV, FILIAL ("001 - MATRIZ"), RAZAO_SOCIAL (the
// supplier's or the expense account's), VR_PARCELA, DOC ("NF 40/1": type, title/instalment) and
// DIA; by day, branch, name and title.
db::RowSet PRC_ERP_REL_ANALISE_SEM_TIT_CP(db::Database &db,
                                          const PRC_ERP_REL_ANALISE_SEM_TIT_CP_Args &args);

using PRC_ERP_REL_ANALISE_SEM_AVG_DESPFORN_Args = PRC_ERP_REL_ANALISE_SEM_TIT_CP_Args;
// One row: MEDIA_FORN and MEDIA_DESP, the suppliers' and the expense accounts' instalments of
// those titles over the span's days.
db::RowSet
PRC_ERP_REL_ANALISE_SEM_AVG_DESPFORN(db::Database &db,
                                     const PRC_ERP_REL_ANALISE_SEM_AVG_DESPFORN_Args &args);

using PRC_ERP_REL_ANALISE_SEM_CHQ_CP_Args = PRC_ERP_REL_ANALISE_SEM_TIT_CP_Args;
// The issued cheques of the span: DIA, COD_DIV, FILIAL, RAZAO_SOCIAL (the name on the cheque),
// CHEQUE_ID, VALOR_CHEQ, BANCO ("BANCO 001"); by day, bank, branch and cheque.
db::RowSet PRC_ERP_REL_ANALISE_SEM_CHQ_CP(db::Database &db,
                                          const PRC_ERP_REL_ANALISE_SEM_CHQ_CP_Args &args);

using PRC_ERP_REL_ANALISE_SEM_SINT_CP_Args = PRC_ERP_REL_ANALISE_SEM_TIT_CP_Args;
// Both summed per day, branch and kind: DIA, COD_DIV, FILIAL, TIPO ("Boletos/Duplicatas",
// "Cheques"), VALOR; by day, branch and kind.
db::RowSet PRC_ERP_REL_ANALISE_SEM_SINT_CP(db::Database &db,
                                           const PRC_ERP_REL_ANALISE_SEM_SINT_CP_Args &args);

} // namespace tarvo::payables
