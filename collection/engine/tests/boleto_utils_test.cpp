#include "collection/engine/ry_boleto_utils.h"

#include "framework/core/errors.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::collection::engine;

TEST(BoletoUtils, FillsAndCutsKeepingTheFirstCharacters)
{
    struct T {
        QString actual;
        QString expected;
    };
    const T cases[] = {
        {CompletaEsquerda(QStringLiteral("12345"), 3, u'0'), QStringLiteral("123")},
        {CompletaDireita(QStringLiteral("ABCDE"), 3), QStringLiteral("ABC")},
        {CompletaDireita(QStringLiteral("AB"), 4), QStringLiteral("AB  ")},
        {CompletaEsquerda(QStringLiteral("7"), 3, u'0'), QStringLiteral("007")},
        {CompletaZerosEsquerda(QStringLiteral(" 12 "), 5), QStringLiteral("00012")},
        {InteiroComZeros(7, 3), QStringLiteral("007")},
        {InteiroComZeros(12345, 3), QStringLiteral("123")},
        {CompletaDireita(QStringLiteral("ABC"), 3), QStringLiteral("ABC")},
        {CompletaEsquerda(QStringLiteral("ABC"), 0), QString()},
        {SomenteDigitos(QStringLiteral("12.345-6/7")), QStringLiteral("1234567")},
        {SomenteDigitos(QString()), QString()},
        {CaminhoComBarra(QStringLiteral("  C:\\x  ")), QStringLiteral("C:\\x\\")},
        {CaminhoComBarra(QStringLiteral("C:\\x\\")), QStringLiteral("C:\\x\\")},
        {CaminhoComBarra(QString()), QString()},
        {CaminhoSemBarra(QStringLiteral("C:\\x\\/\\")), QStringLiteral("C:\\x")},
        {CaminhoSemBarra(QStringLiteral("\\")), QString()},
        {Brancos(3), QStringLiteral("   ")},
        {Brancos(-1), QString()},
        {TextoMensagem(QStringLiteral("x")), QStringLiteral("x")},
    };
    for (const T &c : cases)
        EXPECT_EQ(c.actual, c.expected);
}

TEST(BoletoUtils, TellsDigitsEmptyTextsAndListEntries)
{
    EXPECT_FALSE(TextoSoDigitos(QString()));
    EXPECT_FALSE(TextoSoDigitos(QStringLiteral("12a")));
    EXPECT_TRUE(TextoSoDigitos(QStringLiteral("0123")));
    EXPECT_FALSE(TextoVazio(QStringLiteral(" ")));
    EXPECT_TRUE(TextoVazio(QString()));
    EXPECT_FALSE(TextoNaLista(QStringLiteral("abc"), {QStringLiteral("ABC")}));
    EXPECT_TRUE(TextoNaLista(QStringLiteral("ABC"), {QStringLiteral("x"), QStringLiteral("ABC")}));
    EXPECT_FALSE(TextoNaLista(QStringLiteral("ABC"), {}));
    EXPECT_EQ(TamanhoTexto(QString()), 0);
    ConjuntoCaracteres vogais{};
    vogais['A' / 32] |= 1u << ('A' % 32);
    EXPECT_TRUE(CaractereNoConjunto(u'A', vogais));
    EXPECT_FALSE(CaractereNoConjunto(u'B', vogais));
    EXPECT_TRUE(CaractereDigito(u'9'));
    EXPECT_FALSE(CaractereDigito(u'a'));
}

TEST(BoletoUtils, ReadsDatesWithTheGivenPatternOnly)
{
    EXPECT_FALSE(TextoParaDataHora(QStringLiteral("0"), QStringLiteral("dd/mm/yy")).isValid());
    EXPECT_FALSE(TextoParaDataHora(QString(), QStringLiteral("dd/mm/yy")).isValid());
    EXPECT_EQ(TextoParaDataHora(QStringLiteral("10/05/24"), QStringLiteral("DD/MM/YY")),
              QDateTime(QDate(2024, 5, 10), QTime(0, 0)));
    EXPECT_EQ(TextoParaDataHora(QStringLiteral("10/05/2024 13:45"), QStringLiteral("dd/mm/yyyy")),
              QDateTime(QDate(2024, 5, 10), QTime(13, 45)));
    EXPECT_EQ(TextoParaDataHora(QStringLiteral("100524"), QStringLiteral("ddmmyy")).date(), QDate(2024, 5, 10));
    EXPECT_THROW(TextoParaDataHora(QStringLiteral("31/02/24"), QStringLiteral("DD/MM/YY")), ConversionError);
    EXPECT_THROW(TextoParaDataHora(QStringLiteral("ab/05/24"), QStringLiteral("DD/MM/YY")), ConversionError);

    const QDateTime padrao(QDate(2000, 1, 1), QTime(0, 0));
    EXPECT_EQ(TextoParaDataHoraPadrao(QString(), QStringLiteral("DD/MM/YY"), padrao), padrao);
    const QString formato = QLocale().dateFormat(QLocale::ShortFormat);
    EXPECT_EQ(TextoParaDataHoraPadrao(QStringLiteral("31/02/24"), QStringLiteral("DD/MM/YY"), padrao), padrao);
    EXPECT_EQ(QLocale().dateFormat(QLocale::ShortFormat), formato); // no process-wide change
    EXPECT_FALSE(TextoParaDataHoraPadrao(QStringLiteral("0"), QStringLiteral("DD/MM/YY"), padrao).isValid());
}

TEST(BoletoUtils, ReadsNumbersAndCountsDays)
{
    EXPECT_EQ(TextoParaNumeroPadrao(QStringLiteral("abc"), 0), 0);
    EXPECT_EQ(TextoParaNumeroPadrao(QStringLiteral("12,5"), 0), 12.5);
    EXPECT_EQ(TextoParaNumeroPadrao(QStringLiteral("0012345"), 0), 12345);
    EXPECT_EQ(DiferencaAbsoluta(1.5, 4), 2.5);
    const QDateTime a(QDate(2024, 5, 10), QTime(0, 0));
    const QDateTime b = a.addSecs(qint64(1.9 * 86400));
    EXPECT_EQ(DiasEntreDatas(a, b), 1);
    EXPECT_EQ(DiasEntreDatas(b, a), 1);
    EXPECT_NEAR(IntervaloDias(a, b), 1.9, 1e-9);
    EXPECT_EQ(DiasEntreDatas(QDate(2024, 5, 20), QDate(2024, 5, 10)), 10);
}

TEST(BoletoUtils, FindsFilesByMask)
{
    QTemporaryDir dir;
    EXPECT_FALSE(ExisteArquivoMascara(dir.filePath(QStringLiteral("*")))); // only . and ..
    EXPECT_FALSE(ExisteArquivoMascara(dir.filePath(QStringLiteral("*.rem"))));
    EXPECT_FALSE(ExisteArquivoMascara(dir.filePath(QStringLiteral("nao-existe/*"))));
    QFile f(dir.filePath(QStringLiteral(".cb100501.rem")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_TRUE(ExisteArquivoMascara(dir.filePath(QStringLiteral("*.rem"))));
    EXPECT_FALSE(ExisteArquivoMascara(dir.filePath(QStringLiteral("*.ret"))));
}
