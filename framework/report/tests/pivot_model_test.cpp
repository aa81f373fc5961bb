#include "framework/report/pivot_model.h"

#include <gtest/gtest.h>

using namespace tarvo::report;
using namespace Qt::StringLiterals;

namespace {

PivotModel modelo()
{
    PivotField controle{u"cxdbpvgrdCAMPO_FIXO_PARA_CONTROLE"_s, u"CAMPO_FIXO"_s, u"  "_s};
    controle.control = true;
    return PivotModel({controle,
                       {u"cxdbpvgrdCodProd"_s, u"COD_PROD"_s, u"Código Interno"_s},
                       {u"cxdbpvgrdFabricante"_s, u"FABRICANTE"_s, u"PRIN-Fabricante"_s},
                       {u"cxdbpvgrdClasse"_s, u"CLASSE"_s, u"PRIN-Classe"_s},
                       {u"cxdbpvgrdVrVenda"_s, u"VR_VENDA"_s, u"COM-Vr Venda"_s,
                        u"#,0.00;-#,0.00"_s}});
}

} // namespace

TEST(PivotModel, SavedLayoutPutsEachFieldInItsAreaAndIndex)
{
    PivotModel m = modelo();
    m.resetToFilters();
    EXPECT_TRUE(m.field(u"cxdbpvgrdCAMPO_FIXO_PARA_CONTROLE"_s)->visible);
    EXPECT_EQ(m.field(u"cxdbpvgrdClasse"_s)->areaIndex, 3);
    EXPECT_FALSE(m.field(u"cxdbpvgrdClasse"_s)->visible);

    m.applyLayout({{1, u"cxdbpvgrdFabricante"_s, 1, 0},
                   {2, u"cxdbpvgrdClasse"_s, 0, 0},
                   {3, u"cxdbpvgrdVrVenda"_s, 3, 1},
                   {4, u"cxdbpvgrdNaoExiste"_s, 1, 1},
                   {5, u"cxdbpvgrdCodProd"_s, 9, 0}});
    const PivotField *fab = m.field(u"cxdbpvgrdFabricante"_s);
    EXPECT_EQ(fab->area, PivotArea::Row);
    EXPECT_EQ(fab->areaIndex, 0);
    EXPECT_TRUE(fab->visible);
    EXPECT_EQ(m.field(u"cxdbpvgrdClasse"_s)->area, PivotArea::Column);
    EXPECT_EQ(m.field(u"cxdbpvgrdVrVenda"_s)->area, PivotArea::Data);
    EXPECT_EQ(m.field(u"cxdbpvgrdVrVenda"_s)->areaIndex, 1);
    // Neither an unknown identifier nor an unknown area places anything; the control field is
    // not in the layout, so it is hidden as any field without a row.
    EXPECT_EQ(m.size(), 5);
    EXPECT_FALSE(m.field(u"cxdbpvgrdCodProd"_s)->visible);
    EXPECT_EQ(m.field(u"cxdbpvgrdCodProd"_s)->area, PivotArea::Filter);
    EXPECT_FALSE(m.field(u"cxdbpvgrdCAMPO_FIXO_PARA_CONTROLE"_s)->visible);
    EXPECT_EQ(m.firstRowField(), fab);

    // What is saved is what was applied, visible fields only, with their grid position.
    const QList<PivotLayoutRow> rows = m.layoutRows();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].itemIndex, 2);
    EXPECT_EQ(rows[0].id, u"cxdbpvgrdFabricante"_s);
    EXPECT_EQ(rows[0].area, 1);
    EXPECT_EQ(rows[2].areaIndex, 1);
}

