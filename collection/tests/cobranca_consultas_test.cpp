/*
 * Checks the collection module's lookups and the routines that number, insert and link boletos, on
 * a small database. The fixture builds the tables and then a TdmCobranca over the same database;
 * tests give its datasets parameters and open them, while the free routines are handed the
 * database directly. The number counters are advanced inside a transaction, so their tests follow
 * commit, rollback and two workstations drawing at once. The rest covers the paid value composed
 * from a wallet's flags, the change of boleto engine and the columns of the in-memory lists.
 */
#include "collection/cobranca_rotinas.h"
#include "collection/collection_schema.h"
#include "collection/tdm_cobranca.h"
#include "collection/valor_pago_retorno.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/transaction.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/test_database.h"
#include "framework/testing/two_workstations.h"
#include "receivables/receivables_schema.h"

#include <QSet>

#include <gtest/gtest.h>

#include <mutex>

using namespace tarvo;
using namespace tarvo::collection;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// Company 1: branch 1 with a full address, branch 2 without a district; title 10 of branch 1
// sold by salesman 5, title 11 by salesman 6 whose name is blank; a boleto 700 in companies 1
// and 2.
struct Fixture {
    // Must stay before dm, which is built from t.db(): members are constructed in declaration
    // order and destroyed in reverse, so dm goes before its database does.
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    receivables::registerReceivablesSchema, registerCollectionSchema}};
    TdmCobranca dm{t.db()};

    Fixture()
    {
        db::Database &db = t.db();
        // The markup in 'Rua A<b>' and the spaces round ' 12 ' are there to show escaping and
        // trimming. Neither branch has a complement, so the district is the part whose absence is
        // tested.
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, ENDERECO, NUMERO, COMPLEMENTO, BAIRRO,"
                " CIDADE, UF, CEP) VALUES (1, 1, 'Rua A<b>', ' 12 ', NULL, 'Centro', 'Lins',"
                " 'SP', '16400000'), (1, 2, 'Rua B', '3', NULL, NULL, 'Lins', 'SP', '16400000')"_s);
        db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME) VALUES (1, 5, 'Ana & Cia'),"
                " (1, 6, '   ')"_s);
        db.exec(u"INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, COD_VEND)"
                " VALUES (1, 1, 10, 'DM', '1', 5), (1, 1, 11, 'DM', '1', 6)"_s);
        // Instalment 1 of title 10 is the only one linked to number 700, and all three instalments
        // are of company 1.
        db.exec(u"INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA, BOLID)"
                " VALUES (1, 1, 10, 'DM', '1', 1, 700), (1, 1, 10, 'DM', '1', 2, NULL),"
                " (1, 1, 11, 'DM', '1', 1, NULL)"_s);
        db.exec(u"INSERT INTO CB_BOLETOCOBRANCA (COD_EMP, NOSSONUMERO, SEUNUMERO) VALUES"
                " (1, 700, 'A'), (2, 700, 'B')"_s);
        // 41 and 7 are the next numbers to be given out, not the last ones used.
        db.exec(u"INSERT INTO CB_CARCOB (COD_EMP, COD_BAN, COD_CAR, NOSSONUMERO, SEQ_REMESSA)"
                " VALUES (1, '033', '101', 41, 7)"_s);
        db.exec(u"INSERT INTO CD_PARAM_TRADEMASTER (COD_EMP, CARTEIRA_COBRANCA_TRADEMASTER,"
                " NOSSONUMERO_TRADEMASTER) VALUES (1, '101', '900')"_s);
    }
};

TEST(CobrancaConsultas, TheBeneficiaryLineIsEmptyWhenAnAddressPartIsNull)
{
    Fixture f;
    // The two spaces after the 12 mark the place of the missing complement: a NULL there is
    // accepted, while a NULL district empties the whole line.
    EXPECT_EQ(f.dm.ObtemEnderecoBeneficiario(1, 1),
              u"<br>Endereço Beneficiário: Rua A&lt;b&gt;, 12  Centro Lins SP 16400000"_s);
    EXPECT_EQ(f.dm.ObtemEnderecoBeneficiario(1, 2), QString()); // no district
    EXPECT_EQ(f.dm.ObtemEnderecoBeneficiario(1, 9), QString()); // no branch
}

