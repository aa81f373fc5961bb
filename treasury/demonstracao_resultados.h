#pragma once

// The twelve-month income statement: its expense lines (expense accounts by group, or analytic
// result accounts under their parent), the amount of one line in one month, and the month's
// sales, cost of sales and profits.
//
// Rules, all company-scoped, dates bound, money rounded to cents:
// - an expense is a payable instalment (CP_PARCELAS) of a title (CP_TITULOS) of the branch (0:
//   every branch) and of the cost centres asked (none: all): by payment date its paid amount
//   (VR_PAGO), by due date or by the title's issue date its amount (VR_PARCELA);
// - in the expenses view a line's titles are the expense titles (FLAG 'D') of its expense
//   account (COD_FORN); in the result accounts view the titles whose CONTA_RESULTADO_RED is the
//   account's reduced code;
// - sales are the amounts (VR_NF) of the exit invoices (CFOP 5, 6 or 7) issued in the period and
//   not cancelled (FLAG 'C'), of orders of the supervisors asked (none: all; with the user's
//   supervisor visibility, only theirs);
// - the cost of sales is each sold item's quantity at the product's purchase price, or with the
//   average cost at the average of the product's stock closing of the month before the period;
// - gross profit = sales − cost; net profit = gross profit − the period's expenses (every line's
//   titles); the ratios are the profits over the cost, in per cent (0 without cost).

#include "framework/db/row_set.h"

#include <QDate>
#include <QList>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::treasury {

struct LinhaDemonstracao {
    QString codGrupo;  // the report breaks on it
    QString grupo;     // group name, 20 characters at most
    QString conta;     // line text, 20 characters at most
    int codDesp = 0;   // expense account (expenses view)
    QString codConta;  // analytic result account (result accounts view)
};

// "Despesas" (visualizacao 0): the expense accounts with their group ("NÃO ESPECIFICADOS"
// without), only those with a group when asked; "Contas Resultado" (1): the analytic result
// accounts of nature "04" under their parent account. Ordered by group name.
QList<LinhaDemonstracao> LinhasDemonstracao(db::Database &db, int codEmp, int visualizacao,
                                            bool apenasComGrupo);

struct SP_ERP_CONSTOTALDESPESA_Args {
    QDate DATAINI;
    QDate DATAFIN;
    int COD_EMP = 0;
    int COD_FIL = 0;
    int COD_DESP = 0;
    int CONTASDESPCOMGRUPOSVINC = 0;
    QString COD_CONTA_RESULT;
    int PVISUALIZ = 0;
    int PTIPO_DATA = 0;      // 0 payment, 1 due, 2 issue
    QList<int> PCOD_CUSTO;   // none: every cost centre
};
struct SP_ERP_CONSTOTALDESPESA_Result {
    double VR_PARCELA = 0;
};
SP_ERP_CONSTOTALDESPESA_Result SP_ERP_CONSTOTALDESPESA(db::Database &db,
                                                       const SP_ERP_CONSTOTALDESPESA_Args &args);

struct SP_ERP_ConsRodapeRelDemoResult_Args {
    QDate pDataIni;
    QDate pDataFin;
    int pEmpresa = 0;
    int pFilial = 0;
    int pContasDespComGruposVinc = 0;
    int pCustoMedio = 0;
    int pTipoCalcVenda = 0;
    int PTIPO_EXIBICAO = 0;
    int PTIPO_DATA = 0;
    QList<int> PCOD_SUPERVISOR; // none: every supervisor
    QList<int> PCOD_CUSTO;      // none: every cost centre
    QString PHAB_VIS_SUP;       // "S": the user's supervisors only
    int PCOD_USER = 0;
};
struct SP_ERP_ConsRodapeRelDemoResult_Result {
    double ValorVendas = 0, CustoVendas = 0, LucroBruto = 0, LucroLiquido = 0, TotalDespesas = 0;
    double LucroBruto_Custo = 0, LucroLiquido_Custo = 0;
};
SP_ERP_ConsRodapeRelDemoResult_Result
SP_ERP_ConsRodapeRelDemoResult(db::Database &db, const SP_ERP_ConsRodapeRelDemoResult_Args &args);

} // namespace tarvo::treasury

namespace tarvo::treasury {

// The period's expenses paid per expense account of the branch: COD_CONTA, DESCRICAO, VR_PAGO,
// REPRESENTATIVIDADE (the account's share of the total, in per cent) and TOTAL_PAGO, the total
// paid as money out: negative, the same on every row, so that "gross profit − (TOTAL_PAGO × −1)"
// subtracts it. By payment date, expense titles (FLAG 'D') only; rows by account code.
db::RowSet PRC_ERP_CONS_DRE_DESPESAS(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                                     const QDate &PDATA_INI, const QDate &PDATA_FIM);

} // namespace tarvo::treasury
