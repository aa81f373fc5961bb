// The remittance of 10,000 titles of portfolio 033/101 (the program's own engine, Santander CNAB
// 400; one instalment and one boleto each, branches 1 and 2) by GerarRemessaMotor: the rows read,
// the file written and each instalment marked by its key, over a history of 2,000 and 20,000
// remitted and paid titles of the same portfolio (with --full or TARVO_BENCH_FULL=1 also 200,000),
// on SQLite without planner statistics, on PostgreSQL with them gathered after each load. The
// baseline, in the same run: the remittance's rows read once and each instalment marked by a plain
// bound update, in one transaction; a second one also writes the rows as a plain file of 400-byte
// lines, the remittance's product without its layout rules. On SQLite, or on PostgreSQL when
// TARVO_TEST_ENGINE=postgres and the PG* variables name a server (as tools/with-postgres sets
// them). Prints each size's times and ratio (target: under 3) and the remittance's growth per 10
// times the history (target: under 1.2).

#include "bench/history_rows.h"
#include "bench/large_database.h"
#include "bench/median.h"
#include "bench/smoke.h"
#include "collection/motor_ry_boleto.h"
#include "collection/remessa_escritural.h"
#include "collection/tests/remessa_fixture.h"
#include "framework/db/transaction.h"
#include "framework/testing/scripted_messages.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSaveFile>
#include <QSqlQuery>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace tarvo;
using namespace tarvo::receivables;
using tarvo::receivables::testing::RemessaFixture;

namespace {

const int titleCount = tarvo::bench::smokeOr(10000, 50);
constexpr int firstTitle = 100001;
constexpr int rounds = 3;

QString s(const char *text) { return QString::fromLatin1(text); }

QString numbers() { return tarvo::bench::historyNumbers(firstTitle - 1, firstTitle + titleCount - 1); }

// The titles to remit: composed into the portfolio, not yet sent.
void seed(db::Database &db)
{
    db::Transaction tx(db);
    db.exec(numbers() + s("INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, COD_CLI,"
                          " DATA) SELECT 1, 1 + X % 2, X, 'NF', '1', 5, '2026-12-01 00:00:00'"
                          " FROM N"));
    db.exec(numbers() + s("INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA,"
                          " DT_VECTO, VR_PAR, BOLID, BANCOB, CARCOB, DT_CMP_CAR) SELECT 1, 1 + X % 2,"
                          " X, 'NF', '1', 1, '2027-01-11 00:00:00', 100, X, '033', '101',"
                          " '2026-12-01 00:00:00' FROM N"));
    db.exec(numbers() + s("INSERT INTO CB_BOLETOCOBRANCA (COD_EMP, NOSSONUMERO, SEUNUMERO, COD_BAN,"
                          " COD_CAR, DT_EMISSAO, VLR_BOLETO) SELECT 1, X, X || '/1', '033', '101',"
                          " '2026-12-01 00:00:00', 100 FROM N"));
    tx.commit();
}

void reset(RemessaFixture &f)
{
    f.db.exec(s("UPDATE CR_PARCELAS SET DT_GER_ARQ_REM = NULL WHERE COD_EMP = 1 AND TITULO >= ?"
                " AND TITULO < ?"),
              {firstTitle, firstTitle + titleCount});
    QDir dir(f.pasta.path());
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden))
        dir.remove(name);
}

double remittance(RemessaFixture &f, int &titles)
{
    reset(f);
    collection::MotorRyBoleto motor;
    tarvo::testing::ScriptedMessages boxes;
    QElapsedTimer timer;
    timer.start();
    const ResultadoRemessaEscritural r = GerarRemessaMotor(f.db, motor, f.pedido("033", "101"));
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    titles = r.gerado() ? r.titulos : -1;
    return ms;
}

