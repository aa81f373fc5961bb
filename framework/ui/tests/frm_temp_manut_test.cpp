/*
 * Drives the record maintenance window against a test database, from inserting and deleting to
 * rights, sorting, export and the saved grid layout. TfrmDemoMarca binds a small table to the
 * template, the fixture supplies the database and the current user, and Window owns each form.
 * Most steps call the form's handlers directly, then compare dataset state, status text, current
 * page and table rows. Tests that need record rights insert them with grant() before they show the
 * window.
 */
#include "framework/app/app_schema.h"
#include "framework/core/app_home.h"
#include "framework/core/errors.h"
#include "framework/core/registry_store.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/ui/frm_temp_manut.h"
#include "framework/ui/grid_exporter.h"
#include "framework/ui/rights_actions.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

#include <QTest>

#include <gtest/gtest.h>

using namespace tarvo;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

QString s(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

const char *const demoDdl =
    "CREATE TABLE DEMO_MARCA (COD INTEGER NOT NULL,"
    " DESCRICAO VARCHAR(40), OBS VARCHAR(40), FOTO BLOB, PRIMARY KEY (COD))";

// A brands register on the template, as the routine windows are built.
class TfrmDemoMarca : public ui::TfrmTempManut {
public:
    explicit TfrmDemoMarca(db::Database &db) : marcas(db)
    {
        // The object name is the first half of the key the grid layout is saved under,
        // "frmDemoMarca.dbGridMain"; ExportAndSavedLayout looks for exactly that.
        setObjectName(s("frmDemoMarca"));
        marcas.setSql(s("SELECT COD, DESCRICAO, OBS, FOTO FROM DEMO_MARCA ORDER BY COD"));
        marcas.setUpdateTable(s("DEMO_MARCA"));
        setDataset(&marcas);
        // These three values must match SISTEMA, MENU and ITEM in the row grant() inserts, or the
        // window finds no rights.
        setRoutine(s("Estoques"), 1, 2);
        ckbSYSValidarCamposObrigatorios->setChecked(true);
        // The two lists are paired by line: DESCRICAO is the second field, so its message starts
        // with the second text, "Descrição".
        mmFieldsReq->setPlainText(s("COD\nDESCRICAO"));
        mmFieldsReqMsg->setPlainText(s("Código\nDescrição"));
    }

    int searches = 0;
    db::Dataset marcas;

protected:
    void Pesquisar() override { ++searches; }
};

struct TfrmTempManutDb : ::testing::Test {
    // Must stay above db: members are initialised in the order they are declared, and db refers to
    // the database inside t.
    TestDatabase t{{app::registerAppSchema}, QString::fromUtf8(demoDdl)};
    db::Database &db = t.db();

    TfrmTempManutDb()
    {
        db::TRyApplicationContextUserData user;
        user.userCode = 7;
        user.companyCode = 1;
        db::TRyApplicationContext::SetUserData(user);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
    }
    // The user and company are set through static calls and belong to no fixture object, so
    // without this reset they would carry over into the next test.
    ~TfrmTempManutDb() override { db::TRyApplicationContext::ResetForTesting(); }

    // Adds the rights row for company 1 and user 7, the codes set in the constructor. The
    // arguments go insert, edit, delete: grant("N", "S", "N") leaves only editing allowed.
    void grant(const char *incluir = "S", const char *alterar = "S", const char *excluir = "S")
    {
        db.exec(s("INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                  " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 7, 'Estoques', 1, 2, ?, ?, ?)"),
                {s(incluir), s(alterar), s(excluir)});
    }
    void addBrand(int code, const char *description)
    {
        db.exec(s("INSERT INTO DEMO_MARCA (COD, DESCRICAO) VALUES (?, ?)"), {code, s(description)});
    }
    // Counts rows in the table itself, not in the form's dataset, so a record still being inserted
    // does not count.
    int brands() { return db.scalar(s("SELECT COUNT(*) FROM DEMO_MARCA")).toInt(); }
};

// The window is freed when closed: tests own it through a guard and close it at the end.
struct Window {
    QPointer<TfrmDemoMarca> form;
    explicit Window(db::Database &db) : form(new TfrmDemoMarca(db)) {}
    // If the form has already freed itself the guard is null, and deleting null does nothing.
    // Otherwise the form goes here, even when an ASSERT left the test early.
    ~Window() { delete form.data(); }
    TfrmDemoMarca *operator->() const { return form.data(); }
};

// All three conditions must hold. A refused action can therefore fail through any one of them, and
// the tests on rights do not depend on which.
bool usable(QAction *action)
{
    return action->isVisible() && action->isEnabled() && !ui::acaoRetirada(action);
}

} // namespace

