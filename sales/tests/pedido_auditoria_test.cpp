#include "sales/pedido_auditoria.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/transaction.h"
#include "framework/testing/large_tables.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/test_database.h"
#include "framework/testing/two_workstations.h"
#include "sales/sales_schema.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

using namespace tarvo;
using namespace tarvo::sales;
using namespace Qt::StringLiterals;
using tarvo::testing::onTwoWorkstations;
using tarvo::testing::TestDatabase;

namespace {

// Order 10 of company 1 (movement type 5, no fiscal treatments) with three items, the second
// cut and the third cancelled.
struct PedidoAuditoria : ::testing::Test {
    TestDatabase t{
        {app::registerAppSchema, commercial::registerCommercialSchema, registerSalesSchema}};
    db::Database &db = t.db();

    PedidoAuditoria()
    {
        db.exec(u"INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, APELIDO, TIPO, HAB_VENDA,"
                " HAB_ESTOQUE, HAB_FINANCEIRO, DEVOLUCAO, DESCONTO, EXIGE_LIB_FAT) VALUES"
                " (1, 5, 'VENDA', 'S', 'S', 'S', 'N', 'N', 'N', 'S')"_s);
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_PAGTO, COD_VEND, DT_ENTREGA,"
                " TIPO_MOVTO, VR_PEDIDO) VALUES (1, 10, 3, 4, ?, 5, 123.45)"_s,
                {QDateTime(QDate(2026, 5, 6), QTime(0, 0))});
        db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, CANCELADO, CORTE)"
                " VALUES (1, 10, 1, '7', 'N', NULL), (1, 10, 2, '8', 'N', 'S'),"
                " (1, 10, 3, '9', 'S', 'N')"_s);
        db.setFixedClock(QDateTime(QDate(2026, 5, 4), QTime(9, 15, 0)));
    }

    int linhas() { return db.scalar(u"SELECT COUNT(*) FROM PV_PEDIDO_AUDITORIA"_s).toInt(); }
};

TEST_F(PedidoAuditoria, EntradaDoPedidoComAContagemPedida)
{
    const EntradaAuditoriaPedido nc =
        MontaEntradaAuditoriaPedido(db, 1, 10, ContagemItensAuditoria::NaoCortados);
    EXPECT_EQ(nc.QTD_ITENS, 2); // the cancelled one is not cut
    EXPECT_DOUBLE_EQ(nc.VR_PEDIDO, 123.45);
    EXPECT_EQ(nc.MOVTO_EXIGE_LIB_FAT.toString(), u"S"_s);
    EXPECT_TRUE(nc.MOVTO_COD_TRAT_FISC_EST.isNull());
    EXPECT_EQ(MontaEntradaAuditoriaPedido(db, 1, 10, ContagemItensAuditoria::TodosMaisUm).QTD_ITENS,
              4);
    EXPECT_ANY_THROW(MontaEntradaAuditoriaPedido(db, 1, 99, ContagemItensAuditoria::NaoCortados));
}

TEST_F(PedidoAuditoria, GravaALinhaComONumeroSeguinte)
{
    db.exec(u"INSERT INTO PV_PEDIDO_AUDITORIA (COD_EMP, ID_ALT, COD_PED) VALUES (2, 41, 1)"_s);
    const EntradaAuditoriaPedido e =
        MontaEntradaAuditoriaPedido(db, 1, 10, ContagemItensAuditoria::NaoCortados);
    EXPECT_EQ(GravaAuditoriaPedido(db, e, u"CORTE"_s, u"ANA"_s), 42);
    QSqlQuery q =
        db.exec(u"SELECT COD_PAGTO, COD_VEND, DT_ENTREGA, QTD_ITENS, VR_PEDIDO, TIPO_MOVTO_ANT,"
                " TIPO_MOVTO_NOVO, ACAO, USUARIO, DATA, MOVTO_TIPO, MOVTO_HAB_FINANCEIRO,"
                " MOVTO_COD_TRAT_FISC_FORA FROM PV_PEDIDO_AUDITORIA WHERE ID_ALT = 42"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 3);
    EXPECT_EQ(q.value(1).toInt(), 4);
    EXPECT_EQ(db::toDate(q.value(2)), QDate(2026, 5, 6));
    EXPECT_EQ(q.value(3).toInt(), 2);
    EXPECT_DOUBLE_EQ(q.value(4).toDouble(), 123.45);
    EXPECT_EQ(q.value(5).toInt(), 5);
    EXPECT_EQ(q.value(6).toInt(), 5);
    EXPECT_EQ(q.value(7).toString(), u"CORTE"_s);
    EXPECT_EQ(q.value(8).toString(), u"ANA"_s);
    EXPECT_EQ(db::toDateTime(q.value(9)), QDateTime(QDate(2026, 5, 4), QTime(9, 15, 0)));
    EXPECT_EQ(q.value(10).toString(), u"S"_s);
    EXPECT_EQ(q.value(11).toString(), u"N"_s);
    EXPECT_TRUE(q.value(12).isNull());
}

