#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/window_opener.h"
#include "taxbooks/taxbooks_schema.h"
#include "taxbooks/ui/frm_param_efd_piscofins.h"
#include "taxbooks/ui/taxbooks_windows.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>

#include <QTest>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::taxbooks;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

// Reads UTF-8, so the accented texts below depend on the source being compiled with UTF-8 narrow
// literals.
QString s(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// Both refusal texts are compared whole with what the window shows, so a change of wording in the
// window has to be repeated here.
const char *const metodoMessage =
    "Informe o campo: 5 - Código indicador de método de apropriação de créditos comuns, no caso "
    "de incidência no regime não-cumulativo.";
const char *const versaoMessage =
    "Campo de versão do layout preenchido incorretamente. Deve conter 3 caracteres.";

// The window is freed when closed: tests own it through a guard.
struct Window {
    // QPointer turns null once the form has been destroyed, so a test may close the window itself
    // and the delete in the destructor then does nothing. A plain pointer would be deleted twice.
    QPointer<TfrmParamEFDPISCOFINS> form;
    explicit Window(db::Database &db) : form(new TfrmParamEFDPISCOFINS(db)) { form->show(); }
    ~Window() { delete form.data(); }
    // Gives null after the form is gone, so a test must not go through the guard once the window
    // has been freed.
    TfrmParamEFDPISCOFINS *operator->() const { return form.data(); }
};

// Each test gets its own instance, hence its own database and its own empty list of captured
// messages.
struct TfrmParamEFDPISCOFINSTest : ::testing::Test {
    TestDatabase t{{app::registerAppSchema, registerTaxbooksSchema}};
    // Bound to the database inside t, so t must stay declared above it: members are initialised in
    // the order of declaration.
    db::Database &db = t.db();
    ScriptedMessages boxes;

    // The grant names system 'Obrigações Acessórias', menu 2, item 2, the same three values that
    // the window reports through sistema(), menu() and item(). User 7 and company 1 must likewise
    // agree with the context set just above.
    TfrmParamEFDPISCOFINSTest()
    {
        db::TRyApplicationContextUserData user;
        user.userCode = 7;
        user.companyCode = 1;
        db::TRyApplicationContext::SetUserData(user);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db.exec(s("INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                  " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 7, 'Obrigações Acessórias', 2, 2,"
                  " 'S', 'S', 'S')"));
        for (int div : {1, 2})
            db.exec(s("INSERT INTO TDIVISAO (COD_EMP, COD_DIV, NOME_FANTASIA) VALUES (1, ?, ?)"),
                    {div, s("Loja %1").arg(div)});
    }
    // The context is static and would otherwise carry user 7 and company 1 into the next test of
    // the same process.
    ~TfrmParamEFDPISCOFINSTest() override { db::TRyApplicationContext::ResetForTesting(); }

    // The values respect the rules tested in SaveRefusals: a method other than 0 and a
    // three-character layout version. The time-out of 60 differs from the 90 a new row starts
    // with, so a seeded row can be told from a default one.
    void addCompanyRow(int company)
    {
        db.exec(s("INSERT INTO NF_PARAM_EFDPISCOFINS (COD_EMP, COD_INC_TRIB,"
                  " COD_IND_MET_CRED_COMUM, VERSAO_LAYOUT, TMP_TIME_OUT) VALUES (?, '1', '1',"
                  " '006', 60)"),
                {company});
    }
    // A table name can't be bound as a parameter, so it is pasted into the statement.
    int rows(const char *table)
    {
        return db.scalar(s("SELECT COUNT(*) FROM %1").arg(s(table))).toInt();
    }
    // Reads straight from the table and for company 1 alone, so it shows what was really written
    // and not what the window still holds in edit.
    QVariant stored(const char *column)
    {
        return db.scalar(
            s("SELECT %1 FROM NF_PARAM_EFDPISCOFINS WHERE COD_EMP = 1").arg(s(column)));
    }
    // Selects by the stored code, not by the text or position. An unknown code makes findData
    // return -1, which leaves the list with nothing selected.
    static void choose(QComboBox *box, const char *code)
    {
        box->setCurrentIndex(box->findData(s(code)));
    }
    // Novo with every refusal avoided.
    static void newValidRow(Window &w)
    {
        // Novo has to come first, as the values belong to the row it opens. Regime 1 with method 1
        // avoids the method message, and "006" has the three characters the version check wants.
        w->actNovo->trigger();
        choose(w->wwdbcbbCodIncTrib, "1");
        choose(w->wwdbcbbCodIndMetCredComum, "1");
        w->dbeVersaoLayout->setText(s("006"));
    }
    // The saved row in edit.
    static void alter(Window &w) { w->actAlterar->trigger(); }
    static void addBranch(Window &w, int comboIndex)
    {
        // The click comes before the choice, as a user would do it. The signal is emitted by hand
        // because setCurrentIndex does not emit activated, which Qt keeps for choices made by the
        // user.
        w->btnAdicionaFilial->click();
        Q_EMIT w->cbbFilial->activated(comboIndex);
    }
};

} // namespace