TEST(CobrancaConsultas, TheSalesmanLineIsTheTitlesWhateverTheInstalment)
{
    Fixture f;
    // Instalment 99 does not exist and the answer is the same, since the salesman belongs to the
    // title. The padded type and series still have to match the stored 'DM' and '1'.
    for (int parcela : {1, 2, 99})
        EXPECT_EQ(f.dm.ObtemVendedorTitulo(1, 1, 10, parcela, u" DM "_s, u"1 "_s),
                  u"<br>Vendedor: Ana &amp; Cia"_s)
            << parcela;
    EXPECT_EQ(f.dm.ObtemVendedorTitulo(1, 1, 11, 1, u"DM"_s, u"1"_s), QString()); // blank name
    // Title 12 is not in the table: the result is an empty line, not an error.
    EXPECT_EQ(f.dm.ObtemVendedorTitulo(1, 1, 12, 1, u"DM"_s, u"1"_s), QString());
}

TEST(CobrancaConsultas, BoletoLookupsStayInsideTheCompany)
{
    Fixture f;
    // Number 700 exists in both companies, so finding 'B' shows that the company takes part in the
    // search.
    f.dm.qry_BoletoCobranca.ParamByName(u"pCOD_EMP"_s).SetValue(2);
    f.dm.qry_BoletoCobranca.ParamByName(u"pNOSSONUMERO"_s).SetValue(700);
    f.dm.qry_BoletoCobranca.Open();
    EXPECT_EQ(f.dm.qry_BoletoCobranca.RecordCount(), 1);
    EXPECT_EQ(f.dm.qry_BoletoCobranca.FieldByName(u"SEUNUMERO"_s).AsString(), u"B"_s);

    // Company 2 has a boleto 700 but no instalments, so its 0 shows that company 1's instalment is
    // not reached through the shared number.
    for (int empresa : {1, 2}) {
        db::Dataset &q = f.dm.qry_ConsParcelasCRporBolID;
        // Closed on each turn so that Open() runs the query again with the new company.
        q.Close();
        q.ParamByName(u"pCOD_EMP"_s).SetValue(empresa);
        q.ParamByName(u"pBolID"_s).SetValue(700);
        q.Open();
        EXPECT_EQ(q.RecordCount(), empresa == 1 ? 1 : 0) << empresa;
    }

    db::Dataset &p = f.dm.adoqry_ConsParPorNossoNumero;
    p.ParamByName(u"pNossoNumeroBanco"_s).SetValue(700);
    p.ParamByName(u"pEmpresa"_s).SetValue(1);
    p.Open();
    ASSERT_EQ(p.RecordCount(), 1);
    // The code and name come joined and unescaped here, unlike the HTML line of
    // ObtemVendedorTitulo, where the & becomes &amp;.
    EXPECT_EQ(p.FieldByName(u"VENDEDOR"_s).AsString(), u"5-Ana & Cia"_s);
    EXPECT_EQ(p.FieldByName(u"SEUNUMERO"_s).AsString(), u"A"_s);
}

// The boleto's instalments of a customer among the company's 3,000 of twenty sellers, never
// analysed: both lookups by the boleto's number read the title's customer by the customer's
// whole key, in the first run's plans and the reused ones, never through the sellers' index
// (one entry a seller, shallower than the key's) with all the company's customers read for it.
TEST(CobrancaConsultas, TheBoletosCustomerIsReadByItsKeyAmongThousandsNeverAnalysed)
{
    Fixture f;
    db::Database &db = f.t.db();
    db.exec(u"WITH RECURSIVE N (X) AS (SELECT 1 UNION ALL SELECT X + 1 FROM N WHERE X < 3000)"
            " INSERT INTO TCLIENTES (COD_EMP, COD_CLI, NOME_FANTASIA, VENDEDOR)"
            " SELECT 1, X, 'CLIENTE ' || X, X % 20 FROM N"_s);
    // The fixture leaves COD_CLI out; without a customer on the titles the lookups would have none
    // to read.
    db.exec(u"UPDATE CR_TITULO SET COD_CLI = 1500"_s);
    db::StatementRecorder gravador;
    // Attached after the rows are in, so the list holds what the two Open() calls run and not the
    // bulk insert.
    db.setStatementRecorder(&gravador);
    db::Dataset &q = f.dm.qry_ConsParcelasCRporBolID;
    q.ParamByName(u"pCOD_EMP"_s).SetValue(1);
    q.ParamByName(u"pBolID"_s).SetValue(700);
    q.Open();
    db::Dataset &p = f.dm.adoqry_ConsParPorNossoNumero;
    p.ParamByName(u"pNossoNumeroBanco"_s).SetValue(700);
    p.ParamByName(u"pEmpresa"_s).SetValue(1);
    p.Open();
    db.setStatementRecorder(nullptr);
    ASSERT_EQ(q.RecordCount(), 1);
    EXPECT_EQ(q.FieldByName(u"NOME_FANTASIA"_s).AsString(), u"CLIENTE 1500"_s);
    ASSERT_EQ(p.RecordCount(), 1);
    EXPECT_EQ(p.FieldByName(u"NOME_FANTASIA"_s).AsString(), u"CLIENTE 1500"_s);
    tarvo::testing::ReportScans(
        tarvo::testing::ScansWhenFreshAtAnySize(db, gravador.statements(), {u"TCLIENTES"_s},
                                                tarvo::testing::PlanRuns::AlsoGeneric),
        "boleto's customer");
}

