/*
 * Exercises the boleto issue window TfrmEmiBoleto and the bank and wallet dialog TfrmBolSelCart on
 * a seeded issue database. The local fixture logs a company and user into the static application
 * context and captures message boxes. The window tests search, tick rows or instalments and, in
 * two cases, run the issue, then compare the grids with the Boletos() list and the stored results.
 * Where the run needs a bank and wallet, a static hook answers the dialog in code, and the
 * fixture's destructor removes that hook again.
 */
#include "collection/ui/frm_emi_boleto.h"

#include "commercial/sales_menu_table.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/ui/window_opener.h"
#include "collection/tests/emissao_fixture.h"
#include "receivables/ui/frm_bol_sel_cart.h"
#include "collection/ui/collection_windows.h"
#include "receivables/ui/receivables_windows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::receivables;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;

namespace {

// The issue company as the logged-in company 1 of user "Ana Souza".
struct JanelaFixture : emissao_fixture::EmissaoFixture {
    ScriptedMessages boxes;
    JanelaFixture()
    {
        // The context is static and keeps a pointer to this fixture's database, which is why the
        // destructor has to set it back to null. Before "::" the name db is looked up as a
        // namespace, while &db is the inherited member.
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 7;
        user.name = u"Ana Souza"_s;
        db::TRyApplicationContext::SetUserData(user);
    }
    // Runs before the base fixture is destroyed, so the static pointer is cleared while the
    // database still exists.
    ~JanelaFixture()
    {
        // A chooser set by a test may capture that test's locals by reference; left in place, it
        // would be called with dangling references by a later test.
        TfrmEmiBoleto::DefineEscolhaBancoCarteira(nullptr);
        db::TRyApplicationContext::SetConnections(nullptr);
    }
    // A window of its own on the fixture's collection module.
    std::unique_ptr<TfrmEmiBoleto> janela()
    {
        auto j = std::make_unique<TfrmEmiBoleto>(db, &dm);
        // Ownership stays with the returned unique_ptr; deletion on close would free the window
        // twice.
        j->setAttribute(Qt::WA_DeleteOnClose, false);
        return j;
    }
};

} // namespace

TEST(FrmEmiBoleto, OpensFromTheSalesMenuRowAndFits)
{
    JanelaFixture f;
    // The menu row only gives a class name, so the windows have to be registered before the opener
    // can create one from it.
    registerReceivablesWindows();
    tarvo::collection::registerCollectionWindows();
    const commercial::LinhaMenuVendas *linha = commercial::LinhaMenuVendasPorCaption(u"Emissão"_s);
    ASSERT_NE(linha, nullptr);
    QWidget *w = ui::windowOpener().open(linha->classe, ui::ModoAbertura());
    auto *janela = qobject_cast<TfrmEmiBoleto *>(w);
    ASSERT_NE(janela, nullptr);
    EXPECT_EQ(janela->windowTitle(), u":: Emissão Interna de Boletos  ::"_s);
    // Collects only the visible columns, because the grid also has columns that some groupings
    // hide.
    QStringList titulos;
    for (int c = 0; c < janela->grdBoletos->columnCount(); ++c)
        if (!janela->grdBoletos->isColumnHidden(c))
            titulos << janela->grdBoletos->horizontalHeaderItem(c)->text();
    EXPECT_EQ(titulos,
              (QStringList{u""_s, u"Código"_s, u"Razão Social"_s, u"Banco"_s, u"Carteira"_s,
                           u"Tipo"_s, u"Vencimento"_s, u"Valor R$"_s, u"Condição de Pagamento"_s}));
    EXPECT_FALSE(janela->btnImprimir->isEnabled());
    tarvo::testing::expectFitsClerkScreens(janela, u"TfrmEmiBoleto"_s);
    janela->close();
}

