#include "barcode/gs1.h"

#include "barcode/barcode_schema.h"
#include "framework/core/errors.h"
#include "framework/db/transaction.h"
#include "framework/testing/test_database.h"
#include "framework/testing/two_workstations.h"

#include <gtest/gtest.h>

#include <mutex>
#include <set>

using namespace tarvo;
using namespace tarvo::barcode;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

struct SsccCase {
    int extensao;
    const char *prefixo;
    qint64 serial;
    const char *esperado;
};

class Sscc : public ::testing::TestWithParam<SsccCase> {};

TEST_P(Sscc, IsExtensionPrefixSerialAndCheckDigit)
{
    const SsccCase &c = GetParam();
    EXPECT_EQ(MontaSscc(c.extensao, QString::fromLatin1(c.prefixo), c.serial),
              QString::fromLatin1(c.esperado));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Sscc,
    ::testing::Values(
        // The worked example of the GS1 General Specifications.
        SsccCase{1, "0614141", 234567890, "106141412345678908"},
        // A Brazilian prefix of 9 digits leaves 7 for the serial, zero-padded.
        SsccCase{0, "789123456", 42, "078912345600000421"},
        SsccCase{9, "789123456", 9999999, "978912345699999999"}));

TEST(Sscc, RefusesWhatWouldNotBeEighteenDigits)
{
    EXPECT_THROW(MontaSscc(0, u"789123456"_s, 10000000), Error); // 8 digits in a 7-digit serial
    EXPECT_THROW(MontaSscc(10, u"0614141"_s, 1), Error);
    EXPECT_THROW(MontaSscc(0, u"78912"_s, 1), Error);
    EXPECT_THROW(MontaSscc(0, u"7891A34"_s, 1), Error);
}

TEST(Gs1CheckDigit, FollowsTheMod10Weights)
{
    EXPECT_EQ(DigitoVerificadorGs1(u"789123456789"_s), 5); // EAN-13 7891234567895
    EXPECT_EQ(DigitoVerificadorGs1(u"10614141234567890"_s), 8);
    EXPECT_THROW(DigitoVerificadorGs1(QString()), Error);
}

TEST(Gs1Elements, FnC1FollowsOnlyVariableLengthElementsWithMoreToCome)
{
    const QList<ElementoGs1> elementos{
        Gs1Gtin(u"7891234567895"_s),           // fixed
        Gs1PesoKg(u"3103"_s, 12.3456),         // fixed, rounded to grams
        Gs1Contagem(12),                       // variable, then another
        Gs1Data(u"15"_s, QDate(2027, 3, 31)),  // fixed
        Gs1Processador(1, u"076"_s, u"1234"_s), // variable, then another
        Gs1Lote(u"L-07"_s)};                    // variable, last
    const QChar gs(0x1D);
    EXPECT_EQ(CadeiaElementosGs1(elementos), u"0107891234567895310301234630"_s + u"12"_s + gs +
                                                 u"15270331"_s + u"70310761234"_s + gs +
                                                 u"10L-07"_s);
    EXPECT_EQ(DadosGs1128(elementos),
              u"[01]07891234567895[3103]012346[30]12[15]270331[7031]0761234[10]L-07"_s);
    EXPECT_EQ(TextoLegivelGs1({elementos[0], elementos[5]}), u"(01)07891234567895(10)L-07"_s);
}

TEST(Gs1Elements, RefuseDataTheIdentifierCannotCarry)
{
    EXPECT_THROW(Gs1Gtin(u"7891234567890"_s), Error);      // wrong check digit
    EXPECT_THROW(Gs1PesoKg(u"3103"_s, 1000.0), Error);      // over 999,999 kg
    EXPECT_THROW(Gs1Lote(u"LOTE Ç"_s), Error);              // outside the GS1 characters
    EXPECT_THROW(Gs1Lote(u"123456789012345678901"_s), Error);
    EXPECT_THROW(Gs1Data(u"11"_s, QDate()), Error);
    EXPECT_THROW(Gs1Sscc(u"106141412345678907"_s), Error); // check digit
    EXPECT_THROW(Gs1Processador(10, u"076"_s, u"1"_s), Error);
}

const QString produtos = u"CREATE TABLE CE_PRODUTOS (COD_EMP INTEGER NOT NULL, COD_PROD INTEGER"
                         " NOT NULL, PREFIXO_GTIN VARCHAR(10), PRIMARY KEY (COD_EMP, COD_PROD));"_s;

QString novoSscc(db::Database &db, int empresa, int produto)
{
    return PRC_ERP_MONTA_CODIGO_SSCC(db, empresa, produto).PSSCC;
}

class SsccRoutine : public ::testing::Test {
protected:
    void SetUp() override
    {
        t.db().exec(u"INSERT INTO CE_PRODUTOS VALUES (1, 10, '789123456'), (1, 11, NULL),"
                    " (2, 10, '789123456')"_s);
    }
    TestDatabase t{{registerBarcodeSchema}, produtos};
};

TEST_F(SsccRoutine, DrawsTheCompanysNextSerialUnderTheProductsPrefix)
{
    EXPECT_EQ(novoSscc(t.db(), 1, 10), u"078912345600000018"_s);
    EXPECT_EQ(novoSscc(t.db(), 1, 10), u"078912345600000025"_s);
    // Each company counts on its own.
    EXPECT_EQ(novoSscc(t.db(), 2, 10), u"078912345600000018"_s);
    EXPECT_THROW(novoSscc(t.db(), 1, 11), Error); // no GS1 licence
}

TEST_F(SsccRoutine, ARolledBackDrawGivesItsSerialBack)
{
    {
        db::Transaction tx(t.db());
        EXPECT_EQ(novoSscc(t.db(), 1, 10), u"078912345600000018"_s);
    }
    EXPECT_EQ(novoSscc(t.db(), 1, 10), u"078912345600000018"_s);
}

TEST_F(SsccRoutine, TwoWorkstationsNeverDrawTheSameSerial)
{
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "two connections race on PostgreSQL";
    std::mutex m;
    std::set<QString> codigos;
    int total = 0;
    tarvo::testing::onTwoWorkstations(t, u"sscc"_s, [&](int, db::Database &conexao) {
        for (int i = 0; i < 20; ++i) {
            db::Transaction tx(conexao);
            const QString sscc = novoSscc(conexao, 1, 10);
            tx.commit();
            const std::lock_guard lock(m);
            codigos.insert(sscc);
            ++total;
        }
    });
    EXPECT_EQ(total, 40);
    EXPECT_EQ(codigos.size(), 40u);
    EXPECT_EQ(*codigos.rbegin(), MontaSscc(0, u"789123456"_s, 40));
}

} // namespace
