#pragma once

// The routines over the four work tables of the EFD PIS/COFINS processing (NF_C100, NF_C170,
// NF_C500, NF_D100): the row inserts, the period read-backs that the processing and the SPED
// Fiscal window open, and the clean-ups of a period processed again.

#include "framework/db/row_set.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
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
// list), in its order.
QList<qint64> IdentificadoresNFC100(db::Database &db, const SP_ERP_CONSPER_NFC100_Args &args);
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

// Registers the row inserts SP_ERP_INSERT_SAIDAS_ENTRADAS_NFC100, SP_ERP_INSERTSAIDAS_NFC170,
// SP_ERP_INSERT_NFC500 and PRC_ERP_INSERT_NFD100.
void registerEfdWorkTableRoutines();

} // namespace tarvo::taxbooks
