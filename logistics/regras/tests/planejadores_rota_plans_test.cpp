// The route planners' order search under the statement-plan guard: with a company of many
// orders, most of them finalised, the search reads no big table whole, before and after the
// database's statistics are gathered.

#include "logistics/regras/planejadores_rota.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/statistics.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/test_database.h"
#include "logistics/logistics_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::logistics;
using namespace Qt::StringLiterals;

namespace {

constexpr int kPedidos = 3000;
constexpr int kClientes = 300;
constexpr int kDias = 47;

// The orders of the searched days (the first two of the spread) that are open, or finalised.
int pedidosNoPeriodo(bool finalizados)
{
    int n = 0;
    for (int i = 1; i <= kPedidos; ++i)
        if (i % kDias < 2 && (i % 10 == 0) != finalizados)
            ++n;
    return n;
}

// 3,000 orders of 300 customers, one item each, spread over 47 days as a company's are, the
// search's two days a small share of them; one in ten open, the others finalised.
class PlanosPlanejadoresRota : public ::testing::Test {
protected:
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, sales::registerSalesSchema,
                                    registerLogisticsSchema}};
    db::Database &db = t.db();

    PlanosPlanejadoresRota()
    {
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        const QString n =
            u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < ?) "_s;
        db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO) VALUES (1, 10, 'CAMPINAS')"_s);
        db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME) VALUES (1, 3, 'RUI')"_s);
        db.exec(n + u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, VENDEDOR, CIDADE,"
                    " ITNCOD) SELECT 1, I, 'CLIENTE', 3, 10, 1 + I % 5 FROM N"_s,
                {kClientes});
        db.exec(n + u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, PESO_BRUTO) SELECT 1, I, 1"
                    " FROM N"_s,
                {500});
        db.exec(n + u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, COD_VEND, DATA,"
                    " DT_ENTREGA, SITUACAO) SELECT 1, I, 1, 1 + I % ?, 3, ?, ?,"
                    " CASE WHEN I % 10 = 0 THEN 'A' ELSE 'F' END FROM N"_s,
                {kPedidos, kClientes, QDateTime(QDate(2026, 12, 1), QTime(9, 0)),
                 QDateTime(QDate(2026, 12, 2), QTime(9, 0))});
        for (int dia = 0; dia < kDias; ++dia)
            db.exec(u"UPDATE PV_PEDIDO SET DATA = ?, DT_ENTREGA = ? WHERE COD_PED % ? = ?"_s,
                    {QDateTime(QDate(2026, 12, 1).addDays(-dia), QTime(9, 0)),
                     QDateTime(QDate(2026, 12, 2).addDays(-dia), QTime(9, 0)), kDias, dia});
        db.exec(u"INSERT INTO PV_PEDIDO_ENDERECO (COD_EMP, COD_PED, CIDADE)"
                " SELECT COD_EMP, COD_PED, 10 FROM PV_PEDIDO"_s);
        db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, CANCELADO)"
                " SELECT COD_EMP, COD_PED, 1, CAST(1 + COD_PED % 500 AS VARCHAR(25)), 2, 'N'"
                " FROM PV_PEDIDO"_s);
    }
    ~PlanosPlanejadoresRota() override { db::TRyApplicationContext::ResetForTesting(); }

    std::vector<db::RecordedStatement> pesquisa()
    {
        FiltroPedidosPlanejador f;
        f.filiais = f.cidades = f.vendedores = u"(0)"_s;
        f.itinerarios = u"(0,2)"_s;
        f.de = QDate(2026, 12, 1);
        f.ate = QDate(2026, 12, 2);
        db::StatementRecorder gravador;
        db.setStatementRecorder(&gravador);
        const db::RowSet simpli =
            PesquisaPedidosPlanejador(db, Planejador(TipoPlanejador::SimpliRoute), f);
        const db::RowSet agile =
            PesquisaPedidosPlanejador(db, Planejador(TipoPlanejador::AgileProcess), f);
        f.finalizados = true;
        const db::RowSet faturados =
            PesquisaPedidosPlanejador(db, Planejador(TipoPlanejador::AgileProcess), f);
        db.setStatementRecorder(nullptr);
        EXPECT_EQ(simpli.size(), pedidosNoPeriodo(false));
        EXPECT_EQ(agile.size(), pedidosNoPeriodo(false));
        EXPECT_EQ(faturados.size(), pedidosNoPeriodo(true));
        const auto comandos = gravador.statements();
        EXPECT_GE(comandos.size(), 3u);
        return comandos;
    }
};

} // namespace

