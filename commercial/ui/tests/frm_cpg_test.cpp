/*
 * Drives the payment-term window through listing, searching, creating, changing and deleting terms
 * with their instalments and collection rows. The test class gives each test a new database,
 * company 1 and user 7 with full rights; a test seeds what it needs, opens the window and works
 * through its actions and datasets. Instalment and collection edits gather in the datasets and
 * reach the tables when actSalvar runs, so many tests check both sides: the dataset state and the
 * stored rows. The user and company live in a process-wide context, which the test class resets
 * when it is destroyed.
 */
#include "commercial/commercial_schema.h"
#include "commercial/frm_cpg_rules.h"
#include "commercial/ui/commercial_windows.h"
#include "commercial/ui/frm_cpg.h"
#include "commercial/ui/tests/page_image.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/ui/form_registry.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::commercial;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

// Decodes UTF-8, so accented literals compare equal to the texts the window shows.
QString s(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// Extra tables created next to the registered schemas. The last three supply banks, portfolios and
// price lists; the others hold a payment-term column and stay empty in these tests, so the term
// refused for deletion is in use through TCLIENTES alone.
const char *const guardTables = R"(
CREATE TABLE TFORNECEDOR (COD_EMP INTEGER NOT NULL, COD_FORN INTEGER NOT NULL, CPG INTEGER,
  PRIMARY KEY (COD_EMP, COD_FORN));
CREATE TABLE CR_TITULO (COD_EMP INTEGER NOT NULL, NUM_TIT INTEGER NOT NULL, COD_PAGTO INTEGER,
  PRIMARY KEY (COD_EMP, NUM_TIT));
CREATE TABLE PV_PEDIDO (COD_EMP INTEGER NOT NULL, COD_PED INTEGER NOT NULL, COD_PAGTO INTEGER,
  PRIMARY KEY (COD_EMP, COD_PED));
CREATE TABLE NF_LANC (COD_EMP INTEGER NOT NULL, NUM_NF INTEGER NOT NULL, CPG INTEGER,
  PRIMARY KEY (COD_EMP, NUM_NF));
CREATE TABLE PDAS_CONFIG (COD_EMP INTEGER NOT NULL, COD_PAGTO_CONTRA_PARTIDA_CRED INTEGER,
  PRIMARY KEY (COD_EMP));
CREATE TABLE TCONFIG_ECOMM (COD_EMP INTEGER NOT NULL, COD_DIV INTEGER NOT NULL,
  COD_CPG_PDR INTEGER, PRIMARY KEY (COD_EMP, COD_DIV));
CREATE TABLE CE_MOVIM (COD_EMP INTEGER NOT NULL, NUM_MOV INTEGER NOT NULL, CPG INTEGER,
  PRIMARY KEY (COD_EMP, NUM_MOV));
CREATE TABLE CB_BANCOB (COD_EMP INTEGER NOT NULL, COD_BAN VARCHAR(3) NOT NULL, NOME VARCHAR(30),
  PRIMARY KEY (COD_EMP, COD_BAN));
CREATE TABLE CB_CARCOB (COD_EMP INTEGER NOT NULL, COD_BAN VARCHAR(3) NOT NULL,
  COD_CAR VARCHAR(3) NOT NULL, DESCRICAO VARCHAR(40), PRIMARY KEY (COD_EMP, COD_BAN, COD_CAR));
CREATE TABLE VD_LISTAPRECO (COD_EMP INTEGER NOT NULL, COD_LSTPRC VARCHAR(10) NOT NULL,
  DESCRICAO VARCHAR(40), PRIMARY KEY (COD_EMP, COD_LSTPRC));
)";

// Owns one shown payment-term window for the length of a scope. Declared inside a test, it is
// destroyed before the database of the test class, which the form still refers to.
struct Window {
    // Becomes null if the form is destroyed by other means, and deleting null does nothing.
    QPointer<TfrmCPG> form;
    explicit Window(db::Database &db) : form(new TfrmCPG(db))
    {
        form->resize(1280, 720);
        form->show();
    }
    ~Window() { delete form.data(); }
    TfrmCPG *operator->() const { return form.data(); }
};

