/*
 * Takes a GS1-128 scan through its steps: the company's prefix is checked and removed, the code is
 * split into named fields, and a product code is compared with the product's own. The split needs
 * no database, while the prefix, the character standing in for the group separator and the product
 * codes are read per company. A scan must therefore pass the prefix check and lose the prefix
 * before it is split. Refusals come back in the result or as message boxes, which the tests
 * collect. The last test looks at the query plans instead of the answers.
 */
#include "barcode/gs1_leitura.h"

#include "barcode/barcode_schema.h"
#include "framework/db/database.h"
#include "framework/db/statement_recorder.h"
#include "framework/testing/large_tables.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/test_database.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::barcode;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

struct CasoLeitura {
    const char *codigo; // "~" stands for GS (ASCII 29)
    char substituto;    // 0: none configured
    const char *resultado;
};

QString codigoDe(const char *texto)
{
    QString c = QString::fromLatin1(texto);
    c.replace(QLatin1Char('~'), QChar(0x1D));
    return c;
}

// Runs once per CasoLeitura, so a failure points to a single code.
class LeituraGs1128 : public ::testing::TestWithParam<CasoLeitura> {};

TEST_P(LeituraGs1128, ReadsEveryFieldInOrder)
{
    const CasoLeitura &c = GetParam();
    // A null QChar means no substitute is configured; then only the real separator ends a field of
    // variable length.
    const LeituraGs1 r =
        LeCodigoGS1_128(codigoDe(c.codigo), c.substituto ? QChar::fromLatin1(c.substituto) : QChar());
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.resultado, QString::fromLatin1(c.resultado));
}

// The expected text is name;value pairs joined by |, in reading order. In the first code 01 takes
// 14 digits, 07891234567895, and drops the zero; 15 takes the six of 250630; 10 takes the rest,
// L123. In the weights the fourth digit counts decimals: 3103 with 001250 gives 001,250, and 3300
// with 000100 gives 000100, with the comma at the end. Fixed-length fields need no separator,
// while 37 and 10 run on until one, their maximum length or the end of the code.
INSTANTIATE_TEST_SUITE_P(
    Cases, LeituraGs1128,
    ::testing::Values(
        CasoLeitura{"01078912345678951525063010L123", 0,
                    "cbGTIN;7891234567895|cbDT_VALIDADE;250630|cbLOTE_FORN;L123"},
        // A GTIN-14 keeps its digits; a leading zero is dropped once.
        CasoLeitura{"0117891234567892", 0, "cbGTIN;17891234567892"},
        CasoLeitura{"0100012345678905", 0, "cbGTIN;0012345678905"},
        // Weights: the fourth digit places the decimal comma.
        CasoLeitura{"003789123456789012343103001250", 0,
                    "cbIGNORAR;378912345678901234|cbPESO_LIQ;001,250"},
        CasoLeitura{"11240101330000010015251231", 0,
                    "cbDT_FABRIC;240101|cbPESO_BRT;000100,|cbDT_VALIDADE;251231"},
        // Without a separator the batch takes what follows, validity date included.
        CasoLeitura{"010123456789012810ABC15250101", 0,
                    "cbGTIN;1234567890128|cbLOTE_FORN;ABC15250101"},
        // A group separator, or the configured substitute, ends the batch.
        CasoLeitura{"010123456789012810ABC~15250101", 0,
                    "cbGTIN;1234567890128|cbLOTE_FORN;ABC|cbDT_VALIDADE;250101"},
        CasoLeitura{"010123456789012810ABC#15250101", '#',
                    "cbGTIN;1234567890128|cbLOTE_FORN;ABC|cbDT_VALIDADE;250101"},
        CasoLeitura{"010123456789012837120~10L9", 0,
                    "cbGTIN;1234567890128|cbQTD;120|cbLOTE_FORN;L9"},
        // Another character is data when it is not the configured one.
        CasoLeitura{"010123456789012810AB#C", 0, "cbGTIN;1234567890128|cbLOTE_FORN;AB#C"},
        // The processor's field runs up to the batch that follows it.
        CasoLeitura{"01012345678901287030076ABC10L1", 0,
                    "cbGTIN;1234567890128|cbIGNORAR;076ABC|cbLOTE_FORN;L1"},
        // A batch of 20 characters ends by its length.
        CasoLeitura{"011234567890123410ABCDEFGHIJ012345678915251231", 0,
                    "cbGTIN;12345678901234|cbLOTE_FORN;ABCDEFGHIJ0123456789|cbDT_VALIDADE;251231"},
        // An identifier the table lacks ends the reading with an empty pair.
        CasoLeitura{"011234567890123499XYZ", 0, "cbGTIN;12345678901234|;"},
        // A code that ends inside a field gives what there is.
        CasoLeitura{"0112345", 0, "cbGTIN;12345"}));

