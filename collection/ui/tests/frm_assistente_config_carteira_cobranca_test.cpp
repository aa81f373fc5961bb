/*
 * Drives the portfolio wizard page by page, as a clerk would, against a test database. A fixture
 * logs in user Ana of company 1, opens the window and offers helpers that walk a new portfolio up
 * to a given page; the message boxes are scripted, so answers are queued before the click that
 * asks. The pages only gather values: the Next of the FIDC page, page 8, is what writes a new
 * portfolio. The tests before that point expect no row, and those after it follow the saved
 * portfolio through payment terms, test boletos, remittance, e-mail and return. Modal windows are
 * replaced by callbacks that inspect them.
 */
#include "collection/ui/frm_assistente_config_carteira_cobranca.h"
#include "collection/ui/assistente_carteira_homologacao.h"

#include "collection/carteira_cobranca.h"
#include "collection/ui/cobrebem_windows.h"
#include "collection/ui/collection_windows.h"
#include "collection/ui/frm_carteira_cobranca.h"
#include "collection/ui/frm_texto_livre_boleto.h"
#include "commercial/ui/frm_cpg.h"
#include "framework/app/rights.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/report_template.h"
#include "framework/report/ui/report_designer.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/ui/file_picker.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/frm_ajuda.h"
#include "collection/tests/carteira_fixture.h"
#include "receivables/ui/tests/janela_modal_teste.h"
#include "receivables/ui/receivables_windows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolBar>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::receivables;
using namespace Qt::StringLiterals;

namespace {

using Janela = TfrmAssistenteConfigCarteiraCobranca;

// Finds the radio button by its "valor" property, not its caption, and clicks it so the window's
// own handlers run. A value that no button carries changes nothing and raises no failure here.
void escolhe(QGroupBox *g, const QString &valor)
{
    for (QRadioButton *r : g->findChildren<QRadioButton *>())
        if (r->property("valor").toString() == valor)
            r->click();
}

// Chooses by the item's data, not its text. A value not in the list gives index -1, which leaves
// the combo box with nothing selected.
void escolheDado(QComboBox *c, const QVariant &valor)
{
    c->setCurrentIndex(c->findData(valor));
}

// The wizard open on its start page, with user Ana logged in to company 1. It is opened once in
// the constructor, so rows a test inserts afterwards are seen only by what the window reads later,
// such as the list filled when editing is chosen.
struct WizardFixture : tarvo::receivables::testing::CarteiraFixture {
    tarvo::testing::ScriptedMessages boxes;
    std::unique_ptr<Janela> w;

    WizardFixture()
    {
        // The connection, company and user are set before the window is created, since it runs in
        // that context; the user's name also appears in its questions.
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = usuarioAna;
        user.name = u"Ana Souza"_s;
        user.nickname = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(user);
        abre();
    }
    ~WizardFixture()
    {
        // The window goes first, while the connection it uses is still in the context.
        w.reset();
        db::TRyApplicationContext::SetConnections(nullptr);
    }

    void abre()
    {
        w = std::make_unique<Janela>(db);
        // The unique_ptr owns the window. With delete-on-close left on, closing it would free it a
        // second time, and the tests could not ask a closed wizard whether it is visible.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
    }

    // From the start page to the bank data of a new portfolio of that engine.
    void novaAtePagina3(const QString &metodo)
    {
        // Start page, then method page, then bank data. An ASSERT in this helper ends only the
        // helper and not the test that called it, so the test runs on after a failure here.
        w->rbNova->click();
        ASSERT_TRUE(w->goNext());
        escolhe(w->rgMetodo, metodo);
        ASSERT_TRUE(w->goNext());
        ASSERT_EQ(w->currentId(), w->pagDadosBancarios);
    }

    void preenchePagina3(const QString &codigo = u"1"_s)
    {
        // With company 1, bank 341 and the code make up the key under which the saved portfolio is
        // read back. The collection type is left alone, so a new portfolio keeps the first one
        // offered, type 7.
        escolheDado(w->dblkcbbBanco, u"341"_s);
        w->edtCodigo->setText(codigo);
        w->edtDescricao->setText(u"CARTEIRA X"_s);
        w->edtNossoNumero->setText(u"1000"_s);
        w->edtAgencia->setText(u"0123"_s);
        w->edtConta->setText(u"45678"_s);
        w->edtCarteira->setText(u"109"_s);
    }

