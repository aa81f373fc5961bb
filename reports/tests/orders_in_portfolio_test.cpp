// Orders in portfolio: the open and in-process orders of the period by movement type, class,
// supplier and blocks, per order, per product and summed per city, itinerary and seller; the
// situations bound as letters; the five layouts printed; the period read through an index.
#include "framework/db/statement_recorder.h"
#include "framework/report/page_dump.h"
#include "framework/testing/statement_plans.h"
#include "logistics/logistics_schema.h"
#include "reports/orders_in_portfolio.h"
#include "reports/tests/vendas_fixture.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::reports;
using namespace Qt::StringLiterals;

namespace {

// ARROZ (1, class 1, supplier 100, 5 kg net, 6 kg gross) and FEIJAO (2, class 2, supplier 200,
// 1 and 1,5 kg). Order 1 (open, ALFA of SANTOS and itinerary NORTE, ANA, VENDA): 2 ARROZ for 20
// at cost 6 and 1 FEIJAO for 8 at cost 4. Order 2 (in process, BETA of ARARAS and SUL, BRUNO,
// BONIF): 1 ARROZ for 10 at cost 6. Order 5 (open, BETA, ANA, held by its movement type):
// 2 FEIJAO for 16. Order 3 is invoiced and order 4 a return: neither is in the portfolio.
struct Carteira : ::testing::Test, reports::testing::VendasFixture {
    // Logistics is registered for the itineraries, which the customers and one of the summaries
    // refer to.
    Carteira()
        : VendasFixture({app::registerAppSchema, commercial::registerCommercialSchema,
                         stock::registerStockSchema, sales::registerSalesSchema,
                         purchasing::registerPurchasingSchema,
                         logistics::registerLogisticsSchema, reports::registerReportsSchema})
    {
        db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO) VALUES (1, 1, 'SANTOS'),"
                " (1, 2, 'ARARAS')"_s);
        db.exec(u"INSERT INTO LG_ITINERARIO (COD_EMP, ITNCOD, ITNDES) VALUES (1, 1, 'NORTE'),"
                " (1, 2, 'SUL')"_s);
        // The customers already exist from the base fixture; these updates only place them in a
        // city and an itinerary, and would change nothing, without an error, if the codes did not
        // match.
        db.exec(u"UPDATE TCLIENTES SET CIDADE = 1, ITNCOD = 1 WHERE COD_CLI = 10"_s);
        db.exec(u"UPDATE TCLIENTES SET CIDADE = 2, ITNCOD = 2 WHERE COD_CLI = 11"_s);
        db.exec(u"INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO) VALUES (1, 3, '28 DIAS')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, CLASSE, COD_FORN,"
                " PESO_LIQ, PESO_BRUTO) VALUES (1, 1, 'ARROZ', 'FD', 1, 100, 5, 6),"
                " (1, 2, 'FEIJAO', 'KG', 2, 200, 1, 1.5)"_s);
        // The order's own value repeats the sum of its items, 20 + 8. No items are asked of
        // pedido, since itemCusto adds them with price and cost.
        pedido({.codigo = 1, .data = dia(5), .valor = 28, .situacao = u"A"_s, .itens = 0});
        itemCusto(1, 1, 1, 2, 10, 20, 6);
        itemCusto(1, 2, 2, 1, 8, 8, 4);
        // The only order with type 2, situation P and seller 7, so each of those filters can be
        // told apart by its 10 of value.
        pedido({.codigo = 2, .data = dia(6), .valor = 10, .vendedor = 7, .cliente = 11,
                .tipoMovto = 2, .situacao = u"P"_s, .itens = 0});
        itemCusto(2, 1, 1, 1, 10, 10, 6);
        // Its 9 ARROZ for 90 are far above the rest, so if this order were let in the ARROZ total
        // would jump from 30 to 120.
        pedido({.codigo = 3, .data = dia(6), .situacao = u"F"_s, .itens = 0});
        itemCusto(3, 1, 1, 9, 10, 90, 6);
        // Open like order 1, so only its movement type 3, absent from the list in marco(), keeps
        // it out.
        pedido({.codigo = 4, .data = dia(6), .tipoMovto = 3, .situacao = u"A"_s, .itens = 0});
        itemCusto(4, 1, 1, 9, 10, 90, 6);
        pedido({.codigo = 5, .data = dia(7), .valor = 16, .cliente = 11, .situacao = u"A"_s,
                .itens = 0});
        itemCusto(5, 1, 2, 2, 8, 16, 4);
        db.exec(u"UPDATE PV_PEDIDO SET COD_PAGTO = 3, OBS = 'ENTREGAR CEDO' WHERE COD_PED = 1"_s);
        // The one order with this block, which the "held by the type" case must find alone.
        db.exec(u"UPDATE PV_PEDIDO SET PED_BLOQUEADO_TPMOVTO = 'S' WHERE COD_PED = 5"_s);
    }
    // Nothing is computed here: the caller must pass a total that agrees with quantity times unit
    // price. The cost is per unit, so order 1 costs 2 x 6 + 1 x 4 = 16.
    void itemCusto(int pedido, int item, int produto, double qtd, double unit, double total,
                   double custo)
    {
        db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, VR_UNIT,"
                " VR_TOTAL, VR_CUSTO) VALUES (1, ?, ?, ?, ?, ?, ?, ?)"_s,
                {pedido, item, QString::number(produto), qtd, unit, total, custo});
    }
    // March 2024 of company 1, with both types and both situations of the portfolio. The lists are
    // written in parentheses, the situations as quoted letters.
    static PedidosEmCarteiraResumoArgs marco()
    {
        PedidosEmCarteiraResumoArgs a;
        a.PCOD_EMP = 1;
        a.PDATA_INI = QDate(2024, 3, 1);
        a.PDATA_FIM = QDate(2024, 3, 31);
        a.PTIPOMOVTO = u"(1,2)"_s;
        a.PSITUACAO = u"('A','P')"_s;
        return a;
    }
};

