/*
 * Runs the cost centre report and its three chart routines over a handful of titles, and compares
 * whole result sets written as text. The Gerencial fixture fills a fresh database, marcoAbril()
 * gives the base arguments, and a case alters only the arguments it is about. linhas() and
 * coluna() flatten the rows, so row order is checked along with the values. The expected figures
 * follow from the fixture's instalments, so a changed amount or date there moves many expectations
 * at once.
 */
#include "payables/gerencial_centro_custo.h"

#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/testing/test_database.h"
#include "payables/payables_schema.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::payables;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// Company 1, cost centres 3 ADMINISTRATIVO and 5 OBRAS. Supplier 12's title 50 (branch 1,
// centre 3, issued 10/02/2024): 100 due 29/02 paid 101 on 05/03, 200 due 20/03 open. Expense
// account 7's title 51 (branch 2, centre 5, issued 01/03/2024): 50 due and paid 15/03, 70 due
// 15/04 paid 10/04. Title 52 (centre 3) paid 80 on 31/03/2023. Title 53 has no centre and
// company 2's title 54 is of its own centre 3: neither is ever read.
struct Gerencial {
    // Declared before db, which refers into it: members are initialised in declaration order, so
    // swapping the two would call db() on a database not yet built.
    TestDatabase t{{app::registerAppSchema, registerPayablesSchema}};
    db::Database &db = t.db();

    Gerencial()
    {
        // Centre 3 exists in both companies, so a join on the centre number alone would match two
        // rows for company 1's titles and bring in OUTRA EMPRESA.
        db.exec(u"INSERT INTO CP_CUSTOS (COD_EMPR, COD_CUSTOS, DESCRICAO, APELIDO) VALUES"
                " (1, 3, 'ADMINISTRATIVO', 'ADM'), (1, 5, 'OBRAS', 'OBR'),"
                " (2, 3, 'OUTRA EMPRESA', 'OUT')"_s);
        // FLAG separates the supplier titles ('F') from the expense account's ('D'), which the
        // "suppliers' titles" case depends on. The centre and branch stand on the title, so its
        // instalments take them from here.
        db.exec(u"INSERT INTO CP_TITULOS (COD_EMP, COD_FORN, TITULO, TIPO_TITULO, COD_DIV,"
                " DT_EMISSAO, VR_TOTAL, FLAG, COD_CUSTOS) VALUES"
                " (1, 12, 50, 'NF', 1, '2024-02-10', 300, 'F', 3),"
                " (1, 7, 51, 'CH', 2, '2024-03-01', 120, 'D', 5),"
                " (1, 12, 52, 'NF', 1, '2023-03-05', 80, 'F', 3),"
                " (1, 12, 53, 'NF', 1, '2024-03-02', 999, 'F', NULL),"
                " (2, 12, 54, 'NF', 1, '2024-03-02', 500, 'F', 3)"_s);
        // The 999 of title 53 and the 500 of company 2 are paid on 10/03/2024, inside the reported
        // months. If either were read, March would no longer total 151 and all its percentages
        // would move. The first instalment is due in February but paid in March, and paid 101 for
        // a value of 100, so that due date against payment date and value against paid amount give
        // different figures.
        db.exec(u"INSERT INTO CP_PARCELAS (COD_EMPR, COD_FORN, COD_TITULO, TIPO, PARCELA,"
                " VR_PARCELA, DT_VENCTO, DT_PAGTO, VR_PAGO) VALUES"
                " (1, 12, 50, 'NF', 1, 100, '2024-02-29', '2024-03-05', 101),"
                " (1, 12, 50, 'NF', 2, 200, '2024-03-20', NULL, NULL),"
                " (1, 7, 51, 'CH', 1, 50, '2024-03-15', '2024-03-15', 50),"
                " (1, 7, 51, 'CH', 2, 70, '2024-04-15', '2024-04-10', 70),"
                " (1, 12, 52, 'NF', 1, 80, '2023-03-31', '2023-03-31', 80),"
                " (1, 12, 53, 'NF', 1, 999, '2024-03-10', '2024-03-10', 999),"
                " (2, 12, 54, 'NF', 1, 500, '2024-03-10', '2024-03-10', 500)"_s);
    }
};