TEST(FrmEmiBoleto, GroupingNoneShowsOneRowPerInstalmentWithoutTheInstalmentPanel)
{
    JanelaFixture f;
    auto j = f.janela();
    // isVisible() is false for every child of a window that is not shown, so without this call the
    // later check on pnlParcelas would pass for the wrong reason.
    j->show();
    j->btnPesquisarClick();
    // With the initial grouping, the three instalments are joined into one boleto row and listed
    // in the instalment grid.
    ASSERT_EQ(j->Boletos().size(), 1);
    EXPECT_EQ(j->grdParcelas->rowCount(), 3);
    EXPECT_TRUE(j->btnImprimir->isEnabled());
    j->rbNenhum->setChecked(true);
    EXPECT_TRUE(j->Boletos().isEmpty()); // a new grouping empties the lists
    EXPECT_EQ(j->lblAgrupamento->text(), u"* Exibição de parcelas individuais"_s);
    EXPECT_FALSE(j->pnlParcelas->isVisible());
    EXPECT_FALSE(j->grdBoletos->isColumnHidden(9));
    j->btnPesquisarClick();
    // Ungrouped, the same three instalments give three boleto rows.
    EXPECT_EQ(j->grdBoletos->rowCount(), 3);
    EXPECT_TRUE(f.boxes.texts().isEmpty());
}

