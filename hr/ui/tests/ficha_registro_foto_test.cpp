#include "hr/ficha_registro.h"

#include "framework/report/page_painter.h"
#include "framework/testing/layout_check.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::hr;
using namespace Qt::StringLiterals;

// The sheet's page as a picture, for a person to look at (TARVO_PICTURES).
TEST(FichaRegistroFoto, SheetPageIsDrawn)
{
    const report::Document d = ImprimeFichaRegistro(
        {{u"NOME"_s, u"ANA PAULA"_s}, {u"CARGO"_s, u"VENDEDOR"_s}, {u"SALARIO"_s, 1358.02}},
        QDateTime(QDate(2026, 3, 15), QTime(10, 0)));
    ASSERT_EQ(d.pages.size(), 1u);
    QImage pagina(840, 1188, QImage::Format_RGB32);
    pagina.fill(Qt::white);
    QPainter p(&pagina);
    report::paintPage(p, d.pages.front(), 4.0);
    p.end();
    tarvo::testing::salvaFoto(pagina, u"ficha_registro"_s);
}
