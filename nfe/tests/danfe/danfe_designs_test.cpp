/*
 * Lays out one sample invoice through imprimeDanfe in its numbered designs and checks the
 * resulting pages. Helpers build rows in which note columns and item columns sit side by side, and
 * a tweaked copy of them goes into each layout call. The pages are then examined in two ways: as
 * the text dump of dumpPages, one line per element starting with the page number, or as the
 * elements themselves when positions, widths or fonts matter. Some tests also compare the dump
 * with a stored file and save pictures of the pages. Many expectations repeat literals from the
 * helpers, so changing a sample value means changing those tests and the stored dumps too.
 */
#include "nfe/danfe_designs.h"

#include "framework/core/errors.h"
#include "framework/report/page_dump.h"
#include "framework/report/page_painter.h"
#include "framework/report/pdf_output.h"
#include "framework/testing/golden_file.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/painted_texts.h"

#include <QDateTime>
#include <QFile>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <map>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace tarvo;
using namespace tarvo::nfe;
using report::Document;
using report::Row;

namespace {

// TARVO_DANFE_DATA has to be a string literal supplied by the build, since it is joined to "/" by
// literal concatenation.
QString dados(const QString &nome)
{
    return QStringLiteral(TARVO_DANFE_DATA "/") + nome;
}

// Columns of the note itself. item() starts from a copy of this row, so a note of 45 items carries
// them 45 times. Issue and exit dates differ on purpose-sized terms, 3 and 4 November, so a test
// can tell one from the other in the output.
Row nota()
{
    return {
        {u"nNF"_s, u"000.012.345"_s},
        {u"SERIE"_s, u"1"_s},
        {u"NFE_TIPO_ENTSAI"_s, u"1"_s},
        {u"NFE_CHAVEACESSO"_s, u"35261112345678000190550010000123451000123458"_s},
        {u"NFE_CHAVEACESSO_2"_s, u"3526 1112 3456 7800 0190 5500 1000 0123 4510 0012 3458"_s},
        {u"NFE_CODBARRA_CONT"_s, u"352611987654321000155100000001234567"_s},
        {u"BAIRRO_EMIT"_s, u"Distrito Industrial"_s},
        {u"CIDADE_EMIT"_s, u"Campinas - SP"_s},
        {u"TELEFONE_EMIT"_s, u"(19) 3232-1000"_s},
        {u"CEP_EMIT"_s, u"13054-700"_s},
        {u"IE_EMIT"_s, u"244.123.456.117"_s},
        {u"IE_ST_EMIT"_s, QString()},
        {u"CNPJ_EMIT"_s, u"12.345.678/0001-90"_s},
        {u"DESCRICAO_CFOP"_s, u"VENDA DE MERCADORIA ADQUIRIDA"_s},
        {u"NFE_PROTOCOLO_NFE"_s, u"135260001234567"_s},
        {u"NFE_DATA_PROTOCOLO_NFE"_s, QDateTime(QDate(2026, 11, 3), QTime(10, 15))},
        {u"CNPJ_DEST"_s, u"98.765.432/0001-10"_s},
        {u"DT_EMISSAO"_s, QDate(2026, 11, 3)},
        {u"DT_SAIDA"_s, QDate(2026, 11, 4)},
        {u"NFE_HR_SAIDA"_s, u"08:30"_s},
        {u"BAIRRO_DEST"_s, u"Centro"_s},
        {u"CEP_DEST"_s, u"13400-000"_s},
        {u"CIDADE_DEST"_s, u"Piracicaba"_s},
        {u"TELEFONE_DEST"_s, u"(19) 3422-0000"_s},
        {u"UF_DEST"_s, u"SP"_s},
        {u"IE_DEST"_s, u"535.000.111.222"_s},
        {u"NFE_DADOSFATURA"_s, u"001 04/12/2026 1.234,56   002 03/01/2027 1.234,56"_s},
        {u"VR_LV_BASE_CALC_ICMS"_s, 2469.12},
        {u"VR_LV_ICMS"_s, 444.44},
        {u"B_ICMS_SUB"_s, 0.0},
        {u"VR_ICMS_SUB"_s, 0.0},
        {u"VR_PRODUTOS"_s, 2469.12},
        {u"VR_FRETE"_s, 0.0},
        {u"VR_SEGURO"_s, 0.0},
        {u"VR_DESCONTO_MESTRE"_s, 0.0},
        {u"DESP_ACESSOR"_s, 0.0},
        {u"VR_IPI_MESTRE"_s, 0.0},
        {u"VR_NF"_s, 2469.12},
        {u"RAZAO_SOCIAL_TRA"_s, u"Transportes Rápidos Ltda."_s},
        {u"FRETE_CONTA"_s, u"0"_s},
        {u"PLACA_TRA"_s, u"ABC1D23"_s},
        {u"UF_PLACA_TRA"_s, u"SP"_s},
        {u"CNPJ_TRA"_s, u"11.222.333/0001-44"_s},
        {u"ENDERECO_TRA"_s, u"Rod. Anhanguera, km 100"_s},
        {u"CIDADE_TRA"_s, u"Campinas"_s},
        {u"UF_TRA"_s, u"SP"_s},
        {u"IE_TRA"_s, u"244.000.000.111"_s},
        {u"nVOL"_s, u"12"_s},
        {u"ESPECIE"_s, u"CAIXA"_s},
        {u"MARCA"_s, u"DIVERSAS"_s},
        {u"PESO_BRUTO"_s, 120.5},
        {u"PESO_LIQ"_s, 110.25},
        {u"NFE_DADOSADICIONAIS"_s,
         u"Documento emitido por ME ou EPP optante pelo Simples Nacional."_s},
        {u"NF_OBS"_s, u"Pedido 4711"_s},
        {u"INF_ADC_FISCO"_s, QString()},
        {u"COD_LANC"_s, 900},
        {u"NUMERO_NF"_s, u"12345"_s},
    };
}

// Note columns plus those of item n. The number shows up in the code and the description, so n = 1
// gives "1001" and "... ITEM 1", which tests use to find a row on the page. A later insert on the
// returned row replaces the value set here.
Row item(int n, const QString &infAdc = QString(), const QString &lote = QString())
{
    Row r = nota();
    r.insert(u"ITEM"_s, n);
    r.insert(u"PRODUTO"_s, QString::number(1000 + n));
    r.insert(u"DESCRICAO"_s, u"ARROZ TIPO 1 PACOTE 5 KG ITEM %1"_s.arg(n));
    // This text counts as no pack at all, so the pack column stays hidden unless a test puts a
    // real one in.
    r.insert(u"PD_ENCAIX"_s, u"- 0 "_s);
    r.insert(u"NCM_SH"_s, u"10063021"_s);
    r.insert(u"SIT_TRIB"_s, u"000"_s);
    r.insert(u"CFOP_IT"_s, u"5102"_s);
    r.insert(u"uCOM"_s, u"FD"_s);
    r.insert(u"qCOM"_s, 12.0);
    r.insert(u"vUNCOM"_s, 102.88);
    r.insert(u"VR_TOTAL"_s, 1234.56);
    r.insert(u"VR_LV_BASE_CALC_ICMS_IT"_s, 1234.56);
    r.insert(u"VR_LV_ICMS_IT"_s, 222.22);
    r.insert(u"VR_IPI"_s, 0.0);
    r.insert(u"ICMS_IT"_s, 18.0);
    r.insert(u"PERC_IPI"_s, 0.0);
    r.insert(u"INF_ADC_ITEM"_s, infAdc);
    r.insert(u"LOTE_CODEBAR"_s, lote);
    // An item without a batch gets a null text here, not a lone " VAL:" suffix.
    r.insert(u"LOTE_VALIDADE"_s, lote.isEmpty() ? QString() : lote + u" VAL:31/05/2027"_s);
    r.insert(u"BC_ICMS_ST_IT"_s, 1500.0);
    r.insert(u"VR_ICMS_ST_IT"_s, 48.6);
    r.insert(u"PROCODBAR"_s, u"7891234567895"_s);
    return r;
}

// Returns a fresh value on each call, so a test can turn switches on in its own copy. The switches
// not assigned here keep the defaults of DanfePreparo.
DanfePreparo preparo()
{
    DanfePreparo p;
    p.nomeEmitente = u"Distribuidora Confiança Ltda."_s;
    p.enderecoEmitente = u"Av. das Indústrias, 1500"_s;
    p.nomeDestinatario = u"Mercado Bom Preço Ltda."_s;
    p.enderecoDestinatario = u"Rua Governador, 321"_s;
    p.canhotoCabecalho =
        u"RECEBEMOS DE Distribuidora Confiança Ltda. OS PRODUTOS CONSTANTES DA NOTA FISCAL INDICADA AO LADO"_s;
    p.canhotoLinha =
        u"Emissão: 03/11/2026  Valor total: R$ 2.469,12  Destinatário: Mercado Bom Preço Ltda."_s;
    return p;
}

// Items are numbered from 1, and item 2 alone carries additional information and a batch, so a
// note needs at least two items to exercise those lines. Zero gives an empty vector.
std::vector<Row> itens(int quantos)
{
    std::vector<Row> rows;
    for (int i = 1; i <= quantos; ++i)
        rows.push_back(item(i, i == 2 ? u"Produto com lote controlado"_s : QString(),
                            i == 2 ? u"LOTE 2026-11-A"_s : QString()));
    return rows;
}

// Skipping empty parts keeps the dump's line breaks from adding blank entries that would upset the
// counts.
QStringList linhasDe(const QString &dump)
{
    return dump.split(u'\n', Qt::SkipEmptyParts);
}

// Draws at 5 pixels per millimetre, so a sheet 297 mm wide becomes 1485 pixels. File names count
// pages from 1.
void salvaPaginas(const Document &d, const QString &nome)
{
    for (std::size_t i = 0; i < d.pages.size(); ++i) {
        QImage img(static_cast<int>(d.setup.widthMm * 5), static_cast<int>(d.setup.heightMm * 5),
                   QImage::Format_RGB32);
        // A new QImage has undefined pixels, so the sheet must be filled before anything is
        // painted on it.
        img.fill(Qt::white);
        {
            // The inner block ends the painter before the image is handed on, so no painting is
            // still active on it.
            QPainter p(&img);
            report::paintPage(p, d.pages[i], 5.0);
        }
        tarvo::testing::salvaFoto(img, u"%1-p%2"_s.arg(nome).arg(i + 1));
    }
}

} // namespace

