// The production analyses: the year's production and loss by month of a post, the loss
// statistics of each product against its post, the charts built from their rows and the prints.

#include "production/analises_producao.h"

#include "producao_fixture.h"

#include "framework/report/page_dump.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::production;
using namespace tarvo::production::testing;
using namespace Qt::StringLiterals;

namespace {

// Adds to the shared fixture a product, two plans and a short way to record production, so each
// test states only the numbers it is about.
struct Fixture : ProducaoFixture {
    // Gives each record its own COD_APONT within a test, also across companies.
    int proximo = 1;
    Fixture()
    {
        produto(10, u"PAO DE QUEIJO"_s, u"04"_s, 2);
        // Plan 9 is the default of the records below; 11 serves as the other plan, whose records a
        // filter by plan must leave out.
        for (int plano : {9, 11})
            db.exec(u"INSERT INTO PCP_PLANO_PRODUCAO (COD_EMP, COD_DIV, COD_PLANO_PROD,"
                    " DESC_PLANO_PROD) VALUES (1, 1, ?, ?)"_s,
                    {plano, u"PLANO %1"_s.arg(plano)});
    }
    // A record of the post and plan on that day: one item with its loss and one input.
    void apontamento(const QDate &dia, int prod, double produzido, double perda, int posto = 1,
                     int plano = 9, double perdaInsumo = 0, int empresa = 1)
    {
        // The same code ties the header, its item and its input together.
        const int cod = proximo++;
        // The time is in the afternoon, so a filter that compared a last day at midnight would
        // lose that day's records.
        db.exec(u"INSERT INTO PCP_APONTAMENTO_PRODUCAO (COD_EMP, COD_DIV, COD_APONT,"
                " COD_PLANO_PROD, COD_POSTO, DT_HR_APONT) VALUES (?, 1, ?, ?, ?, ?)"_s,
                {empresa, cod, plano, posto, QDateTime(dia, QTime(14, 30))});
        db.exec(u"INSERT INTO PCP_APONTAMENTO_PRODUCAO_ITENS (COD_EMP, COD_DIV, COD_APONT,"
                " COD_PROD, UNID, QTD_PROD_LIQ, QTD_PERDA) VALUES (?, 1, ?, ?, 'KG', ?, ?)"_s,
                {empresa, cod, prod, produzido, perda});
        // The input is product 30 in every record, with a quantity of 1; only its loss varies, and
        // it is 0 unless a test sets it.
        db.exec(u"INSERT INTO PCP_APONTAMENTO_PRODUCAO_INSUMOS (COD_EMP, COD_DIV, COD_APONT,"
                " COD_APONT_PROD, COD_PROD, UNID, QTD, PERDA) VALUES (?, 1, ?, ?, 30, 'KG', 1,"
                " ?)"_s,
                {empresa, cod, prod, perdaInsumo});
    }
};

// Puts the twelve month columns of one row in calendar order, so a test can compare a whole year
// at once.
QList<double> meses(const db::RowSet &r, qsizetype linha)
{
    QList<double> v;
    for (const char16_t *m : {u"JANEIRO", u"FEVEREIRO", u"MARCO", u"ABRIL", u"MAIO", u"JUNHO",
                              u"JULHO", u"AGOSTO", u"SETEMBRO", u"OUTUBRO", u"NOVEMBRO",
                              u"DEZEMBRO"})
        v << r.value(linha, QString::fromUtf16(m)).toDouble();
    return v;
}

} // namespace