TEST_F(TfrmParamEFDPISCOFINSTest, RegisteredByClassName)
{
    registerTaxbooksWindows();
    EXPECT_TRUE(isFormClassRegistered(s("TfrmParamEFDPISCOFINS")));
}

TEST_F(TfrmParamEFDPISCOFINSTest, PagesFieldsAndLists)
{
    Window w(db);
    EXPECT_EQ(w->windowTitle(), s(":: Parâmetros da Geração ::"));
    EXPECT_EQ(w->sistema(), s("Obrigações Acessórias"));
    EXPECT_EQ(w->menu(), 2);
    EXPECT_EQ(w->item(), 2);
    EXPECT_EQ(w->pgcParametros->tabText(0), s("...&Gerais..."));
    EXPECT_EQ(w->pgcParametros->tabText(1), s("...&Filial..."));
    EXPECT_EQ(w->pgcParametros->currentIndex(), 0);
    EXPECT_EQ(w->btnAdicionaFilial->text(), s("Adicionar Filial"));
    EXPECT_EQ(w->btnRemoveFilial->text(), s("Remover Filial"));

    // The labels are collected by text, whatever their object names, so the check holds wherever a
    // label sits in the window.
    QStringList labels;
    for (const QLabel *label : w->findChildren<QLabel *>())
        labels.append(label->text());
    for (const char *text :
         {"1. Diretório Entradas (arquivos obrigatórios):",
          "6. Código indicador de método de apropriação\nde créditos comuns, no caso de "
          "incidência no\nregime não-cumulativo:",
          "7. Código indicador do tipo de contribuição apurada no período: ",
          "9. Versão do layout - EFD Contribuições:", "- SPED Fiscal:",
          "16. Destaque o valor do IPI"})
        EXPECT_TRUE(labels.contains(s(text))) << text;
    EXPECT_TRUE(w->lblLegenda->text().startsWith(s("10 - ")));
    // The company rows are listed whole: no search options, none left unnamed.
    for (const QRadioButton *option : w->findChildren<QRadioButton *>())
        EXPECT_FALSE(option->isVisibleTo(w.form.data()) && option->text().startsWith(s("[Op")))
            << option->objectName().toStdString();
    EXPECT_FALSE(w->pnlPesquisa->isVisibleTo(w.form.data()));

    // The code is a QVariant because the lists mix strings, integers and entries with no code at
    // all. Position and code are not interchangeable: in wwdbcbbIndTipoAtiv position 5 carries
    // "9", and in wwdbcbbIndSitEsp position 5 carries "4" since the first entry has no code.
    struct Case {
        QComboBox *box;
        int index;
        const char *text;
        QVariant code;
    };
    const Case cases[] = {
        {w->wwdbcbbIndSitEsp, 0, "Não se aplica", QVariant()},
        {w->wwdbcbbIndSitEsp, 5, "4 - Encerramento", s("4")},
        {w->wwdbcbbIndNatPJ, 1, "01 - Sociedade cooperativa", s("01")},
        {w->wwdbcbbIndTipoAtiv, 5, "9 - Outros", s("9")},
        {w->wwdbcbbCodIndMetCredComum, 0, "0 - Não se aplica", s("0")},
        {w->wwdbcbbIgnoraEnfDecla, 0, "Sim", s("S")},
        {w->wwdbcbbIgnoraEnfDecla, 1, "Não", s("N")},
        {w->wwdbcbbDataRegK230, 1, "Data do plano de produção", 1},
        {w->wwdbcbbDestaqueVlIPI, 1, "1 - No valor do Produto", 1},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(cases[i].box->itemText(cases[i].index), s(cases[i].text)) << "case " << i;
        EXPECT_EQ(cases[i].box->itemData(cases[i].index), cases[i].code) << "case " << i;
    }
}

