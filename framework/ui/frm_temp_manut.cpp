/*
 * Drives a register window with two pages, a search list and a record form, over one dataset. The
 * dataset's state decides what an action may do: edit and delete start from Browse, insert from
 * Browse or a closed dataset, save and cancel from Edit or Insert. Starting or ending an edit also
 * switches the page, the grid and the enabled actions, which have to stay in step. Code changes
 * pages through showPage, which mutes the tab signal, so whoever wants the page check calls
 * pgcPrincipalChange itself. Call setDataset and setRoutine before showing the window, because
 * FormShow reads what they store.
 */
#include "framework/ui/frm_temp_manut.h"

#include "framework/ui/child_signals.h"
#include "framework/ui/grid_defaults.h"
#include "framework/ui/grid_layout_store.h"

#include "framework/app/rights.h"
#include "framework/core/app_home.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/core/registry_store.h"
#include "framework/db/database.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/transaction.h"
#include "framework/ui/grid_exporter.h"
#include "framework/ui/main_window_service.h"
#include "framework/ui/rights_actions.h"
#include "framework/ui/tarvo_application.h"
#include "framework/ui/window_frame.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QShowEvent>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvo::ui {

namespace {

// One opener shared by all windows of this class. Being a local static, it is built on the first
// call, so setHelpOpener may be used early without depending on the order in which globals are
// initialised.
std::function<void(QWidget &)> &helpOpener()
{
    static std::function<void(QWidget &)> opener;
    return opener;
}

// Runs a handler started by the user: a silent abort says nothing, anything else reaches the
// application's handler (an exception must not cross Qt's event dispatch).

QStringList memoLines(const QPlainTextEdit *memo)
{
    return memo->toPlainText().split(u'\n');
}

// isVisible() is false while the window or the page around the widget is not shown, so a focus
// request made then is dropped.
bool canFocus(const QWidget *widget)
{
    return widget->isEnabled() && widget->isVisible();
}

// Keys that in the search field mean "go to the list" instead of "search for this text", as long
// as the list has rows.
bool isNavigationKey(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_PageUp ||
           key == Qt::Key_PageDown || key == Qt::Key_Up || key == Qt::Key_Down;
}

// Returns the toolbar's own action for the button, not the action passed in. That one is what
// shows or hides a widget placed in a toolbar.
QAction *toolButton(QToolBar *bar, const char *name, QAction *action)
{
    auto *button = new QToolButton(bar);
    button->setObjectName(QLatin1String(name));
    button->setDefaultAction(action);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    return bar->addWidget(button);
}

} // namespace

// The actions have to exist before the controls, since toolbars and menus are built on them, and
// SetBrowseMode comes last because it switches those actions. Icons are applied here and again in
// showEvent, when the actions of a descendant exist as well.
TfrmTempManut::TfrmTempManut(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmTempManut"));
    setWindowTitle(QStringLiteral(":: Nome da Janela ::"));
    setAttribute(Qt::WA_DeleteOnClose);
    buildActions();
    buildControls();
    applyStandardIcons(this);
    SetBrowseMode(true);
}

// The registration is normally ended by closeEvent, which clears the flag. This covers a window
// destroyed without being closed, for example together with its parent.
TfrmTempManut::~TfrmTempManut()
{
    // The descendants' last signals must not reach the windows built on this one.
    cutChildSignals(this);
    if (personalizavelRegistrada_)
        mainWindowService().removeJanelaPersonalizavel(*this);
}

// The texts double as tooltip and status tip. The object name is set from a plain literal, so it
// has to stay within Latin-1.
QAction *TfrmTempManut::makeAction(const char *name, const QString &caption, const QString &hint,
                                   const QKeySequence &shortcut)
{
    auto *action = new QAction(caption, this);
    action->setObjectName(QLatin1String(name));
    action->setToolTip(hint);
    action->setStatusTip(hint);
    action->setShortcut(shortcut);
    // Several register windows are open at once: each one's shortcuts work inside it only.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // Attaches the shortcut to the window itself. actPesquisar sits on no toolbar or menu built
    // here, so without this line Ctrl+P would not work at all.
    addAction(action);
    return action;
}

void TfrmTempManut::buildActions()
{
    actNovo = makeAction("actNovo", QStringLiteral("Novo"), QStringLiteral("Novo"),
                         QKeySequence(Qt::CTRL | Qt::Key_N));
    actAlterar = makeAction("actAlterar", QStringLiteral("Alterar"), QStringLiteral("Alterar"),
                            QKeySequence(Qt::CTRL | Qt::Key_A));
    actSalvar = makeAction("actSalvar", QStringLiteral("Salvar"), QStringLiteral("Salvar"),
                           QKeySequence(Qt::CTRL | Qt::Key_S));
    actCancelar = makeAction("actCancelar", QStringLiteral("Cancelar"), QStringLiteral("Cancelar"),
                             QKeySequence(Qt::CTRL | Qt::Key_D));
    actExcluir = makeAction("actExcluir", QStringLiteral("Excluir"), QStringLiteral("Excluir"),
                            QKeySequence(Qt::CTRL | Qt::Key_E));
    actPesquisar = makeAction("actPesquisar", QStringLiteral("Pesquisar"),
                              QStringLiteral("Pesquisar"), QKeySequence(Qt::CTRL | Qt::Key_P));
    // Has neither shortcut nor handler: the action only carries the menu that montaBarraInferior
    // attaches to it.
    actGrid = makeAction("actGrid", QStringLiteral("Grid"),
                         QString::fromUtf8("Opções de Exibição (Grid)"), QKeySequence());
    actFechar = makeAction("actFechar", QStringLiteral("Fechar"), QStringLiteral("Fechar"),
                           QKeySequence(Qt::CTRL | Qt::Key_F));
    actAjuda = makeAction("actAjuda", QStringLiteral("Ajuda"), QStringLiteral("Ajuda do sistema"),
                          QKeySequence(Qt::Key_F1));

    // Wraps a member function so that it runs inside guarded, since an exception must not escape
    // into Qt's event dispatch. If the member is virtual, the override is chosen when the action
    // fires, so binding in the constructor is enough.
    const auto bind = [this](QAction *action, void (TfrmTempManut::*handler)()) {
        connect(action, &QAction::triggered, this,
                [this, handler] { guarded([this, handler] { (this->*handler)(); }); });
    };
    bind(actNovo, &TfrmTempManut::actNovoExecute);
    bind(actAlterar, &TfrmTempManut::actAlterarExecute);
    bind(actSalvar, &TfrmTempManut::actSalvarExecute);
    bind(actCancelar, &TfrmTempManut::actCancelarExecute);
    bind(actExcluir, &TfrmTempManut::actExcluirExecute);
    bind(actPesquisar, &TfrmTempManut::actPesquisarExecute);
    bind(actFechar, &TfrmTempManut::actFecharExecute);
    bind(actAjuda, &TfrmTempManut::actAjudaExecute);
}