    // A new portfolio of that engine ("ACBR" unless told) filled up to the FIDC page.
    void novaAteFidc(const QStringList &opcoes = {}, const QString &metodo = u"ACBR"_s)
    {
        // Passes pages 3 to 7 and stops on page 8 without pressing its Next. As that Next is the
        // save, a test can still set the FIDC options or provoke a failure before anything is
        // written.
        novaAtePagina3(metodo);
        preenchePagina3();
        ASSERT_TRUE(w->goNext());
        ASSERT_TRUE(w->goNext()); // layout: the defaults pass
        ASSERT_EQ(w->currentId(), w->pagConfigAdicionais);
        for (const QString &o : opcoes) {
            // Each click adds an empty row at the end of the grid, so the text goes into the last
            // row and the options keep the order given, duplicates included.
            w->btnAdicionar->click();
            w->grdDadosAdicionais->item(w->grdDadosAdicionais->rowCount() - 1, 0)->setText(o);
        }
        ASSERT_TRUE(w->goNext());
        ASSERT_TRUE(w->goNext()); // cash and banks: nothing chosen
        // The paths need not exist: they are stored as text, and no file is written to them on the
        // way to the save.
        w->edtDirRemessa->setText(u"/rem"_s);
        w->edtDirRetorno->setText(u"/ret"_s);
        w->edtDirLogo->setText(u"/logo"_s);
        w->edtArqImpressao->setText(u"/boleto.fr3"_s);
        ASSERT_TRUE(w->goNext());
        ASSERT_EQ(w->currentId(), w->pagFidc);
    }
};

TEST(FrmAssistenteConfigCarteiraCobranca, OpensByClassNameDisablesTheMenuPagesAndFits)
{
    WizardFixture f;
    // The fixture's own window is closed first, so that the Instancia checked below can only be
    // the window opened by name.
    f.w.reset();
    registerReceivablesWindows();
    tarvo::collection::registerCollectionWindows();
    // Stands in for the program's main window: the wizard finds the "pgcMenu" tabs by object name,
    // disables them while it is open and enables them when it ends. It is declared before the
    // wizard's pointer, so it outlives the wizard.
    QWidget principal;
    auto &pgcMenu = *new QTabWidget(&principal);
    pgcMenu.setObjectName(u"pgcMenu"_s);
    principal.show();
    std::unique_ptr<QWidget> aberta(CriaFormPorNome(u"TfrmAssistenteConfigCarteiraCobranca"_s));
    ASSERT_TRUE(qobject_cast<Janela *>(aberta.get()));
    auto *w = static_cast<Janela *>(aberta.get());
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
    EXPECT_EQ(w->windowTitle(), u":: Assistente de Configuração de Carteira de Cobrança ::"_s);
    EXPECT_EQ(Janela::Instancia(), w);
    EXPECT_FALSE(pgcMenu.isEnabled());
    tarvo::testing::expectFitsClerkScreens(w, u"assistente-carteira-inicio"_s);
    w->rbNova->click();
    ASSERT_TRUE(w->goNext());
    escolhe(w->rgMetodo, u"ACBR"_s);
    for (const char *nome : {"dados-bancarios", "layout", "adicionais", "caixas", "diretorios"}) {
        // False moves without running the page's check, so the pages can be measured while still
        // empty. The five names follow the page order, starting right after the method page.
        ASSERT_TRUE(w->goTo(w->currentId() + 1, false));
        tarvo::testing::expectFitsClerkScreens(w, u"assistente-carteira-"_s + QLatin1String(nome));
    }
    // The cancel question is answered during the click, so the answer has to be queued beforehand.
    f.boxes.answerYes();
    w->cancelButton()->click();
    EXPECT_TRUE(pgcMenu.isEnabled());
    // The instance is cleared by the closing itself; the widget still exists here, held by the
    // unique_ptr.
    EXPECT_EQ(Janela::Instancia(), nullptr);
}

TEST(FrmAssistenteConfigCarteiraCobranca, EditingWithNothingChosenStaysOnTheStartPage)
{
    WizardFixture f;
    f.w->rbEditar->click();
    EXPECT_TRUE(f.w->cbbCarteira->isVisible());
    // No portfolio was inserted, so the list shown by the edit choice is empty and Next has
    // nothing to load.
    EXPECT_FALSE(f.w->goNext());
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Selecione a carteira de cobrança!"_s});
    EXPECT_EQ(f.w->currentId(), f.w->pagInicio);
}

TEST(FrmAssistenteConfigCarteiraCobranca, EditListsOnlyTheCompanysPortfoliosAndLoadsOne)
{
    WizardFixture f;
    f.insere(f.carteira(1, u"341"_s, u"1"_s, u"CARTEIRA X"_s, {u"A=1"_s}));
    // Belongs to company 2, so it must stay out of the list of company 1.
    f.insere(f.carteira(2, u"237"_s, u"2"_s, u"DA OUTRA"_s));
    f.w->rbEditar->click();
    ASSERT_EQ(f.w->cbbCarteira->count(), 1);
    EXPECT_EQ(f.w->cbbCarteira->itemText(0), u"CARTEIRA X"_s);
    // This Next loads the chosen portfolio and puts the wizard in edit state; the one after it
    // passes the method page and shows the bank data.
    ASSERT_TRUE(f.w->goNext());
    EXPECT_EQ(f.w->estado(), Janela::Estado::Edicao);
    ASSERT_TRUE(f.w->goNext());
    EXPECT_EQ(f.w->edtDescricao->text(), u"CARTEIRA X"_s);
    EXPECT_EQ(f.w->dblkcbbTipoCobranca->currentData().toInt(), 7);
    EXPECT_TRUE(f.w->btnIrBoletos->isVisible());
    // Editing never runs the code test: its own code passes.
    EXPECT_TRUE(f.w->goNext());
    EXPECT_TRUE(f.boxes.empty());
}

TEST(FrmAssistenteConfigCarteiraCobranca, CancelOnPage5OfANewPortfolioLeavesNoRow)
{
    WizardFixture f;
    f.novaAtePagina3(u"ACBR"_s);
    f.preenchePagina3();
    ASSERT_TRUE(f.w->goNext());
    ASSERT_TRUE(f.w->goNext());
    ASSERT_EQ(f.w->currentId(), f.w->pagConfigAdicionais);
    // The first cancel is answered No and must leave the wizard open, the second Yes and must
    // close it. That accounts for exactly two boxes.
    f.boxes.answerNo();
    f.w->cancelButton()->click();
    EXPECT_TRUE(f.w->isVisible());
    f.boxes.answerYes();
    f.w->cancelButton()->click();
    EXPECT_FALSE(f.w->isVisible());
    ASSERT_EQ(f.boxes.count(), 2);
    EXPECT_EQ(f.boxes.last().text, u"Ana Souza, deseja encerrar o Assistente? Todas as alterações "
                                   "feitas serão perdidas."_s);
    // Pages 3 and 4 were passed with valid data, yet nothing was stored, because a new portfolio
    // is written only on page 8.
    EXPECT_EQ(f.carteiras(), 0);
}

TEST(FrmAssistenteConfigCarteiraCobranca, WalletCodeIsMandatoryForTheOwnEnginesOnly)
{
    const struct {
        QString metodo;
        bool passa;
    } casos[] = {{u"ACBR"_s, false}, {u"Ry"_s, false}, {u"COBREBEM"_s, true}};
    // Each engine gets a fresh window and database, so marks and messages of one case cannot carry
    // over into the next.
    for (const auto &k : casos) {
        WizardFixture f;
        f.novaAtePagina3(k.metodo);
        f.preenchePagina3();
        f.w->edtCarteira->clear();
        EXPECT_EQ(f.w->goNext(), k.passa) << k.metodo.toStdString();
        // A missing mandatory field is shown by marks on the page and by the focus, never by a
        // message box.
        EXPECT_TRUE(f.boxes.empty()) << k.metodo.toStdString();
        if (k.passa) {
            EXPECT_EQ(f.w->currentId(), f.w->pagLayoutBoleto);
            continue;
        }
        EXPECT_EQ(f.w->currentId(), f.w->pagDadosBancarios);
        EXPECT_EQ(f.w->focusWidget(), f.w->edtCarteira);
        EXPECT_TRUE(ui::Wizard::showsErrorIndicator(f.w->edtCarteira));
        // The code is filled in and still marked: a failed check marks the mandatory fields as a
        // group, not just the empty one. The interest field is optional and stays unmarked.
        EXPECT_TRUE(ui::Wizard::showsErrorIndicator(f.w->edtCodigo));
        EXPECT_FALSE(ui::Wizard::showsErrorIndicator(f.w->edtJuros));
        EXPECT_EQ(f.w->edtCarteira->toolTip(), u"Campo obrigatório ou inconsistente"_s);
        EXPECT_TRUE(f.w->mandatoryLegend(f.w->pagDadosBancarios)->isVisible());
        // A passing check clears the marks.
        f.w->edtCarteira->setText(u"109"_s);
        EXPECT_TRUE(f.w->goNext());
        EXPECT_FALSE(ui::Wizard::showsErrorIndicator(f.w->edtCarteira));
    }
}

TEST(FrmAssistenteConfigCarteiraCobranca, CodeOfAnotherCompanysPortfolioIsRefused)
{
    WizardFixture f;
    // Differs from the new portfolio in company (2 against 1) and in bank (237 against 341); only
    // the code 9 is shared. The refusal shows that a code is unique over the whole base, not per
    // company or bank.
    f.insere(f.carteira(2, u"237"_s, u"9"_s, u"DA OUTRA"_s));
    f.novaAtePagina3(u"ACBR"_s);
    f.preenchePagina3(u"9"_s);
    EXPECT_FALSE(f.w->goNext());
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Código de carteira de cobrança já existente na base "
                                           "de dados! Informe outro código."_s});
    EXPECT_EQ(f.w->focusWidget(), f.w->edtCodigo);
}