TEST_F(TfrmParamEFDPISCOFINSTest, NovoOnlyWhileTheCompanyHasNoRow)
{
    addCompanyRow(2); // another company's row does not count
    {
        // The inner block destroys this window before company 1 gets its row. The second window is
        // then built with the row already in place.
        Window w(db);
        EXPECT_TRUE(w->actNovo->isEnabled());
    }
    addCompanyRow(1);
    Window w(db);
    EXPECT_FALSE(w->actNovo->isEnabled());
    // Triggered from code as well, to show that no insertion starts by this route either, beyond
    // the button being grey.
    w->actNovo->trigger();
    EXPECT_FALSE(w->parametros().EmEdicao());
    // The other company's row is never shown.
    EXPECT_EQ(w->parametros().adotblParam_EFDPISCOFINS.RecordCount(), 1);
    EXPECT_EQ(w->parametros().adotblParam_EFDPISCOFINS.FieldByName(s("COD_EMP")).AsInteger(), 1);
}

TEST_F(TfrmParamEFDPISCOFINSTest, NewRowDefaultsAndCumulativeRegimeSave)
{
    Window w(db);
    // The defaults checked next come from Novo itself; nothing has been typed yet.
    w->actNovo->trigger();
    ASSERT_TRUE(w->parametros().EmEdicao());
    EXPECT_EQ(w->dbeTimeOut->text(), s("90"));
    EXPECT_EQ(w->wwdbcbbIgnoraEnfDecla->currentText(), s("Não"));
    EXPECT_EQ(w->wwdbcbbConsideraClassManip->currentText(), s("Sim"));
    EXPECT_EQ(w->wwdbcbbDataRegK230->currentText(), s("Data do período de apuração"));

    choose(w->wwdbcbbIndNatPJ, "01");
    // Method 2 is chosen before the regime so that there is a value to be reset. With regime 2,
    // leaving the field must turn it into 0 and lock the list.
    choose(w->wwdbcbbCodIndMetCredComum, "2");
    choose(w->wwdbcbbCodIncTrib, "2");
    // Called directly in place of moving the focus away, which keeps the test independent of
    // whether the window is active.
    w->wwdbcbbCodIncTribExit();
    EXPECT_FALSE(w->wwdbcbbCodIndMetCredComum->isEnabled());
    EXPECT_EQ(w->wwdbcbbCodIndMetCredComum->currentText(), s("0 - Não se aplica"));
    // Chosen again behind the disabled list: the save still forces it.
    w->parametros()
        .adotblParam_EFDPISCOFINS.FieldByName(s("COD_IND_MET_CRED_COMUM"))
        .SetValue(s("2"));
    w->dbeVersaoLayout->setText(s("006"));
    w->dbeVersaoLayoutSPEDFiscal->setText(s("017"));
    w->actSalvar->trigger();

    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_FALSE(w->parametros().EmEdicao());
    EXPECT_EQ(w->statusText(), s("Gravado"));
    // The field was set to "2" again just before saving, so a stored "0" can't come from the
    // earlier exit handler and must come from the save.
    EXPECT_EQ(stored("COD_IND_MET_CRED_COMUM").toString(), s("0"));
    EXPECT_EQ(stored("IND_NAT_PJ").toString(), s("01"));
    EXPECT_EQ(stored("VERSAO_LAYOUT_SPED_FISCAL").toString(), s("017"));
    EXPECT_EQ(stored("TMP_TIME_OUT").toInt(), 90);
    EXPECT_EQ(stored("CONSIDERA_CLASS_MANIP_BLOCO_K").toString(), s("S"));
    // The company now has its row, so Novo is closed again and the fields return to read-only.
    EXPECT_FALSE(w->actNovo->isEnabled());
    EXPECT_FALSE(w->dbeVersaoLayout->isEnabled());
}

