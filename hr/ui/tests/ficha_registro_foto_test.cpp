#include "hr/ficha_registro.h"

#include "framework/report/page_painter.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/painted_texts.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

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

// Every caption of the sheet ends before the value printed after it on its line, with every
// field of the register filled ("Total de Horas - Mensal:" once touched its hours).
TEST(FichaRegistroFoto, EveryCaptionEndsBeforeItsValue)
{
    LinhaRH c;
    for (const QString &coluna :
         {u"NOME"_s, u"CPF"_s, u"RG"_s, u"NUMERO_REGISTRO"_s, u"CTPS_NUMERO"_s, u"CTPS_SERIE"_s,
          u"CTPS_UF"_s, u"CARGO"_s, u"SETOR"_s, u"HORA_TRABALHO"_s, u"UF"_s})
        c.insert(coluna, u"X"_s);
    c.insert(u"SALARIO"_s, 1358.02);
    const report::Document d =
        ImprimeFichaRegistro(c, QDateTime(QDate(2026, 3, 15), QTime(10, 0)));
    ASSERT_FALSE(d.pages.empty());
    EXPECT_TRUE(tarvo::testing::textsStandClear(d.pages.front(), {.minGapMm = 1.0}));
    // The captions measured: those with a value after them on their line.
    int medidos = 0;
    for (const report::Element &rotulo : d.pages.front().elements) {
        if (rotulo.kind != report::ElementKind::Text || !rotulo.font.bold ||
            !rotulo.text.endsWith(u':'))
            continue;
        for (const report::Element &e : d.pages.front().elements)
            medidos += &e != &rotulo && e.kind == report::ElementKind::Text && !e.text.isEmpty() &&
                       std::abs(e.yMm - rotulo.yMm) <= 0.01 && e.xMm > rotulo.xMm &&
                       e.xMm <= rotulo.xMm + 60;
    }
    EXPECT_GE(medidos, 10);
}
