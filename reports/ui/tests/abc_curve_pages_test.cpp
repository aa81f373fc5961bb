// The ABC curve's printed page as a picture, for a person to look at (TARVO_PICTURES), and the
// page's texts kept inside the right margin (elements are placed on the whole sheet).
#include "framework/report/page_painter.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/painted_texts.h"
#include "reports/abc_curve.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::reports;
using namespace Qt::StringLiterals;

// Draws the same 30 products with and without the conditional discount, and checks the right edge
// of each element on the first page.
TEST(PaginaCurvaABC, ProductsPageStaysOnThePaper)
{
    db::RowSet rows;
    rows.columns = {u"COD_PROD"_s, u"COD_PROD_EXIBE"_s, u"DESCRICAO"_s, u"VR"_s, u"QT"_s,
                    u"PESO_KG"_s, u"RENT"_s, u"PERC"_s};
    // Dividing by the row number gives falling values of different widths: VR goes from 123456.78
    // in row 1 to about 4115.23 in row 30.
    for (int i = 1; i <= 30; ++i)
        rows.rows << QVariantList{i, QString::number(i), u"PRODUTO DE TESTE NUMERO "_s +
                                  QString::number(i), 123456.78 / i, 1000.5 / i, 250.25 / i,
                                  35.5, 12.345678 / i};
    const CabecalhoCurvaABC cab{
        .filial = u"000-TODAS"_s, .classificacao = u"000-TODAS"_s, .classe = u"000-TODOS"_s,
        .fabricante = u"000-TODOS"_s, .departamento = u"000-TODOS"_s,
        .categoriaLocal = u"000-TODAS"_s, .vendedor = u"000-TODOS,5,12"_s,
        .ordenadoPor = u"Quantidade (Faturada)"_s, .percentualPor = u"Quantidade(Faturada)"_s,
        .tipoMovimento = u"1-VENDA,2-BONIF"_s, .secao = u"000-TODAS"_s,
        .subCategoria = u"000-TODAS"_s, .quantidade = u"Unid.Venda"_s,
        .dtIni = QDate(2024, 3, 1), .dtFim = QDate(2024, 3, 31), .casasPercentual = 6,
        .emissao = QDateTime(QDate(2024, 3, 25), QTime(9, 30))};
    // Two more columns for the discount variant, appended to names and values in the same order.
    // r[3] is VR, so row 1 gets about 135802.46 as VR_ORIG and its own VR as VR_PRATIC.
    rows.columns << u"VR_ORIG"_s << u"VR_PRATIC"_s;
    for (QVariantList &r : rows.rows)
        r << r[3].toDouble() * 1.1 << r[3];
    for (const bool desconto : {false, true}) {
        CabecalhoCurvaABC c = cab;
        c.descontoCondicional = desconto;
        const report::Document doc = DesenhaCurvaABC(rows, c);
        ASSERT_FALSE(doc.pages.empty());
        // The sheet is 210 mm wide, so 200 leaves a 10 mm margin; the extra 0.01 absorbs rounding
        // of the sum.
        for (const report::Element &e : doc.pages.front().elements)
            EXPECT_LE(e.xMm + e.widthMm, 200.01) << e.text.toStdString();
        // Four pixels per millimetre make an image of 840 by 1188.
        const double px = 4.0;
        QImage img(int(210 * px), int(297 * px), QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter painter(&img);
        report::paintPage(painter, doc.pages.front(), px);
        // Painting must end before the image is saved, while nothing is still drawing on it.
        painter.end();
        tarvo::testing::salvaFoto(img, desconto ? u"curva-abc-desconto"_s
                                                : u"curva-abc-produtos"_s);
    }
}

// A long branch name and movement list stay in their columns: no header text runs into the
// next one on its line.
TEST(PaginaCurvaABC, HeaderTextsDoNotRunIntoTheirNeighbours)
{
    db::RowSet rows;
    rows.columns = {u"COD_VEND"_s, u"NOME"_s, u"VR"_s, u"QT"_s, u"PESO_KG"_s, u"RENT"_s,
                    u"PERC"_s};
    // One seller is enough, since the long texts under test are all in the header.
    rows.rows << QVariantList{5, u"ANA"_s, 10.0, 1.0, 0.0, 10.0, 100.0};
    CabecalhoCurvaABC cab{.dimensao = DimensaoABC::Vendedores,
                          .filial = u"001-Distribuidora Demonstração Ltda - Matriz"_s,
                          .classificacao = u"000-TODAS"_s,
                          .ordenadoPor = u"Valor (Desc. Cond.)"_s,
                          .percentualPor = u"Quantidade(Pedidos)"_s,
                          .tipoMovimento = u"1-VENDA,2-BONIFICACAO,3-TROCA,4-AMOSTRA"_s,
                          .porEntrega = true,
                          .dtIni = QDate(2024, 3, 1),
                          .dtFim = QDate(2024, 3, 31),
                          .emissao = QDateTime(QDate(2024, 3, 25), QTime(9, 30))};
    const report::Document doc = DesenhaCurvaABC(rows, cab);
    ASSERT_FALSE(doc.pages.empty());
    // Checks the whole first page, so the column titles and the seller's row must stand clear as
    // well.
    EXPECT_TRUE(tarvo::testing::textsStandClear(doc.pages.front()));
}
