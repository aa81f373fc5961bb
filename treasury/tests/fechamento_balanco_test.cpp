/*
 * Exercises the monthly closing of the balance sheet: which month may close, what a closed month
 * reports and how a second closing is refused. A test seeds two branches, closes months through
 * the fixture or the opening balance routine, and reads the result back through the query
 * functions. Refusals are compared by message, so a change of wording in the routines shows up
 * here. The last test needs PostgreSQL, as it depends on one connection waiting for another.
 */
#include "treasury/fechamento_balanco.h"

#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"
#include "framework/testing/test_database.h"
#include "treasury/treasury_schema.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

using namespace tarvo;
using namespace tarvo::treasury;
using namespace tarvo::testing;
using namespace Qt::StringLiterals;

namespace {

// Company 1's branches 1 and 2.
struct Fechamentos {
    TestDatabase t{{app::registerAppSchema, registerTreasurySchema}};
    db::Database &db = t.db();

    Fechamentos()
    {
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, NOME_FANTASIA) VALUES (1, 1, 'MATRIZ'),"
                " (1, 2, 'NORTE')"_s);
    }
    // Closes one month as CONTROLLER, through the fixture's connection unless em names another. A
    // refusal leaves as an Error, which the tests turn into text with recusa.
    void fecha(int div, int mes, int ano, double saldo, db::Database *em = nullptr)
    {
        PRC_ERP_INSERE_TS_FECHAMENTO_BALANCO(em ? *em : db, {.PCOD_EMP = 1,
                                                             .PCOD_DIV = div,
                                                             .PMES = mes,
                                                             .PANO = ano,
                                                             .PSALDO = saldo,
                                                             .PUSUARIO = u"CONTROLLER"_s});
    }
    int linhas() { return db.scalar(u"SELECT COUNT(*) FROM TS_FECHAMENTO_BALANCO"_s).toInt(); }
};

// An empty result means that f was accepted; an exception that is not an Error passes through and
// fails the test.
QString recusa(const std::function<void()> &f)
{
    try {
        f();
    } catch (const Error &e) {
        return e.message();
    }
    return {};
}

} // namespace

// The opening balance: the month before today's at the latest, and not 0.
TEST(FechamentoBalanco, TheOpeningBalance)
{
    Fechamentos f;
    // A fixed today keeps the cases independent of the clock.
    const QDate hoje(2026, 3, 15);
    // Against March 2026, March is the current period and April a later one, each with its own
    // message; February is the latest allowed. 0.001 is refused like 0, as it vanishes at two
    // decimals, while a negative balance is valid.
    const struct {
        MesAno periodo;
        double saldo;
        QString esperado;
    } casos[] = {
        {{3, 2026}, 100, u"Não é possível inserir o saldo acumulado anterior com o período atual!"_s},
        {{4, 2026}, 100,
         u"O período do saldo acumulado anterior não pode ser maior que o período atual!"_s},
        {{2, 2026}, 0.001, u"Informe o Saldo Acumulado!"_s},
        {{2, 2026}, -250.5, QString()},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.esperado.toStdString());
        EXPECT_EQ(recusa([&] {
                      GravaFechamentoInicialBalanco(f.db, 1, 1, c.periodo, c.saldo,
                                                    u"CONTROLLER"_s, hoje);
                  }),
                  c.esperado);
    }
    EXPECT_EQ(SaldoFechamentoBalanco(f.db, 1, 1, {2, 2026}), -250.5);
    // Only the accepted case left a row; the three refusals stored nothing.
    EXPECT_EQ(f.linhas(), 1);
}

