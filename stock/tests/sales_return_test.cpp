// Sales returns picked from the customer's finalised orders: the orders and items found, the
// moves between the lists, and what is handed back to the movement window.

#include "stock/devolucao_venda.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/statement_recorder.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/test_database.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"
#include "stock/tdm_est.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::stock;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

// Customer 8's finalised orders at branch 1: 500 (invoice 900, items 1 and 2) on 10/03 and
// 501 (invoice 900 too, item 1) on 12/03. Left out: 502 still open, 503 at branch 2, 504 of
// customer 9, 505 on 01/03 (before the period), 506 on 20/03 late in the day (its last day
// counts).
struct ReturnFixture {
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    sales::registerSalesSchema, registerStockSchema}};
    db::Database &db = t.db();
    Tdm_est est{db};
    ScriptedMessages boxes;

    ReturnFixture()
    {
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, NOME_FANTASIA) VALUES"
                " (1, 8, 'MERCADO'), (1, 9, 'OUTRO')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO) VALUES"
                " (1, 10, 'ARROZ'), (1, 20, 'FEIJAO')"_s);
        const auto dia = [](int d, int h = 0) { return QDateTime(QDate(2026, 3, d), QTime(h, 0)); };
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, DATA, SITUACAO, NF)"
                " VALUES (1, 501, 1, 8, ?, 'F', 900), (1, 500, 1, 8, ?, 'F', 900),"
                " (1, 502, 1, 8, ?, 'A', NULL), (1, 503, 2, 8, ?, 'F', 901),"
                " (1, 504, 1, 9, ?, 'F', 902), (1, 505, 1, 8, ?, 'F', 903),"
                " (1, 506, 1, 8, ?, 'F', 904)"_s,
                {dia(12), dia(10), dia(11), dia(11), dia(11), dia(1), dia(20, 18)});
        db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, VR_UNIT,"
                " VR_TOTAL, VR_VENDA_ORIG) VALUES (1, 500, 2, '20', 4, 2.5, 10, 2.8),"
                " (1, 500, 1, '10', 10, 9, 90, 9.5), (1, 501, 1, '10', 3, 9, 27, 9.5),"
                " (1, 502, 1, '10', 1, 9, 9, 9), (1, 503, 1, '10', 1, 9, 9, 9),"
                " (1, 504, 1, '10', 1, 9, 9, 9), (1, 505, 1, '10', 1, 9, 9, 9),"
                " (1, 506, 1, '20', 2, 2.5, 5, 2.5)"_s);
    }
    ~ReturnFixture() { db::TRyApplicationContext::SetCompanyData({}); }

    int busca()
    {
        return ConsultaPedidosDevolucao(est, {1, 1, QDate(2026, 3, 5), QDate(2026, 3, 20), 8});
    }
    static QList<int> coluna(db::Dataset &d, const char *campo)
    {
        QList<int> v;
        for (d.First(); !d.Eof(); d.Next())
            v << d.FieldByName(QString::fromLatin1(campo)).AsInteger();
        d.First();
        return v;
    }
};

} // namespace

TEST(SalesReturn, TheCustomersFinalisedOrdersOfTheBranchAndPeriodWithTheirItems)
{
    ReturnFixture f;
    EXPECT_EQ(f.busca(), 3);
    EXPECT_EQ(ReturnFixture::coluna(f.est.cdsPedido, "Cod_Ped"), (QList<int>{500, 501, 506}));
    EXPECT_EQ(f.est.cdsPedido.FieldByName(u"NomeFantasia"_s).AsString(), u"MERCADO"_s);
    EXPECT_EQ(f.est.cdsPedido.FieldByName(u"Cod_Fil"_s).AsInteger(), 1);
    // The detail shows the current order's items, in item order.
    EXPECT_EQ(ReturnFixture::coluna(f.est.cdsItens, "Item"), (QList<int>{1, 2}));
    EXPECT_EQ(ReturnFixture::coluna(f.est.cdsItens, "Cod_Prod"), (QList<int>{10, 20}));
    EXPECT_EQ(f.est.cdsItens.FieldByName(u"Descricao"_s).AsString(), u"ARROZ"_s);
    EXPECT_DOUBLE_EQ(f.est.cdsItens.FieldByName(u"Vr_Venda_Orig"_s).AsFloat(), 9.5);
    f.est.cdsPedido.Next();
    EXPECT_EQ(ReturnFixture::coluna(f.est.cdsItens, "Cod_Ped"), (QList<int>{501}));
    // Another customer has none.
    EXPECT_EQ(ConsultaPedidosDevolucao(f.est, {1, 1, QDate(2026, 3, 5), QDate(2026, 3, 6), 8}), 0);
    EXPECT_TRUE(f.est.cdsItens.IsEmpty());
}

