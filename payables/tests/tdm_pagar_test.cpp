/*
 * Checks how the payables data module guards paid instalments, works out a settlement row, and
 * reads parameters, one title and the filter lists. The settlement tests put a row in cds_TabTemp,
 * let DefineTipoLiq and Post change its fields, and read the results back from the same row. Two
 * public members steer the module and must be set before the call they affect: janelaBaixaAberta
 * before DefineTipoLiq, TipoExibicao before a title or list is opened. The current company is
 * process-wide, so each test sets it to 1, through Modulo or by itself.
 */
#include "payables/tdm_pagar.h"

#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "payables/payables_schema.h"
#include "treasury/treasury_schema.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// Title 500 of supplier 77: instalment 1 paid, instalment 2 open, due 20/12/2026.
struct Modulo {
    TestDatabase t{{app::registerAppSchema, payables::registerPayablesSchema}};
    db::Database &db = t.db();
    payables::Tdm_pagar dm{db};

    Modulo()
    {
        db::TRyApplicationContextCompanyData empresa;
        empresa.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(empresa);
        // The payment date is the one that tells the two apart: instalment 1 has it, instalment 2
        // holds NULL and may still be deleted.
        db.exec(u"INSERT INTO CP_PARCELAS (COD_EMPR, COD_FORN, COD_TITULO, TIPO, PARCELA,"
                " VR_PARCELA, DT_VENCTO, DT_PAGTO) VALUES (1, 77, 500, 'NF', 1, 100, '2026-12-10',"
                " '2026-12-10'), (1, 77, 500, 'NF', 2, 100, '2026-12-20', NULL)"_s);
    }

    // Looks the field up on the current work row, so it can be written just while that row is
    // being inserted or edited.
    db::Field &campo(const char *nome)
    {
        return dm.cds_TabTemp.FieldByName(QString::fromLatin1(nome));
    }

    // A work row of instalment 2 being edited: document 100.00, interest 3, discount 1.
    void linha(const char *tipoLiq)
    {
        // Left in insert state on purpose of the callers: they change fields, call DefineTipoLiq
        // or post from here.
        dm.cds_TabTemp.Append();
        campo("Cod_Emp").SetValue(1);
        campo("Titulo").SetValue(500);
        campo("Tipo").SetValue(u"NF"_s);
        // Together with company, supplier, title and type this names the stored open instalment,
        // from which the due date of 20/12/2026 is taken.
        campo("Parcela").SetValue(2);
        campo("Cod_Forn").SetValue(77);
        campo("ValorDocto").SetValue(100);
        campo("Juros").SetValue(3);
        campo("Desconto").SetValue(1);
        // The third decimal shows where rounding happens: the paid value ends as 60, while the
        // balance is still worked out from 60.004.
        campo("ValorPago").SetValue(60.004);
        campo("TIPOLIQ").SetValue(QString::fromLatin1(tipoLiq));
    }
};

} // namespace

TEST(Tdm_pagar, APaidInstalmentRowIsNotDeleted)
{
    Modulo m;
    // Must exist before the delete, so that the message box is captured as text.
    tarvo::testing::ScriptedMessages caixas;
    m.dm.AbreParcelas(1, 77, 500, u"NF"_s);
    ASSERT_EQ(m.dm.TB_PARCELAS.RecordCount(), 2);
    m.dm.TB_PARCELAS.First();
    // The refusal arrives as an AbortError after the message has been shown, and the cursor stays
    // on instalment 1, so the Next below reaches instalment 2.
    EXPECT_THROW(m.dm.TB_PARCELAS.Delete(), db::AbortError);
    EXPECT_EQ(caixas.texts(), QStringList{u"Título já liquidado, exclusão não permitida !"_s});
    m.dm.TB_PARCELAS.Next();
    m.dm.TB_PARCELAS.Delete();
    EXPECT_EQ(m.dm.TB_PARCELAS.RecordCount(), 1);
    // Still the one message from the refused delete: removing the open instalment shows none.
    EXPECT_EQ(caixas.count(), 1);
}

TEST(Tdm_pagar, TheTotalPostsDocumentPlusInterestLessDiscountAsItStands)
{
    Modulo m;
    m.linha("LIQ.TOT");
    // Replaces the interest of 3. The post gives 100 + 1.005 - 0 = 101.005, overwriting the 60.004
    // entered as paid; rounding to cents would lose the last digit.
    m.campo("Juros").SetValue(1.005);
    m.campo("Desconto").SetValue(0);
    m.campo("DT_VENCTO_TRANSP").SetValue(QDate(2027, 1, 1).startOfDay());
    m.dm.cds_TabTemp.Post();
    EXPECT_DOUBLE_EQ(m.campo("ValorPago").AsFloat(), 101.005);
    // A total settlement leaves nothing to carry over, so the date entered above is cleared by the
    // post.
    EXPECT_TRUE(m.campo("DT_VENCTO_TRANSP").IsNull());
}

