/*
 * Checks the pivot model, which holds where each field stands and how it sorts, sums and folds,
 * and buildPivotTable, which turns that state plus raw rows into headers and lines. Each test
 * places fields first, then sets totals, sorts or folds, and builds the table again after a
 * change, since a table already built is a snapshot. Modelo supplies the fields for the layout and
 * sales tests, and Mes a second set whose repeated keys tell averages, counts and extremes apart
 * from sums. Expected values can be worked out by hand from the few rows given.
 */
#include "framework/report/pivot_model.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tarvo::report;
using namespace Qt::StringLiterals;

namespace {

// Five fields in a fixed order that the tests count on: the control field is at 0, the product
// code at 1, the maker at 2, the class at 3 and the sale value at 4. Inserting a field would shift
// the indexes expected below.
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
    // After the reset the control field is the one still shown. The other fields wait hidden in
    // the filter area, indexed by their order in the model, hence 3 for the class.
    EXPECT_TRUE(m.field(u"cxdbpvgrdCAMPO_FIXO_PARA_CONTROLE"_s)->visible);
    EXPECT_EQ(m.field(u"cxdbpvgrdClasse"_s)->areaIndex, 3);
    EXPECT_FALSE(m.field(u"cxdbpvgrdClasse"_s)->visible);

    // Each layout row gives an item index, a field id, an area code and the index within that
    // area. The checks below pin the codes: 0 is columns, 1 is rows and 3 is data; 9 matches no
    // area.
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
    // This compares pointers, so firstRowField must return the model's own field and not a copy of
    // it.
    EXPECT_EQ(m.firstRowField(), fab);

