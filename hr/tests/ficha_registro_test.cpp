/*
 * Checks the two printed documents of the personnel register. The register sheet is dumped as text
 * and compared with a golden file, so a change of caption, format or layout shows up there. The
 * picture print returns a document only when it is given picture bytes.
 */
#include "hr/ficha_registro.h"

#include "framework/report/page_dump.h"
#include "framework/testing/golden_file.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::hr;
using namespace Qt::StringLiterals;

// The print time is passed in as 15/03/2026 10:00, so the dump does not depend on the day the test
// runs. The row mixes numbers, texts and a date to exercise the formatting of each.
TEST(FichaRegistro, SheetPrintsTheRowUnderTheRegistersCaptions)
{
    const LinhaRH c{{u"COD_COLABORADOR"_s, 8},
                    {u"NOME"_s, u"ANA PAULA"_s},
                    {u"CPF"_s, u"12345678901"_s},
                    {u"RG"_s, u"1234567"_s},
                    {u"NUMERO_REGISTRO"_s, 15},
                    {u"CTPS_NUMERO"_s, u"5566"_s},
                    {u"CTPS_SERIE"_s, 12},
                    {u"CTPS_UF"_s, u"SP"_s},
                    {u"DATA_ADMISSAO"_s, QDateTime(QDate(2025, 2, 1), QTime(0, 0))},
                    {u"CARGO"_s, u"VENDEDOR"_s},
                    {u"SETOR"_s, u"VENDAS"_s},
                    {u"SALARIO"_s, 1358.02},
                    {u"HORA_TRABALHO"_s, u"44:00"_s},
                    {u"FGTS_OPTANTE"_s, u"S"_s},
                    {u"ATIVO"_s, u"S"_s}};
    const report::Document d =
        ImprimeFichaRegistro(c, QDateTime(QDate(2026, 3, 15), QTime(10, 0)));
    tarvo::testing::expectMatchesGolden(report::dumpPages(d),
                                        QStringLiteral(TARVO_TEST_DATA "/ficha_registro.txt"));
}

TEST(FichaRegistro, PicturePrintTakesThePictureAndNothingForAnEmptyOne)
{
    // Empty bytes give no document at all, rather than a blank page.
    EXPECT_FALSE(ImprimeImagem({}));
    QImage img(40, 30, QImage::Format_RGB32);
    img.fill(Qt::red);
    // A small JPEG is encoded in memory, so the test needs no picture file. The buffer must be
    // open for writing before the image is saved into it.
    QByteArray jpeg;
    QBuffer b(&jpeg);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "JPEG");
    const std::optional<report::Document> d = ImprimeImagem(jpeg);
    ASSERT_TRUE(d);
    EXPECT_TRUE(report::dumpPages(*d).contains(u"image"_s)) << report::dumpPages(*d).toStdString();
}