// "FRETE POR CONTA" shows the freight mode's code with its text; an unknown code as it stands.
TEST(DanfeDesenhos, TheFreightModeShowsItsCodeAndText)
{
    const struct {
        const char16_t *codigo;
        const char *texto;
    } casos[] = {{u"0", "0-Remetente (CIF)"},      {u"1", "1-Destinatário (FOB)"},
                 {u"2", "2-Terceiros"},            {u"3", "3-Próprio Remetente"},
                 {u"4", "4-Próprio Destinatário"}, {u"9", "9-Sem Frete"},
                 {u"7", "7"}};
    // Code 7 has no text in the table and must come out bare.
    for (const auto &c : casos) {
        std::vector<Row> rows = itens(1);
        rows[0][u"FRETE_CONTA"_s] = QString::fromUtf16(c.codigo);
        const QStringList textos =
            tarvo::testing::dumpTexts(report::dumpPages(imprimeDanfe(1, rows, preparo())),
                                      u"76.9"_s);
        // The search starts at the caption, so an equal text earlier in the list cannot satisfy
        // it. The assertion comes first because indexOf gives -1 when the caption is absent.
        // Matching is against whole entries: "7" does not pass on a longer text that merely
        // contains a 7.
        const qsizetype rotulo = textos.indexOf(u"FRETE POR CONTA"_s);
        ASSERT_GE(rotulo, 0);
        EXPECT_TRUE(textos.mid(rotulo).contains(QString::fromUtf8(c.texto)))
            << c.texto << ": " << textos.mid(rotulo, 4).join(u'|').toStdString();
    }
}

