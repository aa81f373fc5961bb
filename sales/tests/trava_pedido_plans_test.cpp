// The order's hold and its checks over the plans of both engines: a company of thousands of
// orders never analysed reads and writes the one order by its key, in the first run's plan and
// in the one PostgreSQL reuses after the fifth.

#include "framework/db/statement_recorder.h"
#include "framework/db/statistics.h"
#include "framework/db/transaction.h"
#include "framework/testing/postgres_plan.h"
#include "framework/testing/statement_plans.h"
#include "sales/central_faturamento_pesquisa.h"
#include "sales/pedidos_complementares.h"
#include "sales/tests/pedido_fixture.h"
#include "sales/trava_pedido.h"

using namespace tarvo;
using namespace tarvo::sales;
using namespace Qt::StringLiterals;

namespace {

class TravaPedidoPlanos : public tarvo::sales::testing::PedidoTest {
protected:
    // Orders 1001 to 1000 + `pedidos`, finalised and invoiced long ago but for their dates.
    void empresaComPedidos(int pedidos)
    {
        db.exec(u"WITH RECURSIVE N (X) AS (SELECT 1 UNION ALL SELECT X + 1 FROM N WHERE X < ?)"
                " INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, COD_VEND, COD_PAGTO,"
                " TIPO_MOVTO, SITUACAO, STATUS_PED, NF, SERIE, COD_FIL_NF) SELECT 1, 1000 + X, 1,"
                " 7, 3, 10, 1, 'F', 'D', 1000 + X, '1', 1 FROM N"_s,
                {pedidos});
    }

    // The statements of the recorder that name the orders' table.
    static std::vector<db::RecordedStatement> doPedido(const db::StatementRecorder &r)
    {
        std::vector<db::RecordedStatement> lidos;
        for (const db::RecordedStatement &st : r.statements())
            if (st.sql.contains(u" PV_PEDIDO "_s))
                lidos.push_back(st);
        return lidos;
    }