// The order counts twice: it sets the layout from top to bottom, and montaOpcoesSys needs the page
// and layout that montaPesquisa creates.
void TfrmTempManut::buildControls()
{
    auto *layout = new QVBoxLayout(this);
    montaBarraPrincipal(layout);
    montaPesquisa(layout);
    montaOpcoesSys();
    montaBarraInferior(layout);
    montaBarraStatus(layout);
}

// The record's actions, and the navigation buttons the descendants may show.
void TfrmTempManut::montaBarraPrincipal(QVBoxLayout *layout)
{
    tlbPrincipal = new QToolBar(this);
    tlbPrincipal->setObjectName(QStringLiteral("tlbPrincipal"));
    tlbPrincipal->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    toolButton(tlbPrincipal, "tlbInsert", actNovo);
    toolButton(tlbPrincipal, "tlbAlterar", actAlterar);
    toolButton(tlbPrincipal, "tlbSalvar", actSalvar);
    toolButton(tlbPrincipal, "tlbCancelar", actCancelar);
    toolButton(tlbPrincipal, "tlbExcluir", actExcluir);
    // The buttons are hidden through the action that addWidget returns, because a toolbar manages
    // the visibility of its widgets through their actions. Showing one later has to go through
    // that action too.
    const auto navButton = [&](const char *name, const QString &text,
                               void (TfrmTempManut::*handler)()) {
        auto *button = new QToolButton(tlbPrincipal);
        button->setObjectName(QLatin1String(name));
        button->setText(text);
        connect(button, &QToolButton::clicked, this,
                [this, handler] { guarded([this, handler] { (this->*handler)(); }); });
        tlbPrincipal->addWidget(button)->setVisible(false);
    };
    navButton("tlbPrimeiroReg", QStringLiteral("|<"), &TfrmTempManut::tlbPrimeiroRegClick);
    navButton("tlbRegAnterior", QStringLiteral("<"), &TfrmTempManut::tlbRegAnteriorClick);
    navButton("tlbProximoReg", QStringLiteral(">"), &TfrmTempManut::tlbProximoRegClick);
    navButton("tblUltimoReg", QStringLiteral(">|"), &TfrmTempManut::tblUltimoRegClick);
    layout->addWidget(tlbPrincipal);
}