TEST(AnalisesProducao, TheEvolutionSumsTheChosenYearByMonth)
{
    Fixture f;
    // The first and last days of March are both used, so a month cut short at either end would
    // change the sum.
    f.apontamento(QDate(2024, 3, 1), 10, 10, 1);
    f.apontamento(QDate(2024, 3, 31), 10, 2.9, 0.5);
    f.apontamento(QDate(2024, 5, 10), 10, 5, 2);
    // This record belongs to plan 11 and is still expected in the result: the evolution is chosen
    // by company, year and post, not by plan.
    f.apontamento(QDate(2024, 5, 11), 20, 7, 0, 1, 11);
    // Another year, another post, another company: not counted.
    f.apontamento(QDate(2023, 3, 10), 10, 100, 100);
    // The first day of the next year checks the year's upper limit.
    f.apontamento(QDate(2025, 1, 1), 10, 100, 100);
    f.apontamento(QDate(2024, 3, 10), 10, 100, 100, 2);
    f.apontamento(QDate(2024, 3, 10), 10, 100, 100, 1, 9, 0, 2);

    const db::RowSet r = PRC_ERP_PCP_EVOL_PROD(f.db, 1, 2024, 0, 1);
    // One row per product, 10 and 20; the large quantities of 100 would stand out in the sums if
    // one of the excluded records slipped in.
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r.value(0, u"COD_PROD"_s).toInt(), 10);
    EXPECT_EQ(r.value(0, u"PROD_DESC"_s).toString(), u"PAO DE QUEIJO"_s);
    EXPECT_EQ(r.value(0, u"PT_DESC"_s).toString(), u"FORNO"_s);
    EXPECT_EQ(r.value(0, u"COD_POSTO"_s).toInt(), 1);
    EXPECT_EQ(r.value(0, u"COD_DIV"_s).toInt(), 1);
    // March is 10 + 2.9 = 12.9 and May is 5; the losses of the same records take no part in it.
    EXPECT_EQ(meses(r, 0), (QList<double>{0, 0, 12.9, 0, 5, 0, 0, 0, 0, 0, 0, 0}));
    // 12.9 + 5 = 17.9, compared with a tolerance because the sum is in floating point.
    EXPECT_NEAR(r.value(0, u"ACUM"_s).toDouble(), 17.9, 1e-9);
    EXPECT_EQ(r.value(1, u"COD_PROD"_s).toInt(), 20);

    // Twelve points a product, 12.9 charted as 12, ten months at zero.
    const report::Chart c = GraficoEvolucao(r, u"Produção mensal por produto"_s);
    EXPECT_EQ(c.kind, report::ChartKind::Lines);
    EXPECT_EQ(c.categories.join(u','), u"1,2,3,4,5,6,7,8,9,10,11,12"_s);
    ASSERT_EQ(c.series.size(), 2);
    EXPECT_EQ(c.series[0].name, u"PAO DE QUEIJO"_s);
    // The chart drops the decimals without rounding: 12.9 would round to 13 but is charted as 12,
    // while the table's row keeps 12.9.
    EXPECT_EQ(c.series[0].values, (QList<double>{0, 0, 12, 0, 5, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(c.series[0].values.count(0.0), 10);

    // A year without records gives no rows at all, not rows filled with zeros.
    EXPECT_TRUE(PRC_ERP_PCP_EVOL_PROD(f.db, 1, 2022, 0, 1).isEmpty());
}

TEST(AnalisesProducao, TheLossEvolutionTakesProductsOrInputs)
{
    Fixture f;
    // Each record has a loss on its item and a different one on its input, so the two kinds cannot
    // be confused in the result.
    f.apontamento(QDate(2024, 2, 5), 10, 10, 1.5, 1, 9, 0.25);
    f.apontamento(QDate(2024, 2, 6), 20, 10, 2, 1, 9, 0.5);
    struct Caso {
        int tipo;
        QList<int> produtos;
        double fevereiro;
    };
    // Kind 0 gives a row per product made, the first being product 10 with 1.5. Kind 1 gives the
    // inputs: both records used product 30, so its single row adds 0.25 + 0.5 = 0.75.
    for (const Caso &c : {Caso{0, {10, 20}, 1.5}, Caso{1, {30}, 0.75}}) {
        SCOPED_TRACE(c.tipo);
        const db::RowSet r = PRC_ERP_PCP_EVOL_PERDA(
            f.db, {.PCOD_EMP = 1, .PANO = 2024, .PMOD_EXB = 1, .PCOD_POSTO = 1,
                   .PTIPO_PROD = c.tipo});
        QList<int> produtos;
        for (qsizetype i = 0; i < r.size(); ++i)
            produtos << r.value(i, u"COD_PROD"_s).toInt();
        EXPECT_EQ(produtos, c.produtos);
        EXPECT_DOUBLE_EQ(r.value(0, u"FEVEREIRO"_s).toDouble(), c.fevereiro);
    }
}

TEST(AnalisesProducao, TheEvolutionPrintsTheTableThenTheChart)
{
    Fixture f;
    // A quantity above a thousand with decimals shows both forms in one print: 1.234,50 in the
    // table and 1234 in the chart.
    f.apontamento(QDate(2024, 3, 1), 10, 1234.5, 1);
    const db::RowSet r = PRC_ERP_PCP_EVOL_PROD(f.db, 1, 2024, 1, 1);
    const QString d = report::dumpPages(ImprimeEvolucao(
        r, 0, 2024, EvolucaoProducao(), {QDateTime(kHoje, QTime(9, 0)), u"ANA"_s}));
    for (const QString &t : {u" text :: Evolução da Produção ::"_s, u" text Ano : 2024"_s,
                             u" text Filial : 1"_s, u" text Posto de Trabalho  : FORNO"_s,
                             u" text Filtro por Produto : PAO DE QUEIJO"_s, u" text JAN/2024"_s,
                             u" text TOTAL/2024"_s, u" text UNIDADE:"_s, u" text 1.234,50"_s,
                             u"2 10.0 "_s, u" text :: Gráfico Evolução da Produção ::"_s,
                             u" Produção mensal por produto | lines | 1;2;3;4;5;6;7;8;9;10;11;12\n"
                             "  PAO DE QUEIJO: 0; 0; 1234; 0; 0; 0; 0; 0; 0; 0; 0; 0\n"_s})
        EXPECT_TRUE(d.contains(t)) << t.toStdString() << "\n" << d.toStdString();
}

TEST(AnalisesProducao, LossStatisticsSetEachProductAgainstItsPost)
{
    Fixture f;
    // In plan 9 and March, product 10 loses 2 + 1 = 3 and product 20 loses 6, so post 1 loses 9;
    // product 40 alone makes up the 4 of post 2.
    f.apontamento(QDate(2024, 3, 1), 10, 10, 2);
    f.apontamento(QDate(2024, 3, 2), 10, 10, 1);
    f.apontamento(QDate(2024, 3, 3), 20, 10, 6);
    f.apontamento(QDate(2024, 3, 3), 40, 10, 4, 2);
    f.apontamento(QDate(2024, 4, 3), 20, 10, 50);             // out of the period
    f.apontamento(QDate(2024, 3, 3), 20, 10, 70, 1, 11);      // another plan
    f.apontamento(QDate(2024, 3, 3), 10, 10, 90, 1, 9, 0, 2); // another company

    // Runs the analysis for company 1, plan 9 and March, with the ordering or post of the case,
    // and turns each row into a short text that can be compared as a list.
    const auto linhas = [&](PRC_ERP_PCP_EST_PERDA_Args a) {
        a.PCOD_EMP = 1;
        a.PCOD_PLANO_PROD = 9;
        a.PDT_INI = QDate(2024, 3, 1);
        a.PDT_FIM = QDate(2024, 3, 31);
        a.PDT_ATIVO = 1;
        const db::RowSet r = PRC_ERP_PCP_EST_PERDA(f.db, a);
        QStringList out;
        // The text reads post, product, product's loss / post's loss, and the difference. The dash
        // is part of the pattern and not a sign: 3/9 -6 means that the other products of the post
        // lost 6.
        for (qsizetype i = 0; i < r.size(); ++i)
            out << u"%1 %2 %3/%4 -%5"_s.arg(r.value(i, u"COD_POSTO"_s).toString(),
                                            r.value(i, u"COD_PROD"_s).toString(),
                                            QString::number(r.value(i, u"QTD_PERDA_ACUM"_s).toDouble()),
                                            QString::number(r.value(i, u"SOMA_QTD_PERDA_ACUM"_s).toDouble()),
                                            QString::number(r.value(i, u"PERDA_MENOS_ACUM"_s).toDouble()));
        return out;
    };
    struct Caso {
        const char *nome;
        PRC_ERP_PCP_EST_PERDA_Args a;
        QStringList esperado;
    };
    // Without options the rows rise by the product's loss: 3, 4, 6. Ordered by the post's loss
    // they rise 4, 9, 9, which brings post 2 to the front, and the tie inside post 1 falls to
    // product 10 before 20.
    const Caso casos[] = {
        {"ascending by product", {}, {u"1 10 3/9 -6"_s, u"2 40 4/4 -0"_s, u"1 20 6/9 -3"_s}},
        {"descending", {.PORDENACAO = 1}, {u"1 20 6/9 -3"_s, u"2 40 4/4 -0"_s, u"1 10 3/9 -6"_s}},
        {"by post first",
         {.PORDENACAO = 1, .PORDE_POSTO = 1},
         {u"1 20 6/9 -3"_s, u"1 10 3/9 -6"_s, u"2 40 4/4 -0"_s}},
        {"by the post's loss", {.PTIPO_ORDEN = 1}, {u"2 40 4/4 -0"_s, u"1 10 3/9 -6"_s, u"1 20 6/9 -3"_s}},
        {"one post", {.PCOD_POSTO = 2}, {u"2 40 4/4 -0"_s}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(linhas(c.a), c.esperado);
    }
    // With no dates given, the April loss of 50 joins product 20. The number of rows stays at
    // three, and product 10 is still first with the smallest loss.
    const db::RowSet r = PRC_ERP_PCP_EST_PERDA(f.db, {.PCOD_EMP = 1, .PCOD_PLANO_PROD = 9});
    EXPECT_EQ(r.size(), 3); // without the period April counts
    EXPECT_EQ(r.value(0, u"PLANO_PRODUCAO"_s).toString(), u"9 - PLANO 9"_s);
    EXPECT_EQ(r.value(0, u"POSTO_TRABALHO"_s).toString(), u"1 - FORNO"_s);
    EXPECT_EQ(r.value(0, u"PRODUTO"_s).toString(), u"10 - PAO DE QUEIJO"_s);
    EXPECT_EQ(r.value(0, u"PLANO_PRODUTO"_s).toString(), u"9 - PLANO 9 / 10 - PAO DE QUEIJO"_s);
}

TEST(AnalisesProducao, TheBarChartIsPagedAndThePieShowsTheRowsShare)
{
    struct Caso {
        qsizetype linhas;
        int porPagina;
        int paginas;
    };
    // A page begun counts as a whole one, so 25 rows by 10 need 3, while exactly 10 need 1. No
    // rows still give one page, and a page size of 0 is treated as 1, so 5 rows give 5 pages.
    for (const Caso &c : {Caso{25, 10, 3}, Caso{5, 2, 3}, Caso{0, 10, 1}, Caso{5, 0, 5},
                          Caso{10, 10, 1}}) {
        SCOPED_TRACE(c.linhas);
        EXPECT_EQ(TotalPaginasGrafico(c.linhas, c.porPagina), c.paginas);
    }
    db::RowSet r;
    r.columns = {u"COD_PROD"_s, u"SOMA_QTD_PERDA_ACUM"_s, u"QTD_PERDA_ACUM"_s,
                 u"PERDA_MENOS_ACUM"_s};
    // The post's loss is 10 in each row, and the product's loss is the row's number, which makes
    // it plain which rows a chart took.
    for (int i = 1; i <= 5; ++i)
        r.rows << QVariantList{i, 10, i, 10 - i};
    // Pages count from 1: with two rows a page, the third starts at the fifth row and holds only
    // that one.
    const report::Chart terceira = GraficoPerdaBarras(r, 3, 2);
    EXPECT_EQ(terceira.categories, QStringList{u"5"_s});
    ASSERT_EQ(terceira.series.size(), 2);
    EXPECT_EQ(terceira.series[0].name, u"Perda Posto"_s);
    EXPECT_EQ(terceira.series[0].values, QList<double>{10});
    EXPECT_EQ(terceira.series[1].name, u"Perda Pród."_s);
    EXPECT_EQ(terceira.series[1].values, QList<double>{5});
    EXPECT_EQ(GraficoPerdaBarras(r, 1, 2).categories, (QStringList{u"1"_s, u"2"_s}));
    // The row index counts from 0, so 1 is the second row: its product lost 2 of the post's 10 and
    // the remaining 8 comes first.
    const report::Chart pizza = GraficoPerdaPizza(r, 1);
    EXPECT_TRUE(pizza.percentMarks);
    EXPECT_FALSE(pizza.legend);
    EXPECT_EQ(pizza.series.value(0).values, (QList<double>{8, 2}));
}

TEST(AnalisesProducao, TheLossStatisticsPrintNameTheOrdering)
{
    Fixture f;
    // The losses add up to 2 + 6 = 8 on post 1, the height of the post's bar beside both products.
    f.apontamento(QDate(2024, 3, 1), 10, 10, 2);
    f.apontamento(QDate(2024, 3, 3), 20, 10, 6);
    const db::RowSet r = PRC_ERP_PCP_EST_PERDA(f.db, {.PCOD_EMP = 1, .PCOD_PLANO_PROD = 9});
    const EmissaoPcp e{QDateTime(kHoje, QTime(9, 0)), u"ANA"_s};
    struct Caso {
        bool porPosto;
        QString texto;
    };
    // The same rows are printed twice; the flag changes the ordering named in the heading, while
    // the rows keep the order they came in.
    for (const Caso &c : {Caso{true, u"Tipo de Ordenação : Perda total por custo"_s},
                          Caso{false, u"Tipo de Ordenação : Perda por produto"_s}}) {
        const QString d = report::dumpPages(ImprimeEstatisticasPerda(r, c.porPosto, u"FORNO"_s, e));
        EXPECT_TRUE(d.contains(c.texto)) << d.toStdString();
        EXPECT_TRUE(d.contains(u" text Posto de Trabalho : FORNO"_s));
        EXPECT_TRUE(d.contains(u" text 6,000"_s));
        EXPECT_TRUE(d.contains(u"Perda posto de trabalho por perda por produto | bars | 10;20\n"
                               "  Perda Posto: 8.000; 8.000\n"
                               "  Perda Pród.: 6.000; 2.000\n"_s))
            << d.toStdString();
    }
}

TEST(AnalisesProducao, PlanVersusProducedSetsEachProductAgainstItsPlan)
{
    Fixture f;
    // With the same weight of half a unit on each product, the expected weights are simply half of
    // the quantities.
    f.db.exec(u"UPDATE CE_PRODUTOS SET PESO_LIQ = 0.5 WHERE COD_EMP = 1"_s);
    // Product 40 is planned but gets no record below, to show what the analysis does with an item
    // not yet produced.
    for (auto [prod, qtd] : {std::pair{10, 100.0}, std::pair{20, 40.0}, std::pair{40, 10.0}})
        f.db.exec(u"INSERT INTO PCP_PLANO_PRODUCAO_ITENS (COD_EMP, COD_DIV, COD_PLANO_PROD,"
                  " COD_PROD, INTERMEDIARIO, QTD_PRODUCAO) VALUES (1, 1, 9, ?, 'N', ?)"_s,
                  {prod, qtd});
    f.apontamento(QDate(2024, 3, 1), 10, 30, 0);
    f.apontamento(QDate(2024, 3, 20), 10, 20, 0);
    f.apontamento(QDate(2024, 3, 2), 20, 40, 0, 2);
    f.apontamento(QDate(2024, 3, 3), 10, 99, 0, 1, 11); // another plan

    const auto linhas = [&](PRC_ERP_PCP_PLANO_PROD_REALIZADA_Args a) {
        a.PCOD_EMP = 1;
        a.PCOD_PLANO_PROD = 9;
        const db::RowSet r = PRC_ERP_PCP_PLANO_PROD_REALIZADA(f.db, a);
        QStringList out;
        // The text reads product@post, produced/planned, percent achieved and percent left; as
        // above, the dash before the last number belongs to the pattern.
        for (qsizetype i = 0; i < r.size(); ++i)
            out << u"%1@%2 %3/%4 %5% -%6%"_s.arg(
                r.value(i, u"COD_PROD"_s).toString(), r.value(i, u"COD_POSTO"_s).toString(),
                QString::number(r.value(i, u"QTD_PRODUZIDA"_s).toDouble()),
                QString::number(r.value(i, u"QTD_PRODUZIR"_s).toDouble()),
                QString::number(r.value(i, u"PERC_ATINGIDO"_s).toDouble()),
                QString::number(r.value(i, u"PERC_REST"_s).toDouble()));
        return out;
    };
    struct Caso {
        const char *nome;
        PRC_ERP_PCP_PLANO_PROD_REALIZADA_Args a;
        QStringList esperado;
    };
    // Product 40 appears with post 0 and 0%, so planned items stay in the result without
    // production. Asking for post 2 removes it, as it has no post. Up to 10 March the record of
    // the 20th is left out and product 10 falls from 50 to 30.
    const Caso casos[] = {
        {"by % achieved", {}, {u"40@0 0/10 0% -100%"_s, u"10@1 50/100 50% -50%"_s,
                               u"20@2 40/40 100% -0%"_s}},
        {"by quantity, descending",
         {.PTIPO_ORDEN = 1, .PORDENACAO = 1},
         {u"10@1 50/100 50% -50%"_s, u"20@2 40/40 100% -0%"_s, u"40@0 0/10 0% -100%"_s}},
        {"one post", {.PCOD_POSTO = 2}, {u"20@2 40/40 100% -0%"_s}},
        {"the period",
         {.PDT_ATIVO = 1, .PDT_INI = QDate(2024, 3, 1), .PDT_FIM = QDate(2024, 3, 10)},
         {u"40@0 0/10 0% -100%"_s, u"10@1 30/100 30% -70%"_s, u"20@2 40/40 100% -0%"_s}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(linhas(c.a), c.esperado);
    }
    // Ordered by percent achieved the rows are products 40, 10 and 20, so index 1 below is product
    // 10, whose difference is 100 - 50.
    const db::RowSet r = PRC_ERP_PCP_PLANO_PROD_REALIZADA(f.db, {.PCOD_EMP = 1, .PCOD_PLANO_PROD = 9});
    EXPECT_EQ(r.value(1, u"PLANO_PROD"_s).toString(), u"9 - PLANO 9"_s);
    EXPECT_EQ(r.value(1, u"POSTO_TRAB"_s).toString(), u"FORNO"_s);
    EXPECT_DOUBLE_EQ(r.value(1, u"DIF"_s).toDouble(), 50);
    // Without plan, post or dates: every plan's items (plan 11 has none to compare with).
    EXPECT_EQ(PRC_ERP_PCP_PLANO_PROD_REALIZADA(f.db, {.PCOD_EMP = 1}).size(), 3);

    // The totals come from the rows already read, so they cover whatever filter those rows had.
    const TotaisPlanoProduzido t = TotalizaPlanoProduzido(r);
    EXPECT_DOUBLE_EQ(t.pesoPrevisto, 75);   // 150 × 0.5
    EXPECT_DOUBLE_EQ(t.pesoRealizado, 45);  // 90 × 0.5
    EXPECT_DOUBLE_EQ(t.mediaAtingida, 50);  // (0 + 50 + 100) ÷ 3
    EXPECT_DOUBLE_EQ(t.mediaRestante, 50);
    const report::Chart total = GraficoPlanoTotal(t);
    EXPECT_EQ(total.categories, QStringList{u"Todos os produtos"_s});
    EXPECT_EQ(total.series[0].values, QList<double>{75});
    // Two products a page, so the second page holds only the third row, product 20.
    EXPECT_EQ(GraficoPlanoProdutos(r, 2, 2).categories, QStringList{u"20"_s});
    // Index 1 is product 10, half done, which gives equal slices for what is left and what was
    // achieved.
    EXPECT_EQ(GraficoPlanoPizza(r, 1).series[0].values, (QList<double>{50, 50}));

    const EmissaoPcp e{QDateTime(kHoje, QTime(9, 0)), u"ANA"_s};
    struct Impressao {
        bool periodo;
        bool quantidade;
        QString ordem;
    };
    // The two flags change only the headings, as the rows are the same in both prints: the
    // ordering's name follows the quantity flag, and the period line must be absent when no period
    // was used.
    for (const Impressao &k : {Impressao{true, true, u"Tipo de Ordenação : Qtd Produzida"_s},
                               Impressao{false, false, u"Tipo de Ordenação : % Atingido"_s}}) {
        const QString d = report::dumpPages(ImprimePlanoProduzido(
            r, {u"9 - PLANO 9"_s, u"FORNO"_s, k.quantidade, k.periodo, QDate(2024, 3, 1),
                QDate(2024, 3, 31)},
            e));
        EXPECT_TRUE(d.contains(k.ordem)) << d.toStdString();
        EXPECT_EQ(d.contains(u"Período : 01/03/2024 a 31/03/2024"_s), k.periodo);
        EXPECT_TRUE(d.contains(u" text 100,00"_s));
        EXPECT_TRUE(d.contains(u"% Total Produzido | pie | Restante;Atingido\n"
                               "  % Produzido Total: 50.00; 50.00"_s))
            << d.toStdString();
    }
}
