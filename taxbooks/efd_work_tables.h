#pragma once

// The routines over the four work tables of the EFD PIS/COFINS processing (NF_C100, NF_C170,
// NF_C500, NF_D100): the row inserts, the period read-backs that the processing and the SPED
// Fiscal window open, and the clean-ups of a period processed again.

#include "framework/db/row_set.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

namespace tarvo::db {
class Database;
}

namespace tarvo::taxbooks {

// The columns of a work table, in its declared order.
const QStringList &colunasNFC100();
const QStringList &colunasNFC170();
const QStringList &colunasNFC500();
const QStringList &colunasNFD100();

// The NF_C100 condition of a run's document type (" AND IND_OPER = '1' …"; empty for 0), so
// that every search over the work table selects the documents the type wrote.
QString condicaoTipoNFC100(int tipo);

// The period's NF_C100 rows of the company, the branch list PCOD_DIV ("(3, 12)") and the
// document type, by tax date; with PID_C100_LISTA (keys the same arguments gave) only those
// documents, found by key alone: a file reads the month a page at a time, and with the period
// the planner would take the period's whole index range for every page.
struct SP_ERP_CONSPER_NFC100_Args {
    int PCOD_EMP = 0;
    QString PCOD_DIV;
    QDate PDT_INI;
    QDate PDT_FIM;
    int PTIPO = 0;
    QList<qint64> PID_C100_LISTA;
};
db::RowSet SP_ERP_CONSPER_NFC100(db::Database &db, const SP_ERP_CONSPER_NFC100_Args &args);
// The keys of the documents SP_ERP_CONSPER_NFC100 gives for the same arguments (without the
// list), in its order; `semCupons`: without the registers' coupons and CF-e SAT (models 02,
// 2D, 59), which have records of their own.
QList<qint64> IdentificadoresNFC100(db::Database &db, const SP_ERP_CONSPER_NFC100_Args &args,
                                    bool semCupons = false);
// Removes the period's documents of the type with their items, so that a period processed again
// never keeps the items of documents it no longer has.
struct SP_ERP_LIMPEZA_NFC100_Args {
    int PCOD_EMP = 0;
    QString PCOD_DIV;
    QDate PDT_INI;
    QDate PDT_FIM;
    int PTIPO = 0;
};
void SP_ERP_LIMPEZA_NFC100(db::Database &db, const SP_ERP_LIMPEZA_NFC100_Args &args);
// The period's bills by entry date and transport documents by acquisition date, read back
// and removed.
db::RowSet SP_ERP_CONS_EFD_REGC500(db::Database &db, int PCOD_EMP, const QString &PCOD_DIV,
                                   const QDate &PDT_INI, const QDate &PDT_FIM);
db::RowSet PRC_ERP_CONS_EFD_REGD100(db::Database &db, int PCOD_EMP, const QString &PCOD_DIV,
                                    const QDate &PDT_INI, const QDate &PDT_FIM);
void SP_ERP_LIMPEZA_NFC500(db::Database &db, int PCOD_EMP, const QString &PCOD_DIV,
                           const QDate &PDT_INI, const QDate &PDT_FIM);
void PRC_ERP_LIMPEZA_NFD100(db::Database &db, int PCOD_EMP, const QString &PCOD_DIV,
                            const QDate &PDT_INI, const QDate &PDT_FIM);

// The row inserts of the work tables: every column from the field named "P" + the column
// (the bill's account columns from PCOD_CTCONT_PIS and PCOD_CTCONT_COFINS, the transport
// document's CHV_CTE_REF from CHV_CTE_REF; its SUB is not written), each a text, a number or a
// date as the source row holds it, passed on unchanged (the dates read as dates).
struct SP_ERP_INSERT_SAIDAS_ENTRADAS_NFC100_Args {
    QVariant PCOD_EMP, PCOD_DIV, PID_C100, PIND_OPER;
    QVariant PIND_EMIT, PCOD_PART, PCOD_MOD, PCOD_SIT;
    QVariant PSER, PNUM_DOC, PCHV_NFE, PDT_DOC;
    QVariant PDT_E_S, PDT_TRIB, PVL_DOC, PIND_PGTO;
    QVariant PVL_DESC, PVL_ABAT_NT, PVL_MERC, PIND_FRT;
    QVariant PVL_FRT, PVL_SEG, PVL_OUT_DA, PVL_BC_ICMS;
    QVariant PVL_ICMS, PVL_BC_ICMS_ST, PVL_ICMS_ST, PVL_IPI;
    QVariant PVL_PIS, PVL_COFINS, PVL_PIS_ST, PVL_COFINS_ST;
    QVariant PTAB_RELACAO, PID_RELACAO, PUF, PVLR_INCENTIVO_FISCAL;
    QVariant PCNPJ_CPF, PNR_SAT, PCHV_CFE, PVL_FCP;
    QVariant PVL_ICMS_UF_DEST, PVL_ICMS_UF_REMET, PCRT_PART;
    QVariant PCOD_CAIXA;
};
void SP_ERP_INSERT_SAIDAS_ENTRADAS_NFC100(db::Database &db,
                                          const SP_ERP_INSERT_SAIDAS_ENTRADAS_NFC100_Args &args);
struct SP_ERP_INSERTSAIDAS_NFC170_Args {
    QVariant PCOD_EMP, PCOD_DIV, PID_C170, PID_C100;
    QVariant PNUM_ITEM, PCOD_ITEM, PDESCR_COM, PQTD;
    QVariant PUNID, PVL_ITEM, PVL_DESC, PIND_MOV;
    QVariant PCST_ICMS, PCFOP, PCOD_NAT, PVL_BC_ICMS;
    QVariant PALIQ_ICMS, PVL_ICMS, PVL_BC_ICMS_ST, PST_PERC_MVA;
    QVariant PALIQ_ST, PVL_ICMS_ST, PIND_APUR, PCST_IPI;
    QVariant PCOD_ENQ, PVL_BC_IPI, PALIQ_IPI, PVL_IPI;
    QVariant PCST_PIS, PVL_BC_PIS, PALIQ_PIS, PQUANT_BC_PIS;
    QVariant PALIQ_PIS_QUANT, PVL_PIS, PCST_COFINS, PVL_BC_COFINS;
    QVariant PALIQ_COFINS, PQUANT_BC_COFINS, PALIQ_COFINS_QUANT, PVL_COFINS;
    QVariant PCOD_CTA, PCOD_CTA_PIS, PCOD_CTA_COFINS, PNAT_REC;
    QVariant PVL_DESPACESS, PVL_FRETE, PVL_SEGURO, PVLR_INCENTIVO_FISCAL;
    QVariant PVR_OUTRAS, PVR_ISENTAS, PVR_FCP, PVR_FCP_ST;
    QVariant PVL_ICMS_DESONERADO, PCOD_BENEFICIO_FISCAL;
};
void SP_ERP_INSERTSAIDAS_NFC170(db::Database &db, const SP_ERP_INSERTSAIDAS_NFC170_Args &args);
struct SP_ERP_INSERT_NFC500_Args {
    QVariant PCOD_EMP, PCOD_DIV, PID_C500, PCOD_PART;
    QVariant PCOD_MOD, PCOD_SIT, PSER, PNUM_DOC;
    QVariant PDT_DOC, PDT_ENT, PNAT_BC_CRED, PVL_DOC;
    QVariant PVL_ICMS, PVL_PIS, PCST_PIS, PALIQ_PIS;
    QVariant PVL_COFINS, PCST_COFINS, PALIQ_COFINS, PTAB_RELACAO;
    QVariant PID_RELACAO, PCOD_CTCONT_PIS, PCOD_CTCONT_COFINS, PCST_ICMS;
    QVariant PIND_EMIT, PVL_BC_ICMS, PVL_BC_ICMS_ST, PVL_ICMS_ST;
    QVariant PVL_DESC, PCFOP, PALIQ_ICMS, PIND_DEST;
    QVariant PCOD_MUN_DEST, PCOD_CTA, PCHAVE_FISCAL_ELETRONICA;
};
void SP_ERP_INSERT_NFC500(db::Database &db, const SP_ERP_INSERT_NFC500_Args &args);
struct PRC_ERP_INSERT_NFD100_Args {
    QVariant PCOD_EMP, PCOD_DIV, PID_D100, PIND_OPER;
    QVariant PIND_EMIT, PCOD_PART, PCOD_MOD, PCOD_SIT;
    QVariant PSER, PNUM_DOC, PCHV_CTE, PDT_DOC;
    QVariant PDT_A_P, PTP_CTE, PVL_DOC, PVL_DESC;
    QVariant PIND_FRT, PVL_SERV, PCST_ICMS, PCFOP;
    QVariant PVL_BC_ICMS, PALIQ_ICMS, PVL_ICMS, PVL_NT;
    QVariant PCOD_CTA, CHV_CTE_REF, PIND_NAT_FRT, PCST_PIS;
    QVariant PALIQ_PIS, PVL_PIS, PCST_COFINS, PALIQ_COFINS;
    QVariant PVL_COFINS, PNAT_BC_CRED, PCOD_MUN_ORIG, PCOD_MUN_DEST;
    QVariant PVR_OUTRAS, PVR_ISENTAS;
};
void PRC_ERP_INSERT_NFD100(db::Database &db, const PRC_ERP_INSERT_NFD100_Args &args);

} // namespace tarvo::taxbooks
