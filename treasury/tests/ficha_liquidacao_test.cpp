/*
 * Lays out settlement sheets from data built in memory, with no database, and looks at the
 * resulting pages. The helpers assemble a sheet from document rows and a fixed payment,
 * ImprimeTotaisBaixa turns it into a report document, and the tests search its pages for elements
 * by their text. One sheet is also compared whole with a stored dump, so any shift in layout shows
 * there.
 */
#include "treasury/ficha_liquidacao.h"

#include "framework/report/page_dump.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cmath>

using namespace tarvo;
using namespace tarvo::treasury;
using namespace Qt::StringLiterals;

namespace {

// The names pair by position with the values returned by documento, so a column added or moved
// here needs the same change there.
const QStringList kDocumentos{u"COD_DIV"_s, u"TITULO"_s,   u"TIPO"_s,     u"NOME_FANTASIA"_s,
                              u"DATA"_s,    u"DT_VECTO"_s, u"DT_PAGTO"_s, u"VR_PAR"_s,
                              u"VR_PAGO"_s, u"JUROS"_s,    u"DESCONTO"_s, u"FLAG"_s,
                              u"DOC"_s,     u"DESCRICAO"_s};

QVariantList documento(int titulo, double valor, const QVariant &nome, const QVariant &descricao)
{
    return {1,
            titulo,
            u"NF"_s,
            nome,
            QDate(2026, 11, 2),
            QDate(2026, 12, 2),
            QDate(2026, 12, 3),
            valor,
            valor,
            0.0,
            0.0,
            u"F"_s,
            u"D-%1"_s.arg(titulo),
            descricao};
}

// The payment stays at 12.345,67 whatever the documents add up to; only the first test uses a
// document of the same amount.
FichaLiquidacao ficha(TipoFichaLiquidacao tipo, QList<QVariantList> documentos)
{
    FichaLiquidacao f;
    f.tipo = tipo;
    f.nomeFantasia = u"DISTRIBUIDORA TESTE"_s;
    f.emissao = QDate(2026, 12, 3);
    f.documentos = {kDocumentos, std::move(documentos)};
    f.pagamentos = {
        {u"DESCRICAO"_s, u"VALOR_PAGO"_s, u"DATA_PAGTO"_s, u"DATA_MOVTO"_s, u"CMC7"_s},
        {{u"DINHEIRO"_s, 12345.67, QDate(2026, 12, 3), QDate(2026, 12, 3), QVariant()}}};
    return f;
}

// The text must match exactly, padding included, and the first match wins. The pointer refers into
// the page, so it is valid only while the document lives; null means that the text is not printed
// there.
const report::Element *elemento(const report::Page &p, const QString &texto)
{
    for (const report::Element &e : p.elements)
        if (e.text == texto)
            return &e;
    return nullptr;
}

} // namespace

// The receivables sheet of one document, against its page dump: positions, "Cliente", the
// totals, and an amount wider than its column printed whole with its right edge kept.
TEST(FichaLiquidacao, ReceivablesSheetAsDumped)
{
    const report::Document d = ImprimeTotaisBaixa(
        ficha(TipoFichaLiquidacao::Receber,
              {documento(4711, 12345.67, u"MERCADO SAO JOAO LTDA"_s, QVariant())}));
    ASSERT_EQ(d.pages.size(), 1u);
    QFile golden(QStringLiteral(TARVO_TREASURY_DADOS "/ficha_liquidacao_receber.txt"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    EXPECT_EQ(report::dumpPages(d), QString::fromUtf8(golden.readAll()));
    const report::Page &p = d.pages.front();
    EXPECT_NE(elemento(p, u"Cliente"_s), nullptr);
    EXPECT_EQ(elemento(p, u"Fornec."_s), nullptr);
    EXPECT_NE(elemento(p, u"MERCADO SAO JOA"_s), nullptr); // a name is cut to its column
    const report::Element *pago = elemento(p, u"12.345,67"_s);
    ASSERT_NE(pago, nullptr);
    // Width in millimetres of one character of an 8-point font whose characters are 0.6 of the
    // size wide: 4.8 points, about 1.693 mm.
    const double caracter = 0.6 * 8 * 25.4 / 72.0;
    // The amount has 9 characters and its column, starting at 145, holds 8. The right edge stays
    // at 145 + 8 × 1.693 = 158.55, so the text starts one character further left, at about 143.31.
    EXPECT_NEAR(pago->xMm + 9 * caracter, 145 + 8 * caracter, 1e-6);
}

// Payables: "Fornec.", and a document naming both its supplier and its description prints
// both at x 55.
TEST(FichaLiquidacao, PayablesSheetNamesSupplierAndDescription)
{
    const report::Document d = ImprimeTotaisBaixa(
        ficha(TipoFichaLiquidacao::Pagar, {documento(12, 80, u"ENERGIA SA"_s, u"CONTA DE LUZ"_s)}));
    const report::Page &p = d.pages.front();
    EXPECT_NE(elemento(p, u"Fornec."_s), nullptr);
    EXPECT_EQ(elemento(p, u"Cliente"_s), nullptr);
    // Names are padded with spaces to the 15 characters of the column, so the search texts carry
    // the padding too.
    for (const QString &t : {u"ENERGIA SA     "_s, u"CONTA DE LUZ   "_s}) {
        const report::Element *e = elemento(p, t);
        ASSERT_NE(e, nullptr) << t.toStdString();
        EXPECT_DOUBLE_EQ(e->xMm, 55);
    }
    EXPECT_NE(elemento(p, u"D-12"_s), nullptr);
    EXPECT_NE(elemento(p, u"Ficha de Liquidação (Contas a Pagar)"_s), nullptr);
}

// 62 documents: the 62nd goes to page 2, numbered 2, without column headings.
TEST(FichaLiquidacao, SixtyTwoDocumentsContinueOnPageTwo)
{
    QList<QVariantList> docs;
    // Titles are numbered from 1, so a printed title also tells which row it is.
    for (int t = 1; t <= 62; ++t)
        docs << documento(t, 10, u"CLIENTE"_s, QVariant());
    const report::Document d = ImprimeTotaisBaixa(ficha(TipoFichaLiquidacao::Receber, docs));
    ASSERT_EQ(d.pages.size(), 2u);
    const report::Page &p2 = d.pages[1];
    EXPECT_NE(elemento(p2, u"Pagina: 2"_s), nullptr);
    EXPECT_EQ(elemento(p2, u"Fl."_s), nullptr);
    EXPECT_NE(elemento(d.pages[0], u"Fl."_s), nullptr);
    // The title column is 9 characters wide and right-aligned, hence the seven spaces before a
    // two-digit number.
    EXPECT_NE(elemento(d.pages[0], u"       61"_s), nullptr);
    EXPECT_EQ(elemento(d.pages[0], u"       62"_s), nullptr);
    EXPECT_NE(elemento(p2, u"       62"_s), nullptr);
    // The total printed on page 2 covers both pages: 62 × 10 = 620,00, not just the one document
    // listed there.
    EXPECT_NE(elemento(p2, u"Valor Total Doctos:620,00"_s), nullptr);
}
