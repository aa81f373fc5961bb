/*
 * Covers the template windows that other forms build on: their captions, shortcuts and named
 * controls, and the behaviour behind their actions. The tests mostly call the action methods
 * directly and read back public controls; no event loop runs, so a deferred deletion is dispatched
 * by hand. ScriptedMessages collects the message boxes, and HelpRecorder takes over the help
 * window's modal runner. The selected folder and the reused help window are reached through free
 * functions and outlast a form, so the tests that touch them clean up at the end.
 */
#include "framework/db/dataset.h"
#include "framework/db/dataset_model.h"
#include "framework/testing/scripted_messages.h"
#include "framework/ui/frm_ajuda.h"
#include "framework/ui/frm_destaca.h"
#include "framework/ui/frm_dir.h"
#include "framework/ui/frm_modelo_dados.h"
#include "framework/ui/frm_modelo_pesq.h"
#include "framework/ui/frm_temp_actions.h"
#include "framework/ui/frm_temp_grid_to_grid.h"
#include "framework/ui/frm_temp_new_form.h"
#include "framework/ui/frm_temp_rel.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

using namespace tarvo;
using tarvo::testing::ScriptedMessages;

namespace {

QString s(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// A missing control is recorded as a failure under its name. Calls that drop the result are plain
// existence checks.
template <typename T> T *child(QWidget &w, const char *name)
{
    T *found = w.findChild<T *>(s(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// Records the help windows shown instead of running them modally.
struct HelpRecorder {
    QList<QPointer<TfrmTemplateAjuda>> windows;
    QStringList captions, keys;
    HelpRecorder()
    {
        // The runner captures this, so it must not outlive the recorder; the destructor puts an
        // empty runner back. Caption and key are copied at once, because the window may be gone
        // when the test looks.
        TfrmTemplateAjuda::setModalRunner([this](TfrmTemplateAjuda &w) {
            windows.append(&w);
            captions.append(w.windowTitle());
            keys.append(w.helpKey());
        });
    }
    ~HelpRecorder() { TfrmTemplateAjuda::setModalRunner({}); }
};

TEST(TfrmTempNewForm, OpensWithActionsAndToolbar)
{
    QPointer<TfrmTempNewForm> form = new TfrmTempNewForm;
    EXPECT_EQ(form->windowTitle(), s("[ :: Nome da Janela :: ]"));
    struct Case {
        const char *name, *caption;
        QKeySequence shortcut;
    };
    const Case cases[] = {
        {"actNovo", "Novo", QKeySequence(s("Ctrl+N"))},
        {"actAlterar", "Alterar", QKeySequence(s("Ctrl+A"))},
        {"actSalvar", "Salvar", QKeySequence(s("Ctrl+S"))},
        {"actCancelar", "Cancelar", QKeySequence(s("Ctrl+C"))},
        {"actExcluir", "Excluir", QKeySequence(s("Ctrl+E"))},
        {"actPesquisar", "Pesquisar", QKeySequence(s("Ctrl+P"))},
        {"actGrid", "Grid", QKeySequence()},
        {"actFechar", "Fechar", QKeySequence(s("Ctrl+F"))},
        {"actLocalizar", "Localizar", QKeySequence(s("Ctrl+L"))},
        {"actAjuda", "Ajuda", QKeySequence(s("F1"))},
    };
    for (const Case &c : cases) {
        QAction *action = child<QAction>(*form, c.name);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->text(), s(c.caption)) << c.name;
        EXPECT_EQ(action->shortcut(), c.shortcut) << c.name;
    }
    EXPECT_EQ(form->actGrid->toolTip(), s("Opções de Exibição (Grid)"));
    child<QToolBar>(*form, "tlbButton");
    child<QToolButton>(*form, "tlbAjuda");
    child<QToolButton>(*form, "tlbFechar");
    child<QStatusBar>(*form, "stbPrincipal");

    form->resize(800, 600);
    form->show();
    // The toolbar ends 15 pixels before the right edge: on a form 800 pixels wide, a toolbar of
    // 300 would start at x = 485.
    EXPECT_EQ(form->tlbButton->x(), form->width() - form->tlbButton->width() - 15);
    // At the bottom, below the body, as in every template window.
    EXPECT_GT(form->tlbButton->y(), child<QWidget>(*form, "pnlCorpo")->geometry().bottom());
    EXPECT_EQ(form->stbPainel1->text(), s("TfrmTempNewForm"));

    // Help is keyed by the class name and titled by the caption without "::".
    HelpRecorder help;
    form->setWindowTitle(s(":: Cadastro de Tipos ::"));
    form->actAjuda->trigger();
    EXPECT_EQ(help.keys, QStringList{s("TfrmTempNewForm")});
    ASSERT_EQ(help.windows.size(), 1);
    EXPECT_TRUE(help.windows[0].isNull()); // freed after showing

    form->actFechar->trigger();
    // Closing leads to a posted deletion, which has to be dispatched here before the QPointer can
    // turn null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
}

// The from and to texts are put into the masked fields; a null message means that no box may
// appear.
struct RelCase {
    const char *from, *to;
    bool required;
    bool hideFinal;
    bool prints;
    const char *message;
};

TEST(TfrmTempRel, PrintChecksThePeriod)
{
    // An empty period fails if it is required, but a half-typed date fails even when optional:
    // 01/05 reads back as 01/05/ because the mask keeps its separators. In the fifth row 10 May
    // lies after 1 May, so the order check refuses it. The last row hides the final field, and
    // then the empty required period is accepted.
    const RelCase cases[] = {
        {"", "", true, false, false, "Informe a data Inicial"},
        {"", "", false, false, true, nullptr},
        {"01/05", "31/05/24", false, false, false, "Data 01/05/ é uma data inválida"},
        {"01/05/24", "31/05/24", true, false, true, nullptr},
        {"10/05/24", "01/05/24", true, false, false, "A data inicial é maior que a data final"},
        {"", "", true, true, true, nullptr},
    };
    for (const RelCase &c : cases) {
        ScriptedMessages boxes;
        TfrmTempRel form;
        form.ckbSYSPerObrigatorio->setChecked(c.required);
        form.mskDtIni->setText(s(c.from));
        form.mskDtFim->setText(s(c.to));
        // The test never shows the form, so isVisible() is false for both edits in every row. It
        // is isHidden() that tells the last row from the first.
        form.mskDtFim->setVisible(!c.hideFinal);
        EXPECT_EQ(form.actImprimirExecute(), c.prints) << c.from << " " << c.to;
        EXPECT_EQ(boxes.texts(), c.message ? QStringList{s(c.message)} : QStringList()) << c.from;
        EXPECT_EQ(form.stbPainel0->text(), c.prints ? s("Aguarde pesquisando ...") : QString());
    }
}

TEST(TfrmTempRel, OpensWithNamedControls)
{
    TfrmTempRel form;
    EXPECT_EQ(form.windowTitle(), s(":: Nome do Relatório ::"));
    // An empty masked field is not an empty string: the blanks drop out and the separators stay.
    EXPECT_EQ(form.mskDtIni->text(), s("//"));
    EXPECT_EQ(form.mskDtIni->inputMask(), s("99/99/99;_"));
    EXPECT_TRUE(form.ckbSYSPerObrigatorio->isChecked());
    // isHidden() proves that the box itself was hidden; isVisible() would be false anyway on a
    // form not yet shown. The box serves as a setting that is on by default.
    EXPECT_TRUE(form.ckbSYSPerObrigatorio->isHidden());
    EXPECT_EQ(form.ckbSYSPerObrigatorio->text(), s("[SYS] Período Obrigatório"));
    EXPECT_EQ(child<QLabel>(form, "lblDtIni")->text(), s("Data Inicial"));
    EXPECT_EQ(child<QLabel>(form, "lblDtFim")->text(), s("Data Final"));
    EXPECT_EQ(child<QAction>(form, "actImprimir")->shortcut(), QKeySequence(s("Ctrl+I")));
    EXPECT_EQ(child<QAction>(form, "actNovo")->text(), s("actNovo"));
    EXPECT_EQ(child<QToolBar>(form, "tblBottom")->actions().size(), 3);
    child<QStatusBar>(form, "stbPrincipal");
}

TEST(TfrmTempRel, HelpWindowIsKeptAndReused)
{
    HelpRecorder help;
    ScriptedMessages boxes; // no connection: the help window reports it
    TfrmTempRel form;
    // The help key is built from the object name with T in front: frmRelVendas gives
    // TfrmRelVendas.
    form.setObjectName(s("frmRelVendas"));
    form.setWindowTitle(s(":: Vendas ::"));
    form.actAjuda->trigger();
    form.actAjuda->trigger();
    ASSERT_EQ(help.windows.size(), 2);
    EXPECT_EQ(help.windows[0], help.windows[1]);
    EXPECT_FALSE(help.windows[0].isNull());
    EXPECT_EQ(help.captions[0], s(":: Ajuda - Vendas  ::"));
    EXPECT_EQ(help.keys[0], s("TfrmRelVendas"));
    // The help window is kept after it was shown, so it is deleted here; otherwise a later request
    // for help could be handed this one.
    delete AjudaAntigaAtual();
}

TEST(TfrmTempRel, ReportSkeletonWritesPagedPdf)
{
    QTemporaryDir dir;
    TRelatorioModelo report;
    report.empresa = s("Distribuidora Exemplo Ltda");
    for (int i = 0; i < 150; ++i)
        report.linhas.append({QString::number(i), s("Produto ") + QString::number(i)});
    const QString file = dir.filePath(s("rel.pdf"));
    const int pages = GeraRelatorioPdf(file, report);
    // A lower bound, since the exact count depends on font metrics and page layout.
    EXPECT_GE(pages, 2);
    QFile pdf(file);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5).startsWith("%PDF"));

    // A report without lines still has one page. Zero, in the next check, reports that nothing
    // could be written, as the folder sem/pasta does not exist.
    EXPECT_EQ(GeraRelatorioPdf(dir.filePath(s("vazio.pdf")), TRelatorioModelo{}), 1);
    EXPECT_EQ(GeraRelatorioPdf(dir.filePath(s("sem/pasta/rel.pdf")), report), 0);
}

// Counts the moves the template lets through.
class GridToGrid : public TfrmTempGridToGrid {
public:
    QList<Movimento> moves;

protected:
    // Reached once the template's own dataset checks let a click through, so the list holds the
    // permitted moves in click order.
    void MoveRegistros(Movimento m) override { moves.append(m); }
};

// Builds an open client dataset without a connection. The field is defined before CreateDataSet(),
// which creates the dataset from it, and each row goes through Append, SetValue and Post. With
// rows = 3 the COD values are 0, 1 and 2; with rows = 0 the dataset is open but empty.
std::unique_ptr<db::Dataset> memoryDataset(int rows)
{
    auto dataset = std::make_unique<db::Dataset>(nullptr, db::Dataset::Kind::Client);
    dataset->addFieldDef(s("COD"), db::FieldType::Integer);
    dataset->CreateDataSet();
    for (int i = 0; i < rows; ++i) {
        dataset->Append();
        dataset->FieldByName(s("COD")).SetValue(i);
        dataset->Post();
    }
    return dataset;
}

TEST(TfrmTempGridToGrid, MovesNeedOpenDatasetsWithRecords)
{
    using M = TfrmTempGridToGrid::Movimento;
    struct Case {
        int upper, lower; // -1: closed
        QList<M> allowed;
    };
    // A move needs both datasets open and records on its source side. {-1, 3} allows nothing
    // although the lower side has 3 records, because the upper one is closed. {2, 0} allows the
    // two downward moves, so an empty target is no obstacle.
    const Case cases[] = {
        {-1, 3, {}},
        {0, 0, {}},
        {2, 0, {M::TodosBaixo, M::Baixo}},
        {0, 2, {M::Cima, M::TodosCima}},
        {2, 2, {M::TodosBaixo, M::Baixo, M::Cima, M::TodosCima}},
    };
    for (const Case &c : cases) {
        GridToGrid form;
        // The marker -1 is no row count, so it becomes 0 here and the dataset is closed
        // afterwards.
        auto upper = memoryDataset(std::max(c.upper, 0));
        auto lower = memoryDataset(std::max(c.lower, 0));
        if (c.upper < 0)
            upper->Close();
        form.setDatasets(upper.get(), lower.get());
        for (QToolButton *b : {form.spbTdsBaixo, form.spbBaixo, form.spbCima, form.spbTdsCima})
            b->click();
        EXPECT_EQ(form.moves, c.allowed) << c.upper << " " << c.lower;
        // The datasets are declared after the form and so destroyed before it; detaching them
        // keeps the form from holding dangling pointers.
        form.setDatasets(nullptr, nullptr);
    }
}

TEST(TfrmTempGridToGrid, OpensWithNamedControlsAndOptionalPeriod)
{
    ScriptedMessages boxes;
    TfrmTempGridToGrid form;
    EXPECT_EQ(form.windowTitle(), s(":: [Nome da Janela] ::"));
    EXPECT_FALSE(form.ckbSYSPerObrigatorio->isChecked());
    EXPECT_EQ(child<QLabel>(form, "lblGridSup")->text(), s("[Nome do Grid Superior]"));
    EXPECT_EQ(child<QLabel>(form, "lblGridInf")->text(), s("[Nome do Grid Inferior]"));
    child<QTableView>(form, "dbGridMainSup");
    child<QTableView>(form, "dbGridMainInf");
    EXPECT_EQ(child<QToolButton>(form, "spbPesquisar")->defaultAction(), form.actLocalizar);
    EXPECT_EQ(form.actLocalizar->shortcut(), QKeySequence(s("Ctrl+L")));
    // The period is optional in this form, so the untouched fields pass silently. 32/01/24 is
    // refused all the same, and gives the one message counted below.
    EXPECT_TRUE(form.actLocalizarExecute());
    form.mskDtIni->setText(s("32/01/24"));
    form.mskDtFim->setText(s("01/02/24"));
    EXPECT_FALSE(form.actLocalizarExecute());
    EXPECT_EQ(boxes.count(), 1);
}

TEST(TfrmModeloDados, MarksAndBrowseMode)
{
    struct Step {
        void (TfrmModeloDados::*action)();
        int novo, alterar;
        bool browse;
    };
    TfrmModeloDados form;
    form.show();
    EXPECT_TRUE(form.Novo->isEnabled());
    EXPECT_FALSE(form.Salvar->isEnabled());
    // The rows share one form, so each starts from the state the previous one left and their order
    // matters. In browse mode both marks are 0, Novo and Pesquisar are enabled and Salvar is not.
    // A pending insert also blocks a change: in the fifth row the marks stay 1 and 0.
    const Step steps[] = {
        {&TfrmModeloDados::AlterarExecute, 0, 1, false},
        {&TfrmModeloDados::NovoExecute, 0, 1, false}, // a change is pending: nothing
        {&TfrmModeloDados::CancelarExecute, 0, 0, true},
        {&TfrmModeloDados::NovoExecute, 1, 0, false},
        {&TfrmModeloDados::AlterarExecute, 1, 0, false},
        {&TfrmModeloDados::SalvarExecute, 0, 0, true},
        {&TfrmModeloDados::AlterarExecute, 0, 1, false},
        {&TfrmModeloDados::ExcluirExecute, 0, 0, true},
    };
    int i = 0;
    for (const Step &step : steps) {
        (form.*step.action)();
        EXPECT_EQ(form.tagNovo(), step.novo) << i;
        EXPECT_EQ(form.tagAlterar(), step.alterar) << i;
        EXPECT_EQ(form.Novo->isEnabled(), step.browse) << i;
        EXPECT_EQ(form.Pesquisar->isEnabled(), step.browse) << i;
        EXPECT_EQ(form.Salvar->isEnabled(), !step.browse) << i;
        ++i;
    }
    EXPECT_EQ(child<QPushButton>(form, "btnFechar")->text(), s("Fecha&r"));
    EXPECT_FALSE(form.Imprimir->isVisible());
    EXPECT_EQ(form.Novo->property("category").toString(), s("Dataset"));
    for (const char *name : {"tbNovo", "tbAlterar", "tbSalvar", "tbCancelar", "tbExcluir",
                             "tbPesquisar", "tbImprimir"})
        child<QToolButton>(form, name);
}

TEST(TfrmModeloDados, RefusedValidationKeepsEditing)
{
    struct Refusing : TfrmModeloDados {
        // SalvarExecute() consults this hook; false leaves the insert mark at 1 and Salvar enabled
        // instead of going back to browse mode.
        bool ValidateSave() override { return false; }
    } form;
    form.NovoExecute();
    form.SalvarExecute();
    EXPECT_EQ(form.tagNovo(), 1);
    EXPECT_TRUE(form.Salvar->isEnabled());
}

TEST(TfrmModeloPesq, OpensWithNamedControls)
{
    TfrmModeloPesq form;
    EXPECT_EQ(form.windowTitle(), s(":: Pesquisa ::"));
    EXPECT_EQ(child<QGroupBox>(form, "rdgTipoPesq")->title(), s("Tipo Pesquisa"));
    EXPECT_EQ(form.tipoPesq(), 1);
    child<QTableView>(form, "dbgPesq");
    EXPECT_EQ(form.adoqryPesq().name(), s("adoqryPesq"));
    EXPECT_EQ(form.dtsPesq()->objectName(), s("dtsPesq"));
    QTest::keyClicks(form.edtPesq, s("abc"));
    EXPECT_EQ(form.edtPesq->text(), s("ABC"));
}

TEST(TfrmDir, ConfirmTakesTheFolderWithOneSeparator)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(s("exporta")));
    const QString folder = QDir(dir.path()).filePath(s("exporta"));
    struct Case {
        QString select, expected;
    };
    // An ordinary folder gets one separator appended; the root already ends in one and must not
    // get a second.
    const Case cases[] = {{folder, folder + s("/")}, {QDir::rootPath(), QDir::rootPath()}};
    for (const Case &c : cases) {
        // The selected folder is shared between forms; clearing it keeps the result of a previous
        // case from making this one pass.
        DiretorioSelecionado().clear();
        TfrmDir form;
        EXPECT_EQ(form.windowTitle(), s(":: Diretório ::"));
        EXPECT_EQ(form.actOK->text(), s("Confirmar"));
        EXPECT_EQ(form.actOK->shortcut(), QKeySequence(s("Ctrl+O")));
        child<QComboBox>(form, "cbDrive");
        child<QTreeView>(form, "dlbDir");
        form.selecionaPasta(c.select);
        form.actOKExecute();
        EXPECT_EQ(DiretorioSelecionado(), c.expected);
    }
    // Closing without confirming leaves the folder as it was.
    TfrmDir form;
    form.selecionaPasta(folder);
    form.actFecharExecute();
    // The root is what the last case of the loop confirmed; closing does not store the folder
    // selected just now.
    EXPECT_EQ(DiretorioSelecionado(), QDir::rootPath());
    DiretorioSelecionado().clear();
}

TEST(TfrmDestaca, BlackBorderlessOverlay)
{
    QWidget main;
    main.resize(640, 480);
    TfrmDestaca backdrop(&main);
    EXPECT_TRUE(backdrop.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(TfrmDestaca::alphaBlendValue, 50);
    backdrop.cobreAreaCliente();
    EXPECT_TRUE(backdrop.isVisible());
    EXPECT_TRUE(backdrop.findChildren<QWidget *>().isEmpty());
}

} // namespace
