#include "framework/core/xlsx_writer.h"

#include "framework/core/errors.h"
#include "framework/testing/xlsx_reader.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <clocale>
#include <cstdio>
#include <string>

using namespace tarvo;
using namespace Qt::StringLiterals;

TEST(XlsxWriter, WritesTextsNumbersAndBoldCellsWithWidthsFromTheTexts)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(u"planilha.xlsx"_s);
    XlsxWriter w(u"Clientes - Endereços"_s);
    w.set(1, 1, u"CÓDIGO"_s, true);
    w.set(2, 1, 42);
    w.set(2, 2, u"AVENIDA PAULISTA, 1000 - BELA VISTA"_s);
    w.set(3, 2, 1.5);
    w.save(file);

    const tarvo::testing::PlanilhaLida lida = tarvo::testing::LePlanilha(file);
    EXPECT_EQ(lida.nome, u"Clientes - Endereços"_s);
    EXPECT_EQ(lida.celulas,
              (QStringList{u"A1\tCÓDIGO\tb"_s, u"A2\t42"_s,
                           u"B2\tAVENIDA PAULISTA, 1000 - BELA VISTA"_s, u"B3\t1.5"_s}));
    // No automatic fit in the library: the longest text decides, with a floor for short ones.
    EXPECT_EQ(w.columnWidth(1), 8.0);
    EXPECT_EQ(w.columnWidth(2), 37.0);
    ASSERT_EQ(lida.larguras.size(), 2);
    EXPECT_GT(lida.larguras.at(1), lida.larguras.at(0));
    // Written whole: nothing but the file itself is left in the folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{u"planilha.xlsx"_s});
}

// A Brazilian workstation's numeric locale writes decimal commas with the C library: the book's
// numbers are still a spreadsheet's, with a point.
TEST(XlsxWriter, NumbersAreWrittenWithAPointWhateverTheMachinesLocale)
{
    const std::string anterior = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "pt_BR.UTF-8"))
        GTEST_SKIP() << "no Brazilian locale on this machine";
    const auto volta = qScopeGuard([&] { std::setlocale(LC_ALL, anterior.c_str()); });
    char virgula[16];
    std::snprintf(virgula, sizeof virgula, "%.1f", 2.5);
    ASSERT_STREQ(virgula, "2,5") << "the locale writes decimal commas";

    QTemporaryDir dir;
    const QString file = dir.filePath(u"valores.xlsx"_s);
    XlsxWriter w(u"Valores"_s);
    w.setColumnNumberFormat(2, u"#,##0.00"_s);
    w.set(1, 1, u"AVENIDA PAULISTA, 1000 - BELA VISTA"_s);
    w.set(2, 1, 2.5);
    w.set(2, 2, -1234.75);
    w.save(file);
    const tarvo::testing::PlanilhaLida lida = tarvo::testing::LePlanilha(file);
    EXPECT_EQ(lida.celulas, (QStringList{u"A1\tAVENIDA PAULISTA, 1000 - BELA VISTA"_s,
                                         u"A2\t2.5"_s, u"B2\t-1234.75\tf=#,##0.00"_s}));
    ASSERT_FALSE(lida.larguras.isEmpty());
    EXPECT_GE(lida.larguras.at(0), w.columnWidth(1)); // a width read, not 0 from "37,7"
}

TEST(XlsxWriter, AFailedSaveLeavesThePreviousFile)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(u"sem_pasta/planilha.xlsx"_s);
    XlsxWriter w(u"Teste"_s);
    w.set(1, 1, u"X"_s);
    EXPECT_THROW(w.save(file), Error);
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_THROW(w.set(0, 1, u"fora"_s), Error);
}

TEST(XlsxWriter, AColumnsNumberFormatGoesToItsNumberCellsOnly)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(u"valores.xlsx"_s);
    XlsxWriter w(u"Valores"_s);
    w.setColumnNumberFormat(2, u"#,##0.00"_s);
    w.set(1, 2, u"VALOR"_s, true);
    w.set(2, 1, 7);
    w.set(2, 2, 1234.5);
    w.set(3, 2, 3.25, true);
    w.save(file);
    EXPECT_EQ(tarvo::testing::LePlanilha(file).celulas,
              (QStringList{u"B1\tVALOR\tb"_s, u"A2\t7"_s, u"B2\t1234.5\tf=#,##0.00"_s,
                           u"B3\t3.25\tb\tf=#,##0.00"_s}));
}