// One column as texts, in row order, so that a comparison checks the sorting along with the
// values.
QStringList coluna(const db::RowSet &r, const QString &c)
{
    QStringList out;
    for (qsizetype i = 0; i < r.size(); ++i)
        out << r.value(i, c).toString();
    return out;
}

} // namespace

TEST_F(Carteira, TheAnalyticListsEachOrdersCountedItems)
{
    PRC_ERP_PEDIDOS_EM_CARTEIRA_ANALITICO_Args a;
    // Assigning through the shared base copies only the filters common to both argument types;
    // what the analytic type adds keeps its defaults.
    static_cast<PedidosEmCarteiraArgs &>(a) = marco();
    const db::RowSet r = PRC_ERP_PEDIDOS_EM_CARTEIRA_ANALITICO(db, a);
    // One row per item: order 1 appears twice for its two products.
    EXPECT_EQ(coluna(r, u"COD_PED"_s), (QStringList{u"1"_s, u"1"_s, u"2"_s, u"5"_s}));
    EXPECT_EQ(r.value(0, u"CLIENTE"_s).toString(), u"10 - ALFA"_s);
    EXPECT_EQ(r.value(0, u"COND_PAGTO"_s).toString(), u"3 - 28 DIAS"_s);
    EXPECT_EQ(r.value(0, u"VENDEDOR"_s).toString(), u"5 - ANA"_s);
    EXPECT_EQ(r.value(1, u"OBS"_s).toString(), u"ENTREGAR CEDO"_s) << "repeated on each item";
    // The product is written as code, dash and description; only what follows the first separator
    // is compared, so the way the code is written is not fixed here.
    EXPECT_EQ(r.value(1, u"PRODUTO"_s).toString().section(u" - "_s, 1), u"FEIJAO"_s);
    // With 1 the customer is shown as ALFA LTDA instead of ALFA, the code staying in front.
    a.PTIPO_NOME = 1;
    EXPECT_EQ(PRC_ERP_PEDIDOS_EM_CARTEIRA_ANALITICO(db, a).value(0, u"CLIENTE"_s).toString(),
              u"10 - ALFA LTDA"_s);
}