// March and April 2024 of every centre on a cash basis.
PRC_ERP_GERENCIAL_CENTRODECUSTO_Args marcoAbril()
{
    // "(000)" selects all centres. The comparison dates are filled in although PCOMPARA is left at
    // its default; a case that compares has to set PCOMPARA as well as its own dates.
    return {.PCOD_EMP = 1,
            .PCENTROCUSTO = u"(000)"_s,
            .PDATA_INI = QDate(2024, 3, 1),
            .PDATA_FIM = QDate(2024, 4, 30),
            .PDATA_INI_COMP = QDate(2024, 3, 1),
            .PDATA_FIM_COMP = QDate(2024, 3, 1)};
}

// "centre period total compared %comp %rep" per row.
QStringList linhas(const db::RowSet &r)
{
    // Numbers appear without padding, so -44.20 is written "-44.2" and a zero is "0". An expected
    // string has to be spelled the same way.
    QStringList out;
    for (qsizetype i = 0; i < r.size(); ++i)
        out << QStringList{r.value(i, u"CENTRO_CUSTO"_s).toString(),
                           r.value(i, u"PERIODO"_s).toString(),
                           r.value(i, u"VR_TOTAL"_s).toString(),
                           r.value(i, u"VR_COMPARADO"_s).toString(),
                           r.value(i, u"PERC_COMPARATIVO"_s).toString(),
                           r.value(i, u"PERC_REP"_s).toString()}
                   .join(u' ');
    return out;
}

QStringList coluna(const db::RowSet &r, const QString &nome)
{
    QStringList out;
    for (qsizetype i = 0; i < r.size(); ++i)
        out << r.value(i, nome).toString();
    return out;
}

} // namespace

TEST(GerencialCentroCusto, ComparisonPeriodsFollowTheCalendarFromTheStartDate)
{
    struct Caso {
        QDate inicio;
        int periodo;
        QDate de;
        QDate ate;
    };
    // Period 0 goes back a year and 3 goes back seven days, 2 fifteen, all three ending on the day
    // before the start. Period 1 starts a month back and ends with that month: 15/01/2024 gives
    // 15/12 to 31/12/2023, not 14/01. From 31/03/2024 a month back is clipped to 29/02, the last
    // day of February, so the period is that single day.
    const std::vector<Caso> casos{
        {QDate(2024, 3, 31), 1, QDate(2024, 2, 29), QDate(2024, 2, 29)},
        {QDate(2024, 3, 31), 0, QDate(2023, 3, 31), QDate(2024, 3, 30)},
        {QDate(2024, 6, 10), 3, QDate(2024, 6, 3), QDate(2024, 6, 9)},
        {QDate(2024, 6, 20), 2, QDate(2024, 6, 5), QDate(2024, 6, 19)},
        {QDate(2024, 3, 1), 0, QDate(2023, 3, 1), QDate(2024, 2, 29)},
        {QDate(2024, 1, 15), 1, QDate(2023, 12, 15), QDate(2023, 12, 31)},
    };
    for (const Caso &c : casos) {
        const auto p = PeriodoComparativo(c.inicio, c.periodo);
        ASSERT_TRUE(p.has_value());
        EXPECT_EQ(p->inicio, c.de) << c.inicio.toString().toStdString() << " " << c.periodo;
        EXPECT_EQ(p->fim, c.ate) << c.inicio.toString().toStdString() << " " << c.periodo;
    }
    // A negative period yields no dates at all, which a caller has to check before using the
    // result.
    EXPECT_FALSE(PeriodoComparativo(QDate(2024, 3, 31), -1).has_value());
}

