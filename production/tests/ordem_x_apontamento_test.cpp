// Production orders against their records: the order's products and inputs beside what its
// records made, consumed and lost, the inputs' labels, the sums per input and the three prints.

#include "production/ordem_x_apontamento.h"

#include "producao_fixture.h"

#include "framework/report/page_dump.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::production;
using namespace tarvo::production::testing;
using namespace Qt::StringLiterals;

namespace {

// The data of one order, chosen so that its derived figures can be worked out by hand: two records
// to add up, one input with a supplier and two labels, and one input with no supplier, label or
// record. Changing a quantity here changes the expected rows and prints of the tests below.
struct Fixture : ProducaoFixture {
    Fixture()
    {
        db.exec(u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, RAZAO_SOCIAL) VALUES (1, 5,"
                " 'LATICINIOS SUL')"_s);
        // Order 7 is inserted without dates and is tied to a period through this plan. The period
        // cases rely on its last day being 31 March.
        db.exec(u"INSERT INTO PCP_PLANO_PRODUCAO (COD_EMP, COD_DIV, COD_PLANO_PROD,"
                " DESC_PLANO_PROD, DATA_INI, DATA_FIM) VALUES (1, 1, 9, 'MARCO', ?, ?)"_s,
                {QDateTime(QDate(2024, 3, 1), QTime(0, 0)), QDateTime(QDate(2024, 3, 31), QTime(0, 0))});
        // Order 7: 100 of product 10 from 40 of input 30 (4 a formula, supplier 5) and 10 of 40.
        db.exec(u"INSERT INTO PCP_OP (COD_EMP, COD_DIV, COD_OP, DESC_OP, COD_PLANO_PROD) VALUES"
                " (1, 1, 7, 'OP PAO', 9)"_s);
        db.exec(u"INSERT INTO PCP_OP_ELAB (COD_EMP, COD_DIV, COD_OP, COD_PROD, QTD) VALUES (1, 1,"
                " 7, 10, 100)"_s);
        db.exec(u"INSERT INTO PCP_OP_ITEM (COD_EMP, COD_DIV, COD_OP, COD_ELAB, COD_PROD, UNID,"
                " QTD_PADRAO, QTD, COD_FORN) VALUES (1, 1, 7, 10, 30, 'KG', 4, 40, 5), (1, 1, 7,"
                " 10, 40, 'KG', 1, 10, NULL)"_s);
        // The labels split the 40 of input 30 into 25 + 15, so the order's listing has two rows
        // for that input. A sum taken over those rows would count 80 instead of 40.
        db.exec(u"INSERT INTO PCP_OP_ITEM_ETIQ (COD_EMP, COD_DIV, COD_OP, COD_ELAB, COD_ITEM,"
                " COD_ETIQUETA, COD_FORN, QTD) VALUES (1, 1, 7, 10, 30, 'ETQ-A', 5, 25), (1, 1, 7,"
                " 10, 30, 'ETQ-B', 5, 15)"_s);
        // Records 7 and 9 of the order, and record 8 of no order.
        registro(7, 7, 30, 2, 15, 12, 1);
        // Record 8 shares plan 9 and product 10 with the others but has no order. Its large
        // figures make a leak plain: the quantity made would be 149 instead of 50.
        registro(8, 0, 99, 9, 99, 99, 9);
        registro(9, 7, 20, 3, 10, 8, 1);
    }
    // Writes one record as three rows sharing `cod`: the header, the product made and the input
    // consumed. Product 10 and input 30 are fixed, so input 40 stays without any consumption. An
    // `op` of 0 stands for a record with no order.
    void registro(int cod, int op, double qtd, double perda, double formulas, double insumo,
                  double perdaInsumo)
    {
        // The null is given the type Int, so that the parameter is bound as an integer without a
        // value rather than as order 0.
        db.exec(u"INSERT INTO PCP_APONTAMENTO_PRODUCAO (COD_EMP, COD_DIV, COD_APONT,"
                " COD_PLANO_PROD, COD_POSTO, DT_HR_APONT, COD_OP) VALUES (1, 1, ?, 9, 1, ?, ?)"_s,
                {cod, QDateTime(QDate(2024, 3, 10), QTime(8, 0)),
                 op > 0 ? QVariant(op) : QVariant(QMetaType(QMetaType::Int))});
        db.exec(u"INSERT INTO PCP_APONTAMENTO_PRODUCAO_ITENS (COD_EMP, COD_DIV, COD_APONT,"
                " COD_PROD, UNID, QTD_PROD_LIQ, QTD_PERDA, QTD_FORMULAS) VALUES (1, 1, ?, 10, 'KG',"
                " ?, ?, ?)"_s,
                {cod, qtd, perda, formulas});
        db.exec(u"INSERT INTO PCP_APONTAMENTO_PRODUCAO_INSUMOS (COD_EMP, COD_DIV, COD_APONT,"
                " COD_APONT_PROD, COD_PROD, UNID, QTD, PERDA) VALUES (1, 1, ?, 10, 30, 'KG', ?,"
                " ?)"_s,
                {cod, insumo, perdaInsumo});
    }
};

// Joins the named columns of row `i` with single spaces, in the order given. A null becomes an
// empty text but keeps its separator, so a row that ends in nulls ends in spaces.
QString linha(const db::RowSet &r, qsizetype i, std::initializer_list<const char16_t *> colunas)
{
    QStringList v;
    for (const char16_t *c : colunas) {
        const QVariant x = r.value(i, QString::fromUtf16(c));
        // `QString::number` keeps six significant digits, which gives "100" for 100.0 and drops
        // the tiny remainders of floating-point sums.
        v << (x.typeId() == QMetaType::Double ? QString::number(x.toDouble()) : x.toString());
    }
    return v.join(u' ');
}

} // namespace

