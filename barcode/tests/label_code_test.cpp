#include "barcode/label_code.h"

#include "barcode/barcode_schema.h"
#include "framework/core/errors.h"
#include "framework/testing/test_database.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace Qt::StringLiterals;
using tarvo::barcode::MontaCodigoEtiqueta;
using tarvo::testing::TestDatabase;

namespace {

struct CodeCase {
    int emp;
    int div;
    const char *lote;
    QDate data;
    double qtd;
    const char *tipo;
    int prod;
    int seq;
    int item;
    const char *expected;
};

class LabelCode : public ::testing::TestWithParam<CodeCase> {};

TEST_P(LabelCode, BuildsTheFieldsInPlace)
{
    const CodeCase &c = GetParam();
    EXPECT_EQ(MontaCodigoEtiqueta(c.emp, c.div, QString::fromLatin1(c.lote), c.data, c.qtd,
                                  QString::fromLatin1(c.tipo), c.prod, c.seq, c.item),
              QString::fromLatin1(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LabelCode,
    ::testing::Values(
        // Unit label: 1 + 2 + batch (9) + item + seq + product + quantity + yyMMdd = 38.
        CodeCase{1, 2, "202403001", QDate(2024, 5, 7), 12.5, "UF", 4321, 7, 3,
                 "12202403001003000700043210012500240507"},
        // Grouping label: 99 + month and day.
        CodeCase{1, 2, "202403001", QDate(2024, 12, 31), 24, "UA", 9999999, 9999, 999,
                 "12202403001999999999999990024000991231"},
        // The quantity is rounded to 3 decimals, half away from zero; the top value fits.
        CodeCase{3, 1, "A", QDate(2030, 1, 2), 9999.999, "UF", 1, 1, 0,
                 "31A00000010000001"
                 "9999999"
                 "300102"},
        CodeCase{3, 1, "A", QDate(2030, 1, 2), 0.0005, "UF", 1, 1, 0,
                 "31A00000010000001"
                 "0000001"
                 "300102"}));

TEST(LabelCode, ThirtyEightCharactersWithOneDigitCompanyAndBranch)
{
    const QString code =
        MontaCodigoEtiqueta(1, 2, u"202403001"_s, QDate(2024, 5, 7), 12.5, u"UF"_s, 4321, 7, 3);
    ASSERT_EQ(code.size(), 38);
    EXPECT_EQ(code.mid(2, 9), u"202403001"_s); // characters 3 to 11
    EXPECT_EQ(code.mid(11, 3), u"003"_s);      // 12 to 14
    EXPECT_EQ(code.mid(14, 4), u"0007"_s);     // 15 to 18
    EXPECT_EQ(code.mid(18, 7), u"0004321"_s);  // 19 to 25
}

struct TooLong {
    double qtd;
    int prod;
    int seq;
    int item;
    const char *fragment;
};

class LabelCodeRefused : public ::testing::TestWithParam<TooLong> {};

TEST_P(LabelCodeRefused, AFieldThatDoesNotFitIsRefusedNotCut)
{
    const TooLong &c = GetParam();
    try {
        MontaCodigoEtiqueta(1, 2, u"202403001"_s, QDate(2024, 5, 7), c.qtd, u"UF"_s, c.prod, c.seq,
                            c.item);
        FAIL() << "accepted";
    } catch (const Error &e) {
        EXPECT_TRUE(e.message().startsWith(u"Não é possível gerar o código da etiqueta: "_s))
            << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.fragment)))
            << e.message().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LabelCodeRefused,
    ::testing::Values(TooLong{10000.0, 1, 1, 1, "a quantidade 10.000,000 não cabe em 7 dígitos"},
                      TooLong{9999.9996, 1, 1, 1, "a quantidade"},
                      TooLong{-1.0, 1, 1, 1, "a quantidade"},
                      TooLong{1.0, 10000000, 1, 1, "o produto 10000000 não cabe em 7 dígitos"},
                      TooLong{1.0, 1, 10000, 1, "a sequência 10000 não cabe em 4 dígitos"},
                      TooLong{1.0, 1, 1, 1000, "o item do recebimento 1000 não cabe em 3"}));

TEST(LabelCode, AUnitLabelWithoutDateIsRefused)
{
    EXPECT_THROW(MontaCodigoEtiqueta(1, 2, u"1"_s, QDate(), 1.0, u"UF"_s, 1, 1, 1), Error);
}

TEST(LabelRelation, RelatesAUnitLabelToItsGroupingLabelOnce)
{
    TestDatabase t{barcode::registerBarcodeSchema};
    barcode::PRC_ERP_CB_RELACAO_UA_UF(t.db(), 1, u"UA-CODE"_s, u"UF-CODE"_s);
    barcode::PRC_ERP_CB_RELACAO_UA_UF(t.db(), 1, u"UA-CODE"_s, u"UF-CODE"_s);
    EXPECT_EQ(t.db()
                  .scalar(u"SELECT COUNT(*) FROM LG_CODEBAR_UA WHERE COD_EMP = 1 AND"
                          " COD_ETIQUETA_UA = 'UA-CODE' AND COD_ETIQUETA_UF = 'UF-CODE'"_s)
                  .toInt(),
              1);
}

} // namespace