TEST(FrmAssistenteConfigCarteiraCobranca, PageChecksShowTheirMessages)
{
    WizardFixture f;
    f.novaAtePagina3(u"ACBR"_s);
    f.preenchePagina3();
    ASSERT_TRUE(f.w->goNext());
    ASSERT_TRUE(f.w->goNext());
    // Ticking this one box is enough to have the page refused, and clearing it again is enough to
    // pass.
    f.w->chkMenosDespesa->setChecked(true);
    EXPECT_FALSE(f.w->goNext());
    EXPECT_EQ(f.boxes.last().text, u"O valor de despesa de cobrança, só pode ser creditado ou "
                                   "debitado.\nSelecionar apenas uma destas opções!"_s);
    f.w->chkMenosDespesa->setChecked(false);
    ASSERT_TRUE(f.w->goNext());
    ASSERT_EQ(f.w->currentId(), f.w->pagCaixasBancos);
    // An account without a holder is refused, although leaving both empty passes, as novaAteFidc
    // does on this page.
    escolheDado(f.w->dblkcbbConta, u"101"_s);
    EXPECT_FALSE(f.w->goNext());
    EXPECT_EQ(f.boxes.last().text, u"Informe o portador para utilizar a conta!"_s);
    EXPECT_EQ(f.w->currentId(), f.w->pagCaixasBancos);
    // The holders offered are the user's own.
    ASSERT_EQ(f.w->dblkcbbPortador->count(), 1);
    escolheDado(f.w->dblkcbbPortador, 5);
    EXPECT_TRUE(f.w->goNext());
}

TEST(FrmAssistenteConfigCarteiraCobranca, FidcWithAnotherEngineBlocksPage8)
{
    WizardFixture f;
    f.novaAteFidc();
    // The portfolio uses ACBR, and FIDC goes only with the Ry engine. The check comes before the
    // save, so the table stays empty.
    escolhe(f.w->rgFidc, u"S"_s);
    EXPECT_FALSE(f.w->goNext());
    EXPECT_EQ(f.boxes.last().text, u"Parâmetro Utiliza FIDC só pode ser utilizado para método de "
                                   "Geração modelo Ry!\nDesmarcar parâmetro!"_s);
    EXPECT_EQ(f.carteiras(), 0);
}

TEST(FrmAssistenteConfigCarteiraCobranca, SaveOnPage8WritesRowAndOptionsThenHostsThePaymentTerms)
{
    WizardFixture f;
    f.novaAteFidc({u"B=2"_s, u"A=1"_s});
    // The Next of page 8 writes the portfolio and its two options, then opens the payment terms
    // page.
    ASSERT_TRUE(f.w->goNext()) << f.boxes.texts().join(u" / "_s).toStdString();
    EXPECT_EQ(f.w->estado(), Janela::Estado::Gravado);
    EXPECT_EQ(f.carteiras(), 1);
    EXPECT_EQ(f.opcoes(), 2);
    // The key is company, bank and code, here the 341 and 1 typed by preenchePagina3.
    const CarteiraEditada c = *LeCarteiraCobranca(f.db, {1, u"341"_s, u"1"_s});
    EXPECT_EQ(c.campos.value(u"CARTEIRA"_s).toString(), u"109"_s);
    // Type 7 was never chosen on the page; it is the default of a new portfolio.
    EXPECT_EQ(c.campos.value(u"COD_TIPO_COBRANCA"_s).toInt(), 7);
    EXPECT_EQ(c.campos.value(u"DIRREMESSA"_s).toString(), u"/rem"_s);
    EXPECT_EQ(c.campos.value(u"NOVO_MODELO_CAP"_s).toString(), u"S"_s);
    ASSERT_EQ(f.w->currentId(), f.w->pagCondicaoPagamento);
    auto *cpg = qobject_cast<commercial::TfrmCPG *>(f.w->frmCPG.data());
    ASSERT_TRUE(cpg);
    // The payment terms form, a window of its own elsewhere, is embedded in the page. Its bottom
    // bar and status bar are hidden so that they do not compete with the wizard's.
    EXPECT_FALSE(cpg->isWindow());
    EXPECT_FALSE(cpg->tblBottom->isVisible());
    EXPECT_FALSE(cpg->stbPrincipal->isVisible());
    EXPECT_TRUE(cpg->isVisible());
    tarvo::testing::expectFitsClerkScreens(f.w.get(), u"assistente-carteira-cond-pagto"_s);

    // Back from the test-boleto page puts the saved portfolio in edit again.
    ASSERT_TRUE(f.w->goNext());
    ASSERT_EQ(f.w->currentId(), f.w->pagBoletosHomologacao);
    ASSERT_TRUE(f.w->goBack());
    EXPECT_EQ(f.w->estado(), Janela::Estado::Edicao);
}

TEST(FrmAssistenteConfigCarteiraCobranca, FailedSaveDisablesPage8sNextAndLeavesNoPortfolio)
{
    WizardFixture f;
    // The same option twice makes the writing of the options fail. The portfolio row must then go
    // as well, so both counts below are zero: the save is all or nothing.
    f.novaAteFidc({u"A=1"_s, u"A=1"_s});
    EXPECT_FALSE(f.w->goNext());
    ASSERT_EQ(f.boxes.count(), 1);
    EXPECT_TRUE(f.boxes.last().text.startsWith(
        u"Erro ao gravar Configurações Adicionais da Carteira de Cobrança no banco de dados!"_s));
    EXPECT_EQ(f.w->currentId(), f.w->pagFidc);
    // After a failed save Next is disabled, so the same save cannot be tried again by pressing it.
    EXPECT_FALSE(f.w->nextButton()->isEnabled());
    EXPECT_EQ(f.carteiras(), 0);
    EXPECT_EQ(f.opcoes(), 0);
}

TEST(FrmAssistenteConfigCarteiraCobranca, SaveWithoutTheRightIsRefused)
{
    WizardFixture f;
    f.direitos(false, true);
    // Without the right the pages can still be walked; the refusal comes only when page 8 tries to
    // save.
    f.novaAteFidc();
    EXPECT_FALSE(f.w->goNext());
    EXPECT_EQ(f.boxes.count(), 1);
    EXPECT_EQ(f.carteiras(), 0);
}

TEST(FrmAssistenteConfigCarteiraCobranca, ExportWritesTheFileOfTheChosenPortfolio)
{
    WizardFixture f;
    QTemporaryDir pasta;
    f.insere(f.carteira(1, u"341"_s, u"1"_s, u"CARTEIRA X"_s));
    f.w->rbExportar->click();
    ASSERT_TRUE(f.w->goNext());
    ASSERT_EQ(f.w->currentId(), f.w->pagExportar);
    // Next stays disabled until an export has succeeded, even after a folder was chosen.
    EXPECT_FALSE(f.w->nextButton()->isEnabled());
    f.w->btnExportar->click();
    EXPECT_EQ(f.boxes.last().text, u"Informe o diretório para gravação do arquivo!"_s);
    // The picker has to exist and hold its answer before the button is clicked, since the click
    // asks for the folder at once.
    ui::ScriptedFilePicker picker;
    picker.choose(pasta.path());
    f.w->findChild<QToolButton *>(u"btnDirExportar"_s)->click();
    EXPECT_EQ(f.w->edtDirExportar->text(), pasta.path());
    f.w->btnExportar->click();
    EXPECT_EQ(f.boxes.last().text, u"Arquivo exportado com sucesso!"_s);
    // The file takes its name from the portfolio's description.
    QFile arquivo(pasta.filePath(u"CARTEIRA X.txt"_s));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    // The line breaks are part of the comparison, so the two records must be whole lines and stand
    // next to each other. The portfolio was inserted without options, and its 04 record is empty.
    EXPECT_TRUE(arquivo.readAll().contains("\r\n04|\r\n05|0|\r\n"));
    EXPECT_TRUE(f.w->nextButton()->isEnabled());
    EXPECT_TRUE(f.w->goNext());
    EXPECT_EQ(f.w->currentId(), f.w->pagFim);
}

