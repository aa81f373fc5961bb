#pragma once

// Three stock reports over products, branch stock, entries and invoices, each fed by a server
// routine, and their layouts.
//
// SP_ERP_CONSPRODSETOREST: the products of a stock sector
// with their physical balance in each branch that stocks them (a branch stock row), by branch
// and description: COD_PROD (display code), DESCRICAO, ESTOQUE, UNID, COD_DIV, RAZAO_SOCIAL.
// Branch 0: every branch.
//
// SP_ERP_CONSRECEBIMENTOS: the goods receipts of the period (supplier entries under an entry
// CFOP), dated by their entry (PTIPODATA 0) or issue (1) date, one row per instalment of the
// entry's payable title, or one row with the entry's accounting value when it has none:
// DATA, DOC, LANC, FORNECEDOR (trade name with PTIPONOME 0, company name with 1), VALOR,
// VENCIMENTO, INTDIAS (days from DATA to VENCIMENTO), TOTVALOR (sum of VALOR), PRAZOMEDIO
// (INTDIAS weighted by VALOR), OBS. PORDEM 0 by date, 1 by supplier name.
//
// SP_ERP_CONSENTRADAS_PROD_SEM_MOVTO: the products that entered in the period
// (supplier entries whose CFOP is enabled for pricing and is no transfer) and of which at most
// PERC_VDA % of the entered quantity went out on the branch's invoices of the same period
// (cancelled invoices aside):
// COD_PROD, COD_PROD_EXIBE, DESCRICAO, UNID, QTD_TOT_ENTRADA, PESO_ENT, VR_UNIT_MEDIO_ENT,
// QTD_TOT_SAIDA, VR_UNIT_MEDIO_SAIDA, PERC_SAIDA. PORDEM 0 by exit percentage, 1 by entered
// quantity (largest first), 2 by exit quantity (largest first), 3 by description. Codes 0: all.
//
// A choice out of its range, an invalid date or a negative percentage is refused with
// tarvo::Error. Every value reaches SQL bound.

#include "framework/db/row_set.h"
#include "framework/report/page_model.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::stock {

// --- Parameters of the report routines.
// A percentage of 0 or more; a negative one is refused naming the parameter (without its "@").
double reportPercentage(double value, const QString &parameter);

// The code of a combo item "code-description": the integer before the first hyphen; 0 when
// it does not read as one ("000-TODAS" gives 0).
int codigoItemCombo(const QString &text);

struct SP_ERP_CONSPRODSETOREST_Result {
    int returnValue = 0;
    db::RowSet rows;
};
SP_ERP_CONSPRODSETOREST_Result SP_ERP_CONSPRODSETOREST(db::Database &db, int PCOD_EMP,
                                                       int PCOD_SET, int PCOD_DIV);

struct SP_ERP_CONSRECEBIMENTOS_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    QDate PDT_INICIAL;
    QDate PDT_FINAL;
    int PORDEM = 0;
    int PTIPONOME = 0;
    int PTIPODATA = 0;
};
struct SP_ERP_CONSRECEBIMENTOS_Result {
    int returnValue = 0;
    db::RowSet rows;
};
SP_ERP_CONSRECEBIMENTOS_Result SP_ERP_CONSRECEBIMENTOS(db::Database &db,
                                                       const SP_ERP_CONSRECEBIMENTOS_Args &args);

struct SP_ERP_CONSENTRADAS_PROD_SEM_MOVTO_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    QDate PDATA_INI;
    QDate PDATA_FIM;
    int PFABRIC = 0;
    int PCLASSE = 0;
    int PSETOR = 0;
    int PCOD_PROD = 0;
    double PERC_VDA = 0;
    int PORDEM = 0;
};
struct SP_ERP_CONSENTRADAS_PROD_SEM_MOVTO_Result {
    int returnValue = 0;
    db::RowSet rows;
};
SP_ERP_CONSENTRADAS_PROD_SEM_MOVTO_Result
SP_ERP_CONSENTRADAS_PROD_SEM_MOVTO(db::Database &db,
                                   const SP_ERP_CONSENTRADAS_PROD_SEM_MOVTO_Args &args);

// --- Products per stock sector.
struct ProdSetEstLabels {
    QString setor; // the sector combo's text
    QDateTime emissao;
};
report::Document ImprimeProdSetEst(const db::RowSet &rows, const ProdSetEstLabels &labels);

// --- Receipts.
// The summary totals, read from the first row (all zero without rows).
struct TotaisRecebimentos {
    double totalGeral = 0;     // TOTVALOR rounded to cents
    double prazoMedio = 0;     // PRAZOMEDIO rounded to two decimals
    double totalAcumulado = 0; // prazoMedio * totalGeral, rounded to cents
};
TotaisRecebimentos totaisRecebimentos(const db::RowSet &rows);

struct RecebimentosLabels {
    QString filial; // the branch combo's text
    QDate inicial, final_;
    bool dataEmissao = false; // the date column is the issue date
    QDateTime emissao;
};
report::Document ImprimeRecebimentos(const db::RowSet &rows, const RecebimentosLabels &labels);

// --- Entries x products without movement.
struct EntProdSMovtoLabels {
    QString ordem; // the order caption
    QDate inicial, final_;
    QString filial, classe, fabricante, setor; // combo texts
    double percVenda = 0;
    QDateTime emissao;
};
report::Document ImprimeEntProdSMovto(const db::RowSet &rows, const EntProdSMovtoLabels &labels);

// The information text of the report's "Funcionalidade" button.
QString FuncionalidadeEntProdSMovto();

} // namespace tarvo::stock