// The audit trail of years of order changes: a new row takes its number without reading the
// trail whole, on either engine, with or without statistics.
TEST_F(PedidoAuditoria, ANovaLinhaNumeraSemLerATrilhaInteira)
{
    db.exec(u"WITH RECURSIVE N (X) AS (SELECT 1 UNION ALL SELECT X + 1 FROM N WHERE X < 5000)"
            " INSERT INTO PV_PEDIDO_AUDITORIA (COD_EMP, ID_ALT, COD_PED) SELECT 1 + X % 2, X,"
            " X % 700 FROM N"_s);
    const EntradaAuditoriaPedido e =
        MontaEntradaAuditoriaPedido(db, 1, 10, ContagemItensAuditoria::NaoCortados);
    db::StatementRecorder gravador;
    db.setStatementRecorder(&gravador);
    EXPECT_EQ(GravaAuditoriaPedido(db, e, u"CORTE"_s, u"ANA"_s), 5001);
    db.setStatementRecorder(nullptr);
    const QStringList trilha =
        tarvo::testing::LargeTables() + QStringList{u"PV_PEDIDO_AUDITORIA"_s};
    for (const auto &scans : {tarvo::testing::ScansOfBigTables(db, gravador.statements(), trilha),
                              tarvo::testing::ScansWhenFresh(db, gravador.statements(), trilha)})
        for (const tarvo::testing::PlanScan &scan : scans)
            ADD_FAILURE() << "reads " << scan.table.toStdString() << " whole ("
                          << scan.planLine.toStdString() << ")\n  "
                          << tarvo::testing::OneLine(scan.sql).toStdString();
}

// A small company's order items, never analysed: the order's items are counted through their
// key, in the first run's plan and in the one the server reuses, not by reading all of the
// company's items.
TEST_F(PedidoAuditoria, TheReusedPlanOfASmallCompanyCountsTheItemsByTheKey)
{
    db.exec(u"WITH RECURSIVE N (X) AS (SELECT 1 UNION ALL SELECT X + 1 FROM N WHERE X < 300)"
            " INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, CANCELADO) SELECT 1,"
            " 100 + X / 3, 1 + X % 3, CAST(X % 40 AS VARCHAR(25)), 'N' FROM N"_s);
    db::StatementRecorder gravador;
    db.setStatementRecorder(&gravador);
    EXPECT_EQ(MontaEntradaAuditoriaPedido(db, 1, 10, ContagemItensAuditoria::NaoCancelados)
                  .QTD_ITENS,
              2);
    db.setStatementRecorder(nullptr);
    const QStringList itens = tarvo::testing::LargeTables();
    tarvo::testing::ReportScans(
        tarvo::testing::ScansWhenFreshAtAnySize(db, gravador.statements(), itens,
                                                tarvo::testing::PlanRuns::AlsoGeneric));
}

TEST_F(PedidoAuditoria, JuntaSeATransacaoDoChamadorSemConcluila)
{
    const EntradaAuditoriaPedido e =
        MontaEntradaAuditoriaPedido(db, 1, 10, ContagemItensAuditoria::NaoCortados);
    {
        db::Transaction outer(db);
        EXPECT_EQ(GravaAuditoriaPedido(db, e, u"CORTE"_s, u"ANA"_s), 1);
        EXPECT_TRUE(db.inTransaction());
        EXPECT_EQ(linhas(), 1);
    } // rolled back: the row and its number go with it
    EXPECT_EQ(linhas(), 0);
    EXPECT_EQ(GravaAuditoriaPedido(db, e, u"CORTE"_s, u"ANA"_s), 1);
}

} // namespace

// Cuts, substitutions and order saves on two workstations audit at once: every entry gets its
// own number and none is refused.
TEST_F(PedidoAuditoria, TwoConnectionsNeverShareAnEntryNumber)
{
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    constexpr int perConnection = 30;
    const QString users[2] = {u"ANA"_s, u"BETO"_s};
    onTwoWorkstations(t, u"auditoria"_s, [&](int index, db::Database &on) {
        for (int i = 0; i < perConnection; ++i) {
            db::Transaction cut(on);
            const EntradaAuditoriaPedido e =
                MontaEntradaAuditoriaPedido(on, 1, 10, ContagemItensAuditoria::NaoCortados);
            GravaAuditoriaPedido(on, e, u"CORTE"_s, users[index]);
            cut.commit();
        }
    });
    EXPECT_EQ(linhas(), 2 * perConnection);
    EXPECT_EQ(db.scalar(u"SELECT COUNT(DISTINCT ID_ALT) FROM PV_PEDIDO_AUDITORIA"_s).toInt(),
              2 * perConnection);
}
