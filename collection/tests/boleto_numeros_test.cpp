/*
 * Checks how a boleto's number is composed, coded, looked up in its wallet and refused when taken,
 * and how test titles are numbered. The routines that work on plain text and numbers run without a
 * database. The others build a Fixture, a test database with the three schemas, and insert just
 * the rows the case has to tell apart. Messages a routine shows land in a ScriptedMessages object,
 * which therefore has to exist before the call under test.
 */
#include "collection/boleto_numeros.h"

#include "collection/collection_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "receivables/receivables_schema.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::receivables;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

const QString msgNumeroGrande = u"Número do boleto a ser gerado é maior que o permitido para a "
                                "carteira. Entre em contato com o suporte técnico."_s;
const QString msgPrefixo = u"Prefixo a ser adicionado ao número do boleto, excede a quantidade "
                           "de caracteres máximos permitidos. Entre em contato com o suporte "
                           "técnico."_s;

} // namespace

// The result is the prefix, then zeros, then the number, exactly tamanho characters long: 9 and
// 1234 in 8 leave three zeros, 90001234. The number is judged before the prefix. 12345678 leaves
// no room for a prefix in 8 and gets the number's message, while 123456 would fit by itself but
// makes 9 characters with 999, so the prefix gets the blame.
TEST(MontaNossoNumero, ComposesPrefixZerosAndNumberOrRefusesWhatDoesNotFit)
{
    struct Case {
        const char *name;
        qint64 numero;
        qint64 prefixo;
        int tamanho;
        bool ok;
        QString esperado; // the number, or the message
    };
    const Case cases[] = {
        {"prefix, zeros, number", 1234, 9, 8, true, u"90001234"_s},
        {"leading zeros of both are dropped", 1234, 0, 6, true, u"001234"_s},
        {"prefix and number fill the size", 1234567, 9, 8, true, u"91234567"_s},
        {"the number alone fills the size", 12345678, 9, 8, false, msgNumeroGrande},
        {"the prefix does not fit", 123456, 999, 8, false, msgPrefixo},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedMessages boxes;
        // A known value beforehand shows that a refusal leaves the output as it was, not merely
        // empty.
        QString out = u"antes"_s;
        EXPECT_EQ(MontaNossoNumero(c.numero, c.prefixo, c.tamanho, out), c.ok);
        if (c.ok) {
            EXPECT_EQ(out, c.esperado);
            EXPECT_TRUE(boxes.empty());
        } else {
            EXPECT_EQ(out, u"antes"_s);
            ASSERT_EQ(boxes.count(), 1);
            EXPECT_EQ(boxes.last().text, c.esperado);
            EXPECT_EQ(boxes.last().icon, MessageIcon::Information);
        }
    }
}

// From 5 to 10 digits the code is the digit count less 3, so 2147483647 with its 10 digits gives
// 7. Leading zeros are not counted: 000123 has six characters, which would give 3, but it is worth
// 123 and gets 2, the lowest code here.
TEST(RetornaCodigoTamanhoNossoNumero, GivesTheCodeOfTheLengthWithinThirtyTwoBits)
{
    const std::pair<QString, QString> cases[] = {
        {u"000123"_s, u"2"_s},     {u"12345"_s, u"2"_s},      {u"123456"_s, u"3"_s},
        {u"1234567"_s, u"4"_s},    {u"12345678"_s, u"5"_s},   {u"123456789"_s, u"6"_s},
        {u"2147483647"_s, u"7"_s},
    };
    for (const auto &[numero, codigo] : cases)
        EXPECT_EQ(RetornaCodigoTamanhoNossoNumero(numero), codigo) << numero.toStdString();
    // The bank's file holds no more than a 32-bit number.
    EXPECT_THROW(RetornaCodigoTamanhoNossoNumero(u"2147483648"_s), ConversionError);
    EXPECT_THROW(RetornaCodigoTamanhoNossoNumero(u"12A"_s), ConversionError);
}

