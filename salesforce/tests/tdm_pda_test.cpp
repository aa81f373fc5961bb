/*
 * Checks the handheld administration module on a database with two companies: which rows its
 * datasets show, which values they fill in and which records they refuse. The usual path is to set
 * a dataset's parameters, open it, append a row and post it, with the refusal read from the thrown
 * Error. Several rules depend on what was stored before, so the order of the cases within a test
 * matters. The last test runs the same insertion from two connections at once.
 */
#include "salesforce/tdm_pda.h"
#include "salesforce/tests/handheld_fixture.h"

#include "framework/core/errors.h"
#include "framework/db/transaction.h"
#include "framework/testing/two_workstations.h"

#include <QSet>

#include <atomic>

#include <gtest/gtest.h>

namespace tarvo::salesforce::testing {
namespace {

// The base class provides the database and is built before dm, which works on its connection.
struct Fixture : HandheldDb {
    TdmPda dm{db()};

    Fixture()
    {
        // Both rows are stored before DataModuleCreate because that call opens the configuration
        // datasets, which are then read without being opened again.
        db().exec(u"UPDATE PDAS_CONFIG SET COD_PAGTO_CONTRA_PARTIDA_CRED = 7 WHERE COD_EMP = 1"_s);
        db().exec(u"INSERT INTO PDA_CONFIGTIPOES (SEQ, COD_EMP, COD_TIPOES_PERMITIDO)"
                  " VALUES (1, 2, 11)"_s);
        dm.DataModuleCreate();
    }

    // Closes the dataset first so that the parameter takes effect on a new query; reopening also
    // shows just the rows stored for company 1.
    db::Dataset &liberados()
    {
        db::Dataset &d = dm.adodtsTipoMovtoLib;
        d.Close();
        d.ParamByName(u"pCOD_EMP"_s).SetValue(1);
        d.Open();
        return d;
    }

    // Leaves the new row unposted, so the caller decides when the rules run. An empty rule is not
    // assigned at all, which differs from the case that passes blanks. Being static, it also
    // serves the datasets of other modules.
    static void novo(db::Dataset &d, int tipo, double peso = 0, const QString &regra = {})
    {
        d.Append();
        d.FieldByName(u"COD_TIPOES_PERMITIDO"_s).SetValue(tipo);
        d.FieldByName(u"VLR_MIN_PEDIDO"_s).SetValue(100.0);
        d.FieldByName(u"PESO_MIN_PD_ZAVODIVADAZ"_s).SetValue(peso);
        if (!regra.isEmpty())
            d.FieldByName(u"REGRA_APLICACAO_PESO_MIN"_s).SetValue(regra);
    }