TEST(TfrmTempManut, ControlsActionsAndOptions)
{
    // The bare template, with no dataset and no routine, so the values checked are the ones it
    // starts with.
    ui::TfrmTempManut w;
    struct Action {
        QAction *action;
        const char *name, *caption, *hint, *shortcut;
    };
    const Action actions[] = {
        {w.actNovo, "actNovo", "Novo", "Novo", "Ctrl+N"},
        {w.actAlterar, "actAlterar", "Alterar", "Alterar", "Ctrl+A"},
        {w.actSalvar, "actSalvar", "Salvar", "Salvar", "Ctrl+S"},
        {w.actCancelar, "actCancelar", "Cancelar", "Cancelar", "Ctrl+D"},
        {w.actExcluir, "actExcluir", "Excluir", "Excluir", "Ctrl+E"},
        {w.actPesquisar, "actPesquisar", "Pesquisar", "Pesquisar", "Ctrl+P"},
        {w.actGrid, "actGrid", "Grid", "Opções de Exibição (Grid)", ""},
        {w.actFechar, "actFechar", "Fechar", "Fechar", "Ctrl+F"},
        {w.actAjuda, "actAjuda", "Ajuda", "Ajuda do sistema", "F1"},
    };
    for (const Action &a : actions) {
        EXPECT_EQ(a.action->objectName(), s(a.name));
        EXPECT_EQ(a.action->text(), s(a.caption)) << a.name;
        EXPECT_EQ(a.action->toolTip(), s(a.hint)) << a.name;
        EXPECT_EQ(a.action->shortcut().toString(), s(a.shortcut)) << a.name;
    }
    // Buttons are looked up by their exact object names, including the two that start with "tbl"
    // instead of "tlb"; a renamed button comes back as null.
    for (const char *name :
         {"tlbInsert", "tlbAlterar", "tlbSalvar", "tlbCancelar", "tlbExcluir", "tlbPrimeiroReg",
          "tlbRegAnterior", "tlbProximoReg", "tblUltimoReg", "tlbAjuda", "tlbGrid", "tblSair"})
        EXPECT_NE(w.findChild<QToolButton *>(s(name)), nullptr) << name;
    EXPECT_EQ(w.findChild<QToolButton *>(s("tlbInsert"))->defaultAction(), w.actNovo);
    EXPECT_EQ(w.pgcPrincipal->tabText(0), s("&Pesquisa"));
    EXPECT_EQ(w.pgcPrincipal->tabText(1), s("&Registro"));
    EXPECT_EQ(w.windowTitle(), s(":: Nome da Janela ::"));

    QStringList menu;
    for (QAction *a : w.ppmGrid->actions())
        menu << a->text();
    EXPECT_EQ(menu,
              (QStringList{s(":::: Opções de Exibição ::::"), s("Salvar Layout Personalizado"),
                           s("Exportar"), s("Sair Configurações do Grid")}));

    // Hidden design-time options and their defaults.
    EXPECT_FALSE(w.ckbSYSAbreDataSetFormShow->isChecked());
    EXPECT_TRUE(w.ckbSYSPorSemelhanca->isChecked());
    EXPECT_FALSE(w.ckbSYSBatchOpt->isChecked());
    EXPECT_TRUE(w.ckbSYSUniqueTable->isChecked());
    EXPECT_EQ(w.edtUniqueTable->text(), s("VD_VENDEDOR"));
    EXPECT_EQ(w.ckbSYSValidarCamposObrigatorios->text(), s("[SYS] Validar Campos Obrigatórios"));

    // Browse mode: the record actions on, save and cancel off.
    EXPECT_TRUE(w.actNovo->isEnabled());
    EXPECT_FALSE(w.actSalvar->isEnabled());
    EXPECT_FALSE(w.actCancelar->isEnabled());
}

