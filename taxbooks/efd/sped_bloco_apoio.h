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

// Block K of the branch (PCOD_DIV); PCOD_PROD_STRING ('S' where the company keys its products
// by an alphanumeric code) selects nothing. The stock closing of the month (PMES_ANO
// "MM/yyyy"), own stock in the branch's own keeping, positive balances only with
// PSALDO_POSITIVO 'S' (K200); the processed classification controls of the period as movements
// from the negative product to each positive one (K220); the production records booked under
// K250 whose stock moved (K250, K255); the corrections of controls and production records
// booked in the month of PDATA (K270, K275) and the counts marked for K280 in that month (K280).
struct PRC_ERP_CONS_K200_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    QString PCOD_PROD_STRING;
    QString PMES_ANO;
    QString PSALDO_POSITIVO;
};
db::RowSet PRC_ERP_CONS_K200(db::Database &db, const PRC_ERP_CONS_K200_Args &args);
struct PRC_ERP_CONS_K220_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    QString PCOD_PROD_STRING;
    QDate PDT_INI;
    QDate PDT_FIM;
};
using PRC_ERP_CONS_K250_Args = PRC_ERP_CONS_K220_Args;
db::RowSet PRC_ERP_CONS_K220(db::Database &db, const PRC_ERP_CONS_K220_Args &args);
db::RowSet PRC_ERP_CONS_K250(db::Database &db, const PRC_ERP_CONS_K250_Args &args);
using PRC_ERP_CONS_K255_Args = ProducaoSped_Args;
db::RowSet PRC_ERP_CONS_K255(db::Database &db, const PRC_ERP_CONS_K255_Args &args);
db::RowSet PRC_ERP_CONS_K270(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                             const QString &PCOD_PROD_STRING, const QDate &PDATA);
struct PRC_ERP_CONS_K275_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    QString PCOD_PROD_STRING;
    QDate PDATA;
    QString PCOD_PROD;
};
db::RowSet PRC_ERP_CONS_K275(db::Database &db, const PRC_ERP_CONS_K275_Args &args);
db::RowSet PRC_ERP_CONS_K280(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                             const QString &PCOD_PROD_STRING, const QDate &PDATA);

// Block E, summed from the period's processed rows of the branch list PCOD_DIV ("(3)"): the
// adjustments (E111) and additional information (E115) no table keeps yet, their columns
// only; the states whose exits retained ST (E200) and one state's ST (E210) and what it has
// to collect (E250, code 002 for the branch's own state, 999 for another's); the states with
// DIFAL or FCP (E300) and one state's (E310); the IPI per CFOP and situation (E510).
// PTIPO, PIGNORA_ENF_DECLA and PORIGEM select nothing.
using PRC_ERP_CONS_E111_Args = ApuracaoSped_Args;
using PRC_ERP_CONS_E115_Args = ApuracaoSped_Args;
using PRC_ERP_CONS_E300_Args = ApuracaoSped_Args;
db::RowSet PRC_ERP_CONS_E111(db::Database &db, const PRC_ERP_CONS_E111_Args &args);
db::RowSet PRC_ERP_CONS_E115(db::Database &db, const PRC_ERP_CONS_E115_Args &args);
db::RowSet SP_ERP_CONS_E200(db::Database &db, int PCOD_EMP, const QString &PCOD_DIV,
                            const QDate &PDT_INI, const QDate &PDT_FIM);
struct SP_ERP_CONS_E210_Args {
    int PCOD_EMP = 0;
    QString PCOD_DIV;
    QDate PDT_INI;
    QDate PDT_FIM;
    QString PUF;
    QString PIGNORA_ENF_DECLA;
};
db::RowSet SP_ERP_CONS_E210(db::Database &db, const SP_ERP_CONS_E210_Args &args);
struct SP_ERP_CONS_E250_Args {
    int PCOD_EMP = 0;
    QString PCOD_DIV;
    QDate PDT_INI;
    QDate PDT_FIM;
    QString PUF;
};
db::RowSet SP_ERP_CONS_E250(db::Database &db, const SP_ERP_CONS_E250_Args &args);
db::RowSet PRC_ERP_CONS_E300(db::Database &db, const PRC_ERP_CONS_E300_Args &args);
struct PRC_ERP_CONS_E310_Args {
    int PCOD_EMP = 0;
    QString PCOD_DIV;
    QDate PDT_INI;
    QDate PDT_FIM;
    QString PUF;
    QString PORIGEM;
    int PTIPO = 0;
};
db::RowSet PRC_ERP_CONS_E310(db::Database &db, const PRC_ERP_CONS_E310_Args &args);
using PRC_ERP_CONS_E510_Args = IpiSped_Args;
db::RowSet PRC_ERP_CONS_E510(db::Database &db, const PRC_ERP_CONS_E510_Args &args);

} // namespace tarvo::taxbooks::efd