// Shared ground for the tests. GoogleTest builds a new object for each one, so rows, rights and
// scripted answers do not carry over.
struct TfrmCPGTest : ::testing::Test {
    TestDatabase t{{app::registerAppSchema, registerCommercialSchema}, s(guardTables)};
    db::Database &db = t.db();
    ScriptedMessages boxes;

    TfrmCPGTest()
    {
        db::TRyApplicationContextUserData user;
        user.userCode = 7;
        user.companyCode = 1;
        db::TRyApplicationContext::SetUserData(user);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        // Full rights are the starting point; a test that needs fewer calls grant again.
        grant("S", "S", "S");
        // Branch 1, bank 001 and its portfolio 17 are the entries the collection tests choose, and
        // the price list gives the activation test something to add to.
        db.exec(s("INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, "
                  "'DISTRIBUIDORA EXEMPLO LTDA')"));
        db.exec(s("INSERT INTO CB_BANCOB (COD_EMP, COD_BAN, NOME) VALUES (1, '001', 'BANCO DO "
                  "BRASIL')"));
        db.exec(s("INSERT INTO CB_CARCOB (COD_EMP, COD_BAN, COD_CAR, DESCRICAO) VALUES (1, '001', "
                  "'17', 'SIMPLES')"));
        db.exec(s("INSERT INTO VD_LISTAPRECO (COD_EMP, COD_LSTPRC, DESCRICAO) VALUES (1, '1', "
                  "'TABELA PADRÃO')"));
    }
    ~TfrmCPGTest() override { db::TRyApplicationContext::ResetForTesting(); }

    void grant(const char *incluir, const char *alterar, const char *excluir)
    {
        // The old row is removed first, so each call replaces the rights instead of adding a
        // second row for the same menu item. Principal, 1, 1 is the item the window itself
        // reports.
        db.exec(s("DELETE FROM TUSUARIOS_MENU"));
        db.exec(s("INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                  " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 7, 'Principal', 1, 1, ?, ?, ?)"),
                {s(incluir), s(alterar), s(excluir)});
    }
    // Writes the term's header only. Tests that need stored instalments insert them into
    // TCPG_ITENS themselves.
    void addTerm(int company, int code, const char *description)
    {
        db.exec(s("INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO, PARCELAS, INTERVALO,"
                  " NFE_INDICADOR_PAG, TIPO_VENCIMENTO) VALUES (?, ?, ?, 1, 30, '1', 0)"),
                {company, code, s(description)});
    }
    // Returns the first value of any query as a number, so it also reads a single column. A null
    // comes back as 0.
    int count(const QString &sql) { return db.scalar(sql).toInt(); }

    // Types over the old text. Focus never leaves the field here, so editingFinished is sent by
    // hand to make the window take the value in.
    static void type(QLineEdit *edit, const QString &text)
    {
        edit->clear();
        QTest::keyClicks(edit, text);
        Q_EMIT edit->editingFinished();
    }
    static void choose(QComboBox *box, const QVariant &code)
    {
        // The data value must be in the list: findData gives -1 for an unknown one, and the box
        // would end up with no selection.
        const int i = box->findData(code);
        box->setCurrentIndex(i);
        // Setting the index from code does not send activated, which Qt keeps for a user's choice,
        // so it is sent here.
        Q_EMIT box->activated(i);
    }
    // Novo with a description, the typed count and interval, and the payment indicator.
    static void newTerm(Window &w, const char *description, const char *count, const char *interval)
    {
        w->actNovo->trigger();
        QTest::keyClicks(w->dbeDescricao, s(description));
        // The interval goes in before the count, so both are known when the count is committed and
        // the instalments can carry the right days.
        type(w->dbeIntervalo, s(interval));
        type(w->dbeParcelas, s(count));
        choose(w->dbcbbIndicadorPag, s("1"));
    }
};

} // namespace

TEST_F(TfrmCPGTest, RegisteredAndAnswersTheDataModuleWhileOpen)
{
    registerCommercialWindows();
    EXPECT_TRUE(isFormClassRegistered(s("TfrmCPG")));
    {
        // The inner block destroys the window at its closing brace, so the check after it sees the
        // state with no window open.
        Window w(db);
        EXPECT_EQ(w->windowTitle(), s(":: Condição de Pagamento ::"));
        EXPECT_EQ(w->sistema(), s("Principal"));
        EXPECT_EQ(w->menu(), 1);
        EXPECT_EQ(w->item(), 1);
        EXPECT_TRUE(paymentTermWindowOpen());
        // Passing false swaps the two instalment buttons of the open window: saving becomes
        // possible and changing does not.
        HabilitaEdicaoParcelasNaJanelaAberta(false);
        EXPECT_TRUE(w->btnSalvarParcela->isEnabled());
        EXPECT_FALSE(w->btnAlterarParcela->isEnabled());
    }
    EXPECT_FALSE(paymentTermWindowOpen());
}