// Takes a single brand through its whole life. Each step starts from the state the step before
// left behind, so the order of the blocks matters.
TEST_F(TfrmTempManutDb, NewSaveAlterDelete)
{
    grant();
    ScriptedMessages boxes;
    Window w(db);
    w->show();
    EXPECT_TRUE(usable(w->actNovo));
    EXPECT_TRUE(w->ckbPorSemelhanca->isChecked());

    // Novo on a closed dataset opens it and appends.
    w->actNovoExecute();
    EXPECT_EQ(w->marcas.State(), db::DatasetState::Insert);
    EXPECT_EQ(w->pgcPrincipal->currentWidget(), w->tbsDetalhe);
    EXPECT_EQ(w->statusText(), s("Novo"));
    EXPECT_FALSE(w->browseMode());
    EXPECT_FALSE(w->dbGridMain->isEnabled());
    EXPECT_TRUE(w->actSalvar->isEnabled());

    // The list page cannot be shown while inserting.
    w->pgcPrincipal->setCurrentWidget(w->tbsPesquisa);
    EXPECT_EQ(w->pgcPrincipal->currentWidget(), w->tbsDetalhe);

    // A required field holding only blanks counts as empty.
    w->marcas.FieldByName(s("COD")).SetValue(1);
    w->marcas.FieldByName(s("DESCRICAO")).SetValue(s("   "));
    // COD already holds 1, so only the description is reported. The refused save leaves the
    // dataset in Insert, which lets the next step correct the field and save again without a
    // second Novo.
    w->actSalvarExecute();
    EXPECT_EQ(boxes.texts(), QStringList{s("Descrição deve ser preenchido(a) !")});
    EXPECT_EQ(w->marcas.State(), db::DatasetState::Insert);
    EXPECT_EQ(brands(), 0);

    w->marcas.FieldByName(s("DESCRICAO")).SetValue(s("ACME"));
    w->actSalvarExecute();
    EXPECT_EQ(brands(), 1);
    EXPECT_EQ(w->statusText(), s("Gravado"));
    EXPECT_EQ(w->pgcPrincipal->currentWidget(), w->tbsPesquisa);
    EXPECT_TRUE(w->browseMode());
    EXPECT_TRUE(w->dbGridMain->isEnabled());
    EXPECT_EQ(w->marcas.State(), db::DatasetState::Browse);

    // After the save the new brand is still the current record, so it can be edited without
    // searching for it first.
    w->actAlterarExecute();
    EXPECT_EQ(w->marcas.State(), db::DatasetState::Edit);
    EXPECT_EQ(w->statusText(), s("Alterar"));
    w->marcas.FieldByName(s("DESCRICAO")).SetValue(s("ACME LTDA"));
    w->actSalvarExecute();
    EXPECT_EQ(db.scalar(s("SELECT DESCRICAO FROM DEMO_MARCA WHERE COD = 1")).toString(),
              s("ACME LTDA"));

    // Cancelar drops the changes.
    w->actAlterarExecute();
    w->marcas.FieldByName(s("DESCRICAO")).SetValue(s("OUTRA"));
    w->actCancelarExecute();
    EXPECT_EQ(w->statusText(), s("Cancelado"));
    // Back to the last saved text, "ACME LTDA", not to the "ACME" it was inserted with.
    EXPECT_EQ(w->marcas.FieldByName(s("DESCRICAO")).AsString(), s("ACME LTDA"));

    boxes.clear();
    // The answer is queued first because the question is asked, and answered, inside
    // actExcluirExecute().
    boxes.answerNo();
    w->actExcluirExecute();
    EXPECT_EQ(boxes.last().text, s("Deseja realmente excluir este registro?"));
    EXPECT_EQ(w->statusText(), s("Cancelado"));
    // A refused delete stays on the detail page while a confirmed one returns to the list. The
    // grid has to be enabled again either way.
    EXPECT_EQ(w->pgcPrincipal->currentWidget(), w->tbsDetalhe);
    EXPECT_TRUE(w->dbGridMain->isEnabled());
    EXPECT_EQ(brands(), 1);

    boxes.answerYes();
    w->actExcluirExecute();
    EXPECT_EQ(brands(), 0);
    EXPECT_EQ(w->statusText(), s("Excluido"));
    EXPECT_EQ(w->pgcPrincipal->currentWidget(), w->tbsPesquisa);
    EXPECT_TRUE(w->dbGridMain->isEnabled());
}

