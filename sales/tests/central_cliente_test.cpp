/*
 * Checks the customer purchase queries and the arithmetic built on them. A small order history
 * around a base date of 10/03/2026 feeds AbreCompraTotal and AbreCurvaABC, each called for the
 * visits before or from that date. CalculaVariacoes then compares the two curves and writes its
 * columns into the later one. Averages, visit counts and chart pages are checked with plain values
 * and need no database.
 */
#include "sales/central_cliente.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/testing/test_database.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::sales;
using namespace Qt::StringLiterals;

namespace {

// Customer 7 of company 1, base date 10/03/2026. Finalised orders before it: 4 (01/02, branch
// 1), 1 (01/03) and 2 (05/03); order 3 (08/03) is open. After it: 5 (on the base date, 08:00),
// 6 (12/03, branch 2, movement type 2). Order 8 is another customer's.
struct CentralDb {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, registerSalesSchema}};
    db::Database &db = t.db();

    CentralDb()
    {
        db.exec(u"INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO) VALUES (1, 10, '30 DIAS')"_s);
        db.exec(u"INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, APELIDO) VALUES (1, 1, 'VENDA'),"
                " (1, 2, 'BONIFICACAO')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, PESO_BRUTO) VALUES"
                " (1, 10, 'ARROZ 5KG', 5), (1, 20, 'FEIJAO 1KG', 1), (1, 30, 'OLEO 900ML', 0.9)"_s);
        // Order 4 is the oldest, so sorting by order number instead of date would put it in the
        // wrong place.
        pedido(4, QDateTime(QDate(2026, 2, 1), QTime(9, 0)), u"F"_s);
        pedido(1, QDateTime(QDate(2026, 3, 1), QTime(9, 0)), u"F"_s);
        pedido(2, QDateTime(QDate(2026, 3, 5), QTime(9, 0)), u"F"_s);
        pedido(3, QDateTime(QDate(2026, 3, 8), QTime(9, 0)), u"A"_s);
        // The boundary case: an order on the base date counts among the next purchases, not the
        // last ones.
        pedido(5, QDateTime(QDate(2026, 3, 10), QTime(8, 0)), u"F"_s);
        pedido(6, QDateTime(QDate(2026, 3, 12), QTime(9, 0)), u"F"_s, 2, 2);
        pedido(8, QDateTime(QDate(2026, 3, 11), QTime(9, 0)), u"F"_s, 1, 1, 9);
        item(4, 1, 20, 1, 3.00);
        item(1, 1, 10, 2, 5.00);
        item(1, 2, 20, 1, 4.00);
        item(2, 1, 10, 4, 5.00);
        item(3, 1, 10, 9, 5.00);
        item(5, 1, 10, 3, 5.00);
        item(5, 2, 30, 2, 7.50);
        // Would add 20.0 to order 5 if it counted; the expected total is 3 * 5 + 2 * 7.50 = 30.
        item(5, 3, 20, 5, 4.00, "S");
        item(6, 1, 20, 1, 6.00);
        item(8, 1, 10, 9, 5.00);
    }

    void pedido(int order, const QDateTime &data, const QString &situacao, int filial = 1,
                int tipoMovto = 1, int cliente = 7)
    {
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, COD_PAGTO, DATA,"
                " SITUACAO, TIPO_MOVTO) VALUES (1, ?, ?, ?, 10, ?, ?, ?)"_s,
                {order, filial, cliente, data, situacao, tipoMovto});
    }

    // VR_TOTAL is stored as qtd * unit, cancelled items included, so leaving those out is up to
    // the queries.
    void item(int order, int item, int produto, double qtd, double unit,
              const char *cancelado = "N")
    {
        db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, VR_UNIT,"
                " VR_TOTAL, CANCELADO) VALUES (1, ?, ?, ?, ?, ?, ?, ?)"_s,
                {order, item, QString::number(produto), qtd, unit, qtd * unit,
                 QString::fromLatin1(cancelado)});
    }

    // 0 for filial or tipoMovto means no filter on it; n is the number of visits to return at
    // most.
    static FiltroCentralCliente filtro(int filial = 0, int tipoMovto = 0, int n = 2)
    {
        return {1, filial, 7, QDate(2026, 3, 10), n, tipoMovto};
    }
};

QVariantList coluna(const db::RowSet &rows, const QString &name)
{
    QVariantList out;
    for (qsizetype i = 0; i < rows.size(); ++i)
        out << rows.value(i, name);
    return out;
}

} // namespace

