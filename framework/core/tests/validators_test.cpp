#include "framework/core/validators.h"

#include "framework/core/errors.h"
#include "framework/testing/scripted_messages.h"

#include <gtest/gtest.h>

using namespace tarvo;
using tarvo::testing::ScriptedMessages;

namespace {

QString s(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace

// --- CPF and CNPJ ---------------------------------------------------------------------------

// Known numbers, checked by hand:
//  CPF 529.982.247-25: s1 = 5*10+2*9+9*8+9*7+8*6+2*5+2*4+4*3+7*2 = 295, 295 mod 11 = 9 -> 2;
//      s2 = 5*11+2*10+9*9+9*8+8*7+2*6+2*5+4*4+7*3+2*2 = 347, 347 mod 11 = 6 -> 5.
//  CPF 111.444.777-35: s1 = 162, mod 11 = 8 -> 3; s2 = 204, mod 11 = 6 -> 5.
//  CPF 100.000.001-08: s1 = 1*10+1*2 = 12, mod 11 = 1 -> 0;
//      s2 = 1*11+1*3+0*2 = 14, mod 11 = 3 -> 8.
//  CNPJ 11.222.333/0001-81: s1 = 1*5+1*4+2*3+2*2+2*9+3*8+3*7+3*6+0+0+0+1*2 = 102,
//      mod 11 = 3 -> 8;
//      s2 = 1*6+1*5+2*4+2*3+2*2+3*9+3*8+3*7+0+0+0+1*3+8*2 = 120, mod 11 = 10 -> 1.
//  CNPJ 12.ABC.345/01DE-35 (letters weigh ASCII - 48: A=17, B=18, C=19, D=20, E=21):
//      s1 = 1*5+2*4+17*3+18*2+19*9+3*8+4*7+5*6+0*5+1*4+20*3+21*2 = 459, mod 11 = 8 -> 3;
//      s2 = 1*6+2*5+17*4+18*3+19*2+3*9+4*8+5*7+0*6+1*5+20*4+21*3+3*2 = 424, mod 11 = 6 -> 5.
TEST(ValidaCPFCNPJ, TellsPersonCompanyOrNeither)
{
    struct Case {
        const char *number;
        const char *expected;
    };
    const Case cases[] = {
        {"52998224725", "F"},
        {"11144477735", "F"},
        {"10000000108", "F"},
        {"52998224724", " "}, // second check digit wrong
        {"52998224715", " "}, // first check digit wrong
        {"11222333000181", "J"},
        {"11222333000182", " "},
        {"11222333000191", " "},
        {"12ABC34501DE35", "J"}, // alphanumeric CNPJ
        {"12abc34501de35", "J"}, // lower case is read as upper case
        {"12ABC34501DE36", " "},
        {"12ABD34501DE35", " "}, // one letter changed
        {"529982247250", " "},   // 12 characters
        {"1122233300018", " "},  // 13 characters
        {"", " "},
        {"abc", " "}, // other lengths are not read at all
    };
    for (const Case &c : cases)
        EXPECT_EQ(ValidaCPFCNPJ(s(c.number)), s(c.expected)) << c.number;
}

// Numbers of one repeated digit pass the check digits but are never issued.
TEST(ValidaCPFCNPJ, OneRepeatedDigitIsRefused)
{
    for (char digit = '0'; digit <= '9'; ++digit) {
        const QString cpf(11, QLatin1Char(digit));
        const QString cnpj(14, QLatin1Char(digit));
        EXPECT_EQ(ValidaCPFCNPJ(cpf), s(" ")) << cpf.toStdString();
        EXPECT_EQ(ValidaCPFCNPJ(cnpj), s(" ")) << cnpj.toStdString();
        EXPECT_FALSE(TF_controlbd::cpf(cpf)) << cpf.toStdString();
        EXPECT_FALSE(TF_controlbd::cgc(cnpj)) << cnpj.toStdString();
    }
}

// Only a-z are read as capitals: a letter whose capital is longer ("ß" -> "SS") or is an ASCII
// letter ("ſ" -> "S", "ı" -> "I") is refused, never read in another position.
TEST(ValidaCPFCNPJ, OnlyAsciiLettersAreReadAsCapitals)
{
    for (const char *number : {"12ßBC34501DE35", "12ABC34501Dß35", "12ſBC34501DE35",
                               "12AıC34501DE35", "12ABC34501DE3ß"}) {
        EXPECT_THROW(ValidaCPFCNPJ(s(number)), ConversionError) << number;
        EXPECT_THROW(TF_controlbd::cgc(s(number)), ConversionError) << number;
    }
    EXPECT_EQ(FormataCPFCNPJ(s("12abc34501de35")), s("12.ABC.345/01DE-35"));
    EXPECT_EQ(FormataCPFCNPJ(s("12ßbc34501de35")), s("12.ßBC.345/01DE-35"));
}

TEST(ValidaCPFCNPJ, NonDigitWhereDigitsAreReadThrows)
{
    for (const char *number : {"529.982.247", "5299822472X", "12ABC34501DE3A", "12ABC-4501DE35",
                               "12ÇBC34501DE35", "1122233300018 "}) {
        EXPECT_THROW(ValidaCPFCNPJ(s(number)), ConversionError) << number;
    }
    try {
        ValidaCPFCNPJ(QStringLiteral("5299822472X"));
        FAIL() << "no error";
    } catch (const ConversionError &error) {
        EXPECT_EQ(error.message(), s("'X' não é um número válido"));
    }
}

TEST(FormataCPFCNPJ, PunctuatesByLength)
{
    struct Case {
        const char *number;
        const char *expected;
    };
    const Case cases[] = {
        {"52998224725", "529.982.247-25"},        {"11222333000181", "11.222.333/0001-81"},
        {"12ABC34501DE35", "12.ABC.345/01DE-35"}, {"12abc34501de35", "12.ABC.345/01DE-35"},
        {"1122233300018", "                  "},  {"", "                  "},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FormataCPFCNPJ(s(c.number)), s(c.expected)) << c.number;
}

// Documents and postal codes are shown masked, punctuated or not; anything else as it stands
// (trimmed), with no message box.
TEST(DocumentMasks, DocumentsAndPostalCodesOrTheTextAsItStands)
{
    ScriptedMessages boxes;
    struct Case {
        const char *text;
        const char *cpfCnpj;
        const char *cep;
    };
    const Case cases[] = {
        {"11222333000181", "11.222.333/0001-81", "11222333000181"},
        {"12ABC34501DE35", "12.ABC.345/01DE-35", "12ABC34501DE35"},
        {" 52998224725 ", "529.982.247-25", "52998224725"},
        {"11.222.333/0001-81", "11.222.333/0001-81", "11.222.333/0001-81"},
        {"13010000", "13010000", "13010-000"},
        {"01310100 ", "01310100", "01310-100"},
        {"13.010-000", "13.010-000", "13010-000"},
        {"1301000", "1301000", "1301000"},
        {"12abc34501de35", "12abc34501de35", "12abc34501de35"},
        {"5299822472X", "5299822472X", "5299822472X"},
        {"ISENTO", "ISENTO", "ISENTO"},
        {"", "", ""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(MascaraCPFCNPJ(s(c.text)), s(c.cpfCnpj)) << c.text;
        EXPECT_EQ(MascaraCEP(s(c.text)), s(c.cep)) << c.text;
    }
    EXPECT_TRUE(boxes.empty());
}

TEST(TF_controlbd, CpfAndCgcCheckTheirOwnLength)
{
    EXPECT_TRUE(TF_controlbd::cpf(QStringLiteral("52998224725")));
    EXPECT_FALSE(TF_controlbd::cpf(QStringLiteral("52998224724")));
    EXPECT_FALSE(TF_controlbd::cpf(QStringLiteral("5299822472")));
    EXPECT_FALSE(TF_controlbd::cpf(QStringLiteral("11222333000181")));
    EXPECT_TRUE(TF_controlbd::cgc(QStringLiteral("11222333000181")));
    EXPECT_TRUE(TF_controlbd::cgc(QStringLiteral("12ABC34501DE35")));
    EXPECT_FALSE(TF_controlbd::cgc(QStringLiteral("11222333000180")));
    EXPECT_FALSE(TF_controlbd::cgc(QStringLiteral("52998224725")));
    EXPECT_THROW(TF_controlbd::cpf(QStringLiteral("529982247-5")), ConversionError);
    EXPECT_THROW(TF_controlbd::cgc(QStringLiteral("11.222.333/000")), ConversionError);
}

// --- States and postal codes ----------------------------------------------------------------

TEST(ValidaUF, AcceptsTheStatesAndAbroadInAnyCase)
{
    for (const QString &uf : QStringLiteral("AC AM AP PA RO RR TO AL BA CE MA PB PE PI RN SE ES MG "
                                            "RJ SP PR RS SC DF GO MT MS EX")
                                 .split(u' '))
        EXPECT_TRUE(ValidaUF(uf)) << uf.toStdString();
    for (const char *uf : {"sp", "Ex", "mG"})
        EXPECT_TRUE(ValidaUF(s(uf))) << uf;
    for (const char *uf : {"S", "", "SPX", "XX", "C_", "_A", "P_", "M "})
        EXPECT_FALSE(ValidaUF(s(uf))) << uf;
}

TEST(FormataCEP, KeepsDigitsAndFormats)
{
    ScriptedMessages boxes;
    EXPECT_EQ(FormataCEP(false, QStringLiteral("01310-100")), QStringLiteral("01310-100"));
    EXPECT_EQ(FormataCEP(true, QStringLiteral("01310-100")), QStringLiteral("01.310-100"));
    EXPECT_EQ(FormataCEP(false, QStringLiteral("01.310-100")), QStringLiteral("01310-100"));
    EXPECT_EQ(FormataCEP(true, QStringLiteral("CEP 01310100")), QStringLiteral("01.310-100"));
    EXPECT_TRUE(boxes.empty());
}

TEST(FormataCEP, NotEightDigitsShowsErrorAndGivesEmpty)
{
    for (const char *cep : {"0131010", "013101000", "", "abc-def"}) {
        ScriptedMessages boxes;
        EXPECT_EQ(FormataCEP(true, s(cep)), QString()) << cep;
        EXPECT_EQ(boxes.texts(), QStringList{s("CEP inválido.")}) << cep;
        EXPECT_EQ(boxes.last().icon, MessageIcon::Error);
    }
}

// --- E-mail ---------------------------------------------------------------------------------

TEST(ValidaEmail, EachRuleShowsItsMessage)
{
    const char *tamanho = "Tamanho do e-mail inválido!";
    const char *especial = "E-mail inválido! Não é permitido possuir caracter especial!";
    const char *primeiro =
        "E-mail inválido! O primeiro caracter não pode ser arroba (@) ou ponto (.)";
    const char *arroba = "E-mail inválido! É necessário possuir apenas um arroba (@)";
    const char *ultimo = "E-mail inválido! O último caracter não pode ser ponto (.)";
    const char *ponto = "E-mail inválido! É necessário no mínimo um ponto (.) após o arroba (@)";
    const char *juntos = "E-mail inválido! O ponto (.) e o arroba (@) não podem estar juntos!";
    struct Case {
        const char *addresses;
        const char *message;
    };
    const Case cases[] = {
        {"abcd", tamanho},
        {"", tamanho},
        {"ab cd@x.com", especial},
        {"joão@x.com", especial},
        {"fulano@x.com ", especial}, // only leading spaces are dropped
        {"@abc.com", primeiro},
        {".abc@x.com", primeiro},
        {"abc.com", arroba},
        {"a@b@c.com", arroba},
        {"abc@x.com.", ultimo},
        {"abc@xcom", ponto},
        {"a.b@xcom", ponto}, // a dot before the @ does not count
        {"abcd@", ponto},
        {"abc@.com", juntos},
        {"@.", tamanho},        // length is checked first
        {".@x.com.", primeiro}, // then the first character, before the last
    };
    for (const Case &c : cases) {
        ScriptedMessages boxes;
        EXPECT_FALSE(ValidaEmail(s(c.addresses))) << c.addresses;
        EXPECT_EQ(boxes.texts(), QStringList{s(c.message)}) << c.addresses;
        EXPECT_EQ(boxes.last().icon, MessageIcon::Error) << c.addresses;
    }
}

TEST(ValidaEmail, EverySpecialCharacterIsRefused)
{
    const QString special =
        s("àâêôûãõáéíóúçüñýÀÂÊÔÛÃÕÁÉÍÓÚÇÜÑÝ¨' \"*~^;:/\\|#$%&§!?()[]{}<>˜ˆ`´ªº+¹²³\r\n");
    for (QChar c : special) {
        ScriptedMessages boxes;
        EXPECT_FALSE(ValidaEmail(QStringLiteral("ab") + c + QStringLiteral("@x.com")))
            << QString(c).toStdString();
        EXPECT_EQ(boxes.texts(),
                  QStringList{s("E-mail inválido! Não é permitido possuir caracter especial!")});
    }
}

TEST(ValidaEmail, ValidAddressesShowNothing)
{
    for (const char *addresses : {"fulano@empresa.com.br", "a@b.co", "fulano-silva_2@x.com.br",
                                  "fulano@empresa.com.br,   outro@x.com"}) {
        ScriptedMessages boxes;
        EXPECT_TRUE(ValidaEmail(s(addresses))) << addresses;
        EXPECT_TRUE(boxes.empty()) << addresses;
    }
}

TEST(ValidaEmail, StopsAtTheFirstFailingAddress)
{
    ScriptedMessages boxes;
    EXPECT_FALSE(ValidaEmail(QStringLiteral("abc@x.com., a@b, fulano@empresa.com.br")));
    EXPECT_EQ(boxes.texts(),
              QStringList{s("E-mail inválido! O último caracter não pode ser ponto (.)")});

    boxes.clear();
    EXPECT_FALSE(ValidaEmail(QStringLiteral("fulano@empresa.com.br,abcd")));
    EXPECT_EQ(boxes.texts(), QStringList{s("Tamanho do e-mail inválido!")});
}

// --- CMC7 -----------------------------------------------------------------------------------

namespace {

// Bank 341, agency 9157, check digit 3 | clearing 018, cheque 000234, type 5 | 412345678901
const char *const cmc7 = "<34191573<0180002345>412345678901:";

} // namespace

TEST(ValidaCMC7, EmptyOrWellFormedIsValid)
{
    ScriptedMessages boxes;
    EXPECT_TRUE(ValidaCMC7(QString()));
    EXPECT_TRUE(ValidaCMC7(s(cmc7)));
    EXPECT_TRUE(ValidaCMC7(s(cmc7).left(32))); // 32 characters are enough
    EXPECT_TRUE(boxes.empty());
}

TEST(ValidaCMC7, ReportsTheFirstBrokenPart)
{
    struct Case {
        const char *line;
        const char *message;
    };
    const Case cases[] = {
        {"<34191573<0180002345>4123456789", "CMC7 inconsistente !"}, // 31 characters
        {"<34191573<0180002345>4123456789    ", "CMC7 inconsistente !"},
        {"<3419157X<0180002345>412345678901:", "Primeiro bloco do CMC7 inconsistente !"},
        {"<3419157X<018000234X>41234567890X:", "Primeiro bloco do CMC7 inconsistente !"},
        {"<34191573<01800023A5>412345678901:", "Segundo bloco do CMC7 inconsistente !"},
        {"<34191573<0180002345>41234567890X:", "Terceiro bloco do CMC7 inconsistente !"},
        {"<34191573<0180002345> 12345678901:", "Terceiro bloco do CMC7 inconsistente !"},
    };
    for (const Case &c : cases) {
        ScriptedMessages boxes;
        EXPECT_FALSE(ValidaCMC7(s(c.line))) << c.line;
        EXPECT_EQ(boxes.texts(), QStringList{s(c.message)}) << c.line;
        EXPECT_EQ(boxes.last().icon, MessageIcon::Information) << c.line;
    }
}

TEST(SeparaCMC7, TakesThePartsByPosition)
{
    QString bank, agency, account, digit, cheque;
    SeparaCMC7(s(cmc7), bank, agency, account, digit, cheque);
    EXPECT_EQ(bank, QStringLiteral("341"));
    EXPECT_EQ(agency, QStringLiteral("9157"));
    EXPECT_EQ(cheque, QStringLiteral("000234"));
    EXPECT_EQ(account, QStringLiteral("456789"));
    EXPECT_EQ(digit, QStringLiteral("0"));
}

TEST(SeparaCMC7, ShortLineClearsWhatItCannotTake)
{
    QString bank = QStringLiteral("x"), agency = QStringLiteral("x"), account = QStringLiteral("x");
    QString digit = QStringLiteral("x"), cheque = QStringLiteral("x");
    SeparaCMC7(QStringLiteral("<341 9"), bank, agency, account, digit, cheque);
    EXPECT_EQ(bank, QStringLiteral("341"));
    EXPECT_EQ(agency, QStringLiteral("9"));
    EXPECT_TRUE(account.isEmpty());
    EXPECT_TRUE(digit.isEmpty());
    EXPECT_TRUE(cheque.isEmpty());
}

// --- GTIN -----------------------------------------------------------------------------------

// Weights 3, 1, 3, ... from the right of the code padded to 13 digits:
//  9638507 (GTIN-8):      7*3+0+5*3+8+3*3+6+9*3 = 86 -> 4
//  03600029145 (GTIN-12): 5*3+4+1*3+9+2*3+0+0+0+6*3+3+0 = 58 -> 2
//  789123456789:          9*3+8+7*3+6+5*3+4+3*3+2+1*3+9+8*3+7 = 135 -> 5
//  789100031550:          0*3+5+5*3+1+3*3+0+0*3+0+1*3+9+8*3+7 = 73 -> 7
//  789100031559:          9*3+5+5*3+1+3*3+0+0*3+0+1*3+9+8*3+7 = 100 -> 0
//  1789100031550 (GTIN-14): 73 + 1*3 = 76 -> 4
//  55:                    5*3+5 = 20 -> 0
TEST(DigitoGTIN, WeighsFromTheRightOverThirteenDigits)
{
    struct Case {
        const char *code;
        const char *digit;
    };
    const Case cases[] = {
        {"9638507", "4"},      {"03600029145", "2"},   {"789123456789", "5"},
        {"789100031550", "7"}, {"789100031559", "0"},  {"1789100031550", "4"},
        {"55", "0"},           {"0000000000000", "0"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DigitoGTIN(s(c.code)), s(c.digit)) << c.code;
}

TEST(DigitoGTIN, NotANumberThrows)
{
    for (const char *code : {"", "78912345678X", "789 123", "-5", "7891,5"})
        EXPECT_THROW(DigitoGTIN(s(code)), ConversionError) << code;
}

TEST(ValidaGTIN, ComparesTheLastDigit)
{
    for (const char *code : {"96385074", "036000291452", "7891234567895", "7891000315507",
                             "7891000315590", "17891000315504"})
        EXPECT_TRUE(ValidaGTIN(s(code))) << code;
    for (const char *code : {"96385075", "7891000315508", "17891000315505", "789100031550X"})
        EXPECT_FALSE(ValidaGTIN(s(code))) << code;
    EXPECT_THROW(ValidaGTIN(QStringLiteral("78910003155X7")), ConversionError);
    EXPECT_THROW(ValidaGTIN(QString()), ConversionError);
}

// --- State registration (IE) ----------------------------------------------------------------

TEST(ValidaInscricaoEstadual, EmptyExemptDotAndUnknownState)
{
    struct Case {
        const char *ie;
        const char *uf;
        bool valid;
    };
    const Case cases[] = {
        {"", "SP", true},
        {"   ", "MG", true},
        {"", "XX", true}, // nothing to check, whatever the state
        {"ISENTO", "RJ", true},
        {"isento", "EX", true},
        {" ISENTA\t", "BA", true},
        {".", "SP", false},
        {" . ", "SP", false},
        {"110042490114", "XX", false},
        {"110042490114", "EX", false},
        {"110042490114", "", false},
        {"110042490114", "sp", true},
        {" \t110042490114\r\n", "SP", true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ValidaInscricaoEstadual(s(c.ie), s(c.uf)), c.valid) << c.uf << " " << c.ie;
}

// Each valid number below has its check digits worked out in the comment. "mod 11" means
// r = sum mod 11, digit 0 when r is 0 or 1, else 11 - r. Many are the examples the state
// tax offices publish.
namespace {

struct CasoEstado {
    const char *uf;
    const char *ie;
    bool valid;
};
const CasoEstado kCasosPorEstado[] = {
    // AC: d12 = 0*4+1*3+0*2+0*9+4*8+8*7+2*6+3*5+0*4+0*3+1*2 = 120, mod 11 = 10 -> 1;
    //     d13 = 0*5+1*4+0*3+0*2+4*9+8*8+2*7+3*6+0*5+0*4+1*3+1*2 = 141, mod 11 = 9 -> 2.
    {"AC", "0100482300112", true},
    {"AC", "0100482300113", false},
    {"AC", "0100482300102", false},
    {"AC", "010048230011", false},
    {"AC", "010048230011-2", false},
    // Check digits right, but AC numbers begin with 01.
    {"AC", "0200482300194", false},
    // AL: 2*9+4*8+0*7+0*6+0*5+0*4+0*3+4*2 = 58; 580 mod 11 = 8.
    {"AL", "240000048", true},
    {"AL", "240000047", false},
    // 2*9+5*8+0*7+1*6+2*5+3*4+4*3+0*2 = 98; 980 mod 11 = 1: digit right, prefix not "24".
    {"AL", "250123401", false},
    {"AL", "24000004", false},
    // 2*9+4*8+1*7+4*2 = 65; 650 mod 11 = 1: digit right, but 1 is no kind of company.
    {"AL", "241000041", false},
    // AP: n = 3012345 is in 3000001..3017000, p = 5:
    //     5 + 0*9+3*8+0*7+1*6+2*5+3*4+4*3+5*2 = 79, mod 11 = 2 -> 9.
    {"AP", "030123459", true},
    {"AP", "030123458", false},
    // n = 3000002, p = 5: 5 + 3*8 + 2*2 = 33, r = 0 -> 11 -> fallback 0.
    {"AP", "030000020", true},
    // n = 3017007, p = 9: 9 + 3*8+1*6+7*5+7*2 = 88, r = 0 -> 11 -> fallback 1.
    {"AP", "030170071", true},
    {"AP", "030170070", false},
    // n = 3019029, past the ranges, p = 0: 3*8+1*6+9*5+2*3+9*2 = 99, r = 0 -> 0.
    {"AP", "030190290", true},
    // n = 3018000, p = 9: 9 + 3*8+1*6+8*5 = 79, mod 11 = 2 -> 9.
    {"AP", "030180009", true},
    // p = 0: 4*8+1*6+2*5+3*4+4*3+5*2 = 82, mod 11 = 5 -> 6: digit right, prefix not "03".
    {"AP", "040123456", false},
    // AM: 9*(9+8+7+6+5+4+3+2) = 396, mod 11 = 0 -> 0.
    {"AM", "999999990", true},
    {"AM", "999999991", false},
    // sum = 1*2 = 2 < 11 -> 11 - 2 = 9.
    {"AM", "000000019", true},
    {"AM", "000000010", false},
    {"AM", "00000019", false},
    // BA, d2 = 0 -> modulus 10: d9 = 1*8+3*2 = 14, r = 4 -> 6;
    //     d8 = 1*9+3*3 + 6*2 = 30, r = 0 -> 0.
    {"BA", "100000306", true},
    {"BA", "100000307", false},
    {"BA", "100000316", false},
    // d2 = 8 -> modulus 10 too: d9 = 1*8+8*7+1*6+2*5+3*4+4*3+5*2 = 114, r = 4 -> 6;
    //     d8 = 1*9+8*8+1*7+2*6+3*5+4*4+5*3 + 6*2 = 150, r = 0 -> 0.
    {"BA", "181234506", true},
    // d2 = 6 -> modulus 11: d9 = 0*8+6*7+1*6+2*5+3*4+4*3+5*2 = 92, mod 11 = 4 -> 7;
    //     d8 = 0*9+6*8+1*7+2*6+3*5+4*4+5*3 + 7*2 = 127, mod 11 = 6 -> 5.
    {"BA", "061234557", true},
    {"BA", "061234556", false},
    // The older eight digits, the first one choosing the modulus. 123456-63, the state's
    // example: d8 = 1*7+2*6+3*5+4*4+5*3+6*2 = 77, r = 7 -> 3;
    //     d7 = 1*8+2*7+3*6+4*5+5*4+6*3 + 3*2 = 104, r = 4 -> 6.
    {"BA", "12345663", true},
    {"BA", "12345664", false},
    {"BA", "12345673", false},
    // first digit 6 -> modulus 11: d8 = 6*7+2*6+3*5+4*4+5*3+6*2 = 112, mod 11 = 2 -> 9;
    //     d7 = 6*8+2*7+3*6+4*5+5*4+6*3 + 9*2 = 156, mod 11 = 2 -> 9.
    {"BA", "62345699", true},
    {"BA", "62345663", false},
    // The state's nine-digit examples 1234567-48 (modulus 10) and 1623456-51 (11).
    {"BA", "123456748", true},
    {"BA", "162345651", true},
    {"BA", "162345650", false},
    {"BA", "1234567480", false},
    // CE: 6*8 + 1*2 = 50, mod 11 = 6 -> 5; shorter numbers are padded with zeros.
    {"CE", "060000015", true},
    {"CE", "60000015", false}, // eight digits are not padded
    {"CE", "060000016", false},
    {"CE", "0060000015", false},
    // DF: d12 = 7*3+3*2+1*5+1*2 = 34, mod 11 = 1 -> 0;
    //     d13 = 7*4+3*3+1*6+1*3+0*2 = 46, mod 11 = 2 -> 9.
    {"DF", "0730000100109", true},
    {"DF", "0730000100108", false},
    {"DF", "073000010010", false},
    // 08 is a DF prefix too: d12 = 0*4+8*3+1*2+2*9+3*8+4*7+5*6+6*5+0*4+0*3+1*2 = 158,
    //     mod 11 = 4 -> 7; d13 = 8*4+1*3+2*2+3*9+4*8+5*7+6*6+0+0+1*3+7*2 = 186 -> 1.
    {"DF", "0812345600171", true},
    // The AC number above: digits right, prefix 01 is not DF's.
    {"DF", "0100482300112", false},
    // ES: 396 as AM -> 0.
    {"ES", "999999990", true},
    {"ES", "999999991", false},
    {"ES", "99999999", false},
    // GO: 1*9+0*8+9*7+8*6+7*5+6*4+5*3+4*2 = 202, mod 11 = 4 -> 7.
    {"GO", "109876547", true},
    {"GO", "109876548", false},
    // 1*9+5*8+1*6+2*5+3*4+4*3 = 89, r = 1, n = 15012340 outside 10103105..10119997 -> 0.
    {"GO", "150123400", true},
    {"GO", "150123401", false},
    // 2*9+1*6+2*5+3*4+4*3 = 58, mod 11 = 3 -> 8.
    {"GO", "200123408", true},
    // 1*9+0*8+1*7+0*6+3*5+1*4+0*3+5*2 = 45, r = 1, n = 10103105 inside the range -> 1.
    {"GO", "101031051", true},
    {"GO", "101031050", false},
    // 11094402 takes 0 or 1.
    {"GO", "110944020", true},
    {"GO", "110944021", true},
    {"GO", "110944022", false},
    // 1*9+2*8+1*6+2*5+3*4+4*3 = 65, mod 11 = 10 -> 1: digit right, prefix "12" refused.
    {"GO", "120123401", false},
    // 2*9+9*8+1*6+2*5+3*4+4*3 = 130, mod 11 = 9 -> 2: prefixes 20 to 29 are GO's.
    {"GO", "290123402", true},
    // MA: 1*9+2*8+3*3+8*2 = 50, mod 11 = 6 -> 5.
    {"MA", "120000385", true},
    {"MA", "120000386", false},
    // 1*9+3*8+3*3+8*2 = 58, mod 11 = 3 -> 8: digit right, prefix not "12".
    {"MA", "130000388", false},
    // MG: 0 6 2 [0] 3 0 7 9 0 4 0 0 times 1,2,1,2...: 0,12,2,0,3,0,7,18,0,8,0,0, digits
    //     added 0+3+2+0+3+0+7+9+0+8+0+0 = 32 -> 40 - 32 = 8;
    //     d13 = 0*3+6*2+2*11+3*10+0*9+7*8+9*7+0*6+4*5+0*4+0*3+8*2 = 219, mod 11 = 10 -> 1.
    {"MG", "0623079040081", true},
    {"MG", "0623079040082", false},
    {"MG", "0623079040091", false},
    {"MG", "062307904008", false},
    {"MG", "PR1234", true},
    {"MG", "pr", true},
    // MT: 1*9+3*8+1*2 = 35, mod 11 = 2 -> 9; padded to 11, only the first 11 count.
    {"MT", "00130000019", true},
    {"MT", "130000019", true},
    {"MT", "001300000190", false}, // twelve digits are not cut to eleven
    {"MT", "00130000018", false},
    {"MT", "13000019", false},
    // MS: 2*9+8*8+3*7+1*6+2*5+3*4+4*3 = 143, r = 0 -> 0.
    {"MS", "283123400", true},
    {"MS", "283123401", false},
    // 2*9+9*8+1*6+2*5+3*4+4*3 = 130, mod 11 = 9 -> 2: digit right, prefix not "28".
    {"MS", "290123402", false},
    // PA: 1*9+5*8+9*(7+6+5+4+3+2) = 292, mod 11 = 6 -> 5.
    {"PA", "159999995", true},
    {"PA", "159999996", false},
    // 1*9+6*8+1*6+2*5+3*4+4*3 = 97, mod 11 = 9 -> 2: digit right, prefix not "15".
    {"PA", "160123402", false},
    // PB: as CE.
    {"PB", "060000015", true},
    {"PB", "060000016", false},
    {"PB", "60000015", false},
    // PR: d9 = 1*3+2*2+3*7+4*6+5*5+6*4+7*3+8*2 = 138, mod 11 = 6 -> 5;
    //     d10 = 1*4+2*3+3*2+4*7+5*6+6*5+7*4+8*3+5*2 = 166, mod 11 = 1 -> 0.
    {"PR", "1234567850", true},
    {"PR", "1234567851", false},
    {"PR", "1234567840", false},
    {"PR", "123456785", false},
    // PE: d8 = 0*8+3*7+2*6+1*5+4*4+1*3+8*2 = 73, mod 11 = 7 -> 4;
    //     d9 = 0*9+3*8+2*7+1*6+4*5+1*4+8*3+4*2 = 100, mod 11 = 1 -> 0.
    {"PE", "032141840", true},
    {"PE", "032141841", false},
    {"PE", "032141830", false},
    // The older fourteen digits, the state's example 18.1.001.0000004-9:
    //     1*5+8*4+1*3+0*2+0*1+1*9+0*8+0*7+0*6+0*5+0*4+0*3+4*2 = 57, mod 11 = 2 -> 9.
    {"PE", "18100100000049", true},
    {"PE", "18100100000048", false},
    {"PE", "1810010000004", false},
    // PI: 1*8+2*7+3*6+4*5+5*4+6*3+7*2 = 112, mod 11 = 2 -> 9.
    {"PI", "012345679", true},
    {"PI", "012345678", false},
    // RJ: 9*(2+7+6+5+4+3+2) = 261, mod 11 = 8 -> 3.
    {"RJ", "99999993", true},
    {"RJ", "99999994", false},
    {"RJ", "999999993", false},
    // RN: 2*9+4*6+4*3 = 54; 540 mod 11 = 1.
    {"RN", "200400401", true},
    {"RN", "200400402", false},
    // Ten digits: 2*10+4*6+4*3 = 56; 560 mod 11 = 10 -> 0.
    {"RN", "2000400400", true},
    {"RN", "2000400401", false},
    // 2*9+1*8+4*6+4*3 = 62; 620 mod 11 = 4: digit right, prefix not "20".
    {"RN", "210400404", false},
    // RS: 2*2+2*9+4*8+3*7+6*6+5*5+8*4+7*3+9*2 = 207, mod 11 = 9 -> 2.
    {"RS", "2243658792", true},
    {"RS", "2243658793", false},
    // municipality 001: 1*8 = 8 -> 3; municipality 467: 195, mod 11 = 8 -> 3.
    {"RS", "0010000003", true},
    {"RS", "4671234563", true},
    // 000: 77, r = 0 -> 0 and 468: 203, mod 11 = 5 -> 6 have right digits, out of range.
    {"RS", "0001234560", false},
    {"RS", "4681234566", false},
    {"RS", "224365879", false},
    // RO: digits padded to 14: 6*6+2*5+5*4+2*3+1*2 = 74, mod 11 = 8 -> 3.
    {"RO", "00000000625213", true},
    {"RO", "0000000062521-3", true},
    {"RO", "62521-3", false},
    // The older nine digits, the state's example 101.62521-3: only 62521 is weighed.
    {"RO", "101625213", true},
    {"RO", "101.62521-3", true},
    {"RO", "101625214", false},
    {"RO", "1016252130", false},
    {"RO", "0000000062521-4", false},
    {"RO", "000000000625213", false}, // 15 digits
    // RR: 2*1+4*2+0*3+0*4+6*5+6*6+2*7+8*8 = 154, mod 9 = 1.
    {"RR", "240066281", true},
    {"RR", "240066282", false},
    // 2*1+5*2+0*3+1*4+2*5+3*6+4*7+0*8 = 72, mod 9 = 0: digit right, prefix not "24".
    {"RR", "250123400", false},
    // SC: 2*9+5*8+1*7+0*6+4*5+0*4+8*3+5*2 = 119, mod 11 = 9 -> 2.
    {"SC", "251040852", true},
    {"SC", "251040853", false},
    // SP: d9 = 1*1+1*3+0*4+0*5+4*6+2*7+4*8+9*10 = 164, mod 11 = 10 -> 0;
    //     d12 = 1*3+1*2+0*10+0*9+4*8+2*7+4*6+9*5+0*4+1*3+1*2 = 125, mod 11 = 4.
    {"SP", "110042490114", true},
    {"SP", "110042491114", false},
    {"SP", "110042490115", false},
    {"SP", "1100424901140", false}, // thirteen digits are not cut to twelve
    {"SP", "11004249011", false},
    {"SP", "11004249011A", false},
    // Producer P-01100424.3/002: 0*1+1*3+1*4+0*5+0*6+4*7+2*8+4*10 = 91, mod 11 = 3.
    {"SP", "P011004243002", true},
    {"SP", "p011004243002", true},
    {"SP", "P011004243", false},
    {"SP", "P0110042430020", false},
    {"SP", "P011004244002", false},
    {"SP", "P01100424", false},
    {"SP", "P01100424300X", false},
    // SE: 2*9+7*8+1*7+2*6+3*5+4*4+5*3+6*2 = 151, mod 11 = 8 -> 3.
    {"SE", "271234563", true},
    {"SE", "271234564", false},
    // TO: 2*9+9*8+0*7+1*6+2*5+2*4+7*3+0*2 = 135, mod 11 = 3 -> 8.
    {"TO", "290122708", true},
    {"TO", "290122709", false},
    {"TO", "29012270", false},
    // The older eleven digits, the state's example 29.01.022783-6; the third and fourth
    // stay out: 2*9+9*8+0*7+2*6+2*5+7*4+8*3+3*2 = 170, mod 11 = 5 -> 6.
    {"TO", "29010227836", true},
    {"TO", "29010227837", false},
    {"TO", "29040227836", false}, // 04 is no kind of company
};

} // namespace

TEST(ValidaInscricaoEstadual, EachStateRule)
{
    for (const CasoEstado &c : kCasosPorEstado)
        EXPECT_EQ(ValidaInscricaoEstadual(s(c.ie), s(c.uf)), c.valid) << c.uf << " " << c.ie;
}

TEST(ValidaInscricaoEstadual, LettersAndPunctuationFailWithoutThrowing)
{
    ScriptedMessages boxes;
    for (const char *uf :
         {"AC", "AL", "AP", "AM", "BA", "CE", "DF", "ES", "GO", "MA", "MG", "MT", "MS",
          "PA", "PB", "PR", "PE", "PI", "RJ", "RN", "RS", "RR", "SC", "SP", "SE", "TO"}) {
        for (const char *ie : {"ABCDEFGHIJKLM", "12.345.678-9", "24A123456"})
            EXPECT_NO_THROW(EXPECT_FALSE(ValidaInscricaoEstadual(s(ie), s(uf))) << uf << " " << ie);
    }
    EXPECT_TRUE(boxes.empty());
}
