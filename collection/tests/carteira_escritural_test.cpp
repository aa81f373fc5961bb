/*
 * Checks how a stored portfolio is read for remittance and return files and then carried over to
 * the boleto engine. CarregaCarteiraRemessa and CarregaCarteiraFilial gather the portfolio with
 * its layout type, assignor branch and additional entries; they differ in how the branch is
 * chosen. ConfigurarRyBoleto then copies that result, the company's state and a file path into a
 * TRyBoleto. The database tests build their own CarteiraFixture, while the last test works on
 * plain values.
 */
#include "collection/carteira_escritural.h"

#include "collection/collection_schema.h"
#include "collection/engine/ry_boleto.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/testing/test_database.h"
#include "receivables/receivables_schema.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::receivables;
using namespace Qt::StringLiterals;
using tarvo::collection::engine::TRyBoleto;
using tarvo::collection::engine::TRyLayoutRemessa;
using tarvo::collection::engine::TRyTipoCobranca;
using tarvo::testing::TestDatabase;

namespace {

// Company 1 with branches 1 and 2 (one CNPJ) and 3 (another). Portfolio 033/101 on the own
// engine's Santander type; 237/009 a FIDC portfolio whose assignor is always branch 3; 707/112 a
// Daycoval one; 341/175 without a layout type.
struct CarteiraFixture {
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    collection::registerCollectionSchema, receivables::registerReceivablesSchema}};
    db::Database &db = t.db();

    CarteiraFixture()
    {
        // The state MG is what UfEmpresa must return and what ends up in the assignor's UF.
        db.exec(u"INSERT INTO TEMPRESA (COD_EMP, RAZAO_SOCIAL, UF) VALUES (1, 'DISTRIBUIDORA', 'MG')"_s);
        // Branches 1 and 2 share a CNPJ, so the company name and branch number are what tell which
        // of them was picked.
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL, CNPJ) VALUES"
                " (1, 1, 'MATRIZ LTDA', '11222333000181'), (1, 2, 'FILIAL LTDA', '11222333000181'),"
                " (1, 3, 'COBRANCA LTDA', '11444777000161')"_s);
        db.exec(u"INSERT INTO CB_ACBR_TIPO_COBRANCA (COD_TIPO, COD_EMP, COD_BAN, TIPO_COBRANCA,"
                " DIG_BANCO) VALUES (1, 1, '033', 'RycobSantander', 7),"
                " (2, 1, '237', 'cobFidcBradesco', 2), (3, 1, '707', 'cobDaycovalItau', 2)"_s);
        // Some values are awkward on purpose of the checks below: blanks around the transmission
        // code, empty digits and assignor codes, and a missing layout type. COD_FIL_COBRANCA is 3
        // for 237/009 and 0, meaning no fixed branch, for the others.
        db.exec(u"INSERT INTO CB_CARCOB (COD_EMP, COD_BAN, COD_CAR, TIPO_IMPRESSAO,"
                " COD_TIPO_COBRANCA, AGENCIA, DIGITO_AGENCIA, CONTACORRENTE, DIGITO_CONTA,"
                " COD_CEDENTE, CODIGO_TRANSMISSAO, LAYOUT_ARQ_REM, SEQ_REMESSA, COD_FIL_COBRANCA,"
                " CARTEIRA, VLR_MULTA) VALUES"
                " (1, '033', '101', 'Ry', 1, '1234', '', '130012345', '6', '', ' 33330123456 ',"
                "  'FEBRABAN240', 7, 0, '101', 2.5),"
                " (1, '237', '009', 'Ry', 2, '0001', '3', '0012345', '', '3210987654321',"
                "  '', 'CNAB444', 0, 3, '09', 0),"
                " (1, '707', '112', 'Ry', 3, '0001', '9', '123456', '7', '0001123456', '',"
                "  'CNAB400', 1, 0, '112', 0),"
                " (1, '341', '175', 'ACBR', NULL, '0002', '', '1', '', '', '', 'CBR641', 1, 0,"
                "  '175', 0)"_s);
        db.exec(u"INSERT INTO CB_CONFIG_ADIC (COD_EMP, COD_BAN, COD_CAR, DADO_CONFIG) VALUES"
                " (1, '237', '009', 'AddBancoBo=237-2'),"
                " (1, '237', '009', 'AddNomeBancoBo=Banco Bradesco S.A.'),"
                " (1, '033', '101', 'Sofisa')"_s);
    }
};

} // namespace