// Every design built so far lays out the same note as its expected dump and writes a PDF.
TEST(DanfeDesenhos, EachDesignMatchesItsPageDumpAndWritesAPdf)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Numbers that desenhoDanfeExiste denies are skipped, so a design joins this test as soon as
    // it is reported as existing, and then needs its own expected dump.
    for (int tipo = 1; tipo <= 9; ++tipo) {
        if (!desenhoDanfeExiste(tipo))
            continue;
        SCOPED_TRACE(tipo);
        DanfeFontes fontes;
        // Item 1 gets three boxes and item 2 one batch, while item 3 gets neither, so one note
        // covers both the filled and the empty case of the two lookups.
        fontes.volumeDoItem = [](const Row &r) { return r.value(u"ITEM"_s).toInt() == 1 ? 3 : 0; };
        fontes.lotesDoItem = [](const Row &r) {
            return r.value(u"ITEM"_s).toInt() == 2
                       ? std::vector<DanfeLote>{{u"A123"_s, QDate(2027, 5, 31)}}
                       : std::vector<DanfeLote>{};
        };
        const Document d = imprimeDanfe(tipo, itens(3), preparo(), fontes);
        ASSERT_EQ(d.pages.size(), 1u);
        tarvo::testing::expectMatchesGolden(report::dumpPages(d),
                                            dados(u"danfe_%1.txt"_s.arg(tipo)));
        salvaPaginas(d, u"danfe_%1"_s.arg(tipo));
        const QString pdf = dir.filePath(u"danfe_%1.pdf"_s.arg(tipo));
        // The PDF is produced from freshly built but equal input, not from the pages checked
        // above. Its content is not compared, just the file signature.
        geraPdfDanfe(tipo, itens(3), preparo(), pdf, fontes);
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.read(5).startsWith("%PDF"));
    }
    // A design number beyond the last one and a note without items both raise the framework's
    // error instead of giving an empty document.
    EXPECT_THROW(imprimeDanfe(10, itens(1), preparo()), tarvo::Error);
    EXPECT_THROW(imprimeDanfe(1, {}, preparo()), tarvo::Error);
}

