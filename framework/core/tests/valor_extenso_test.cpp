/*
 * Checks the Portuguese wording of whole numbers and of money amounts against tables of expected
 * text. Both tests convert the expected literal from UTF-8 and compare the full string, so
 * accents, commas and each " e " count. A failing row prints its number and the loop goes on to
 * the next.
 */
#include "framework/core/valor_extenso.h"

#include <gtest/gtest.h>

using namespace tarvo;

TEST(NumeroPorExtenso, WordsOfWholeNumbers)
{
    struct Case {
        qint64 value;
        const char *expected;
    };
    // Zero and -5 give an empty text. The joint before the last group varies: 1100 and 2000005
    // take " e ", while 1101 and 1250 take a comma. 1000 keeps its "um".
    const Case cases[] = {
        {0, ""},
        {-5, ""},
        {1, "um"},
        {13, "treze"},
        {14, "quatorze"},
        {21, "vinte e um"},
        {100, "cem"},
        {101, "cento e um"},
        {110, "cento e dez"},
        {111, "cento e onze"},
        {119, "cento e dezenove"},
        {120, "cento e vinte"},
        {555, "quinhentos e cinquenta e cinco"},
        {1000, "um mil"},
        {1001, "um mil e um"},
        {1100, "um mil e cem"},
        {1101, "um mil, cento e um"},
        {1250, "um mil, duzentos e cinquenta"},
        {10000, "dez mil"},
        {100000, "cem mil"},
        {1000000, "um milhao"},
        {2000000, "dois milhoes"},
        {2000005, "dois milhoes e cinco"},
        {1000100, "um milhao e cem"},
        {1000120, "um milhao, cento e vinte"},
        {1000000000LL, "um bilhão"},
        {3000000000LL, "tres bilhões"},
        {1000000000000LL, "um trilhão"},
        {999999999999999LL,
         "novecentos e noventa e nove trilhões, novecentos e noventa e nove bilhões, novecentos e "
         "noventa e nove milhoes, novecentos e noventa e nove mil, novecentos e noventa e nove"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(NumeroPorExtenso(c.value), QString::fromUtf8(c.expected)) << c.value;
}

TEST(ValorPorExtenso, WordsOfAmounts)
{
    struct Case {
        double amount;
        const char *expected;
    };
    // An empty part is left out along with its joint: 0.50 has no reais part, 21.0 no centavos
    // part, and 0.0 gives nothing. One takes the singular, as 1.01 shows in both parts.
    const Case cases[] = {
        {0.0, ""},
        {1.0, "um real"},
        {1.01, "um real e um centavo"},
        {0.01, "um centavo"},
        {0.50, "cinquenta centavos"},
        {0.99, "noventa e nove centavos"},
        {21.0, "vinte e um reais"},
        {100.0, "cem reais"},
        {101.10, "cento e um reais e dez centavos"},
        {140.0, "cento e quarenta reais"},
        {1000000.0, "um milhao reais"},
        {2345.67, "dois mil, trezentos e quarenta e cinco reais e sessenta e sete centavos"},
        // Rounded to cents first.
        {2.005, "dois reais e um centavo"},
        {123456789012345.0,
         "cento e vinte e tres trilhões, quatrocentos e cinquenta e seis bilhões, setecentos e "
         "oitenta e nove milhoes e doze mil, trezentos e quarenta e cinco reais"},
        // Only the cents of a negative amount.
        {-3.25, "vinte e cinco centavos"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ValorPorExtenso(c.amount), QString::fromUtf8(c.expected)) << c.amount;
}