TEST(CarteiraEscritural, LoadsThePortfolioWithItsTypeAssignorAndEntries)
{
    CarteiraFixture f;
    // Bank and portfolio are given here as code plus description, and as bare codes further down;
    // both forms must work. The branches are passed as 2, 1 and the result is 1, so the position
    // in the list does not decide.
    const auto c = CarregaCarteiraRemessa(f.db, 1, u"033 - SANTANDER"_s, u"101 - SIMPLES"_s, {2, 1});
    ASSERT_TRUE(c);
    EXPECT_EQ(c->codDiv, 1); // the first branch gives the assignor
    EXPECT_EQ(c->razaoSocial, u"MATRIZ LTDA"_s);
    EXPECT_EQ(c->cnpj, u"11222333000181"_s);
    EXPECT_EQ(c->tipoCobranca, u"RycobSantander"_s);
    // This 7 is the bank digit from the layout type row; the 7 below is the portfolio's own
    // remittance sequence.
    EXPECT_EQ(c->digBanco, 7);
    EXPECT_EQ(c->seqRemessa, 7);
    EXPECT_EQ(c->layoutArqRem, u"FEBRABAN240"_s);
    EXPECT_DOUBLE_EQ(c->vlrMulta, 2.5);
    EXPECT_TRUE(c->opcoes.Sofisa());

    // The portfolio's collection branch gives the assignor, whatever was checked.
    const auto fidc = CarregaCarteiraRemessa(f.db, 1, u"237"_s, u"009"_s, {1, 2});
    ASSERT_TRUE(fidc);
    EXPECT_EQ(fidc->codDiv, 3);
    EXPECT_EQ(fidc->razaoSocial, u"COBRANCA LTDA"_s);
    // ...but not for the return entries, which name their branch.
    const auto filial = CarregaCarteiraFilial(f.db, 1, u"237"_s, u"009"_s, 2);
    ASSERT_TRUE(filial);
    EXPECT_EQ(filial->codDiv, 2);

    // An unknown portfolio, company or branch gives an empty result and no exception, so callers
    // must test it before use.
    EXPECT_FALSE(CarregaCarteiraRemessa(f.db, 1, u"033"_s, u"999"_s, {1}));
    EXPECT_FALSE(CarregaCarteiraRemessa(f.db, 2, u"033"_s, u"101"_s, {1}));
    EXPECT_FALSE(CarregaCarteiraFilial(f.db, 1, u"033"_s, u"101"_s, 9));
    // A portfolio without a layout type still loads, with an empty type.
    const auto semTipo = CarregaCarteiraFilial(f.db, 1, u"341"_s, u"175"_s, 1);
    ASSERT_TRUE(semTipo);
    EXPECT_TRUE(semTipo->tipoCobranca.isEmpty());
}

