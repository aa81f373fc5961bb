/*
 * Saves, deletes and lists the bank balances kept per company, branch, account and day. A save
 * checks its input, looks for a balance already on the target key and then inserts or updates
 * within one transaction. A unique violation in the database is turned into the same refusal as
 * that look. Both lists read their rows through one positional reader, so their first five columns
 * must stay in the same order.
 */
#include "treasury/saldo_bancario.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/db_error.h"
#include "framework/db/transaction.h"

#include <QSqlQuery>

namespace tarvo::treasury {

using namespace Qt::StringLiterals;

namespace {

// Shared by the look before the write and the unique violation after it, so the clerk reads one
// message in both cases.
const QString kRepetido = u"Já existe saldo cadastrado para esta conta corrente nesta data."_s;

SaldoBancario leSaldo(const QSqlQuery &q)
{
    SaldoBancario s;
    s.codEmp = q.value(0).toInt();
    s.codFil = q.value(1).toInt();
    s.codCc = q.value(2).toInt();
    s.dtSaldo = db::toDate(q.value(3));
    // A null balance stays empty instead of becoming 0, which is a real balance.
    if (!q.value(4).isNull())
        s.sldDispon = q.value(4).toDouble();
    return s;
}

bool existe(db::Database &db, const SaldoBancario &s)
{
    // The date is bound as midnight, as the insert and the update write it; the equality depends
    // on that.
    return !db.scalar(u"SELECT 1 FROM TS_SALDOBANCARIO WHERE COD_EMP = ? AND COD_FIL = ? AND"
                      " COD_CC = ? AND DT_SALDO = ?"_s,
                      {s.codEmp, s.codFil, s.codCc, s.dtSaldo.startOfDay()})
                .isNull();
}

} // namespace

void GravaSaldoBancario(db::Database &db, const SaldoBancario &s,
                        const std::optional<SaldoBancario> &original)
{
    if (!s.dtSaldo.isValid())
        throw Error(u"Informe a data do saldo"_s);
    // Tests for presence, not value: a balance of 0.00 is accepted.
    if (!s.sldDispon)
        throw Error(u"Informe o saldo do dia"_s);
    // An edit that changes just the amount keeps its key and must skip the look, which would find
    // the very row being edited and refuse it.
    const bool mesmaChave = original && original->codFil == s.codFil &&
                            original->dtSaldo == s.dtSaldo && original->codCc == s.codCc;
    try {
        db::Transaction tx(db);
        if (!mesmaChave && existe(db, s))
            throw Error(kRepetido);
        if (!original) {
            db.write(u"INSERT INTO TS_SALDOBANCARIO (COD_EMP, COD_FIL, COD_CC, DT_SALDO,"
                     " SLD_DISPON) VALUES (?, ?, ?, ?, ?)"_s,
                     {s.codEmp, s.codFil, s.codCc, s.dtSaldo.startOfDay(), *s.sldDispon});
        } else if (db.write(u"UPDATE TS_SALDOBANCARIO SET COD_FIL = ?, DT_SALDO = ?, SLD_DISPON = ?"
                            " WHERE COD_EMP = ? AND COD_FIL = ? AND COD_CC = ? AND DT_SALDO = ?"_s,
                            {s.codFil, s.dtSaldo.startOfDay(), *s.sldDispon, original->codEmp,
                             original->codFil, original->codCc,
                             original->dtSaldo.startOfDay()}) == 0) {
            // No row matched the original key, for instance because it was deleted meanwhile. The
            // throw leaves before the commit.
            throw Error(u"Saldo não encontrado."_s);
        }
        tx.commit();
    } catch (const std::exception &e) {
        // Another desk saved the same day between the look and the write.
        if (db::isUniqueViolation(e))
            throw Error(kRepetido);
        // The refusals thrown inside the try also pass through here and reach the caller
        // unchanged.
        throw;
    }
}

void ExcluiSaldoBancario(db::Database &db, const SaldoBancario &s)
{
    // Deleting a balance that no longer exists raises no refusal here: the row count is not looked
    // at.
    db.write(u"DELETE FROM TS_SALDOBANCARIO WHERE COD_EMP = ? AND COD_FIL = ? AND COD_CC = ? AND"
             " DT_SALDO = ?"_s,
             {s.codEmp, s.codFil, s.codCc, s.dtSaldo.startOfDay()});
}

QList<SaldoBancario> SaldosDaConta(db::Database &db, int company, int codFil, int codCc)
{
    QList<SaldoBancario> out;
    QSqlQuery q = db.exec(u"SELECT COD_EMP, COD_FIL, COD_CC, DT_SALDO, SLD_DISPON FROM"
                          " TS_SALDOBANCARIO WHERE COD_EMP = ? AND COD_FIL = ? AND COD_CC = ?"
                          " ORDER BY DT_SALDO"_s,
                          {company, codFil, codCc});
    while (q.next())
        out << leSaldo(q);
    return out;
}

QList<SaldoPesquisado> PesquisaSaldos(db::Database &db, int company, int codFil, const QDate &ini,
                                      const QDate &fim)
{
    QList<SaldoPesquisado> out;
    // The inner join leaves out balances whose account has no row in TS_CONTACORRENTE. COD_BAN
    // comes sixth, after the five columns leSaldo reads.
    QSqlQuery q = db.exec(u"SELECT S.COD_EMP, S.COD_FIL, S.COD_CC, S.DT_SALDO, S.SLD_DISPON,"
                          " C.COD_BAN FROM TS_SALDOBANCARIO S JOIN TS_CONTACORRENTE C ON"
                          " C.COD_EMP = S.COD_EMP AND C.COD_CC = S.COD_CC AND C.COD_FIL = S.COD_FIL"
                          " WHERE S.COD_EMP = ? AND S.COD_FIL = ? AND S.DT_SALDO >= ? AND"
                          " S.DT_SALDO < ? ORDER BY S.DT_SALDO, S.COD_CC"_s,
                          {company, codFil, ini.startOfDay(), fim.addDays(1).startOfDay()});
    while (q.next())
        out.append({leSaldo(q), q.value(5).toString().trimmed()});
    return out;
}

} // namespace tarvo::treasury