TEST(FrmAssistenteConfigCarteiraCobranca, ImportFillsANewPortfolioOnPage3)
{
    WizardFixture f;
    QTemporaryDir pasta;
    const QString ruim = pasta.filePath(u"BRADESCO.txt"_s);
    {
        // Closed at the end of the block, so the whole line is on disk when the wizard reads it.
        QFile a(ruim);
        ASSERT_TRUE(a.open(QIODevice::WriteOnly));
        // Names bank 237, which has no record in this company, so the import has to stop on its
        // page with a message.
        a.write("01|ACBR|237|1|BRADESCO|09|1|\r\n");
    }
    const QString bom = pasta.filePath(u"ITAU.txt"_s);
    {
        QFile a(bom);
        ASSERT_TRUE(a.open(QIODevice::WriteOnly));
        // The interest is written with a decimal comma, "1,5", and must come back as 1.5 from the
        // saved row. The 04 record carries the single option X=1.
        a.write("01|ACBR|341|5|ITAU IMPORTADA|109|77|7|||0999||8888||CED|CONV|1,5|2|3|DM|TR|"
                "|CNAB400|R|S|N|\r\n04|X=1|\r\n");
    }
    f.w->rbImportar->click();
    ASSERT_TRUE(f.w->goNext());
    ASSERT_EQ(f.w->currentId(), f.w->pagImportar);
    f.w->edtArqImportar->setText(ruim);
    f.w->btnImportar->click();
    EXPECT_EQ(f.boxes.last().text,
              u"Necessário realizar o cadastro do banco 237 antes de prosseguir!"_s);
    EXPECT_EQ(f.w->currentId(), f.w->pagImportar);

    f.w->edtArqImportar->setText(bom);
    f.w->btnImportar->click();
    // The first box is the refusal of the other file, so the comparison starts at the second.
    EXPECT_EQ(f.boxes.texts().mid(1),
              (QStringList{u"Arquivo importado com sucesso!"_s,
                           u"Você será direcionado ao início deste assistente para alguns ajustes, "
                           "caso necessário, e efetivação dos dados."_s}));
    ASSERT_EQ(f.w->currentId(), f.w->pagDadosBancarios);
    // The import jumps straight to page 3. There is no way back, and the bank is fixed by the
    // file, but the code can still be changed.
    EXPECT_FALSE(f.w->backButton()->isEnabled());
    EXPECT_EQ(f.w->edtDescricao->text(), u"ITAU IMPORTADA"_s);
    EXPECT_EQ(f.w->dblkcbbBanco->currentData().toString(), u"341"_s);
    EXPECT_FALSE(f.w->dblkcbbBanco->isEnabled());
    EXPECT_TRUE(f.w->edtCodigo->isEnabled());
    // The agency and the assignor code are not taken over from the file. The agency is typed
    // further down, while the assignor field is disabled and its column ends up null.
    EXPECT_TRUE(f.w->edtAgencia->text().isEmpty());
    EXPECT_TRUE(f.w->edtCodCedente->text().isEmpty());
    EXPECT_FALSE(f.w->edtCodCedente->isEnabled());
    EXPECT_EQ(f.w->carteiraAtual().opcoes, QStringList{u"X=1"_s});
    // So far the import lives only in the wizard; nothing is in the tables until page 8.
    EXPECT_EQ(f.carteiras(), 0);

    // Completed and saved on page 8, the import becomes a portfolio with its options.
    f.w->edtAgencia->setText(u"0123"_s);
    f.w->edtConta->setText(u"45678"_s);
    ASSERT_TRUE(f.w->goNext());
    EXPECT_EQ(f.w->currentId(), f.w->pagConfigAdicionais) << "the layout page is not on the route";
    ASSERT_TRUE(f.w->goNext());
    ASSERT_TRUE(f.w->goNext());
    f.w->edtDirRemessa->setText(u"/rem"_s);
    f.w->edtDirRetorno->setText(u"/ret"_s);
    f.w->edtDirLogo->setText(u"/logo"_s);
    f.w->edtArqImpressao->setText(u"/boleto.fr3"_s);
    ASSERT_TRUE(f.w->goNext());
    ASSERT_TRUE(f.w->goNext()) << f.boxes.texts().join(u" / "_s).toStdString();
    // After the save an imported portfolio goes directly to the end page, without the payment
    // terms and homologation pages.
    EXPECT_EQ(f.w->currentId(), f.w->pagFim);
    const CarteiraEditada c = *LeCarteiraCobranca(f.db, {1, u"341"_s, u"5"_s});
    EXPECT_EQ(c.campos.value(u"DESCRICAO"_s).toString(), u"ITAU IMPORTADA"_s);
    EXPECT_EQ(c.campos.value(u"AGENCIA"_s).toString(), u"0123"_s);
    EXPECT_DOUBLE_EQ(c.campos.value(u"VLR_JUROS"_s).toDouble(), 1.5);
    EXPECT_TRUE(c.campos.value(u"COD_CEDENTE"_s).isNull());
    EXPECT_EQ(c.campos.value(u"TIPO_COBRANCA"_s).toString(), u"R"_s);
    EXPECT_EQ(c.opcoes, QStringList{u"X=1"_s});
}

TEST(FrmAssistenteConfigCarteiraCobranca, F1OpensTheHelp)
{
    WizardFixture f;
    int ajudas = 0;
    // Replaces the modal run of the help window, which would otherwise block the test. The
    // callback counts in a local variable, so it is removed again before the check.
    TfrmTemplateAjuda::setModalRunner([&ajudas](TfrmTemplateAjuda &) { ++ajudas; });
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QCoreApplication::sendEvent(f.w.get(), &f1);
    f.w->button(QWizard::HelpButton)->click();
    TfrmTemplateAjuda::setModalRunner({});
    // One for the F1 key and one for the Help button.
    EXPECT_EQ(ajudas, 2);
}

} // namespace

namespace {

void tornaAdministrador(tarvo::receivables::testing::CarteiraFixture &f, int usuario)
{
    const app::MenuRoutine admin = app::administratorRight();
    // Deleted before it is inserted, so the helper works whether or not the fixture already has
    // this menu entry.
    f.db.exec(u"DELETE FROM TMENU WHERE SISTEMA = ? AND MENU = ? AND ITEM = ?"_s,
              {admin.system, admin.menu, admin.item});
    f.db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO) VALUES (?, ?, ?, 'Admin')"_s,
              {admin.system, admin.menu, admin.item});
    // Grants the right in company 1, the one the wizard runs in. Call it before the click that
    // asks for the right.
    f.db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, INCLUIR,"
              " ALTERAR, EXCLUIR) VALUES (1, ?, ?, ?, ?, 'S', 'S', 'S')"_s,
              {usuario, admin.system, admin.menu, admin.item});
}