// Loads three portfolios of different banks and compares what arrives in the engine, then looks at
// the fallbacks for blank columns.
TEST(CarteiraEscritural, SetsTheEngineUpTypeFirst)
{
    CarteiraFixture f;
    struct Caso {
        const char *banco, *carteira;
        TRyTipoCobranca tipo;
        int numero, digito;
        const char *agencia;
        TRyLayoutRemessa layout;
    };
    // For 237 the branch becomes 0321 although AGENCIA holds 0001. For 707 the digit is 0 although
    // the type row has 2. The layout names FEBRABAN240, CNAB444 and CNAB400 lead to Ryc240, Ry444
    // and Ryc400.
    const QList<Caso> casos = {
        {"033", "101", TRyTipoCobranca::RycobSantander, 33, 7, "1234", TRyLayoutRemessa::Ryc240},
        // The printed bank of the FIDC comes from the entries; its branch from the assignor code.
        {"237", "009", TRyTipoCobranca::cobFidcBradesco, 237, 2, "0321", TRyLayoutRemessa::Ry444},
        // Daycoval keeps the portfolio's bank, not the layout's own 341.
        {"707", "112", TRyTipoCobranca::cobDaycovalItau, 707, 0, "0001", TRyLayoutRemessa::Ryc400},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.banco);
        const auto c = CarregaCarteiraFilial(f.db, 1, QString::fromLatin1(caso.banco),
                                             QString::fromLatin1(caso.carteira), 1);
        ASSERT_TRUE(c);
        // A new engine for each case, so nothing set for the previous bank can make this one pass.
        TRyBoleto motor;
        ConfigurarRyBoleto(motor, *c, UfEmpresa(f.db, 1), u"C:\\COBRANCA\\RETORNO\\RET2812.TXT"_s);
        EXPECT_EQ(motor.Banco().TipoCobranca(), caso.tipo);
        EXPECT_EQ(motor.Banco().Numero(), caso.numero);
        EXPECT_EQ(motor.Banco().Digito(), caso.digito);
        EXPECT_EQ(motor.Cedente().Agencia(), QString::fromLatin1(caso.agencia));
        EXPECT_EQ(motor.RyLayoutRemessa, caso.layout);
        EXPECT_EQ(motor.Cedente().UF, u"MG"_s);
        // The path is cut at its last separator, a backslash here and a slash in the next block.
        // Both must work whatever platform the test runs on.
        EXPECT_EQ(motor.NomeArqRemessa, u"RET2812.TXT"_s);
        EXPECT_EQ(motor.DirArqRemessa, u"C:\\COBRANCA\\RETORNO"_s);
    }

    const auto fidc = CarregaCarteiraFilial(f.db, 1, u"237"_s, u"009"_s, 1);
    TRyBoleto motor;
    ConfigurarRyBoleto(motor, *fidc, u"MG"_s, u"/srv/retorno/CB2812.RET"_s);
    // The name comes from the entry AddNomeBancoBo, as the digit 2 came from AddBancoBo.
    EXPECT_EQ(motor.Banco().Nome(), u"Banco Bradesco S.A."_s);
    EXPECT_EQ(motor.Cedente().AgenciaDigito, u"3"_s);
    EXPECT_EQ(motor.Cedente().ContaDigito, u"0"_s); // blank digit
    EXPECT_EQ(motor.Cedente().CodigoCedente, u"3210987654321"_s);
    // The single path argument fills the return fields as well as the remittance fields checked in
    // the loop.
    EXPECT_EQ(motor.DirArqRetorno, u"/srv/retorno"_s);
    EXPECT_EQ(motor.NomeArqRetorno, u"CB2812.RET"_s);

    const auto santander = CarregaCarteiraFilial(f.db, 1, u"033"_s, u"101"_s, 1);
    TRyBoleto m2;
    ConfigurarRyBoleto(m2, *santander, u"MG"_s, u"RET.TXT"_s);
    // Stored with a blank on either side; the engine must receive it trimmed.
    EXPECT_EQ(m2.Cedente().CodigoTransmissao, u"33330123456"_s);
    EXPECT_EQ(m2.Cedente().CodigoCedente, u"1234"_s); // no assignor code: the branch number
    // A bare file name has no directory part, so the directory stays empty.
    EXPECT_TRUE(m2.DirArqRemessa.isEmpty());
}

TEST(CarteiraEscritural, PrintValuesAndLayoutsFromThePortfolio)
{
    // Number and digit are read from the one entry given. The name has no entry of its own, so it
    // falls back to the fixed text and is not derived from bank 237.
    const auto v = LeValoresImpressao(collection::OpcoesCarteira({u"AddBancoBo=237-2"_s}));
    EXPECT_EQ(v.numero, 237);
    EXPECT_EQ(v.digito, 2);
    EXPECT_EQ(v.nome, u"Nenhum Nome Definido"_s);
    // The size of the layout decides here: SIGCB240 gives the same Ryc240 as FEBRABAN240 does
    // above.
    EXPECT_EQ(LayoutRemessaRy(u"SIGCB240"_s), TRyLayoutRemessa::Ryc240);
    // The trailing blank must not prevent the match.
    EXPECT_EQ(LayoutRemessaRy(u"CNAB400 "_s), TRyLayoutRemessa::Ryc400);
    // An unsupported layout gives no value instead of a default, so a caller can refuse it.
    EXPECT_FALSE(LayoutRemessaRy(u"CBR641"_s));
}
