/*
 * Follows a weight label from its bar code digits to the finished page. The first tests fix how
 * product code and weight become the number, and which values are refused with an exception. The
 * table of cases then covers the check made on the user's input, which reports a message, the
 * place to focus and a row instead of throwing. The last tests build one sample label, compare it
 * both element by element and as a full text dump, and look up a product description in a test
 * database.
 */
#include "stock/weight_labels.h"

#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/report/page_dump.h"
#include "framework/testing/test_database.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace tarvo;
using namespace tarvo::stock;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;
using Foco = FalhaEtiquetasPeso::Foco;

namespace {

TEST(WeightLabels, ProductAndGramsMakeTheEan13)
{
    // The twelve digits are a leading 2, the product padded to six digits and the weight in grams
    // padded to five: 2, 000123, 01250.
    EXPECT_EQ(ConteudoEtiquetaPeso(u"123"_s, 1.25), u"200012301250"_s);
    // Odd positions 2+0+1+3+1+5 = 12, even ones 0+0+2+0+2+0 = 4 tripled: 24, check digit 6.
    EXPECT_EQ(CodigoEan13EtiquetaPeso(u"123"_s, 1.25), u"2000123012506"_s);
    // The largest values that fit: both parts are full and nothing is padded.
    EXPECT_EQ(ConteudoEtiquetaPeso(u"654321"_s, 99.999), u"265432199999"_s);
    // Weights round to the nearest gram: 0.4 g gives 00000 and 0.5 g gives 00001.
    EXPECT_EQ(ConteudoEtiquetaPeso(u"7"_s, 0.0004), u"200000700000"_s);
    EXPECT_EQ(ConteudoEtiquetaPeso(u"7"_s, 0.0005), u"200000700001"_s);
}

// A seventh product digit or a sixth digit of grams would make the content longer than the twelve
// digits an EAN-13 has before its check digit.
TEST(WeightLabels, CodesOverSixDigitsAndWeightsFromOneHundredKgAreRefused)
{
    EXPECT_THROW(ConteudoEtiquetaPeso(u"1234567"_s, 1.0), Error);
    EXPECT_THROW(ConteudoEtiquetaPeso(u"123"_s, 100.0), Error);
    // Rounds to 100,000 kg.
    EXPECT_THROW(ConteudoEtiquetaPeso(u"123"_s, 99.9996), Error);
}

// One input of the label form and the first failure expected for it. The row counts from 0 and is
// -1 when the failure belongs to no row; focus and row are not compared in a case that passes.
struct CheckCase {
    const char *code;
    const char *printer;
    QList<PesoEtiqueta> rows;
    const char *message; // empty: passes
    Foco focus;
    int row;
};

class WeightLabelChecks : public ::testing::TestWithParam<CheckCase> {};

TEST_P(WeightLabelChecks, FirstFailureWins)
{
    const CheckCase c = GetParam();
    const auto failure =
        ValidaEtiquetasPeso(QString::fromUtf8(c.code), QString::fromUtf8(c.printer), c.rows);
    // The passing case must return here, since the checks below dereference the failure.
    if (QByteArray(c.message).isEmpty()) {
        EXPECT_FALSE(failure.has_value()) << failure->mensagem.toStdString();
        return;
    }
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->mensagem, QString::fromUtf8(c.message));
    EXPECT_EQ(failure->foco, c.focus);
    EXPECT_EQ(failure->linha, c.row);
}

// Each refused case breaks one rule, except the weights over the limits. There 999.001 gets the
// message about 1000 while 999.0 gets the one about 100 kg, which pins both the order of the two
// checks and where the first one starts. The case with weights 1.0 and 0.0 expects row 1, the
// second row.
INSTANTIATE_TEST_SUITE_P(
    Cases, WeightLabelChecks,
    ::testing::Values(
        CheckCase{"",
                  "ZEBRA",
                  {{1.0, 1}},
                  "Informe o produto para a etiqueta desejada.",
                  Foco::Produto,
                  -1},
        CheckCase{"1234567",
                  "ZEBRA",
                  {{1.0, 1}},
                  "O código do produto deve ter no máximo 6 dígitos para a etiqueta por peso.",
                  Foco::Produto,
                  -1},
        CheckCase{"123", " ", {{1.0, 1}}, "Informe a impressora desejada.", Foco::Impressora, -1},
        CheckCase{"123", "ZEBRA", {}, "Informe os valores para impressão", Foco::Grade, -1},
        CheckCase{
            "123", "ZEBRA", {{1.0, 1}, {0.0, 1}}, "Informe o valor para o peso.", Foco::Grade, 1},
        CheckCase{
            "123", "ZEBRA", {{1.0, 0}}, "Informe o valor para Qtd. de Etiquetas.", Foco::Grade, 0},
        CheckCase{"123",
                  "ZEBRA",
                  {{999.001, 1}},
                  "Valor para peso deve ser menor que 1000.",
                  Foco::Grade,
                  0},
        CheckCase{"123",
                  "ZEBRA",
                  {{999.0, 1}},
                  "O peso da etiqueta deve ser menor que 100 kg.",
                  Foco::Grade,
                  0},
        CheckCase{"123",
                  "ZEBRA",
                  {{100.0, 2}},
                  "O peso da etiqueta deve ser menor que 100 kg.",
                  Foco::Grade,
                  0},
        CheckCase{"123", "ZEBRA", {{1.25, 3}, {99.999, 1}}, "", Foco::Produto, -1}));

