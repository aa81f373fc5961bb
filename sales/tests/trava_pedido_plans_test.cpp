// The order's hold and its checks over the plans of both engines: a company of thousands of
// orders never analysed reads and writes the one order by its key, in the first run's plan and
// in the one PostgreSQL reuses after the fifth.

#include "framework/db/statement_recorder.h"
#include "framework/db/statistics.h"
#include "framework/db/transaction.h"
#include "framework/testing/large_tables.h"
#include "framework/testing/postgres_plan.h"
#include "framework/testing/statement_plans.h"
#include "invoicing/numeracao_pedido_venda.h"
#include "sales/central_faturamento_pesquisa.h"
#include "sales/finalizacao_pedido.h"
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
            tarvo::testing::ScansWhenFreshAtAnySize(db, lidos, tarvo::testing::LargeTables(),
                                                    tarvo::testing::PlanRuns::AlsoGeneric),
            "order by its key, " + quando);
        tarvo::testing::ReportScans(
            tarvo::testing::ReadsOfRecordedNotThroughIndexes(
                db, lidos, u"pv_pedido"_s, {u"pv_pedido_pkey"_s, u"pv_pedido_ped"_s}),
            "order by its key through another index, " + quando);
    }
};

// The statement run under EXPLAIN ANALYZE in its first run's plan (`generic` false) or in the one
// PostgreSQL reuses after the fifth, with the first run's values.
QStringList postgresRun(db::Database &db, const db::RecordedStatement &st, bool generic)
{
    QString sql = st.sql;
    for (int n = 1; sql.contains(u'?'); ++n)
        sql.replace(sql.indexOf(u'?'), 1, u"$"_s + QString::number(n));
    QStringList values;
    for (const QVariant &v : st.firstValues) {
        QSqlField field(QString(), v.metaType());
        field.setValue(v);
        values << db.qt().driver()->formatValue(field);
    }
    QSqlQuery q(db.qt());
    EXPECT_TRUE(q.exec(u"PREPARE tarvo_leitura_teste AS "_s + sql))
        << q.lastError().text().toStdString();
    if (generic)
        q.exec(u"SET plan_cache_mode = force_generic_plan"_s);
    QStringList plan;
    const QString args = values.isEmpty() ? QString() : u"("_s + values.join(u", "_s) + u")"_s;
    if (q.exec(u"EXPLAIN (ANALYZE, COSTS OFF, TIMING OFF, SUMMARY OFF) EXECUTE "
               "tarvo_leitura_teste"_s +
               args))
        while (q.next())
            plan << q.value(0).toString();
    else
        plan << q.lastError().text();
    q.exec(u"RESET plan_cache_mode"_s);
    q.exec(u"DEALLOCATE tarvo_leitura_teste"_s);
    return plan;
}

// The rows the plan's scans of `table` (lower case) gave or threw away.
int rowsRead(const QStringList &plan, const QString &table)
{
    static const QRegularExpression rows(u"actual rows=(\\d+) loops=(\\d+)"_s);
    static const QRegularExpression removed(u"Rows Removed by \\w+: (\\d+)"_s);
    int read = 0;
    int loops = 0;
    bool inScan = false;
    for (const QString &line : plan) {
        const QRegularExpressionMatch m = rows.match(line);
        if (m.hasMatch()) {
            inScan = line.contains(u"Scan"_s) && line.contains(u" on "_s + table + u' ');
            loops = m.captured(2).toInt();
            if (inScan)
                read += m.captured(1).toInt() * loops;
        } else if (const QRegularExpressionMatch r = removed.match(line); inScan && r.hasMatch()) {
            read += r.captured(1).toInt() * loops;
        }
    }
    return read;
}

