#pragma once

// The searches of the accounting integration file, as routines over the period's
// settlements, and the stored file of a Folhamatic run (PRC_ERP_EXPORTA_ARQ_TXT).
//
// What they select and how they map to ledger accounts:
// - receivables: instalments of CR_PARCELAS of the branch paid in the period (DT_PAGTO,
//   VR_PAGO > 0). Debit: the title's cash account (CR_TITULO.CONTA in CX_CONTAS); credit: the
//   customer's code; third party: the customer's CNPJ. Titles of customers with a CNPJ feed
//   PRC_ERP_INTEGRACAO_CONTABIL_CR, those of final consumers (CPF or none) ..._CR_CF.
// - payables: instalments of CP_PARCELAS paid in the period, of titles of the branch. Credit:
//   the cash account of the title's payment form (CP_TITULOS.FPG in CX_CONTAS); debit: the
//   supplier's code for supplier titles, the result account (TS_CONTARESULTADO, reduced code)
//   for expense titles (FLAG 'D').
// - interest and discounts: the settled expense titles GeraTituloJurosDesconto booked (kinds
//   told by their remark), between the source title's cash account and their result account;
//   income (interest charged, discount obtained) debits the bank, cost credits it.
// Double entry groups the rows by day and cash account (FORMA_PAGTO: the account's
// description); QTD_CONTAS counts the group's rows. Folhamatic's COD_HISTORICO is the
// company's standard history of the document type (INT_FOLHAMATIC_COD_HIST), 0 without one.

#include "framework/db/row_set.h"

#include <QDate>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::taxbooks {

// Simple layouts (Prosoft LC1, DataPlus, Prosis): one row per settlement.
db::RowSet SP_ERP_INTEGRACAO_CONTABIL(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                                      const QDate &PDT_INI, const QDate &PDT_FIM);
db::RowSet SP_ERP_INTEGRACAO_CONTABIL_CP(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                                         const QDate &PDT_INI, const QDate &PDT_FIM);
db::RowSet SP_ERP_INTEGRACAO_CONTABIL_CP_DESP(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                                              const QDate &PDT_INI, const QDate &PDT_FIM);

// Double entry (Prosoft): one header per day and cash account.
db::RowSet PRC_ERP_INTEGRACAO_CONTABIL_CR_LC1_DET(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                                                  const QDate &PDT_INI, const QDate &PDT_FIM);
db::RowSet PRC_ERP_INTEGRACAO_CONTABIL_CP_FORN_LC1_DET(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                                                       const QDate &PDT_INI, const QDate &PDT_FIM);
db::RowSet PRC_ERP_INTEGRACAO_CONTABIL_CP_DESP_LC1_DET(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                                                       const QDate &PDT_INI, const QDate &PDT_FIM);

// Folhamatic: receivables of customers with a CNPJ, of final consumers, interest and
// discounts; payables of expense and supplier titles and their interest and discounts.
db::RowSet PRC_ERP_INTEGRACAO_CONTABIL_CR(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                                          const QDate &PDT_INI, const QDate &PDT_FIM);
db::RowSet PRC_ERP_INTEGRACAO_CONTABIL_CR_CF(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                                             const QDate &PDT_INI, const QDate &PDT_FIM);
db::RowSet PRC_ERP_INTEGRACAO_CONTABIL_CR_JUROSDESCONTOS(db::Database &db, int PCOD_EMP,
                                                         int PCOD_DIV, const QDate &PDT_INI,
                                                         const QDate &PDT_FIM);
db::RowSet PRC_ERP_INTEGRACAO_CONTABIL_CP_DESP(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                                               const QDate &PDT_INI, const QDate &PDT_FIM);
db::RowSet PRC_ERP_INTEGRACAO_CONTABIL_CP_FORN(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                                               const QDate &PDT_INI, const QDate &PDT_FIM);
db::RowSet PRC_ERP_INTEGRACAO_CONTABIL_CP_DESP_JUROSDESCONTOS(db::Database &db, int PCOD_EMP,
                                                              int PCOD_DIV, const QDate &PDT_INI,
                                                              const QDate &PDT_FIM);
db::RowSet PRC_ERP_INTEGRACAO_CONTABIL_CP_FORN_JUROSDESCONTOS(db::Database &db, int PCOD_EMP,
                                                              int PCOD_DIV, const QDate &PDT_INI,
                                                              const QDate &PDT_FIM);

// Cuca Fresca: receivables, supplier and expense payables.
db::RowSet PRC_ERP_INTEGRACAO_CONTABIL_CUCAFRESCA_CR(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                                                     const QDate &PDT_INI, const QDate &PDT_FIM);
db::RowSet PRC_ERP_INTEGRACAO_CONTABIL_CUCAFRESCA_FORCP(db::Database &db, int PCOD_EMP,
                                                        int PCOD_DIV, const QDate &PDT_INI,
                                                        const QDate &PDT_FIM);
db::RowSet PRC_ERP_INTEGRACAO_CONTABIL_CUCAFRESCA_DESCP(db::Database &db, int PCOD_EMP,
                                                        int PCOD_DIV, const QDate &PDT_INI,
                                                        const QDate &PDT_FIM);

// Contimatic: receivables; payables of supplier and expense titles together.
db::RowSet SP_ERP_INTEGRACAO_CONTIMATIC_CR(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                                           const QDate &PDT_INI, const QDate &PDT_FIM);
db::RowSet SP_ERP_INTEGRACAO_CONTIMATIC_CP(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                                           const QDate &PDT_INI, const QDate &PDT_FIM);

// A double-entry header's details: its day's settlements of its cash account (PCOD_INTCTB,
// the header's account; PDESC_INTCTB its description, unused).
struct IntegracaoContabilDetalhe_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    QDate PDT_PAGTO;
    QString PCOD_INTCTB;
    QString PDESC_INTCTB;
};
using PRC_ERP_INTEGRACAO_CONTABIL_CR_LC2_Args = IntegracaoContabilDetalhe_Args;
using PRC_ERP_INTEGRACAO_CONTABIL_CP_FORN_LC2_Args = IntegracaoContabilDetalhe_Args;
using PRC_ERP_INTEGRACAO_CONTABIL_CP_DESP_LC2_Args = IntegracaoContabilDetalhe_Args;
db::RowSet PRC_ERP_INTEGRACAO_CONTABIL_CR_LC2(db::Database &db,
                                              const IntegracaoContabilDetalhe_Args &args);
db::RowSet PRC_ERP_INTEGRACAO_CONTABIL_CP_FORN_LC2(db::Database &db,
                                                   const IntegracaoContabilDetalhe_Args &args);
db::RowSet PRC_ERP_INTEGRACAO_CONTABIL_CP_DESP_LC2(db::Database &db,
                                                   const IntegracaoContabilDetalhe_Args &args);

// The stored file of a Folhamatic run, of the company's own log.
db::RowSet PRC_ERP_EXPORTA_ARQ_TXT(db::Database &db, int PCOD_EMP, int PCOD_FIL, int PCOD_GERACAO,
                                   int PCOD_USUARIO);

} // namespace tarvo::taxbooks