TEST(LeituraGs1128, ACodeThatMayNotStartAReadingIsRefused)
{
    // A batch, an empty scan and a weight can't open a code, although 10 and 3103 are valid
    // further in. The refusal comes back in `recusa`, with no fields read.
    for (const QString &codigo : {u"10L123"_s, u""_s, u"3103001250"_s}) {
        const LeituraGs1 r = LeCodigoGS1_128(codigo);
        EXPECT_FALSE(r.ok) << codigo.toStdString();
        EXPECT_TRUE(r.resultado.isEmpty());
        EXPECT_EQ(r.recusa, u"AI Inicial Código Barras GS1 128 inválido! Operação Cancelada."_s);
    }
    tarvo::testing::ScriptedMessages caixas;
    // This check shows the same text in a box instead of returning it. 15 may start a code, so the
    // second call adds no box.
    EXPECT_FALSE(ValidaAIInicialGS1_128(u"10L123"_s));
    EXPECT_TRUE(ValidaAIInicialGS1_128(u"15250101"_s));
    EXPECT_EQ(caixas.texts(),
              QStringList{u"AI Inicial Código Barras GS1 128 inválido! Operação Cancelada."_s});
}

TEST(LeituraGs1128, OneWeightFieldReadAlone)
{
    // LeCampoGS1_128 reads one field with no rule about the first identifier: the same 3103001250
    // is refused above as a whole code. `resto` is what is left to read, empty here.
    const CampoLidoGs1 liq = LeCampoGS1_128(u"3103001250"_s);
    EXPECT_EQ(liq.nome, u"cbPESO_LIQ"_s);
    EXPECT_EQ(liq.valor, u"001,250"_s);
    EXPECT_TRUE(liq.resto.isEmpty());
    // 3300 means no decimals, so the comma ends up after the last digit.
    const CampoLidoGs1 brt = LeCampoGS1_128(u"3300000100"_s);
    EXPECT_EQ(brt.nome, u"cbPESO_BRT"_s);
    EXPECT_EQ(brt.valor, u"000100,"_s);
}

struct Gs1Params {
    TestDatabase t{barcode::registerBarcodeSchema};
    tarvo::testing::ScriptedMessages caixas;
    db::Database &db() { return t.db(); }
    void prefixo(int empresa, const QString &receb, const QString &subst = QString())
    {
        // An empty `subst` is stored as NULL, the state of a company with no substitute. The
        // outgoing prefix is always ]C1, whatever the receiving one is.
        db().exec(u"INSERT INTO LG_PARAMS_LEITURA_GS1_128 (COD_EMP, RECEB_PREFIX_IDENTIF_GS1_128,"
                  " RECEB_SUBSTITUI_GSASCII29, SAIDA_PREFIX_IDENTIF_GS1_128) VALUES (?, ?, ?, ?)"_s,
                  {empresa, receb, subst.isEmpty() ? QVariant() : QVariant(subst), u"]C1"_s});
    }
};

TEST(LeituraGs1128, TheScanCarriesTheCompanysPrefixInAnyCase)
{
    Gs1Params f;
    f.prefixo(1, u"]C1"_s, u"#"_s);
    // The prefix is stored as ]C1 and scanned as ]c1; what follows is the first code of the cases
    // above, so the same three fields must come out.
    const QString leitura = u"]c101078912345678951525063010L123"_s;
    ASSERT_TRUE(VerificaPrefixoGS1_128(f.db(), 1, leitura));
    EXPECT_TRUE(f.caixas.empty());
    // The prefix has to go before the split: with it in front the code wouldn't start with an
    // identifier.
    const QString codigo = RetiraPrefixoGS1_128(f.db(), 1, leitura);
    EXPECT_EQ(LeCodigoGS1_128(codigo, SubstitutoGsRecebimento(f.db(), 1)).resultado,
              u"cbGTIN;7891234567895|cbDT_VALIDADE;250630|cbLOTE_FORN;L123"_s);
    EXPECT_EQ(SubstitutoGsRecebimento(f.db(), 1), QChar(u'#'));

    // A good code without the prefix is still refused, and the user is told.
    EXPECT_FALSE(VerificaPrefixoGS1_128(f.db(), 1, u"0101078912345678"_s));
    EXPECT_EQ(f.caixas.texts(),
              QStringList{u"Leitura não está no padrão GS1 128! Operação cancelada."_s});
}