TEST_F(TfrmCPGTest, ListShowsTheCurrentCompanyOnly)
{
    // One term for each of two companies. The context says company 1, so the second must stay out
    // of the list.
    addTerm(1, 1, "A VISTA");
    addTerm(2, 2, "OUTRA EMPRESA");
    Window w(db);
    EXPECT_EQ(w->cpg().RecordCount(), 1);
    EXPECT_EQ(w->cpg().FieldByName(s("DESCRICAO")).AsString(), s("A VISTA"));
}

TEST_F(TfrmCPGTest, SearchByTheChosenColumn)
{
    addTerm(1, 1, "A VISTA");
    addTerm(1, 2, "30 DIAS");
    addTerm(1, 3, "30/60 DIAS");
    Window w(db);
    // Searching by likeness, "30" finds both "30 DIAS" and "30/60 DIAS" in the description.
    w->ckbPorSemelhanca->setChecked(true);
    QTest::keyClicks(w->edtTxtPesquisa, s("30"));
    EXPECT_EQ(w->cpg().RecordCount(), 2);
    w->ckbPorSemelhanca->setChecked(false);
    w->rdbOpc1->setChecked(true);
    w->edtTxtPesquisa->clear();
    // The search by code takes digits only: the x is dropped while typing and 2 remains, which
    // finds one term.
    QTest::keyClicks(w->edtTxtPesquisa, s("x2"));
    EXPECT_EQ(w->edtTxtPesquisa->text(), s("2"));
    ASSERT_EQ(w->cpg().RecordCount(), 1);
    EXPECT_EQ(w->cpg().FieldByName(s("DESCRICAO")).AsString(), s("30 DIAS"));
}

TEST_F(TfrmCPGTest, SavesANewTermWithItsGeneratedInstalments)
{
    // With 98 as the highest code the new term is expected under 100, so 99 is passed over.
    addTerm(1, 98, "ANTIGO");
    Window w(db);
    newTerm(w, "30/60/90", "3", "30");
    // The instalments exist in the dataset as soon as the count is committed, before anything is
    // saved.
    EXPECT_EQ(w->itens().RecordCount(), 3);
    w->actSalvar->trigger();
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u'\n').toStdString();
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM TCPG WHERE COD_PAGTO = 100 AND DESCRICAO = "
                      "'30/60/90' AND DESCRICAO_MEIODEPAGAMENTO = '30/60/90'")),
              1);
    // Three instalments fall due after 30, 60 and 90 days, each with 100 / 3 cut to 33.33. Their
    // sum of 99.99 is accepted.
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM TCPG_ITENS WHERE COD_PAGTO = 100 AND "
                      "INTERVALO = PARCELA * 30 AND PERC_PARCELA = 33.33")),
              3);
    EXPECT_EQ(w->statusText(), s("Gravado"));
    EXPECT_EQ(w->cpg().FieldByName(s("COD_PAGTO")).AsInteger(), 100);
}

TEST_F(TfrmCPGTest, WeekdayTermNeedsMultiplesOf7)
{
    Window w(db);
    // An interval of 10 is not a multiple of 7, so it cannot always land on the same weekday.
    newTerm(w, "SEMANAL", "1", "10");
    w->rdbDiaSemana->click();
    EXPECT_FALSE(w->lblDicaVencimento->text().isEmpty());
    // The instalment is changed through its dataset, and Post keeps the change there without
    // writing it to the table.
    w->itens().First();
    w->itens().Edit();
    w->itens().FieldByName(s("DIA_SEMANA_VENC")).SetValue(2);
    w->itens().Post();
    w->actSalvar->trigger();
    EXPECT_EQ(boxes.texts(), QStringList{s("Intervalo de dias para vencimento baseado no dia da "
                                           "semana deve ser múltiplo de 7!")});
    // A refused save leaves the new term open, so it can be corrected and saved again, as happens
    // below with 14 days.
    EXPECT_EQ(w->cpg().State(), db::DatasetState::Insert);
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM TCPG")), 0);

    boxes.clear();
    w->itens().Edit();
    w->itens().FieldByName(s("INTERVALO")).SetValue(14);
    w->itens().Post();
    w->actSalvar->trigger();
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u'\n').toStdString();
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM TCPG_ITENS WHERE INTERVALO = 14 AND "
                      "DIA_SEMANA_VENC = 2")),
              1);
}