// The search and record pages; the search page's filter and list.
void TfrmTempManut::montaPesquisa(QVBoxLayout *layout)
{
    pgcPrincipal = new QTabWidget(this);
    pgcPrincipal->setObjectName(QStringLiteral("pgcPrincipal"));
    // Created without a parent, because addTab hands the page over to the tab widget.
    tbsPesquisa = new QWidget;
    tbsPesquisa->setObjectName(QStringLiteral("tbsPesquisa"));
    tbsDetalhe = new QWidget;
    tbsDetalhe->setObjectName(QStringLiteral("tbsDetalhe"));
    // The pages read as words, not dotted out to a width.
    pgcPrincipal->addTab(tbsPesquisa, QStringLiteral("&Pesquisa"));
    pgcPrincipal->addTab(tbsDetalhe, QStringLiteral("&Registro"));
    // Reacts to a change by the user only. showPage sets settingPage_ around its own change, so a
    // page put back by pgcPrincipalChange does not start the check again.
    connect(pgcPrincipal, &QTabWidget::currentChanged, this, [this] {
        if (!settingPage_)
            guarded([this] { pgcPrincipalChange(); });
    });
    layout->addWidget(pgcPrincipal, 1);

    auto *listLayout = new QVBoxLayout(tbsPesquisa);
    pnlPesquisa = new QWidget(tbsPesquisa);
    pnlPesquisa->setObjectName(QStringLiteral("pnlPesquisa"));
    auto *searchLayout = new QHBoxLayout(pnlPesquisa);
    // The three options start with the same placeholder caption and share one parent, which makes
    // them exclude each other.
    const auto radio = [this, searchLayout](const char *name) {
        auto *button = new QRadioButton(QString::fromUtf8("[Opção 1]"), pnlPesquisa);
        button->setObjectName(QLatin1String(name));
        searchLayout->addWidget(button);
        return button;
    };
    rdbOpc1 = radio("rdbOpc1");
    rdbOpc2 = radio("rdbOpc2");
    rdbOpc3 = radio("rdbOpc3");
    rdbOpc1->setChecked(true);
    edtTxtPesquisa = new QLineEdit(pnlPesquisa);
    edtTxtPesquisa->setObjectName(QStringLiteral("edtTxtPesquisa"));
    // textEdited is emitted for typing but not for setText, so replacing the text does not call
    // this again. setText moves the cursor to the end, so its place is restored: typing "b"
    // between "A" and "C" gives "ABC" with the cursor still after the B.
    connect(edtTxtPesquisa, &QLineEdit::textEdited, this, [this](const QString &text) {
        const QString upper = text.toUpper();
        if (upper != text) {
            const int cursor = edtTxtPesquisa->cursorPosition();
            edtTxtPesquisa->setText(upper);
            edtTxtPesquisa->setCursorPosition(cursor);
        }
    });
    // The filter catches key releases here and key presses in the grid; together they carry the
    // focus back and forth, see eventFilter.
    edtTxtPesquisa->installEventFilter(this);
    searchLayout->addWidget(edtTxtPesquisa, 1);
    ckbPorSemelhanca = new QCheckBox(QString::fromUtf8("Por Semelhança"), pnlPesquisa);
    ckbPorSemelhanca->setObjectName(QStringLiteral("ckbPorSemelhanca"));
    connect(ckbPorSemelhanca, &QCheckBox::clicked, this, &TfrmTempManut::ckbPorSemelhancaClick);
    searchLayout->addWidget(ckbPorSemelhanca);
    ckbTodosRegistros = new QCheckBox(QStringLiteral("Todos os registros"), pnlPesquisa);
    ckbTodosRegistros->setObjectName(QStringLiteral("ckbTodosRegistros"));
    connect(ckbTodosRegistros, &QCheckBox::clicked, this, &TfrmTempManut::ckbTodosRegistrosClick);
    searchLayout->addWidget(ckbTodosRegistros);
    listLayout->addWidget(pnlPesquisa);

    dbGridMain = new QTableView(tbsPesquisa);
    dbGridMain->setObjectName(QStringLiteral("dbGridMain"));
    dbGridMain->setSelectionBehavior(QAbstractItemView::SelectRows);
    // One row at a time, without editing in place: records are changed on the detail page, under
    // the rules of actAlterarExecute and actSalvarExecute.
    dbGridMain->setSelectionMode(QAbstractItemView::SingleSelection);
    dbGridMain->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbGridMain->setAlternatingRowColors(true);
    QPalette gridPalette = dbGridMain->palette();
    gridPalette.setColor(QPalette::AlternateBase, QColor(218, 218, 218));
    dbGridMain->setPalette(gridPalette);
    dbGridMain->horizontalHeader()->setSectionsClickable(true);
    dbGridMain->horizontalHeader()->setSectionsMovable(true);
    // The signal gives the logical column, which stays the same when the user drags columns
    // around, so the right field is sorted after a reorder.
    connect(dbGridMain->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        guarded([this, column] { dbGridMainTitleButtonClick(column); });
    });
    connect(dbGridMain, &QTableView::doubleClicked, this,
            [this] { guarded([this] { dbGridMainDblClick(); }); });
    dbGridMain->installEventFilter(this);
    listLayout->addWidget(dbGridMain, 1);
}

void TfrmTempManut::montaOpcoesSys()
{
    // Design-time options of the descendants: never shown.
    auto *listLayout = static_cast<QVBoxLayout *>(tbsPesquisa->layout());
    auto *options = new QWidget(tbsPesquisa);
    options->setObjectName(QStringLiteral("pnlOpcoesSYS"));
    options->setVisible(false);
    auto *optionsLayout = new QVBoxLayout(options);
    const auto option = [options, optionsLayout](const char *name, const char *caption, bool on) {
        auto *box = new QCheckBox(QString::fromUtf8(caption), options);
        box->setObjectName(QLatin1String(name));
        box->setChecked(on);
        optionsLayout->addWidget(box);
        return box;
    };
    const auto memo = [options, optionsLayout](const char *name) {
        auto *edit = new QPlainTextEdit(options);
        edit->setObjectName(QLatin1String(name));
        optionsLayout->addWidget(edit);
        return edit;
    };
    ckbSYSAbreDataSetFormShow =
        option("ckbSYSAbreDataSetFormShow", "[SYS] Abre DataSet no FormShow", false);
    // Gives the visible "Por Semelhança" box its starting value: FormShow copies it, so it has to
    // be set before the window is shown.
    ckbSYSPorSemelhanca = option("ckbSYSPorSemelhanca", "[SYS] Por Semelhança Default", true);
    ckbSYSValidarCamposObrigatorios =
        option("ckbSYSValidarCamposObrigatorios", "[SYS] Validar Campos Obrigatórios", false);
    mmFieldsReq = memo("mmFieldsReq");
    mmFieldsReqMsg = memo("mmFieldsReqMsg");
    ckbSYSAtribuirValoresInclusao =
        option("ckbSYSAtribuirValoresInclusao", "[SYS] Atribuir Valores Padrões Incl.", false);
    mmFieldsDefault_Inc = memo("mmFieldsDefault_Inc");
    mmFieldsDefaultValue_Inc = memo("mmFieldsDefaultValue_Inc");
    ckbSYSAtribuirValoresAlteracao =
        option("ckbSYSAtribuirValoresAlteracao", "[SYS] Atribuir Valores Padrões Alt.", false);
    mmFieldsDefault_Alt = memo("mmFieldsDefault_Alt");
    mmFieldsDefaultValue_Alt = memo("mmFieldsDefaultValue_Alt");
    ckbSYSFechaDataSet = option("ckbSYSFechaDataSet", "[SYS] Fecha DataSet no FormClose", false);
    ckbSYSBatchOpt = option("ckbSYSBatchOpt", "[SYS] BatchOptimistics", false);
    ckbSYSUniqueTable = option("ckbSYSUniqueTable", "[SYS] Unique Table", true);
    edtUniqueTable = new QLineEdit(QStringLiteral("VD_VENDEDOR"), options);
    edtUniqueTable->setObjectName(QStringLiteral("edtUniqueTable"));
    optionsLayout->addWidget(edtUniqueTable);
    listLayout->addWidget(options);
}