TEST(SalesReturn, MovingAnOrderDownTakesAllItsItemsOnceAndUpPutsOneBack)
{
    ReturnFixture f;
    f.busca();
    MoveParaDevolucao(f.est, 1, false);
    db::Dataset &devol = f.est.cdsItensDevol;
    EXPECT_EQ(ReturnFixture::coluna(devol, "Item"), (QList<int>{1, 2}));
    EXPECT_EQ(ReturnFixture::coluna(devol, "Cod_Fil"), (QList<int>{1, 1}));
    EXPECT_TRUE(devol.FieldByName(u"QtdDevol"_s).IsNull());
    EXPECT_TRUE(f.est.cdsItens.IsEmpty());
    MoveParaDevolucao(f.est, 1, false);
    EXPECT_EQ(devol.RecordCount(), 2);
    // Item 2 goes back under its order, its total again quantity × price.
    devol.Last();
    RetornaItemPedido(f.est);
    EXPECT_EQ(ReturnFixture::coluna(devol, "Item"), (QList<int>{1}));
    EXPECT_EQ(ReturnFixture::coluna(f.est.cdsItens, "Item"), (QList<int>{2}));
    EXPECT_DOUBLE_EQ(f.est.cdsItens.FieldByName(u"Vr_Total"_s).AsFloat(), 10.0);
    // A single item of the next order.
    f.est.cdsPedido.Next();
    MoveParaDevolucao(f.est, 1, true);
    EXPECT_EQ(ReturnFixture::coluna(devol, "Cod_Ped"), (QList<int>{500, 501}));
}

TEST(SalesReturn, AReturnedQuantityUpToTheSoldOneIsHandedBackOneMoreIsRefused)
{
    ReturnFixture f;
    f.busca();
    MoveParaDevolucao(f.est, 1, false);
    db::Dataset &devol = f.est.cdsItensDevol;
    // Nothing typed: nothing to hand back.
    EXPECT_FALSE(DevolucaoPorPeriodo(f.est).confirmada());
    devol.First();
    devol.Edit();
    devol.FieldByName(u"QtdDevol"_s).SetAsFloat(11);
    EXPECT_THROW(devol.Post(), db::AbortError);
    EXPECT_EQ(f.boxes.last().text, u"Qtd. Devolvida não pode ser maior que a Qtd. Faturada"_s);
    devol.FieldByName(u"QtdDevol"_s).SetAsFloat(10);
    devol.Post();
    const ResultadoDevolucao r = DevolucaoPorPeriodo(f.est);
    EXPECT_EQ(r.origem, ResultadoDevolucao::Origem::Periodo);
    ASSERT_EQ(r.itens.size(), 1u);
    EXPECT_EQ(r.itens[0].codPed, 500);
    EXPECT_EQ(r.itens[0].item, 1);
    EXPECT_EQ(r.itens[0].codProd, 10);
    EXPECT_DOUBLE_EQ(r.itens[0].qtd, 10);
    EXPECT_DOUBLE_EQ(r.itens[0].vrTotal, 90);
    EXPECT_DOUBLE_EQ(r.itens[0].vrVendaOrig, 9.5);
    // A new search empties the return list.
    f.busca();
    EXPECT_TRUE(devol.IsEmpty());
}

TEST(SalesReturn, ByDocumentTheItemsOfTheOrderOrOfEveryOrderOfTheInvoice)
{
    ReturnFixture f;
    struct Caso {
        bool porNF;
        int numero;
        QString produto;
        QList<int> pedidos;
    };
    for (const Caso &c : {Caso{false, 500, QString(), {500, 500}},
                          Caso{true, 900, QString(), {500, 500, 501}},
                          Caso{true, 900, u" 10 "_s, {500, 501}},
                          Caso{false, 502, QString(), {}}, Caso{false, 503, QString(), {}}}) {
        SCOPED_TRACE(c.numero);
        EXPECT_EQ(ConsultaItensDocumento(f.est, {1, 1, c.porNF, c.numero, c.produto}),
                  c.pedidos.size());
        EXPECT_EQ(ReturnFixture::coluna(f.est.cdsItensDevol, "Cod_Ped"), c.pedidos);
    }
    ConsultaItensDocumento(f.est, {1, 1, true, 900, QString()});
    f.est.cdsItensDevol.Last();
    const ResultadoDevolucao r = DevolucaoPorDocumento(f.est);
    EXPECT_EQ(r.origem, ResultadoDevolucao::Origem::PorCodigo);
    ASSERT_EQ(r.itens.size(), 1u);
    EXPECT_EQ(r.itens[0].codPed, 501);
    // The whole sold quantity.
    EXPECT_DOUBLE_EQ(r.itens[0].qtd, 3);
}

TEST(SalesReturn, TheSearchesReadOrdersAndItemsByTheirKeysInAFewStatements)
{
    ReturnFixture f;
    db::StatementRecorder gravador;
    f.db.setStatementRecorder(&gravador);
    f.busca();
    ConsultaItensDocumento(f.est, {1, 1, false, 500, QString()});
    ConsultaItensDocumento(f.est, {1, 1, true, 900, u"10"_s});
    f.db.setStatementRecorder(nullptr);
    // The orders, then all their items at once: nothing runs once per order or item.
    EXPECT_TRUE(tarvo::testing::StatementsRunPerRow(gravador.statements(), 2).empty());
    for (const tarvo::testing::PlanScan &s :
         tarvo::testing::ScansOfBigTables(f.db, gravador.statements()))
        ADD_FAILURE() << "reads " << s.table.toStdString() << " whole ("
                      << s.planLine.toStdString() << ")\n  "
                      << tarvo::testing::OneLine(s.sql).toStdString();
}