// The company's highest order, the floor of every number drawn, in a company of thousands of
// orders: one entry of the key read from its top, never analysed and analysed, in the first
// run's plan and the reused one. Without statistics PostgreSQL may read the highest order out of
// every entry of another index led by the company.
TEST_F(TravaPedidoPlanos, TheHighestOrderOfACompanyWithThousandsIsOneEntryOfTheKey)
{
    empresaComPedidos(3000);
    db.exec(u"UPDATE PV_PEDIDO SET DT_HR_GERACAONF = ? WHERE COD_EMP = 1"_s,
            {QDateTime(QDate(2026, 11, 3), QTime(9, 0))});
    pedido(2, 9000, u"A"_s);
    db::StatementRecorder gravador;
    db.setStatementRecorder(&gravador);
    int codigo = 0;
    QString texto;
    ASSERT_TRUE(ProximoCodigoPedidoVenda(db, 1, codigo, texto)) << texto.toStdString();
    EXPECT_EQ(codigo, 4001);
    ASSERT_TRUE(ProximoCodigoPedidoVenda(db, 3, codigo, texto)) << texto.toStdString();
    EXPECT_EQ(codigo, 1);
    EXPECT_EQ(invoicing::ProximoNumeroPedidoVenda(db, 1), 4001);
    EXPECT_EQ(invoicing::ProximoNumeroPedidoVenda(db, 3), 1);
    db.setStatementRecorder(nullptr);
    const std::vector<db::RecordedStatement> lidos = doPedido(gravador);
    ASSERT_FALSE(lidos.empty());
    // The company's top entry, and the other company's one higher order, which an analysed
    // PostgreSQL may walk past down the order numbers' own index.
    constexpr int kEntradasDoTopo = 2;
    for (const char *quando : {"never analysed", "analysed"}) {
        if (quando == std::string("analysed"))
            db::updateStatistics(db);
        for (const db::RecordedStatement &st : lidos) {
            if (db.engine() == db::Engine::Postgres) {
                for (const bool generic : {false, true}) {
                    const QStringList plano = postgresRun(db, st, generic);
                    EXPECT_LE(rowsRead(plano, u"pv_pedido"_s), kEntradasDoTopo)
                        << quando << (generic ? ", generic plan: " : ": ") << st.sql.toStdString()
                        << "\n"
                        << plano.join(u'\n').toStdString();
                }
                continue;
            }
            // SQLite: a search of the key by the company with no sort over it.
            QSqlQuery plan = db.exec(u"EXPLAIN QUERY PLAN "_s + st.sql, st.firstValues);
            while (plan.next()) {
                const QString linha = plan.value(3).toString();
                EXPECT_FALSE(linha.contains(u"TEMP B-TREE"_s))
                    << quando << ": " << st.sql.toStdString();
                EXPECT_TRUE(!linha.contains(u" PV_PEDIDO "_s) ||
                            linha.contains(u"INDEX sqlite_autoindex_PV_PEDIDO_1 (COD_EMP=?"_s))
                    << quando << ": " << linha.toStdString() << ": " << st.sql.toStdString();
            }
        }
    }
}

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
    const std::vector<db::RecordedStatement> lidos = doPedido(gravador);
    const QStringList chaves{u"pv_pedido_pkey"_s, u"pv_pedido_ped"_s, u"pv_pedido_emp_origem"_s};
    for (const char *quando : {"never analysed", "analysed"}) {
        if (quando == std::string("analysed"))
            db::updateStatistics(db);
        tarvo::testing::ReportScans(
            tarvo::testing::ScansWhenFreshAtAnySize(db, lidos, tarvo::testing::LargeTables(),
                                                    tarvo::testing::PlanRuns::AlsoGeneric),
            std::string("return order by its key, ") + quando);
        tarvo::testing::ReportScans(
            tarvo::testing::ReadsOfRecordedNotThroughIndexes(db, lidos, u"pv_pedido"_s, chaves),
            std::string("return order by its key through another index, ") + quando);
    }
}

// A complementary order is made for order 1500, found by its origin, and refused a second time:
// the earlier complementary order is looked up by the source it names, never by the company's
// orders, never analysed and analysed.
TEST_F(TravaPedidoPlanos, AComplementaryOrderInACompanyWithThousandsIsFoundByItsSource)
{
    empresaComPedidos(3000);
    item(1, 1500, 1, 200, 6, 10, -1, "N", 2.5);
    const QString wms = QString::fromLatin1(OrigemWmsRetorno);
    QString novo, erro;
    db::StatementRecorder gravador;
    db.setStatementRecorder(&gravador);
    ASSERT_TRUE(GeraPedidoComplementar(db, 1500, 1, wms, novo, &erro)) << erro.toStdString();
    EXPECT_EQ(novo, u"4001"_s);
    EXPECT_EQ(PedidoComplementarDaOrigem(db, 1, 1500, wms), std::optional<int>(4001));
    EXPECT_EQ(
        PedidoComplementarDaOrigem(db, 1, 1500, QString::fromLatin1(OrigemCentralFaturamento)),
        std::nullopt);
    EXPECT_FALSE(GeraPedidoComplementar(db, 1500, 1, wms, novo, &erro));
    db.setStatementRecorder(nullptr);
    EXPECT_EQ(erro, u"Não foi possível finalizar a geração do pedido complementar!\n"
                    "O pedido 1500 já tem o pedido complementar 4001."_s);
    QSqlQuery q = db.exec(u"SELECT P.COD_PED_ORIGEM, P.SP_PED_CPLT, I.QTD, I.VR_TOTAL FROM"
                          " PV_PEDIDO P INNER JOIN PV_PED_ITEM I ON I.COD_EMP = P.COD_EMP AND"
                          " I.COD_PED = P.COD_PED WHERE P.COD_EMP = 1 AND P.COD_PED = 4001"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1500);
    EXPECT_EQ(q.value(1).toString(), u"S"_s);
    EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 4);
    EXPECT_DOUBLE_EQ(q.value(3).toDouble(), 10);
    EXPECT_FALSE(q.next());
    const std::vector<db::RecordedStatement> lidos = doPedido(gravador);
    const QStringList chaves{u"pv_pedido_pkey"_s, u"pv_pedido_ped"_s, u"pv_pedido_emp_origem"_s};
    for (const char *quando : {"never analysed", "analysed"}) {
        if (quando == std::string("analysed"))
            db::updateStatistics(db);
        tarvo::testing::ReportScans(
            tarvo::testing::ScansWhenFreshAtAnySize(db, lidos, tarvo::testing::LargeTables(),
                                                    tarvo::testing::PlanRuns::AlsoGeneric),
            std::string("complementary order by its source, ") + quando);
        tarvo::testing::ReportScans(
            tarvo::testing::ReadsOfRecordedNotThroughIndexes(db, lidos, u"pv_pedido"_s, chaves),
            std::string("complementary order by its source through another index, ") + quando);
    }
}

} // namespace