void TfrmTempManut::montaBarraInferior(QVBoxLayout *layout)
{
    // Bottom bar, at the right edge.
    ppmGrid = new QMenu(this);
    ppmGrid->setObjectName(QStringLiteral("ppmGrid"));
    // A heading, not a command: it has no handler, and being the default action sets it apart from
    // the other entries.
    QAction *title = ppmGrid->addAction(QString::fromUtf8(":::: Opções de Exibição ::::"));
    ppmGrid->setDefaultAction(title);
    QAction *saveLayout = ppmGrid->addAction(QStringLiteral("Salvar Layout Personalizado"));
    saveLayout->setObjectName(QStringLiteral("SalvarLayoutPersonalizado1"));
    connect(saveLayout, &QAction::triggered, this,
            [this] { guarded([this] { SalvarLayoutPersonalizado1Click(); }); });
    QMenu *exportMenu = ppmGrid->addMenu(QStringLiteral("Exportar"));
    exportMenu->setObjectName(QStringLiteral("Exportar1"));
    // Same wrapping as in buildActions, for entries that live in the export submenu and have no
    // shortcut.
    const auto exportItem = [this, exportMenu](const char *name, const QString &caption,
                                               void (TfrmTempManut::*handler)()) {
        QAction *a = exportMenu->addAction(caption);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this,
                [this, handler] { guarded([this, handler] { (this->*handler)(); }); });
    };
    exportItem("MicrosoftExcel1", QStringLiteral("Microsoft Excel"),
               &TfrmTempManut::MicrosoftExcel1Click);
    exportItem("HTML1", QStringLiteral("HTML (Internet)"), &TfrmTempManut::HTML1Click);
    exportItem("Ex1", QStringLiteral("Arquivo Texto Colunado"), &TfrmTempManut::Ex1Click);
    exportItem("ArquivoTextoCSV1", QStringLiteral("Arquivo Texto CSV"),
               &TfrmTempManut::ArquivoTextoCSV1Click);
    // Needs no handler, because choosing any entry already closes the menu.
    ppmGrid->addAction(QString::fromUtf8("Sair Configurações do Grid"));
    actGrid->setMenu(ppmGrid);

    tblBottom = new QToolBar(this);
    tblBottom->setObjectName(QStringLiteral("tblBottom"));
    toolButton(tblBottom, "tlbAjuda", actAjuda);
    auto *gridButton = new QToolButton(tblBottom);
    gridButton->setObjectName(QStringLiteral("tlbGrid"));
    gridButton->setDefaultAction(actGrid);
    // With InstantPopup a click opens the menu at once instead of triggering actGrid, which has
    // nothing to do on trigger.
    gridButton->setPopupMode(QToolButton::InstantPopup);
    tblBottom->addWidget(gridButton);
    toolButton(tblBottom, "tblSair", actFechar);
    // toolButton gave its buttons text under the icon; this changes the buttons of the bottom bar
    // to text beside it. It has to come after the last button has been added.
    for (QToolButton *b : tblBottom->findChildren<QToolButton *>())
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    addButtonRow(layout, tblBottom);
}

void TfrmTempManut::montaBarraStatus(QVBoxLayout *layout)
{
    stbPrincipal = new QStatusBar(this);
    stbPrincipal->setObjectName(QStringLiteral("stbPrincipal"));
    stbPrincipal->setSizeGripEnabled(false);
    // The user, the record's state ("Novo", "Gravado") and its place in the list; the third
    // panel holds what a descendant names itself by, for support, out of sight (descendants
    // find it as the bar's last label).
    lblRegistro_ = new QLabel(stbPrincipal);
    lblRegistro_->setObjectName(QStringLiteral("stbRegistro"));
    lblRegistro_->setMinimumWidth(90);
    stbPrincipal->addPermanentWidget(lblRegistro_);
    // Makes the panels by index: 0 the user, 1 the state used by setStatus and statusText, 2 the
    // internal name. Width 0 marks the one that stretches. lblRegistro_ was created before them,
    // so panel 2 remains the last label among the bar's children.
    for (int width : {0, 70, 50}) {
        auto *panel = new QLabel(stbPrincipal);
        panel->setMinimumWidth(width);
        stbPrincipal->addWidget(panel, width == 0 ? 1 : 0);
        statusPanels_.append(panel);
    }
    hideInternalNamePanel(statusPanels_.at(2));
    {
        // The panel stays empty if no user name is known; spaces around the name are trimmed off.
        db::TRyApplicationContextUserData user;
        db::TRyApplicationContext::GetUserData(user);
        if (!user.name.trimmed().isEmpty())
            statusPanels_.at(0)->setText(QStringLiteral("Usuário: ") + user.name.trimmed());
    }
    layout->addWidget(stbPrincipal);
}

// The first call creates the model, fits the grid and connects the place label; later calls only
// swap the dataset in the same model, so the connections are not made twice. The dataset is kept
// as a plain pointer and is not deleted here.
void TfrmTempManut::setDataset(db::Dataset *dataset)
{
    dataset_ = dataset;
    if (!model_) {
        model_ = new db::DatasetModel(dataset, this);
        model_->setReadOnly(true);
        dbGridMain->setModel(model_);
        applyGridDefaults(dbGridMain);
        // Rows count from 0 in the model and from 1 on screen: current row 4 of 20 reads "Registro
        // 5 de 20". With no rows or no current row (below 0) the label is emptied. The resets and
        // row changes are connected too, because the total can change while the current row does
        // not.
        const auto showPlace = [this] {
            const int rows = model_->rowCount();
            const int row = model_->currentRow();
            lblRegistro_->setText(rows > 0 && row >= 0
                                      ? QStringLiteral("Registro %1 de %2").arg(row + 1).arg(rows)
                                      : QString());
        };
        connect(model_, &db::DatasetModel::currentRowChanged, this, showPlace);
        connect(model_, &QAbstractItemModel::modelReset, this, showPlace);
        connect(model_, &QAbstractItemModel::rowsInserted, this, showPlace);
        connect(model_, &QAbstractItemModel::rowsRemoved, this, showPlace);
    } else {
        model_->setDataset(dataset);
    }
}

