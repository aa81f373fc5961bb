/*
 * Checks that a report template survives being written to text and read back, and that text
 * breaking the format's rules is refused with a precise reason. The round-trip tests build a
 * template in code, pass it through templateToText and templateFromText, then compare its
 * properties or its printed layout. For the layout, runTemplate fills the bands from rows of named
 * values and dumpPages turns the pages into comparable text. Other tests start from hand-written
 * JSON, which pins the Portuguese property names, the error messages and the positions of wrapped
 * lines.
 */
#include "framework/report/report_template.h"

#include "framework/core/errors.h"
#include "framework/report/page_dump.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace tarvo::report;

namespace {

// Every kind of item the format keeps, with values off their defaults.
BandReport everyItem()
{
    // Sizes such as 104.9 and 29.97 have no exact binary form, so they come back equal only if the
    // text keeps enough digits. The four margins differ from one another, which would show two of
    // them being swapped.
    BandReport r(PageSetup::custom(104.9, 29.97).margins(1.5, 2.25, 0.5, 0.125));
    Font big;
    big.pointSize = 14.5;
    big.bold = true;
    big.family = u"DejaVu Serif"_s;
    big.colour = QColor(200, 10, 20);
    // The quotes, the line break and the accent in the label need correct escaping, and its %1
    // must stay literal text, unlike the %1 of the page number patterns. The two page numbers
    // differ in pattern and alignment.
    r.pageHeader()
        .height(12.3)
        .text(0, 0, u"Etiqueta \"gôndola\"\n%1"_s, big, Align::Center, 80.25)
        .pageNumber(60, 0, 40, u"Página %1 de %2"_s)
        .pageNumber(60, 5, 40, u"Pág. %1"_s, Align::Left);
    Grouping &g = r.setGroup(u"SECAO"_s);
    g.keepTogether = true;
    r.groupHeader().height(4).field(0, 0, 50, u"SECAO"_s, QString(), Align::Right);
    // The two fields, the memo and the barcodes cover values taken from a row as well as fixed
    // content. The second line gives no pen width, so the default is covered next to the explicit
    // 0.35.
    r.detail()
        .height(7)
        .shade(0, 0, 100, 7, true, QColor(10, 20, 30))
        .field(1, 1, 30, u"VALOR"_s, u"#,0.00;-#,0.00"_s, Align::Right)
        .memo(35, 1, 20, u"OBS"_s)
        .barcodeField(60, 0, 30, 6, BarcodeType::Ean13, u"CODBARRAS"_s)
        .barcode(92, 0, 6, 6, BarcodeType::Qr, u"https://exemplo"_s)
        .line(0, 6.5, 100, 6.5, 0.35)
        .line(100, 0, 90, 7);
    // This becomes the second grouping level, inside SECAO. Each level sets a different flag,
    // keepTogether outside and newPagePerGroup here, so flags stored on the wrong level would be
    // noticed.
    GroupLevel &inner = r.addGroup(u"CLASSE"_s);
    inner.grouping.newPagePerGroup = true;
    inner.footer.height(5).sum(0, 0, 30, u"VALOR"_s, u"#,0.00"_s);
    // This sum names ReportSum as its source, while the inner footer's sum leaves the source at
    // its default; the two must stay distinct after reading.
    r.groupFooter()
        .height(5)
        .box(0, 0, 100, 5, 0.5)
        .sum(1, 1, 30, u"VALOR"_s, u"#,0.00"_s, Font(), TextSource::ReportSum);
    r.summary().height(3);
    r.pageFooter().height(4).text(0, 0, u"fim"_s);
    return r;
}

// Compares property by property with EXPECT, so one run reports all the differences of an item
// instead of stopping at the first. Doubles are compared exactly because reading must restore the
// very value that was written. A property added to the format needs its own line here to be
// compared.
void expectSameItem(const BandItem &a, const BandItem &b)
{
    EXPECT_EQ(a.element.kind, b.element.kind);
    EXPECT_EQ(a.element.xMm, b.element.xMm);
    EXPECT_EQ(a.element.yMm, b.element.yMm);
    EXPECT_EQ(a.element.widthMm, b.element.widthMm);
    EXPECT_EQ(a.element.heightMm, b.element.heightMm);
    EXPECT_EQ(a.element.font.family, b.element.font.family);
    EXPECT_EQ(a.element.font.pointSize, b.element.font.pointSize);
    EXPECT_EQ(a.element.font.bold, b.element.font.bold);
    EXPECT_EQ(a.element.font.colour, b.element.font.colour);
    EXPECT_EQ(a.element.align, b.element.align);
    EXPECT_EQ(a.element.penMm, b.element.penMm);
    EXPECT_EQ(a.element.fill, b.element.fill);
    EXPECT_EQ(a.element.barcode, b.element.barcode);
    EXPECT_EQ(a.source, b.source);
    EXPECT_EQ(a.field, b.field);
    EXPECT_EQ(a.mask, b.mask);
    EXPECT_EQ(a.pattern, b.pattern);
    EXPECT_EQ(a.alternateRows, b.alternateRows);
    EXPECT_EQ(a.wrap, b.wrap);
}

} // namespace