TEST(BoletoBankTables, MapBankCodesAndEngineNamesExactly)
{
    EXPECT_EQ(RetornaDigitoBanco(u"001"_s), 9);
    EXPECT_EQ(RetornaDigitoBanco(u"341"_s), 7);
    EXPECT_EQ(RetornaDigitoBanco(u"070"_s), 1);
    EXPECT_EQ(RetornaDigitoBanco(u"1"_s), 0); // not zero-padded
    // A bank that is not in the table gets 0 instead of an error, so a caller cannot tell it from
    // a check digit of zero.
    EXPECT_EQ(RetornaDigitoBanco(u"999"_s), 0);

    EXPECT_EQ(RetornaTipoCobrancaACBr(u"cobBancoDoBrasil"_s), 1);
    EXPECT_EQ(RetornaTipoCobrancaACBr(u"cobSicred"_s), 8);
    EXPECT_EQ(RetornaTipoCobrancaACBr(u"cobDaycoval"_s), 21);
    EXPECT_EQ(RetornaTipoCobrancaACBr(u"cobitau"_s), 0); // names are case-sensitive
    EXPECT_EQ(RetornaTipoCobrancaRyBoleto(u"RycobSantander"_s), 2);
    EXPECT_EQ(RetornaTipoCobrancaRyBoleto(u"cobDaycovalItau"_s), 22);
    EXPECT_EQ(RetornaTipoCobrancaRyBoleto(u"cobFidcBradesco"_s), 23);
    // The two engines have tables of their own: this bank is known here only as RycobSantander. No
    // rule about the Ry prefix can replace the table, since cobDaycovalItau is listed without it.
    EXPECT_EQ(RetornaTipoCobrancaRyBoleto(u"cobSantander"_s), 0);
    EXPECT_EQ(RetornaCaracTituloACBr(u"tcDescontada"_s), 3);
    EXPECT_EQ(RetornaCaracTituloRyBoleto(u"tcVendor"_s), 4);
    EXPECT_EQ(RetornaCaracTituloRyBoleto(u"Vendor"_s), 0);
    EXPECT_EQ(RetornaTipoCarteiraACBr(u"tctRegistrada"_s), 1);
    EXPECT_EQ(RetornaTipoCarteiraRyBoleto(u"tctSimples"_s), 0);
    // With the flag '1' the zeros go on the right, up to eight characters; with '0' the number
    // comes back unchanged.
    EXPECT_EQ(FormataNossoNumeroCobreBem(u"123"_s, u"1"_s), u"12300000"_s);
    EXPECT_EQ(FormataNossoNumeroCobreBem(u"123"_s, u"0"_s), u"123"_s);
}

namespace {

struct Fixture {
    TestDatabase t{{app::registerAppSchema, receivables::registerReceivablesSchema,
                    collection::registerCollectionSchema}};
    // A reference into t, so t has to stay declared above it: members are initialised in the order
    // of their declaration.
    db::Database &db = t.db();
};

} // namespace

TEST(UsaNumeroTituloBoleto, ReadsTheCompanysOwnWalletOfThatBank)
{
    Fixture f;
    // Company 2 and bank 237 have wallets of the same code that print the title number.
    f.db.exec(u"INSERT INTO CB_CARCOB (COD_EMP, COD_BAN, COD_CAR, NUM_TIT_BOLETO) VALUES"
              " (1, '001', '17', 'N'), (2, '001', '17', 'S'), (1, '237', '17', 'S')"_s);
    EXPECT_FALSE(UsaNumeroTituloBoleto(f.db, 1, u"001"_s, u"17"_s));
    EXPECT_TRUE(UsaNumeroTituloBoleto(f.db, 2, u"001"_s, u"17"_s));
    EXPECT_TRUE(UsaNumeroTituloBoleto(f.db, 1, u"237"_s, u"17"_s));
    // There is no wallet of bank 341, and a missing row answers the same as one that holds 'N'.
    EXPECT_FALSE(UsaNumeroTituloBoleto(f.db, 1, u"341"_s, u"17"_s));
}

namespace {
// Kept outside the test because a Qt message handler is a plain function pointer and cannot
// capture a local list.
QStringList avisosRegistrados;
void registraAviso(QtMsgType tipo, const QMessageLogContext &, const QString &texto)
{
    if (tipo == QtWarningMsg)
        avisosRegistrados << texto;
}
} // namespace