TEST(OrdemXApontamento, EachInputOfTheOrderMeetsWhatItsRecordsConsumed)
{
    Fixture f;
    const db::RowSet r = PRC_ERP_PCP_OP_X_AP(f.db, {.PCOD_EMP = 1, .PCOD_OP = 7});
    ASSERT_EQ(r.size(), 3);
    // The list declared with `auto` is an `initializer_list` whose array lives as long as the
    // variable, so it can be passed to `linha` more than once.
    const auto elab = {u"COD_PROD_ELAB", u"QTD_ELAB_OP", u"QTD_ELAB_AP", u"QTD_PERDA_ELAB_AP",
                       u"QTD_REAL_ELAB_AP", u"DIF_ELAB", u"QTD_FORMULAS", u"DESCRICAO_OP"};
    // Records 7 and 9 add up: 30 + 20 = 50 made, 2 + 3 = 5 lost, 55 in all, which leaves 100 - 55
    // = 45. The formulas are 15 + 10 = 25.
    EXPECT_EQ(linha(r, 0, elab), u"10 100 50 5 55 45 25 7 - OP PAO"_s);
    const auto insumo = {u"COD_PROD_INSUMO_OP", u"QTD_INSUMO_OP", u"QTD_INSUMO_AP",
                         u"QTD_PERDA_INSUMO_AP", u"QTD_REAL_INSUMO_AP", u"DIF_INSUMO",
                         u"QTD_CONSUMO_IDEAL", u"FORNECEDOR_INSUMO_OP", u"COD_ETIQUETA",
                         u"QTD_ETIQUETA"};
    // Consumed 12 + 8 = 20 and lost 1 + 1 = 2 make 22, 18 short of the 40 ordered. The ideal
    // consumption is the standard quantity times the formulas recorded, 4 * 25 = 100, not the
    // order's quantity.
    EXPECT_EQ(linha(r, 0, insumo), u"30 40 20 2 22 18 100 5 - LATICINIOS SUL ETQ-A 25"_s);
    EXPECT_EQ(linha(r, 1, insumo), u"30 40 20 2 22 18 100 5 - LATICINIOS SUL ETQ-B 15"_s);
    // With no consumption the sums are 0 rather than null, and the difference is the whole 10. The
    // three trailing spaces stand for the empty supplier, label and label quantity.
    EXPECT_EQ(linha(r, 2, insumo), u"40 10 0 0 0 10 25   "_s);
    EXPECT_EQ(ApontamentosDaOrdem(f.db, 1, 7), u"7, 9"_s);

    struct Caso {
        const char *nome;
        PRC_ERP_PCP_OP_X_AP_Args a;
        qsizetype linhas;
    };
    // The period selects plans that overlap it: 31 March to 5 April shares one day with the plan
    // and finds the three rows, while starting on 1 April finds none. Supplier 5 drops input 40,
    // whose supplier is null, and leaves the two label rows of input 30.
    const Caso casos[] = {
        {"every order", {.PCOD_EMP = 1}, 3},
        {"the supplier's inputs", {.PCOD_EMP = 1, .PCOD_FORN = 5}, 2},
        {"a plan in force in the period",
         {.PCOD_EMP = 1, .PPESQ_DT = 1, .PDT_INI = QDate(2024, 3, 31), .PDT_FIM = QDate(2024, 4, 5)},
         3},
        {"no plan in force", {.PCOD_EMP = 1, .PPESQ_DT = 1, .PDT_INI = QDate(2024, 4, 1),
                              .PDT_FIM = QDate(2024, 4, 5)},
         0},
        {"another company", {.PCOD_EMP = 2, .PCOD_OP = 7}, 0},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(PRC_ERP_PCP_OP_X_AP(f.db, c.a).size(), c.linhas);
    }
}