// The wizard keeps the portfolio in no dataset: the collection dialog, opened by class name,
// gets the stored text and hands back what it closed with.
TEST(FrmAssistenteConfigCarteiraCobranca, DynamicTextGoesThroughTheCollectionDialog)
{
    WizardFixture f;
    // The dialog is created by class name, so its windows must be registered before the button is
    // clicked.
    collection::registerCarteiraCobrancaWindows();
    tornaAdministrador(f, WizardFixture::usuarioAna);
    f.novaAtePagina3(u"ACBR"_s);
    f.preenchePagina3();
    ASSERT_TRUE(f.w->goNext());
    // Counted before any text is typed, because two of the texts would change titles if they took
    // effect. The count at the end must be the same.
    const int titulos = f.count(u"SELECT COUNT(*) FROM CR_TITULO"_s);

    const QString filtro = u" FROM CR_TITULO TIT WHERE TIT.COD_EMP = :PCOD_EMP AND TIT.COD_DIV ="
                           " :PCOD_DIV AND TIT.TITULO = :PTITULO AND TIT.SERIE = :PSERIE AND"
                           " TIT.TIPO = :PTIPO"_s;
    const QString valida = u"SELECT TIT.TITULO"_s + filtro;
    const QString apaga = u"DELETE"_s + filtro;
    // Starts with UPDATE followed by a line break and holds the SELECT in a subquery. The expected
    // warning differs from the one for DELETE: it reports that running the instruction failed, not
    // that it holds invalid commands.
    const QString atualiza =
        u"UPDATE\nCR_TITULO SET TITULO = 0 WHERE EXISTS (SELECT 1"_s + filtro + u")"_s;
    // Each case opens on the text the one before kept.
    const struct {
        QString aberto;
        QString digitado;
        QString aviso; // the warning's reason; empty: kept without a question
    } casos[] = {
        {collection::TextoLivrePadrao(), valida, {}},
        {valida, apaga, u"Instrução contém comandos inválidos"_s},
        {apaga, atualiza, u"Ocorreu um erro ao executar a instrução."_s},
    };
    // The cases run on one wizard and depend on their order: the text kept by the first is what
    // the second must open with, and so on.
    for (const auto &c : casos) {
        f.boxes.clear();
        int abertos = 0;
        // Called in place of the modal run, with the dialog already filled. It refers to locals of
        // this round, hence its removal after the click. An ASSERT inside leaves only the
        // callback.
        Janela::setModalTextoDinamico([&](QDialog &d) {
            ++abertos;
            auto *dlg = qobject_cast<collection::TfrmTextoLivreBoleto *>(&d);
            ASSERT_TRUE(dlg);
            EXPECT_EQ(dlg->memValidacao->toPlainText(), c.aberto);
            dlg->memValidacao->setPlainText(c.digitado);
            if (!c.aviso.isEmpty()) {
                // No keeps it open; Yes keeps the text as typed
                f.boxes.answerNo();
                // Accepting asks whether to keep the text in spite of the warning. Answered No,
                // the dialog must not end as accepted; the later call, answered Yes, must.
                dlg->done(QDialog::Accepted);
                EXPECT_NE(dlg->result(), QDialog::Accepted);
                f.boxes.answerYes();
            }
            dlg->done(QDialog::Accepted);
            EXPECT_EQ(dlg->result(), QDialog::Accepted);
        });
        f.w->btnTextoDinamico->click();
        Janela::setModalTextoDinamico({});
        EXPECT_EQ(abertos, 1);
        EXPECT_EQ(f.w->carteiraAtual().campos.value(u"TEXTO_LIVRE_SQL"_s).toString(), c.digitado);
        if (c.aviso.isEmpty()) {
            EXPECT_TRUE(f.boxes.texts().isEmpty()) << c.digitado.toStdString();
        } else {
            // One box for the No and one for the Yes.
            ASSERT_EQ(f.boxes.count(), 2) << c.digitado.toStdString();
            EXPECT_TRUE(f.boxes.last().text.startsWith(u"Ana Souza, ATENÇÃO!\n\n"_s + c.aviso))
                << f.boxes.last().text.toStdString();
        }
    }
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_TITULO"_s), titulos);
}

TEST(FrmAssistenteConfigCarteiraCobranca, DynamicTextNeedsTheAdministrator)
{
    WizardFixture f;
    collection::registerCarteiraCobrancaWindows();
    f.novaAtePagina3(u"ACBR"_s);
    f.preenchePagina3();
    ASSERT_TRUE(f.w->goNext());
    // The button is shown to everyone who gets this far; the right is asked for only on the click,
    // and without it the dialog is never created.
    EXPECT_TRUE(f.w->btnTextoDinamico->isVisible());
    int abertos = 0;
    Janela::setModalTextoDinamico([&abertos](QDialog &) { ++abertos; });
    f.w->btnTextoDinamico->click();
    Janela::setModalTextoDinamico({});
    EXPECT_EQ(abertos, 0);
    EXPECT_EQ(f.boxes.last().text, SemDireitoTextoLivre());
}

} // namespace

namespace {

TEST(FrmAssistenteConfigCarteiraCobranca, FidcOfTheOwnEngineNeedsEveryFieldInOrder)
{
    WizardFixture f;
    f.novaAtePagina3(u"Ry"_s);
    // Jumps from page 3 to page 8 without checks, so nothing else has to be filled in; the test
    // calls ValidaFidc directly and saves nothing.
    ASSERT_TRUE(f.w->goTo(f.w->pagFidc, false));
    escolhe(f.w->rgFidc, u"S"_s);
    // The order of this list is the order in which the check reports. Each round expects the first
    // field still empty, with the focus on it, and fills it so that the next round reaches the
    // following one.
    const QList<std::pair<QLineEdit *, QString>> campos{
        {f.w->edtBeneficiario, u"beneficiário"_s}, {f.w->edtCnpjFidc, u"CNPJ"_s},
        {f.w->edtEnderecoFidc, u"endereço"_s},     {f.w->edtBairroFidc, u"bairro"_s},
        {f.w->edtCidadeFidc, u"cidade"_s},         {f.w->edtNumeroFidc, u"número"_s}};
    for (const auto &[campo, palavra] : campos) {
        EXPECT_FALSE(f.w->ValidaFidc());
        EXPECT_EQ(f.boxes.last().text, u"Parâmetro Utiliza FIDC marcado como SIM e "_s + palavra +
                                           u" em branco!\nImpossível salvar cadastro!"_s);
        EXPECT_EQ(f.w->focusWidget(), campo);
        campo->setText(u"X"_s);
    }
    EXPECT_FALSE(f.w->ValidaFidc());
    EXPECT_TRUE(f.boxes.last().text.contains(u" UF em branco!"_s));
    // The state is added and then chosen by position, so the test does not depend on which states
    // the list already offers.
    f.w->cbbUfFidc->addItem(u"SP"_s, u"SP"_s);
    f.w->cbbUfFidc->setCurrentIndex(f.w->cbbUfFidc->count() - 1);
    EXPECT_TRUE(f.w->ValidaFidc());
}

TEST(FrmAssistenteConfigCarteiraCobranca, TitleNumberSnapsBackWhileRouteGroupingIsOn)
{
    WizardFixture f;
    // With grouping by route switched on, choosing "S" for the title number is answered with a
    // warning and the value falls back to "N".
    f.db.exec(u"UPDATE CR_PARAMETROS SET HAB_AGRUPAMENTO_BOL_ROMCARGA = 'S'"_s);
    f.novaAtePagina3(u"ACBR"_s);
    f.w->goTo(f.w->pagConfigAdicionais, false);
    // Set first because the title number goes only with the new capture model, as the end of the
    // test shows.
    escolhe(f.w->rgNovoModeloCap, u"S"_s);
    escolhe(f.w->rgNumTitulo, u"S"_s);
    EXPECT_EQ(f.w->carteiraAtual().campos.value(u"NUM_TIT_BOLETO"_s).toString(), u"N"_s);
    EXPECT_TRUE(f.boxes.last().text.startsWith(u"ATENÇÃO! Não é possível utilizar este parâmetro "
                                               "na carteira como \"Sim\""_s));
    // Changed while the window is open, and the very next choice is accepted: the parameter is
    // read at each choice, not once at opening.
    f.db.exec(u"UPDATE CR_PARAMETROS SET HAB_AGRUPAMENTO_BOL_ROMCARGA = 'N'"_s);
    escolhe(f.w->rgNumTitulo, u"S"_s);
    EXPECT_EQ(f.w->carteiraAtual().campos.value(u"NUM_TIT_BOLETO"_s).toString(), u"S"_s);
    // The old capture model cannot go with it.
    escolhe(f.w->rgNovoModeloCap, u"N"_s);
    EXPECT_EQ(f.w->carteiraAtual().campos.value(u"NUM_TIT_BOLETO"_s).toString(), u"N"_s);
}

TEST(FrmAssistenteConfigCarteiraCobranca, OptionHelpTogglesTheCatalogueOverThePage)
{
    WizardFixture f;
    // The catalogue comes from the collection windows, so they are registered before its button is
    // used.
    collection::registerCobreBemWindows();
    collection::registerCollectionWindows();
    f.novaAtePagina3(u"ACBR"_s);
    f.w->goTo(f.w->pagConfigAdicionais, false);
    f.w->btnAjudaDadosAdic->click();
    ASSERT_TRUE(f.w->ajudaDadosAdicionais);
    EXPECT_TRUE(f.w->ajudaDadosAdicionais->isVisible());
    // It lies over the page at a fixed place, and the second click hides it again instead of
    // opening another.
    EXPECT_EQ(f.w->ajudaDadosAdicionais->geometry(), QRect(10, 80, 630, 420));
    EXPECT_GT(f.w->ajudaDadosAdicionais->findChild<QTableWidget *>()->rowCount(), 40);
    f.w->btnAjudaDadosAdic->click();
    EXPECT_FALSE(f.w->ajudaDadosAdicionais->isVisible());
}

TEST(FrmAssistenteConfigCarteiraCobranca, EndPageClosesOrStartsAgain)
{
    WizardFixture f;
    QTemporaryDir pasta;
    f.insere(f.carteira(1, u"341"_s, u"1"_s, u"CARTEIRA X"_s));
    f.w->rbExportar->click();
    ASSERT_TRUE(f.w->goNext());
    f.w->edtDirExportar->setText(pasta.path());
    // The export has to succeed first, otherwise Next stays disabled and the end page is not
    // reached this way.
    f.w->btnExportar->click();
    ASSERT_TRUE(f.w->goNext());
    ASSERT_EQ(f.w->currentId(), f.w->pagFim);
    EXPECT_TRUE(f.w->finishButton()->isVisible());
    // On the end page Finish stands alone: the route is over, with nothing left to go back to or
    // cancel.
    EXPECT_FALSE(f.w->backButton()->isVisible());
    EXPECT_FALSE(f.w->cancelButton()->isVisible());
    f.w->btnVoltarInicio->click();
    EXPECT_EQ(f.w->currentId(), f.w->pagInicio);
    EXPECT_FALSE(f.w->finishButton()->isVisible());
    EXPECT_TRUE(f.w->nextButton()->isVisible());
    // Starting again means choosing again: the option is clicked once more before Next.
    f.w->rbExportar->click();
    ASSERT_TRUE(f.w->goNext());
    ASSERT_TRUE(f.w->goTo(f.w->pagFim, false));
    // Counted here because the export has already shown a box of its own.
    const qsizetype antes = f.boxes.count();
    f.w->btnEncerrar->click();
    EXPECT_FALSE(f.w->isVisible());
    EXPECT_EQ(f.boxes.count(), antes) << "the end page closes without asking";
}

} // namespace

