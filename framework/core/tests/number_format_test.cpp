/*
 * Pins down number handling, mostly through tables of input and expected result: formatting by
 * mask, reading typed text, truncating, rounding and filling fixed-width fields. Text uses the
 * Brazilian form, a dot between thousands and a comma before the decimals, whatever the C locale
 * says. Formatting, ArredondaValor and EmCentavos share one rounding rule, half away from zero,
 * judged on the number as it reads in decimal. ArredondaABNT differs: it takes an exact half to
 * the even digit, within a tolerance.
 */
#include "framework/core/errors.h"
#include "framework/core/fixed_width.h"
#include "framework/core/format_float.h"
#include "framework/core/number_text.h"
#include "framework/core/rounding.h"

#include <gtest/gtest.h>

#include <QPoint>
#include <QSet>

#include <clocale>
#include <cmath>

using namespace tarvo;

namespace {
QString s(const char *utf8)
{
    return QString::fromUtf8(utf8);
}
} // namespace

TEST(FormatFloat, BrazilianMasks)
{
    struct Case {
        const char *mask;
        double value;
        const char *expected;
    };
    // In a mask the comma asks for grouping and the dot marks the decimals, although the output
    // swaps them. A 0 always prints a digit, while # drops one that is not needed, so 0.5 under
    // #.## gives ,5. Quoted text is copied without its quotes. Semicolons separate the positive,
    // negative and zero forms, and the negative form brings its own sign: -3.5 gives (3,50). A
    // value that rounds to zero loses its minus.
    const Case cases[] = {
        {"#,##0.00", 1234567.891, "1.234.567,89"},
        {"#,##0.00", 0.5, "0,50"},
        {"#,##0.00", -1234.5, "-1.234,50"},
        {"#,##0.00", 999.995, "1.000,00"},
        {"#,##0.00", 2.675, "2,68"}, // the decimal text decides, not the binary noise
        {"#,##0.00", -0.001, "0,00"},
        {"0.###", 1.5, "1,5"},
        {"0.###", 2, "2"},
        {"0.###", 0.0004, "0"},
        {"###,##0.000", 12345.6789, "12.345,679"},
        {"###,##0.000", 0, "0,000"},
        {"0.00##", 1.5, "1,50"},
        {"0.00##", 1.23456, "1,2346"},
        {"0", 2.5, "3"},
        {"0", -2.5, "-3"},
        {"000", 7, "007"},
        {"#.##", 0.5, ",5"},
        {"R$ #,##0.00", 10, "R$ 10,00"},
        {"0.00 \"kg\"", 1.25, "1,25 kg"},
        {"0.00;(0.00);zero", -3.5, "(3,50)"},
        {"0.00;(0.00);zero", 0, "zero"},
        {"0.############", 0.1, "0,1"},
        {"#,##0", 1000000, "1.000.000"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(formatFloat(s(c.mask), c.value), s(c.expected)) << c.mask << " " << c.value;
}

TEST(FormatFloat, DoesNotDependOnTheMachineLocale)
{
    // Copied into a string because the next setlocale call may overwrite what the returned pointer
    // refers to.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(formatFloat(s("#,##0.00"), 1234.5), s("1.234,50"));
    EXPECT_EQ(floatToText(-2.5), s("-2,5"));
    // The locale belongs to the whole process, so it is put back for the code that runs
    // afterwards.
    std::setlocale(LC_ALL, previous.c_str());
}

TEST(FormatFloat, DecimalsWithAndWithoutThousands)
{
    struct Case {
        double value;
        int decimals;
        bool thousands;
        const char *expected;
    };
    // Halves go away from zero on both sides: 0.125 gives 0,13, and -0.5 without decimals gives
    // -1.
    const Case cases[] = {
        {1234.5, 2, true, "1.234,50"},     {1234.5, 2, false, "1234,50"},
        {-1234.5, 3, true, "-1.234,500"},  {0.125, 2, true, "0,13"},
        {1234567.0, 0, true, "1.234.567"}, {-0.5, 0, false, "-1"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(formatFloat(c.value, c.decimals, c.thousands), s(c.expected)) << c.expected;
}

TEST(NumberText, OneReadingOfEveryTypedText)
{
    struct Case {
        const char *typed;
        std::optional<double> value; // nullopt: not a number
    };
    // With a comma present, dots can only separate thousands and must stand in groups of three, so
    // 1.23,4 is refused. Without a comma, 1.234 reads as 1234, while 2.5, 10.0 and 0.500 read as
    // decimals. Digits may be absent on one side of the comma but not on both. Exponents and stray
    // letters are refused.
    const Case cases[] = {
        {"1.234", 1234},
        {"1.234,5", 1234.5},
        {"1234,56", 1234.56},
        {"-0,5", -0.5},
        {"1,2,3", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"2.5", 2.5},
        {"10.0", 10},
        {"0.500", 0.5},
        {"1.234.567,891", 1234567.891},
        {"-5.000,000", -5000},
        {" 12 ", 12},
        {",5", 0.5},
        {"1.23,4", std::nullopt},
        {"1.2.3", std::nullopt},
        {"12.34.567", std::nullopt},
        {"1,", 1},
        {",", std::nullopt},
        {"-", std::nullopt},
        {"12a", std::nullopt},
        {"1e5", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        const std::optional<double> read = ValorDigitado(s(c.typed));
        // Fatal, because the value is dereferenced below.
        ASSERT_EQ(read.has_value(), c.value.has_value());
        if (c.value) {
            EXPECT_DOUBLE_EQ(*read, *c.value);
            // TextoParaValor must agree with ValorDigitado on each text; it differs only in
            // throwing where the other returns nullopt.
            EXPECT_DOUBLE_EQ(TextoParaValor(s(c.typed)), *c.value);
        } else {
            EXPECT_THROW(TextoParaValor(s(c.typed)), ConversionError);
        }
    }
}

TEST(NumberText, Conversions)
{
    EXPECT_DOUBLE_EQ(TextoParaValor(s("1.234,56")), 1234.56);
    EXPECT_DOUBLE_EQ(TextoParaValor(s("-0,5")), -0.5);
    EXPECT_DOUBLE_EQ(TextoParaValor(s(" 12 ")), 12);
    // The text inf is refused too, although C's strtod would accept it.
    for (const char *bad : {"", "abc", "1,2,3", "inf", "12a"})
        EXPECT_THROW(TextoParaValor(s(bad)), ConversionError) << bad;
    EXPECT_EQ(ValorParaSQL(s("   ")), s("0"));
    EXPECT_EQ(ValorParaSQL(s("1.234,5")), s("1.234.5"));
    EXPECT_EQ(VirgulaParaPonto(s("1,5")), s("1.5"));
    EXPECT_EQ(PontoParaVirgula(s("1.5")), s("1,5"));
    EXPECT_EQ(RetiraPontuacao(s("12.345.678/0001-95")), s("12345678000195"));
    EXPECT_EQ(RetiraPontuacao(s("a\\b,c")), s("abc"));
    // This number needs 64 bits, so a check through a 32-bit integer would wrongly refuse it.
    EXPECT_TRUE(EhNumeroInteiro(s("-9223372036854775807")));
    EXPECT_FALSE(EhNumeroInteiro(s("1,5")));
    EXPECT_FALSE(EhNumeroInteiro(s("")));
}

TEST(NumberText, Truncations)
{
    EXPECT_DOUBLE_EQ(TruncaDecimais(1.239, 2), 1.23);
    EXPECT_DOUBLE_EQ(TruncaDecimais(5, 2), 5);
    // Cutting goes toward zero, so a negative value does not become -1.24.
    EXPECT_DOUBLE_EQ(TruncaDecimais(-1.239, 2), -1.23);
    EXPECT_DOUBLE_EQ(TruncaDecimais(1.9, 0), 1);
    EXPECT_DOUBLE_EQ(TruncaMilhar(999.99), 999.99);
    EXPECT_DOUBLE_EQ(TruncaMilhar(-12345.67), -12000);
    // The result is as if the value were first rounded to cents: 1999.999 becomes 2000.00 and
    // stays 2000, where a direct cut would give 1000. The same shows below, where 12.999 gives 13.
    EXPECT_DOUBLE_EQ(TruncaMilhar(1999.999), 2000);
    EXPECT_DOUBLE_EQ(TruncaCentavos(15.15), 15);
    EXPECT_DOUBLE_EQ(TruncaCentavos(12.999), 13);
    EXPECT_DOUBLE_EQ(TruncaCentavos(-15.15), -15);
    EXPECT_DOUBLE_EQ(CalculaJurosDiario(1000, 3), 1);
    EXPECT_DOUBLE_EQ(CalculaJurosDiario(1234.56, 2.5), 1.03);
}

TEST(NumberText, RandomNumbersStayInRangeAndVary)
{
    QSet<int> seen;
    for (int i = 0; i < 200; ++i) {
        const int n = NumeroAleatorio(1000, 9999);
        ASSERT_GE(n, 1000);
        // The upper bound is exclusive, so 9998 is the largest number expected.
        ASSERT_LT(n, 9999);
        seen.insert(n);
    }
    // Drawing 200 times from 8999 numbers gives about two repeats on average, so this limit leaves
    // wide room for chance.
    EXPECT_GT(seen.size(), 150); // calls in the same instant no longer repeat one number
}

TEST(Rounding, ArredondaValorHalfAwayFromZero)
{
    struct Case {
        double value;
        int decimals;
        double expected;
    };
    // Values such as 1.005 are stored slightly below what they read as, so scaling and rounding
    // the binary value could give 1.00; the expected result follows the decimal reading.
    const Case cases[] = {
        {2.675, 2, 2.68},
        {2.345, 2, 2.35},
        {-2.345, 2, -2.35},
        {-0.5, 0, -1},
        {1.4999, 0, 1},
        {0.5, 0, 1},
        {1.005, 2, 1.01},
        {10.235, 2, 10.24},
        {123.4567, 3, 123.457},
        {0.0, 2, 0.0},
        {1234567.125, 2, 1234567.13},
        // Already whole in the places: the value itself.
        {30.0, 2, 30.0},
        {-1234.56, 2, -1234.56},
        {1e15, 2, 1e15},
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(ArredondaValor(c.value, c.decimals), c.expected) << c.value;
    // A negative zero rounds to a plain zero, as through its text.
    EXPECT_FALSE(std::signbit(ArredondaValor(-0.0, 2)));
}

// The result is a whole number of cents in 64 bits: 99999999.99 gives 9999999999, beyond a 32-bit
// integer. The sum 0.1 + 0.2 is slightly above 0.3 in binary and still gives 30.
TEST(Rounding, EmCentavosRoundsAsArredondaValor)
{
    // The half cent goes away from zero at every magnitude, where v * 100 alone gives 1,00.
    const std::pair<double, std::int64_t> cases[] = {
        {1.005, 101},
        {-1.005, -101},
        {2.675, 268},
        {0.0, 0},
        {99999999.99, 9999999999},
        {8.335, 834},
        {0.005, 1},
        {-0.005, -1},
        {0.0049, 0},
        {10.995, 1100},
        {1234.565, 123457},
        {-98765.435, -9876544},
        {1234567.005, 123456701},
        {-1234567.125, -123456713},
        {0.1 + 0.2, 30},
    };
    for (const auto &c : cases)
        EXPECT_EQ(EmCentavos(c.first), c.second) << c.first;
}

TEST(Rounding, ArredondaABNT)
{
    struct Case {
        double value;
        double expected;
    };
    // On an exact half the digit before it decides: 2.345 keeps its even 4 and gives 2.34, while
    // 2.355 lifts its odd 5 to 2.36. Anything more after the 5 rounds up, so 2.3451 gives 2.35.
    // Negative values mirror the positive ones.
    const Case cases[] = {
        {2.345, 2.34},
        {2.355, 2.36},
        {2.3451, 2.35},
        {-2.355, -2.36},
        {-2.345, -2.34},
        {2.344, 2.34},
        {12345.675, 12345.68},
        {12345.665, 12345.66},
        {0.125, 0.12},
        {0.135, 0.14},
        {0, 0},
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(ArredondaABNT(2, c.value, 0.00001), c.expected) << c.value;
    // Beyond the 5, more than the tolerance: rounds up even from an even digit.
    EXPECT_DOUBLE_EQ(ArredondaABNT(2, 2.34501, 0.00001), 2.35);
    // The even rule also holds for whole numbers: 2 stays, 3 goes up to 4.
    EXPECT_DOUBLE_EQ(ArredondaABNT(0, 2.5, 0.00001), 2);
    EXPECT_DOUBLE_EQ(ArredondaABNT(0, 3.5, 0.00001), 4);
}

TEST(Rounding, ArredondaPorTipo)
{
    // Type 0 gives the ArredondaABNT result and type 1 the ArredondaValor one; types 5 and 2 cut
    // the extra decimals.
    EXPECT_DOUBLE_EQ(ArredondaPorTipo(2, 0, 2.345), 2.34);
    EXPECT_DOUBLE_EQ(ArredondaPorTipo(2, 1, 2.345), 2.35);
    EXPECT_DOUBLE_EQ(ArredondaPorTipo(2, 5, 1.239), 1.23);
    EXPECT_DOUBLE_EQ(ArredondaPorTipo(2, 2, 1.239), 1.23);
}

TEST(FixedWidth, SpacesAndDots)
{
    const QString D = s("D");
    const QString E = s("E");
    EXPECT_EQ(Espacos(3), s("   "));
    EXPECT_EQ(Espacos(-1), QString());
    // D puts the text first and the filling after it. Another value, even a lower-case d, puts the
    // filling in front.
    EXPECT_EQ(CompletaEspacos(s("ABC"), 5, D), s("ABC  "));
    EXPECT_EQ(CompletaEspacos(s("ABC"), 5, E), s("  ABC"));
    EXPECT_EQ(CompletaEspacos(s("ABC"), 5, s("d")), s("  ABC"));
    // Text longer than the field is cut at the right.
    EXPECT_EQ(CompletaEspacos(s("ABCDEF"), 3, D), s("ABC"));
    EXPECT_EQ(CompletaEspacos(QVariant(), 4, D), s("    "));
    // A null QString, and a QPoint, which has no text form, fill the field like an empty value.
    EXPECT_EQ(CompletaEspacos(QVariant(QMetaType(QMetaType::QString)), 2, D), s("  "));
    EXPECT_EQ(CompletaEspacos(QVariant(QPoint(1, 2)), 2, D), s("  "));
    EXPECT_EQ(CompletaEspacos(42, 4, E), s("  42"));
    // Outer spaces are removed before the dots are added, so they do not use up the field.
    EXPECT_EQ(CompletaPontos(s("  AB "), 5, D), s("AB..."));
    EXPECT_EQ(CompletaPontos(s("  AB "), 5, E), s("...AB"));
    EXPECT_EQ(CompletaPontos(s(""), 5, D), s("....."));
    EXPECT_EQ(CompletaPontos(s(" ABCDEF"), 3, D), s(" AB"));
    EXPECT_EQ(CompletaCaracter(s("7"), 3, E, s("0")), s("007"));
    // The filler is repeated whole for each of the two positions to fill, so one of two characters
    // makes the result longer than the width.
    EXPECT_EQ(CompletaCaracter(s("7"), 3, D, s("-=")), s("7-=-="));
}

TEST(FixedWidth, CompletaZeros)
{
    struct Case {
        QVariant value;
        int width;
        int decimals;
        const char *expected;
    };
    // The width counts digits and leaves out the comma: 12.5 with width 6 and 2 decimals gives
    // 0012,50, six digits in seven characters. Text that reads as a number is accepted, and other
    // text or an empty value gives an exclamation mark.
    const Case cases[] = {
        {12.5, 6, 2, "0012,50"},
        {-3, 4, 0, "0000"},
        {s("abc"), 4, 0, "!"},
        {QVariant(), 4, 0, "!"},
        {s("12,5"), 5, 1, "0012,5"},
        {123, 2, 0, "123"},             // never cut
        {123456.78, 6, 2, "123456,78"}, // exactly fills: no extra zero
        {1234567.891, 6, 2, "1234567,89"},
        {0.005, 3, 2, "0,01"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CompletaZeros(c.value, c.width, c.decimals), s(c.expected))
            << c.value.toString().toStdString();
}

TEST(FixedWidth, TextLayoutFieldsNeverCutAndIgnoreTheLocale)
{
    // The workstation's locale must not change a printed figure.
    std::setlocale(LC_ALL, "C");
    struct Case {
        // Computed while the table is built, so after the locale was set above.
        QString got;
        const char *expected;
    };
    // A negative width aligns text to the left and a positive one to the right, as in printf.
    // FormatoNumero separates thousands and FormatoFixo does not. A result wider than its field is
    // kept whole: 10000,00 takes eight characters in a field of seven. QuantidadeImpressa prints
    // three decimals and ValorImpresso two, both without padding.
    const Case cases[] = {
        {FormatoTexto(QStringLiteral("Pedido: 12"), -15), "Pedido: 12     "},
        {FormatoTexto(QStringLiteral("Vend.:7"), 15), "        Vend.:7"},
        {FormatoTexto(QStringLiteral("ABCDEFGH"), -3), "ABCDEFGH"},
        {FormatoNumero(1234.5, 12, 2), "    1.234,50"},
        {FormatoNumero(-1234567.891, 12, 2), "-1.234.567,89"},
        {FormatoNumero(0.005, 6, 2), "  0,01"},
        {FormatoFixo(2.75, 7, 3), "  2,750"},
        {FormatoFixo(10000, 7, 2), "10000,00"},
        {FormatoFixo(1234.565, 8, 2), " 1234,57"},
        {FormatoFixo(-24.9, 8, 2), "  -24,90"},
        // The figures of the graphic prints and picking lists.
        {QuantidadeImpressa(2.5), "2,500"},
        {QuantidadeImpressa(1250), "1.250,000"},
        {QuantidadeImpressa(-0.0004), "0,000"},
        {ValorImpresso(24.9), "24,90"},
        {ValorImpresso(1234.565), "1.234,57"},
        {ValorImpresso(-445.94), "-445,94"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.got, QString::fromUtf8(c.expected));
}