TEST(ReportTemplate, RoundTripKeepsEveryItemAndLaysOutTheSame)
{
    const BandReport original = everyItem();
    ReportTemplate t = ReportTemplate::fromReport(original);
    const QString text = templateToText(t);
    ReportTemplate back = templateFromText(text);
    // Writing the template that was read must give the same text, character for character. This
    // also catches differences in properties that expectSameItem does not look at, as long as they
    // are written.
    EXPECT_EQ(templateToText(back), text);

    // These are checked against literals and not against t, so a value already lost in fromReport
    // would show as well.
    EXPECT_EQ(back.page.widthMm, 104.9);
    EXPECT_EQ(back.page.bottomMm, 0.125);
    ASSERT_EQ(back.groups.size(), 2u);
    EXPECT_TRUE(back.groups[0].grouping.keepTogether);
    EXPECT_TRUE(back.groups[1].grouping.newPagePerGroup);
    auto a = t.bands();
    auto b = back.bands();
    // The sizes are asserted, not just expected, because the loops index both sides with the same
    // counter and would run past the shorter one.
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        SCOPED_TRACE(bandCaption(a[i].kind).toStdString());
        EXPECT_EQ(a[i].band->heightMm, b[i].band->heightMm);
        ASSERT_EQ(a[i].band->items.size(), b[i].band->items.size());
        for (std::size_t j = 0; j < a[i].band->items.size(); ++j)
            expectSameItem(a[i].band->items[j], b[i].band->items[j]);
    }

    // SECAO stays at 1 while CLASSE goes from 1 to 2, so only the inner group changes between the
    // rows. VALOR adds up to 3.75 over both, and the null OBS covers a memo without text. The
    // barcode's last digit, 5, is the correct EAN-13 check digit for the twelve before it.
    const std::vector<Row> rows = {{{u"SECAO"_s, 1},
                                    {u"CLASSE"_s, 1},
                                    {u"VALOR"_s, 2.5},
                                    {u"OBS"_s, u"curta"_s},
                                    {u"CODBARRAS"_s, u"7891234567895"_s}},
                                   {{u"SECAO"_s, 1},
                                    {u"CLASSE"_s, 2},
                                    {u"VALOR"_s, 1.25},
                                    {u"OBS"_s, QString()},
                                    {u"CODBARRAS"_s, u"7891234567895"_s}}};
    EXPECT_EQ(dumpPages(runTemplate(back, rows)), dumpPages(runTemplate(t, rows)));
}

TEST(ReportTemplate, CopiesPerSheetRepeatEachPageDownTheSheet)
{
    ReportTemplate t;
    t.page = PageSetup::a4().margins(10, 10, 10, 10);
    t.copiesPerSheet = 2;
    BandReport code;
    code.detail().height(5).field(0, 0, 50, u"NOME"_s);
    // Only the detail band is taken over; the page and the number of copies stay those set on t.
    t.detail = ReportTemplate::fromReport(code).detail;
    const Document d = runTemplate(templateFromText(templateToText(t)), {{{u"NOME"_s, u"A"_s}}});
    EXPECT_EQ(d.setup.heightMm, 297.0);
    // The A4 sheet keeps its 297 mm and is split in two halves of 148.5 mm. The 10 mm top margin
    // puts the first copy at 10.0 and the second at 10 + 148.5 = 158.5.
    EXPECT_EQ(dumpPages(d), u"1 10.0 10.0 text A\n1 10.0 158.5 text A\n"_s);
}

TEST(ReportTemplate, TheDataSourceNameIsKeptWhenGiven)
{
    ReportTemplate t;
    t.page = PageSetup::custom(85, 65).margins(0, 0, 0, 0);
    EXPECT_FALSE(templateToText(t).contains(u"fonteDados"_s)) << "not written when not given";
    EXPECT_TRUE(templateFromText(templateToText(t)).dataSource.isEmpty());
    t.dataSource = u"dbVolumesPD"_s;
    EXPECT_EQ(templateFromText(templateToText(t)).dataSource, u"dbVolumesPD"_s);
}