// Finds the first text element that matches exactly, or null. The pointer leads into the page's
// own elements, so the document must outlive it.
const report::Element *findText(const report::Page &page, const QString &text)
{
    for (const report::Element &e : page.elements)
        if (e.kind == report::ElementKind::Text && e.text == text)
            return &e;
    return nullptr;
}

TEST(WeightLabels, LabelLayout)
{
    const report::Document doc =
        MontaEtiquetaPeso({u"MERCADO BOM PRECO"_s, u"123"_s, u"QUEIJO MUSSARELA KG"_s, 1.25});
    EXPECT_DOUBLE_EQ(doc.setup.widthMm, 88.0);
    EXPECT_DOUBLE_EQ(doc.setup.heightMm, 44.0);
    EXPECT_DOUBLE_EQ(doc.setup.leftMm, 0.0);
    ASSERT_EQ(doc.pages.size(), 1u);
    const report::Page &page = doc.pages[0];

    const report::Element *weight = findText(page, u"1,250"_s);
    ASSERT_TRUE(weight);
    EXPECT_EQ(weight->align, report::Align::Right);
    EXPECT_DOUBLE_EQ(weight->xMm, 40.5);
    EXPECT_DOUBLE_EQ(weight->yMm, 33.1);
    EXPECT_TRUE(weight->font.bold);
    EXPECT_EQ(weight->font.pointSize, 14.0);

    ASSERT_TRUE(findText(page, u"Produto:"_s));
    EXPECT_EQ(findText(page, u"Produto:"_s)->font.family, u"Courier New"_s);
    EXPECT_DOUBLE_EQ(findText(page, u"123"_s)->xMm, 21.4);
    EXPECT_DOUBLE_EQ(findText(page, u"MERCADO BOM PRECO"_s)->yMm, 1.3);
    EXPECT_DOUBLE_EQ(findText(page, u"QUEIJO MUSSARELA KG"_s)->yMm, 10.6);
    ASSERT_TRUE(findText(page, u"Peso Líq.:"_s));
    ASSERT_TRUE(findText(page, u"Kg."_s));

    const report::Element *bars = nullptr;
    for (const report::Element &e : page.elements)
        if (e.kind == report::ElementKind::Barcode)
            bars = &e;
    ASSERT_TRUE(bars);
    EXPECT_EQ(bars->barcode, report::BarcodeType::Ean13);
    // The element carries twelve digits; the check digit, 6 for this label, is not part of its
    // text.
    EXPECT_EQ(bars->text, u"200012301250"_s);
    EXPECT_DOUBLE_EQ(bars->xMm, 25.1);
    EXPECT_DOUBLE_EQ(bars->widthMm, 42.1);
}

TEST(WeightLabels, LabelMatchesItsGoldenDump)
{
    const report::Document doc =
        MontaEtiquetaPeso({u"MERCADO BOM PRECO"_s, u"123"_s, u"QUEIJO MUSSARELA KG"_s, 1.25});
    // Opened without text mode, so line ends are compared as they are stored in the golden file.
    QFile golden(QStringLiteral(TARVO_TEST_DATA "/etiqueta_peso.txt"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    EXPECT_EQ(report::dumpPages(doc), QString::fromUtf8(golden.readAll()));
}

TEST(WeightLabels, ProductDescriptionOfTheCompany)
{
    TestDatabase t{{app::registerAppSchema, registerStockSchema}};
    t.db().exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO) VALUES"
                " (1, 123, 'QUEIJO'), (2, 124, 'OUTRA')"_s);
    EXPECT_EQ(DescricaoProdutoEtiqueta(t.db(), 1, u"123"_s), std::optional<QString>(u"QUEIJO"_s));
    // Product 124 exists only in company 2, so company 1 must not find it.
    EXPECT_FALSE(DescricaoProdutoEtiqueta(t.db(), 1, u"124"_s).has_value());
    // A code that is not a number gives no description instead of an error.
    EXPECT_FALSE(DescricaoProdutoEtiqueta(t.db(), 1, u"12a"_s).has_value());
}

} // namespace