TEST(Tdm_pagar, APartialKindTakesTheDueDateClearsInterestAndKeepsThePaidValue)
{
    Modulo m;
    // Needed before DefineTipoLiq: without it the call changes the kind and leaves the other
    // fields alone.
    m.dm.janelaBaixaAberta = true;
    m.linha("LIQ.TOT");
    m.dm.DefineTipoLiq(u"LIQ.PAR-"_s);
    EXPECT_EQ(m.campo("DT_VENCTO_TRANSP").AsDate(), QDate(2026, 12, 20));
    EXPECT_EQ(m.campo("Juros").AsFloat(), 0);
    EXPECT_EQ(m.campo("Desconto").AsFloat(), 0);
    // 100 - 60.004 = 39.996, so the balance comes from the paid value before it is rounded to 60,
    // and without the interest of 3 or the discount of 1.
    EXPECT_DOUBLE_EQ(m.campo("VR_SALDO").AsFloat(), 39.996);
    EXPECT_DOUBLE_EQ(m.campo("ValorPago").AsFloat(), 60);
    m.dm.cds_TabTemp.Post();
    // The post must not apply the total's formula to a partial kind, which would turn 60 into 100.
    EXPECT_DOUBLE_EQ(m.campo("ValorPago").AsFloat(), 60);

    m.dm.cds_TabTemp.Edit();
    m.dm.DefineTipoLiq(u"LIQ.TOT"_s);
    EXPECT_TRUE(m.campo("VR_SALDO").IsNull());
    EXPECT_TRUE(m.campo("DT_VENCTO_TRANSP").IsNull());
    m.dm.cds_TabTemp.Post();
    // Back to the total: 100 + 0 - 0. The interest and discount cleared by the partial kind are
    // not brought back.
    EXPECT_DOUBLE_EQ(m.campo("ValorPago").AsFloat(), 100);
}

TEST(Tdm_pagar, WithoutTheSettlementWindowTheKindChangesAlone)
{
    Modulo m;
    m.linha("LIQ.TOT");
    // The same row and call as in the test before; janelaBaixaAberta, not set here, makes the
    // difference.
    m.dm.DefineTipoLiq(u"LIQ.PAR-"_s);
    EXPECT_TRUE(m.campo("DT_VENCTO_TRANSP").IsNull());
    EXPECT_EQ(m.campo("Juros").AsFloat(), 3);
}

TEST(Tdm_pagar, TheParametersAreTheDatabasesOneRow)
{
    Modulo m;
    // Stored under company 3 while the current company is 1, so a read filtered by company would
    // find nothing.
    m.db.exec(u"INSERT INTO CP_PARAMETROS (COD_EMP, OBG_CENTRO_CUSTO) VALUES (3, 'S')"_s);
    // Read whatever the current company.
    EXPECT_EQ(m.dm.Parametro(u"OBG_CENTRO_CUSTO"_s), u"S"_s);
}