TEST(CobrancaConsultas, TheInsertedBoletoGivesItsIdentityAndTheInstalmentIsLinked)
{
    Fixture f;
    // Not committed: the rows go when tx is destroyed, after the last insert has failed on
    // purpose.
    db::Transaction tx(f.t.db());
    collection::SP_ERP_INCCE_BOLETOCOBRANCA_Args inclui;
    inclui.PCOD_EMP = 1;
    inclui.PCOD_FIL = 1;
    inclui.PCOD_BAN = u"033"_s;
    inclui.PCOD_CAR = u"101"_s;
    inclui.PNOSSONUMERO = u"41"_s;
    inclui.PVLR_BOLETO = 150.25;
    inclui.PCLI_RAZAOSOCIAL = u"A<b>"_s;
    // PBOLID is the identity handed back for the new row, unlike PNOSSONUMERO, which the caller
    // chooses. The checks below find the row by the first.
    const qint64 bolId = collection::SP_ERP_INCCE_BOLETOCOBRANCA(f.t.db(), inclui).PBOLID;
    EXPECT_GT(bolId, 0);
    inclui.PNOSSONUMERO = u"42"_s;
    EXPECT_NE(collection::SP_ERP_INCCE_BOLETOCOBRANCA(f.t.db(), inclui).PBOLID, bolId);
    EXPECT_EQ(f.t.db()
                  .scalar(u"SELECT VLR_BOLETO FROM CB_BOLETOCOBRANCA WHERE COD_EMP = 1"
                          " AND BOLID = ?"_s,
                          {bolId})
                  .toDouble(),
              150.25);
    // What the caller left out is stored as none.
    EXPECT_TRUE(f.t.db()
                    .scalar(u"SELECT VLR_DESCONTO FROM CB_BOLETOCOBRANCA WHERE BOLID = ?"_s,
                            {bolId})
                    .isNull());

    // The value passed as PBOLID is 41, the first boleto's nosso número and not bolId, just as the
    // fixture's instalment holds 700.
    collection::SP_ERP_ATUALIZABOLETOCR(f.t.db(), {.PCOD_EMP = 1,
                                                   .PTITULO = 10,
                                                   .PPARCELA = 2,
                                                   .PBOLID = 41,
                                                   .PTIPO = u"DM"_s,
                                                   .PVR_CUSEMIBOL = 1.5,
                                                   .PCOD_FIL = 1,
                                                   .PSERIE = u"1"_s});
    EXPECT_EQ(f.t.db()
                  .scalar(u"SELECT BOLID FROM CR_PARCELAS WHERE COD_EMP = 1 AND TITULO = 10"
                          " AND PARCELA = 2"_s)
                  .toInt(),
              41);

    // The identity stays and the number goes from 41 to 43. Number 42 still belongs to the second
    // boleto, which is what the final insert runs into.
    AtualizaNossoNumeroBoleto(f.t.db(), 1, bolId, 43);
    EXPECT_EQ(f.t.db()
                  .scalar(u"SELECT NOSSONUMERO FROM CB_BOLETOCOBRANCA WHERE BOLID = ?"_s, {bolId})
                  .toInt(),
              43);
    // last: on PostgreSQL the refused insert ends the transaction
    inclui.PNOSSONUMERO = u"42"_s;
    // one nosso número per company
    EXPECT_THROW(collection::SP_ERP_INCCE_BOLETOCOBRANCA(f.t.db(), inclui), Error);
}