// Follows a note across the page break: what is repeated on page 2, what stays on page 1, and that
// no item is lost between them.
TEST(DanfeDesenhos, TwoPageNoteHasTheHeaderBandAndItsPageCountOnPageTwo)
{
    const Document d = imprimeDanfe(1, itens(45), preparo());
    ASSERT_EQ(d.pages.size(), 2u);
    const QString dump = report::dumpPages(d);
    const QStringList linhas = linhasDe(dump);
    // The leading digit of the pattern is the dump's page number and the $ ties the text to the
    // line's end. Page 1 already has to show the total, so the page count must be known by the
    // time its text is produced.
    EXPECT_FALSE(linhas.filter(QRegularExpression(u"^1 .* FOLHA 1 de 2$"_s)).isEmpty());
    EXPECT_FALSE(linhas.filter(QRegularExpression(u"^2 .* FOLHA 2 de 2$"_s)).isEmpty());
    // Page 2 repeats the issuer, key and column titles, not the recipient or the stub.
    for (const QString &t :
         {u"text DANFE"_s, u"barcode 35261112345678000190550010000123451000123458"_s,
          u"text NATUREZA DA OPERAÇÃO"_s, u"text VALOR TOTAL"_s})
        EXPECT_FALSE(
            linhas.filter(QRegularExpression(u"^2 .* "_s + QRegularExpression::escape(t) + u"$"_s))
                .isEmpty())
            << t.toStdString();
    for (const QString &t : {u"DESTINATÁRIO / REMETENTE"_s, u"DATA DE RECEBIMENTO"_s})
        EXPECT_TRUE(linhas.filter(QRegularExpression(u"^2 .* text "_s + t + u"$"_s)).isEmpty())
            << t.toStdString();
    // Adding up both pages shows that the break neither drops nor repeats an item: 45 rows in, 45
    // descriptions out.
    EXPECT_EQ(linhas.filter(QRegularExpression(u"^2 .* text ARROZ"_s)).size() +
                  linhas.filter(QRegularExpression(u"^1 .* text ARROZ"_s)).size(),
              45);
    EXPECT_FALSE(
        linhas.filter(QRegularExpression(u"^2 .* text ARROZ TIPO 1 PACOTE 5 KG ITEM 45$"_s))
            .isEmpty());
    // The footer with the additional data closes both pages.
    EXPECT_EQ(linhas.filter(u"text DADOS ADICIONAIS"_s).size(), 2);
    tarvo::testing::expectMatchesGolden(dump, dados(u"danfe_1_duas_folhas.txt"_s));
    salvaPaginas(d, u"danfe_1_duas_folhas"_s);
}

// The pack text needs both the switch habPadraoEncaix and a value other than empty or zero.
// Showing it also narrows the description, which the second half of the test measures.
TEST(DanfeDesenhos, PackColumnShowsOnlyForARealPackText)
{
    struct Caso {
        const char16_t *encaix;
        bool ligado;
        bool mostra;
    };
    // The two zero forms differ in their decimals, so the zero check cannot rest on one fixed
    // spelling. The last case has a real text with the switch off.
    const Caso casos[] = {{u"2 CX", true, true},
                          {u"- 0 ", true, false},
                          {u"- 0.00 ", true, false},
                          {u"", true, false},
                          {u"2 CX", false, false}};
    for (const Caso &c : casos) {
        const QString encaix = QString::fromUtf16(c.encaix);
        SCOPED_TRACE(encaix.toStdString());
        Row r = item(1);
        r.insert(u"PD_ENCAIX"_s, encaix);
        DanfePreparo p = preparo();
        p.habPadraoEncaix = c.ligado;
        const Document d = imprimeDanfe(1, {r}, p);
        const QStringList linhas = linhasDe(report::dumpPages(d));
        EXPECT_EQ(!linhas.filter(u"text 2 CX"_s).isEmpty(), c.mostra);
        // Design 9 never shows it.
        EXPECT_TRUE(
            linhasDe(report::dumpPages(imprimeDanfe(9, {r}, p))).filter(u"text 2 CX"_s).isEmpty());
        // The description keeps within its column, the pack column taking its right end.
        double coluna = 0;
        // The description column is recognised by geometry: a box exactly 6 mm high starting
        // between 20 and 21 mm. If a layout change moves it out of that range, the width stays 0
        // and the assertion below stops the test.
        for (const report::Element &e : d.pages[0].elements)
            if (e.kind == report::ElementKind::Box && e.heightMm == 6.0 && e.xMm > 20 && e.xMm < 21)
                coluna = e.widthMm;
        ASSERT_GT(coluna, 40.0);
        // Widths are in inches times 25.4. The description uses at most 2.4983 in, or 63.46 mm,
        // even if the column is wider. Where that limit applies, the expected width is 62.46 mm
        // without the pack text and 44.72 mm with it, after giving up 0.6983 in to the pack and 1
        // mm in both cases.
        const double larga = std::min(coluna, 2.4983 * 25.4);
        for (const report::Element &e : d.pages[0].elements) {
            if (e.text.startsWith(u"ARROZ"_s)) {
                EXPECT_NEAR(e.widthMm, larga - (c.mostra ? (2.4983 - 1.8) * 25.4 : 0.0) - 1, 0.01);
            }
        }
    }
}