TEST(GerencialCentroCusto, RegimeDateBasisTitlesBranchAndCentresChooseTheCosts)
{
    Gerencial g;
    using A = PRC_ERP_GERENCIAL_CENTRODECUSTO_Args;
    struct Caso {
        const char *nome;
        std::function<void(A &)> muda;
        QStringList esperado;
    };
    // PERC_REP is the centre's share of its own month, not of the whole period. On a cash basis
    // March holds 101 + 50 = 151, so ADMINISTRATIVO has 101 / 151 = 66.89 and OBRAS 33.11, while
    // OBRAS is alone in April with 100. By due date March holds 200 + 50, hence 80 and 20: the 100
    // due on 29/02 drops out and the open 200 comes in. By issue date both instalments of title 51
    // fall in March, 50 + 70 = 120, and title 50, issued in February, is gone.
    const std::vector<Caso> casos{
        {"cash by payment date, centre then month",
         [](A &) {},
         {u"ADMINISTRATIVO 2024-03 101 0 0 66.89"_s, u"OBRAS 2024-03 50 0 0 33.11"_s,
          u"OBRAS 2024-04 70 0 0 100"_s}},
        {"month then centre",
         [](A &a) { a.PAGRUPAMENTO = 1; },
         {u"ADMINISTRATIVO 2024-03 101 0 0 66.89"_s, u"OBRAS 2024-03 50 0 0 33.11"_s,
          u"OBRAS 2024-04 70 0 0 100"_s}},
        {"accrual by due date",
         [](A &a) { a.PREGIME = 1; },
         {u"ADMINISTRATIVO 2024-03 200 0 0 80"_s, u"OBRAS 2024-03 50 0 0 20"_s,
          u"OBRAS 2024-04 70 0 0 100"_s}},
        {"accrual by issue date",
         [](A &a) {
             a.PREGIME = 1;
             a.PTIPO_DATA_COMPET = 1;
         },
         {u"OBRAS 2024-03 120 0 0 100"_s}},
        {"suppliers' titles", [](A &a) { a.PTIPO = 1; }, {u"ADMINISTRATIVO 2024-03 101 0 0 100"_s}},
        {"branch 2",
         [](A &a) { a.PCOD_DIV = 2; },
         {u"OBRAS 2024-03 50 0 0 100"_s, u"OBRAS 2024-04 70 0 0 100"_s}},
        {"one centre",
         [](A &a) { a.PCENTROCUSTO = u"(5)"_s; },
         {u"OBRAS 2024-03 50 0 0 100"_s, u"OBRAS 2024-04 70 0 0 100"_s}},
        {"every centre beside others",
         [](A &a) { a.PCENTROCUSTO = u"(000,5)"_s; },
         {u"ADMINISTRATIVO 2024-03 101 0 0 66.89"_s, u"OBRAS 2024-03 50 0 0 33.11"_s,
          u"OBRAS 2024-04 70 0 0 100"_s}},
        {"no centre", [](A &a) { a.PCENTROCUSTO = u"()"_s; }, {}},
        {"a fixed comparison a year before: March against March",
         [](A &a) {
             // The month is set against the same month a year earlier: title 52's 80 paid in March
             // 2023 gives (101 - 80) / 80 = 26.25 %. OBRAS has nothing to compare with, and its
             // percentage is then 0 instead of a division by zero.
             a.PCOMPARA = u"S"_s;
             a.PPERIODO = 0;
             a.PDATA_INI_COMP = QDate(2023, 3, 1);
             a.PDATA_FIM_COMP = QDate(2024, 2, 29);
         },
         {u"ADMINISTRATIVO 2024-03 101 80 26.25 66.89"_s, u"OBRAS 2024-03 50 0 0 33.11"_s,
          u"OBRAS 2024-04 70 0 0 100"_s}},
        {"a free comparison: the whole period on every row of the centre",
         [](A &a) {
             // With the fixed period off, a centre's whole comparison total is repeated on its
             // rows. ADMINISTRATIVO has 80 + 101 = 181, so (101 - 181) / 181 = -44.2 %. OBRAS has
             // 50, which gives 0 % for March's 50 and 40 % for April's 70.
             a.PCOMPARA = u"S"_s;
             a.PPERIODOFIXO = u"N"_s;
             a.PDATA_INI_COMP = QDate(2023, 1, 1);
             a.PDATA_FIM_COMP = QDate(2024, 3, 31);
         },
         {u"ADMINISTRATIVO 2024-03 101 181 -44.2 66.89"_s, u"OBRAS 2024-03 50 50 0 33.11"_s,
          u"OBRAS 2024-04 70 50 40 100"_s}},
        {"comparison dates without \"Comparar com:\" are not read",
         [](A &a) {
             a.PDATA_INI_COMP = QDate(2023, 1, 1);
             a.PDATA_FIM_COMP = QDate(2024, 3, 31);
         },
         {u"ADMINISTRATIVO 2024-03 101 0 0 66.89"_s, u"OBRAS 2024-03 50 0 0 33.11"_s,
          u"OBRAS 2024-04 70 0 0 100"_s}},
    };
    for (const Caso &c : casos) {
        // Built anew for each case, because muda changes it in place and a shared copy would carry
        // one case's filter into the next.
        A a = marcoAbril();
        c.muda(a);
        EXPECT_EQ(linhas(PRC_ERP_GERENCIAL_CENTRODECUSTO(g.db, a)), c.esperado) << c.nome;
    }
    // The unchanged arguments give three rows, two for March and one for April, so the month
    // columns repeat Março before Abril.
    const db::RowSet r = PRC_ERP_GERENCIAL_CENTRODECUSTO(g.db, marcoAbril());
    EXPECT_EQ(coluna(r, u"MES"_s), (QStringList{u"Março"_s, u"Março"_s, u"Abril"_s}));
    EXPECT_EQ(coluna(r, u"MESAB"_s), (QStringList{u"Mar"_s, u"Mar"_s, u"Abr"_s}));
    EXPECT_EQ(coluna(r, u"ANO"_s), (QStringList{u"2024"_s, u"2024"_s, u"2024"_s}));
    EXPECT_EQ(coluna(r, u"APELIDO"_s), (QStringList{u"ADM"_s, u"OBR"_s, u"OBR"_s}));
    // The centre list must be numbers in parentheses. Anything after them makes the routine throw
    // Error instead of returning rows.
    EXPECT_THROW(PRC_ERP_GERENCIAL_CENTRODECUSTO(g.db,
                                                 [] {
                                                     A a = marcoAbril();
                                                     a.PCENTROCUSTO = u"(1) OR 1=1"_s;
                                                     return a;
                                                 }()),
                 Error);
}

