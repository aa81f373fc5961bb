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
