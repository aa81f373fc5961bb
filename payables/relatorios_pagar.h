#pragma once

// The payables reports' selections: open, overdue and paid instalments of a company, as the
// report windows print them, and a settled instalment's slip. Shared rules of their filters: 0 (or
// an empty text) means "not applied" for branch, creditor, cost centre and result account; the
// origin is 0 both kinds, 1 suppliers (FLAG "F"), 2 expense accounts (FLAG "D"); the document type
// is 0 every type, 1 "CH", 2 "PD", 3 "NF"; the cost centre is the title's COD_CUSTOS. An instalment
// is open while it has no payment date, forecast titles included (the reports print OPERACAO).

#include "framework/db/row_set.h"

#include <QDate>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::payables {

struct SP_ERP_CONS_TIT_PG_ABERTOS_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    int PTIPO = 0;       // origin
    int PCOD_FILTRO = 0; // supplier or expense account of that origin
    int PTIPO_TIT = 0;
    QDate PDT_INI;
    QDate PDT_FINAL;
    int PTIPO_DATA = 0; // 0 issue date, 1 due date, both ends included
    int PCOD_CUSTOS = 0;
    int PCONTA_RESULTADO_RED = 0;
};

// Open instalments of the period with their titles: COD_EMP, TITULO, TIPO_TITULO, COD_DIV,
// DT_EMISSAO, VR_TOTAL, CENTRO_CUSTOS, OBS, FPG, SITUACAO, FLAG, USUARIO, DT_ALTERA, OPERACAO,
// DOC, COD_EMPR, COD_TITULO, TIPO, PARCELA, VR_PARCELA, DT_VENCTO, DT_PAGTO, JUROS, DESCONTOS,
// BOLETO, VR_PAGO, DT_VENCTO_ORIG, DIAS_ATRASO (whole days from the due date to the server's
// date, 0 when not yet due), TIT_OBS, PAR_OBS, COD_FORN, FANTASIA (supplier titles), DESCRICAO
// and COD_CONTA (expense titles). By creditor name and code, then due date, title, instalment:
// one creditor's rows come together.
db::RowSet SP_ERP_CONS_TIT_PG_ABERTOS(db::Database &db,
                                      const SP_ERP_CONS_TIT_PG_ABERTOS_Args &args);

using SP_ERP_CONS_TIT_PG_ABERTOS_GERAL_Args = SP_ERP_CONS_TIT_PG_ABERTOS_Args;
// The same rows for the general layout: without the creditor columns, with QUEBRA, the
// creditor's group text ("FORNECEDOR: 12 - ACME" or "DESPESA: 7 - ENERGIA"); suppliers first,
// each group's rows together.
db::RowSet SP_ERP_CONS_TIT_PG_ABERTOS_GERAL(db::Database &db,
                                            const SP_ERP_CONS_TIT_PG_ABERTOS_GERAL_Args &args);

struct SP_ERP_CONS_TIT_PG_ATRASO_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    QDate PDT_BASE;
    int PTIPO_TIT = 0;
    int PCOD_CUSTOS = 0;
    int PCONTA_RESULTADO_RED = 0;
    int PORIGEM = 0;
    int PCOD_FORN = 0;
};

// Instalments open and due before the base date: COD_EMP, COD_FORN, TITULO, TIPO_TITULO,
// COD_DIV, DT_EMISSAO, SITUACAO, VR_TOTAL, PARCELA, VR_PARCELA, DT_VENCTO, DT_PAGTO, VR_PAGO,
// DT_VENCTO_ORIG, DIAS_ATRASO (days from the due date to the base date), DESCRICAO (the
// supplier's trade name or the account's description), OPERACAO, DOC, TIT_OBS, PAR_OBS. By due
// date, creditor name, title and instalment.
db::RowSet SP_ERP_CONS_TIT_PG_ATRASO(db::Database &db, const SP_ERP_CONS_TIT_PG_ATRASO_Args &args);

struct SP_ERP_CONSRELTIT_PG_PAGTO_ANALIT_Args {
    int PCOD_EMP = 0;
    QDate PDT_PAGTO_INI;
    QDate PDT_PAGTO_FIM;
    QString PFLAG; // origin letter: "F" suppliers, "D" expense accounts, any other both
    int PCOD_FORN = 0;
    int PCOD_DIV = 0;
    int PTIPO_TIT = 0;
    int PCONTA_RESULTADO_RED = 0;
    int PCOD_CUSTOS = 0;
};

// Instalments paid in the period (both ends included), one row each: COD_FORN, FLAG, COD_DIV,
// TITULO, COD_TITULO, TIPO_TITULO, DOC, DT_EMISSAO, VR_PARCELA, DT_VENCTO, DT_PAGTO, VR_PAGO,
// JUROS, DESCONTOS, OBS (the title's), OBS_1 (the instalment's), NOME (trade name or account
// description) and COD_FORN_FLAG, the creditor's group key ("12-F"). Suppliers first, each
// creditor's rows together by payment date.
db::RowSet SP_ERP_CONSRELTIT_PG_PAGTO_ANALIT(db::Database &db,
                                             const SP_ERP_CONSRELTIT_PG_PAGTO_ANALIT_Args &args);