TEST(FrmEmiBoleto, UntickingEveryInstalmentZeroesTheRowAndTheRunRefusesIt)
{
    JanelaFixture f;
    auto j = f.janela();
    j->btnPesquisarClick();
    // The row is ticked first, so that the later unticked state is a result of clearing its
    // instalments and not just the initial state.
    j->grdBoletos->item(0, 0)->setCheckState(Qt::Checked);
    for (int i = 0; i < 3; ++i)
        j->grdParcelas->item(i, 0)->setCheckState(Qt::Unchecked);
    // The list entry and the grid must agree: value 0, not selected, box unticked. A zero value is
    // shown as an empty cell, not as "0,00".
    EXPECT_DOUBLE_EQ(j->Boletos().first().valor, 0);
    EXPECT_FALSE(j->Boletos().first().seleciona);
    EXPECT_EQ(j->grdBoletos->item(0, 0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(j->grdBoletos->item(0, 6)->text(), QString());
    j->btnImprimirClick();
    EXPECT_EQ(f.boxes.texts(),
              QStringList{u"Ana Souza, selecione pelo menos um boleto para emissão."_s});
    EXPECT_EQ(f.boletos(), 0);
}

TEST(FrmEmiBoleto, OneChosenBankAndWalletIssuesEveryTickedRowInOneBatch)
{
    JanelaFixture f;
    // With this parameter set to 'S', one bank and wallet is asked for and used for the whole run.
    f.db.exec(u"UPDATE CR_PARAMETROS SET DEF_BAN_CAR_BOLETOS = 'S'"_s);
    f.db.exec(u"UPDATE CB_CARCOB SET DESCRICAO = 'SIMPLES' WHERE COD_CAR = '18'"_s);
    // Counts how often the dialog is asked for; one question must serve all three ticked rows.
    int perguntas = 0;
    // Answers in the order a user would: bank, leaving the field so the wallets are loaded,
    // wallet, then generate. The result is read after btnGerarClick() because that call sets it.
    TfrmEmiBoleto::DefineEscolhaBancoCarteira([&](TfrmBolSelCart &d) {
        ++perguntas;
        d.edtBanco->setText(u"001"_s);
        d.edtBancoExit();
        // The wallet is found by prefix, because the list entries begin with the code and continue
        // with other text.
        d.cbbCmpCarteira->setCurrentIndex(d.cbbCmpCarteira->findText(u"18"_s, Qt::MatchStartsWith));
        d.btnGerarClick();
        return d.Resultado();
    });
    auto j = f.janela();
    j->rbNenhum->setChecked(true);
    j->btnPesquisarClick();
    // click() also emits clicked(), which setChecked() does not, so this behaves like a real
    // user's tick.
    j->chkSelecionarTodos->click();
    j->btnImprimirClick();
    EXPECT_EQ(perguntas, 1);
    EXPECT_TRUE(f.boxes.texts().isEmpty()) << f.boxes.texts().join(u'|').toStdString();
    // One batch holding three boletos, not three batches of one. The assertion is fatal because
    // the next line indexes the first batch.
    ASSERT_EQ(f.ry->impressos.size(), 1u);
    EXPECT_EQ(f.ry->impressos[0].ListadeBoletos.size(), 3u);
    EXPECT_EQ(f.bolIds(), (QList<qint64>{700, 701, 702}));
    EXPECT_EQ(f.nossoNumero("17"), 300);
    // the list is searched again: nothing left to issue
    EXPECT_TRUE(j->Boletos().isEmpty());
    EXPECT_FALSE(j->btnImprimir->isEnabled());
}

TEST(FrmBolSelCart, AsksTheBankAndGivesTheWalletCode)
{
    JanelaFixture f;
    // Has no WHERE clause, so every wallet gets the description.
    f.db.exec(u"UPDATE CB_CARCOB SET DESCRICAO = 'COBRANCA SIMPLES'"_s);
    TfrmBolSelCart d(f.db, 1);
    EXPECT_EQ(d.windowTitle(), u":: Emissão do Boleto ::"_s);
    // Generating without a bank and leaving the field with unknown bank 237 each give a message,
    // and neither produces a result.
    d.btnGerarClick();
    d.edtBanco->setText(u"237"_s);
    d.edtBancoExit();
    EXPECT_EQ(f.boxes.texts(),
              (QStringList{u"Informe o banco!"_s, u"Código Bancário não cadastrado"_s}));
    EXPECT_FALSE(d.Resultado().has_value());
    d.edtBanco->setText(u"001"_s);
    d.edtBancoExit();
    // Bank 001 offers two wallets and the first is preselected, so generating at once yields
    // wallet 17.
    ASSERT_EQ(d.cbbCmpCarteira->count(), 2);
    EXPECT_EQ(d.cbbCmpCarteira->currentIndex(), 0);
    d.btnGerarClick();
    ASSERT_TRUE(d.Resultado().has_value());
    EXPECT_EQ(d.Resultado()->banco, u"001"_s);
    EXPECT_EQ(d.Resultado()->carteira, u"17"_s);
}

TEST(FrmEmiBoleto, TheDueDateFilterAndTheCustomerCodeAreChecked)
{
    JanelaFixture f;
    auto j = f.janela();
    j->chkVenctParc->click();
    EXPECT_TRUE(j->dtpVencIni->isEnabled());
    // Both ends of the period start on the same day once the filter is ticked.
    EXPECT_EQ(j->dtpVencIni->date(), j->dtpVencFim->date());
    j->dtpVencIni->setDate(QDate(2024, 3, 10));
    j->dtpVencFim->setDate(QDate(2024, 3, 10));
    j->btnPesquisarClick(); // equal dates are a period of one day
    EXPECT_TRUE(f.boxes.texts().isEmpty());
    ASSERT_EQ(j->Boletos().size(), 1);
    // Only the instalment due on 10/03/2024 is left in the row, so its value is 100.
    EXPECT_DOUBLE_EQ(j->Boletos().first().valor, 100);
    // The start is now 11/03 and the end still 10/03, so the search is refused with a message.
    j->dtpVencIni->setDate(QDate(2024, 3, 11));
    j->btnPesquisarClick();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Data final deve ser maior ou igual a inicial."_s});
    // Clears the date message, so that the next comparison sees only what the customer field says.
    f.boxes.clear();
    j->edtCod_Cli->setText(u"404"_s);
    j->edtCod_CliExit();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Cliente não encontrado na base de dados !"_s});
    j->edtCod_Cli->setText(u"10"_s);
    // A known code fills in the trade name when the field is left; the unknown 404 above gave a
    // message instead.
    j->edtCod_CliExit();
    EXPECT_EQ(j->dbeNome_Fantasia->text(), u"BOM PRECO"_s);
}