TEST(ReportTemplate, AHiddenItemStaysHiddenOnceStored)
{
    BandReport code(PageSetup::custom(90, 30).margins(0, 0, 0, 0));
    // The name goes to the field added last, the one at y = 5, and show() then finds it by that
    // name. The first field stays unnamed and visible.
    code.detail().height(10).field(0, 0, 40, u"VISTO"_s).field(0, 5, 40, u"OCULTO"_s).named(
        u"OCULTO"_s);
    code.detail().show(u"OCULTO"_s, false);
    const ReportTemplate back = templateFromText(templateToText(ReportTemplate::fromReport(code)));
    ASSERT_EQ(back.detail.items.size(), 2u);
    EXPECT_TRUE(back.detail.items[0].visible);
    EXPECT_FALSE(back.detail.items[1].visible);
    // The row has a value for both fields, so the absence of B comes from the stored visibility
    // and not from missing data.
    EXPECT_EQ(dumpPages(runTemplate(back, {{{u"VISTO"_s, u"A"_s}, {u"OCULTO"_s, u"B"_s}}})),
              u"1 0.0 0.0 text A\n"_s);
}

TEST(ReportTemplate, InvalidTextIsRefusedWithTheReason)
{
    // The outer object is left open on purpose: each case adds its own properties and the closing
    // brace.
    const QString head = uR"({"formato": "tarvo-modelo-relatorio", "versao": 1,
        "pagina": {"largura": 210, "altura": 297})"_s;
    // The %1 takes the one item under test, which is why the messages speak of item 1 of the
    // detail band.
    const QString item = head + uR"(, "detalhe": {"altura": 5, "itens": [%1]}})"_s;
    // Each input is paired with a part of the expected message. Some cases sit right on a limit:
    // margins of 120 and 90 use up the 210 mm width exactly, and 1.5 copies lies between 1 and 10
    // but is no integer. Cutting the last character of head reopens the page object, so that a
    // property can be added inside it. A group field of one blank counts as missing.
    const QList<QPair<QString, QString>> cases = {
        {QString(), u"o texto está vazio"_s},
        {u"{\"formato\": "_s, u"texto mal formado na posição"_s},
        {u"[1, 2]"_s, u"o texto não descreve um modelo"_s},
        {u"{\"formato\": \"outro\"}"_s, u"não é um modelo de relatório deste sistema"_s},
        {head + u", \"versao\": 2}"_s.replace(u"\"versao\": 1,"_s, QString()),
         u"versão 2 não suportada"_s},
        {head + u", \"rodape\": {}}"_s, u"propriedade desconhecida \"rodape\""_s},
        {head.left(head.size() - 1) + u", \"esquerda\": 120, \"direita\": 90}}"_s,
         u"página: as margens não deixam área para imprimir"_s},
        {head.left(head.size() - 1) + u", \"copiasPorFolha\": 1.5}}"_s,
         u"\"copiasPorFolha\" deve ser um inteiro de 1 a 10"_s},
        {item.arg(u"{\"tipo\": \"circulo\", \"x\": 0, \"y\": 0}"_s),
         u"banda detalhe, item 1: tipo de item desconhecido \"circulo\""_s},
        {item.arg(u"{\"tipo\": \"texto\", \"y\": 0}"_s), u"falta a propriedade \"x\""_s},
        {item.arg(u"{\"tipo\": \"texto\", \"x\": \"10\", \"y\": 0}"_s),
         u"\"x\" deve ser um número"_s},
        {item.arg(u"{\"tipo\": \"caixa\", \"x\": 0, \"y\": 0, \"largura\": -3}"_s),
         u"\"largura\" não pode ser negativo"_s},
        {item.arg(u"{\"tipo\": \"campo\", \"x\": 0, \"y\": 0}"_s),
         u"o item \"campo\" precisa de um campo"_s},
        {item.arg(u"{\"tipo\": \"linha\", \"x\": 0, \"y\": 0, \"fonte\": {}}"_s),
         u"\"fonte\" não se aplica a linha"_s},
        {item.arg(u"{\"tipo\": \"texto\", \"x\": 0, \"y\": 0, \"fonte\": {\"tamanho\": 0}}"_s),
         u"banda detalhe, item 1, fonte: tamanho da fonte fora de 1 a 200"_s},
        {item.arg(u"{\"tipo\": \"texto\", \"x\": 0, \"y\": 0, \"alinhamento\": \"meio\"}"_s),
         u"alinhamento desconhecido \"meio\""_s},
        {item.arg(u"{\"tipo\": \"codigoBarras\", \"x\": 0, \"y\": 0, \"simbologia\": \"upc\"}"_s),
         u"simbologia desconhecida \"upc\""_s},
        {item.arg(u"{\"tipo\": \"texto\", \"x\": 0, \"y\": 0, \"fonte\": {\"cor\": \"azul\"}}"_s),
         u"cor inválida \"azul\""_s},
        {item.arg(u"7"_s), u"cada item deve ser um objeto"_s},
        {head + u", \"grupos\": [{\"campo\": \" \"}]}"_s, u"grupo 1: falta o campo do grupo"_s},
    };
    for (const auto &[text, reason] : cases) {
        SCOPED_TRACE(text.toStdString());
        try {
            templateFromText(text);
            // Reached when nothing was thrown. It records the failure without leaving the loop, so
            // the remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const tarvo::Error &e) {
            const QString message = e.message();
            EXPECT_TRUE(message.startsWith(u"Modelo de relatório inválido: "_s))
                << message.toStdString();
            EXPECT_TRUE(message.contains(reason)) << message.toStdString();
        }
    }
}