TEST(DanfeDesenhos, BatchTextIsCutIntoLinesOfFifty)
{
    // "LT:" + 29 + " VAL:" + 10 = 47; two entries and a blank run past 50.
    const std::vector<DanfeLote> um{{u"L"_s.repeated(32), QDate(2027, 1, 31)}};
    // 32 letters make 3 + 32 + 5 + 10 = 50 characters, the longest text that still fits one line.
    const QString t50 = textoLotesDanfe(um);
    ASSERT_EQ(t50.size(), 50);
    EXPECT_EQ(linhasLotesDanfe(t50).size(), 1);
    const std::vector<DanfeLote> um51{{u"L"_s.repeated(33), QDate(2027, 1, 31)}};
    ASSERT_EQ(textoLotesDanfe(um51).size(), 51);
    // With 33 letters the text has 51 characters. The cut falls strictly after the 50th, even
    // inside the date, so the year's last digit stands alone on the second line.
    EXPECT_EQ(linhasLotesDanfe(textoLotesDanfe(um51)),
              (QStringList{u"LT:"_s + u"L"_s.repeated(33) + u" VAL:31/01/202"_s, u"7"_s}));
    // Batches are joined by one blank, with none left at the end.
    EXPECT_EQ(textoLotesDanfe({{u"A1"_s, QDate(2027, 5, 31)}, {u"B2"_s, QDate(2028, 1, 2)}}),
              u"LT:A1 VAL:31/05/2027 LT:B2 VAL:02/01/2028"_s);
}

TEST(DanfeDesenhos, DesignSevenGrowsTheRowByItsBatchLinesPastFour)
{
    struct Caso {
        int lotes;
        int linhas;
    };
    // 20 characters per batch plus a blank: 2 batches one line, 3 two, 10 five.
    const Caso casos[] = {{0, 0}, {2, 1}, {3, 2}, {10, 5}};
    // Each batch text here, such as "LT:L000 VAL:01/01/2027", has 22 characters, so n batches take
    // 23n - 1. That is 45 for two, 68 for three and 229 for ten, which at 50 a line gives one, two
    // and five lines.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.lotes);
        DanfeFontes fontes;
        fontes.lotesDoItem = [&c](const Row &) {
            std::vector<DanfeLote> v;
            for (int i = 0; i < c.lotes; ++i)
                v.push_back({u"L%1"_s.arg(i, 3, 10, QChar(u'0')), QDate(2027, 1, 1)});
            return v;
        };
        const Document d = imprimeDanfe(7, {item(1), item(2)}, preparo(), fontes);
        // The lookup ignores its row, so an empty one yields the same batches the layout received.
        // The expected lines come from the same two functions tested above, and their number is
        // checked against the table first.
        std::vector<DanfeLote> todos = fontes.lotesDoItem(Row());
        const QStringList esperadas = linhasLotesDanfe(textoLotesDanfe(todos));
        ASSERT_EQ(esperadas.size(), c.linhas);
        QStringList lotes;
        double yItem1 = 0, yItem2 = 0;
        for (const report::Element &e : d.pages[0].elements) {
            if (!e.text.isEmpty() && esperadas.contains(e.text))
                lotes << e.text;
            if (e.text == u"ARROZ TIPO 1 PACOTE 5 KG ITEM 1"_s)
                yItem1 = e.yMm;
            if (e.text == u"ARROZ TIPO 1 PACOTE 5 KG ITEM 2"_s)
                yItem2 = e.yMm;
        }
        // Every line prints, on both items, and the row is as high as they need.
        EXPECT_EQ(lotes.size(), 2 * c.linhas);
        // Row height in millimetres: 3.44 without batches, 5.47 with one line, then 0.08 in more
        // per further line, so five lines need 0.5354 in or 13.60 mm. The distance between the two
        // descriptions equals the height of the first row.
        const double altura =
            c.linhas == 0 ? 0.1354 * 25.4 : (0.2154 + (c.linhas - 1) * 0.08) * 25.4;
        EXPECT_NEAR(yItem2 - yItem1, altura, 0.001);
    }
}

TEST(DanfeDesenhos, AdditionalItemInfoLinesFollowTheDesignsTable)
{
    struct Caso {
        int tipo;
        int tamanho;
        int linhas;
    };
    // The pairs sit on both sides of a line's capacity: design 2 holds 57 characters, design 3
    // holds 46 (92 fills two lines, 93 starts a third) and design 6 holds 48 (144 fills three, 145
    // starts a fourth).
    const Caso casos[] = {{2, 57, 1}, {2, 58, 2},  {3, 46, 1},  {3, 92, 2}, {3, 93, 3},
                          {6, 48, 1}, {6, 144, 3}, {6, 145, 4}, {7, 500, 4}};
    for (const Caso &c : casos)
        EXPECT_EQ(linhasInfAdicionalDanfe(c.tipo, u"x"_s.repeated(c.tamanho)), c.linhas)
            << c.tipo << " " << c.tamanho;
}

TEST(DanfeDesenhos, DesignSixPrintsTheBoxesOnlyWhenThereAreAny)
{
    DanfeFontes fontes;
    QStringList perguntas;
    // Records the product code of each query, so the test can see how often and in which order the
    // layout asks.
    fontes.volumeDoItem = [&perguntas](const Row &r) {
        perguntas << r.value(u"PRODUTO"_s).toString();
        return r.value(u"ITEM"_s).toInt() == 1 ? 4 : 0;
    };
    const Document d = imprimeDanfe(6, {item(1), item(2)}, preparo(), fontes);
    const QStringList linhas = linhasDe(report::dumpPages(d));
    // Item 2 has zero boxes and must print nothing, not "0 CX". The sample pack text contains no
    // "CX", so the single match can come from the boxes of item 1.
    EXPECT_EQ(linhas.filter(u" CX"_s).size(), 1);
    EXPECT_EQ(linhas.filter(u"text 4 CX"_s).size(), 1);
    // One lookup per item, however often the row is weighed.
    EXPECT_EQ(perguntas, (QStringList{u"1001"_s, u"1002"_s}));
}