TEST_F(TfrmTempManutDb, RightsRemoveActionsAndGuardWrites)
{
    {
        // No TUSUARIOS_MENU row: the record actions are gone.
        Window w(db);
        w->show();
        EXPECT_FALSE(usable(w->actNovo));
        EXPECT_FALSE(usable(w->actAlterar));
        EXPECT_FALSE(usable(w->actExcluir));
        EXPECT_FALSE(w->actNovo->isVisible());
        // Entering browse mode again does not bring them back.
        w->SetBrowseMode(true);
        EXPECT_FALSE(usable(w->actNovo));
    }
    {
        // A window that never said which routine it is finds no row either.
        db::Dataset records(db);
        ui::TfrmTempManut plain;
        plain.setDataset(&records);
        plain.show();
        EXPECT_FALSE(usable(plain.actNovo));
        EXPECT_FALSE(usable(plain.actAlterar));
        EXPECT_FALSE(usable(plain.actExcluir));
    }
    grant("N", "S", "N");
    Window w(db);
    w->show();
    EXPECT_FALSE(usable(w->actNovo));
    EXPECT_TRUE(usable(w->actAlterar));
    EXPECT_FALSE(usable(w->actExcluir));

    // The write checks the right again, whatever the window shows.
    ScriptedMessages boxes;
    // Calling the handler directly gets past the withdrawn action, so the form does enter Insert.
    // The refusal comes from the save, which throws, writes no row and leaves the dataset in
    // Insert.
    w->actNovoExecute();
    w->marcas.FieldByName(s("COD")).SetValue(3);
    w->marcas.FieldByName(s("DESCRICAO")).SetValue(s("X"));
    EXPECT_THROW(w->actSalvarExecute(), Error);
    EXPECT_EQ(brands(), 0);
    EXPECT_EQ(w->marcas.State(), db::DatasetState::Insert);
}

TEST_F(TfrmTempManutDb, PageRulesOnEmptyOrClosedDataset)
{
    grant();
    ScriptedMessages boxes;
    Window w(db);
    w->show();

    // The detail page of a closed dataset.
    w->pgcPrincipal->setCurrentWidget(w->tbsDetalhe);
    EXPECT_EQ(w->pgcPrincipal->currentWidget(), w->tbsPesquisa);
    EXPECT_EQ(boxes.texts(),
              QStringList{s("Pesquisa deve ser efetuada para detalhes do registro !")});

    // Alterar on an empty open dataset stays on the list page without editing.
    boxes.clear();
    w->marcas.Open();
    // The table has no rows, so even an open dataset has no record to edit. The user gets the same
    // message as with a closed one.
    w->actAlterarExecute();
    EXPECT_EQ(boxes.texts(),
              QStringList{s("Pesquisa deve ser efetuada para detalhes do registro !")});
    EXPECT_EQ(w->pgcPrincipal->currentWidget(), w->tbsPesquisa);
    EXPECT_EQ(w->marcas.State(), db::DatasetState::Browse);
    EXPECT_TRUE(w->browseMode());
}

TEST_F(TfrmTempManutDb, DefaultValuesAndBatchMode)
{
    grant();
    addBrand(1, "ACME");
    ScriptedMessages boxes;
    Window w(db);
    w->ckbSYSAtribuirValoresInclusao->setChecked(true);
    // Fields and values are paired by line, so OBS receives "NOVA" and COD receives "9", which
    // reads back as the integer 9.
    w->mmFieldsDefault_Inc->setPlainText(s("OBS\nCOD"));
    w->mmFieldsDefaultValue_Inc->setPlainText(s("NOVA\n9"));
    w->ckbSYSAtribuirValoresAlteracao->setChecked(true);
    w->mmFieldsDefault_Alt->setPlainText(s("OBS"));
    w->mmFieldsDefaultValue_Alt->setPlainText(s("ALTERADA"));
    w->show();

    w->actNovoExecute();
    EXPECT_EQ(w->marcas.FieldByName(s("OBS")).AsString(), s("NOVA"));
    EXPECT_EQ(w->marcas.FieldByName(s("COD")).AsInteger(), 9);
    w->actCancelarExecute();
    // Cancelling dropped the half-made record; the one left is the brand added at the start.
    EXPECT_EQ(w->marcas.RecordCount(), 1);

    w->actAlterarExecute();
    EXPECT_EQ(w->marcas.FieldByName(s("OBS")).AsString(), s("ALTERADA"));

    // Batch mode: cancel leaves the record's changes in the dataset.
    w->ckbSYSBatchOpt->setChecked(true);
    w->actCancelarExecute();
    EXPECT_EQ(w->marcas.FieldByName(s("OBS")).AsString(), s("ALTERADA"));
    EXPECT_TRUE(w->browseMode());
}