    // Posts the pending row and returns the refusal, or an empty text when it was accepted. The
    // Cancel after a refusal takes the dataset out of its editing state, so the next case can
    // append again.
    static QString recusa(db::Dataset &d)
    {
        try {
            d.Post();
        } catch (const Error &e) {
            d.Cancel();
            return e.message();
        }
        return QString();
    }
};

TEST(TdmPda, ConfigurationDatasetsHoldTheCompanysRowWithoutSecrets)
{
    Fixture f;
    for (db::Dataset *d : {&f.dm.adodtsPdasConfig, &f.dm.adodtsPdasMonitorConfig}) {
        ASSERT_TRUE(d->Active());
        ASSERT_EQ(d->RecordCount(), 1);
        EXPECT_EQ(d->FieldByName(u"COD_EMP"_s).AsInteger(), 1);
        // The names are put in upper case for the lookup, so a secret column spelt otherwise by
        // the engine is still recognised.
        for (const QString &name : d->fieldNames())
            EXPECT_FALSE(TdmPda::ColunasSecretasConfig().contains(name.toUpper()))
                << name.toStdString();
    }
    EXPECT_EQ(f.dm.adodtsPdasConfig.FieldByName(u"COD_PAGTO_CONTRA_PARTIDA_CRED"_s).AsInteger(), 7);
    EXPECT_TRUE(f.dm.adodtsLckFilial.Active());
    EXPECT_EQ(f.dm.Datasets().size(), 28);

    // Another company chosen at the login: its own row once read again.
    db::TRyApplicationContextCompanyData company;
    company.companyCode = 2;
    // The company comes from the application context, not from an argument, so it has to be
    // changed before the datasets are read again.
    db::TRyApplicationContext::SetCompanyData(company);
    f.dm.ReabreConfiguracao();
    for (db::Dataset *d : {&f.dm.adodtsPdasConfig, &f.dm.adodtsPdasMonitorConfig}) {
        ASSERT_EQ(d->RecordCount(), 1);
        EXPECT_EQ(d->FieldByName(u"COD_EMP"_s).AsInteger(), 2);
    }
    EXPECT_EQ(f.dm.adodtsPdasMonitorConfig.FieldByName(u"URL_WEBService1"_s).AsString(),
              u"http://127.0.0.1:9/afv"_s);
}

TEST(TdmPda, AllowedMovementTypesAreRefusedTwiceOrWithAWeightWithoutRule)
{
    Fixture f;
    db::Dataset &d = f.liberados();
    EXPECT_EQ(d.RecordCount(), 0); // company 2's row is not company 1's

    Fixture::novo(d, 11); // the type company 2 allows is free for company 1
    EXPECT_EQ(Fixture::recusa(d), QString());
    // The new row got its number and company without the test setting them. Company 2 already
    // holds number 1, so numbering runs across companies.
    EXPECT_EQ(d.FieldByName(u"SEQ"_s).AsInteger(), 2);
    EXPECT_EQ(d.FieldByName(u"COD_EMP"_s).AsInteger(), 1);

    struct Case {
        int tipo;
        double peso;
        QString regra;
        QString refusal;
    };
    // The cases build on each other. Type 11 was stored above; type 12 is refused while its weight
    // has no rule, blanks counting as none, and is accepted with rule E. The last case is then a
    // repeat of 12, even with no weight.
    const Case cases[] = {
        {11, 0, {}, u"Tipo de movimento já selecionado!"_s},
        {12, 1.5, {}, u"Informe a regra de aplicação!"_s},
        {12, 1.5, u"  "_s, u"Informe a regra de aplicação!"_s},
        {12, 1.5, u"E"_s, QString()},
        {13, 0, {}, QString()},
        {12, 0, {}, u"Tipo de movimento já selecionado!"_s},
    };
    for (const Case &c : cases) {
        Fixture::novo(d, c.tipo, c.peso, c.regra);
        EXPECT_EQ(Fixture::recusa(d), c.refusal) << c.tipo << " " << c.peso;
    }
    // Types 11, 12 and 13 remain, so no refused row reached the table.
    EXPECT_EQ(f.db().scalar(u"SELECT COUNT(*) FROM PDA_CONFIGTIPOES WHERE COD_EMP = 1"_s).toInt(),
              3);

    // An edit that keeps its own type is no repetition; taking another's is.
    ASSERT_TRUE(d.Locate(u"COD_TIPOES_PERMITIDO"_s, 13));
    d.Edit();
    d.FieldByName(u"VLR_MIN_PEDIDO"_s).SetValue(50.0);
    EXPECT_EQ(Fixture::recusa(d), QString());
    d.Edit();
    d.FieldByName(u"COD_TIPOES_PERMITIDO"_s).SetValue(12);
    EXPECT_EQ(Fixture::recusa(d), u"Tipo de movimento já selecionado!"_s);
}

TEST(TdmPda, ListsOpenOnTheCompanysRowsOnBothEngines)
{
    Fixture f;
    db::Database &db = f.db();
    // Both companies get identical rows, so a list that forgot its company would return twice as
    // many.
    for (int company : {1, 2}) {
        db.exec(u"INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, APELIDO, DESCRICAO, ATIVO)"
                " VALUES (?, 5, 'VENDA', 'VENDA DE MERCADORIA', 'S'), (?, 6, 'TROCA', 'TROCA', 'N')"_s,
                {company, company});
        db.exec(u"INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO) VALUES (?, 1, 'A VISTA')"_s,
                {company});
    }
    auto abre = [](db::Dataset &d, const QString &param) {
        d.Close();
        d.ParamByName(param).SetValue(1);
        d.Open();
    };
    abre(f.dm.adodtsTipoMovto, u"pCOD_EMP"_s);
    // Type 6 is inactive and must not be listed, which leaves one of the company's two types.
    ASSERT_EQ(f.dm.adodtsTipoMovto.RecordCount(), 1);
    EXPECT_EQ(f.dm.adodtsTipoMovto.FieldByName(u"TIPO_MOVTO"_s).AsString(), u"5- VENDA"_s);
    abre(f.dm.adodtsTipoMovtoParam, u"pCOD_EMP"_s);
    // This list starts with an entry 0 for no type, which is not in the table. Its labels use the
    // description, where the list above uses the short name.
    ASSERT_EQ(f.dm.adodtsTipoMovtoParam.RecordCount(), 2);
    EXPECT_EQ(f.dm.adodtsTipoMovtoParam.FieldByName(u"TIPO_MOVTO"_s).AsString(), u"0-NENHUM"_s);
    f.dm.adodtsTipoMovtoParam.Next();
    EXPECT_EQ(f.dm.adodtsTipoMovtoParam.FieldByName(u"TIPO_MOVTO"_s).AsString(),
              u"5-VENDA DE MERCADORIA"_s);
    abre(f.dm.adodtsCPG, u"COD_EMP"_s);
    EXPECT_EQ(f.dm.adodtsCPG.RecordCount(), 1);
    // No products or classes are stored here, so the check is only that the query runs on the
    // engine in use.
    for (db::Dataset *d : {&f.dm.adodtsClasses, &f.dm.adodtsProdutos}) {
        abre(*d, u"COD_EMP"_s);
        EXPECT_TRUE(d->Active()) << d->name().toStdString();
    }
    f.dm.adodtsVDParametro.Open();
    EXPECT_TRUE(f.dm.adodtsVDParametro.Active());
}

TEST(TdmPda, TheHandheldDatasetsListTheCompanysRowsAndRunTheRegistersRules)
{
    Fixture f;
    db::Database &db = f.db();
    f.pda(1, u"01"_s, u"S"_s, u"P01"_s);
    f.pda(1, u"02"_s, u"S"_s, u"P02"_s);
    f.pda(2, u"03"_s, u"S"_s, u"P03"_s);
    db.exec(u"UPDATE PDAS_PDA SET SENHA_PDA = 'SEGREDO'"_s);
    // Two sellers share handheld 01, seller 13 has none, and no seller is given to 02. These three
    // situations decide the row count below.
    f.vendedor(1, 11, u"01"_s);
    f.vendedor(1, 12, u"01"_s);
    f.vendedor(1, 13, {});
    db.exec(u"INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, APELIDO, DESCRICAO, ATIVO)"
            " VALUES (1, 5, 'VENDA', 'VENDA', 'S')"_s);

    db::Dataset &pdas = f.dm.adodtsPdasPda;
    pdas.ParamByName(u"pCOD_EMP"_s).SetValue(1);
    pdas.Open();
    EXPECT_EQ(pdas.RecordCount(), 3); // 01 once per seller, 02 once without one
    EXPECT_EQ(pdas.FindField(u"SENHA_PDA"_s), nullptr);
    // The current handheld follows the position of adodtsPdasPda, so moving that dataset changes
    // the answer.
    EXPECT_EQ(f.dm.PdaAtual(), u"01"_s);
    pdas.Last();
    EXPECT_EQ(f.dm.PdaAtual(), u"02"_s);
    EXPECT_TRUE(pdas.FieldByName(u"COD_VEND"_s).Value().isNull());

    db::Dataset &horas = f.dm.adodtsSinc_Auto;
    horas.ParamByName(u"pCOD_EMP"_s).SetValue(1);
    horas.ParamByName(u"pID_PDA"_s).SetValue(u"02"_s);
    horas.Open();
    // Only the time is set. The count below looks for company 1 and handheld 02, so the dataset
    // has to supply both keys itself.
    horas.Append();
    horas.FieldByName(u"HORA_AUTO"_s).SetValue(u"08:30"_s);
    horas.Post();
    horas.ApplyUpdates();
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM PDA_SINC_AUTO WHERE COD_EMP = 1 AND ID_PDA = '02'"
                        " AND HORA_AUTO = '08:30'"_s)
                  .toInt(),
              1);