    // What is saved is what was applied, visible fields only, with their grid position.
    const QList<PivotLayoutRow> rows = m.layoutRows();
    ASSERT_EQ(rows.size(), 3);
    // The item index saved is the field's position in the model, 2 for the maker, and not the 1
    // that the applied layout row carried.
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
    // The only data field sits at index 1 with nothing at 0. The gap adds no empty column: the
    // table still has one value column per class.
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
    // CAMIL's two MERCEARIA rows fall into one cell, 10.5 + 2.0 = 12.5. A pair of maker and class
    // without rows gives a null QVariant, not 0, so an empty cell can be told from a zero sum.
    EXPECT_EQ(t.rows[1], (QVariantList{u"CAMIL"_s, QVariant(), 12.5}));
    // Masks are looked up by table column. Column 0 holds the maker, so the first value column is
    // 1.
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

// Sales with maker and class as row fields and the value as data. Each pair of maker and class
// occurs once, so the plain table has one line per raw row, five in all.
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
    // First cell of each line as text, enough to check the order of the makers. The table is built
    // anew on each call, so it reflects the sorts and folds set on m up to then.
    QStringList primeiraColuna() const
    {
        QStringList out;
        // The loop reads the rows member straight from the returned table, which keeps that
        // temporary alive until the loop ends.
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
    // The first caption heads the total column and the second names the total line. Without column
    // fields only the line appears.
    v.m.setGrandTotals(u"Total"_s, u"Total Geral"_s);
    t = buildPivotTable(v.m, v.columns, v.rows);
    ASSERT_EQ(t.rows.size(), 6);
    // 10 + 2 + 30 + 1 + 20 = 63. The caption takes the first row field's cell, and the class cell
    // stays null.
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
    // The option changes the heading alone and needs the total caption set before: "Totais" goes
    // in front of the data field's caption.
    v.m.setGrandTotalOverData(true);
    PivotTable t = buildPivotTable(v.m, v.columns, v.rows);
    EXPECT_EQ(t.headers.last(), u"Totais - COM-Vr Venda"_s);
    EXPECT_EQ(t.rows.last().first().toString(), u"Total Geral:"_s);
    v.m.place(u"cxdbpvgrdFabricante"_s, PivotArea::Column, 0);
    t = buildPivotTable(v.m, v.columns, v.rows);
    EXPECT_EQ(t.headers.value(1), u"BOMBRIL - COM-Vr Venda"_s) << "column values head their own";
    // With a single data field the total column is headed by the caption alone. With two of them
    // each total column also names its field, as in "Total - Valor" further down.
    EXPECT_EQ(t.headers.last(), u"Totais"_s);
}

TEST(PivotModel, ARowFieldOrderedByADataFieldsSummary)
{
    Vendas v;
    EXPECT_EQ(v.primeiraColuna(), (QStringList{u"BOMBRIL"_s, u"CAMIL"_s, u"CAMIL"_s, u"YPE"_s,
                                               u"YPE"_s}));
    // YPE sells 31, BOMBRIL 20, CAMIL 12; each maker's classes keep their own order.
    ASSERT_TRUE(v.m.sortBySummary(u"prin-fabricante"_s, u"COM-VR VENDA"_s));
    // A failed call leaves the earlier summary sort in force, which the order checked below
    // depends on.
    EXPECT_FALSE(v.m.sortBySummary(u"PRIN-Fabricante"_s, u"Não existe"_s));
    // Only the direction changes here; the summary stays the sort key. Ordered by name, descending
    // would give YPE, CAMIL, BOMBRIL, whereas by sums it is YPE 31, BOMBRIL 20, CAMIL 12.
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
    // A group is named by its path of values from the first row field, so one value folds the
    // whole maker.
    v.m.setCollapsed({u"YPE"_s}, true);
    PivotTable t = buildPivotTable(v.m, v.columns, v.rows);
    ASSERT_EQ(t.rows.size(), 5);
    // YPE's two lines become one, 30 + 1 = 31, with the class cell null. That leaves one line for
    // BOMBRIL, two for CAMIL, one for YPE and the total: five.
    EXPECT_EQ(t.rows[3], (QVariantList{u"YPE"_s, QVariant(), 31.0}));
    // The level is the number of row values the folded line still shows, here the maker alone. An
    // ordinary line has -1.
    EXPECT_EQ(t.collapsedLevel[3], 1);
    EXPECT_EQ(t.collapsedLevel[0], -1);
    EXPECT_DOUBLE_EQ(t.rows.last()[2].toDouble(), 63.0) << "the total still counts the group";
    v.m.setCollapsed({u"YPE"_s}, false);
    EXPECT_EQ(buildPivotTable(v.m, v.columns, v.rows).rows.size(), 6);
}

// Sellers' months in two branches: summaries other than sums, folded fields, grouped fields and
// the sort of column values by a data field's summary.
namespace {

// ANA has two rows in month 01, one per branch, so a cell by seller and month can cover more than
// one raw row. That is what makes an average of rows differ from an average of cells. No field is
// placed yet; each case does that itself.
struct Mes {
    PivotModel m{{{u"pvtMes"_s, u"MES"_s, u"Mês"_s},
                  {u"pvtVend"_s, u"VEND"_s, u"Vendedor"_s},
                  {u"pvtFilial"_s, u"FILIAL"_s, u"Filial"_s},
                  {u"pvtValor"_s, u"VALOR"_s, u"Valor"_s, u"#,0.00"_s},
                  {u"pvtPerc"_s, u"PERC"_s, u"Perc"_s, u"#,0.00"_s}}};
    QStringList columns{u"MES"_s, u"VEND"_s, u"FILIAL"_s, u"VALOR"_s, u"PERC"_s};
    QList<QVariantList> rows{{u"01"_s, u"ANA"_s, 1, 100.0, 50.0},
                             {u"01"_s, u"ANA"_s, 2, 50.0, 100.0},
                             {u"01"_s, u"BIA"_s, 1, 30.0, 30.0},
                             {u"02"_s, u"ANA"_s, 1, 10.0, 30.0},
                             {u"02"_s, u"BIA"_s, 1, 200.0, 40.0}};
};

// One way of setting up the model and the whole table expected from it. The name is printed on
// failure, as the cases share one loop.
struct CasoPivot {
    const char *nome;
    std::function<void(PivotModel &)> prepara;
    QStringList headers;
    QList<QVariantList> linhas;
};

} // namespace

TEST(PivotModel, SummariesFoldsAndSortsOverTheRawRows)
{
    const auto area = [](PivotModel &m, const QString &id, PivotArea a, int i) {
        m.place(id, a, i);
    };
    // A null QVariant stands for an empty cell in the expected lines.
    const QVariant nada;
    const QList<CasoPivot> casos{
        {"an average cell and its totals average the rows, not the cells",
         [&](PivotModel &m) {
             area(m, u"pvtVend"_s, PivotArea::Row, 0);
             area(m, u"pvtMes"_s, PivotArea::Column, 0);
             area(m, u"pvtPerc"_s, PivotArea::Data, 0);
             // ANA's month 01 is (50 + 100) / 2 = 75 and her total (50 + 100 + 30) / 3 = 60;
             // averaging her two cells would give 52.5. The corner is likewise 250 / 5 = 50.
             m.field(u"pvtPerc"_s)->summary = PivotSummary::Average;
         },
         {u"Vendedor"_s, u"01 - Perc"_s, u"02 - Perc"_s, u"Total"_s},
         {{u"ANA"_s, 75.0, 30.0, 60.0}, {u"BIA"_s, 30.0, 40.0, 35.0},
          {u"Total"_s, 60.0, 35.0, 50.0}}},
        {"a count counts the rows",
         [&](PivotModel &m) {
             area(m, u"pvtVend"_s, PivotArea::Row, 0);
             area(m, u"pvtValor"_s, PivotArea::Data, 0);
             // Counting ignores the values: ANA has three raw rows and BIA two, so the total is 5.
             m.field(u"pvtValor"_s)->summary = PivotSummary::Count;
         },
         {u"Vendedor"_s, u"Valor"_s},
         {{u"ANA"_s, 3}, {u"BIA"_s, 2}, {u"Total"_s, 5}}},
        {"a maximum, cells and totals",
         [&](PivotModel &m) {
             area(m, u"pvtVend"_s, PivotArea::Row, 0);
             area(m, u"pvtMes"_s, PivotArea::Column, 0);
             area(m, u"pvtValor"_s, PivotArea::Data, 0);
             // ANA's 100 and 50 in month 01 give 100, where a sum would give 150. Totals take the
             // largest raw value too, so the corner is 200.
             m.field(u"pvtValor"_s)->summary = PivotSummary::Max;
         },
         {u"Vendedor"_s, u"01 - Valor"_s, u"02 - Valor"_s, u"Total"_s},
         {{u"ANA"_s, 100.0, 10.0, 100.0}, {u"BIA"_s, 30.0, 200.0, 200.0},
          {u"Total"_s, 100.0, 200.0, 200.0}}},
        {"a custom total nobody computes stays empty; the other field still sums",
         [&](PivotModel &m) {
             area(m, u"pvtVend"_s, PivotArea::Row, 0);
             area(m, u"pvtMes"_s, PivotArea::Column, 0);
             area(m, u"pvtValor"_s, PivotArea::Data, 0);
             area(m, u"pvtPerc"_s, PivotArea::Data, 1);
             m.field(u"pvtPerc"_s)->summary = PivotSummary::Average;
             // The flag empties this field's total column and its cells in the total line, while
             // ordinary cells such as ANA's 75 are still averaged.
             m.field(u"pvtPerc"_s)->customTotal = true;
         },
         {u"Vendedor"_s, u"01 - Valor"_s, u"01 - Perc"_s, u"02 - Valor"_s, u"02 - Perc"_s,
          u"Total - Valor"_s, u"Total - Perc"_s},
         {{u"ANA"_s, 150.0, 75.0, 10.0, 30.0, 160.0, nada},
          {u"BIA"_s, 30.0, 30.0, 200.0, 40.0, 230.0, nada},
          {u"Total"_s, 180.0, nada, 210.0, nada, 390.0, nada}}},
        {"a collapsed column field sums the fields after it into each of its values",
         [&](PivotModel &m) {
             area(m, u"pvtFilial"_s, PivotArea::Row, 0);
             area(m, u"pvtMes"_s, PivotArea::Column, 0);
             area(m, u"pvtVend"_s, PivotArea::Column, 1);
             area(m, u"pvtValor"_s, PivotArea::Data, 0);
             // Branch 1 in month 01 adds both sellers, 100 + 30 = 130. Branch 2 has no sale in
             // month 02, so that cell is null.
             m.field(u"pvtMes"_s)->collapsed = true;
         },
         {u"Filial"_s, u"01 - Valor"_s, u"02 - Valor"_s, u"Total"_s},
         {{1, 130.0, 210.0, 340.0}, {2, 50.0, nada, 50.0}, {u"Total"_s, 180.0, 210.0, 390.0}}},
        {"one of its values unfolded shows the fields after it again",
         [&](PivotModel &m) {
             area(m, u"pvtFilial"_s, PivotArea::Row, 0);
             area(m, u"pvtMes"_s, PivotArea::Column, 0);
             area(m, u"pvtVend"_s, PivotArea::Column, 1);
             area(m, u"pvtValor"_s, PivotArea::Data, 0);
             m.field(u"pvtMes"_s)->collapsed = true;
             // An exception for one value overrides the field's own folding: 01 splits into its
             // sellers while 02 stays one column.
             m.setColumnCollapsed({u"01"_s}, false);
         },
         {u"Filial"_s, u"01 / ANA - Valor"_s, u"01 / BIA - Valor"_s, u"02 - Valor"_s,
          u"Total"_s},
         {{1, 100.0, 30.0, 210.0, 340.0},
          {2, 50.0, nada, nada, 50.0},
          {u"Total"_s, 150.0, 30.0, 210.0, 390.0}}},
        {"a group with a collapsed field folds at its first field",
         [&](PivotModel &m) {
             area(m, u"pvtFilial"_s, PivotArea::Row, 0);
             // The group must exist before the month is placed, since it is that placement which
             // brings the seller into the columns at index 1.
             m.groupFields({u"pvtMes"_s, u"pvtVend"_s});
             area(m, u"pvtMes"_s, PivotArea::Column, 0);
             area(m, u"pvtValor"_s, PivotArea::Data, 0);
             // The flag is on the second field of the group, yet the fold happens at the month,
             // giving the same table as a collapsed month.
             m.field(u"pvtVend"_s)->collapsed = true;
         },
         {u"Filial"_s, u"01 - Valor"_s, u"02 - Valor"_s, u"Total"_s},
         {{1, 130.0, 210.0, 340.0}, {2, 50.0, nada, 50.0}, {u"Total"_s, 180.0, 210.0, 390.0}}},
        {"a collapsed row field keeps one line per value",
         [&](PivotModel &m) {
             area(m, u"pvtVend"_s, PivotArea::Row, 0);
             area(m, u"pvtFilial"_s, PivotArea::Row, 1);
             area(m, u"pvtValor"_s, PivotArea::Data, 0);
             // The branch keeps its column, with null cells, and ANA's line adds all her rows: 100
             // + 50 + 10 = 160.
             m.field(u"pvtVend"_s)->collapsed = true;
         },
         {u"Vendedor"_s, u"Filial"_s, u"Valor"_s},
         {{u"ANA"_s, nada, 160.0}, {u"BIA"_s, nada, 230.0}, {u"Total"_s, nada, 390.0}}},
        {"column values ordered by their smallest sale",
         [&](PivotModel &m) {
             area(m, u"pvtFilial"_s, PivotArea::Row, 0);
             area(m, u"pvtMes"_s, PivotArea::Column, 0);
             area(m, u"pvtValor"_s, PivotArea::Data, 0);
             m.field(u"pvtMes"_s)->sortBySummaryOf = u"pvtValor"_s;
             // The smallest sale is 10 in month 02 and 30 in month 01, so 02 comes first. The
             // cells still show sums: sortSummary affects the order only.
             m.field(u"pvtMes"_s)->sortSummary = PivotSummary::Min;
         },
         {u"Filial"_s, u"02 - Valor"_s, u"01 - Valor"_s, u"Total"_s},
         {{1, 210.0, 130.0, 340.0}, {2, nada, 50.0, 50.0}, {u"Total"_s, 210.0, 180.0, 390.0}}},
        {"and by their largest",
         [&](PivotModel &m) {
             area(m, u"pvtFilial"_s, PivotArea::Row, 0);
             area(m, u"pvtMes"_s, PivotArea::Column, 0);
             area(m, u"pvtValor"_s, PivotArea::Data, 0);
             m.field(u"pvtMes"_s)->sortBySummaryOf = u"pvtValor"_s;
             // The largest sales are 100 and 200, so the ascending order puts 01 back in front.
             m.field(u"pvtMes"_s)->sortSummary = PivotSummary::Max;
         },
         {u"Filial"_s, u"01 - Valor"_s, u"02 - Valor"_s, u"Total"_s},
         {{1, 130.0, 210.0, 340.0}, {2, 50.0, nada, 50.0}, {u"Total"_s, 180.0, 210.0, 390.0}}},
        {"row values ordered by how many rows they have",
         [&](PivotModel &m) {
             area(m, u"pvtVend"_s, PivotArea::Row, 0);
             area(m, u"pvtValor"_s, PivotArea::Data, 0);
             m.field(u"pvtVend"_s)->sortBySummaryOf = u"pvtValor"_s;
             // BIA has two rows and ANA three, so BIA leads. By sums it would be the reverse, 160
             // for ANA against 230 for BIA.
             m.field(u"pvtVend"_s)->sortSummary = PivotSummary::Count;
         },
         {u"Vendedor"_s, u"Valor"_s},
         {{u"BIA"_s, 230.0}, {u"ANA"_s, 160.0}, {u"Total"_s, 390.0}}},
    };
    // A new Mes for each case keeps its folds, groups and summaries out of the next one. Grand
    // totals are on for all cases, which is why every expected table ends in a total line.
    for (const CasoPivot &c : casos) {
        Mes v;
        v.m.setGrandTotals(u"Total"_s, u"Total"_s);
        c.prepara(v.m);
        const PivotTable t = buildPivotTable(v.m, v.columns, v.rows);
        EXPECT_EQ(t.headers, c.headers) << c.nome << ": " << t.headers.join(u'|').toStdString();
        EXPECT_EQ(t.rows, c.linhas) << c.nome;
    }
}

TEST(PivotModel, GroupedFieldsMoveTogetherAndFoldedColumnsAreMarked)
{
    Mes v;
    v.m.groupFields({u"pvtMes"_s, u"pvtVend"_s});
    EXPECT_EQ(v.m.groupOf(u"pvtVend"_s), (QStringList{u"pvtMes"_s, u"pvtVend"_s}));
    // A field outside a group answers with itself alone, so a caller can treat both alike.
    EXPECT_EQ(v.m.groupOf(u"pvtFilial"_s), QStringList{u"pvtFilial"_s});
    // Placing the second field places the group from that index, in the group's order.
    v.m.place(u"pvtVend"_s, PivotArea::Row, 2);
    EXPECT_EQ(v.m.field(u"pvtMes"_s)->area, PivotArea::Row);
    EXPECT_EQ(v.m.field(u"pvtMes"_s)->areaIndex, 2);
    EXPECT_EQ(v.m.field(u"pvtVend"_s)->areaIndex, 3);
    EXPECT_TRUE(v.m.field(u"pvtVend"_s)->visible);

    // Placing the first field moves the group as well: the month takes column index 0 and the
    // seller 1, leaving no row field behind.
    v.m.place(u"pvtMes"_s, PivotArea::Column, 0);
    v.m.place(u"pvtValor"_s, PivotArea::Data, 0);
    v.m.field(u"pvtMes"_s)->collapsed = true;
    // No value was folded by name; 02 counts as collapsed through the flag on its field.
    EXPECT_TRUE(v.m.isColumnCollapsed({u"02"_s}));
    PivotTable t = buildPivotTable(v.m, v.columns, v.rows);
    // Each key is the path of values behind a column: one value where the month is folded, month
    // and seller where it is open. No totals were asked for, so the lists hold no entry for one.
    EXPECT_EQ(t.columnKeys, (QList<QStringList>{{u"01"_s}, {u"02"_s}}));
    EXPECT_EQ(t.columnCollapsedLevel, (QList<int>{1, 1}));
    v.m.setColumnCollapsed({u"02"_s}, false);
    EXPECT_FALSE(v.m.isColumnCollapsed({u"02"_s}));
    t = buildPivotTable(v.m, v.columns, v.rows);
    EXPECT_EQ(t.columnKeys,
              (QList<QStringList>{{u"01"_s}, {u"02"_s, u"ANA"_s}, {u"02"_s, u"BIA"_s}}));
    // Levels run parallel to the keys: 1 marks a column folded after its first value, -1 one shown
    // in full.
    EXPECT_EQ(t.columnCollapsedLevel, (QList<int>{1, -1, -1}));
    // Back to each field's start: the month folds again.
    v.m.expandAll();
    // The call drops the exceptions made for single values, not the collapsed flag on the field,
    // so 02 follows the flag again.
    EXPECT_TRUE(v.m.isColumnCollapsed({u"02"_s}));
}
