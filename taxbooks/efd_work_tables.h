#pragma once

// The routines over the four work tables of the EFD PIS/COFINS processing (NF_C100, NF_C170,
// NF_C500, NF_D100): the row inserts, the period read-backs that the processing and the SPED
// Fiscal window open, and the clean-ups of a period processed again.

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

// The keys of the documents SP_ERP_CONSPER_NFC100 gives for the same parameters, in its order:
// a file reads them a page (@PID_C100_LISTA, a list of them) at a time.
QList<qint64> IdentificadoresNFC100(db::Database &db, const QVariantMap &parametros);

// Registers SP_ERP_INSERT_SAIDAS_ENTRADAS_NFC100, SP_ERP_INSERTSAIDAS_NFC170,
// SP_ERP_INSERT_NFC500, PRC_ERP_INSERT_NFD100, SP_ERP_CONSPER_NFC100, SP_ERP_CONS_EFD_REGC500,
// PRC_ERP_CONS_EFD_REGD100, SP_ERP_LIMPEZA_NFC100, SP_ERP_LIMPEZA_NFC500 and
// PRC_ERP_LIMPEZA_NFD100.
void registerEfdWorkTableRoutines();

} // namespace tarvo::taxbooks
