/*
 * Presses the boleto button of the customer titles window against a test database and checks what
 * gets printed and stored. The fixture fills the application context and connects the collection
 * side's issue action; the tests then select the open instalment of title 1520, script the answer
 * to the confirmation and click. The bank and wallet dialog and the issue action are both replaced
 * through static setters of TF_tituloscli, so a replacement outlives the window and has to be
 * undone.
 */
#include "collection/ui/collection_windows.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/scripted_messages.h"
#include "collection/tests/emissao_fixture.h"
#include "receivables/ui/frm_bol_sel_cart.h"
#include "receivables/ui/tests/titulos_cliente_fixture.h"
#include "receivables/ui/tf_tituloscli.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::receivables;
using tarvo::testing::ScriptedMessages;
using namespace Qt::StringLiterals;

namespace {

struct BoletoTitulosFixture : emissao_fixture::EmissaoFixture {
    ScriptedMessages boxes;
    BoletoTitulosFixture()
    {
        // The context receives the address of this fixture's own db, so it must be cleared before
        // db is destroyed.
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 7;
        user.name = u"Ana Souza"_s;
        db::TRyApplicationContext::SetUserData(user);
        titulos_cliente_fixture::CriaTabelasDeFora(db);
        tarvo::collection::instalaBoletoNosTitulos();
    }
    ~BoletoTitulosFixture()
    {
        // This body runs before the base class releases db. Clearing the dialog callback here also
        // drops the references it holds to a test's locals.
        TF_tituloscli::DefineExecucaoBolSelCart(nullptr);
        db::TRyApplicationContext::SetConnections(nullptr);
    }
};

// "Boleto" issues the current instalment at once through the chosen bank and wallet, and the
// list shows its number.
TEST(TF_tituloscliBoleto, IssuesTheCurrentInstalmentAndReloads)
{
    BoletoTitulosFixture f;
    f.db.exec(u"UPDATE CR_PARAMETROS SET DEF_BAN_CAR_BOLETOS = 'S'"_s);
    int geracoes = 0;
    // Replaces running the dialog. setText moves no focus, so the bank's exit handler is called by
    // hand before the wallet starting with "18" is looked up.
    TF_tituloscli::DefineExecucaoBolSelCart([&](TfrmBolSelCart &d) {
        d.edtBanco->setText(u"001"_s);
        d.edtBancoExit();
        d.cbbCmpCarteira->setCurrentIndex(d.cbbCmpCarteira->findText(u"18"_s, Qt::MatchStartsWith));
        d.btnGerarClick();
        ++geracoes;
    });
    TF_tituloscli w(f.db, &f.dm);
    w.CarregaCliente(10);
    ASSERT_GT(w.DBGrid1->rowCount(), 0);
    // -1 means no row matched; the assertion after the loop stops the test before it is used as an
    // index.
    int linha = -1;
    for (int r = 0; r < w.DBGrid1->rowCount(); ++r)
        if (w.Linhas()[r].titulo == 1520 && w.Linhas()[r].bolid == 0)
            linha = r;
    ASSERT_GE(linha, 0);
    // Kept before the click, because the reload can replace the rows behind Linhas().
    const int parcela = w.Linhas()[linha].parcela;
    w.DBGrid1->setCurrentCell(linha, 0);
    f.boxes.answerYes();
    w.btnBoletoClick();
    EXPECT_EQ(geracoes, 1);
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Confirma a emissão do boleto para este título ?"_s});
    ASSERT_EQ(f.ry->impressos.size(), 1u);
    const int bolid = f.db.scalar(u"SELECT BOLID FROM CR_PARCELAS WHERE TITULO = 1520"
                                  " AND PARCELA = ?"_s,
                                  {parcela})
                          .toInt();
    EXPECT_EQ(bolid, 700);
    // Searches the whole list, as the instalment need not be on the same row after the reload.
    bool mostrado = false;
    for (int r = 0; r < w.DBGrid1->rowCount(); ++r)
        mostrado = mostrado || w.DBGrid1->item(r, TF_tituloscli::ColBoleto)->text() == u"700"_s;
    EXPECT_TRUE(mostrado);
}

} // namespace

namespace {

// With DEF_BAN_CAR_BOLETOS 'N' the title's own bank and wallet issue it without asking; a "No"
// to the confirmation issues nothing.
TEST(TF_tituloscliBoleto, WithoutTheBankChoiceTheTitlesWalletIssuesItAndNoIssuesNothing)
{
    // Each answer gets a new fixture, so the "Yes" round starts with no boleto and no print from
    // the "No" round.
    for (const bool sim : {false, true}) {
        SCOPED_TRACE(sim);
        BoletoTitulosFixture f;
        int geracoes = 0;
        // Counts calls without filling anything in: a single call would mean the dialog was
        // opened.
        TF_tituloscli::DefineExecucaoBolSelCart([&](TfrmBolSelCart &) { ++geracoes; });
        TF_tituloscli w(f.db, &f.dm);
        w.CarregaCliente(10);
        for (int r = 0; r < w.DBGrid1->rowCount(); ++r)
            if (w.Linhas()[r].titulo == 1520 && w.Linhas()[r].bolid == 0)
                w.DBGrid1->setCurrentCell(r, 0);
        if (sim)
            f.boxes.answerYes();
        else
            f.boxes.answerNo();
        w.btnBoletoClick();
        EXPECT_EQ(geracoes, 0);
        EXPECT_EQ(f.ry->impressos.size(), sim ? 1u : 0u);
        EXPECT_EQ(f.boletos(), sim ? 1 : 0);
    }
}

} // namespace

namespace {

// Without the collection windows' actions the confirmed issue says the routine is not there and
// writes nothing.
TEST(TF_tituloscliBoleto, WithoutTheCollectionActionsTheIssueIsNotAvailable)
{
    BoletoTitulosFixture f;
    // Overrides the action the fixture's constructor has just installed, so this must come after
    // it.
    TF_tituloscli::DefineBoletoDoTitulo({});
    TF_tituloscli w(f.db, &f.dm);
    w.CarregaCliente(10);
    for (int r = 0; r < w.DBGrid1->rowCount(); ++r)
        if (w.Linhas()[r].titulo == 1520 && w.Linhas()[r].bolid == 0)
            w.DBGrid1->setCurrentCell(r, 0);
    f.boxes.answerYes();
    w.btnBoletoClick();
    // The order matters: the user is asked first, and the unavailable routine is reported after
    // the "Yes".
    EXPECT_EQ(f.boxes.texts(), (QStringList{u"Confirma a emissão do boleto para este título ?"_s,
                                            u"Rotina ainda não disponível"_s}));
    EXPECT_EQ(f.ry->impressos.size(), 0u);
    EXPECT_EQ(f.boletos(), 0);
    // The action is static, so it is reinstalled for whatever runs later in this process.
    tarvo::collection::instalaBoletoNosTitulos();
}

} // namespace