namespace {

TEST(FrmAssistenteConfigCarteiraCobranca, AdjustLayoutOpensThePrintFileInTheDesigner)
{
    WizardFixture f;
    QTemporaryDir pasta;
    f.novaAtePagina3(u"ACBR"_s);
    ASSERT_TRUE(f.w->goTo(f.w->pagDiretorios, false));
    EXPECT_TRUE(f.w->btnAjustarLayout->isVisible());
    f.w->edtArqImpressao->setText(pasta.filePath(u"nao_existe.fr3"_s));
    f.w->btnAjustarLayout->click();
    EXPECT_EQ(f.boxes.last().text, u"Arquivo de Impressão não localizado."_s);
    EXPECT_FALSE(f.w->findChild<report::ReportDesigner *>());

    const QString caminho = pasta.filePath(u"boleto.fr3"_s);
    {
        QFile a(caminho);
        ASSERT_TRUE(a.open(QIODevice::WriteOnly));
        // An empty template is enough: the file only has to exist and be readable as a template
        // for the designer to open.
        a.write(report::templateToText(report::ReportTemplate{}).toUtf8());
    }
    f.w->edtArqImpressao->setText(caminho);
    f.w->btnAjustarLayout->click();
    auto *designer = f.w->findChild<report::ReportDesigner *>();
    ASSERT_TRUE(designer);
    EXPECT_TRUE(designer->isVisible());
    // Closes the designer before the fixture frees the wizard that is its parent.
    designer->reject();
}

} // namespace