TEST_F(TfrmCPGTest, SharesAbove100PercentAreRefusedWithNothingWritten)
{
    Window w(db);
    newTerm(w, "12X", "12", "30");
    ASSERT_EQ(w->itens().RecordCount(), 12);
    // Twelve shares of 13.33 make 159.96, well over 100. Each row is posted so that the sum sees
    // the new value.
    for (w->itens().First(); !w->itens().Eof(); w->itens().Next()) {
        w->itens().Edit();
        w->itens().FieldByName(s("PERC_PARCELA")).SetValue(13.33);
        w->itens().Post();
    }
    w->actSalvar->trigger();
    EXPECT_EQ(boxes.texts(), QStringList{s("A soma dos percentuais das parcelas da condição de "
                                           "pagamento ultrapassa 100%.")});
    EXPECT_EQ(w->pgcCadastro->currentWidget(), w->tbsPrincipal);
    EXPECT_EQ(w->cpg().State(), db::DatasetState::Insert);
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM TCPG")), 0);
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM TCPG_ITENS")), 0);
}

TEST_F(TfrmCPGTest, AFailedInstalmentWriteLeavesNothingAndStaysInEdit)
{
    Window w(db);
    newTerm(w, "FALHA", "2", "30");
    w->pgcCadastro->setCurrentWidget(w->tbsParamBoletos);
    // Adds a collection row as well, so the failure below has to undo three kinds of rows: term,
    // instalments and collection.
    w->btnAdicionarBoleto->click();
    choose(w->dblckFilial, 1);
    choose(w->dblckBanco, s("001"));
    w->cobranca().FieldByName(s("COD_CAR")).SetValue(s("17"));
    w->btnSalvarBoleto->click();
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u'\n').toStdString();
    // An instalment already stored under the code the term will get.
    db.exec(s("INSERT INTO TCPG_ITENS (COD_EMP, COD_PAGTO, PARCELA) VALUES (1, 1, 2)"));
    // TCPG is empty, so the term gets code 1 and its instalment 2 meets the row just stored.
    // Whatever was written before that clash must be taken back.
    w->actSalvar->trigger();
    EXPECT_EQ(boxes.count(), 1);
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM TCPG")), 0);
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM TCPG_COBRANCA")), 0);
    EXPECT_EQ(w->cpg().State(), db::DatasetState::Insert);
    EXPECT_EQ(w->dbeDescricao->text(), s("FALHA"));
    // Both datasets still report their rows as changed (two instalments and one collection row),
    // so another save would write them again without retyping. Marking them as saved before the
    // whole write succeeds would lose them.
    EXPECT_EQ(w->itens().ChangeCount(), 2);
    EXPECT_EQ(w->cobranca().ChangeCount(), 1);
}

TEST_F(TfrmCPGTest, DeleteIsRefusedForATermInUseAndOtherwiseTakesItsInstalments)
{
    addTerm(1, 5, "USADO");
    addTerm(1, 6, "LIVRE");
    db.exec(s("INSERT INTO TCPG_ITENS (COD_EMP, COD_PAGTO, PARCELA) VALUES (1, 6, 1)"));
    // This customer uses term 5, which is what blocks its deletion. Term 6 has an instalment but
    // no customer.
    db.exec(s("INSERT INTO TCLIENTES (COD_EMP, COD_CLI, CPG) VALUES (1, 1, 5)"));
    Window w(db);
    // Deletion acts on the current row, so the right term has to be located first.
    ASSERT_TRUE(w->cpg().Locate(s("COD_PAGTO"), 5));
    w->actExcluir->trigger();
    // The refusal is the only message: a term in use is turned down without asking for
    // confirmation.
    EXPECT_EQ(boxes.texts(), QStringList{s("Existe um cliente vinculado à essa condição de "
                                           "pagamento! Exclusão não permitida!")});
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM TCPG WHERE COD_PAGTO = 5")), 1);

    boxes.clear();
    ASSERT_TRUE(w->cpg().Locate(s("COD_PAGTO"), 6));
    // Queued ahead of the trigger, as the confirmation is answered while the action runs.
    boxes.answerYes();
    w->actExcluir->trigger();
    EXPECT_EQ(boxes.texts(), QStringList{s("Deseja realmente excluir este registro?")});
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM TCPG WHERE COD_PAGTO = 6")), 0);
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM TCPG_ITENS WHERE COD_PAGTO = 6")), 0);
    EXPECT_EQ(w->statusText(), s("Excluido"));
}