TEST_F(TfrmParamEFDPISCOFINSTest, SaveRefusals)
{
    struct Case {
        const char *incidencia, *metodo, *versao, *message;
    };
    // Each case breaks a single rule, so exactly one message is expected. Regimes 1 and 3 don't
    // accept method 0; the last two have a valid method but versions of one and four characters,
    // on either side of the required three.
    const Case cases[] = {
        {"1", "0", "006", metodoMessage},
        {"3", "0", "006", metodoMessage},
        {"1", "1", "6", versaoMessage},
        {"1", "1", "0061", versaoMessage},
    };
    Window w(db);
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Messages pile up in boxes, and without this the comparison of the second case would also
        // see the message of the first.
        boxes.clear();
        w->actNovo->trigger();
        choose(w->wwdbcbbCodIncTrib, cases[i].incidencia);
        choose(w->wwdbcbbCodIndMetCredComum, cases[i].metodo);
        w->dbeVersaoLayout->setText(s(cases[i].versao));
        w->actSalvar->trigger();
        ASSERT_EQ(boxes.texts(), QStringList{s(cases[i].message)}) << "case " << i;
        EXPECT_EQ(boxes.last().icon, MessageIcon::Information) << "case " << i;
        EXPECT_TRUE(w->parametros().EmEdicao()) << "case " << i;
        EXPECT_EQ(rows("NF_PARAM_EFDPISCOFINS"), 0) << "case " << i;
        // A refused save leaves the row in edit. The same window serves all the cases, so the row
        // has to be cancelled before Novo can be used again.
        w->actCancelar->trigger();
        EXPECT_FALSE(w->parametros().EmEdicao()) << "case " << i;
        EXPECT_TRUE(w->actNovo->isEnabled()) << "case " << i;
    }
}

TEST_F(TfrmParamEFDPISCOFINSTest, BranchBatchIsSavedWithTheCompanyRow)
{
    Window w(db);
    w->btnAdicionaFilial->click(); // not editing: nothing happens
    // Both the count and the state are checked: a row left half inserted would show in the state
    // even if the count stayed at 0.
    EXPECT_EQ(w->parametros().adodtsParamSPEDFiliais.RecordCount(), 0);
    EXPECT_EQ(w->parametros().adodtsParamSPEDFiliais.State(), db::DatasetState::Browse);

    newValidRow(w);
    // Position 0 adds branch 1 and position 1 adds branch 2. The inspector stays on the last one
    // added, so the edit below reaches branch 2 alone.
    addBranch(w, 0);
    addBranch(w, 1);
    EXPECT_EQ(w->wwDataInspector->item(2, 1)->text(), s("0462")); // 12 - COD_OR_E116
    w->wwDataInspector->item(0, 1)->setText(s("B"));              // 10 - PERFIL
    // Branch rows wait in memory until the save; adding them must not touch the table.
    EXPECT_EQ(rows("NF_PARAM_SPED_FILIAL"), 0);
    w->actSalvar->trigger();
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(rows("NF_PARAM_EFDPISCOFINS"), 1);
    EXPECT_EQ(rows("NF_PARAM_SPED_FILIAL"), 2);
    EXPECT_EQ(db.scalar(s("SELECT PERFIL FROM NF_PARAM_SPED_FILIAL WHERE COD_DIV = 2")).toString(),
              s("B"));
    // Branch 1 keeps the default "A", which shows that the "B" typed in the inspector did not
    // spill over to the other row of the batch.
    EXPECT_EQ(db.scalar(s("SELECT PERFIL FROM NF_PARAM_SPED_FILIAL WHERE COD_DIV = 1")).toString(),
              s("A"));
    EXPECT_EQ(w->wwDataInspector->editTriggers(), QAbstractItemView::NoEditTriggers);
}

