#pragma once

// The searches of the EFD Contribuições run over the EFD processing's work tables (NF_C100,
// NF_C170, NF_C500, NF_D100) and the registers they name. Every one takes the current company
// (@PCOD_EMP) and a branch list or branch (@PCOD_DIV, bound codes), and the month's bounds.
//
// Block 0: SP_ERP_CONSFILIAL_EFD_REG0140, SP_ERP_CONSCLIFORN_EFD_REG150,
// SP_ERP_CONSUNID_EFD_REG0190, SP_ERP_CONSPROD_EFD_REG0200. Block M: SP_ERP_CONS_REGM400,
// SP_ERP_CONS_REGM410, SP_ERP_CONS_REGM800, SP_ERP_CONS_REGM810. Block C:
// SP_ERP_CONSNF_EFD_REGC100, SP_ERP_CONSNF_ITENS_EFD_REGC170, PRC_ERP_CONS_C175, PRC_ERP_CONS_C180
// … PRC_ERP_CONS_C195, PRC_ERP_CONS_C490, PRC_ERP_CONS_C491, PRC_ERP_CONS_C495,
// SP_ERP_CONSITENSECF_EFD_REGC481_C485, PRC_ERP_CONS_C860, PRC_ERP_CONS_C870.

#include "framework/db/row_set.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>
#include <vector>

namespace tarvo::db {
class Database;
}