// These three values identify the routine for the rights checks: FormShow uses them for the
// toolbar, and saving and deleting use them again at the moment of writing.
void TfrmTempManut::setRoutine(const QString &system, int menu, int item)
{
    sistema_ = system;
    menu_ = menu;
    item_ = item;
}

// Gives code outside this source the same wrapping that the window's own signals get.
void TfrmTempManut::guardedCall(const std::function<void()> &handler)
{
    guarded(handler);
}

// Replaces the opener for all windows, open ones included. An empty function turns help off, since
// actAjudaExecute tests it before the call.
void TfrmTempManut::setHelpOpener(std::function<void(QWidget &)> opener)
{
    helpOpener() = std::move(opener);
}

QString TfrmTempManut::statusText() const
{
    return statusPanels_.at(1)->text();
}

void TfrmTempManut::setStatus(const QString &text)
{
    statusPanels_.at(1)->setText(text);
}

QString TfrmTempManut::gridLayoutKey()
{
    return chaveLayoutGrades();
}

// The kind is the number the export handlers pass to exportTo: 0 SYLK, 1 HTML, 2 text in columns;
// any other value, in practice 3, gives the CSV name.
QString TfrmTempManut::exportFileName(int kind)
{
    switch (kind) {
    case 0:
        return QStringLiteral("exportgrid.slk");
    case 1:
        return QStringLiteral("exportgrid.html");
    case 2:
        return QStringLiteral("export.txt");
    default:
        return QStringLiteral("export.csv");
    }
}

// False without a dataset, so callers may use dataset_ freely once this returns true. Edit and
// Insert both count.
bool TfrmTempManut::isEditing() const
{
    return dataset_ && (dataset_->State() == db::DatasetState::Edit ||
                        dataset_->State() == db::DatasetState::Insert);
}

// Not the opposite of isEditing(): for a closed or missing dataset both are false.
bool TfrmTempManut::isBrowsing() const
{
    return dataset_ && dataset_->State() == db::DatasetState::Browse;
}

// Prefers the dataset's own connection, so that the transaction is opened on the connection the
// record is written through. The application's connection is the fallback when there is none.
db::Database &TfrmTempManut::database() const
{
    if (dataset_ && dataset_->database())
        return *dataset_->database();
    return db::TRyApplicationContext::ADOConnection();
}

// Changes the page without running pgcPrincipalChange. setCurrentWidget emits its signal before it
// returns, so the flag needs to be up for the length of this one call.
void TfrmTempManut::showPage(QWidget *page)
{
    settingPage_ = true;
    pgcPrincipal->setCurrentWidget(page);
    settingPage_ = false;
}

void TfrmTempManut::focusSearch()
{
    if (canFocus(edtTxtPesquisa))
        edtTxtPesquisa->setFocus();
}

void TfrmTempManut::focusGrid()
{
    if (canFocus(dbGridMain))
        dbGridMain->setFocus();
}

// A spontaneous show comes from the window system, such as restoring a minimised window. Running
// FormShow then would throw the user back to the search page and reset the actions in the middle
// of an edit. The property has to be set before the window is shown to have an effect.
void TfrmTempManut::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    applyStandardIcons(this); // the descendant's own actions too
    // The layout editor's copy is a picture of the window: no dataset, grid layout or rights.
    if (property("tarvoCopiaInerte").toBool())
        return;
    if (!event->spontaneous())
        guarded([this] { FormShow(); });
}

// The close is accepted whatever FormClose does, so an override cannot keep the window open from
// there.
void TfrmTempManut::closeEvent(QCloseEvent *event)
{
    if (property("tarvoCopiaInerte").toBool()) {
        event->accept();
        return;
    }
    guarded([this] { FormClose(); });
    event->accept();
    // Forgotten while the controls are whole: the customiser puts their design values back.
    if (personalizavelRegistrada_) {
        // Cleared before the call, so the destructor, which runs later through WA_DeleteOnClose,
        // does not remove the window a second time.
        personalizavelRegistrada_ = false;
        mainWindowService().removeJanelaPersonalizavel(*this);
    }
}

// Puts the window in its starting state at each show that comes from the program: search page,
// browse mode, saved grid layout, then rights. Opening the dataset here is optional, and a failure
// to open does not stop the rest.
void TfrmTempManut::FormShow()
{
    showPage(tbsPesquisa);
    SetBrowseMode(true);
    ckbPorSemelhanca->setChecked(ckbSYSPorSemelhanca->isChecked());
    if (ckbSYSAbreDataSetFormShow->isChecked() && dataset_) {
        try {
            if (!dataset_->Active())
                dataset_->Open();
        } catch (...) {
            // A later search opens it again.
        }
        focusGrid();
    } else {
        focusSearch();
    }
    // Needs the model that setDataset creates; without it LoadGridLayout returns at once.
    LoadGridLayout();
    dbGridMain->viewport()->update();

    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    // The saved layout first, then the rights: a layout never enables what the rights forbid.
    if (!personalizavelRegistrada_) {
        // The flag keeps the window from being registered twice when it is hidden and shown again.
        personalizavelRegistrada_ = true;
        mainWindowService().registraJanelaPersonalizavel(*this, user.supportUser);
    }
    db::TRyApplicationContextCompanyData company;
    db::TRyApplicationContext::GetCompanyData(company);
    AplicaPermissoesPorItemMenu(database(), user.userCode, company.companyCode, sistema_, menu_,
                                item_, actNovo, actAlterar, actExcluir);
    // Has the last word on focus: whatever was focused above, the search field takes it if it is
    // enabled and visible.
    focusSearch();
}