TEST_F(TfrmParamEFDPISCOFINSTest, CancelDiscardsAddedAndRemovedBranches)
{
    addCompanyRow(1);
    // Profile 'C' differs from the default 'A' of a newly added branch. The test removes one
    // branch and adds another, so the count would be 1 even if the cancel failed; finding 'C'
    // proves that the original row survived.
    db.exec(s("INSERT INTO NF_PARAM_SPED_FILIAL (COD_EMP, COD_DIV, PERFIL) VALUES (1, 1, 'C')"));
    Window w(db);
    alter(w);
    ASSERT_TRUE(w->parametros().EmEdicao());
    w->btnRemoveFilial->click();
    addBranch(w, 1);
    w->actCancelar->trigger();
    EXPECT_FALSE(w->parametros().EmEdicao());
    EXPECT_EQ(w->parametros().adodtsParamSPEDFiliais.RecordCount(), 1);
    EXPECT_EQ(rows("NF_PARAM_SPED_FILIAL"), 1);
    EXPECT_EQ(db.scalar(s("SELECT PERFIL FROM NF_PARAM_SPED_FILIAL")).toString(), s("C"));
    EXPECT_EQ(w->statusText(), s("Cancelado"));
}

TEST_F(TfrmParamEFDPISCOFINSTest, InputDirectoryMustExist)
{
    Window w(db);
    // The folder exists on disk for as long as this object lives, so it must outlast the first
    // check.
    QTemporaryDir dir;
    w->dbecbbDirEntradas->setText(dir.path());
    EXPECT_TRUE(w->dbecbbDirEntradasExit());
    EXPECT_TRUE(boxes.empty());
    // A subfolder that was never created: the parent is valid, yet the path has to be refused.
    w->dbecbbDirEntradas->setText(dir.path() + s("/nao-existe"));
    EXPECT_FALSE(w->dbecbbDirEntradasExit());
    EXPECT_EQ(boxes.texts(), QStringList{s("Path do arquivo inválido.")});
    EXPECT_EQ(boxes.last().icon, MessageIcon::Information);
}

TEST_F(TfrmParamEFDPISCOFINSTest, TimeOutTakesOnlyNumberKeys)
{
    // Backspace arrives as a character too and must be let through, or typing mistakes could not
    // be erased. Comma, point and minus pass here, so a text that isn't a whole number can still
    // be typed.
    for (char key : {'0', '9', ',', '.', '-', '\b'})
        EXPECT_TRUE(TfrmParamEFDPISCOFINS::dbeTimeOutKeyPress(QLatin1Char(key))) << key;
    for (char key : {'a', ' ', '+', 'e'})
        EXPECT_FALSE(TfrmParamEFDPISCOFINS::dbeTimeOutKeyPress(QLatin1Char(key))) << key;

    Window w(db);
    w->actNovo->trigger();
    // Novo fills in 90, and the typed digits would otherwise be mixed with it.
    w->dbeTimeOut->clear();
    QTest::keyClicks(w->dbeTimeOut, s("1a2x0"));
    EXPECT_EQ(w->dbeTimeOut->text(), s("120"));
    // The dataset field already has 120 while the focus is still in the edit, so the value follows
    // each key and does not wait for the exit.
    EXPECT_EQ(w->parametros().adotblParam_EFDPISCOFINS.FieldByName(s("TMP_TIME_OUT")).AsInteger(),
              120);
    // "120" followed by "999" would make six characters; the field stops at five.
    QTest::keyClicks(w->dbeTimeOut, s("999"));
    EXPECT_EQ(w->dbeTimeOut->text().size(), 5);
}