TEST(ReportTemplate, ImagesAreNotKeptInTemplates)
{
    BandReport r;
    r.title().height(10).image(0, 0, 10, 10, QImage(4, 4, QImage::Format_RGB32));
    try {
        templateToText(ReportTemplate::fromReport(r));
        ADD_FAILURE() << "written";
    } catch (const tarvo::Error &e) {
        EXPECT_EQ(e.message(), u"Modelo de relatório inválido: banda titulo, item 1: imagens não "
                               "podem ser gravadas em modelos"_s);
    }
}

// A wrapped field in a box of its own size (the boleto's instructions): the lines follow at
// the font's spacing from the box's top, and what lies below moves only for lines the box
// cannot hold.
TEST(ReportTemplate, AWrappedFieldFillsItsBoxBeforePushingWhatLiesBelow)
{
    const QString text = uR"({"formato": "tarvo-modelo-relatorio", "versao": 1,
 "pagina": {"largura": 100, "altura": 100, "esquerda": 0, "topo": 0, "direita": 0, "base": 0},
 "detalhe": {"altura": 30, "itens": [
  {"tipo": "campo", "x": 0, "y": 2, "largura": 60, "altura": 12, "campo": "MSG",
   "fonte": {"tamanho": 7}, "quebraLinhas": true},
  {"tipo": "texto", "x": 0, "y": 15, "largura": 60, "altura": 3, "texto": "ABAIXO"},
  {"tipo": "texto", "x": 70, "y": 8, "largura": 20, "altura": 3, "texto": "AO LADO"}]}})"_s;
    // At 7 points a line is 7 * 0.3528 * 1.25 = 3.087 mm high, so three lines (9.261 mm) fit the
    // 12 mm box and four (12.348 mm) do not.
    const double line = 7 * 0.3528 * 1.25; // the font's line
    struct Case {
        QString msg;
        int lines;
        double belowMm; // where the text under the box lands
    };
    // Two lines need 6.174 mm and leave the text below at 15. Six need 18.522 mm, 6.522 more than
    // the box holds, which moves it to 21.522.
    const Case cases[] = {
        {u"Sujeito a protesto\nNão receber após 30 dias"_s, 2, 15.0},
        {u"um"_s, 1, 15.0},
        {u"1\n2\n3\n4\n5\n6"_s, 6, 15.0 + 6 * line - 12},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.msg.toStdString());
        const Document d = runTemplate(templateFromText(text), {{{u"MSG"_s, c.msg}}});
        ASSERT_EQ(d.pages.size(), 1u);
        // The pointers refer to elements inside d, which lives until the end of this pass and is
        // not changed. Whatever is not one of the two fixed texts counts as a message line, so a
        // stray element breaks the count.
        std::vector<const Element *> lines;
        const Element *below = nullptr;
        const Element *beside = nullptr;
        for (const Element &e : d.pages[0].elements) {
            if (e.text == u"ABAIXO"_s)
                below = &e;
            else if (e.text == u"AO LADO"_s)
                beside = &e;
            else
                lines.push_back(&e);
        }
        ASSERT_EQ(lines.size(), std::size_t(c.lines));
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_NEAR(lines[i]->yMm, 2 + double(i) * line, 1e-9) << i;
            EXPECT_NEAR(lines[i]->heightMm, line, 1e-9) << i;
        }
        ASSERT_NE(below, nullptr);
        EXPECT_NEAR(below->yMm, c.belowMm, 1e-9);
        ASSERT_NE(beside, nullptr);
        // This text starts at 8, within the box's span from 2 to 14, so it lies beside the box and
        // must stay put even when the six lines push ABAIXO down.
        EXPECT_DOUBLE_EQ(beside->yMm, 8.0);
    }
}