TEST_F(TfrmTempManutDb, TitleClickSorting)
{
    // Added in the opposite order to the alphabet, so ORDER BY COD puts ZETA first and only a real
    // sort by description can bring ALFA to the top.
    addBrand(1, "ZETA");
    addBrand(2, "ALFA");
    Window w(db);
    w->marcas.Open();
    const int description = w->model()->columnOf(s("DESCRICAO"));
    w->dbGridMainTitleButtonClick(description);
    EXPECT_EQ(w->marcas.IndexFieldNames(), s("DESCRICAO"));
    w->marcas.First();
    EXPECT_EQ(w->marcas.FieldByName(s("DESCRICAO")).AsString(), s("ALFA"));
    // 0 is the image of the column sorted by; a column outside the sort gives -1.
    EXPECT_EQ(w->dbGridMainCalcTitleImage(description), 0);
    EXPECT_EQ(w->dbGridMainCalcTitleImage(w->model()->columnOf(s("COD"))), -1);

    // A blob column changes nothing.
    const int photo = w->model()->columnOf(s("FOTO"));
    // Makes sure the blob column is there. With an index that matches no column, the unchanged
    // sort below would prove nothing.
    ASSERT_GE(photo, 0);
    w->dbGridMainTitleButtonClick(photo);
    EXPECT_EQ(w->marcas.IndexFieldNames(), s("DESCRICAO"));
}

TEST_F(TfrmTempManutDb, SearchLineKeys)
{
    addBrand(1, "ACME");
    Window w(db);
    // Closed dataset, empty text: nothing to search.
    EXPECT_FALSE(w->edtTxtPesquisaKeyUp(Qt::Key_Return));
    w->edtTxtPesquisa->setText(s("AC"));
    EXPECT_TRUE(w->edtTxtPesquisaKeyUp(Qt::Key_C));
    // With results, Enter moves to the grid instead of searching.
    w->marcas.Open();
    EXPECT_FALSE(w->edtTxtPesquisaKeyUp(Qt::Key_Return));
    // Enter in the grid goes back to the search line without starting a search.
    w->dbGridMainKeyDown(Qt::Key_Return);
    EXPECT_FALSE(w->edtTxtPesquisaKeyUp(Qt::Key_Return));
    // Any other key searches again, even with results open, so coming back from the grid holds
    // back only that Enter.
    EXPECT_TRUE(w->edtTxtPesquisaKeyUp(Qt::Key_M));

    w->ckbTodosRegistros->setChecked(true);
    // setChecked() emits toggled() but not clicked(), so the click handler is called by hand.
    w->ckbTodosRegistrosClick();
    EXPECT_FALSE(w->edtTxtPesquisa->isEnabled());
    EXPECT_FALSE(w->ckbPorSemelhanca->isEnabled());
}