namespace tarvo::taxbooks::efd_contribuicoes {

// One rate's contribution of the month, a M210 (PIS) or M610 (COFINS) record.
struct ContribuicaoPeriodo {
    QString codigo; // COD_CONT, table 4.3.5
    double aliquota = 0, receita = 0, base = 0, valor = 0;
};

// The contributions of the month: the exits' items with a taxed situation (01, 02, 03, or 05
// at a rate), by rate, in rate order, from the same documents as M400/M800. The code follows
// the incidence of record 0110 (`incidencia`, COD_INC_TRIB): the basic rate of the
// non-cumulative regime is 01 and another rate 02; under the cumulative regime 51 and 52;
// with both regimes a cumulative basic rate is 51.
std::vector<ContribuicaoPeriodo> ContribuicoesDoPeriodo(db::Database &db, int empresa,
                                                        const QString &filiais, QDate inicio,
                                                        QDate fim, int tipo,
                                                        const QString &incidencia, bool pis);

// The non-cumulative contribution codes of table 4.3.5 (the others are cumulative).
bool ContribuicaoNaoCumulativa(const QString &codigo);

// Blocks 0 and M over the month's documents of the branch list PCOD_DIV ("(1, 3)") and
// document type PTIPO (1 exits, 2 entries, 3 consumer documents, 0 or another all).
struct PeriodoContribuicoes_Args {
    int PCOD_EMP = 0;
    QString PCOD_DIV;
    QDate PDT_INI;
    QDate PDT_FIM;
    int PTIPO = 0;
};
// The branches of the list in the company, in code order; the state registration without
// punctuation.
using SP_ERP_CONSFILIAL_EFD_REG0140_Args = PeriodoContribuicoes_Args;
db::RowSet SP_ERP_CONSFILIAL_EFD_REG0140(db::Database &db,
                                         const SP_ERP_CONSFILIAL_EFD_REG0140_Args &args);
// The customers ("CLI" + code) and suppliers ("FOR" + code) the month's invoices name, and
// those of the bills (PGERA_C500 'S') and transport documents (PGERA_D100 'S'); PTODOS_ITENS
// selects nothing.
struct SP_ERP_CONSCLIFORN_EFD_REG150_Args {
    int PCOD_EMP = 0;
    QString PCOD_DIV;
    QDate PDT_INI;
    QDate PDT_FIM;
    int PTIPO = 0;
    QString PGERA_C500;
    QString PGERA_D100;
    QString PTODOS_ITENS;
};
db::RowSet SP_ERP_CONSCLIFORN_EFD_REG150(db::Database &db,
                                         const SP_ERP_CONSCLIFORN_EFD_REG150_Args &args);
// The units of the month's items and of their products, with their descriptions.
using SP_ERP_CONSUNID_EFD_REG0190_Args = PeriodoContribuicoes_Args;
db::RowSet SP_ERP_CONSUNID_EFD_REG0190(db::Database &db,
                                       const SP_ERP_CONSUNID_EFD_REG0190_Args &args);
// The month's items with their products' data, found by COD_PROD_STRING where
// PCOD_PROD_STRING is 'S'.
struct SP_ERP_CONSPROD_EFD_REG0200_Args {
    int PCOD_EMP = 0;
    QString PCOD_DIV;
    QDate PDT_INI;
    QDate PDT_FIM;
    int PTIPO = 0;
    QString PCOD_PROD_STRING;
};
db::RowSet SP_ERP_CONSPROD_EFD_REG0200(db::Database &db,
                                       const SP_ERP_CONSPROD_EFD_REG0200_Args &args);
// Revenues without contribution, PIS (M400) or COFINS (M800), by situation and account; and
// one situation's and account's (PCST, PCOD_CTA) by nature of revenue (M410, M810).
using SP_ERP_CONS_REGM400_Args = PeriodoContribuicoes_Args;
using SP_ERP_CONS_REGM800_Args = PeriodoContribuicoes_Args;
struct SP_ERP_CONS_REGM410_Args {
    int PCOD_EMP = 0;
    QString PCOD_DIV;
    QDate PDT_INI;
    QDate PDT_FIM;
    int PTIPO = 0;
    QString PCST;
    QString PCOD_CTA;
};
using SP_ERP_CONS_REGM810_Args = SP_ERP_CONS_REGM410_Args;
db::RowSet SP_ERP_CONS_REGM400(db::Database &db, const SP_ERP_CONS_REGM400_Args &args);
db::RowSet SP_ERP_CONS_REGM800(db::Database &db, const SP_ERP_CONS_REGM800_Args &args);
db::RowSet SP_ERP_CONS_REGM410(db::Database &db, const SP_ERP_CONS_REGM410_Args &args);
db::RowSet SP_ERP_CONS_REGM810(db::Database &db, const SP_ERP_CONS_REGM810_Args &args);

// Block C over the work tables, the branch (or list) PCOD_DIV. The branch's documents of the
// month and type by tax date, cancelled ones included, without the cash-register coupons and
// CF-e SAT; with PID_C100_LISTA (keys the same parameters gave) only those documents, found by
// key alone, so that a run reads the month a page at a time. PIGNORA_ENF_DECLA selects
// nothing.
struct SP_ERP_CONSNF_EFD_REGC100_Args {
    int PCOD_EMP = 0;
    QString PCOD_DIV;
    QDate PDT_INI;
    QDate PDT_FIM;
    int PTIPO = 0;
    QString PIGNORA_ENF_DECLA;
    QList<qint64> PID_C100_LISTA;
};
db::RowSet SP_ERP_CONSNF_EFD_REGC100(db::Database &db, const SP_ERP_CONSNF_EFD_REGC100_Args &args);
// The keys of the documents SP_ERP_CONSNF_EFD_REGC100 gives for the same arguments (without
// the list), in its order.
QList<qint64> IdentificadoresC100(db::Database &db, const SP_ERP_CONSNF_EFD_REGC100_Args &args);
// One document's items in item order (PID_C100), or, without it, the items of the documents
// of the month and type (or of a page of them) by document. PIGNORA_ENF_DECLA, PTIPO_GER and
// PCOD_PROD_STRING select nothing.
struct SP_ERP_CONSNF_ITENS_EFD_REGC170_Args {
    int PCOD_EMP = 0;
    QString PCOD_DIV;
    QDate PDT_INI;
    QDate PDT_FIM;
    int PTIPO = 0;
    QString PIGNORA_ENF_DECLA;
    std::optional<qint64> PID_C100;
    int PTIPO_GER = 0;
    QString PCOD_PROD_STRING;
    QList<qint64> PID_C100_LISTA;
};
db::RowSet SP_ERP_CONSNF_ITENS_EFD_REGC170(db::Database &db,
                                           const SP_ERP_CONSNF_ITENS_EFD_REGC170_Args &args);
// An NFC-e's items (PID_C100), or those of the branch's NFC-e of the month (or of a page of
// them), by document, CFOP, situations, rates and account.
struct PRC_ERP_CONS_C175_Args {
    int PCOD_EMP = 0;
    QString PCOD_DIV;
    QDate PDT_INI;
    QDate PDT_FIM;
    std::optional<qint64> PID_C100;
    QList<qint64> PID_C100_LISTA;
};
db::RowSet PRC_ERP_CONS_C175(db::Database &db, const PRC_ERP_CONS_C175_Args &args);
// One C180 (NF-e and NFC-e sales) or C190 (NF-e acquisitions) per product of the month, with
// the first and last issue dates, the items' total and the product's NCM and EX.
db::RowSet PRC_ERP_CONS_C180(db::Database &db, int PCOD_EMP, const QString &PCOD_DIV,
                             const QDate &PDT_INI, const QDate &PDT_FIM);
db::RowSet PRC_ERP_CONS_C190(db::Database &db, int PCOD_EMP, const QString &PCOD_DIV,
                             const QDate &PDT_INI, const QDate &PDT_FIM);
// The PIS (C181, C191, C491) or COFINS (C185, C195, C495) detail of the sales, acquisitions or
// cash-register consolidation, per model and product (and participant for acquisitions);
// PCOD_PROD, a text, narrows it to one product's code.
struct DetalheConsolidacao_Args {
    int PCOD_EMP = 0;
    QString PCOD_DIV;
    QDate PDT_INI;
    QDate PDT_FIM;
    QString PCOD_PROD;
};
using PRC_ERP_CONS_C181_Args = DetalheConsolidacao_Args;
using PRC_ERP_CONS_C185_Args = DetalheConsolidacao_Args;
using PRC_ERP_CONS_C191_Args = DetalheConsolidacao_Args;
using PRC_ERP_CONS_C195_Args = DetalheConsolidacao_Args;
using PRC_ERP_CONS_C491_Args = DetalheConsolidacao_Args;
using PRC_ERP_CONS_C495_Args = DetalheConsolidacao_Args;
db::RowSet PRC_ERP_CONS_C181(db::Database &db, const PRC_ERP_CONS_C181_Args &args);
db::RowSet PRC_ERP_CONS_C185(db::Database &db, const PRC_ERP_CONS_C185_Args &args);
db::RowSet PRC_ERP_CONS_C191(db::Database &db, const PRC_ERP_CONS_C191_Args &args);
db::RowSet PRC_ERP_CONS_C195(db::Database &db, const PRC_ERP_CONS_C195_Args &args);
db::RowSet PRC_ERP_CONS_C491(db::Database &db, const PRC_ERP_CONS_C491_Args &args);
db::RowSet PRC_ERP_CONS_C495(db::Database &db, const PRC_ERP_CONS_C495_Args &args);
// The month's coupons of the branch's cash registers as one span of days.
db::RowSet PRC_ERP_CONS_C490(db::Database &db, int PCOD_EMP, const QString &PCOD_DIV,
                             const QDate &PDT_INI, const QDate &PDT_FIM);
// The day's ECF items of the branch and register PCAIXA (every register when blank) by product,
// situations, rates and accounts.
db::RowSet SP_ERP_CONSITENSECF_EFD_REGC481_C485(db::Database &db, int PCOD_EMP,
                                                const QString &PCOD_DIV, const QDate &PDT_DOC,
                                                const QString &PCAIXA);
// One SAT equipment's (PNR_SAT) CF-e items of the day by product, CFOP, situations, rates and
// account.
db::RowSet PRC_ERP_CONS_C870(db::Database &db, int PCOD_EMP, const QString &PCOD_DIV,
                             const QString &PNR_SAT, const QDate &PDT_MOV);

// One C860 per SAT equipment and day of the month's CF-e, with the first and last numbers.
db::RowSet PRC_ERP_CONS_C860(db::Database &db, int PCOD_EMP, const QString &PCOD_DIV,
                             const QDate &PDT_INI, const QDate &PDT_FIM);

// The accounts' level in record 0500: 1 plus the "." of the trimmed code (1 → 1, 1.01.001 → 3).
int nivelConta(const QString &codigo);

} // namespace tarvo::taxbooks::efd_contribuicoes