// A cell's look: fill, font colour, centring, borders and its own number format; an empty cell
// keeps its look; a merged range shows its first cell's value once; a range outside the sheet
// is refused.
TEST(XlsxWriter, CellStylesAndMergedRanges)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(u"estilos.xlsx"_s);
    XlsxWriter w(u"Estilos"_s);
    XlsxCellStyle prata;
    prata.fill = 0xC0C0C0;
    prata.bold = true;
    prata.centred = true;
    prata.thinBorders = true;
    XlsxCellStyle vermelho;
    vermelho.fontColour = 0xFF0000;
    vermelho.numberFormat = u"#,##0.00"_s;
    w.set(1, 1, u"TÍTULO"_s, prata);
    w.merge(1, 1, 1, 3);
    w.set(2, 1, -12.5, vermelho);
    w.setStyle(2, 2, prata);
    w.save(file);
    const tarvo::testing::PlanilhaLida lida = tarvo::testing::LePlanilha(file);
    EXPECT_EQ(lida.celulas, (QStringList{u"A1\tTÍTULO\tb"_s, u"A2\t-12.5\tf=#,##0.00"_s}));
    EXPECT_EQ(lida.mesclas, QStringList{u"A1:C1"_s});
    EXPECT_TRUE(lida.estilos.contains(u"A1\tb\tfill=C0C0C0\tbordas\tcentro"_s))
        << lida.estilos.join(u'\n').toStdString();
    EXPECT_TRUE(lida.estilos.contains(u"B2\tb\tfill=C0C0C0\tbordas\tcentro"_s));
    EXPECT_TRUE(lida.estilos.contains(u"A2\tfont=FF0000"_s));
    EXPECT_THROW(w.merge(0, 1, 1, 2), Error);
}

// Black is a colour of its own (libxlsxwriter reads 0 as none); font sizes; a bottom or right
// border alone, or both; a merged range's cell with its own look keeps it.
TEST(XlsxWriter, BlackFontSizesAndSingleSideBorders)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(u"lados.xlsx"_s);
    XlsxWriter w(u"Lados"_s);
    XlsxCellStyle titulo;
    titulo.fill = 0x000000;
    titulo.fontColour = 0xFFFFFF;
    titulo.fontSize = 24;
    titulo.bold = true;
    w.set(1, 1, u"TÍTULO"_s, titulo);
    XlsxCellStyle fecho = titulo;
    fecho.thinRightBorder = true;
    w.setStyle(1, 3, fecho);
    w.merge(1, 1, 1, 3);
    XlsxCellStyle baixo;
    baixo.thinBottomBorder = true;
    XlsxCellStyle direita;
    direita.thinRightBorder = true;
    direita.fontColour = 0x000000;
    XlsxCellStyle canto = baixo;
    canto.thinRightBorder = true;
    w.setStyle(2, 1, baixo);
    w.setStyle(2, 2, direita);
    w.setStyle(2, 3, canto);
    w.save(file);
    const QStringList estilos = tarvo::testing::LePlanilha(file).estilos;
    EXPECT_EQ(estilos, (QStringList{u"A1\tb\tfill=000000\tfont=FFFFFF\ttamanho=24"_s,
                                    u"B1\tb\tfill=000000\tfont=FFFFFF\ttamanho=24"_s,
                                    u"C1\tb\tfill=000000\tfont=FFFFFF\ttamanho=24"
                                    u"\tborda-direita"_s,
                                    u"A2\tborda-baixo"_s, u"B2\tfont=000000\tborda-direita"_s,
                                    u"C2\tborda-direita\tborda-baixo"_s}))
        << estilos.join(u'\n').toStdString();
}

// Sheet names: cut to 31, the characters a sheet name may not hold replaced, repeats numbered.
TEST(XlsxWriter, SheetNamesAreCutCleanedAndUnique)
{
    const QString longo = u"Relatório R2 - VENDEDORA DE NOME MUITO LONGO"_s;
    EXPECT_EQ(XlsxWriter::sheetNames({longo, longo, u"A/B:C[1]*?\\"_s, u"a/b:c[1]*?\\"_s}),
              (QStringList{longo.left(31), longo.left(27) + u" (2)"_s, u"A_B_C_1____"_s,
                           u"a_b_c_1____ (2)"_s}));
}

// Several sheets in one workbook, each read back in its order.
TEST(XlsxWriter, SavesSeveralSheetsInOneWorkbook)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(u"livro.xlsx"_s);
    XlsxWriter a(u"Total"_s);
    a.set(1, 1, u"GERAL"_s, true);
    XlsxWriter b(u"Total"_s);
    b.set(2, 2, 7);
    XlsxWriter::saveWorkbook({a, b}, file);
    EXPECT_EQ(tarvo::testing::NomesPlanilhas(file), (QStringList{u"Total"_s, u"Total (2)"_s}));
    EXPECT_EQ(tarvo::testing::LePlanilha(file, 1).celulas, QStringList{u"A1\tGERAL\tb"_s});
    EXPECT_EQ(tarvo::testing::LePlanilha(file, 2).celulas, QStringList{u"B2\t7"_s});
}