TEST_F(TfrmCPGTest, RightWithdrawnAfterOpeningIsRefusedOnSave)
{
    Window w(db);
    newTerm(w, "SEM DIREITO", "1", "30");
    // The window opened with the right to include and the new term is already typed. The refusal
    // shows that the save reads the rights again instead of relying on what held at opening.
    grant("N", "S", "S");
    w->actSalvar->trigger();
    EXPECT_EQ(boxes.count(), 1);
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM TCPG")), 0);
    // The typed term stays open after the refusal.
    EXPECT_EQ(w->cpg().State(), db::DatasetState::Insert);
}

TEST_F(TfrmCPGTest, InstalmentGridContextMenuEditsAndSavesLikeTheButtons)
{
    addTerm(1, 5, "30 DIAS");
    db.exec(s("INSERT INTO TCPG_ITENS (COD_EMP, COD_PAGTO, PARCELA, INTERVALO, PERC_PARCELA)"
              " VALUES (1, 5, 1, 30, 100)"));
    Window w(db);
    w->pgcPrincipal->setCurrentWidget(w->tbsDetalhe);
    const QList<QAction *> menu = w->dbgParcelas->actions();
    ASSERT_EQ(menu.size(), 2);
    EXPECT_EQ(menu[0]->text(), s("Editar Parcela..."));
    EXPECT_EQ(menu[1]->text(), s("Salvar Alterações..."));
    EXPECT_EQ(w->dbgParcelas->contextMenuPolicy(), Qt::ActionsContextMenu);

    // Editing an instalment also puts its term in edit, as the main save works from the term.
    w->actEditarParcela->trigger();
    EXPECT_EQ(w->cpg().State(), db::DatasetState::Edit);
    EXPECT_EQ(w->itens().State(), db::DatasetState::Edit);
    EXPECT_TRUE(w->btnSalvarParcela->isEnabled());
    w->itens().FieldByName(s("INTERVALO")).SetValue(28);
    // This posts the instalment to its dataset only; the table receives the 28 days from actSalvar
    // further down.
    w->actSalvarParcela->trigger();
    EXPECT_EQ(w->itens().State(), db::DatasetState::Browse);
    EXPECT_TRUE(w->btnAlterarParcela->isEnabled());
    // Saving from the menu while no instalment is edited does nothing.
    EXPECT_FALSE(w->btnSalvarParcela->isEnabled());
    w->actSalvarParcela->trigger();
    w->actSalvar->trigger();
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u'\n').toStdString();
    // Used here to read the stored interval itself, not a number of rows.
    EXPECT_EQ(count(s("SELECT INTERVALO FROM TCPG_ITENS WHERE COD_PAGTO = 5")), 28);
}