// Without the option the dataset stays open after the window is gone, which suits a dataset shared
// with others.
void TfrmTempManut::FormClose()
{
    if (ckbSYSFechaDataSet->isChecked() && dataset_)
        dataset_->Close();
}

// Splits the actions into two groups that are not enabled together: new, edit and delete while
// browsing, save and cancel while editing. It changes neither the dataset nor the page, so callers
// do that themselves.
void TfrmTempManut::SetBrowseMode(bool browse)
{
    browseMode_ = browse;
    actNovo->setEnabled(browse);
    actAlterar->setEnabled(browse);
    actExcluir->setEnabled(browse);
    actSalvar->setEnabled(!browse);
    actCancelar->setEnabled(!browse);
}

// Checks the page now showing and corrects it if needed. False means one thing: the detail page
// was refused because there is no record to show. Going to the search page during an edit is
// undone, which still returns true, since the user ends on the detail page.
bool TfrmTempManut::pgcPrincipalChange()
{
    QWidget *page = pgcPrincipal->currentWidget();
    if (page == tbsPesquisa && isEditing()) {
        showPage(tbsDetalhe);
        return true;
    }
    if (page == tbsDetalhe) {
        const bool closed = !dataset_ || !dataset_->Active();
        // An empty dataset is refused in Browse only. During an insert the list may be empty too,
        // and the detail page is then exactly what is needed.
        if (closed || (isBrowsing() && dataset_->IsEmpty())) {
            MensagemSistema(
                QStringLiteral("Pesquisa deve ser efetuada para detalhes do registro !"),
                QStringLiteral("I"));
            showPage(tbsPesquisa);
            focusSearch();
            return false;
        }
        return true;
    }
    focusGrid();
    return true;
}

// Works from a closed dataset too, so a first record can be added without a search. It leaves out
// pgcPrincipalChange, which would refuse an empty list. During an edit it does nothing, so a
// pending record is not disturbed.
void TfrmTempManut::actNovoExecute()
{
    if (!dataset_ || !(!dataset_->Active() || isBrowsing()))
        return;
    if (!dataset_->Active())
        dataset_->Open();
    // The grid is locked so that the current record cannot change under the edit; actSalvarExecute
    // and actCancelarExecute unlock it.
    dbGridMain->setEnabled(false);
    showPage(tbsDetalhe);
    dataset_->Append();
    SetBrowseMode(false);
    setStatus(QStringLiteral("Novo"));
    // Comes after Append, because the default values are written into the new record.
    AssignInsertDefaults();
}

// Shows the detail page silently and then runs the check by hand. With an open but empty list the
// check shows its message, goes back to the search page and returns false, before anything has
// been locked or put in edit.
void TfrmTempManut::actAlterarExecute()
{
    if (!isBrowsing())
        return;
    showPage(tbsDetalhe);
    if (!pgcPrincipalChange())
        return;
    dbGridMain->setEnabled(false);
    dataset_->Edit();
    SetBrowseMode(false);
    setStatus(QStringLiteral("Alterar"));
    AssignEditDefaults();
}

// Runs in a fixed order: required fields, rights, the write, then the window's state. Failing one
// of the first steps leaves the record in editing with the user's values, as nothing has been
// posted or unlocked yet.
void TfrmTempManut::actSalvarExecute()
{
    if (!isEditing())
        return;
    if (!ValidateRequiredFields())
        return;

    // The toolbar hides what the user may not do; the write checks it again.
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    db::TRyApplicationContextCompanyData company;
    db::TRyApplicationContext::GetCompanyData(company);
    db::Database &db = database();
    // The state is read before Post, which ends it: an insert asks for the Incluir right, an edit
    // for Alterar. No result is tested, so a refusal can stop the save only by an exception.
    app::exigeDireito(db, company.companyCode, user.userCode, sistema_, menu_, item_,
                      dataset_->State() == db::DatasetState::Insert ? app::Direito::Incluir
                                                                    : app::Direito::Alterar);
    {
        // What GravaJuntoComRegistro writes and the record itself share one transaction. commit is
        // reached only if neither of them throws, so the two are confirmed together.
        db::Transaction tx(db);
        GravaJuntoComRegistro();
        dataset_->Post();
        tx.commit();
    }
    dbGridMain->setEnabled(true);
    showPage(tbsPesquisa);
    SetBrowseMode(true);
    setStatus(QStringLiteral("Gravado"));

    // Taken before Close, which loses the position, to return to the same place in the reopened
    // list. It is a position and not a key: if the new order differs, the same number may land on
    // another record.
    const int recNo = dataset_->RecNo();
    // Closing and reopening reads the list afresh, so it shows the saved values and its own filter
    // and order. With the batch option the dataset is left open as it is.
    if (!ckbSYSBatchOpt->isChecked()) {
        dataset_->Close();
        dataset_->Open();
    }
    try {
        dataset_->SetRecNo(recNo);
    } catch (const Error &) {
        // The record may have left the list after reopening.
    }
    focusSearch();
}

// Undoes what starting an edit did to the window: unlocks the grid, returns to the search page and
// swaps the enabled actions back. Unlike a save, it does not reopen the list.
void TfrmTempManut::actCancelarExecute()
{
    if (!isEditing())
        return;
    if (!ckbSYSBatchOpt->isChecked())
        dataset_->Cancel();
    dbGridMain->setEnabled(true);
    showPage(tbsPesquisa);
    SetBrowseMode(true);
    setStatus(QStringLiteral("Cancelado"));
    focusSearch();
}

