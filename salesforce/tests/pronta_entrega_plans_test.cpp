// The ready-delivery handheld's writes under the statement-plan guard, with another company's
// rows in every large table: the invoice, its book, the title, the stock exits with their lots,
// the replacement of the order sent again and the duplicate query read no large table whole,
// with or without the planner's statistics.

#include "framework/db/statement_recorder.h"
#include "framework/db/statistics.h"
#include "framework/db/transaction.h"
#include "framework/testing/large_tables.h"
#include "framework/testing/statement_plans.h"
#include "salesforce/capture/pedido_reenviado.h"
#include "salesforce/tests/pronta_entrega_fixture.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

using namespace tarvo;
using namespace tarvo::salesforce;
using namespace Qt::StringLiterals;
using tarvo::salesforce::testing::ProntaEntregaDb;

namespace {

TEST(GuardaPlanosProntaEntrega, TheVanOrderAndItsReplacementReadNoLargeTableWhole)
{
    ProntaEntregaDb f;
    tarvo::testing::FillAnotherCompany(f.db());
    f.lote(1, 10, 3, QDate(2027, 1, 10));
    f.lote(2, 10, 5, QDate(2027, 3, 10));
    f.postaPedidoVan(f.db(), {});

    db::StatementRecorder gravador;
    f.db().setStatementRecorder(&gravador);
    const ResultadoPedidoReenviado r = SubstituiPedidoReenviado(
        f.db(), {u"XMLPED_007_2.XML"_s, 1, 2, u"007"_s, 55, u"ANA"_s});
    f.postaPedidoVan(f.db(), {.pedido = 901});
    PRC_AFVC_CONS_POSSIVEIS_DUPLICIDADES(f.db(), {.PCOD_EMP = 1,
                                                  .PID_PDA = u"007"_s,
                                                  .PCOD_PEDIDO_PDA = 55,
                                                  .PCOD_CLI = 7,
                                                  .PCOD_PED = 901});
    f.db().setStatementRecorder(nullptr);
    ASSERT_EQ(r.pedidosDesfeitos, QList<int>{900});

    tarvo::testing::ReportScans(tarvo::testing::ScansOfBigTables(f.db(), gravador.statements()));
    tarvo::testing::ReportScans(tarvo::testing::ScansWhenFresh(f.db(), gravador.statements()));
}

// A distributor's history is mostly orders keyed at the office, without a handheld. Analysed,
// SQLite took those for as selective as the handheld's own orders and looked for a re-sent one
// through every order dated before or after the day: each posting read the company's history.
TEST(GuardaPlanosProntaEntrega, TheDuplicateQueryFindsAResentOrderByItsHandheldNotByTheDates)
{
    ProntaEntregaDb f;
    db::Database &db = f.db();
    tarvo::testing::FillAnotherCompany(db);
    {
        db::Transaction tx(db);
        QSqlQuery pedido = db.prepare(
            u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, SITUACAO, DATA,"
            " VR_PEDIDO, ID_PDA, COD_PEDIDO_PDA) VALUES (1, ?, 2, ?, 'F', ?, ?, ?, ?)"_s);
        const QDate inicio(2026, 1, 1);
        for (int p = 1; p <= 3000; ++p)
            db.execPrepared(pedido, {p, 100 + p % 50, QDateTime(inicio.addDays(p % 350), {}),
                                     10.0 + p, QVariant(), QVariant()});
        db.execPrepared(pedido, {3001, 7, QDateTime(QDate(2026, 12, 11), {}), 10.0, u"007"_s, 55});
        db.execPrepared(pedido, {3002, 7, QDateTime(QDate(2026, 12, 18), {}), 150.0, u"007"_s, 55});
        tx.commit();
    }
    db::updateStatistics(db, {u"PV_PEDIDO"_s});

    db::StatementRecorder gravador;
    db.setStatementRecorder(&gravador);
    const db::RowSet r = PRC_AFVC_CONS_POSSIVEIS_DUPLICIDADES(
        db, {.PCOD_EMP = 1, .PID_PDA = u"007"_s, .PCOD_PEDIDO_PDA = 55, .PCOD_CLI = 7,
             .PCOD_PED = 3002});
    db.setStatementRecorder(nullptr);
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.value(0, u"PD_COD_PED"_s).toInt(), 3001);

    // PostgreSQL's statistics count the handheld column's nulls apart, and its plans of a fresh
    // database are the guard's in the test above.
    if (tarvo::testing::TestDatabase::onPostgres())
        return;
    tarvo::testing::ReportScans(tarvo::testing::ScansOfBigTables(db, gravador.statements()));
    for (const db::RecordedStatement &st : gravador.statements()) {
        if (!st.sql.contains(u"UNION"_s))
            continue;
        QSqlQuery q = db.exec(u"EXPLAIN QUERY PLAN "_s + st.sql, st.firstValues);
        // The day's own range (DATA>? AND DATA<?) is a day's orders; one side alone is the
        // history before or after it.
        while (q.next()) {
            const QString linha = q.value(3).toString();
            const bool umLado = linha.contains(u"DATA>?)"_s) ||
                                (linha.contains(u"DATA<?)"_s) && !linha.contains(u"DATA>? AND"_s));
            EXPECT_FALSE(umLado) << linha.toStdString();
        }
    }
}

} // namespace
