#include "sales/pedidos_gestao.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/row_set.h"
#include "framework/testing/test_database.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::sales;
using namespace Qt::StringLiterals;

namespace {

// Company 1: order 1 (customer 7, seller 3, issued 01/12, delivery 05/12, product 10), order 2
// (customer 8, seller 4, issued 03/12, delivery 20/12); company 2 has an order 1 too.
class PedidosGestaoTest : public ::testing::Test {
protected:
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                             stock::registerStockSchema, sales::registerSalesSchema}};
    db::Database &db = t.db();

    PedidosGestaoTest()
    {
        const auto d = [](int day) { return QDateTime(QDate(2026, 12, day), QTime(9, 0)); };
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, NOME_FANTASIA, RAZAO_SOCIAL) VALUES"
                " (1, 7, 'BOM PRECO', 'BOM PRECO LTDA'), (1, 8, 'CASA NOVA', 'CASA NOVA ME')"_s);
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, COD_VEND, DATA,"
                " DT_ENTREGA) VALUES (1, 1, 1, 7, 3, ?, ?), (1, 2, 1, 8, 4, ?, ?),"
                " (2, 1, 1, 7, 3, ?, ?)"_s,
                {d(1), d(5), d(3), d(20), d(1), d(5)});
        db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD) VALUES"
                " (1, 1, 1, '10', 1), (1, 2, 1, '11', 1)"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO) VALUES"
                " (1, 10, 'ARROZ TIPO 1'), (1, 11, 'ARROZ INTEGRAL')"_s);
    }
    QList<int> pedidos(const FiltroPedidosGestao &f)
    {
        const db::RowSet rows = ConsultaPedidosGestao(db, 1, f);
        QList<int> out;
        for (qsizetype i = 0; i < rows.size(); ++i)
            out << rows.value(i, u"COD_PED"_s).toInt();
        return out;
    }
};

TEST_F(PedidosGestaoTest, FindsTheCompanysOrdersByTheChosenFilters)
{
    struct Case {
        const char *name;
        FiltroPedidosGestao f;
        QList<int> expected;
    };
    const auto filtro = [](bool emissao, int de, int ate) {
        FiltroPedidosGestao f;
        f.porEmissao = emissao;
        f.inicio = QDate(2026, 12, de);
        f.fim = QDate(2026, 12, ate);
        return f;
    };
    QList<Case> cases{
        {"issue 1-3, days included", filtro(true, 1, 3), {2, 1}},
        {"issue 2-3", filtro(true, 2, 3), {2}},
        {"delivery 1-10", filtro(false, 1, 10), {1}},
    };
    FiltroPedidosGestao cliente = filtro(true, 1, 31);
    cliente.codCli = u" 8 "_s;
    cases.append({"customer", cliente, {2}});
    FiltroPedidosGestao produto = filtro(true, 1, 31);
    produto.codProd = 10;
    cases.append({"product", produto, {1}});
    FiltroPedidosGestao vendedor = filtro(true, 1, 31);
    vendedor.codVend = 4;
    cases.append({"salesperson", vendedor, {2}});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pedidos(c.f), c.expected);
    }
}

TEST_F(PedidosGestaoTest, OnlyTheChosenKindOfDateIsSent)
{
    db::StatementRecorder gravador;
    db.setStatementRecorder(&gravador);
    FiltroPedidosGestao f;
    f.porEmissao = false;
    f.inicio = QDate(2026, 12, 1);
    f.fim = QDate(2026, 12, 31);
    ConsultaPedidosGestao(db, 1, f);
    db.setStatementRecorder(nullptr);
    ASSERT_EQ(gravador.statements().size(), 1u);
    const db::RecordedStatement &consulta = gravador.statements().front();
    EXPECT_FALSE(consulta.sql.contains(u"P.DATA >="_s)) << consulta.sql.toStdString();
    EXPECT_FALSE(consulta.sql.contains(u"P.DATA <"_s)) << consulta.sql.toStdString();
    EXPECT_TRUE(consulta.sql.contains(u"P.DT_ENTREGA >= ?"_s)) << consulta.sql.toStdString();
    EXPECT_TRUE(consulta.sql.contains(u"P.DT_ENTREGA < ?"_s)) << consulta.sql.toStdString();
    EXPECT_FALSE(consulta.sql.contains(u"P.COD_CLI = ?"_s)) << consulta.sql.toStdString();
    EXPECT_FALSE(consulta.sql.contains(u"P.COD_VEND = ?"_s)) << consulta.sql.toStdString();
    EXPECT_EQ(consulta.firstValues,
              (QVariantList{1, QDateTime(QDate(2026, 12, 1), QTime(0, 0)),
                            QDateTime(QDate(2027, 1, 1), QTime(0, 0))}));
}

TEST_F(PedidosGestaoTest, TheLookupsTakeTheFirstMatch)
{
    const auto porNome = BuscaCliente(db, 1, 0, QString(), u"o"_s, QString());
    ASSERT_TRUE(porNome);
    EXPECT_EQ(porNome->codCli, 7);
    const auto doVendedor = BuscaCliente(db, 1, 4, QString(), u"o"_s, QString());
    ASSERT_TRUE(doVendedor);
    EXPECT_EQ(doVendedor->codCli, 8);
    EXPECT_FALSE(BuscaCliente(db, 1, 9, u"7"_s, QString(), QString()));
    const auto produto = BuscaProduto(db, 1, QString(), u"arroz"_s);
    ASSERT_TRUE(produto);
    EXPECT_EQ(produto->descricao, u"ARROZ TIPO 1"_s);
    EXPECT_FALSE(BuscaProduto(db, 1, QString(), u"100%"_s));
}

} // namespace