// Shows the record before asking, so the user sees what would be deleted. After a "no" the window
// stays on the detail page with the status "Cancelado"; only a finished delete returns to the
// list.
void TfrmTempManut::actExcluirExecute()
{
    if (!isBrowsing())
        return;
    showPage(tbsDetalhe);
    dbGridMain->setEnabled(false);
    // Unlocks the grid on each way out: a refused page, a "no", an exception from the rights check
    // or the delete, and the normal end. A plain call at the end would miss the early exits.
    struct EnableGrid {
        QTableView *grid;
        ~EnableGrid() { grid->setEnabled(true); }
    } enableGrid{dbGridMain};
    if (!pgcPrincipalChange())
        return;
    setStatus(QStringLiteral("Excluir"));
    if (!ConfirmacaoSistema(QStringLiteral("Deseja realmente excluir este registro?"),
                            QStringLiteral("S"))) {
        setStatus(QStringLiteral("Cancelado"));
        return;
    }
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    db::TRyApplicationContextCompanyData company;
    db::TRyApplicationContext::GetCompanyData(company);
    db::Database &db = database();
    // Asked after the confirmation and right before the write, so a right withdrawn while the
    // window was open still counts.
    app::exigeDireito(db, company.companyCode, user.userCode, sistema_, menu_, item_,
                      app::Direito::Excluir);
    {
        db::Transaction tx(db);
        dataset_->Delete();
        tx.commit();
    }
    showPage(tbsPesquisa);
    SetBrowseMode(true);
    setStatus(QStringLiteral("Excluido"));
}

// Switches between the two pages and then runs the check that showPage has muted. Going to the
// detail page of an empty list therefore ends back on the search page, with the message.
void TfrmTempManut::actPesquisarExecute()
{
    if (!isBrowsing())
        return;
    showPage(pgcPrincipal->currentWidget() == tbsPesquisa ? tbsDetalhe : tbsPesquisa);
    pgcPrincipalChange();
}

void TfrmTempManut::actFecharExecute()
{
    close();
}

void TfrmTempManut::actAjudaExecute()
{
    if (helpOpener())
        helpOpener()(*this);
}

// The match is made on the dynamic property "dataField", ignoring case; the object name plays no
// part. Children at any depth are searched and the first match wins. Null means that no control is
// bound to the field, which callers have to expect.
QWidget *TfrmTempManut::controlForField(const QString &fieldName) const
{
    // Detail controls are named after their field by convention ("edtNOME" → NOME).
    const QList<QWidget *> children = tbsDetalhe->findChildren<QWidget *>();
    for (QWidget *child : children) {
        const QVariant bound = child->property("dataField");
        if (bound.isValid() && bound.toString().compare(fieldName, Qt::CaseInsensitive) == 0)
            return child;
    }
    return nullptr;
}

// Stops at the first missing field, so the user gets one message at a time. With "NOME" and
// "CIDADE" in mmFieldsReq, "Nome" and "Cidade" in mmFieldsReqMsg and a blank CIDADE, the pass for
// i = 1 shows "Cidade deve ser preenchido(a) !" and returns false.
bool TfrmTempManut::ValidateRequiredFields()
{
    if (!ckbSYSValidarCamposObrigatorios->isChecked() || !dataset_)
        return true;
    // Takes the focus off the control being edited, so one that stores its text on losing focus
    // has done so before the fields are read.
    pgcPrincipal->setFocus();
    const QStringList fields = memoLines(mmFieldsReq);
    const QStringList labels = memoLines(mmFieldsReqMsg);
    for (int i = 0; i < fields.size(); ++i) {
        const QString name = fields.at(i).trimmed();
        if (name.isEmpty())
            continue;
        const db::Field &field = dataset_->FieldByName(name);
        // Text made of spaces counts as missing, just like null.
        if (!field.IsNull() && !field.AsString().trimmed().isEmpty())
            continue;
        // value(i) gives an empty text if the label memo has fewer lines, so a short list costs
        // the label but does not fail.
        MensagemSistema(labels.value(i) + QStringLiteral(" deve ser preenchido(a) !"),
                        QStringLiteral("I"));
        if (QWidget *control = controlForField(name))
            control->setFocus();
        return false;
    }
    return true;
}

// Pairs line i of one memo with line i of the other. Names are trimmed but values are written as
// typed, spaces included. A name without a matching value line gets an empty text, and a blank
// name skips its value while keeping the count.
void TfrmTempManut::assignDefaults(QPlainTextEdit *fields, QPlainTextEdit *values)
{
    if (!dataset_)
        return;
    const QStringList names = memoLines(fields);
    const QStringList texts = memoLines(values);
    for (int i = 0; i < names.size(); ++i) {
        const QString name = names.at(i).trimmed();
        if (!name.isEmpty())
            dataset_->FieldByName(name).SetValue(texts.value(i));
    }
}

void TfrmTempManut::AssignInsertDefaults()
{
    if (ckbSYSAtribuirValoresInclusao->isChecked())
        assignDefaults(mmFieldsDefault_Inc, mmFieldsDefaultValue_Inc);
}

void TfrmTempManut::AssignEditDefaults()
{
    if (ckbSYSAtribuirValoresAlteracao->isChecked())
        assignDefaults(mmFieldsDefault_Alt, mmFieldsDefaultValue_Alt);
}