TEST(CentralCliente, PurchasesAreTheLastVisitsBeforeAndTheFirstFromTheBaseDate)
{
    CentralDb d;
    // The last purchases are the n nearest before the base date, listed oldest first: 2 gives
    // orders 1 and 2, and 3 puts order 4 in front. Open order 3 is left out though it's the
    // nearest, and n = 0 returns nothing.
    struct Caso {
        PeriodoCentral periodo;
        FiltroCentralCliente filtro;
        QVariantList pedidos;
        QVariantList valores;
    } casos[] = {
        {PeriodoCentral::Ultimas, CentralDb::filtro(), {1, 2}, {14.0, 20.0}},
        {PeriodoCentral::Ultimas, CentralDb::filtro(0, 0, 3), {4, 1, 2}, {3.0, 14.0, 20.0}},
        // The cancelled item of order 5 does not count.
        {PeriodoCentral::Proximas, CentralDb::filtro(), {5, 6}, {30.0, 6.0}},
        {PeriodoCentral::Proximas, CentralDb::filtro(1), {5}, {30.0}},
        {PeriodoCentral::Proximas, CentralDb::filtro(0, 2), {6}, {6.0}},
        {PeriodoCentral::Proximas, CentralDb::filtro(0, 0, 0), {}, {}},
    };
    for (const Caso &c : casos) {
        const db::RowSet rows = AbreCompraTotal(d.db, c.filtro, c.periodo);
        EXPECT_EQ(coluna(rows, u"COD_PED"_s), c.pedidos);
        EXPECT_EQ(coluna(rows, u"TOTAL_MONETARIO"_s), c.valores);
    }
    const db::RowSet antes = AbreCompraTotal(d.db, CentralDb::filtro(), PeriodoCentral::Ultimas);
    EXPECT_EQ(antes.columns, QStringList({u"TOTAL_PESO"_s, u"TOTAL_MONETARIO"_s, u"DATA"_s,
                                          u"COD_PED"_s, u"CPG"_s, u"APELIDO_TIPO_MOVTO"_s}));
    EXPECT_EQ(antes.value(0, u"TOTAL_PESO"_s).toDouble(), 11.0);
    EXPECT_EQ(antes.value(0, u"DATA"_s).toDateTime(), QDateTime(QDate(2026, 3, 1), QTime(9, 0)));
    EXPECT_EQ(antes.value(0, u"CPG"_s).toString(), u"30 DIAS"_s);
    EXPECT_EQ(antes.value(0, u"APELIDO_TIPO_MOVTO"_s).toString(), u"VENDA"_s);
}

TEST(CentralCliente, ProductCurveSumsTheVisitsItemsHighestValueFirst)
{
    CentralDb d;
    const db::RowSet antes = AbreCurvaABC(d.db, CentralDb::filtro(), PeriodoCentral::Ultimas);
    EXPECT_EQ(antes.columns, QStringList({u"COD_PROD"_s, u"DESCRICAO"_s, u"PRECO_MEDIO"_s,
                                          u"TOTAL_QTD"_s, u"TOTAL_PESO"_s, u"TOTAL_MONETARIO"_s}));
    ASSERT_EQ(antes.size(), 2);
    // Product 10 is summed over orders 1 and 2: 2 + 4 = 6 units at 5.00 make 30.0, and 6 units of
    // weight 5 also make 30.0.
    EXPECT_EQ(antes.rows[0], QVariantList({10, u"ARROZ 5KG"_s, 5.0, 6.0, 30.0, 30.0}));
    EXPECT_EQ(antes.rows[1], QVariantList({20, u"FEIJAO 1KG"_s, 4.0, 1.0, 1.0, 4.0}));

    // The curve takes every movement type: orders 5 and 6.
    const db::RowSet depois = AbreCurvaABC(d.db, CentralDb::filtro(0, 2), PeriodoCentral::Proximas);
    // Products 10 and 30 tie at 15.0 (3 * 5 and 2 * 7.50), and the lower code is expected first.
    EXPECT_EQ(coluna(depois, u"COD_PROD"_s), QVariantList({10, 30, 20}));
    EXPECT_EQ(coluna(depois, u"TOTAL_MONETARIO"_s), QVariantList({15.0, 15.0, 6.0}));
}