TEST_F(TfrmCPGTest, ActivationRefreshesThePriceListsAndKeepsAnEditedTermsInstalments)
{
    addTerm(1, 5, "30 DIAS");
    db.exec(s("INSERT INTO TCPG_ITENS (COD_EMP, COD_PAGTO, PARCELA, INTERVALO, PERC_PARCELA)"
              " VALUES (1, 5, 1, 30, 100)"));
    Window w(db);
    w->pgcPrincipal->setCurrentWidget(w->tbsDetalhe);
    // This price list and the instalment after it are written behind the open window, so it can
    // learn of them only by reading again.
    db.exec(s("INSERT INTO VD_LISTAPRECO (COD_EMP, COD_LSTPRC, DESCRICAO) VALUES (1, '2', "
              "'ATACADO')"));
    db.exec(s("INSERT INTO TCPG_ITENS (COD_EMP, COD_PAGTO, PARCELA, INTERVALO, PERC_PARCELA)"
              " VALUES (1, 5, 2, 60, 0)"));
    // Called directly, so the test does not depend on the desktop giving the window focus.
    w->FormActivate();
    EXPECT_GE(w->dblckListaPreco->findData(s("2")), 0);
    EXPECT_EQ(w->itens().RecordCount(), 2); // a browsing term's instalments are read again

    w->btnAlterarParcelaClick();
    w->itens().FieldByName(s("INTERVALO")).SetValue(45);
    w->btnSalvarParcelaClick();
    // A third instalment now exists in the table, but the term has an unsaved change. The count
    // must stay at 2, because reading again would throw away the 45 days entered above.
    db.exec(s("INSERT INTO TCPG_ITENS (COD_EMP, COD_PAGTO, PARCELA, INTERVALO, PERC_PARCELA)"
              " VALUES (1, 5, 3, 90, 0)"));
    w->FormActivate();
    EXPECT_EQ(w->itens().RecordCount(), 2);
    EXPECT_TRUE(w->itens().UpdatesPending());
}

TEST_F(TfrmCPGTest, EnteringThePortfolioChoiceListsTheBanksCurrentPortfolios)
{
    addTerm(1, 5, "30 DIAS");
    Window w(db);
    w->pgcPrincipal->setCurrentWidget(w->tbsDetalhe);
    w->actAlterar->trigger();
    w->pgcCadastro->setCurrentWidget(w->tbsParamBoletos);
    w->btnAdicionarBoletoClick();
    w->cobranca().FieldByName(s("COD_BAN")).SetValue(s("001"));
    // Added after the bank was chosen, so a list filled at that moment would lack portfolio 18.
    // Finding it shows that entering the field reads the portfolios again.
    db.exec(s("INSERT INTO CB_CARCOB (COD_EMP, COD_BAN, COD_CAR, DESCRICAO) VALUES (1, '001', "
              "'18', 'REGISTRADA')"));
    QFocusEvent entra(QEvent::FocusIn);
    // The focus event goes straight to the box, so the result does not depend on which window is
    // active.
    QCoreApplication::sendEvent(w->dblckCarteira, &entra);
    EXPECT_EQ(w->dblckCarteira->count(), 3); // empty, 17 and 18
    EXPECT_GE(w->dblckCarteira->findData(s("18")), 0);
}

// The collection-portfolio wizard shows the window as a borderless page without its bottom
// bars and asks whether a term is still being edited before leaving the page.
TEST_F(TfrmCPGTest, WorksEmbeddedAsABorderlessPage)
{
    addTerm(1, 5, "30 DIAS");
    QWidget page;
    page.resize(1280, 720);
    // The page is the parent and destroys the window with itself, so no delete is needed here.
    auto *embedded = new TfrmCPG(db, &page);
    // Replacing the flags makes the form an ordinary child instead of a window of its own, so
    // page.show() displays it with the page.
    embedded->setWindowFlags(Qt::Widget | Qt::FramelessWindowHint);
    embedded->tblBottom->hide();
    embedded->stbPrincipal->hide();
    embedded->setGeometry(page.rect());
    page.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(embedded->isVisible());
    EXPECT_EQ(embedded->cpg().RecordCount(), 1);
    embedded->actNovo->trigger();
    // browseMode() turns false as soon as a new term is begun and true again once it is cancelled,
    // and an untouched term is cancelled without a question.
    EXPECT_FALSE(embedded->browseMode());
    embedded->actCancelar->trigger();
    EXPECT_TRUE(embedded->browseMode());
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u'\n').toStdString();
}

TEST_F(TfrmCPGTest, Picture)
{
    addTerm(1, 1, "A VISTA");
    Window w(db);
    newTerm(w, "30/60/90 DIAS", "3", "30");
    // Lets the generated instalments and the layout settle before the picture is compared.
    QCoreApplication::processEvents();
    tarvo::testing::confereJanela(w.form, s("frm_cpg"));
    w->pgcCadastro->setCurrentWidget(w->tbsParamBoletos);
    w->btnAdicionarBoleto->click();
    QCoreApplication::processEvents();
    tarvo::testing::confereJanela(w.form, s("frm_cpg_boletos"));
}