TEST(PivotModel, TableOfRowsColumnsAndSums)
{
    PivotModel m = modelo();
    m.resetToFilters();
    m.place(u"cxdbpvgrdFabricante"_s, PivotArea::Row, 0);
    m.place(u"cxdbpvgrdClasse"_s, PivotArea::Column, 0);
    m.place(u"cxdbpvgrdVrVenda"_s, PivotArea::Data, 1);
    const QStringList columns{u"CAMPO_FIXO"_s, u"COD_PROD"_s, u"FABRICANTE"_s, u"CLASSE"_s,
                              u"VR_VENDA"_s};
    const QList<QVariantList> rows{{{}, 1, u"CAMIL"_s, u"MERCEARIA"_s, 10.5},
                                   {{}, 2, u"CAMIL"_s, u"MERCEARIA"_s, 2.0},
                                   {{}, 3, u"YPE"_s, u"LIMPEZA"_s, 4.0},
                                   {{}, 4, u"BOMBRIL"_s, u"LIMPEZA"_s, 1.0}};
    PivotTable t = buildPivotTable(m, columns, rows);
    EXPECT_EQ(t.headers, (QStringList{u"PRIN-Fabricante"_s, u"LIMPEZA - COM-Vr Venda"_s,
                                      u"MERCEARIA - COM-Vr Venda"_s}));
    ASSERT_EQ(t.rows.size(), 3);
    EXPECT_EQ(t.rows[0], (QVariantList{u"BOMBRIL"_s, 1.0, QVariant()}));
    EXPECT_EQ(t.rows[1], (QVariantList{u"CAMIL"_s, QVariant(), 12.5}));
    EXPECT_EQ(t.masks.value(1), u"#,0.00;-#,0.00"_s);

    // "Ordenar campo": the first row field, descending.
    EXPECT_TRUE(m.sortByCaption(u"prin-fabricante"_s, true));
    EXPECT_FALSE(m.sortByCaption(u"Não existe"_s, true));
    t = buildPivotTable(m, columns, rows);
    EXPECT_EQ(t.rows[0].first().toString(), u"YPE"_s);
}

// Two makers of two classes each, and a load of sales: the grid's grand totals, a row field
// ordered by a data field's summary, and a collapsed group kept as one line.
namespace {

struct Vendas {
    PivotModel m = modelo();
    QStringList columns{u"CAMPO_FIXO"_s, u"COD_PROD"_s, u"FABRICANTE"_s, u"CLASSE"_s,
                        u"VR_VENDA"_s};
    QList<QVariantList> rows{{{}, 1, u"CAMIL"_s, u"ARROZ"_s, 10.0},
                             {{}, 2, u"CAMIL"_s, u"FEIJAO"_s, 2.0},
                             {{}, 3, u"YPE"_s, u"DETERGENTE"_s, 30.0},
                             {{}, 4, u"YPE"_s, u"SABAO"_s, 1.0},
                             {{}, 5, u"BOMBRIL"_s, u"ESPONJA"_s, 20.0}};
    Vendas()
    {
        m.resetToFilters();
        m.place(u"cxdbpvgrdFabricante"_s, PivotArea::Row, 0);
        m.place(u"cxdbpvgrdClasse"_s, PivotArea::Row, 1);
        m.place(u"cxdbpvgrdVrVenda"_s, PivotArea::Data, 0);
    }
    QStringList primeiraColuna() const
    {
        QStringList out;
        for (const QVariantList &r : buildPivotTable(m, columns, rows).rows)
            out << r.first().toString();
        return out;
    }
};

} // namespace

TEST(PivotModel, GrandTotalsAreAskedForAndMarked)
{
    Vendas v;
    PivotTable t = buildPivotTable(v.m, v.columns, v.rows);
    EXPECT_EQ(t.rows.size(), 5) << "no totals unless asked";
    v.m.setGrandTotals(u"Total"_s, u"Total Geral"_s);
    t = buildPivotTable(v.m, v.columns, v.rows);
    ASSERT_EQ(t.rows.size(), 6);
    EXPECT_EQ(t.rows.last(), (QVariantList{u"Total Geral"_s, QVariant(), 63.0}));
    EXPECT_EQ(t.totalRows, (QList<bool>{false, false, false, false, false, true}));
    EXPECT_EQ(t.totalColumns, (QList<bool>{false, false, false})) << "no column fields";

    // With the maker in the columns, a "Total" column sums each line across them.
    v.m.place(u"cxdbpvgrdFabricante"_s, PivotArea::Column, 0);
    t = buildPivotTable(v.m, v.columns, v.rows);
    EXPECT_EQ(t.headers.last(), u"Total"_s);
    EXPECT_TRUE(t.totalColumns.last());
    ASSERT_EQ(t.rows.size(), 6);
    EXPECT_EQ(t.rows.first().first().toString(), u"ARROZ"_s);
    EXPECT_DOUBLE_EQ(t.rows.first().last().toDouble(), 10.0);
    EXPECT_DOUBLE_EQ(t.rows.last().last().toDouble(), 63.0);
}