TEST_F(PlanosPlanejadoresRota, TheOrderSearchReadsByKeyWithAndWithoutStatistics)
{
    tarvo::testing::ReportScans(tarvo::testing::ScansOfBigTables(db, pesquisa()));
    db::updateStatistics(db);
    tarvo::testing::ReportScans(tarvo::testing::ScansOfBigTables(db, pesquisa()));
}

// A company never analysed, as PostgreSQL plans a prepared statement once for every later run:
// the open or invoiced orders of two days go by the days' index, not through the status index
// as every such order of the company.
TEST_F(PlanosPlanejadoresRota, TheReusedPlansOfANewCompanyGoByTheDays)
{
    tarvo::testing::ReportScans(tarvo::testing::ScansWhenFresh(db, pesquisa()), "when fresh");
}

// A route's deliveries placed in its new batch, one of them moved out of another batch, read,
// locked and written by their numbers on a company never analysed, in the first run's plan and
// in the reused one, and analysed: by the company and the order every index led by the company
// costs alike, and the shallowest, led by the company and the invoice time, would walk the
// company's orders for each delivery of the route.
TEST_F(PlanosPlanejadoresRota, TheRoutesDeliveriesAreTakenByTheirNumbers)
{
    db::TRyApplicationContextUserData user;
    user.companyCode = 1;
    user.userCode = 1;
    user.name = u"ANA"_s;
    db::TRyApplicationContext::SetUserData(user);
    db.exec(u"INSERT INTO LG_ITINERARIO (COD_EMP, ITNCOD, ITNDES) VALUES (1, 2, 'NORTE')"_s);
    db.exec(u"INSERT INTO LG_VEICULO (COD_EMP, COD_VEI, MODELO, PLACA)"
            " VALUES (1, 1, 'TRUCK A', 'ABC1D23')"_s);
    db.exec(u"INSERT INTO VD_LOTE_CADPED (COD_EMP, COD_LOTE, ITN_COD, COD_VEI, SITUACAO,"
            " ULT_SEQ) VALUES (1, 50, 2, 1, '0', 1)"_s);
    db.exec(u"UPDATE PV_PEDIDO SET COD_LOTE = 50, SEQ_ENTREGA = 1 WHERE COD_PED = 10"_s);
    const PlanejadorRota &agile = Planejador(TipoPlanejador::AgileProcess);
    RotaPlanejada rota{u"ABC1D23"_s, u"2"_s, 1, 2};
    QList<EntregaRoteirizada> entregas;
    for (const auto &[pedido, seq] : {std::pair{10, 1}, {20, 2}, {30, 3}}) {
        EntregaRoteirizada e;
        e.motorista = u"JOÃO"_s;
        e.veiculo = rota.veiculo;
        e.itinerario = rota.itinerario;
        e.codPed = pedido;
        e.seq = seq;
        entregas << e;
    }
    RespostasRota sim;
    sim.moverPedido[10] = true;
    db::StatementRecorder gravador;
    db.setStatementRecorder(&gravador);
    const ResultadoRota r = CriaRota(db, agile, rota, entregas, false, sim);
    db.setStatementRecorder(nullptr);
    db::TRyApplicationContext::ResetForTesting();
    db::TRyApplicationContextCompanyData company;
    company.companyCode = 1;
    db::TRyApplicationContext::SetCompanyData(company);
    EXPECT_FALSE(r.falhou) << r.mensagem.toStdString();
    for (const EntregaRoteirizada &e : entregas)
        EXPECT_EQ(e.status, u"OK"_s) << e.codPed;
    EXPECT_NE(
        db.scalar(u"SELECT COD_LOTE FROM PV_PEDIDO WHERE COD_EMP = 1 AND COD_PED = 10"_s).toInt(),
        50);
    // One of each statement, the order's audit, written by the orders' own rules, left out.
    std::vector<db::RecordedStatement> doPedido;
    QStringList vistos;
    for (const db::RecordedStatement &st : gravador.statements())
        if (st.sql.contains(u"PV_PEDIDO "_s) && st.sql.contains(u"COD_PED = ?"_s) &&
            !st.sql.contains(u"USUARIO_CADASTRO"_s) && !vistos.contains(st.sql)) {
            vistos << st.sql;
            doPedido.push_back(st);
        }
    ASSERT_GE(doPedido.size(), 3u);
    tarvo::testing::ReportScansFreshRestoredThenAnalysed(db, doPedido, {u"PV_PEDIDO"_s},
                                                         "order by its number");
}
