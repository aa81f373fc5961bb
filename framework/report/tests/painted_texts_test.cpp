#include "framework/report/band_report.h"
#include "framework/report/page_model.h"
#include "framework/report/text_metrics.h"
#include "framework/testing/painted_texts.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::report;
using namespace Qt::StringLiterals;
using tarvo::testing::crowdedTexts;
using tarvo::testing::PaintedText;
using tarvo::testing::paintedText;
using tarvo::testing::PaintedTextOptions;
using tarvo::testing::paintedTexts;
using tarvo::testing::TextExtent;
using tarvo::testing::TextMeasure;
using tarvo::testing::textsStandClear;

namespace {

Element texto(double x, double y, const QString &t, Align align = Align::Left, double largura = 0)
{
    Element e;
    e.xMm = x;
    e.yMm = y;
    e.text = t;
    e.align = align;
    e.widthMm = largura;
    return e;
}

double larguraDe(const QString &t)
{
    return textWidthMm(t, Font());
}

} // namespace

// Two texts of one line, the second placed from the first's measured end: which pairs the check
// lists, by where they stand and by the options.
TEST(PaintedTexts, ListsThePairsThatOverlapOrTouchOnTheirLine)
{
    const QString codigo = u"Código do produto"_s;
    const double fim = 10 + larguraDe(codigo);
    const double brancos = larguraDe(u"   "_s);
    const struct {
        const char *caso;
        Element segundo;
        PaintedTextOptions opcoes;
        bool sobrepostos;
    } casos[] = {
        {"clear line", texto(fim + 2, 20, u"Descrição"_s), {}, false},
        {"overlap", texto(fim - 3, 20, u"Descrição"_s), {}, true},
        {"touch", texto(fim, 20, u"Descrição"_s), {}, true},
        {"a hair apart", texto(fim + 0.05, 20, u"Descrição"_s), {}, false},
        {"within the gap asked", texto(fim + 0.4, 20, u"12,00"_s), {.minGapMm = 0.5}, true},
        {"past the gap asked", texto(fim + 0.6, 20, u"12,00"_s), {.minGapMm = 0.5}, false},
        // the value's leading blanks reach over the caption: ink unless said to be room
        {"leading blanks as ink", texto(fim - brancos / 2, 20, u"   12,00"_s), {}, true},
        {"leading blanks as room",
         texto(fim - brancos / 2, 20, u"   12,00"_s),
         {.blanksAreRoom = true},
         false},
        // right-aligned: in its box, or ending at x without one
        {"right in a box", texto(fim - 30, 20, u"12,00"_s, Align::Right, 31), {}, true},
        {"right in a box, clear", texto(fim, 20, u"12,00"_s, Align::Right, 30), {}, false},
        {"right without a box", texto(fim + 1, 20, u"1.234,00"_s, Align::Right), {}, true},
        {"centred in a box", texto(fim - 20, 20, u"TOTAL"_s, Align::Center, 45), {}, true},
        // another line, unless the line heights are shared
        {"next line", texto(fim - 3, 25, u"Descrição"_s), {}, false},
        {"half a millimetre down", texto(fim - 3, 20.5, u"Descrição"_s), {}, false},
        {"half a millimetre down, heights shared",
         texto(fim - 3, 20.5, u"Descrição"_s),
         {.sharedHeight = 0.4},
         true},
        {"only the captions",
         texto(fim - 3, 20, u"Descrição"_s),
         {.only = [](const Element &e) { return e.text.endsWith(u"produto"_s); }},
         false},
        {"above the lines taken", texto(fim - 3, 20, u"Descrição"_s), {.fromYMm = 21}, false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        Page pagina;
        pagina.elements = {texto(10, 20, codigo), c.segundo};
        const QStringList sobre = crowdedTexts(paintedTexts(pagina, c.opcoes), c.opcoes);
        EXPECT_EQ(sobre.size(), c.sobrepostos ? 1 : 0) << sobre.join(u'\n').toStdString();
        EXPECT_EQ(bool(textsStandClear(pagina, c.opcoes)), !c.sobrepostos);
    }
}

// The failure names both texts, their runs and the line, for every pair: a long text over two
// short ones that touch is three pairs, though the long one neighbours only the first.
TEST(PaintedTexts, TheFailureNamesEveryPairWithItsRuns)
{
    Page pagina;
    pagina.elements = {texto(10, 30, u"DISTRIBUIDORA BOA ENTREGA LTDA"_s), texto(20, 30, u"A"_s),
                       texto(21, 30, u"B"_s), texto(10, 40, u"Outra linha"_s)};
    const QStringList sobre = crowdedTexts(paintedTexts(pagina));
    ASSERT_EQ(sobre.size(), 3) << sobre.join(u'\n').toStdString();
    const double fim = 10 + larguraDe(pagina.elements[0].text);
    EXPECT_EQ(sobre[0], u"\"DISTRIBUIDORA BOA ENTREGA LTDA\" 10.00–%1 into \"A\" 20.00–%2 at y "
                        "30.00 (gap %3 mm)"_s.arg(fim, 0, 'f', 2)
                            .arg(20 + larguraDe(u"A"_s), 0, 'f', 2)
                            .arg(20 - fim, 0, 'f', 2));
    EXPECT_TRUE(sobre[1].contains(u"into \"B\" 21.00–"_s)) << sobre[1].toStdString();
    EXPECT_TRUE(sobre[2].startsWith(u"\"A\" 20.00–"_s)) << sobre[2].toStdString();
    const std::string mensagem = textsStandClear(pagina).message();
    EXPECT_NE(mensagem.find("3 pairs of texts"), std::string::npos) << mensagem;
    EXPECT_NE(mensagem.find("into \"B\""), std::string::npos) << mensagem;
}

// Boxes laid edge to edge are clear, boxes over each other are not; a fixed face measured by its
// pitch; a blank text paints nothing.
TEST(PaintedTexts, BoxesPitchAndBlankTexts)
{
    Page colunas;
    colunas.elements = {texto(10, 50, u"Código"_s, Align::Left, 20),
                        texto(30, 50, u"Descrição"_s, Align::Left, 40),
                        texto(69.5, 50, u"Valor"_s, Align::Right, 20)};
    const PaintedTextOptions caixas{.extent = TextExtent::Box};
    const QStringList sobre = crowdedTexts(paintedTexts(colunas, caixas), caixas);
    EXPECT_EQ(sobre, QStringList{u"\"Descrição\" 30.00–70.00 into \"Valor\" 69.50–89.50 at y 50.00 "
                                 "(gap -0.50 mm)"_s});
    Element fixa = texto(10, 60, u"1234567890"_s);
    fixa.font.family = u"Courier New"_s;
    fixa.font.pointSize = 10;
    const PaintedText medida = paintedText(fixa, {.measure = TextMeasure::FixedPitch});
    EXPECT_NEAR(medida.endMm - medida.startMm, 10 * 0.6 * 10 * 25.4 / 72, 1e-9);
    Page branca;
    branca.elements = {texto(10, 70, u"TOTAL"_s), texto(11, 70, u"    "_s)};
    EXPECT_TRUE(textsStandClear(branca));
}

// A band's literal captions by their words, its fields by the room their values may fill: a
// caption must clear the field after it, two fields may meet.
TEST(PaintedTexts, ABandsCaptionsAndFields)
{
    Band faixa;
    Font negrito;
    negrito.bold = true;
    const double fim = 2 + textWidthMm(u"Nome da Loja:"_s, negrito);
    faixa.text(2, 5, u"Nome da Loja:"_s, negrito).field(fim + 0.5, 5, 60, u"NOME"_s);
    faixa.text(2, 10, u"Cidade:"_s, negrito).field(30, 10, 40, u"CIDADE"_s);
    faixa.text(69, 10, u"UF:"_s, negrito);
    faixa.field(2, 15, 30, u"BAIRRO"_s).field(32, 15, 30, u"CEP"_s).field(61, 15, 30, u"FONE"_s);
    const std::vector<PaintedText> textos = paintedTexts(faixa.elements());
    ASSERT_EQ(textos.size(), 8u);
    EXPECT_EQ(textos[1].text, u"[NOME]"_s);
    EXPECT_DOUBLE_EQ(textos[1].endMm, fim + 60.5);
    const QStringList sobre = crowdedTexts(textos, {.minGapMm = 1.0});
    ASSERT_EQ(sobre.size(), 3) << sobre.join(u'\n').toStdString();
    EXPECT_TRUE(sobre[0].startsWith(u"\"Nome da Loja:\""_s)) << sobre[0].toStdString();
    EXPECT_TRUE(sobre[1].startsWith(u"\"[CIDADE]\" 30.00–70.00 into \"UF:\" 69.00–"_s))
        << sobre[1].toStdString();
    EXPECT_EQ(sobre[2],
              u"\"[CEP]\" 32.00–62.00 into \"[FONE]\" 61.00–91.00 at y 15.00 (gap -1.00 mm)"_s);
}