TEST_F(Carteira, TheFiltersChooseTheOrdersAndItems)
{
    struct Caso {
        const char *nome;
        // A plain function pointer, so the lambdas in the table cannot capture anything and each
        // works only on the arguments it is given.
        void (*muda)(PedidosEmCarteiraResumoArgs &);
        QStringList produtos; // the synthetic layout's descriptions
        QStringList totais;
    };
    // In the first case ARROZ sums 20 + 10 of orders 1 and 2 and FEIJAO 8 + 16 of orders 1 and 5.
    // Open only drops order 2, taking ARROZ to 20. An empty list of types selects nothing, rather
    // than lifting the filter.
    const Caso casos[] = {
        {"open and in process", [](PedidosEmCarteiraResumoArgs &) {}, {u"ARROZ"_s, u"FEIJAO"_s},
         {u"30"_s, u"24"_s}},
        {"open only", [](PedidosEmCarteiraResumoArgs &a) { a.PSITUACAO = u"('A')"_s; },
         {u"ARROZ"_s, u"FEIJAO"_s}, {u"20"_s, u"24"_s}},
        {"class 2", [](PedidosEmCarteiraResumoArgs &a) { a.PCLASSE = u"(2)"_s; }, {u"FEIJAO"_s},
         {u"24"_s}},
        {"supplier 100", [](PedidosEmCarteiraResumoArgs &a) { a.PFORNECEDOR = 100; },
         {u"ARROZ"_s}, {u"30"_s}},
        {"held by the type", [](PedidosEmCarteiraResumoArgs &a) { a.PBLOQ_TIPO_MOVTO = u"S"_s; },
         {u"FEIJAO"_s}, {u"16"_s}},
        {"seller 7", [](PedidosEmCarteiraResumoArgs &a) { a.PVENDEDOR = 7; }, {u"ARROZ"_s},
         {u"10"_s}},
        {"no type listed", [](PedidosEmCarteiraResumoArgs &a) { a.PTIPOMOVTO = u"()"_s; }, {},
         {}},
    };
    for (const Caso &c : casos) {
        PedidosEmCarteiraResumoArgs a = marco();
        c.muda(a);
        const db::RowSet r = PRC_ERP_PEDIDOS_EM_CARTEIRA_SINTETICO(db, a);
        QStringList produtos;
        for (const QString &p : coluna(r, u"PRODUTO"_s))
            produtos << p.section(u" - "_s, 1);
        EXPECT_EQ(produtos, c.produtos) << c.nome;
        EXPECT_EQ(coluna(r, u"VR_TOTAL"_s), c.totais) << c.nome;
    }
    auto invalida = marco();
    // The text has to be a list of quoted letters and nothing more; with anything after the list
    // the call throws instead of returning rows.
    invalida.PSITUACAO = u"('A') OR 1=1"_s;
    EXPECT_THROW(PRC_ERP_PEDIDOS_EM_CARTEIRA_SINTETICO(db, invalida), std::exception);
}

TEST_F(Carteira, TheSituationsTravelAsBoundLetters)
{
    db::StatementRecorder gravador;
    db.setStatementRecorder(&gravador);
    PRC_ERP_PEDIDOS_EM_CARTEIRA_SINTETICO(db, marco());
    db.setStatementRecorder(nullptr);
    // Without this flag the test would pass with nothing checked if no recorded statement read the
    // orders under that text.
    bool visto = false;
    for (const db::RecordedStatement &s : gravador.statements())
        if (s.sql.contains(u"FROM PV_PEDIDO P"_s)) {
            visto = true;
            // The letters may not stand in the SQL text; they have to be among the values recorded
            // with the statement.
            EXPECT_FALSE(s.sql.contains(u"'A'"_s)) << s.sql.toStdString();
            EXPECT_TRUE(s.firstValues.contains(u"A"_s));
            EXPECT_TRUE(s.firstValues.contains(u"P"_s));
        }
    EXPECT_TRUE(visto);
}