TEST_F(TfrmParamEFDPISCOFINSTest, DeleteEnablesNovoAgain)
{
    addCompanyRow(1);
    Window w(db);
    EXPECT_FALSE(w->actNovo->isEnabled());
    w->dbGridMain->setFocus();
    // Queued before the trigger, because the confirmation is asked while the action runs.
    boxes.answerYes();
    w->actExcluir->trigger();
    EXPECT_EQ(rows("NF_PARAM_EFDPISCOFINS"), 0);
    EXPECT_TRUE(w->actNovo->isEnabled());
}

TEST_F(TfrmParamEFDPISCOFINSTest, CloseFreesTheWindowAndClearsItsVariable)
{
    // Held by a bare QPointer and not by Window, since the point is to watch the form free itself.
    QPointer<TfrmParamEFDPISCOFINS> form = new TfrmParamEFDPISCOFINS(db);
    form->show();
    EXPECT_EQ(ui::instanciaUnica<TfrmParamEFDPISCOFINS>(QStringLiteral("TfrmParamEFDPISCOFINS")), form.data());
    form->close();
    // The variable is cleared as soon as the window closes, whereas the object lives until its
    // deferred deletion is delivered. The order of these checks keeps the two moments apart.
    EXPECT_EQ(ui::instanciaUnica<TfrmParamEFDPISCOFINS>(QStringLiteral("TfrmParamEFDPISCOFINS")), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
}

TEST_F(TfrmParamEFDPISCOFINSTest, TimeOutThatIsNotANumberStopsTheSave)
{
    Window w(db);
    newValidRow(w);
    // The comma is an accepted key, so this text can be reached by typing. The number is judged at
    // the save, which must leave the row in edit and the table empty.
    w->dbeTimeOut->setText(s("9,5"));
    w->actSalvar->trigger();
    EXPECT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(w->parametros().EmEdicao());
    EXPECT_EQ(rows("NF_PARAM_EFDPISCOFINS"), 0);
}

TEST_F(TfrmParamEFDPISCOFINSTest, FailedWriteKeepsTheRowInEditAsTyped)
{
    Window w(db);
    newValidRow(w);
    w->dbeTimeOut->setText(s("45"));
    addBranch(w, 0);
    // Another workstation saved the same branch meanwhile: the batch cannot be written.
    db.exec(s("INSERT INTO NF_PARAM_SPED_FILIAL (COD_EMP, COD_DIV) VALUES (1, 1)"));
    // The company row is valid on its own, but its branch fails on a row that already exists. Zero
    // company rows afterwards shows that both are written as one unit.
    w->actSalvar->trigger();
    EXPECT_EQ(rows("NF_PARAM_EFDPISCOFINS"), 0);
    ASSERT_TRUE(w->parametros().EmEdicao());
    EXPECT_EQ(w->dbeTimeOut->text(), s("45"));
    EXPECT_TRUE(w->actSalvar->isEnabled());

    // The error message of the first attempt is dropped so that the check below sees the second
    // save alone. That save works on the same row without anything being typed again, and 45, not
    // the default 90, must be stored.
    boxes.clear();
    db.exec(s("DELETE FROM NF_PARAM_SPED_FILIAL"));
    w->actSalvar->trigger();
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(stored("TMP_TIME_OUT").toInt(), 45);
    EXPECT_EQ(rows("NF_PARAM_SPED_FILIAL"), 1);
}