TEST(OrdemXApontamento, TheInputsAreSummedOnceEachWhateverTheirLabels)
{
    Fixture f;
    const auto colunas = {u"COD_PROD", u"QTD_INSUMO_OP", u"QTD_CONSUMO_IDEAL", u"QTD_INSUMO_AP",
                          u"QTD_PERDA_INSUMO_AP", u"DIF_INSUMO"};
    // Two rows for the same data that gives three in the order's listing: input 30 keeps its 40
    // ordered and 20 consumed although it has two labels.
    const db::RowSet r = PRC_ERP_PCP_OP_X_AP_ANAL_INSUMO(f.db, {.PCOD_EMP = 1});
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(linha(r, 0, colunas), u"30 40 100 20 2 18"_s);
    EXPECT_EQ(linha(r, 1, colunas), u"40 10 25 0 0 10"_s);
    const db::RowSet um = PRC_ERP_PCP_OP_X_AP_ANAL_INSUMO(f.db, {.PCOD_EMP = 1, .PCOD_PROD = 40});
    ASSERT_EQ(um.size(), 1);
    EXPECT_EQ(um.value(0, u"COD_PROD"_s).toInt(), 40);
}

TEST(OrdemXApontamento, ThePrintsLeaveOutTheFiltersNotGiven)
{
    Fixture f;
    const EmissaoPcp e{QDateTime(kHoje, QTime(9, 0)), u"ANA"_s};
    const db::RowSet r = PRC_ERP_PCP_OP_X_AP(f.db, {.PCOD_EMP = 1, .PCOD_OP = 7});
    const QString analitico = report::dumpPages(ImprimeOpXAp(r, TipoOpXAp::Analitico, {}, e));
    EXPECT_TRUE(analitico.contains(u":: PCP - Ordem de Produção X Apontamentos - Analítico ::"_s));
    for (const QString &t : {u"Apontamentos :"_s, u"Ordem de Produção :"_s,
                             u"Fornecedor        :"_s, u"Período do plano"_s,
                             u"Produto           :"_s})
        EXPECT_FALSE(analitico.contains(t)) << t.toStdString();
    for (const QString &t : {u" text ETQ-A"_s, u" text ETQ-B"_s, u" text 5 - LATICINIOS SUL"_s,
                             u" text Usuário Emissão   : ANA"_s})
        EXPECT_TRUE(analitico.contains(t)) << t.toStdString() << analitico.toStdString();

    // The filter texts go by position: records, order, supplier, period of the plan, product. The
    // last three are left empty here.
    const QString sintetico = report::dumpPages(ImprimeOpXAp(
        r, TipoOpXAp::Sintetico, {u"7, 9"_s, u"7 - OP PAO"_s, {}, {}, {}}, e));
    EXPECT_TRUE(sintetico.contains(u" text Apontamentos      : 7, 9"_s)) << sintetico.toStdString();
    EXPECT_TRUE(sintetico.contains(u" text Ordem de Produção : 7 - OP PAO"_s));
    // The 22 is 20 consumed plus 2 lost, and both label rows of `r` carry it, so the print itself
    // has to merge them.
    EXPECT_EQ(sintetico.count(u" text 22,000"_s), 1); // the input once, not once per label
    // The synthetic header, shorter, starts the lines higher than a header with every filter.
    const QString todos = report::dumpPages(
        ImprimeOpXAp(PRC_ERP_PCP_OP_X_AP_ANAL_INSUMO(f.db, {.PCOD_EMP = 1}),
                     TipoOpXAp::AnaliticoInsumos,
                     {u"7, 9"_s, u"7 - OP PAO"_s, u"5 - LATICINIOS SUL"_s,
                      u"01/03/2024 até 31/03/2024"_s, u"30 - POLVILHO"_s},
                     e));
    // The inputs' ideal quantities are 100 and 25, so the 125,000 expected below can come from the
    // totals line but from no single input.
    EXPECT_TRUE(todos.contains(u" text TOTAIS INSUMOS :"_s));
    EXPECT_TRUE(todos.contains(u" text Período do plano : 01/03/2024 até 31/03/2024"_s));
    EXPECT_TRUE(todos.contains(u" text 125,000"_s)) << todos.toStdString(); // ideal 100 + 25
}