// With `withFile` the rows also become a file of one 400-byte line each (its fields put at
// fixed places as plain text), written once: the remittance's product without its layout rules.
double plainStatements(RemessaFixture &f, bool withFile = false)
{
    reset(f);
    QElapsedTimer timer;
    timer.start();
    db::Transaction tx(f.db);
    QSqlQuery q = f.db.exec(
        s("SELECT P.COD_DIV, P.TITULO, P.TIPO, P.SERIE, P.PARCELA, P.VR_PAR, P.DT_VECTO, T.DATA,"
          " C.RAZAO_SOCIAL, C.CNPJ, C.ENDERECO, C.CEP, B.SEUNUMERO, B.VLR_BOLETO FROM CR_PARCELAS P"
          " JOIN CR_TITULO T ON T.COD_EMP = P.COD_EMP AND T.COD_DIV = P.COD_DIV AND"
          " T.TITULO = P.TITULO AND T.TIPO = P.TIPO AND T.SERIE = P.SERIE"
          " JOIN TCLIENTES C ON C.COD_EMP = T.COD_EMP AND C.COD_CLI = T.COD_CLI"
          " LEFT JOIN CB_BOLETOCOBRANCA B ON B.COD_EMP = P.COD_EMP AND B.NOSSONUMERO = P.BOLID"
          " WHERE P.COD_EMP = 1 AND P.COD_DIV IN (1, 2) AND P.BANCOB = '033' AND P.CARCOB = '101'"
          " AND P.DT_CMP_CAR IS NOT NULL AND P.DT_GER_ARQ_REM IS NULL AND P.OCO_REG IS NULL"
          " AND P.DT_PAGTO IS NULL ORDER BY P.BOLID, P.TITULO, P.PARCELA"));
    std::vector<QVariantList> keys;
    QByteArray file;
    while (q.next()) {
        keys.push_back({q.value(0), q.value(1), q.value(2), q.value(3), q.value(4)});
        if (!withFile)
            continue;
        QByteArray line(400, ' ');
        const auto put = [&line](int pos, const QByteArray &text) {
            line.replace(pos, std::min<qsizetype>(text.size(), 400 - pos), text);
        };
        put(0, "1");
        put(17, q.value(9).toString().toLatin1());
        put(62, q.value(1).toByteArray().rightJustified(10, '0'));
        put(120, q.value(6).toDate().toString(s("ddMMyy")).toLatin1());
        put(126, QByteArray::number(qRound64(q.value(5).toDouble() * 100)).rightJustified(13, '0'));
        put(150, q.value(7).toDate().toString(s("ddMMyy")).toLatin1());
        put(234, q.value(8).toString().toLatin1().left(40));
        put(274, q.value(10).toString().toLatin1().left(40));
        put(326, q.value(11).toString().toLatin1());
        put(394, QByteArray::number(qsizetype(keys.size())).rightJustified(6, '0'));
        file += line + "\r\n";
    }
    q.finish();
    if (withFile) {
        QSaveFile out(QDir(f.pasta.path()).filePath(s("PLAIN.TXT")));
        if (!out.open(QIODevice::WriteOnly) || out.write(file) != file.size() || !out.commit())
            return -1;
    }
    const QDateTime hoje(QDate(2026, 12, 28), QTime(0, 0));
    for (const QVariantList &k : keys)
        f.db.write(s("UPDATE CR_PARCELAS SET DT_GER_ARQ_REM = ? WHERE COD_EMP = 1 AND COD_DIV = ?"
                     " AND TITULO = ? AND TIPO = ? AND SERIE = ? AND PARCELA = ?"
                     " AND DT_GER_ARQ_REM IS NULL"),
                   QVariantList{hoje} + k);
    tx.commit();
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    const bool full = tarvo::bench::fullSizeRequested(argc, argv);
    QCoreApplication app(argc, argv);
    RemessaFixture f;
    seed(f.db);
    const std::vector<int> sizes = tarvo::bench::historySizes(full);
    std::vector<double> runs;
    bool ok = true;
    int loaded = 0;
    for (const int size : sizes) {
        tarvo::bench::addReceivableHistory(f.db, loaded, size);
        tarvo::bench::gatherStatistics(f.db);
        loaded = size;
        std::vector<double> routine;
        std::vector<double> plain;
        std::vector<double> plainFile;
        int titles = 0;
        for (int r = 0; r < rounds; ++r) {
            routine.push_back(remittance(f, titles));
            plain.push_back(plainStatements(f));
            plainFile.push_back(plainStatements(f, true));
            ok = ok && plainFile.back() > 0;
            std::printf("  history %d, round %d: remittance %.1f ms (%d titles), plain statements"
                        " %.1f ms (with a plain file %.1f ms), ratio %.2fx\n",
                        size, r + 1, routine.back(), titles, plain.back(), plainFile.back(),
                        routine.back() / plain.back());
        }
        // The fixture's own two titles of the portfolio go with the benchmark's.
        ok = ok && titles >= titleCount;
        const double routineMs = tarvo::bench::median(routine);
        const double plainMs = tarvo::bench::median(plain);
        const double plainFileMs = tarvo::bench::median(plainFile);
        runs.push_back(routineMs);
        std::printf("%s, a remittance of %d titles over %d remitted titles, median of %d rounds:\n",
                    qPrintable(f.db.dialect().name()), titleCount, size, rounds);
        std::printf("  remittance:       %9.1f ms\n", routineMs);
        std::printf("  plain statements: %9.1f ms\n", plainMs);
        std::printf("ratio remittance / plain statements at %d prior titles: %.2fx (target: under"
                    " 3)\n",
                    size, routineMs / plainMs);
        std::printf("ratio remittance / plain statements and plain file at %d prior titles:"
                    " %.2fx\n",
                    size, routineMs / plainFileMs);
    }
    tarvo::bench::printGrowth("remittance", sizes, runs);
    return ok ? 0 : 1;
}