using SP_ERP_CONSRELTIT_PG_PAGTO_SINT_Args = SP_ERP_CONSRELTIT_PG_PAGTO_ANALIT_Args;
// The same instalments summed per creditor and branch: COD_DIV, COD_FORN, FLAG, VR_PARCELA,
// VR_PAGO, JUROS, DESCONTOS, NOME, COD_FORN_FLAG; in the analytic order, branches by code.
db::RowSet SP_ERP_CONSRELTIT_PG_PAGTO_SINT(db::Database &db,
                                           const SP_ERP_CONSRELTIT_PG_PAGTO_SINT_Args &args);

struct SP_ERP_CONSRELTIT_PG_VENCTO_Args {
    int PCOD_EMP = 0;
    int PCOD_FIL = 0;
    QDate PDT_VECTO_INI;
    QDate PDT_VECTO_FIM;
    QString PSIT_TIT = QStringLiteral("0"); // "0" open, "1" paid, "2" both; another text none
    int PTIPO_TIT = 0;
    int PCONTA_RESULTADO_RED = 0;
    int PCOD_CUSTOS = 0;
    int PORIGEM = 0;
    int PCOD_FORN = 0;
    // Open "as at" that date: an instalment paid after it still counts as open.
    std::optional<QDate> PDATA_BASE;
    int PBOL_EMI = 0; // 0 every instalment, 1 with a boleto (BOLETO "S"), 2 without
};

// Instalments due in the period: COD_FORN, COD_DIV, DT_EMISSAO, DT_VENCTO, TITULO, DOC, TIPO,
// PARCELA (as text), VR_PARCELA, FLAG, NOME_DESC (trade name or account description),
// COD_BAN, AGENCIA, CONTA_CORRENTE (empty: these are titles, not issued cheques), OBS,
// OPERACAO, OBS_PARC, BOLETO, COD_CONTA (the title's result account), DT_PAGTO and VR_PAGO,
// the value printed: the amount paid of an instalment paid (by the position date when given),
// else the instalment's value. By due date, creditor name and code, title, instalment.
db::RowSet SP_ERP_CONSRELTIT_PG_VENCTO(db::Database &db,
                                       const SP_ERP_CONSRELTIT_PG_VENCTO_Args &args);

struct SP_ERP_CONSRELTIT_PG_EMISSAO_Args {
    int PCOD_EMP = 0;
    QDate PDT_EMISSAO_INI;
    QDate PDT_EMISSAO_FIM;
    QString PFLAG; // "F", "D", any other both
    int PCOD_FORN = 0;
    int PCOD_DIV = 0;
    int PSIT_TIT = 0; // 0 open, 1 paid, 2 both
    int PTIPO_TIT = 0;
    int PCONTA_RESULTADO_RED = 0;
    int PCENTRO_CUSTO = 0;
    int PLOCAL_EMISSAO = 0; // always 0: no other use is known
    std::optional<QDate> PDATA_BASE;
};

// Instalments of the titles issued in the period: COD_EMP, COD_FORN, TITULO, TIPO_TITULO,
// COD_DIV, DT_EMISSAO, VR_TOTAL, FLAG, SITUACAO, DOC, OPERACAO, OBS (the title's),
// COD_TITULO, PARCELA, VR_PARCELA, DT_VENCTO, DT_PAGTO, VR_PAGO, JUROS, DESCONTOS, OBS_1 (the
// instalment's), NOME and VR_PAGO_TIT, the value printed as VENCTO's VR_PAGO. By issue date,
// then each title's instalments together.
db::RowSet SP_ERP_CONSRELTIT_PG_EMISSAO(db::Database &db,
                                        const SP_ERP_CONSRELTIT_PG_EMISSAO_Args &args);

struct SP_ERP_IMPTITULOCPBAIXADO_Args {
    int PCODEMP = 0;
    int PCOD_DIV = 0;
    int PTITULO = 0;
    QString PTIPO;
    int PPARCELA = 0;
    QString PFLAG;
    int PCOD_FORN = 0;
};

// A settled instalment for printing, with the latest batch that settled it: COD_DIV, TITULO,
// TIPO, COD_FORN, DATA (the title's issue date), FLAG, DT_VECTO, DT_PAGTO, VR_PAR, VR_PAGO,
// JUROS, DESCONTO, NOME_FANTASIA (a supplier's), DESCRICAO (an expense account's), LOTE, DOC.
// No row when no batch holds the instalment.
db::RowSet SP_ERP_IMPTITULOCPBAIXADO(db::Database &db, const SP_ERP_IMPTITULOCPBAIXADO_Args &args);

using SP_ERP_IMPTITULOCPBAIXADOFPG_Args = SP_ERP_IMPTITULOCPBAIXADO_Args;
// The payment lines of that batch: DESCRICAO (the payment form's), VALOR_PAGO, DATA_PAGTO,
// DATA_MOVTO, CMC7, LOTE, in the order they were written.
db::RowSet SP_ERP_IMPTITULOCPBAIXADOFPG(db::Database &db,
                                        const SP_ERP_IMPTITULOCPBAIXADOFPG_Args &args);

// The average payment term in days of the by-issue rows (TITULO, DT_EMISSAO, DT_VENCTO, one
// title's rows together): a title of one instalment counts its term, one of several half the
// sum of its terms (30/60/90 gives 90), averaged over the titles; 0 without rows.
double PrazoMedioPagamento(const db::RowSet &linhas);

} // namespace tarvo::payables