// Contingency swaps the protocol number and the consultation text for a second barcode and a title
// of its own. The caption about contingency hangs on a separate switch, so it is tested first off,
// then on.
TEST(DanfeDesenhos, ContingencyPrintsItsCode128AndDataInsteadOfTheProtocol)
{
    DanfePreparo p = preparo();
    p.contingencia = true;
    p.tituloProtocolo = u"DADOS DA NF-e"_s;
    const Document d = imprimeDanfe(1, itens(1), p);
    const QStringList linhas = linhasDe(report::dumpPages(d));
    // The digits are those of NFE_CODBARRA_CONT in nota(), which differ from the access key, so
    // the key's own barcode cannot match.
    EXPECT_EQ(linhas.filter(u"barcode 352611987654321000155100000001234567"_s).size(), 1);
    EXPECT_EQ(linhas.filter(u"text DADOS DA NF-e"_s).size(), 1);
    EXPECT_TRUE(linhas.filter(u"135260001234567"_s).isEmpty());
    EXPECT_TRUE(linhas.filter(u"Consulte a Autenticidade"_s).isEmpty());
    EXPECT_TRUE(linhas.filter(u"DANFE em contingência"_s).isEmpty());
    // Changes the settings after d was laid out. A new layout is needed to see the effect, and d
    // still holds the pages without the caption for the loop below.
    p.legendaContingencia = true;
    EXPECT_EQ(linhasDe(report::dumpPages(imprimeDanfe(1, itens(1), p)))
                  .filter(u"DANFE em contingência"_s)
                  .size(),
              1);
    for (const report::Element &e : d.pages[0].elements) {
        if (e.kind == report::ElementKind::Barcode) {
            EXPECT_EQ(e.barcode, report::BarcodeType::Code128);
        }
    }
}

// Both switches are turned together, and design 1 is run with the same settings to show that it
// ignores them for the exit date.
TEST(DanfeDesenhos, DesignEightPrintsExitDateTimeAndPlateOnlyWhenAsked)
{
    for (const bool destaca : {true, false}) {
        SCOPED_TRACE(destaca);
        DanfePreparo p = preparo();
        p.destacaDtSaida = destaca;
        p.destacaPlaca = destaca;
        const QStringList linhas = linhasDe(report::dumpPages(imprimeDanfe(8, itens(1), p)));
        // The exit date is one day after the issue date, so finding 04/11/26 cannot be the issue
        // date printed elsewhere.
        for (const QString &t : {u"text 04/11/26"_s, u"text 08:30"_s, u"text ABC1D23"_s})
            EXPECT_EQ(linhas.filter(t).size(), destaca ? 1 : 0) << t.toStdString();
        // The other designs print them always.
        const QStringList retrato = linhasDe(report::dumpPages(imprimeDanfe(1, itens(1), p)));
        EXPECT_EQ(retrato.filter(u"text 04/11/26"_s).size(), 1);
    }
}

TEST(DanfeDesenhos, DesignEightRowFollowsTheLinesOfTheItemInformation)
{
    struct Caso {
        int tamanho;
        bool quebra;
        double polegadas;
    };
    // Without the break switch the height is 0.1 in plus 0.15 in per line of 33 characters: 33
    // gives 0.25 and 34 gives 0.4. At 200 characters the height stays at that of five lines, 0.1 +
    // 5 * 0.15 = 0.85. With the switch on, an item without information takes 0.21 in, and 132
    // characters, exactly four lines, take 0.77.
    const Caso casos[] = {{0, false, 0.1},
                          {0, true, 0.21},
                          {33, false, 0.25},
                          {34, false, 0.4},
                          {132, true, 4 * 0.15 + 0.17},
                          {200, false, 0.85}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.tamanho);
        DanfePreparo p = preparo();
        p.quebraLinhaProduto = c.quebra;
        // Item 2 has no information of its own and serves as the mark where the first row ends.
        const Document d = imprimeDanfe(8, {item(1, u"i"_s.repeated(c.tamanho)), item(2)}, p);
        double y1 = 0, y2 = 0;
        for (const report::Element &e : d.pages[0].elements) {
            if (e.text == u"1001"_s)
                y1 = e.yMm;
            if (e.text == u"1002"_s)
                y2 = e.yMm;
        }
        // The product codes stand at the same offset in both rows, so their distance is the height
        // of row 1.
        EXPECT_NEAR(y2 - y1, c.polegadas * 25.4, 0.001);
    }
}

