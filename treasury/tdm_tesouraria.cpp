/*
 * Keeps the cash flow periods of a company, forecast and realized in separate tables, and checks
 * them for gaps, wrong dates and overlaps. The checks are plain functions over a list of periods
 * that return the first message found, or none when the list passes. The data module feeds them
 * with stored rows and the server's date. Reading the periods creates missing rows first, and
 * saving one relies on that before its update. Current accounts and the cheque status permission
 * are read here too.
 */
#include "treasury/tdm_tesouraria.h"

#include "framework/db/database.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"

#include <QSqlQuery>

namespace tarvo::treasury {

using namespace Qt::StringLiterals;

namespace {

// The table name is concatenated into the SQL, since a name cannot be bound as a parameter. It
// comes from these two constants and not from input.
QString tabela(TipoFluxoCaixa tipo)
{
    return tipo == TipoFluxoCaixa::Previsto ? u"TS_FLUXO_CAIXA"_s
                                            : u"TS_FLUXO_CAIXA_REALIZADO"_s;
}

QString n(int i)
{
    return QString::number(i);
}

// Period n is the n-th row: the rows come in PERIODO order.
const PeriodoFluxoCaixa *linha(const QList<PeriodoFluxoCaixa> &periodos, int i)
{
    // Takes the 1-based period number; outside the list it gives nullptr, which the callers test.
    return i >= 1 && i <= periodos.size() ? &periodos[i - 1] : nullptr;
}

} // namespace

int UltimoPeriodoUsado(const QList<PeriodoFluxoCaixa> &periodos)
{
    // 0 means that no period is in use, and the loops up to this number then do not run. It is the
    // highest number in use, not a count: with periods 1 and 3 in use it is 3.
    int ultimo = 0;
    for (const PeriodoFluxoCaixa &p : periodos)
        if (p.usado())
            ultimo = std::max(ultimo, p.periodo);
    return ultimo;
}

std::optional<QString> VerificaPeriodosNaoInformados(const QList<PeriodoFluxoCaixa> &periodos)
{
    const int ultimo = UltimoPeriodoUsado(periodos);
    for (int i = 1; i <= ultimo; ++i) {
        const PeriodoFluxoCaixa *p = linha(periodos, i);
        // Looks for holes before the last used period: with 1 and 3 filled and 2 blank, the
        // message names 2. A half-filled period passes here and is caught by the date check.
        if (p && !p->dtIni.isValid() && !p->dtFim.isValid())
            return u"A Data Inicial e Final do período ("_s + n(i) + u") não foi informada."_s;
    }
    return std::nullopt;
}

std::optional<QString> VerificaDatasDosPeriodos(const QList<PeriodoFluxoCaixa> &periodos,
                                                TipoFluxoCaixa tipo, const QDate &hoje)
{
    const bool previsto = tipo == TipoFluxoCaixa::Previsto;
    for (const PeriodoFluxoCaixa &p : periodos) {
        // Half-filled periods are refused first, over the whole list, before the dates are
        // compared with today.
        if (p.dtIni.isValid() && !p.dtFim.isValid())
            return u"Informe a Data Final do período ("_s + n(p.periodo) + u")"_s;
        if (!p.dtIni.isValid() && p.dtFim.isValid())
            return (previsto ? u"Informe a Data Incial do período ("_s
                             : u"Informe a Data Inicial do período ("_s) +
                   n(p.periodo) + u")"_s;
    }
    const int ultimo = UltimoPeriodoUsado(periodos);
    for (int i = 1; i <= ultimo; ++i) {
        const PeriodoFluxoCaixa *p = linha(periodos, i);
        if (!p || !p->dtIni.isValid())
            return u"Informe a Data Inicial do período ("_s + n(i) + u")"_s;
        if (!p->dtFim.isValid())
            return u"Informe a Data Final do período ("_s + n(i) + u")"_s;
        // Today itself is accepted by both kinds: a forecast may start today or later, a realized
        // period today or earlier.
        if (previsto && p->dtIni < hoje)
            return u"A Data Incial do período ("_s + n(i) + u") não deve ser menor que a data Atual"_s;
        if (!previsto && p->dtIni > hoje)
            return u"A Data Inicial do período ("_s + n(i) +
                   u") não deve ser maior que a data Atual"_s;
        // Equal dates pass, so a period may be a single day.
        if (p->dtFim < p->dtIni)
            return u"A Data Inicial do período ("_s + n(i) + u") é maior que a Data Final"_s;
    }
    return std::nullopt;
}

std::optional<QString> VerificaSequenciaDosPeriodos(const QList<PeriodoFluxoCaixa> &periodos)
{
    const int ultimo = UltimoPeriodoUsado(periodos);
    for (int i = 1; i <= ultimo; ++i)
        for (int j = i + 1; j <= ultimo; ++j) {
            // Compares each used period with the later ones, not just with its neighbour. If
            // period 1 ends on the 10th, a later period starting on the 10th is refused and one
            // starting on the 11th passes. A blank date leaves the pair unchecked.
            const PeriodoFluxoCaixa *a = linha(periodos, i);
            const PeriodoFluxoCaixa *b = linha(periodos, j);
            if (a && b && a->dtFim.isValid() && b->dtIni.isValid() && b->dtIni <= a->dtFim)
                return u"A Data inicial do período ("_s + n(j) + u") é menor ou igual que a "_s +
                       u"\r"_s + u"Data final do período ("_s + n(i) + u")"_s;
        }
    return std::nullopt;
}

std::optional<QString> ValidaPeriodos(const QList<PeriodoFluxoCaixa> &periodos,
                                      TipoFluxoCaixa tipo, const QDate &hoje)
{
    // The order decides which message the user sees when several apply: holes, then dates, then
    // overlaps, the last relying on complete dates.
    if (auto m = VerificaPeriodosNaoInformados(periodos))
        return m;
    if (auto m = VerificaDatasDosPeriodos(periodos, tipo, hoje))
        return m;
    return VerificaSequenciaDosPeriodos(periodos);
}

std::optional<QString> VerificaPeriodoEditado(const PeriodoFluxoCaixa &p, TipoFluxoCaixa tipo,
                                              const QDate &hoje)
{
    // Checks one period alone, without its neighbours. Blank dates pass, so a row can be cleared
    // or half typed; for a forecast just the start is compared with today.
    if (tipo == TipoFluxoCaixa::Previsto) {
        if (p.dtIni.isValid() && p.dtIni < hoje)
            return u"A Data Inicial não deve ser menor que a data Atual "_s;
        return std::nullopt;
    }
    if (p.dtIni.isValid() && p.dtIni > hoje)
        return u"A Data Inicial não deve ser maior que a data Atual "_s;
    if (p.dtFim.isValid() && p.dtFim > hoje)
        return u"A Data Final não deve ser maior que a data Atual "_s;
    return std::nullopt;
}

void SemeiaTesourariaEmpresa(db::Database &db, int company)
{
    // One transaction covers both period tables and the parameters, so a failure halfway leaves
    // none of these rows committed.
    db::Transaction tx(db);
    // Inserts just the rows that are missing, so running it again keeps the dates already stored.
    // New periods start blank.
    for (TipoFluxoCaixa tipo : {TipoFluxoCaixa::Previsto, TipoFluxoCaixa::Realizado})
        for (int i = 1; i <= kPeriodosFluxoCaixa; ++i)
            if (db.scalar(u"SELECT 1 FROM "_s + tabela(tipo) +
                              u" WHERE COD_EMP = ? AND PERIODO = ?"_s,
                          {company, i})
                    .isNull())
                db.write(u"INSERT INTO "_s + tabela(tipo) +
                             u" (COD_EMP, PERIODO, DT_INI, DT_FIM) VALUES (?, ?, NULL, NULL)"_s,
                         {company, i});
    // A new parameters row starts with 'N', which PermiteAlterarStatusCheque reads as not allowed.
    if (db.scalar(u"SELECT 1 FROM TS_PARAMETROS WHERE COD_EMP = ?"_s, {company}).isNull())
        db.write(u"INSERT INTO TS_PARAMETROS (COD_EMP, HAB_ALTER_STATUS_CHEQ) VALUES (?, 'N')"_s,
                 {company});
    tx.commit();
}

QString ContaCorrente::texto() const
{
    return codBan + u" | "_s + agencia + u" | "_s + contaCorrente;
}

QList<PeriodoFluxoCaixa> TdmTesouraria::Periodos(int company, TipoFluxoCaixa tipo) const
{
    // A lambda because the same read may run twice, before and after the missing rows are created.
    const auto le = [&] {
        QList<PeriodoFluxoCaixa> out;
        QSqlQuery q = db_.exec(u"SELECT PERIODO, DT_INI, DT_FIM FROM "_s + tabela(tipo) +
                                   u" WHERE COD_EMP = ? ORDER BY PERIODO"_s,
                               {company});
        while (q.next())
            out << PeriodoFluxoCaixa{
                q.value(0).toInt(),
                q.value(1).isNull() ? QDate() : db::toDateTime(q.value(1)).date(),
                q.value(2).isNull() ? QDate() : db::toDateTime(q.value(2)).date()};
        return out;
    };
    QList<PeriodoFluxoCaixa> out = le();
    // Despite being const, this read can write to the database: a company with fewer rows than
    // kPeriodosFluxoCaixa is seeded and read again.
    if (out.size() < kPeriodosFluxoCaixa) {
        SemeiaTesourariaEmpresa(db_, company);
        out = le();
    }
    return out;
}

std::optional<QString> TdmTesouraria::ValidaPeriodosFluxoCaixa(int company,
                                                               TipoFluxoCaixa tipo) const
{
    // Today comes from the database server, so a wrong clock on the desk does not change the
    // outcome.
    return ValidaPeriodos(Periodos(company, tipo), tipo, db::DataServidor(db_).date());
}

std::optional<QString> TdmTesouraria::GravaPeriodo(int company, TipoFluxoCaixa tipo,
                                                   const PeriodoFluxoCaixa &p)
{
    // Called for its side effect, with the result dropped: it creates missing rows, without which
    // the update would match nothing.
    Periodos(company, tipo);
    // An invalid date is stored as null, which is how a period is cleared.
    db_.write(u"UPDATE "_s + tabela(tipo) +
                  u" SET DT_INI = ?, DT_FIM = ? WHERE COD_EMP = ? AND PERIODO = ?"_s,
              {p.dtIni.isValid() ? QVariant(p.dtIni.startOfDay()) : QVariant(),
               p.dtFim.isValid() ? QVariant(p.dtFim.startOfDay()) : QVariant(), company,
               p.periodo});
    // The flag works for one save and is reset here, so the next save validates again. The period
    // is written before this point in both cases: a message returned below reports on the stored
    // periods and does not undo the update.
    if (IgnoraValidacaoPeriodos) {
        IgnoraValidacaoPeriodos = false;
        return std::nullopt;
    }
    return ValidaPeriodosFluxoCaixa(company, tipo);
}

// A missing row or a null value reads as an empty text and so as not allowed.
bool TdmTesouraria::PermiteAlterarStatusCheque(int company) const
{
    return db_.scalar(u"SELECT HAB_ALTER_STATUS_CHEQ FROM TS_PARAMETROS WHERE COD_EMP = ?"_s,
                      {company})
               .toString()
               .trimmed() == u"S"_s;
}

namespace {

// Both account queries select these five columns in this order. The texts are trimmed, which keeps
// padding out of ContaCorrente::texto.
ContaCorrente contaDaLinha(const QSqlQuery &q)
{
    return ContaCorrente{q.value(0).toInt(), q.value(1).toInt(), q.value(2).toString().trimmed(),
                         q.value(3).toString().trimmed(), q.value(4).toString().trimmed()};
}

} // namespace

QList<ContaCorrente> TdmTesouraria::ContasCorrentes(int company) const
{
    QSqlQuery q = db_.exec(u"SELECT COD_CC, COD_FIL, COD_BAN, AGENCIA, CONTACORRENTE FROM"
                           " TS_CONTACORRENTE WHERE COD_EMP = ? ORDER BY COD_CC"_s,
                           {company});
    QList<ContaCorrente> out;
    while (q.next())
        out << contaDaLinha(q);
    return out;
}

std::optional<ContaCorrente> TdmTesouraria::ContaCorrentePorCodigo(int company, int codCc) const
{
    QSqlQuery q = db_.exec(u"SELECT COD_CC, COD_FIL, COD_BAN, AGENCIA, CONTACORRENTE FROM"
                           " TS_CONTACORRENTE WHERE COD_EMP = ? AND COD_CC = ?"_s,
                           {company, codCc});
    // An unknown code gives an empty optional, not an error.
    if (!q.next())
        return std::nullopt;
    return contaDaLinha(q);
}

} // namespace tarvo::treasury