// Company 2 has no row: its scans are refused, not read with company 1's prefix.
TEST(LeituraGs1128, ACompanyWithoutParametersRefusesEveryScan)
{
    Gs1Params f;
    f.prefixo(1, u"]C1"_s);
    EXPECT_FALSE(VerificaPrefixoGS1_128(f.db(), 2, u"]C10101078912345678"_s));
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Parâmetro Prefixo Identificador GS1 128 não "
                                            "configurado!\nOperação cancelada."_s});
    // With no row the caller's default is returned; with one, the stored value.
    EXPECT_EQ(LeParametroLeituraGS1_128(f.db(), 2, ParametroLeituraGs1::SaidaPrefixo, u"x"_s),
              u"x"_s);
    EXPECT_EQ(LeParametroLeituraGS1_128(f.db(), 1, ParametroLeituraGs1::SaidaPrefixo), u"]C1"_s);
    // Null is also what LeCodigoGS1_128 takes for no substitute, so the result can be passed
    // straight on.
    EXPECT_TRUE(SubstitutoGsRecebimento(f.db(), 2).isNull());
}

} // namespace

namespace {

struct ProdutoFixture {
    TestDatabase t{{barcode::registerBarcodeSchema, stock::registerStockSchema}};
    db::Database &db() { return t.db(); }
    ProdutoFixture()
    {
        // 4567 exists in both companies with different codes, so a read that forgot the company
        // would accept the wrong one. 4568 has no code of its own.
        db().exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, PROCODBAR) VALUES"
                  " (1, 4567, 'PICANHA', 'KG', '7891234567895'), (1, 4568, 'ALCATRA', 'KG', NULL),"
                  " (2, 4567, 'OUTRA', 'KG', '7890000000001')"_s);
        // A second code of 4567, for the box of 12, kept in the auxiliary table and not on the
        // product.
        db().exec(u"INSERT INTO CE_PRODUTOS_COD_BARRAS (COD_EMP, COD_PROD, COD_BARRAS, FATOR,"
                  " UNID) VALUES (1, 4567, '17891234567892', 12, 'CX')"_s);
    }
};

TEST(ConfereCodBarrasProduto, TheProductsOwnOrAuxiliaryCodeInItsCompany)
{
    ProdutoFixture f;
    // The code must belong to this product in this company: 7891234567895 is right for 4567 in
    // company 1 and wrong both for 4568 and for company 2's 4567. An empty code never matches.
    const struct {
        int empresa;
        int produto;
        const char *codigo;
        bool dele;
    } casos[] = {{1, 4567, "7891234567895", true},  {1, 4567, "17891234567892", true},
                 {1, 4568, "7891234567895", false}, {2, 4567, "7891234567895", false},
                 {2, 4567, "7890000000001", true},  {1, 4567, "", false}};
    for (const auto &c : casos)
        EXPECT_EQ(ConfereCodBarrasProduto(f.db(), c.empresa, QString::fromLatin1(c.codigo),
                                          c.produto),
                  c.dele)
            << c.empresa << "/" << c.produto << " " << c.codigo;
    // The underlying query answers "0" when the code isn't the product's.
    EXPECT_EQ(PRC_ERP_CONF_CODBARRAS_PRODUTO(f.db(), 1, 4568, u"7891234567895"_s).COD_BARRAS,
              u"0"_s);
    // A failing read counts as not the product's.
    f.db().exec(u"DROP TABLE CE_PRODUTOS_COD_BARRAS"_s);
    EXPECT_FALSE(ConfereCodBarrasProduto(f.db(), 1, u"17891234567892"_s, 4567));
}

// Each read goes by the product's key, never through the company's whole catalogue.
TEST(ConfereCodBarrasProduto, ReadsByTheProductsKey)
{
    ProdutoFixture f;
    db::StatementRecorder gravador;
    f.db().setStatementRecorder(&gravador);
    (void)PRC_ERP_CONF_CODBARRAS_PRODUTO(f.db(), 1, 4568, u"17891234567892"_s);
    // Detached before the plans are examined on the same connection, so that those statements
    // aren't recorded too.
    f.db().setStatementRecorder(nullptr);
    // The auxiliary codes are added to the list of large tables, since a full read of them would
    // otherwise go unnoticed. Each scan found is a failure of its own, naming the table and the
    // plan line.
    for (const tarvo::testing::PlanScan &s : tarvo::testing::ScansOfBigTables(
             f.db(), gravador.statements(),
             tarvo::testing::LargeTables() + QStringList{u"CE_PRODUTOS_COD_BARRAS"_s}))
        ADD_FAILURE() << "reads " << s.table.toStdString() << " whole ("
                      << s.planLine.toStdString() << ")";
}

} // namespace
