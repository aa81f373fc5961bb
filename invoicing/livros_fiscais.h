#pragma once

// The routines of the fiscal books: the registers of exits and entries of one branch and
// period, their summaries by CFOP and by state, and the product balance. They change nothing.
//
// Exits are the company's numbered invoices (NF > 0) whose CFOP begins with 5, 6 or 7, item by
// item as VW_ERP_LIVRO_SAIDA gives their book values (accounting value, ICMS base, ICMS, exempt
// and other: those the release wrote on the item, NF_LANC_ITEM.VR_LV_*, else by the view's rule
// by CST); the book date is the issue or the exit date (PTIPO_DATA, or the branch's
// TIPO_DATAFISCAL where the routine takes none). A cancelled invoice (FLAG 'C', or NFE_STATUS
// '1' before its reversal: situacao_nota.h) or a denied one (NFE_STATUS '2') is listed in the
// registers with its remark ("CANCELADA", "DENEGADA") and no values, and left out of the summaries.
// "Valor de ST" (VR_SIT_TRIB) is the accounting value of the items whose CST carries tax
// substitution (10, 30, 60, 70); the ST base and tax are the items' BC_ICMS_ST and VR_ICMS_ST.
//
// Entries are the company's fiscal notes (CE_MOVIM with TIPO '1' and FISCAL 'S') by their entry
// date (DATA), with the book values their posting wrote per item (CE_MOVIM_ITEM.VR_LV_*), the
// header's CFOP and the issuer: the supplier (FLAG 'F') or the customer of a return (FLAG 'C');
// and the company's own entry invoices (NF_LANC, CFOP 1, 2 or 3, such as the return of its own
// sale, 1202), neither cancelled nor denied, with their items' book values from
// VW_ERP_LIVRO_SAIDA, booked by the exits' date rule: the ICMS the tax files credit for them.
//
// - SP_ERP_CONSRELLIVENT / SP_ERP_CONSRELLIVSAI: the simple books, one row per document and
//   CFOP, ordered by CFOP description, date and number. The exit book's STATUS is "NORMAL",
//   "CANCELADA" or "DENEGADA"; a cancelled row keeps its value in VR_NF and TOT_CAN and adds
//   nothing to TOT_NF, TOT_ICMS and TOT_BASE_ICMS.
// - SP_ERP_CONS_LIVRO_ENTRADA / SP_ERP_CONS_LIVRO_SAIDA: the analytic registers, one row per
//   document, CFOP and ICMS rate, by number; PCFOP "0000" every CFOP. VALOR_CONTABIL (entries)
//   and VR_NF (exits) are the document's accounting value, TOT_CFOP the document's for that CFOP,
//   TOTAL_NF the invoice's own VR_NF; QUEBRA keys one entry document.
// - SP_ERP_LIVRO_FISCAL_ENTRADA_SINT / SP_ERP_LIVRO_FISCAL_SAIDA_SINT and
//   SP_ERP_RESUMO_LIVRO_ENTRADA_SINT: one row per document (and CFOP for exits), by CFOP, date
//   and number (the entries' per-note list by date and number).
// - SP_ERP_RESUMO_LIVRO_*_POR_COD_FISC: one row per CFOP, SUB_CFOP its first digit;
//   SP_ERP_RESUMO_LIVRO_*_POR_UF: one row per state of the other party (exits: PCFOP filters).
// - SP_ERP_CONSRELFISCAL_PRODUTOSPORDATA: per product (grouped by its product group), the
//   quantities and accounting values of the entries and of the valid exits of the period in the
//   branch, or in every branch when PTODAS_FIL is "S"; QTD_SALDO = entries - exits; PSALDONEGAT
//   "S" lists the negative balances, "N" the others, "T" all.
//
// Every routine returns one result set with the columns its window reads.

#include "framework/db/row_set.h"

#include <QDate>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::invoicing {

// The entries (PCOD_DIV 0: every branch).
db::RowSet SP_ERP_CONSRELLIVENT(db::Database &db, int PCOD_EMP, int PCOD_DIV, const QDate &PDT_INI,
                                const QDate &PDT_FIM);
struct SP_ERP_CONS_LIVRO_ENTRADA_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    QDate PDT_INI;
    QDate PDT_FIM;
    QString PCFOP; // empty or "0000": every CFOP
};
db::RowSet SP_ERP_CONS_LIVRO_ENTRADA(db::Database &db, const SP_ERP_CONS_LIVRO_ENTRADA_Args &args);
db::RowSet SP_ERP_LIVRO_FISCAL_ENTRADA_SINT(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                                            const QDate &PDT_INI, const QDate &PDT_FIM);
db::RowSet SP_ERP_RESUMO_LIVRO_ENTRADA_SINT(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                                            const QDate &PDT_INI, const QDate &PDT_FIM);
db::RowSet SP_ERP_RESUMO_LIVRO_ENTRADA_POR_COD_FISC(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                                                    const QDate &PDT_INI, const QDate &PDT_FIM);
db::RowSet SP_ERP_RESUMO_LIVRO_ENTRADA_POR_UF(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                                              const QDate &PDT_INI, const QDate &PDT_FIM);

// The exits; no PTIPO_DATA: the branch's own date type.
struct SP_ERP_CONSRELLIVSAI_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    QDate PDT_INI;
    QDate PDT_FIM;
    std::optional<int> PTIPO_DATA;
};
db::RowSet SP_ERP_CONSRELLIVSAI(db::Database &db, const SP_ERP_CONSRELLIVSAI_Args &args);
struct SP_ERP_CONS_LIVRO_SAIDA_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    QDate PDT_INI;
    QDate PDT_FIM;
    QString PCFOP;
    std::optional<int> PTIPO_DATA;
};
db::RowSet SP_ERP_CONS_LIVRO_SAIDA(db::Database &db, const SP_ERP_CONS_LIVRO_SAIDA_Args &args);
db::RowSet SP_ERP_LIVRO_FISCAL_SAIDA_SINT(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                                          const QDate &PDT_INI, const QDate &PDT_FIM);
struct SP_ERP_RESUMO_LIVRO_SAIDA_POR_COD_FISC_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    QDate PDT_INI;
    QDate PDT_FIM;
    std::optional<int> PTIPO_DATA;
};
db::RowSet
SP_ERP_RESUMO_LIVRO_SAIDA_POR_COD_FISC(db::Database &db,
                                       const SP_ERP_RESUMO_LIVRO_SAIDA_POR_COD_FISC_Args &args);
struct SP_ERP_RESUMO_LIVRO_SAIDA_POR_UF_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    QDate PDT_INI;
    QDate PDT_FIM;
    QString PCFOP;
    std::optional<int> PTIPO_DATA;
};
db::RowSet SP_ERP_RESUMO_LIVRO_SAIDA_POR_UF(db::Database &db,
                                            const SP_ERP_RESUMO_LIVRO_SAIDA_POR_UF_Args &args);

struct SP_ERP_CONSRELFISCAL_PRODUTOSPORDATA_Args {
    int PCOD_EMP = 0;
    int PCOD_FIL = 0;
    QDate PDT_INI;
    QDate PDT_FIM;
    QString PTODAS_FIL;  // "S": every branch
    QString PSALDONEGAT; // "S" negative, "N" the others, "T" all
    std::optional<int> PTIPO_DATA;
};
db::RowSet
SP_ERP_CONSRELFISCAL_PRODUTOSPORDATA(db::Database &db,
                                     const SP_ERP_CONSRELFISCAL_PRODUTOSPORDATA_Args &args);

} // namespace tarvo::invoicing
