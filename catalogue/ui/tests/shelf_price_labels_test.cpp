#include "catalogue/shelf_price_labels.h"

#include "catalogue/catalogue_schema.h"
#include "catalogue/ui/shelf_price_labels_print.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/report/text_metrics.h"
#include "framework/testing/test_database.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace tarvo;
using namespace tarvo::catalogue;
using namespace Qt::StringLiterals;

namespace {

struct Produto {
    QString descricao;
    QString marca;
    double venda;
    double vendaLista;
};

// The price-change windows' product list.
void fill(db::Dataset &d, const QList<Produto> &rows, bool withListPrice = true)
{
    d.addField(u"DESCRICAO"_s, db::FieldType::String, db::FieldKind::Data, 60);
    d.addField(u"DESC_MC"_s, db::FieldType::String, db::FieldKind::Data, 40);
    d.addField(u"VR_VENDA"_s, db::FieldType::Float);
    if (withListPrice)
        d.addField(u"VR_VENDA_LSTPRC"_s, db::FieldType::Float);
    d.CreateDataSet();
    for (const Produto &p : rows) {
        d.Append();
        d.FieldByName(u"DESCRICAO"_s).SetValue(p.descricao);
        d.FieldByName(u"DESC_MC"_s).SetValue(p.marca);
        d.FieldByName(u"VR_VENDA"_s).SetValue(p.venda);
        if (withListPrice)
            d.FieldByName(u"VR_VENDA_LSTPRC"_s).SetValue(p.vendaLista);
        d.Post();
    }
}

QList<Produto> numbered(int count)
{
    QList<Produto> out;
    for (int i = 1; i <= count; ++i)
        out << Produto{u"PRODUTO %1"_s.arg(i), u"MARCA"_s, double(i), 0.0};
    return out;
}

// Lines across the page (the rows' bottoms) and down it (the labels' dividers).
int countLines(const report::Page &page, bool across)
{
    int n = 0;
    for (const report::Element &e : page.elements)
        if (e.kind == report::ElementKind::Line && (e.heightMm == 0.0) == across)
            ++n;
    return n;
}

const report::Element *findText(const report::Page &page, const QString &text)
{
    for (const report::Element &e : page.elements)
        if (e.kind == report::ElementKind::Text && e.text == text)
            return &e;
    return nullptr;
}

TEST(ShelfPriceLabels, TwentyOneProductsFillTenRowsAndOneLabelOnPageTwo)
{
    db::Dataset d;
    fill(d, numbered(21));
    const report::Document doc = ImprimeEtiquetasPreco(d, u"S"_s);
    ASSERT_EQ(doc.pages.size(), 2u);
    EXPECT_DOUBLE_EQ(doc.setup.widthMm, 210.0);
    EXPECT_EQ(countLines(doc.pages[0], true), 10);
    EXPECT_EQ(countLines(doc.pages[1], true), 1);
    // Each row's two labels are closed by lines, never by "|" characters.
    EXPECT_EQ(countLines(doc.pages[0], false), 20);
    EXPECT_EQ(countLines(doc.pages[1], false), 2);
    EXPECT_EQ(findText(doc.pages[0], u"|"_s), nullptr);

    // Row 10 (base 235) holds products 19 and 20; its line lies at 260.
    const report::Element *p19 = findText(doc.pages[0], u"PRODUTO 19"_s);
    const report::Element *p20 = findText(doc.pages[0], u"PRODUTO 20"_s);
    ASSERT_TRUE(p19 && p20);
    EXPECT_DOUBLE_EQ(p19->xMm, 10.0);
    EXPECT_DOUBLE_EQ(p20->xMm, 100.0);
    EXPECT_DOUBLE_EQ(p19->yMm, p20->yMm);
    EXPECT_DOUBLE_EQ(doc.pages[0].elements.back().yMm, 260.0);

    // Page 2 starts again at y 10: product 21 on the left, an empty right half.
    const report::Element *p21 = findText(doc.pages[1], u"PRODUTO 21"_s);
    ASSERT_TRUE(p21);
    EXPECT_DOUBLE_EQ(p21->xMm, 10.0);
    EXPECT_DOUBLE_EQ(p21->yMm, findText(doc.pages[0], u"PRODUTO 1"_s)->yMm);
    EXPECT_DOUBLE_EQ(doc.pages[1].elements.back().yMm, 35.0);
    EXPECT_EQ(findText(doc.pages[1], u"PRODUTO 22"_s), nullptr);
    const report::Element *price = findText(doc.pages[1], u"21,00"_s);
    ASSERT_TRUE(price);
    EXPECT_EQ(price->align, report::Align::Right);
    EXPECT_DOUBLE_EQ(price->xMm + price->widthMm, 50.0);
    EXPECT_EQ(price->font.family, u"Arial Black"_s);
    EXPECT_EQ(price->font.pointSize, 24.0);
    EXPECT_EQ(price->font.colour, QColor(Qt::red));
}

TEST(ShelfPriceLabels, ThreeProductsGiveAFullRowAndALeftLabel)
{
    db::Dataset d;
    fill(d, numbered(3));
    const report::Document doc = ImprimeEtiquetasPreco(d, u"S"_s);
    ASSERT_EQ(doc.pages.size(), 1u);
    EXPECT_EQ(countLines(doc.pages[0], true), 2);
    const report::Element *p3 = findText(doc.pages[0], u"PRODUTO 3"_s);
    ASSERT_TRUE(p3);
    EXPECT_DOUBLE_EQ(p3->xMm, 10.0);
    const report::Element *p2 = findText(doc.pages[0], u"PRODUTO 2"_s);
    ASSERT_TRUE(p2);
    EXPECT_DOUBLE_EQ(p2->xMm, 100.0);
    EXPECT_DOUBLE_EQ(p3->yMm - p2->yMm, 25.0);
    // The right price of row 1 ends at x 140.
    const report::Element *price2 = findText(doc.pages[0], u"2,00"_s);
    ASSERT_TRUE(price2);
    EXPECT_DOUBLE_EQ(price2->xMm + price2->widthMm, 140.0);
}

// Long descriptions, brands and prices stay inside their own label, in their own line.
TEST(ShelfPriceLabels, LongTextsStayInsideTheirLabel)
{
    const QString sixty = u"BISCOITO RECHEADO CHOCOLATE MEIO AMARGO COM AVELA PACOTE 20G"_s;
    ASSERT_EQ(sixty.size(), 60);
    db::Dataset d;
    fill(d, {{sixty, u"INDUSTRIA DE ALIMENTOS NACIONAL REUNIDOS LTDA"_s, 99999.99, 0.0},
             {u"WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"_s,
              u"MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM"_s, 1234567.89, 0.0}});
    const report::Document doc = ImprimeEtiquetasPreco(d, u"S"_s);
    ASSERT_EQ(doc.pages.size(), 1u);
    struct Extent {
        double top;
        double bottom;
    };
    QList<Extent> leftLines, rightLines;
    int texts = 0;
    for (const report::Element &e : doc.pages[0].elements) {
        if (e.kind != report::ElementKind::Text || e.text.isEmpty())
            continue;
        ++texts;
        SCOPED_TRACE(e.text.toStdString());
        const bool left = e.xMm < 98.0;
        const double labelLeft = left ? 10.0 : 100.0;
        const double labelRight = left ? 98.0 : 200.0;
        const double inkWidth = report::textWidthMm(e.text, e.font);
        EXPECT_GE(e.xMm, labelLeft);
        EXPECT_GT(e.widthMm, 0.0);
        EXPECT_LE(e.xMm + e.widthMm, labelRight);
        EXPECT_LE(inkWidth, e.widthMm + 0.01);
        (left ? leftLines : rightLines) << Extent{e.yMm, e.yMm + e.heightMm};
    }
    EXPECT_EQ(texts, 6);
    for (const QList<Extent> &lines : {leftLines, rightLines}) {
        ASSERT_EQ(lines.size(), 3);
        for (qsizetype i = 1; i < lines.size(); ++i)
            EXPECT_LE(lines[i - 1].bottom, lines[i].top) << "line " << i;
        EXPECT_LE(lines.back().bottom, doc.pages[0].elements.back().yMm);
    }
    // The description keeps its first 37 characters, whole when they fit in a smaller face.
    EXPECT_TRUE(findText(doc.pages[0], sixty.left(37)));
}

struct LabelCase {
    Produto produto;
    const char *flag;
    bool listColumn;
    const char *line1;
    const char *line2;
    const char *price;
};

class ShelfLabelLines : public ::testing::TestWithParam<LabelCase> {};

TEST_P(ShelfLabelLines, BuildsTheThreeLines)
{
    const LabelCase c = GetParam();
    db::Dataset d;
    fill(d, {c.produto}, c.listColumn);
    d.First();
    const EtiquetaPreco e = MontaEtiquetaPreco(d, QString::fromUtf8(c.flag) == u"S"_s);
    EXPECT_EQ(e.descricao, QString::fromUtf8(c.line1));
    EXPECT_EQ(e.marca, QString::fromUtf8(c.line2));
    EXPECT_EQ(e.preco, QString::fromUtf8(c.price));

    const report::Document doc = ImprimeEtiquetasPreco(d, QString::fromUtf8(c.flag));
    ASSERT_EQ(doc.pages.size(), 1u);
    EXPECT_TRUE(findText(doc.pages[0], QString::fromUtf8(c.line1)));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShelfLabelLines,
    ::testing::Values(
        // 50 characters print their first 37.
        LabelCase{
            {u"  ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABCDEFGHIJKLMN"_s, u" NESTLE "_s, 5.0, 0.0},
            "S",
            true,
            "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789A",
            "NESTLE",
            "5,00"},
        // A list price above 0 wins; 0 keeps the sale price.
        LabelCase{{u"ARROZ"_s, u"TIO JOAO"_s, 1234.5, 1299.9},
                  "S",
                  true,
                  "ARROZ",
                  "TIO JOAO",
                  "1.299,90"},
        LabelCase{
            {u"ARROZ"_s, u"TIO JOAO"_s, 1234.5, 0.0}, "S", true, "ARROZ", "TIO JOAO", "1.234,50"},
        LabelCase{{u"FEIJAO"_s, u"CAMIL"_s, 7.0, 0.0}, "S", false, "FEIJAO", "CAMIL", "7,00"},
        // The brand line only with the flag "S".
        LabelCase{{u"FEIJAO"_s, u"CAMIL"_s, 7.0, 0.0}, "N", true, "FEIJAO", "", "7,00"},
        LabelCase{{u"FEIJAO"_s, u"CAMIL"_s, 7.0, 0.0}, "", true, "FEIJAO", "", "7,00"}));

TEST(ShelfPriceLabels, ReadsTheStockParameterAndTheUsersLabelPrinter)
{
    tarvo::testing::TestDatabase t{
        {app::registerAppSchema, stock::registerStockSchema, registerCatalogueSchema}};
    t.db().exec(u"INSERT INTO CE_PARAMETRO (HAB_DIG_DESCR_PRODUTO) VALUES ('S')"_s);
    t.db().exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, CFG_PATHPRINTER_ETIQUETA) VALUES"
                " (1, 5, 'ZEBRA-GONDOLA '), (1, 6, NULL)"_s);
    db::Dataset d;
    fill(d, {{u"ARROZ"_s, u"TIO JOAO"_s, 5.0, 0.0}});
    const report::Document doc = ImprimeEtiquetasPreco(t.db(), d);
    ASSERT_EQ(doc.pages.size(), 1u);
    EXPECT_TRUE(findText(doc.pages[0], u"TIO JOAO"_s));
    EXPECT_EQ(ImpressoraEtiquetasUsuario(t.db(), 1, 5), u"ZEBRA-GONDOLA"_s);
    EXPECT_TRUE(ImpressoraEtiquetasUsuario(t.db(), 1, 6).isEmpty());

    QTemporaryDir dir;
    const QString pdf = dir.filePath(u"etiquetas.pdf"_s);
    EmiteEtiquetasPreco(t.db(), d, 1, 5, pdf);
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(5).startsWith("%PDF"));
}

} // namespace