TEST_F(TfrmTempManutDb, ExportAndSavedLayout)
{
    // The comma and the quotes in this name put the escaping of both the CSV and the SYLK export
    // to the test.
    addBrand(1, "ACME, \"A\"");
    addBrand(2, "BETA");
    QStringList opened;
    // The opener is set for the whole program, not for one window. This one collects the paths, so
    // the export starts no outside viewer.
    ui::setExportedFileOpener([&](const QString &path) { opened << path; });
    Window w(db);
    w->marcas.Open();
    // Hidden columns are left out of the export: the CSV below has only the row number, COD and
    // DESCRICAO.
    w->dbGridMain->setColumnHidden(w->model()->columnOf(s("FOTO")), true);
    w->dbGridMain->setColumnHidden(w->model()->columnOf(s("OBS")), true);

    w->ArquivoTextoCSV1Click();
    w->Ex1Click();
    w->HTML1Click();
    w->MicrosoftExcel1Click();
    // Removed before the ASSERT below, which leaves the test on failure; the lambda holds a
    // reference to the local list and must not outlive it.
    ui::setExportedFileOpener({});
    ASSERT_EQ(opened.size(), 4);
    EXPECT_EQ(opened.at(0), homePath(s("export.csv")));
    EXPECT_EQ(opened.at(1), homePath(s("export.txt")));
    EXPECT_EQ(opened.at(2), homePath(s("exportgrid.html")));
    EXPECT_EQ(opened.at(3), homePath(s("exportgrid.slk")));
    QFile csv(opened.at(0));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    // Every value is quoted, numbers too, and inner quotes are doubled: ACME, "A" becomes "ACME,
    // ""A""". Lines end in CR LF, the last one included.
    EXPECT_EQ(QString::fromUtf8(csv.readAll()),
              s("\"Nº\",\"COD\",\"DESCRICAO\"\r\n\"1\",\"1\",\"ACME, "
                "\"\"A\"\"\"\r\n\"2\",\"2\",\"BETA\"\r\n"));
    QFile slk(opened.at(3));
    ASSERT_TRUE(slk.open(QIODevice::ReadOnly));
    const QString sylk = QString::fromLatin1(slk.readAll());
    EXPECT_TRUE(sylk.startsWith(s("ID;P")));
    // Y2 is the first record, below the titles, and X3 is DESCRICAO, after the row number and COD.
    // Here inner quotes turn into apostrophes instead of being doubled.
    EXPECT_TRUE(sylk.contains(s("C;Y2;X3;K\"ACME, 'A'\"")));
    EXPECT_TRUE(sylk.endsWith(s("E\r\n")));

    // Export is refused while editing.
    opened.clear();
    ui::setExportedFileOpener([&](const QString &path) { opened << path; });
    w->marcas.Edit();
    w->ArquivoTextoCSV1Click();
    w->marcas.Cancel();
    ui::setExportedFileOpener({});
    EXPECT_TRUE(opened.isEmpty());

    // The saved layout comes back in another window.
    QHeaderView *header = w->dbGridMain->horizontalHeader();
    // moveSection() takes visual positions, so the column index is converted first;
    // resizeSection() takes the column index itself.
    header->moveSection(header->visualIndex(w->model()->columnOf(s("DESCRICAO"))), 0);
    header->resizeSection(w->model()->columnOf(s("DESCRICAO")), 222);
    w->SalvarLayoutPersonalizado1Click();
    ASSERT_TRUE(registryRead(ui::TfrmTempManut::gridLayoutKey(), s("frmDemoMarca.dbGridMain")));

    // Has the same object name as the first window, so it reads the layout that one saved.
    // Position, width and hidden columns must all come back.
    Window other(db);
    other->marcas.Open();
    other->LoadGridLayout();
    QHeaderView *otherHeader = other->dbGridMain->horizontalHeader();
    const int description = other->model()->columnOf(s("DESCRICAO"));
    EXPECT_EQ(otherHeader->visualIndex(description), 0);
    EXPECT_EQ(otherHeader->sectionSize(description), 222);
    EXPECT_TRUE(otherHeader->isSectionHidden(other->model()->columnOf(s("OBS"))));
    EXPECT_FALSE(otherHeader->isSectionHidden(other->model()->columnOf(s("COD"))));
}

TEST_F(TfrmTempManutDb, ShortcutsRunTheActions)
{
    grant();
    ScriptedMessages boxes;
    Window w(db);
    w->show();
    // Shortcuts only fire in the active window, so the test stops here if the window does not
    // become active.
    QApplication::setActiveWindow(w.form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.form));
    QTest::keyClick(w->dbGridMain, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(w->marcas.State(), db::DatasetState::Insert);
    // The grid is disabled while inserting, yet Ctrl+D sent to it must still reach the window's
    // cancel action.
    QTest::keyClick(w->dbGridMain, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(w->marcas.State(), db::DatasetState::Browse);
    EXPECT_EQ(w->statusText(), s("Cancelado"));
}

TEST_F(TfrmTempManutDb, CloseFreesTheWindow)
{
    Window w(db);
    // With this option on, closing the window closes its dataset as well.
    w->ckbSYSFechaDataSet->setChecked(true);
    w->marcas.Open();
    db::Dataset *dataset = &w->marcas;
    w->show();
    // Closing runs FormClose (the dataset is closed) and frees the window.
    bool closedBeforeFree = false;
    // Set after Open() and before the close, so the flag can only come from the window closing its
    // dataset. It is checked while the form still exists.
    dataset->AfterClose = [&](db::Dataset &) { closedBeforeFree = true; };
    w->actFecharExecute();
    EXPECT_TRUE(closedBeforeFree);
    // The form is freed by a deferred delete event. No event loop runs in the test, so the event
    // is delivered by hand before the guard is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.form.isNull());
}
