#pragma once

// What the SPED Fiscal blocks D, E and K share: a search that ends the run with its message
// when it fails, a column's text as the writer takes it, and the routines' own period values.

#include "framework/app/job_runner.h"
#include "framework/core/errors.h"
#include "framework/db/row_set.h"
#include "taxbooks/efd/sped_fiscal_generator.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <functional>

namespace tarvo::taxbooks::efd {

using EscreveSped = std::function<void(const QString &, const QVariantList &)>;

// Runs a search; a failure sets ErroGeracao and ends the run with `mensagem` + its reason.
template <typename F> auto pesquisaSped(TParamGeracao &p, const QString &mensagem, F &&f)
{
    try {
        return f();
    } catch (const jobs::JobCancelled &) {
        throw;
    } catch (const Error &e) {
        p.ErroGeracao = true;
        throw FalhaGeracaoSped(mensagem + e.message());
    } catch (const std::exception &e) {
        p.ErroGeracao = true;
        throw FalhaGeracaoSped(mensagem + QString::fromUtf8(e.what()));
    }
}

// A NULL is empty on both engines (PostgreSQL hands a null integer back as "0" text).
inline QString textoSped(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString().trimmed();
}

inline QString textoSped(const db::RowSet &r, qsizetype linha, const char *coluna)
{
    return textoSped(r.value(linha, QString::fromLatin1(coluna)));
}

// A column read as an amount; an empty one counts 0.
inline double valorSped(const db::RowSet &r, qsizetype linha, const char *coluna)
{
    return r.value(linha, QString::fromLatin1(coluna)).toDouble();
}

// A date column read back on either engine (SQLite may keep a time of day in its text).
inline QDate dataSped(const QVariant &v)
{
    if (v.isNull())
        return QDate();
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    return QDate::fromString(v.toString().trimmed().left(10), Qt::ISODate);
}

// The first result set of a routine's call, empty when it returns none.
db::RowSet primeiroResultado(db::Database &db, const QString &rotina, const QVariantMap &param);

// The ICMS due date: `dias` after the last day of the month of `fim`.
QDate vencimentoIcmsSped(int dias, const QDate &fim);

// Block 1's exports, from the export register: the branch's declarations whose shipment was
// endorsed in the period (1100), their fiscal documents (1105) and the purchase notes of each
// document (1110), each child with its parent's keys, by declaration and then its own keys.
// PUSUARIO, the operator, selects nothing.
struct PRC_ERP_CONS_1100_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    QDate PDT_INI;
    QDate PDT_FIM;
    QString PUSUARIO;
};
db::RowSet PRC_ERP_CONS_1100(db::Database &db, const PRC_ERP_CONS_1100_Args &args);
db::RowSet PRC_ERP_CONS_1105(db::Database &db, int PCOD_EMP, int PCOD_DIV, const QDate &PDT_INI,
                             const QDate &PDT_FIM);
db::RowSet PRC_ERP_CONS_1110(db::Database &db, int PCOD_EMP, int PCOD_DIV, const QDate &PDT_INI,
                             const QDate &PDT_FIM);

// The server routines of blocks D, E and K (again: replaces them).
void registraRotinasBlocoD();
void registraRotinasBlocoE();
void registraRotinasBlocoK();
void registerSpedFiscalRoutines();

} // namespace tarvo::taxbooks::efd