TEST(CentralCliente, VariationAgainstTheCurveBeforeTheBaseDate)
{
    CentralDb d;
    const db::RowSet antes = AbreCurvaABC(d.db, CentralDb::filtro(), PeriodoCentral::Ultimas);
    db::RowSet depois = AbreCurvaABC(d.db, CentralDb::filtro(), PeriodoCentral::Proximas);
    CalculaVariacoes(antes, depois);
    // Listed in the row order of the later curve. Product 10 falls from 30 to 15 in value and from
    // 6 to 3 in quantity, both -50; product 20 rises from 4 to 6 in value, 50, with its quantity
    // unchanged at 1.
    struct Caso {
        int produto;
        double valor;
        double qtd;
    } casos[] = {
        {10, -50.0, -50.0},
        {30, 100.0, 100.0}, // bought only after the base date
        {20, 50.0, 0.0},
    };
    ASSERT_EQ(depois.size(), 3);
    for (qsizetype i = 0; i < depois.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(depois.value(i, u"COD_PROD"_s).toInt(), casos[i].produto);
        EXPECT_EQ(depois.value(i, u"VAR_TOTAL_MONETARIO"_s).toDouble(), casos[i].valor);
        EXPECT_EQ(depois.value(i, u"VAR_TOTAL_QTD"_s).toDouble(), casos[i].qtd);
    }
}

TEST(CentralCliente, VariationOverAZeroOrMissingTotalIsAHundred)
{
    const QStringList colunas{u"COD_PROD"_s, u"TOTAL_QTD"_s, u"TOTAL_MONETARIO"_s};
    // Each total is judged separately: product 2 had value 0, which gives 100, but its quantity
    // goes from 3 to 4, which gives 33.33. Product 3 goes from 9 to 10 in value, 11.11 after
    // rounding to two decimals.
    db::RowSet antes{colunas, {{1, 0.0, 0.0}, {2, 3.0, 0.0}, {3, 3.0, 9.0}}};
    db::RowSet depois{colunas, {{1, 2.0, 8.0}, {2, 4.0, 1.0}, {3, 1.0, 10.0}, {4, 1.0, 1.0}}};
    CalculaVariacoes(antes, depois);
    const QVariantList valor{100.0, 100.0, 11.11, 100.0};
    const QVariantList qtd{100.0, 33.33, -66.67, 100.0};
    EXPECT_EQ(coluna(depois, u"VAR_TOTAL_MONETARIO"_s), valor);
    EXPECT_EQ(coluna(depois, u"VAR_TOTAL_QTD"_s), qtd);

    db::RowSet semAntes{colunas, {{5, 1.0, 1.0}}};
    CalculaVariacoes(db::RowSet{colunas, {}}, semAntes);
    // mid(3) skips the three original columns and leaves the two that were appended.
    EXPECT_EQ(semAntes.rows[0].mid(3), QVariantList({100.0, 100.0}));
}

TEST(CentralCliente, AveragesAndTheirChange)
{
    const QStringList colunas{u"TOTAL_MONETARIO"_s};
    EXPECT_EQ(MediaComprasPorPedido(db::RowSet{colunas, {}}), 0.0);
    // 30.01 / 2 is 15.005, rounded to 15.01.
    EXPECT_EQ(MediaComprasPorPedido(db::RowSet{colunas, {{10.0}, {20.01}}}), 15.01);

    // Unlike the product variation, a previous average of 0 gives a change of 0. An unchanged
    // average takes the word for a rise, whose leading space is part of the expected text.
    struct Caso {
        double antes, depois, variacao;
        QString palavra;
    } casos[] = {
        {10.0, 10.0, 0.0, u" Acréscimo"_s},   {0.0, 5.0, 0.0, u" Acréscimo"_s},
        {20.0, 15.0, -25.0, u"Decréscimo"_s}, {3.0, 4.0, 33.33, u" Acréscimo"_s},
        {3.0, 0.0, -100.0, u"Decréscimo"_s},
    };
    for (const Caso &c : casos) {
        const ComparacaoMedias m = ComparaMedias(c.antes, c.depois);
        EXPECT_EQ(m.variacao, c.variacao) << c.antes << " " << c.depois;
        EXPECT_EQ(m.palavra, c.palavra) << c.antes << " " << c.depois;
    }
}

TEST(CentralCliente, VisitsCountAndChartPages)
{
    // The count is kept between 3 and 15: 2 is raised to 3, 7 stays and 40 is lowered to 15.
    const std::pair<const char *, int> quantidades[] = {{"", 3},  {"0", 3},   {"2", 3},
                                                        {"7", 7}, {"15", 15}, {"40", 15}};
    for (const auto &[texto, n] : quantidades)
        EXPECT_EQ(QuantidadeFrequencia(QString::fromLatin1(texto)), n) << texto;
    // A page holds 15 points and a part-filled one counts, so 16 needs 2 pages and 31 needs 3; no
    // points still give 1 page.
    const std::pair<int, int> paginas[] = {{0, 1}, {1, 1}, {15, 1}, {16, 2}, {31, 3}};
    for (const auto &[pontos, n] : paginas)
        EXPECT_EQ(PaginasGrafico(pontos), n) << pontos;
}