TEST(UsaNumeroTituloBoleto, ADatabaseErrorReachesTheLogAndTheCaller)
{
    Fixture f;
    // A failure must not pass for "the wallet does not print the title number".
    f.db.exec(u"DROP TABLE CB_CARCOB"_s);
    // The list outlives a test, so lines left from an earlier run in the same process would spoil
    // the count below.
    avisosRegistrados.clear();
    const QtMessageHandler anterior = qInstallMessageHandler(registraAviso);
    EXPECT_THROW(UsaNumeroTituloBoleto(f.db, 1, u"001"_s, u"17"_s), std::exception);
    // Put back before the ASSERT, which leaves the test at once when it fails and would leave this
    // handler installed for the tests that follow.
    qInstallMessageHandler(anterior);
    ASSERT_EQ(avisosRegistrados.size(), 1);
    // The column's name in the warning shows that the log tells which statement failed.
    EXPECT_TRUE(avisosRegistrados.first().contains(u"NUM_TIT_BOLETO"_s))
        << avisosRegistrados.first().toStdString();
}

// In mode 'S' the count of boletos already generated picks the message, 0 for none and 3 for some,
// and a negative count lets even a taken number through.
TEST(VerificaBoletoExistente, RefusesTheCompanysNumberWithTheMessageOfTheRun)
{
    Fixture f;
    f.db.exec(u"INSERT INTO CB_BOLETOCOBRANCA (COD_EMP, NOSSONUMERO) VALUES (1, 500), (2, 600)"_s);
    struct Case {
        const char *name;
        qint64 numero;
        int gerados;
        const char16_t *modo;
        bool recusa;
        const char16_t *inicio;
    };
    const Case cases[] = {
        {"single boleto", 500, 0, u"N", true, u"Não foi possível emitir o boleto"},
        {"load, none generated yet", 500, 0, u"S", true,
         u"Não foi possível gerar os boletos do romaneio"},
        {"load, some generated", 500, 3, u"S", true, u"ERRO! Só foi possível gerar alguns"},
        {"load with a negative count", 500, -1, u"S", false, nullptr},
        {"another company's number", 600, 0, u"N", false, nullptr},
        {"a free number", 501, 0, u"N", false, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedMessages boxes;
        EXPECT_EQ(VerificaBoletoExistente(f.db, 1, c.numero, c.gerados, QString::fromUtf16(c.modo)),
                  c.recusa);
        // An ASSERT, because last() below needs a box to read.
        ASSERT_EQ(boxes.count(), c.recusa ? 1 : 0);
        if (c.recusa) {
            // Only the opening words are compared, enough to tell the three messages apart. The
            // cases without a refusal hold a null inicio, so it is read only inside this branch.
            EXPECT_TRUE(boxes.last().text.startsWith(QString::fromUtf16(c.inicio)));
            EXPECT_EQ(boxes.last().icon, MessageIcon::Error);
        }
        // the same refusal handed back, for a caller inside a transaction; nothing shown
        const std::optional<QString> recusa = RecusaBoletoExistente(
            f.db, 1, c.numero, c.gerados, QString::fromUtf16(c.modo));
        EXPECT_EQ(recusa.has_value(), c.recusa);
        if (c.recusa) {
            EXPECT_EQ(*recusa, boxes.last().text);
        }
        // The same boxes object is still listening, so a message shown by the second call would
        // raise the count.
        EXPECT_EQ(boxes.count(), c.recusa ? 1 : 0);
    }
}

TEST(ObtemProximoTituloBoletoTeste, FollowsTheCompanysGreatestTestTitle)
{
    Fixture f;
    // A company without titles starts at 1. The rows inserted after this call must still lift the
    // next result, so the numbering cannot rest on what was handed out before.
    EXPECT_EQ(ObtemProximoTituloBoletoTeste(f.db, 1), 1);
    f.db.exec(u"INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE) VALUES"
              " (1, 1, 7, 'BT', ''), (1, 1, 90, 'NF', '1'), (2, 1, 40, 'BT', '')"_s);
    // Test title 7 gives 8. The ordinary title 90 of the same company would have given 91, and
    // company 2's test title 40 would have given 41.
    EXPECT_EQ(ObtemProximoTituloBoletoTeste(f.db, 1), 8);
    EXPECT_EQ(ObtemProximoTituloBoletoTeste(f.db, 2), 41);
}