TEST(CobrancaConsultas, TheWalletCountersGiveTheStoredNumberAndMoveOn)
{
    Fixture f;
    db::Database &db = f.t.db();
    EXPECT_THROW(AlocaNossoNumero(db, 1, u"033"_s, u"101"_s), Error); // outside a transaction
    {
        db::Transaction tx(db);
        // The stored number is returned and the counter raised by one: drawing 41 leaves 42,
        // drawing 42 leaves 43. The remittance sequence moves separately, from 7 to 8.
        EXPECT_EQ(AlocaNossoNumero(db, 1, u"033"_s, u"101"_s), 41);
        EXPECT_EQ(AlocaNossoNumero(db, 1, u"033"_s, u"101"_s), 42);
        EXPECT_EQ(AlocaSequenciaRemessa(db, 1, u"033"_s, u"101"_s), 7);
        // Comes from CD_PARAM_TRADEMASTER, so this draw does not move the NOSSONUMERO of wallet
        // 101 in CB_CARCOB.
        EXPECT_EQ(AlocaNossoNumeroTradeMaster(db, 1, u"101"_s), 900);
        // An unknown wallet is refused and the transaction stays usable: the commit after it still
        // stores 43 and 8.
        EXPECT_THROW(AlocaNossoNumero(db, 1, u"033"_s, u"999"_s), Error);
        tx.commit();
    }
    EXPECT_EQ(db.scalar(u"SELECT NOSSONUMERO FROM CB_CARCOB WHERE COD_CAR = '101'"_s).toInt(), 43);
    EXPECT_EQ(db.scalar(u"SELECT SEQ_REMESSA FROM CB_CARCOB WHERE COD_CAR = '101'"_s).toInt(), 8);
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM CB_CARCOB"_s).toInt(), 1); // no wallet made
    {
        db::Transaction tx(db);
        // Draws 43 and would leave 44 if it were committed.
        AlocaNossoNumero(db, 1, u"033"_s, u"101"_s);
    } // rolled back: the number is given back
    EXPECT_EQ(db.scalar(u"SELECT NOSSONUMERO FROM CB_CARCOB WHERE COD_CAR = '101'"_s).toInt(), 43);
}

TEST(CobrancaConsultas, TwoWorkstationsNeverDrawTheSameNossoNumero)
{
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    Fixture f;
    constexpr int porEstacao = 20;
    std::mutex guarda;
    QList<qint64> numeros;
    tarvo::testing::onTwoWorkstations(f.t, u"nosso numero"_s, [&](int, db::Database &db) {
        for (int i = 0; i < porEstacao; ++i) {
            // One transaction for each number, so a station lets go of the wallet's row after
            // every draw and the other can get in between.
            db::Transaction tx(db);
            const qint64 n = AlocaNossoNumero(db, 1, u"033"_s, u"101"_s);
            tx.commit();
            // Taken after the commit and just for the list: held round the draw, it would make the
            // threads queue here and the row lock would go untested.
            const std::lock_guard<std::mutex> lock(guarda);
            numeros << n;
        }
    });
    // A number drawn twice would make the set smaller than 40.
    EXPECT_EQ(QSet<qint64>(numeros.begin(), numeros.end()).size(), 2 * porEstacao);
    // 41 + 40 = 81: every draw was committed, so the counter has moved once for each number, with
    // no gap.
    EXPECT_EQ(f.t.db().scalar(u"SELECT NOSSONUMERO FROM CB_CARCOB WHERE COD_CAR = '101'"_s).toInt(),
              41 + 2 * porEstacao);
}

TEST(ValorPagoRetorno, TheWalletsFlagsComposeThePaidValue)
{
    const ValoresRetorno v{100.00, 2.00, 0.50, 3.00, 1.50, 0.00};
    ComposicaoValorPago padrao;
    // By default the second amount is added, 100.00 + 2.00 = 102.00; the 0.50, 3.00 and 1.50 wait
    // for their flags.
    EXPECT_DOUBLE_EQ(ValorPagoRetorno(padrao, v), 102.00);
    ComposicaoValorPago liquido;
    liquido.iof = liquido.desconto = liquido.moraJuros = true;
    // 102.00 - 0.50 - 3.00 + 1.50 = 100.00. The 2.00 is still added, as its flag was not touched;
    // the total equals the first amount just because these figures cancel out.
    EXPECT_DOUBLE_EQ(ValorPagoRetorno(liquido, v), 100.00);
    ComposicaoValorPago semDespesa;
    // Taking the expense out of the sum and subtracting it are separate flags, so both are set:
    // 100.00 - 2.00 + 0.25 = 98.25.
    semDespesa.despesaCobranca = false;
    semDespesa.negativaDespesaCobranca = true;
    semDespesa.outrosCreditos = true;
    EXPECT_DOUBLE_EQ(ValorPagoRetorno(semDespesa, {100.00, 2.00, 0, 0, 0, 0.25}), 98.25);
}