TEST_F(Carteira, TheSummariesShareAndOrderAsAsked)
{
    auto a = marco();
    db::RowSet r = PRC_ERP_PEDIDOS_EM_CARTEIRA_CIDADE(db, a);
    // SANTOS: order 1, 28 of value, 11 kg net, 13,5 gross, cost 16; ARARAS: orders 2 and 5,
    // 26 of value, 7 kg net, 9 gross, cost 14. The whole: 18 kg, 54.
    EXPECT_EQ(coluna(r, u"CIDADE"_s), (QStringList{u"SANTOS"_s, u"ARARAS"_s}));
    // Orders are counted, not items: SANTOS has two items but a single order.
    EXPECT_EQ(coluna(r, u"QTD_PEDIDOS"_s), (QStringList{u"1"_s, u"2"_s}));
    EXPECT_DOUBLE_EQ(r.value(0, u"PESO_LIQ"_s).toDouble(), 11);
    EXPECT_DOUBLE_EQ(r.value(0, u"PESO_BRUTO"_s).toDouble(), 13.5);
    // Each share is taken over the whole report: 11 of 18 kg is about 61,1 %, and 26 of 54 in
    // value about 48,1 %.
    EXPECT_NEAR(r.value(0, u"REP_PESO"_s).toDouble(), 11.0 / 18 * 100, 1e-9);
    EXPECT_NEAR(r.value(1, u"REP_VALOR"_s).toDouble(), 26.0 / 54 * 100, 1e-9);
    // Profitability is profit over value, not over cost: (28 - 16) / 28.
    EXPECT_NEAR(r.value(0, u"RENT"_s).toDouble(), 12.0 / 28 * 100, 1e-9);
    // Turns the cities to ascending names. The setting stays in the arguments for the two sorts
    // that follow, and those still come out largest first.
    a.PTIPO_ORDEM = 1;
    EXPECT_EQ(coluna(PRC_ERP_PEDIDOS_EM_CARTEIRA_CIDADE(db, a), u"CIDADE"_s),
              (QStringList{u"ARARAS"_s, u"SANTOS"_s}));
    a.PORDENACAO = 1; // net weight, descending
    EXPECT_EQ(coluna(PRC_ERP_PEDIDOS_EM_CARTEIRA_CIDADE(db, a), u"CIDADE"_s),
              (QStringList{u"SANTOS"_s, u"ARARAS"_s}));
    a.PORDENACAO = 3; // profitability: SANTOS 42,9 %, ARARAS 46,2 %
    EXPECT_EQ(coluna(PRC_ERP_PEDIDOS_EM_CARTEIRA_CIDADE(db, a), u"CIDADE"_s),
              (QStringList{u"ARARAS"_s, u"SANTOS"_s}));
    // With the same untouched arguments the itineraries are expected in ascending name order,
    // unlike the cities above and the sellers below.
    EXPECT_EQ(coluna(PRC_ERP_PEDIDOS_EM_CARTEIRA_ITINERARIO(db, marco()), u"ITINERARIO"_s),
              (QStringList{u"NORTE"_s, u"SUL"_s}));
    r = PRC_ERP_PEDIDOS_EM_CARTEIRA_VENDEDOR(db, marco());
    EXPECT_EQ(coluna(r, u"VENDEDOR"_s), (QStringList{u"BRUNO"_s, u"ANA"_s}));
    // BRUNO has order 2 only; ANA has orders 1 and 5.
    EXPECT_EQ(coluna(r, u"QTD_PEDIDOS"_s), (QStringList{u"1"_s, u"2"_s}));
}

