#include "barcode/label_code.h"

#include "barcode/barcode_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"
#include "framework/testing/test_database.h"

#include <gtest/gtest.h>

#include <thread>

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
                 "300102"},
        CodeCase{1, 1, "000000123", QDate(2024, 3, 15), 12.5, "UF", 4567, 5, 1,
                 "11000000123001000500045670012500240315"},
        CodeCase{1, 1, "000000123", QDate(2024, 3, 15), 0, "UA", 4567, 1, 1,
                 "11000000123001000100045670000000990315"},
        CodeCase{1, 1, "000000123", QDate(2025, 12, 31), 12.5, "UF", 4567, 5, 1,
                 "11000000123001000500045670012500251231"},
        CodeCase{1, 1, "000000123", QDate(2025, 12, 31), 12.5, "UA", 4567, 5, 1,
                 "11000000123001000500045670012500991231"},
        // Company 12 and branch 3 shift every later field by one place.
        CodeCase{12, 3, "000000123", QDate(2024, 3, 15), 12.5, "UF", 4567, 5, 1,
                 "123000000123001000500045670012500240315"},
        // Another kind, a blank one too, ends after the quantity and needs no date.
        CodeCase{1, 1, "000000123", QDate(2024, 3, 15), 12.5, "XX", 4567, 5, 1,
                 "11000000123001000500045670012500"},
        CodeCase{1, 1, "000000123", QDate(), 12.5, "", 4567, 5, 1,
                 "11000000123001000500045670012500"}));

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

void insereEtiqueta(db::Database &db, int seq, const char *situacao)
{
    db.exec(u"INSERT INTO LG_CODEBAR_ETIQUETA (COD_EMP, COD_DIV, COD_LOTE, ITEM, SEQ,"
            " COD_ETIQUETA, SITUACAO) VALUES (1, 1, '000000123', 1, ?, ?, ?)"_s,
            {seq, u"E"_s + QString::number(seq), QString::fromLatin1(situacao)});
}

TEST(LabelSequence, OneAboveEveryLabelOfTheItemCancelledOrNot)
{
    TestDatabase t{barcode::registerBarcodeSchema};
    db::Transaction tx(t.db());
    EXPECT_EQ(barcode::ProximaSeqEtiqueta(t.db(), 1, 1, u"000000123"_s, 1), 1);
    insereEtiqueta(t.db(), 1, "A");
    insereEtiqueta(t.db(), 2, "A");
    insereEtiqueta(t.db(), 7, "C");
    EXPECT_EQ(barcode::ProximaSeqEtiqueta(t.db(), 1, 1, u"000000123"_s, 1), 8);
    // Another item, branch or batch numbers on its own.
    EXPECT_EQ(barcode::ProximaSeqEtiqueta(t.db(), 1, 1, u"000000123"_s, 2), 1);
    EXPECT_EQ(barcode::ProximaSeqEtiqueta(t.db(), 1, 2, u"000000123"_s, 1), 1);
    EXPECT_EQ(barcode::ProximaSeqEtiqueta(t.db(), 1, 1, u"000000124"_s, 1), 1);
}

TEST(LabelSequence, TwoWorkstationsNumberingOneItemGetEightAndNine)
{
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the counter's row lock is PostgreSQL's";
    TestDatabase t{barcode::registerBarcodeSchema};
    insereEtiqueta(t.db(), 1, "A");
    insereEtiqueta(t.db(), 2, "A");
    insereEtiqueta(t.db(), 7, "C");
    db::Transaction tx(t.db());
    const int primeira = barcode::ProximaSeqEtiqueta(t.db(), 1, 1, u"000000123"_s, 1);
    int segunda = 0;
    std::thread outra([&] {
        auto db = db::Database::open(t.settings(), u"outra estação"_s);
        db::Transaction tx2(*db);
        segunda = barcode::ProximaSeqEtiqueta(*db, 1, 1, u"000000123"_s, 1);
        tx2.commit();
    });
    // The second waits on the first's counter row until it commits.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    tx.commit();
    outra.join();
    EXPECT_EQ(primeira, 8);
    EXPECT_EQ(segunda, 9);
}

} // namespace