    void confereChaves(const std::vector<db::RecordedStatement> &lidos, const std::string &quando)
    {
        tarvo::testing::ReportScans(
            tarvo::testing::ScansWhenFreshAtAnySize(db, lidos, {u"PV_PEDIDO"_s},
                                                    tarvo::testing::PlanRuns::AlsoGeneric),
            "order by its key, " + quando);
        tarvo::testing::ReportScans(
            tarvo::testing::ReadsOfRecordedNotThroughIndexes(
                db, lidos, u"pv_pedido"_s, {u"pv_pedido_pkey"_s, u"pv_pedido_ped"_s}),
            "order by its key through another index, " + quando);
    }
};

// An entry window takes order 1500, shows its holder, lets it go; a cancellation holds it in
// its transaction; the billing centre checks its reservation: each by the order's key, never
// analysed and analysed.
TEST_F(TravaPedidoPlanos, AnOrderOfACompanyWithThousandsIsHeldAndCheckedByItsKey)
{
    empresaComPedidos(2000);
    const DonoTrava dono{1, u"ANA SOUZA"_s, u"CAIXA1"_s};
    db::StatementRecorder gravador;
    db.setStatementRecorder(&gravador);
    ASSERT_TRUE(TravaPedidoEntrada(db, 1, 1500, dono));
    const std::optional<TravaPedido> trava = LeTravaPedido(db, 1, 1500);
    ASSERT_TRUE(trava);
    EXPECT_EQ(trava->status, u"B"_s);
    EXPECT_EQ(trava->usuario, u"ANA SOUZA"_s);
    EXPECT_FALSE(PedidoReservadoCentral(db, 1, 1500, dono));
    ASSERT_TRUE(DestravaPedidoEntrada(db, 1, 1500, dono));
    {
        db::Transaction tx(db);
        EXPECT_TRUE(SeguraPedidoNaTransacao(db, 1, 1500, dono));
        tx.commit();
    }
    db.setStatementRecorder(nullptr);
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM PV_PEDIDO WHERE STATUS_PED <> 'D'"_s).toInt(), 0);
    const std::vector<db::RecordedStatement> lidos = doPedido(gravador);
    ASSERT_EQ(lidos.size(), 5u);
    confereChaves(lidos, "never analysed");
    db::updateStatistics(db);
    confereChaves(lidos, "analysed");
}

// A consignment order's return order is made, then rewritten when the consignment is saved
// again: the source, its earlier return order and the rewritten header each by their keys (the
// earlier one by the source it names), never analysed and analysed.
TEST_F(TravaPedidoPlanos, AConsignmentsReturnOrderInACompanyWithThousandsIsWrittenByItsKey)
{
    empresaComPedidos(2000);
    db.exec(u"INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, HAB_VENDA) VALUES (1, 9, 'N')"_s);
    item(1, 1500, 1, 100, 2, 2, -1, "N", 50);
    QString retorno, falha;
    int existente = -1;
    db::StatementRecorder gravador;
    db.setStatementRecorder(&gravador);
    ASSERT_TRUE(
        GeraPedidoConsignacao(db, 1500, 1, 9, retorno, QDate(2027, 1, 15), existente, falha))
        << falha.toStdString();
    EXPECT_EQ(existente, 0);
    const QString primeiro = retorno;
    db.exec(u"UPDATE PV_PED_ITEM SET QTD = 3 WHERE COD_EMP = 1 AND COD_PED = 1500"_s);
    ASSERT_TRUE(GeraPedidoConsignacao(db, 1500, 1, 9, retorno, QDate(2027, 2, 1), existente, falha))
        << falha.toStdString();
    db.setStatementRecorder(nullptr);
    EXPECT_EQ(existente, 1);
    EXPECT_EQ(retorno, primeiro);
    QSqlQuery q = db.exec(u"SELECT P.DT_ENTREGA, P.TIPO_MOVTO, P.AUTORIZACAO, P.COD_PED_ORIGEM,"
                          " I.QTD, I.VR_TOTAL FROM PV_PEDIDO P INNER JOIN PV_PED_ITEM I ON"
                          " I.COD_EMP = P.COD_EMP AND I.COD_PED = P.COD_PED"
                          " WHERE P.COD_EMP = 1 AND P.COD_PED = ?"_s,
                          {retorno.toInt()});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(db::toDate(q.value(0)), QDate(2027, 2, 1));
    EXPECT_EQ(q.value(1).toInt(), 9);
    EXPECT_EQ(q.value(2).toString(), u"SEMGERVDA"_s);
    EXPECT_EQ(q.value(3).toInt(), 1500);
    EXPECT_DOUBLE_EQ(q.value(4).toDouble(), 3);
    EXPECT_DOUBLE_EQ(q.value(5).toDouble(), 150);
    EXPECT_FALSE(q.next());
    // The order counter's floor, the company's highest order, belongs to the numbering.
    std::vector<db::RecordedStatement> lidos = doPedido(gravador);
    std::erase_if(lidos, [](const db::RecordedStatement &st) {
        return st.sql.startsWith(u"SELECT MAX(COD_PED) FROM PV_PEDIDO"_s);
    });
    const QStringList chaves{u"pv_pedido_pkey"_s, u"pv_pedido_ped"_s, u"pv_pedido_emp_origem"_s};
    for (const char *quando : {"never analysed", "analysed"}) {
        if (quando == std::string("analysed"))
            db::updateStatistics(db);
        tarvo::testing::ReportScans(
            tarvo::testing::ScansWhenFreshAtAnySize(db, lidos, {u"PV_PEDIDO"_s},
                                                    tarvo::testing::PlanRuns::AlsoGeneric),
            std::string("return order by its key, ") + quando);
        tarvo::testing::ReportScans(
            tarvo::testing::ReadsOfRecordedNotThroughIndexes(db, lidos, u"pv_pedido"_s, chaves),
            std::string("return order by its key through another index, ") + quando);
    }
}

} // namespace
