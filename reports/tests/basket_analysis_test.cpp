// Basket analysis: the basket's monthly figures of one manufacturer over a year, their shares
// of the manufacturer's, per branch and seller when asked, a long movement-type list read
// whole, and the printed lines in their formats.
#include "framework/report/page_dump.h"
#include "reports/basket_analysis.h"
#include "reports/tests/vendas_fixture.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::reports;
using namespace Qt::StringLiterals;

namespace {

// NESTLE (1): ARROZ (1) and FEIJAO (2); SADIA (2): PRESUNTO (3). In January ANA sold at
// branch 1 2 ARROZ for 20, 1 FEIJAO for 10 and a PRESUNTO; in March BRUNO sold at branch 2
// 1 ARROZ for 30. A return (type 3) in May and an order of 2023 are not in the basket.
struct Cesta : ::testing::Test, reports::testing::VendasFixture {
    // Each order is opened with itens = 0 and its lines are added by hand through item(order,
    // line, product, quantity, value), so item(1, 1, 1, 2, 20) is 2 ARROZ for 20. The 99 of
    // PRESUNTO stands in the same January order as the NESTLE goods: if it leaked into the
    // manufacturer's total, January's 20 of 30 would become 20 of 129.
    Cesta()
    {
        db.exec(u"INSERT INTO CE_FABRICANTE (COD_EMP, COD_FABRIC, DESCRICAO) VALUES"
                " (1, 1, 'NESTLE'), (1, 2, 'SADIA')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, FABRICANTE) VALUES"
                " (1, 1, 'ARROZ', 1), (1, 2, 'FEIJAO', 1), (1, 3, 'PRESUNTO', 2)"_s);
        pedido({.codigo = 1, .data = dia(10, 1), .itens = 0});
        item(1, 1, 1, 2, 20);
        item(1, 2, 2, 1, 10);
        item(1, 3, 3, 1, 99);
        pedido({.codigo = 2, .data = dia(10, 3), .vendedor = 7, .filial = 2, .itens = 0});
        item(2, 1, 1, 1, 30);
        pedido({.codigo = 3, .data = dia(10, 5), .tipoMovto = 3, .itens = 0});
        item(3, 1, 1, 5, 50);
        pedido({.codigo = 4, .data = QDateTime(QDate(2023, 6, 1), QTime(0, 0)), .itens = 0});
        item(4, 1, 1, 5, 50);
    }
    // The base arguments cover the whole of 2024 for NESTLE with no break and no product filter.
    // Tests copy them and change single fields.
    static PRC_ERP_ANALISECESTAITENS_Args ano()
    {
        return {.PCOD_EMP = 1,
                .PDT_INI = QDate(2024, 1, 1),
                .PDT_FIM = QDate(2024, 12, 31),
                .PTIPO_MOVTO = u"(1,2)"_s,
                .PFABRICANTE = 1};
    }
};

// "DESCRICAO|TITULO|M1|M3|TOTAL|PERC_M1|PERC_M3|PERC_TOTAL" with the shares to one decimal.
QStringList linhas(const db::RowSet &r)
{
    QStringList out;
    for (qsizetype i = 0; i < r.size(); ++i) {
        // DESCRICAO comes with its code in front, as in "1 - MATRIZ"; the section after the first
        // " - " keeps just the name.
        const auto v = [&](const char *c) { return r.value(i, QString::fromLatin1(c)); };
        const auto p = [&](const char *c) { return QString::number(v(c).toDouble(), 'f', 1); };
        out << QStringList{v("COD_DIV").toString(), v("DESCRICAO").toString().section(u" - "_s, 1),
                           v("TITULO").toString(), v("VR_M1").toString(), v("VR_M3").toString(),
                           v("TOTAL").toString(), p("PERC_M1"), p("PERC_M3"), p("PERC_TOTAL")}
                   .join(u'|');
    }
    return out;
}

} // namespace

// The value and quantity rows each have their own base. ARROZ has 20 of 30 in January (66.7), 30
// of 30 in March and 50 of 60 over the year (83.3); by quantity that is 2 of 3, 1 of 1 and 3 of 4.
// Without a branch break COD_DIV is 0.
TEST_F(Cesta, EachProductsMonthsAndTheirShareOfTheManufacturer)
{
    EXPECT_EQ(linhas(PRC_ERP_ANALISECESTAITENS(db, ano())),
              (QStringList{u"0|ARROZ|Valor|20|30|50|66.7|100.0|83.3"_s,
                           u"0|ARROZ|Quantidade|2|1|3|66.7|100.0|75.0"_s,
                           u"0|FEIJAO|Valor|10|0|10|33.3|0.0|16.7"_s,
                           u"0|FEIJAO|Quantidade|1|0|1|33.3|0.0|25.0"_s}));
    auto a = ano();
    // The product filter drops the ARROZ rows but not their weight: FEIJAO stays at 10 of 60,
    // 16.7, where a base of the filtered rows would give 100.
    a.PPRODUTOS = u"(2)"_s;
    EXPECT_EQ(linhas(PRC_ERP_ANALISECESTAITENS(db, a)),
              (QStringList{u"0|FEIJAO|Valor|10|0|10|33.3|0.0|16.7"_s,
                           u"0|FEIJAO|Quantidade|1|0|1|33.3|0.0|25.0"_s}))
        << "the share stays over the whole manufacturer";
}