// Without column fields the data columns are the grand total: asked for, their headings say so.
TEST(PivotModel, TheDataColumnsCanBeHeadedAsTheGrandTotal)
{
    Vendas v;
    v.m.setGrandTotals(u"Totais"_s, u"Total Geral:"_s);
    EXPECT_EQ(buildPivotTable(v.m, v.columns, v.rows).headers.last(), u"COM-Vr Venda"_s);
    v.m.setGrandTotalOverData(true);
    PivotTable t = buildPivotTable(v.m, v.columns, v.rows);
    EXPECT_EQ(t.headers.last(), u"Totais - COM-Vr Venda"_s);
    EXPECT_EQ(t.rows.last().first().toString(), u"Total Geral:"_s);
    v.m.place(u"cxdbpvgrdFabricante"_s, PivotArea::Column, 0);
    t = buildPivotTable(v.m, v.columns, v.rows);
    EXPECT_EQ(t.headers.value(1), u"BOMBRIL - COM-Vr Venda"_s) << "column values head their own";
    EXPECT_EQ(t.headers.last(), u"Totais"_s);
}

TEST(PivotModel, ARowFieldOrderedByADataFieldsSummary)
{
    Vendas v;
    EXPECT_EQ(v.primeiraColuna(), (QStringList{u"BOMBRIL"_s, u"CAMIL"_s, u"CAMIL"_s, u"YPE"_s,
                                               u"YPE"_s}));
    // YPE sells 31, BOMBRIL 20, CAMIL 12; each maker's classes keep their own order.
    ASSERT_TRUE(v.m.sortBySummary(u"prin-fabricante"_s, u"COM-VR VENDA"_s));
    EXPECT_FALSE(v.m.sortBySummary(u"PRIN-Fabricante"_s, u"Não existe"_s));
    v.m.sortByCaption(u"PRIN-Fabricante"_s, true);
    EXPECT_EQ(v.primeiraColuna(), (QStringList{u"YPE"_s, u"YPE"_s, u"BOMBRIL"_s, u"CAMIL"_s,
                                               u"CAMIL"_s}));
    const PivotTable t = buildPivotTable(v.m, v.columns, v.rows);
    EXPECT_EQ(t.rows[0][1].toString(), u"DETERGENTE"_s);
}

TEST(PivotModel, ACollapsedGroupIsOneLineOfItsSums)
{
    Vendas v;
    v.m.setGrandTotals(u"Total"_s, u"Total Geral"_s);
    v.m.setCollapsed({u"YPE"_s}, true);
    PivotTable t = buildPivotTable(v.m, v.columns, v.rows);
    ASSERT_EQ(t.rows.size(), 5);
    EXPECT_EQ(t.rows[3], (QVariantList{u"YPE"_s, QVariant(), 31.0}));
    EXPECT_EQ(t.collapsedLevel[3], 1);
    EXPECT_EQ(t.collapsedLevel[0], -1);
    EXPECT_DOUBLE_EQ(t.rows.last()[2].toDouble(), 63.0) << "the total still counts the group";
    v.m.setCollapsed({u"YPE"_s}, false);
    EXPECT_EQ(buildPivotTable(v.m, v.columns, v.rows).rows.size(), 6);
}