TEST(DanfeDesenhos, LandscapeStubIsAStripOfTurnedCaptions)
{
    const Document d = imprimeDanfe(2, itens(1), preparo());
    EXPECT_DOUBLE_EQ(d.setup.widthMm, 297.0);
    const QStringList linhas = linhasDe(report::dumpPages(d));
    // The pattern spells out a full dump line: page, two numbers, the kind with its rotation, and
    // the text up to the end. A caption that is printed upright or with extra text does not count.
    for (const QString &t : {u"NOTA"_s, u"FISCAL"_s, u"Nº 000.012.345"_s, u"DATA DE RECEBIMENTO"_s,
                             u"IDENTIFICAÇÃO E ASSINATURA DO RECEBEDOR"_s})
        EXPECT_EQ(linhas
                      .filter(QRegularExpression(u"^1 [0-9.]+ [0-9.]+ text@270 "_s +
                                                 QRegularExpression::escape(t) + u"$"_s))
                      .size(),
                  1)
            << t.toStdString();
    EXPECT_EQ(linhas.filter(u"text@270 RECEBEMOS DE"_s).size(), 2);
    // Every other text stands right of the strip.
    for (const report::Element &e : d.pages[0].elements) {
        // Turned texts belong to the stub and are left out. Upright ones must start at 23.35 mm or
        // further right, less a tiny rounding allowance.
        if (e.kind == report::ElementKind::Text && e.rotationDeg == 0) {
            EXPECT_GE(e.xMm, 6.35 + 17.0 - 0.001) << e.text.toStdString();
        }
    }
}

TEST(DanfeDesenhos, BoldSwitchesOfDesignThreeAndShadedRowsOfTheFont8Designs)
{
    DanfePreparo p = preparo();
    p.negritoDescricao = true;
    p.negritoVlrUnit = true;
    const Document negrito = imprimeDanfe(3, itens(1), p);
    // Description and unit price turn bold by their own switches. The quantity "12,000" is checked
    // as the counterexample, so a change that makes the whole row bold fails here.
    for (const report::Element &e : negrito.pages[0].elements) {
        if (e.text == u"ARROZ TIPO 1 PACOTE 5 KG ITEM 1"_s || e.text == u"102,88"_s) {
            EXPECT_TRUE(e.font.bold) << e.text.toStdString();
        }
        if (e.text == u"12,000"_s) {
            EXPECT_FALSE(e.font.bold);
        }
    }
    // Rows 1, 3 and 5 of designs 5 to 7 stand on a shaded background; the others do not.
    for (int tipo : {1, 5, 6, 7}) {
        SCOPED_TRACE(tipo);
        const Document d = imprimeDanfe(tipo, itens(5), p);
        int sombras = 0;
        // Five items give shaded rows 1, 3 and 5, hence three. Design 1 is the control with none.
        for (const report::Element &e : d.pages[0].elements)
            sombras += e.kind == report::ElementKind::Shade ? 1 : 0;
        EXPECT_EQ(sombras, tipo == 1 ? 0 : 3);
    }
}

namespace {

// The smallest box drawn around the point.
const report::Element *caixaEm(const report::Page &p, double x, double y)
{
    // Smallest means by area, so a cell wins over a frame that encloses it, and of equal boxes the
    // first in the list stays. Points on the edge count as inside. The result points into the
    // page's own elements and is null when no box holds the point.
    const report::Element *achada = nullptr;
    for (const report::Element &e : p.elements)
        if (e.kind == report::ElementKind::Box && e.xMm <= x && x <= e.xMm + e.widthMm &&
            e.yMm <= y && y <= e.yMm + e.heightMm &&
            (!achada || e.widthMm * e.heightMm < achada->widthMm * achada->heightMm))
            achada = &e;
    return achada;
}

// Items with codes of 4, 13, 14 and 60 characters and rates and values of several digits.
std::vector<Row> itensLargos(int quantos)
{
    const QString codigos[] = {u"1001"_s, u"7891234567895"_s, u"17891234567892"_s,
                               u"PRD-ALFA-2026-CAIXA-12X500ML-SABOR-UVA-LOTE-A-REF-0000123456"_s};
    std::vector<Row> rows;
    for (int i = 1; i <= quantos; ++i) {
        Row r = item(i);
        // The codes repeat every four items, so the 60-character one falls on items 4, 8, 12 and
        // so on.
        r.insert(u"PRODUTO"_s, codigos[(i - 1) % 4]);
        r.insert(u"PROCODBAR"_s, u"17891234567892"_s);
        r.insert(u"VR_IPI"_s, 1234.56);
        r.insert(u"ICMS_IT"_s, 17.5);
        r.insert(u"PERC_IPI"_s, 300.0);
        r.insert(u"VR_TOTAL"_s, 123456.78);
        r.insert(u"qCOM"_s, 12345.5);
        // These three totals exist in no other sample row. They are the same in every item, like
        // the other note columns, yet must be printed once.
        r.insert(u"TOT_VL_FCP"_s, 12.34);
        r.insert(u"TOT_VL_FCP_ST"_s, 5.67);
        r.insert(u"TOT_TRIB_LEI_TRANSP"_s, 321.09);
        rows.push_back(r);
    }
    return rows;
}

} // namespace