TEST(ValorPagoRetorno, TheFlagsAreReadFromTheWallet)
{
    Fixture f;
    // Wallet 102 sets the same three flags as liquido above, while the fixture's 101 leaves them
    // to the column defaults, so the same amounts give 100.00 and 102.00.
    f.t.db().exec(u"INSERT INTO CB_CARCOB (COD_EMP, COD_BAN, COD_CAR, VR_IOF, VR_DESCONTO,"
                  " VR_MORA_JUROS) VALUES (1, '033', '102', 'S', 'S', 'S')"_s);
    // Puts qry_CarCob on the wallet, and ComposicaoDaCarteira reads the flags from the row where
    // that dataset stands; if the search failed, they would not be this wallet's, hence the
    // ASSERT.
    ASSERT_TRUE(PosicionaCarteira(f.dm, 1, u"033"_s, u"102"_s));
    const ValoresRetorno v{100.00, 2.00, 0.50, 3.00, 1.50, 0.00};
    EXPECT_DOUBLE_EQ(ValorPagoRetorno(ComposicaoDaCarteira(f.dm.qry_CarCob), v), 100.00);
    ASSERT_TRUE(PosicionaCarteira(f.dm, 1, u"033"_s, u"101"_s)); // the schema's defaults
    EXPECT_DOUBLE_EQ(ValorPagoRetorno(ComposicaoDaCarteira(f.dm.qry_CarCob), v), 102.00);
}

} // namespace

namespace {

TEST(CobrancaConsultas, TheModulesCobreBemIsTheStandInAndItsPrinterTheDefaultTemplate)
{
    Fixture f;
    // Asserted, since the next line goes through the pointer.
    ASSERT_NE(f.dm.ContaCobreBemX(), nullptr);
    EXPECT_FALSE(f.dm.ContaCobreBemX()->Instalado());
    // the capture reads through the same engine's account
    ASSERT_EQ(f.dm.MotorCobreBemX(), &f.dm.DCOMConnCobreBemX());
    // Compared by address: both paths reach one account, so what is set through one is seen
    // through the other.
    EXPECT_EQ(&f.dm.MotorCobreBemX()->Conta(), f.dm.ContaCobreBemX());
    EXPECT_EQ(f.dm.BoletoRyImpressao().FastReportFile, ArquivoModeloBoletoPadrao());
    EXPECT_EQ(f.dm.DigitoNossoNumeroACBr(), QString()); // until the first ACBr issue
    // Ownership passes with the unique_ptr. Although the new engine declares the type CobreBem,
    // both accessors give null afterwards, so a caller has to test the pointer and not rely on the
    // type.
    f.dm.InstalaOutroMotorCobreBem(
        std::make_unique<MotorBoletoGravador>(tarvo::collection::TipoMotorBoleto::CobreBem));
    EXPECT_EQ(f.dm.ContaCobreBemX(), nullptr);
    EXPECT_EQ(f.dm.MotorCobreBemX(), nullptr);
}

TEST(CobrancaConsultas, TheInMemoryListsOpenWithTheirColumns)
{
    Fixture f;
    f.dm.cds_TitulosBaixadosCR.CreateDataSet();
    // A sample of the columns. FindField answers null for a missing one, and EXPECT lets the loop
    // go on, so each absent name is reported.
    for (const char16_t *nome : {u"Cod_Emp", u"Vr_Pago", u"MotivoOcorrencia", u"SeuNumero",
                                 u"Vr_DespCob"})
        EXPECT_NE(f.dm.cds_TitulosBaixadosCR.FindField(QString::fromUtf16(nome)), nullptr)
            << QString::fromUtf16(nome).toStdString();
    f.dm.cds_BanCarEmitir.CreateDataSet();
    EXPECT_NE(f.dm.cds_BanCarEmitir.FindField(u"QtdBoletos"_s), nullptr);
}

} // namespace