TEST(Tdm_pagar, TheApportionmentCustomerFollowsTheDisplayTypeAndCodeZeroReadsNothing)
{
    TestDatabase t{{app::registerAppSchema, payables::registerPayablesSchema},
                   u"CREATE TABLE TCLIENTES (COD_EMP INTEGER NOT NULL, COD_CLI INTEGER NOT NULL,"
                   " NOME_FANTASIA VARCHAR(40), RAZAO_SOCIAL VARCHAR(50),"
                   " PRIMARY KEY (COD_EMP, COD_CLI))"_s};
    db::Database &db = t.db();
    db::TRyApplicationContextCompanyData empresa;
    empresa.companyCode = 1;
    db::TRyApplicationContext::SetCompanyData(empresa);
    // Customer 9 exists in both companies, so a lookup by code alone could bring the wrong name.
    db.exec(u"INSERT INTO TCLIENTES VALUES (1, 9, 'MERCADO BOM', 'MERCADO BOM PRECO LTDA'),"
            " (2, 9, 'OUTRA EMPRESA', 'OUTRA EMPRESA LTDA')"_s);
    db.exec(u"INSERT INTO CP_TITULOS (COD_EMP, COD_FORN, TITULO, TIPO_TITULO, COD_CLI_RATEIO)"
            " VALUES (1, 77, 500, 'NF', 9), (1, 77, 501, 'NF', 0)"_s);
    payables::Tdm_pagar dm(db);
    struct Caso {
        int titulo, tipoExibicao;
        const char16_t *nome;
    };
    // Type 1 picks RAZAO_SOCIAL and type 0 NOME_FANTASIA. Title 501, with customer code 0, comes
    // last on the same module, so a name left over from title 500 would show.
    for (const Caso &c : {Caso{500, 1, u"MERCADO BOM PRECO LTDA"}, Caso{500, 0, u"MERCADO BOM"},
                          Caso{501, 1, u""}}) {
        dm.TipoExibicao = c.tipoExibicao;
        dm.AbreTitulo(1, 77, c.titulo, u"NF"_s);
        EXPECT_EQ(dm.TB_TITULOS.FieldByName(u"NOME_CLI_RATEIO"_s).AsString(),
                  QString::fromUtf16(c.nome))
            << c.titulo << " " << c.tipoExibicao;
    }
    EXPECT_EQ(payables::DescricaoSituacaoTitulo(u"A"_s), u"ABERTO"_s);
    // The trailing blank is ignored; a letter that is not known, such as X below, gives
    // INDEFINIDO.
    EXPECT_EQ(payables::DescricaoSituacaoTitulo(u"F "_s), u"LIQUIDADO"_s);
    EXPECT_EQ(payables::DescricaoSituacaoTitulo(u"X"_s), u"INDEFINIDO"_s);
}

TEST(Tdm_pagar, TheFilterListsReadTheCurrentCompanyInTheDisplayTypesOrder)
{
    TestDatabase t{{app::registerAppSchema, treasury::registerTreasurySchema,
                    payables::registerPayablesSchema},
                   u"CREATE TABLE TFORNECEDOR (COD_EMP INTEGER NOT NULL, COD_FORN INTEGER NOT"
                   " NULL, PESSOA CHAR(1), RAZAO_SOCIAL VARCHAR(50), FANTASIA VARCHAR(40),"
                   " CNPJ VARCHAR(14), PRIMARY KEY (COD_EMP, COD_FORN))"_s};
    db::Database &db = t.db();
    db::TRyApplicationContextCompanyData empresa;
    empresa.companyCode = 1;
    db::TRyApplicationContext::SetCompanyData(empresa);
    // The two names sort in opposite ways: by FANTASIA ALFA (5) precedes OMEGA (6), by
    // RAZAO_SOCIAL BETA (6) precedes ZETA (5). Company 2's AAA would lead either list if it got
    // in.
    db.exec(u"INSERT INTO TFORNECEDOR VALUES (1, 5, 'J', 'ZETA LTDA', 'ALFA', '1'),"
            " (1, 6, 'J', 'BETA LTDA', 'OMEGA', '2'), (2, 7, 'J', 'AAA', 'AAA', '3')"_s);
    db.exec(u"INSERT INTO CP_CONTASDESP (COD_EMP, COD_CONTA, DESCRICAO) VALUES (1, 1, 'LUZ'),"
            " (1, 2, 'AGUA'), (2, 3, 'ALUGUEL')"_s);
    payables::Tdm_pagar dm(db);
    const auto codigos = [](db::Dataset &d, const char *campo) {
        QList<int> out;
        for (d.First(); !d.Eof(); d.Next())
            out << d.FieldByName(QString::fromLatin1(campo)).AsInteger();
        return out;
    };
    for (const auto &[tipo, ordem] :
         {std::pair{0, QList<int>{5, 6}}, std::pair{1, QList<int>{6, 5}}}) {
        dm.TipoExibicao = tipo;
        dm.AbreListasFiltro();
        EXPECT_EQ(codigos(dm.adodtslckFornecedores, "COD_FORN"), ordem) << tipo;
    }
    // The loop ended with type 1, so the first supplier is 6.
    dm.adodtslckFornecedores.First();
    EXPECT_EQ(dm.adodtslckFornecedores.FieldByName(u"COD_FORN_STRING"_s).AsString(), u"6"_s);
    EXPECT_EQ(codigos(dm.adodtslckDespesas, "COD_CONTA"), (QList<int>{2, 1}));
    dm.adodtslckauxDespesas.Open();
    // Accounts are stored, so the empty result comes from the dataset's own selection and not from
    // an empty table.
    EXPECT_EQ(dm.adodtslckauxDespesas.RecordCount(), 0);
}