    // The manager sellers refused as the register refuses them.
    db::Dataset &gerentes = f.dm.adodtsPdasPdaGerVend;
    gerentes.ParamByName(u"pID_PDA"_s).SetValue(u"02"_s);
    gerentes.Open();
    // The order matters: 11 is accepted once and refused the second time because it is then
    // already linked. The unknown seller 99 gets a message of its own.
    const struct {
        int vendedor;
        QString recusa;
    } casos[] = {{99, u"Vendedor selecionado não cadastrado!"_s},
                 {11, {}},
                 {11, u"Vendedor já está vinculado ao PDA selecionado!"_s}};
    for (const auto &caso : casos) {
        gerentes.Append();
        gerentes.FieldByName(u"COD_VEND"_s).SetValue(caso.vendedor);
        EXPECT_EQ(Fixture::recusa(gerentes), caso.recusa) << caso.vendedor;
    }
    pdas.First(); // 01 is seller 11's own handheld
    // Reopened for 01, whose manager list has no entry for 11. The refusal must therefore come
    // from the seller's own link to that handheld.
    gerentes.Close();
    gerentes.ParamByName(u"pID_PDA"_s).SetValue(u"01"_s);
    gerentes.Open();
    gerentes.Append();
    gerentes.FieldByName(u"COD_VEND"_s).SetValue(11);
    EXPECT_EQ(Fixture::recusa(gerentes), u"Vendedor já está vinculado ao PDA selecionado!"_s);