// Months close in order; January reads December of the year before; a closed month shows who
// closed it and refuses a second closing; another branch keeps its own order.
TEST(FechamentoBalanco, MonthsCloseOnceAndInOrder)
{
    Fechamentos f;
    // A branch without any closing may print any month asked for here; once December is closed,
    // the month before the requested one must be closed too, so January passes and March does not.
    EXPECT_TRUE(RecusaImpressaoBalanco(f.db, 1, 1, {3, 2026}, u"ANA"_s).isEmpty());
    f.fecha(1, 12, 2025, 1000);
    EXPECT_TRUE(RecusaImpressaoBalanco(f.db, 1, 1, {1, 2026}, u"ANA"_s).isEmpty());
    EXPECT_EQ(RecusaImpressaoBalanco(f.db, 1, 1, {3, 2026}, u"ANA"_s),
              u"ANA, não foi encontrado fechamento para o período exatamente anterior ao"
              " solicitado.\rNecessário realizar o fechamento anterior através da marcação"
              " \"Fechar Período\"."_s);
    // March needs February, and the message names that missing month, not the one requested.
    EXPECT_EQ(recusa([&] { f.fecha(1, 3, 2026, 10); }),
              u"O período 02/2026 não está fechado: os meses fecham um de cada vez e em ordem."_s);
    // The balance is kept to two decimals: 1234.565 reads back as 1234.57.
    f.fecha(1, 1, 2026, 1234.565);
    EXPECT_EQ(SaldoFechamentoBalanco(f.db, 1, 1, {1, 2026}), 1234.57);
    const StatusPeriodoBalanco s = StatusFechamentoBalanco(f.db, 1, 1, {1, 2026});
    EXPECT_TRUE(s.fechado);
    // Only the two ends of the text are compared; what stands between them is left open.
    EXPECT_TRUE(s.texto.startsWith(u"Fechado em "_s)) << s.texto.toStdString();
    EXPECT_TRUE(s.texto.endsWith(u", por CONTROLLER"_s)) << s.texto.toStdString();
    EXPECT_EQ(StatusFechamentoBalanco(f.db, 1, 1, {2, 2026}).texto, u"Aberto"_s);
    const QString fechado = recusa([&] { f.fecha(1, 1, 2026, 1); });
    EXPECT_TRUE(fechado.startsWith(u"O período 01/2026 da filial 1 já está fechado (Fechado em "_s))
        << fechado.toStdString();
    EXPECT_TRUE(fechado.endsWith(u"Um período fechado não pode ser fechado novamente nem"
                                 " alterado."_s));
    // The refused second closing, with a balance of 1, did not replace the stored one.
    EXPECT_EQ(SaldoFechamentoBalanco(f.db, 1, 1, {1, 2026}), 1234.57);
    EXPECT_EQ(UltimoFechamentoBalanco(f.db, 1, 1)->mes, 1);
    // Branch 2 may begin in June although its May is not closed, because a branch's first closing
    // has no predecessor to follow. The rows are then December and January of branch 1 and June of
    // branch 2.
    f.fecha(2, 6, 2026, 5);
    EXPECT_EQ(f.linhas(), 3);
}

// Two workstations closing the same month: the second waits for the first and is refused; one
// row remains.
TEST(FechamentoBalanco, TwoConnectionsCloseAMonthOnce)
{
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers";
    Fechamentos f;
    // January is closed first so that February is next in order and both connections compete for a
    // month that may close.
    f.fecha(1, 1, 2026, 100);
    const db::ConnectionSettings settings = f.t.settings();
    QString segunda;
    {
        // Keeps the first closing uncommitted while the second connection starts.
        db::Transaction tx(f.db);
        f.fecha(1, 2, 2026, 200);
        std::thread outra([&] {
            // The thread opens its own connection, since a Qt SQL connection may only be used in
            // the thread that created it.
            auto db = db::Database::open(settings, u"segunda_estacao"_s);
            try {
                PRC_ERP_INSERE_TS_FECHAMENTO_BALANCO(*db, {.PCOD_EMP = 1,
                                                           .PCOD_DIV = 1,
                                                           .PMES = 2,
                                                           .PANO = 2026,
                                                           .PSALDO = 999,
                                                           .PUSUARIO = u"BIA"_s});
            } catch (const Error &e) {
                segunda = e.message();
            }
        });
        // The commit has to come before the join: the second closing may be waiting for this
        // transaction, and joining first would leave each waiting for the other. If the thread
        // only gets there after the commit, it meets a closed month and is refused just the same.
        tx.commit();
        outra.join();
    }
    // Read only after the join, when the thread can no longer write to it.
    EXPECT_TRUE(segunda.startsWith(u"O período 02/2026 da filial 1 já está fechado"_s))
        << segunda.toStdString();
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM TS_FECHAMENTO_BALANCO WHERE MES = 2"_s).toInt(),
              1);
    EXPECT_EQ(SaldoFechamentoBalanco(f.db, 1, 1, {2, 2026}), 200);
}