// What a clerk reads on every page of every design: the key's 44 digits in groups of four
// inside the key's box, no text over another one, the FCP values and approximate taxes.
TEST(DanfeDesenhos, EveryPageShowsTheWholeKeyAndNoTextRunsIntoAnother)
{
    const QString chave = u"35261112345678000190550010000123451000123458"_s;
    // Ten groups of four digits with a blank and a last group without one: 44 digits in 54
    // characters.
    const QRegularExpression grupos(u"^([0-9]{4} ){10}[0-9]{4}$"_s);
    for (int tipo = 1; tipo <= 9; ++tipo) {
        SCOPED_TRACE(tipo);
        const Document d = imprimeDanfe(tipo, itensLargos(40), preparo());
        ASSERT_GE(d.pages.size(), 2u);
        salvaPaginas(d, u"danfe_largo_%1"_s.arg(tipo));
        for (std::size_t p = 0; p < d.pages.size(); ++p) {
            SCOPED_TRACE("página " + std::to_string(p + 1));
            // Turned texts (the receipt's side) stand on lines of their own.
            const tarvo::testing::PaintedTextOptions linha{
                .minGapMm = 0.3, .sharedHeight = 0.4, .only = [](const report::Element &e) {
                    return e.rotationDeg == 0;
                }};
            EXPECT_TRUE(tarvo::testing::textsStandClear(d.pages[p], linha));
            int chaves = 0;
            for (const report::Element &e : d.pages[p].elements) {
                if (e.kind != report::ElementKind::Text || e.text.trimmed().isEmpty() ||
                    e.rotationDeg != 0)
                    continue;
                // Measures where the text is really painted, which may reach past the element's
                // nominal width. The limits below therefore catch text running off the sheet or
                // out of the key's box.
                const tarvo::testing::PaintedText t = tarvo::testing::paintedText(e);
                EXPECT_GE(t.startMm, 0.0) << e.text.toStdString();
                EXPECT_LE(t.endMm, d.setup.widthMm) << e.text.toStdString();
                if (!grupos.match(e.text).hasMatch())
                    continue;
                ++chaves;
                // remove() changes the string in place, so it works on a copy of the const
                // element's text.
                EXPECT_EQ(QString(e.text).remove(u' '), chave);
                const report::Element *caixa = caixaEm(d.pages[p], e.xMm, e.yMm);
                ASSERT_NE(caixa, nullptr);
                EXPECT_GE(t.startMm, caixa->xMm);
                EXPECT_LE(t.endMm, caixa->xMm + caixa->widthMm);
            }
            // One key on each page, continuation pages included: none missing and none doubled.
            EXPECT_EQ(chaves, 1);
        }
        // The totals block of page 1 prints the FCP, the FCP under substitution and the
        // approximate taxes with their captions.
        const QStringList linhas = linhasDe(report::dumpPages(d));
        // The $ matters here: without it "VALOR DO FCP" would also match the caption "VALOR DO FCP
        // ST" and be counted twice.
        for (const QString &t : {u"VALOR DO FCP"_s, u"12,34"_s, u"VALOR DO FCP ST"_s, u"5,67"_s,
                                 u"VALOR APROX. DOS TRIBUTOS"_s, u"321,09"_s})
            EXPECT_EQ(linhas
                          .filter(QRegularExpression(u"^1 .* text "_s +
                                                     QRegularExpression::escape(t) + u"$"_s))
                          .size(),
                      1)
                << t.toStdString();
        // A code past 14 digits wraps within its column; the shorter ones print whole.
        for (const QString &codigo : {u"7891234567895"_s, u"17891234567892"_s})
            EXPECT_FALSE(linhas.filter(u" text "_s + codigo).isEmpty()) << codigo.toStdString();
        const QString longo = u"PRD-ALFA-2026-CAIXA-12X500ML-SABOR-UVA-LOTE-A-REF-0000123456"_s;
        // Keying by height puts the pieces in reading order from top to bottom, whatever order the
        // elements were painted in.
        std::map<double, QString> partes; // the first long code's lines by their height
        for (const report::Page &pagina : d.pages) {
            const auto primeira =
                std::find_if(pagina.elements.begin(), pagina.elements.end(),
                             [](const report::Element &e) { return e.text.startsWith(u"PRD-"_s); });
            if (primeira == pagina.elements.end())
                continue;
            // A piece of the code starts at the same x as the first one, lies less than 15 mm
            // below its top and is part of the long code's text. The last condition keeps the
            // other products' codes in that column out.
            for (const report::Element &e : pagina.elements)
                if (e.xMm == primeira->xMm && e.yMm >= primeira->yMm &&
                    e.yMm < primeira->yMm + 15 && !e.text.isEmpty() && longo.contains(e.text))
                    partes[e.yMm] += e.text;
            break;
        }
        // More than one height proves that the code wrapped, and the joined pieces prove that no
        // character was lost or added at the line ends. Comparing the first 60 characters covers
        // the whole code.
        EXPECT_GT(partes.size(), 1u);
        QString junto;
        for (const auto &parte : partes)
            junto += parte.second;
        EXPECT_EQ(junto.left(60), longo);
    }
}