    db::Dataset &tipos = f.dm.adodtsTpMovtoSuper;
    tipos.ParamByName(u"pCOD_EMP"_s).SetValue(1);
    tipos.ParamByName(u"pID_PDA"_s).SetValue(u"01"_s);
    tipos.Open();
    tipos.Append();
    tipos.FieldByName(u"COD_TIPO_OP"_s).SetValue(5);
    // The short name appears as soon as the type is set, before any Post, so the row can be
    // cancelled afterwards.
    EXPECT_EQ(tipos.FieldByName(u"APELIDO"_s).AsString(), u"VENDA"_s);
    tipos.Cancel();

    db::Dataset &suspensoes = f.dm.adodtsSuspIntSAP;
    // Replaces the statement with three constant rows, so only the translated status is tested. It
    // is not among the selected columns and has to be computed: 0 gives Ativa, 1 gives Inativa,
    // and an unknown 7 gives an empty text.
    suspensoes.setSql(u"SELECT '0' AS COD_STATUS UNION ALL SELECT '1' UNION ALL SELECT '7'"
                      " ORDER BY 1"_s);
    suspensoes.Open();
    QStringList textos;
    for (; !suspensoes.Eof(); suspensoes.Next())
        textos << suspensoes.FieldByName(u"COD_STATUS_TRAD"_s).AsString();
    EXPECT_EQ(textos, (QStringList{u"Ativa"_s, u"Inativa"_s, QString()}));

    for (db::Dataset *d : {&f.dm.adodtsTempPdasPda, &f.dm.adodtsTempSinc_Auto,
                           &f.dm.adodtsTempPdasPdaGerVend}) {
        d->Open();
        // These must open without rows even though handhelds, a schedule and a manager link are
        // stored by now.
        EXPECT_TRUE(d->IsEmpty()) << d->name().toStdString();
    }
}

TEST(TdmPda, TwoWorkstationsAllowingTheSameTypeAddItOnce)
{
    Fixture f;
    // Atomic because both workstations may add to it at the same time.
    std::atomic<int> refused{0};
    tarvo::testing::onTwoWorkstations(f.t, u"liberados"_s, [&](int, db::Database &db) {
        TdmPda dm(db);
        db::Dataset &d = dm.adodtsTipoMovtoLib;
        d.ParamByName(u"pCOD_EMP"_s).SetValue(1);
        d.Open();
        // Started before the row is appended, so the check for a repeat and the insertion belong
        // to one transaction.
        db::Transaction tx(db);
        Fixture::novo(d, 21);
        try {
            d.Post();
            tx.commit();
        } catch (const Error &e) {
            // The loser must see the same message as a plain repeat, not an error from the
            // database engine.
            EXPECT_EQ(e.message(), u"Tipo de movimento já selecionado!"_s);
            ++refused;
        }
    });
    // Exactly one side may fail. Zero would mean that both were let in, and two that the type
    // could not be added at all.
    EXPECT_EQ(refused, 1);
    EXPECT_EQ(f.db().scalar(u"SELECT COUNT(*) FROM PDA_CONFIGTIPOES WHERE COD_EMP = 1"
                            " AND COD_TIPOES_PERMITIDO = 21"_s)
                  .toInt(),
              1);
}

} // namespace
} // namespace tarvo::salesforce::testing
