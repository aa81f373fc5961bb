// Orders without a delivery load: which orders the routine keeps (invoiced, of the branch,
// period and user, carried by no load either as an order or through an invoice) and the pages
// of its two layouts.

#include "logistics/regras/pedidos_sem_romaneio.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/report/page_dump.h"
#include "framework/testing/golden_file.h"
#include "framework/testing/test_database.h"
#include "invoicing/invoicing_schema.h"
#include "logistics/logistics_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::logistics;
using namespace Qt::StringLiterals;

namespace {

// Company 1, March 2025. Invoiced orders: 1 (ANA, branch 1), 2 (ANA, on load 50), 3 (BETO,
// branch 2), 4 (BETO, its invoice 900/1 on load 50), 5 (ANA, 10/04); order 6 is open; company
// 2's order 1 is invoiced too.
struct Fixture {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, sales::registerSalesSchema,
                                    receivables::registerReceivablesSchema,
                                    invoicing::registerInvoicingSchema, registerLogisticsSchema}};
    db::Database &db = t.db();

    Fixture()
    {
        const QString pedido =
            u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, USUARIO, SITUACAO, DATA,"
            " VR_PEDIDO, NF, SERIE, DT_ENTREGA, DT_PG) VALUES (?, ?, ?, 8, ?, ?, ?, ?, ?, '1', ?, ?)"_s;
        const auto dia = [](int d, int m = 3) { return QDateTime(QDate(2025, m, d), QTime(10, 0)); };
        const QVariant nulo;
        db.exec(pedido, {1, 1, 1, u"ANA"_s, u"F"_s, dia(3), 1500.75, 801, dia(4), dia(30)});
        db.exec(pedido, {1, 2, 1, u"ANA"_s, u"F"_s, dia(3), 10, 802, nulo, nulo});
        db.exec(pedido, {1, 3, 2, u"BETO"_s, u"F"_s, dia(5), 99.9, nulo, nulo, nulo});
        db.exec(pedido, {1, 4, 1, u"BETO"_s, u"F"_s, dia(6), 20, 900, nulo, nulo});
        db.exec(pedido, {1, 5, 1, u"ANA"_s, u"F"_s, dia(10, 4), 30, nulo, nulo, nulo});
        db.exec(pedido, {1, 6, 1, u"ANA"_s, u"A"_s, dia(3), 40, nulo, nulo, nulo});
        db.exec(pedido, {2, 1, 1, u"ANA"_s, u"F"_s, dia(3), 50, nulo, nulo, nulo});
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, NOME_FANTASIA) VALUES"
                " (1, 8, 'MERCADO CENTRAL LTDA', 'MERCADO CENTRAL')"_s);
        db.exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, SERIE) VALUES"
                " (1, 1, 70, 900, '1')"_s);
        db.exec(u"INSERT INTO NF_PEDIDO (COD_EMP, COD_DIV, COD_LANC, COD_PED) VALUES (1, 1, 70, 4)"_s);
        db.exec(u"INSERT INTO LG_ROMANEIO_ITENS (COD_EMP, ROMID, COD_PED, TIPO_DOCTO, SERIE,"
                " COD_FIL) VALUES (1, 50, 2, 'PD', '', 1), (1, 50, 900, 'NF', '1', 1)"_s);
    }

    QList<int> pedidos(int branch, const QString &usuario, const QDate &inicio = QDate(2025, 3, 1),
                       const QDate &fim = QDate(2025, 3, 31))
    {
        const db::RowSet rows = ConsultaPedidosSemRomaneio(db, 1, branch, inicio, fim, usuario);
        QList<int> out;
        for (qsizetype i = 0; i < rows.size(); ++i)
            out << rows.value(i, u"COD_PED"_s).toInt();
        return out;
    }
};

} // namespace

TEST(PedidosSemRomaneio, InvoicedOrdersThatNoLoadCarries)
{
    Fixture f;
    struct Caso {
        int filial;
        const char16_t *usuario;
        QList<int> esperados;
    };
    const Caso casos[] = {
        {0, u"TODOS", {1, 3}}, {1, u"TODOS", {1}}, {0, u"BETO", {3}},
        {2, u"ANA", {}},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(f.pedidos(c.filial, QString::fromUtf16(c.usuario)), c.esperados)
            << c.filial << " " << QString::fromUtf16(c.usuario).toStdString();
    // A reversed period runs and finds nothing.
    EXPECT_TRUE(f.pedidos(0, u"TODOS"_s, QDate(2025, 3, 31), QDate(2025, 3, 1)).isEmpty());
    const db::RowSet rows =
        ConsultaPedidosSemRomaneio(f.db, 1, 1, QDate(2025, 3, 3), QDate(2025, 3, 3), u"TODOS"_s);
    ASSERT_EQ(rows.size(), 1) << "a one-day period";
    EXPECT_EQ(rows.value(0, u"RAZAO_SOCIAL"_s).toString(), u"MERCADO CENTRAL LTDA"_s);
    EXPECT_EQ(rows.value(0, u"DT_ENTREGA"_s).toDateTime().date(), QDate(2025, 3, 4));
}

TEST(PedidosSemRomaneio, ThePagesOfBothLayouts)
{
    Fixture f;
    CabecalhoPedidosSemRomaneio c;
    c.filial = u"000-TODAS"_s;
    c.inicio = QDate(2025, 3, 1);
    c.fim = QDate(2025, 3, 31);
    c.emissao = QDateTime(QDate(2025, 4, 1), QTime(8, 15));
    c.usuario = u"TODOS"_s;
    tarvo::testing::expectMatchesGolden(
        report::dumpPages(RelatorioPedidosSemRomaneio(
            ConsultaPedidosSemRomaneio(f.db, 1, 0, c.inicio, c.fim, c.usuario), c)),
        QStringLiteral(TARVO_TEST_DATA "/pedidos_sem_romaneio_todos.txt"));
    c.usuario = u"ANA"_s;
    tarvo::testing::expectMatchesGolden(
        report::dumpPages(RelatorioPedidosSemRomaneio(
            ConsultaPedidosSemRomaneio(f.db, 1, 0, c.inicio, c.fim, c.usuario), c)),
        QStringLiteral(TARVO_TEST_DATA "/pedidos_sem_romaneio_usuario.txt"));
}