// The two controls are watched at different moments: the search field on release, when the text
// already holds the typed character, and the grid on press, before the table acts on the key.
bool TfrmTempManut::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edtTxtPesquisa && event->type() == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        guarded([this, key] {
            if (edtTxtPesquisaKeyUp(key))
                Pesquisar();
        });
    } else if (watched == dbGridMain && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        dbGridMainKeyDown(key);
        // Keeps Enter from the table, since dbGridMainKeyDown has already used it to move the
        // focus. Other keys go on, so the arrows still move through the rows.
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

// True asks the caller to search. With rows in the list, Enter and the arrows go to the grid
// instead; with a closed or empty dataset they search like other keys. An empty text starts no
// search.
bool TfrmTempManut::edtTxtPesquisaKeyUp(int key)
{
    if (isNavigationKey(key) && dataset_ && dataset_->Active() && !dataset_->IsEmpty()) {
        // Pressing Enter in the grid moves the focus here, so the release of that same key arrives
        // in this field. fromGrid_ marks it: the release is used up without jumping back to the
        // grid, and the next Enter moves there again.
        if (!fromGrid_)
            focusGrid();
        fromGrid_ = false;
        return false;
    }
    if (edtTxtPesquisa->text().isEmpty())
        return false;
    fromGrid_ = false;
    return true;
}

void TfrmTempManut::dbGridMainKeyDown(int key)
{
    fromGrid_ = true;
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        focusSearch();
}

void TfrmTempManut::ckbPorSemelhancaClick()
{
    edtTxtPesquisa->setFocus();
}

// Looking for all records makes the text and the similarity option pointless, so both are switched
// off. The enabling comes before focusSearch, which ignores a disabled field: ticking the box
// leaves the focus alone, clearing it puts the cursor in the field.
void TfrmTempManut::ckbTodosRegistrosClick()
{
    const bool all = ckbTodosRegistros->isChecked();
    ckbPorSemelhanca->setEnabled(!all);
    edtTxtPesquisa->setEnabled(!all);
    focusSearch();
}

// Goes without the page check: doubleClicked is emitted for a valid cell, so there is a row to
// show.
void TfrmTempManut::dbGridMainDblClick()
{
    showPage(tbsDetalhe);
}

// A column without a field gives null and is ignored, so clicking its title does nothing.
void TfrmTempManut::dbGridMainTitleButtonClick(int column)
{
    if (!dataset_ || !model_)
        return;
    if (const db::Field *field = model_->fieldAt(column))
        SortDatasetByField(*dataset_, field->FieldName());
}

// Sorts by one field, in ascending order; a second click on the same title does not reverse it.
// Unknown fields and blobs, which have no useful order, are skipped. The name passed on is the
// field's own, so the caller's spelling does not matter.
void TfrmTempManut::SortDatasetByField(db::Dataset &dataset, const QString &fieldName)
{
    if (!dataset.Active() || dataset.IsEmpty())
        return;
    const db::Field *field = dataset.FindField(fieldName);
    if (!field || field->DataType() == db::FieldType::Blob)
        return;
    dataset.SetIndexFieldNames(field->FieldName());
    QHeaderView *header = dbGridMain->horizontalHeader();
    // The arrow belongs to the main grid, so it is moved only when that grid's dataset was sorted
    // and not another one passed in.
    if (&dataset == dataset_ && model_) {
        header->setSortIndicatorShown(true);
        header->setSortIndicator(model_->columnOf(field->FieldName()), Qt::AscendingOrder);
    }
    header->viewport()->update();
}

// Returns 0 for the column the dataset is sorted by and -1 for no image. The whole index text has
// to equal the field name, ignoring case.
int TfrmTempManut::dbGridMainCalcTitleImage(int column) const
{
    if (!dataset_ || !model_)
        return -1;
    const db::Field *field = model_->fieldAt(column);
    return field &&
                   field->FieldName().compare(dataset_->IndexFieldNames(), Qt::CaseInsensitive) == 0
               ? 0
               : -1;
}

// The key under which the grid's layout is saved and loaded, such as "frmTempManut.dbGridMain". It
// follows the object name, so renaming a window leaves its saved layouts under the old key. The
// class name steps in when the object name is empty.
QString TfrmTempManut::layoutName() const
{
    const QString owner =
        objectName().isEmpty() ? QLatin1String(metaObject()->className()) : objectName();
    return owner + QStringLiteral(".dbGridMain");
}

// Refused during an edit, like the exports, and without a model, when there are no columns to
// save.
void TfrmTempManut::SalvarLayoutPersonalizado1Click()
{
    if (isEditing() || !model_)
        return;
    GravaLayoutGrade(dbGridMain, layoutName());
}

void TfrmTempManut::LoadGridLayout()
{
    if (!model_)
        return;
    CarregaLayoutGrade(dbGridMain, layoutName());
}

// Tells whether an export may start; exportTo asks it first, and a pending edit blocks it.
bool TfrmTempManut::Exportar1Click()
{
    return !isEditing();
}

// Turns the kind into file name, format and separator. Kinds 2 and 3 are both plain text and
// differ in the separator: tab for 2, comma for 3. The name is fixed for each kind, so a repeated
// export goes to the same path as the one before.
void TfrmTempManut::exportTo(int kind)
{
    if (!Exportar1Click())
        return;
    // Written in the home folder: the program's folder may not be writable.
    const QString path = homePath(exportFileName(kind));
    const GridExportType type = kind == 0   ? GridExportType::Sylk
                                : kind == 1 ? GridExportType::Html
                                            : GridExportType::Text;
    exportGrid(*dbGridMain, type, path, kind == 3 ? u',' : u'\t');
    openExportedFile(path);
}

// Excel gets a SYLK file, which it can open, so no Excel is needed to write it.
void TfrmTempManut::MicrosoftExcel1Click()
{
    exportTo(0);
}

void TfrmTempManut::HTML1Click()
{
    exportTo(1);
}

void TfrmTempManut::Ex1Click()
{
    exportTo(2);
}

void TfrmTempManut::ArquivoTextoCSV1Click()
{
    exportTo(3);
}

// This and the three handlers after it ask for an open dataset and otherwise do nothing. Their
// buttons start hidden, so a descendant that shows them needs no check of its own for a closed
// list.
void TfrmTempManut::tlbPrimeiroRegClick()
{
    if (dataset_ && dataset_->Active())
        dataset_->First();
}

void TfrmTempManut::tlbRegAnteriorClick()
{
    if (dataset_ && dataset_->Active())
        dataset_->Prior();
}

void TfrmTempManut::tlbProximoRegClick()
{
    if (dataset_ && dataset_->Active())
        dataset_->Next();
}

void TfrmTempManut::tblUltimoRegClick()
{
    if (dataset_ && dataset_->Active())
        dataset_->Last();
}

} // namespace tarvo::ui