TEST(GerencialCentroCusto, ChartRoutinesAndTheirSeries)
{
    Gerencial g;
    PRC_ERP_GERENCIAL_CENTRODECUSTO_Args a = marcoAbril();
    a.PCOMPARA = u"S"_s;
    a.PPERIODO = 0;
    a.PDATA_INI_COMP = QDate(2023, 3, 1);
    a.PDATA_FIM_COMP = QDate(2024, 2, 29);
    // Here the centres are added up by month: 101 + 50 = 151 for March and 70 for April. March
    // 2023's 80 is compared with March, and April has no counterpart.
    const db::RowSet meses = PRC_ERP_GRAFICO_GERCENTRODECUSTO_TOTAISPORMES(g.db, a);
    EXPECT_EQ(report::dumpChart(GraficoTotalPorPeriodo(meses)),
              u"Total por Período | lines | Mar/2024;Abr/2024\n"
              "  Vr.Total: 151.00; 70.00\n"
              "  Vr.Comparado: 80.00; 0.00"_s);
    // Here the months are added up by centre, so OBRAS shows 50 + 70 = 120. The pie prints its
    // values without the two decimals of the other charts.
    const db::RowSet centros = PRC_ERP_GRAFICO_GERCENTRODECUSTO_TOTCENTROCUSTO(g.db, a);
    EXPECT_EQ(report::dumpChart(GraficoTotalPorCentroCusto(centros)),
              u"Total por Centro de Custo | pie | ADMINISTRATIVO;OBRAS\n"
              "  Vr.Total: 101; 120"_s);
    const db::RowSet comparacao = PRC_ERP_GRAFICO_GERCENTRODECUSTO_ANALISECENTROCUSTO(g.db, a);
    EXPECT_EQ(coluna(comparacao, u"COD_CUSTO"_s), (QStringList{u"3"_s, u"5"_s}));
    EXPECT_EQ(report::dumpChart(GraficoComparacaoCentroCusto(comparacao)),
              u"Comparação por Centro de Custo | bars | ADMINISTRATIVO;OBRAS\n"
              "  Vr.Total: 101.00; 120.00\n"
              "  Vr.Comparado: 80.00; 0.00"_s);

    // A free comparison: every month carries the whole comparison period, so its last row is
    // the grand total the report prints.
    a.PPERIODOFIXO = u"N"_s;
    // The free period takes in 80 from 2023 and March 2024's 101 + 50, which makes 231 on both
    // months' rows. Adding the rows together would count it twice.
    a.PDATA_INI_COMP = QDate(2023, 1, 1);
    a.PDATA_FIM_COMP = QDate(2024, 3, 31);
    EXPECT_EQ(coluna(PRC_ERP_GRAFICO_GERCENTRODECUSTO_TOTAISPORMES(g.db, a), u"VR_COMPARADO"_s),
              (QStringList{u"231"_s, u"231"_s}));
}