namespace {

TEST(FrmAssistenteConfigCarteiraCobranca, FidcCnpjIsCheckedOnLeavingTheField)
{
    // For 11222333/0001 the weighted sums are 102 and 120. 102 leaves 3 on division by 11, giving
    // digit 8, and 120 leaves 10, giving digit 1. So the ending 81 is valid and 82 is not. The
    // third number has 13 digits instead of 14 and fails on its length, with a message of its own.
    const struct {
        QString digitado;
        QString texto;    // what the field shows afterwards
        QString mensagem; // "" none
    } casos[] = {{u"11222333000181"_s, u"11.222.333/0001-81"_s, QString()},
                 {u"11222333000182"_s, u"11222333000182"_s, u"CNPJ inválido"_s},
                 {u"1122233300018"_s, u"1122233300018"_s, u"CNPJ fora de um tamanho válido!"_s}};
    for (const auto &k : casos) {
        WizardFixture f;
        f.novaAtePagina3(u"Ry"_s);
        ASSERT_TRUE(f.w->goTo(f.w->pagFidc, false));
        f.w->edtCnpjFidc->setText(k.digitado);
        // Setting the text from code does not emit this signal, so the test emits it to stand for
        // leaving the field.
        Q_EMIT f.w->edtCnpjFidc->editingFinished();
        EXPECT_EQ(f.w->edtCnpjFidc->text(), k.texto) << k.digitado.toStdString();
        EXPECT_EQ(f.boxes.empty() ? QString() : f.boxes.last().text, k.mensagem);
        if (k.mensagem.isEmpty()) {
            // The punctuation is only for display; the portfolio keeps the bare digits.
            EXPECT_EQ(f.w->carteiraAtual().campos.value(u"CNPJ_FIDC"_s).toString(), k.digitado);
        }
    }
}

TEST(FrmAssistenteConfigCarteiraCobranca, FidcBankOffersFidcCollectionTypesToTheOwnEngineOnly)
{
    const struct {
        QString metodo;
        int tipos;
    } casos[] = {{u"Ry"_s, 2}, {u"ACBR"_s, 1}};
    for (const auto &k : casos) {
        WizardFixture f;
        // The bank is marked as a FIDC bank and given a second collection type, 8, also marked
        // FIDC. Ry is offered types 7 and 8, ACBR only 7, and BancoFidc is set only for Ry.
        f.db.exec(u"UPDATE CB_BANCOB SET BANCO_FIDC = 'S' WHERE COD_BAN = '341'"_s);
        f.db.exec(u"INSERT INTO CB_ACBR_TIPO_COBRANCA (COD_TIPO, COD_EMP, COD_BAN, TIPO_COBRANCA,"
                  " BANCO_FIDC) VALUES (8, 1, '341', 'cobFidcBradesco', 'S')"_s);
        f.novaAtePagina3(k.metodo);
        escolheDado(f.w->dblkcbbBanco, u"341"_s);
        EXPECT_EQ(f.w->dblkcbbTipoCobranca->count(), k.tipos) << k.metodo.toStdString();
        EXPECT_EQ(f.w->BancoFidc, k.metodo == u"Ry"_s);
        // A new portfolio takes the first type.
        EXPECT_EQ(f.w->dblkcbbTipoCobranca->currentData().toInt(), 7);
    }
}

TEST(FrmAssistenteConfigCarteiraCobranca, CobreBemHidesTheOwnEnginesControls)
{
    WizardFixture f;
    f.novaAtePagina3(u"COBREBEM"_s);
    EXPECT_EQ(f.w->lblAgencia->text(), u"Agência c/ dígito"_s);
    EXPECT_EQ(f.w->lblConta->text(), u"Conta Corrente c/ dígito"_s);
    // The casts give the list one common element type; the controls are of different classes, and
    // a braced list cannot deduce a type from them.
    for (QWidget *w :
         {static_cast<QWidget *>(f.w->dblkcbbTipoCobranca),
          static_cast<QWidget *>(f.w->cbbCaracTitulo), static_cast<QWidget *>(f.w->edtModalidade),
          static_cast<QWidget *>(f.w->edtConvenio), static_cast<QWidget *>(f.w->rgAceite)})
        EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
    f.preenchePagina3();
    ASSERT_TRUE(f.w->goNext());
    EXPECT_FALSE(f.w->btnTextoDinamico->isVisible());
    // The capture model is offered to CobreBem, the old one for a new portfolio.
    ASSERT_TRUE(f.w->goNext());
    EXPECT_TRUE(f.w->rgNovoModeloCap->isVisible());
    EXPECT_EQ(f.w->carteiraAtual().campos.value(u"NOVO_MODELO_CAP"_s).toString(), u"N"_s);
    EXPECT_FALSE(f.w->grpComposicao->isVisible());
    ASSERT_TRUE(f.w->goTo(f.w->pagDiretorios, false));
    EXPECT_TRUE(f.w->edtArqConfig->isVisible());
    // This engine takes a configuration file where the other two take a print file, so the
    // mandatory path changes with the engine.
    EXPECT_FALSE(f.w->edtArqImpressao->isVisible());
    f.w->edtDirRemessa->setText(u"/rem"_s);
    f.w->edtDirRetorno->setText(u"/ret"_s);
    f.w->edtDirLogo->setText(u"/logo"_s);
    EXPECT_FALSE(f.w->goNext()) << "the personalised configuration file is mandatory";
    f.w->edtArqConfig->setText(u"/cb.ini"_s);
    EXPECT_TRUE(f.w->goNext());
}

TEST(FrmAssistenteConfigCarteiraCobranca, ShortcutsSaveTheEditedPortfolioAndJump)
{
    WizardFixture f;
    f.insere(f.carteira(1, u"341"_s, u"1"_s, u"CARTEIRA X"_s));
    f.w->rbEditar->click();
    ASSERT_TRUE(f.w->goNext());
    ASSERT_TRUE(f.w->goNext());
    f.w->edtDescricao->setText(u"CARTEIRA Y"_s);
    // the return page opens the collection centre on its return tab
    collection::registerCobreBemWindows();
    collection::registerCollectionWindows();
    // Starts at -1, which no tab has, so the check also fails if the collection centre never
    // opened.
    int aba = -1;
    tarvo::receivables::testing::noModal([&aba](QWidget *c) {
        aba = tarvo::receivables::testing::controle<QTabWidget>(c, "pgcPrincipal")->currentIndex();
    });
    // The shortcut saves the edited portfolio before it jumps: the new description must already be
    // in the table, although page 8 was never reached.
    f.w->btnIrRetorno->click();
    EXPECT_EQ(aba, 1);
    EXPECT_EQ(f.w->currentId(), f.w->pagRetorno);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CB_CARCOB WHERE DESCRICAO = 'CARTEIRA Y'"_s), 1);
    EXPECT_FALSE(f.w->backButton()->isEnabled());
}

TEST(FrmAssistenteConfigCarteiraCobranca, PaymentTermsBeingEditedHoldThePage)
{
    WizardFixture f;
    f.novaAteFidc();
    ASSERT_TRUE(f.w->goNext());
    auto *cpg = qobject_cast<commercial::TfrmCPG *>(f.w->frmCPG.data());
    ASSERT_TRUE(cpg);
    // Puts the embedded form's data set into insert. While it is unfinished neither Next nor Back
    // may leave the page; once cancelled, Next passes.
    cpg->cpg().Append();
    EXPECT_FALSE(f.w->goNext());
    EXPECT_FALSE(f.w->goBack());
    EXPECT_EQ(f.boxes.last().text, u"Salve ou cancele o registro antes de prosseguir!"_s);
    EXPECT_EQ(f.w->currentId(), f.w->pagCondicaoPagamento);
    cpg->cpg().Cancel();
    EXPECT_TRUE(f.w->goNext());
}

} // namespace

namespace {

using tarvo::receivables::testing::controle;
using tarvo::receivables::testing::noModal;

// A new "Ry" portfolio saved on page 8, its payment terms passed, on the test-boleto page.
void ateBoletosHomologacao(WizardFixture &f)
{
    // Registration comes first because the pages that follow open the collection centre by class
    // name.
    collection::registerCobreBemWindows();
    collection::registerCollectionWindows(); // the collection centre, by class name
    f.novaAteFidc({}, u"Ry"_s);
    // Two steps: this Next saves the portfolio on page 8, the one below leaves the payment terms
    // untouched.
    ASSERT_TRUE(f.w->goNext()) << f.boxes.texts().join(u" / "_s).toStdString();
    ASSERT_TRUE(f.w->goNext());
    ASSERT_EQ(f.w->currentId(), f.w->pagBoletosHomologacao);
}

// The test run that page 10 does (its own tests run it): one row with its boleto issued.
void boletoEmitido(Janela &w)
{
    // The row goes straight into the page's list, which is what Next looks at. Its date,
    // 29/12/2026, is later expected as the start date of the remittance; the due date is 30 days
    // on, 28/01/2027.
    LinhaBoletoTeste l;
    l.TITULO = 900001;
    l.DATA = QDate(2026, 12, 29);
    l.DATA_VENCIMENTO = l.DATA.addDays(30);
    l.VALOR = 10;
    l.BOLETO = u"1000"_s;
    w.paginaBoletos->boletos().Linhas().append(l);
}

} // namespace

