// The remittance of 10,000 titles of portfolio 033/101 (the program's own engine, Santander CNAB
// 400; one instalment and one boleto each, branches 1 and 2) by GerarRemessaMotor: the rows read,
// the file written and each instalment marked by its key, over a history of 2,000 and 20,000
// remitted and paid titles of the same portfolio (with --full or TARVO_BENCH_FULL=1 also 200,000),
// on SQLite without planner statistics, on PostgreSQL with them gathered after each load (never,
// with TARVO_BENCH_SEM_ESTATISTICAS=1). The baseline, in the same run: the remittance's rows read
// once (each table by the range of the keys the one before gives) and each instalment marked by a
// plain bound update, in one transaction; a second one also writes the rows as a plain file of
// 400-byte lines, the remittance's product without its layout rules. On SQLite, or on PostgreSQL
// when TARVO_TEST_ENGINE=postgres and the PG* variables name a server (as tools/with-postgres sets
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
#include <QHash>
#include <QSaveFile>
#include <QSqlQuery>

#include <algorithm>
#include <cstdio>
#include <utility>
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

// The bounds of a read by the range of `codes`, lowest and highest (none: a range of nothing).
QVariantList rangeOf(const QList<int> &codes)
{
    if (codes.isEmpty())
        return {0, -1};
    const auto [low, high] = std::minmax_element(codes.cbegin(), codes.cend());
    return {*low, *high};
}

QString titleKey(const QVariant &div, const QVariant &title, const QVariant &tipo,
                 const QVariant &serie)
{
    return div.toString() + u'|' + title.toString() + u'|' + tipo.toString().trimmed() + u'|' +
           serie.toString();
}

// The remittance's rows (COD_DIV, TITULO, TIPO, SERIE, PARCELA, VR_PAR, DT_VECTO, T.DATA,
// RAZAO_SOCIAL, CNPJ, ENDERECO, CEP, SEUNUMERO, VLR_BOLETO) in boleto order: the instalments,
// then their titles, payers and boletos, each table read once by the range of the keys the one
// before gives and put together here, as a careful plain reader writes it (joined in one
// statement, a database never analysed reads the company's boletos through an index led by the
// company once per instalment). An instalment without its title or payer gives no row.
std::vector<QVariantList> remittanceRows(db::Database &db)
{
    QSqlQuery q = db.exec(
        s("SELECT P.COD_DIV, P.TITULO, P.TIPO, P.SERIE, P.PARCELA, P.VR_PAR, P.DT_VECTO, P.BOLID"
          " FROM CR_PARCELAS P WHERE P.COD_EMP = 1 AND P.COD_DIV IN (1, 2) AND P.BANCOB = '033'"
          " AND P.CARCOB = '101' AND P.DT_CMP_CAR IS NOT NULL AND P.DT_GER_ARQ_REM IS NULL AND"
          " P.OCO_REG IS NULL AND P.DT_PAGTO IS NULL ORDER BY P.BOLID, P.TITULO, P.PARCELA"));
    std::vector<QVariantList> parcelas;
    QList<int> titleNumbers;
    QList<int> boletoNumbers;
    while (q.next()) {
        parcelas.push_back({q.value(0), q.value(1), q.value(2), q.value(3), q.value(4),
                            q.value(5), q.value(6), q.value(7)});
        titleNumbers << q.value(1).toInt();
        if (!q.value(7).isNull())
            boletoNumbers << q.value(7).toInt();
    }
    QHash<QString, QVariantList> titles; // COD_DIV|TITULO|TIPO|SERIE -> COD_CLI, DATA
    QList<int> customerCodes;
    q = db.exec(s("SELECT T.COD_DIV, T.TITULO, T.TIPO, T.SERIE, T.COD_CLI, T.DATA FROM CR_TITULO T"
                  " WHERE T.COD_EMP = 1 AND T.TITULO BETWEEN ? AND ?"),
                rangeOf(titleNumbers));
    while (q.next()) {
        titles.insert(titleKey(q.value(0), q.value(1), q.value(2), q.value(3)),
                      {q.value(4), q.value(5)});
        customerCodes << q.value(4).toInt();
    }
    QHash<int, QVariantList> customers; // COD_CLI -> RAZAO_SOCIAL, CNPJ, ENDERECO, CEP
    q = db.exec(s("SELECT C.COD_CLI, C.RAZAO_SOCIAL, C.CNPJ, C.ENDERECO, C.CEP FROM TCLIENTES C"
                  " WHERE C.COD_EMP = 1 AND C.COD_CLI BETWEEN ? AND ?"),
                rangeOf(customerCodes));
    while (q.next())
        customers.insert(q.value(0).toInt(), {q.value(1), q.value(2), q.value(3), q.value(4)});
    QHash<int, QVariantList> boletos; // NOSSONUMERO -> SEUNUMERO, VLR_BOLETO
    q = db.exec(s("SELECT B.NOSSONUMERO, B.SEUNUMERO, B.VLR_BOLETO FROM CB_BOLETOCOBRANCA B"
                  " WHERE B.COD_EMP = 1 AND B.NOSSONUMERO BETWEEN ? AND ?"),
                rangeOf(boletoNumbers));
    while (q.next())
        boletos.insert(q.value(0).toInt(), {q.value(1), q.value(2)});
    q.finish();
    std::vector<QVariantList> rows;
    rows.reserve(parcelas.size());
    for (QVariantList &p : parcelas) {
        const QVariant bolid = p.takeLast();
        const auto t = titles.constFind(titleKey(p.at(0), p.at(1), p.at(2), p.at(3)));
        const auto c = t == titles.cend() || t->at(0).isNull()
                           ? customers.cend()
                           : customers.constFind(t->at(0).toInt());
        if (c == customers.cend())
            continue;
        const auto b = bolid.isNull() ? boletos.cend() : boletos.constFind(bolid.toInt());
        p << t->at(1) << *c;
        p << (b == boletos.cend() ? QVariantList{QVariant(), QVariant()} : *b);
        rows.push_back(std::move(p));
    }
    return rows;
}

