// The sales-order counter's floor, a company's highest order, over the plans of both engines:
// one entry of the order key read from the company's top, whatever numbers the other companies
// hold, never analysed and analysed, in the first run's plan and in the one PostgreSQL reuses.

#include "invoicing/numeracao_pedido_venda.h"

#include "framework/db/database.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/statistics.h"
#include "framework/testing/large_tables.h"
#include "framework/testing/postgres_plan.h"
#include "framework/testing/statement_plans.h"
#include "invoicing/tests/support/fiscal_fixture.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

#include <utility>

using namespace tarvo;
using namespace Qt::StringLiterals;
using tarvo::invoicing::testing::FiscalDatabase;

namespace {

// SQLite's plan: one search of the order key by the company, with no sort over it.
void confereSqlite(db::Database &db, const db::RecordedStatement &st, const std::string &quando)
{
    QSqlQuery plan = db.exec(u"EXPLAIN QUERY PLAN "_s + st.sql, st.firstValues);
    QStringList linhas;
    while (plan.next())
        linhas << plan.value(3).toString();
    ASSERT_EQ(linhas.size(), 1) << quando << ": " << linhas.join(u'\n').toStdString();
    EXPECT_TRUE(linhas.first().contains(u"INDEX sqlite_autoindex_PV_PEDIDO_1 (COD_EMP=?"_s))
        << quando << ": " << linhas.first().toStdString();
}

} // namespace

// A small company's highest order beside a big company whose numbers all run above it: the
// small one's read is its own top entry of the key, not a walk down the order numbers that
// passes the big one's orders on the way. Analysed, PostgreSQL reads an equality on the company
// as a constant and takes the numbers' own index for the order; its reused plan then filters
// the company out of every higher number.
TEST(NumeracaoPedidoVendaPlanos, ACompanysHighestOrderIsItsTopEntryOfTheKeyBesideABigCompany)
{
    FiscalDatabase f;
    db::Database &db = f.db();
    // Company 1 numbers its orders 1 to 2,000; company 2, a small one, 1 to 30.
    for (const auto &[empresa, pedidos] : {std::pair{1, 2000}, std::pair{2, 30}})
        db.exec(u"WITH RECURSIVE N (X) AS (SELECT 1 UNION ALL SELECT X + 1 FROM N WHERE X < ?)"
                " INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, COD_VEND, SITUACAO)"
                " SELECT ?, X, 1, 7, 3, 'F' FROM N"_s,
                {pedidos, empresa});
    const struct {
        const char *caso;
        int empresa;
        qint64 maior;
    } casos[] = {
        {"the small company", 2, 30},
        {"the big company", 1, 2000},
        {"a company with no orders", 3, 0},
    };
    std::vector<std::vector<db::RecordedStatement>> lidos;
    for (const auto &c : casos) {
        db::StatementRecorder gravador;
        db.setStatementRecorder(&gravador);
        EXPECT_EQ(invoicing::MaiorPedidoVenda(db, c.empresa), c.maior) << c.caso;
        db.setStatementRecorder(nullptr);
        ASSERT_EQ(gravador.statements().size(), 1u) << c.caso;
        lidos.push_back(gravador.statements());
    }
    for (const std::string quando : {"never analysed", "analysed"}) {
        if (quando == "analysed")
            db::updateStatistics(db);
        for (size_t i = 0; i < lidos.size(); ++i) {
            const std::string contexto = std::string(casos[i].caso) + ", " + quando;
            tarvo::testing::ReportScans(quando == "analysed"
                                            ? tarvo::testing::ScansOfBigTables(db, lidos[i])
                                            : tarvo::testing::ScansWhenFreshAtAnySize(
                                                  db, lidos[i], tarvo::testing::LargeTables()),
                                        contexto);
            tarvo::testing::ReportScans(
                tarvo::testing::ReadsOfMoreEntries(db, lidos[i], u"pv_pedido"_s, 1), contexto);
            if (db.engine() != db::Engine::Postgres)
                confereSqlite(db, lidos[i].front(), contexto);
        }
    }
}