TEST(FrmAssistenteConfigCarteiraCobranca, HomologationLeadsARyPortfolioFromItsSaveToTheEnd)
{
    WizardFixture f;
    ateBoletosHomologacao(f);
    Janela &w = *f.w;
    ASSERT_NE(w.paginaBoletos, nullptr);
    EXPECT_TRUE(w.step(w.pagBoletosHomologacao)->isAncestorOf(w.paginaBoletos));
    // The test-boleto page has received the key of the portfolio just saved: code 1 of bank 341.
    EXPECT_EQ(w.paginaBoletos->boletos().Carteira().carteira, u"1"_s);
    EXPECT_EQ(w.paginaBoletos->boletos().Carteira().banco, u"341"_s);
    EXPECT_EQ(w.paginaBoletos->grdBoletos->rowCount(), 0);
    EXPECT_TRUE(w.paginaBoletos->pbBoletos->isVisible());
    tarvo::testing::expectFitsClerkScreens(&w, u"assistente-carteira-boletos-homologacao"_s);

    // the page's status reaches the wizard's status line
    Q_EMIT w.paginaBoletos->mensagemStatus(u"Por favor, aguarde enquanto geramos seus boletos..."_s);
    EXPECT_TRUE(w.lblStatus->isVisible());
    EXPECT_EQ(w.lblStatus->text(), u"Por favor, aguarde enquanto geramos seus boletos..."_s);
    // An empty message clears the status line again.
    Q_EMIT w.paginaBoletos->mensagemStatus(QString());

    // Next needs the test boletos
    EXPECT_FALSE(w.goNext());
    EXPECT_EQ(f.boxes.last().text, u"Necessário gerar os boletos antes de prosseguir!"_s);
    EXPECT_EQ(w.currentId(), w.pagBoletosHomologacao);
    boletoEmitido(w);

    // page 11: the centre on its remittance tab, preset to the portfolio; closing it leads on
    int aba = -1;
    QString banco, carteira, arquivo;
    QDate inicio;
    // Starts with the opposite of the expected value, so the check fails if the callback never
    // ran.
    bool retorno = true;
    // The callback runs while the centre is open, the only moment when its preset fields and the
    // wizard's current page can be read together. The results go into locals and are compared
    // after Next returns.
    noModal([&](QWidget *c) {
        auto *abas = controle<QTabWidget>(c, "pgcPrincipal");
        ASSERT_NE(abas, nullptr);
        aba = abas->currentIndex();
        // For the remittance the return tab is hidden, so the clerk cannot wander into the other
        // step.
        retorno = abas->isTabVisible(abas->indexOf(controle(c, "tbsRetorno")));
        banco = controle<QComboBox>(c, "cbbBanco")->currentText();
        carteira = controle<QComboBox>(c, "cbbCarCob")->currentText();
        arquivo = controle<QLineEdit>(c, "edtPathArqInt")->text();
        inicio = controle<QDateEdit>(c, "wwdbdtDataIni")->date();
        EXPECT_EQ(w.currentId(), w.pagRemessa);
        tarvo::testing::expectFitsClerkScreens(&w, u"assistente-carteira-remessa"_s);
    });
    ASSERT_TRUE(w.goNext());
    EXPECT_EQ(aba, 0);
    EXPECT_FALSE(retorno);
    EXPECT_EQ(banco, u"341-ITAU"_s);
    EXPECT_EQ(carteira, u"1-CARTEIRA X"_s);
    // The remittance folder typed on page 7 plus the default file name; the e-mail page offers the
    // same path as its attachment.
    EXPECT_EQ(arquivo, u"/rem/REMESSA.TXT"_s);
    EXPECT_EQ(inicio, QDate(2026, 12, 29));
    // The move to the next page after the centre closes is queued, so the events must run before
    // the page is checked. The return step needs the same.
    QCoreApplication::processEvents();
    ASSERT_EQ(w.currentId(), w.pagEmail);
    EXPECT_TRUE(w.step(w.pagEmail)->isAncestorOf(w.paginaEmail));
    EXPECT_EQ(w.paginaEmail->edtAssunto->text(), u"Homologação de Carteira de Cobrança"_s);
    EXPECT_EQ(w.paginaEmail->edtArqRemessa->text(), u"/rem/REMESSA.TXT"_s);
    EXPECT_TRUE(w.backButton()->isEnabled());
    tarvo::testing::expectFitsClerkScreens(&w, u"assistente-carteira-email"_s);

    // page 13: the centre on its return tab, Back disabled; closing it ends the wizard's route
    bool voltar = true;
    noModal([&](QWidget *c) {
        aba = controle<QTabWidget>(c, "pgcPrincipal")->currentIndex();
        // The return tab has its own combo boxes, ending in "Ret", and they are preset to the same
        // portfolio.
        carteira = controle<QComboBox>(c, "cbbCarCobRet")->currentText();
        banco = controle<QComboBox>(c, "cbbBancoRet")->currentText();
        voltar = w.backButton()->isEnabled();
        tarvo::testing::expectFitsClerkScreens(&w, u"assistente-carteira-retorno"_s);
    });
    ASSERT_TRUE(w.goNext());
    EXPECT_EQ(aba, 1);
    EXPECT_EQ(carteira, u"1-CARTEIRA X"_s);
    EXPECT_EQ(banco, u"341-ITAU"_s);
    EXPECT_FALSE(voltar);
    QCoreApplication::processEvents();
    EXPECT_EQ(w.currentId(), w.pagFim);
    EXPECT_FALSE(w.lblStatus->isVisible());
    EXPECT_EQ(f.carteiras(), 1);
}

TEST(FrmAssistenteConfigCarteiraCobranca, BackFromTheTestBoletosReopensTheSavedPortfolio)
{
    WizardFixture f;
    ateBoletosHomologacao(f);
    Janela &w = *f.w;
    // Kept so that it can be shown later that the same page object survives the way back and the
    // second save.
    PaginaBoletosHomologacao *pagina = w.paginaBoletos;
    ASSERT_TRUE(w.goBack());
    EXPECT_EQ(w.currentId(), w.pagCondicaoPagamento);
    EXPECT_EQ(w.estado(), Janela::Estado::Edicao);
    EXPECT_FALSE(pagina->pbBoletos->isVisible());
    // forward again: saved once more on page 8, the same portfolio keeps its pages
    ASSERT_TRUE(w.goBack());
    ASSERT_EQ(w.currentId(), w.pagFidc);
    // Saves again, this time in edit state, so the existing row is updated and the count stays at
    // one.
    ASSERT_TRUE(w.goNext()) << f.boxes.texts().join(u" / "_s).toStdString();
    ASSERT_TRUE(w.goNext());
    ASSERT_EQ(w.currentId(), w.pagBoletosHomologacao);
    EXPECT_EQ(w.paginaBoletos, pagina);
    EXPECT_TRUE(pagina->pbBoletos->isVisible());
    EXPECT_EQ(f.carteiras(), 1);
}

TEST(FrmAssistenteConfigCarteiraCobranca, CancelOnTheHomologationPagesKeepsTheSavedPortfolio)
{
    const struct {
        const char *nome;
        bool ateEmail;
    } casos[] = {{"test boletos", false}, {"e-mail", true}};
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        WizardFixture f;
        ateBoletosHomologacao(f);
        if (caso.ateEmail) {
            boletoEmitido(*f.w);
            // The empty callback does nothing with the centre, which counts as closing it at once
            // and leads on to the e-mail page.
            noModal([](QWidget *) {});
            ASSERT_TRUE(f.w->goNext());
            QCoreApplication::processEvents();
            ASSERT_EQ(f.w->currentId(), f.w->pagEmail);
        }
        const int pagina = f.w->currentId();
        f.boxes.answerNo();
        f.w->cancelButton()->click();
        EXPECT_TRUE(f.w->isVisible());
        EXPECT_EQ(f.w->currentId(), pagina);
        f.boxes.answerYes();
        f.w->cancelButton()->click();
        EXPECT_FALSE(f.w->isVisible());
        ASSERT_GE(f.boxes.count(), 2);
        // Without the sentence about lost changes that the question carries before the save: the
        // portfolio is already stored, and leaving here keeps it.
        EXPECT_EQ(f.boxes.last().text, u"Ana Souza, deseja encerrar o Assistente?"_s);
        EXPECT_EQ(f.carteiras(), 1);
    }
}