// With `withFile` the rows also become a file of one 400-byte line each (its fields put at
// fixed places as plain text), written once: the remittance's product without its layout rules.
double plainStatements(RemessaFixture &f, bool withFile = false)
{
    reset(f);
    QElapsedTimer timer;
    timer.start();
    db::Transaction tx(f.db);
    const std::vector<QVariantList> rows = remittanceRows(f.db);
    if (qsizetype(rows.size()) < titleCount)
        return -1;
    std::vector<QVariantList> keys;
    QByteArray file;
    for (const QVariantList &q : rows) {
        keys.push_back({q.at(0), q.at(1), q.at(2), q.at(3), q.at(4)});
        if (!withFile)
            continue;
        QByteArray line(400, ' ');
        const auto put = [&line](int pos, const QByteArray &text) {
            line.replace(pos, std::min<qsizetype>(text.size(), 400 - pos), text);
        };
        put(0, "1");
        put(17, q.at(9).toString().toLatin1());
        put(62, q.at(1).toByteArray().rightJustified(10, '0'));
        put(120, q.at(6).toDate().toString(s("ddMMyy")).toLatin1());
        put(126, QByteArray::number(qRound64(q.at(5).toDouble() * 100)).rightJustified(13, '0'));
        put(150, q.at(7).toDate().toString(s("ddMMyy")).toLatin1());
        put(234, q.at(8).toString().toLatin1().left(40));
        put(274, q.at(10).toString().toLatin1().left(40));
        put(326, q.at(11).toString().toLatin1());
        put(394, QByteArray::number(qsizetype(keys.size())).rightJustified(6, '0'));
        file += line + "\r\n";
    }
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
            ok = ok && plain.back() > 0 && plainFile.back() > 0;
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