// Two bases are at work here. The branch's opening line is measured against all branches, 30 of 60
// or 50.0, while a product is measured inside its branch, so ARROZ at branch 1 is 20 of 30 and no
// longer 50 of 60. A month without sales, as January at branch 2, gives 0.0 and no division error.
TEST_F(Cesta, PerBranchEachBranchOpensWithItsOwnLine)
{
    auto a = ano();
    a.PQUEBRA_FILIAL = u"S"_s;
    const db::RowSet r = PRC_ERP_ANALISECESTAITENS(db, a);
    EXPECT_EQ(linhas(r), (QStringList{u"1|MATRIZ|Total Fabricante|30|0|30|100.0|0.0|50.0"_s,
                                      u"1|ARROZ|Valor|20|0|20|66.7|0.0|66.7"_s,
                                      u"1|ARROZ|Quantidade|2|0|2|66.7|0.0|66.7"_s,
                                      u"1|FEIJAO|Valor|10|0|10|33.3|0.0|33.3"_s,
                                      u"1|FEIJAO|Quantidade|1|0|1|33.3|0.0|33.3"_s,
                                      u"2|FILIAL SUL|Total Fabricante|0|30|30|0.0|100.0|50.0"_s,
                                      u"2|ARROZ|Valor|0|30|30|0.0|100.0|100.0"_s,
                                      u"2|ARROZ|Quantidade|0|1|1|0.0|100.0|100.0"_s}));
    // linhas cuts the code off, so the full description is read here from the row itself.
    EXPECT_EQ(r.value(0, u"DESCRICAO"_s).toString(), u"1 - MATRIZ"_s);
    a.PQUEBRA_FILIAL = u"N"_s;
    a.PQUEBRA_VENDEDOR = u"S"_s;
    const db::RowSet v = PRC_ERP_ANALISECESTAITENS(db, a);
    EXPECT_EQ(v.value(0, u"VENDEDOR"_s).toString(), u"ANA"_s);
    EXPECT_EQ(v.value(v.size() - 1, u"VENDEDOR"_s).toString(), u"BRUNO"_s);
}

TEST_F(Cesta, AMovementTypeListLongerThanTwentyIsReadWhole)
{
    auto a = ano();
    // The text is 24 characters long and the one type that has an order comes last, so a cut at 20
    // characters would lose the 3 and the May return.
    a.PTIPO_MOVTO = u"(11,12,13,14,15,16,17,3)"_s;
    ASSERT_GT(a.PTIPO_MOVTO.size(), 20);
    const db::RowSet r = PRC_ERP_ANALISECESTAITENS(db, a);
    // The two rows are ARROZ's value and quantity.
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r.value(0, u"VR_M5"_s).toDouble(), 50) << "the return of type 3, last in the list";
    // An empty list selects nothing; it does not mean all types.
    a.PTIPO_MOVTO = u"()"_s;
    EXPECT_TRUE(PRC_ERP_ANALISECESTAITENS(db, a).isEmpty());
}

TEST_F(Cesta, QuantitiesKeepThreeDecimalsAndBranchesBreakPages)
{
    auto a = ano();
    a.PQUEBRA_FILIAL = u"S"_s;
    CabecalhoCestaItens cab{.filial = u"000-TODAS"_s,
                            .vendedores = u"(000)"_s,
                            .tiposMovto = u"1-VENDA,2-BONIF"_s,
                            .ano = 2024,
                            .emissao = QDateTime(QDate(2024, 3, 25), QTime(9, 30)),
                            .semCentavos = true};
    report::Document doc = DesenhaAnaliseCestaItens(PRC_ERP_ANALISECESTAITENS(db, a), cab);
    EXPECT_EQ(doc.pages.size(), 2u) << "a page per branch, its header hidden";
    QString dump = report::dumpPages(doc);
    // The closing newline makes each match exact at its end: "20" is not satisfied by a printed
    // "20,00". Quantities show three decimals and shares four.
    for (const QString &t : {u"JAN/2024"_s, u"DEZ/2024"_s, u"TOTAL/2024"_s,
                             u"Representatividade%"_s, u"2,000"_s, u"20"_s, u"66,6667"_s,
                             u"Período : 01/01/2024 à 31/12/2024"_s, u"Tipo de Movto: 1-VENDA,2-BONIF"_s})
        EXPECT_TRUE(dump.contains(u"text "_s + t + u"\n"_s)) << t.toStdString() << dump.toStdString();
    EXPECT_FALSE(dump.contains(u"text Filial:\n"_s));
    EXPECT_FALSE(dump.contains(u"text 20,00\n"_s)) << "no cents";
    EXPECT_EQ(dump.count(u"text 1 - MATRIZ\n"_s), 0) << "the branch's line has no header";
    // The query's arguments stay the same and just the header's switches change. The branch header
    // appears and values regain their cents, while quantities keep three decimals either way.
    cab.quebraFilial = true;
    cab.semCentavos = false;
    dump = report::dumpPages(DesenhaAnaliseCestaItens(PRC_ERP_ANALISECESTAITENS(db, a), cab));
    EXPECT_TRUE(dump.contains(u"text Filial:\n"_s)) << dump.toStdString();
    EXPECT_TRUE(dump.contains(u"text 20,00\n"_s));
    EXPECT_TRUE(dump.contains(u"text 1,000\n"_s));
}