TEST_F(Carteira, EveryLayoutPrintsItsTitleAndTotals)
{
    // The header takes finished texts: the situations and types named here are printed as given
    // and are not derived from the filters of the rows.
    const CabecalhoCarteira cab{.filial = u"000-TODAS"_s,
                                .vendedor = u"000-TODOS"_s,
                                .tiposMovto = u"001-VENDA,002-BONIF"_s,
                                .situacoes = u"ABERTOS,PROCESSO DE SEPARAÇÃO"_s,
                                .fornecedor = u"000-TODOS"_s,
                                .ini = QDate(2024, 3, 1),
                                .fim = QDate(2024, 3, 31),
                                .emissao = QDateTime(QDate(2024, 3, 25), QTime(9, 30))};
    PRC_ERP_PEDIDOS_EM_CARTEIRA_ANALITICO_Args an;
    static_cast<PedidosEmCarteiraArgs &>(an) = marco();
    // Rows and layout must be paired, since each query returns its own columns: products in one,
    // cities or sellers in another.
    struct Caso {
        LayoutCarteira layout;
        db::RowSet rows;
        QStringList textos;
    };
    // The whole portfolio is 28 + 10 + 16 = 54 in three orders; the city layout also totals the
    // net weight, 11 + 7 = 18, and the gross, 13,5 + 9 = 22,5.
    const Caso casos[] = {
        {LayoutCarteira::Analitico, PRC_ERP_PEDIDOS_EM_CARTEIRA_ANALITICO(db, an),
         {u"Pedidos em Carteira - Analítico"_s, u"Cond.Pagto."_s, u"ENTREGAR CEDO"_s,
          u"Total Geral:"_s, u"54,00"_s}},
        {LayoutCarteira::Sintetico, PRC_ERP_PEDIDOS_EM_CARTEIRA_SINTETICO(db, marco()),
         {u"Pedidos em Carteira - Sintético"_s, u"Vr.Unit.Médio"_s, u"54,00"_s}},
        {LayoutCarteira::Cidade, PRC_ERP_PEDIDOS_EM_CARTEIRA_CIDADE(db, marco()),
         {u"Pedidos em Carteira - Cidades"_s, u"%Rep.Peso"_s, u"Totais...:"_s, u"3"_s,
          u"54,00"_s, u"18,000"_s, u"22,500"_s}},
        {LayoutCarteira::Itinerario, PRC_ERP_PEDIDOS_EM_CARTEIRA_ITINERARIO(db, marco()),
         {u"Pedidos em Carteira - Itinerário"_s, u"Itinerário"_s, u"NORTE"_s}},
        {LayoutCarteira::Vendedor, PRC_ERP_PEDIDOS_EM_CARTEIRA_VENDEDOR(db, marco()),
         {u"Pedidos em Carteira - Vendedor"_s, u"Vendedor"_s, u"BRUNO"_s}},
    };
    for (const Caso &c : casos) {
        const QString dump = report::dumpPages(DesenhaPedidosEmCarteira(c.rows, c.layout, cab));
        // The two header texts are added to every case, so the filters are checked on all the
        // layouts and not just on one.
        for (const QString &t : c.textos + QStringList{u"Situação  : ABERTOS,PROCESSO DE SEPARAÇÃO"_s,
                                                       u"Fornecedor: 000-TODOS"_s})
            EXPECT_TRUE(dump.contains(u"text "_s + t + u"\n"_s))
                << t.toStdString() << "\n" << dump.toStdString();
    }
}

TEST_F(Carteira, ThePeriodIsReadThroughAnIndex)
{
    // Of these forty-one open orders only 14, 26, 38 and 50 fall in March, so most lie outside the
    // period asked.
    for (int i = 10; i <= 50; ++i)
        pedido({.codigo = i, .data = dia(1 + i % 28, 1 + i % 12), .situacao = u"A"_s});
    db::StatementRecorder gravador;
    db.setStatementRecorder(&gravador);
    // Both date choices are run, each with the credit block filter set; the rows are ignored and
    // only the statements are kept for the check.
    for (const int tipoData : {0, 1}) {
        auto a = marco();
        a.PTIPODATA = tipoData;
        a.PBLOQ_REG_CRED = u"S"_s;
        PRC_ERP_PEDIDOS_EM_CARTEIRA_VENDEDOR(db, a);
    }
    // The recorder is a local and the connection is not, so the link is cut before the plans are
    // examined on that same connection.
    db.setStatementRecorder(nullptr);
    // An empty list passes; otherwise each whole read is reported with its plan and SQL, which
    // shows the date choice it came from.
    for (const tarvo::testing::PlanScan &s :
         tarvo::testing::ScansOfBigTables(db, gravador.statements()))
        ADD_FAILURE() << "reads " << s.table.toStdString() << " whole ("
                      << s.planLine.toStdString() << ")\n  "
                      << tarvo::testing::OneLine(s.sql).toStdString();
}
