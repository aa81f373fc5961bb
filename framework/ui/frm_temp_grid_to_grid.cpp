/*
 * Builds a window with a date period, an upper and a lower grid, and four buttons that ask for
 * rows to go from one grid to the other. The buttons go through move(), which looks at the state
 * of the two datasets before it hands the request to the virtual MoveRegistros; the search action
 * runs the period check. setDatasets feeds both the grid models and the pointers that move()
 * tests, so the grids and the checks look at the same data. Until it is called both pointers are
 * null and a move is refused.
 */
#include "framework/ui/frm_temp_grid_to_grid.h"

#include "framework/db/dataset.h"
#include "framework/db/dataset_model.h"
#include "framework/ui/child_signals.h"
#include "framework/ui/frm_temp_actions.h"
#include "framework/ui/grid_defaults.h"
#include "framework/ui/period_validation.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvo {

namespace {

QTableView *makeGrid(QWidget *parent, const QString &name)
{
    auto *grid = new QTableView(parent);
    grid->setObjectName(name);
    // Whole rows are selected because a move concerns records, not single cells.
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setAlternatingRowColors(true);
    grid->setStyleSheet(QStringLiteral("alternate-background-color: #d3d3d3;"));
    ui::applyGridDefaults(grid);
    return grid;
}

QToolButton *makeButton(QWidget *parent, const QString &name, const QString &text,
                        const QString &hint)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setToolTip(hint);
    return button;
}

// The order of the tests matters: the pointer first, then Active(), so IsEmpty() is asked of an
// open dataset only. Null, closed and empty all count as having nothing to move.
bool hasRecords(const db::Dataset *dataset)
{
    return dataset && dataset->Active() && !dataset->IsEmpty();
}

} // namespace

// The actions come first, because the search button and the bottom toolbar are built on them. With
// WA_DeleteOnClose a closed window deletes itself, so it has to be created with new and its
// pointer dropped after close().
TfrmTempGridToGrid::TfrmTempGridToGrid(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmTempGridToGrid"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral(":: [Nome da Janela] ::"));

    actLocalizar =
        criaAcaoTemplate(this, QStringLiteral("actLocalizar"), QStringLiteral("Localizar"),
                         QStringLiteral("Localizar"), QKeySequence(Qt::CTRL | Qt::Key_L));
    actAjuda = criaAcaoTemplate(this, QStringLiteral("actAjuda"), QStringLiteral("Ajuda"),
                                QStringLiteral("Ajuda do sistema"), QKeySequence(Qt::Key_F1));
    actFechar = criaAcaoTemplate(this, QStringLiteral("actFechar"), QStringLiteral("Fechar"),
                                 QStringLiteral("Fechar"), QKeySequence(Qt::CTRL | Qt::Key_F));
    // The lambdas call virtual methods when the action fires, not now, so an override in a
    // descendant runs even though the connection is made in this constructor.
    connect(actLocalizar, &QAction::triggered, this, [this] { actLocalizarExecute(); });
    connect(actAjuda, &QAction::triggered, this, [this] { actAjudaExecute(); });
    connect(actFechar, &QAction::triggered, this, [this] { actFecharExecute(); });

    auto *layout = new QVBoxLayout(this);
    auto *period = new QGridLayout;
    auto *lblDtIni = new QLabel(QStringLiteral("Data Inicial"), this);
    lblDtIni->setObjectName(QStringLiteral("lblDtIni"));
    auto *lblDtFim = new QLabel(QStringLiteral("Data Final"), this);
    lblDtFim->setObjectName(QStringLiteral("lblDtFim"));
    mskDtIni = criaEditData(this, QStringLiteral("mskDtIni"));
    mskDtFim = criaEditData(this, QStringLiteral("mskDtFim"));
    spbPesquisar = makeButton(this, QStringLiteral("spbPesquisar"), QStringLiteral("Localizar"),
                              QStringLiteral("Localizar"));
    // The default action replaces the text and tooltip given above with its own, and a click
    // triggers it. The button therefore needs no clicked connection: button and shortcut share one
    // path.
    spbPesquisar->setDefaultAction(actLocalizar);
    period->addWidget(lblDtIni, 0, 0);
    period->addWidget(lblDtFim, 0, 1);
    period->addWidget(mskDtIni, 1, 0);
    period->addWidget(mskDtFim, 1, 1);
    period->addWidget(spbPesquisar, 1, 2);
    layout->addLayout(period);
    // A switch rather than a control for the user: it stays hidden, and actLocalizarExecute reads
    // it to decide whether the period may be left out.
    ckbSYSPerObrigatorio = new QCheckBox(QStringLiteral("[SYS] Período Obrigatório"), this);
    ckbSYSPerObrigatorio->setObjectName(QStringLiteral("ckbSYSPerObrigatorio"));
    ckbSYSPerObrigatorio->setChecked(false);
    ckbSYSPerObrigatorio->hide();
    layout->addWidget(ckbSYSPerObrigatorio);

    lblGridSup = new QLabel(QStringLiteral("[Nome do Grid Superior]"), this);
    lblGridSup->setObjectName(QStringLiteral("lblGridSup"));
    layout->addWidget(lblGridSup);
    dbGridMainSup = makeGrid(this, QStringLiteral("dbGridMainSup"));
    // Both grids get stretch 1 and so share the spare height equally, while the rows of controls
    // keep their own height.
    layout->addWidget(dbGridMainSup, 1);

    auto *moves = new QHBoxLayout;
    spbTdsBaixo = makeButton(this, QStringLiteral("spbTdsBaixo"), QStringLiteral("⇊"),
                             QStringLiteral("Todos para baixo"));
    spbBaixo = makeButton(this, QStringLiteral("spbBaixo"), QStringLiteral("↓"),
                          QStringLiteral("Selecionados para baixo"));
    spbCima = makeButton(this, QStringLiteral("spbCima"), QStringLiteral("↑"),
                         QStringLiteral("Selecionados para cima"));
    spbTdsCima = makeButton(this, QStringLiteral("spbTdsCima"), QStringLiteral("⇈"),
                            QStringLiteral("Todos para cima"));
    moves->addStretch();
    for (QToolButton *button : {spbTdsBaixo, spbBaixo, spbCima, spbTdsCima})
        moves->addWidget(button);
    moves->addStretch();
    layout->addLayout(moves);
    // The result of move() is dropped here, so a refused click passes without a message.
    connect(spbTdsBaixo, &QToolButton::clicked, this, [this] { move(Movimento::TodosBaixo); });
    connect(spbBaixo, &QToolButton::clicked, this, [this] { move(Movimento::Baixo); });
    connect(spbCima, &QToolButton::clicked, this, [this] { move(Movimento::Cima); });
    connect(spbTdsCima, &QToolButton::clicked, this, [this] { move(Movimento::TodosCima); });

    lblGridInf = new QLabel(QStringLiteral("[Nome do Grid Inferior]"), this);
    lblGridInf->setObjectName(QStringLiteral("lblGridInf"));
    layout->addWidget(lblGridInf);
    dbGridMainInf = makeGrid(this, QStringLiteral("dbGridMainInf"));
    layout->addWidget(dbGridMainInf, 1);

    tlbButton = new QToolBar(this);
    tlbButton->setObjectName(QStringLiteral("tlbButton"));
    tlbButton->addAction(actAjuda);
    tlbButton->addAction(actFechar);
    layout->addWidget(tlbButton);

    // The models start without a dataset and stay for the life of the window; setDatasets later
    // changes what they show, so the grids keep the same model object.
    modelSup_ = new db::DatasetModel(nullptr, this);
    modelInf_ = new db::DatasetModel(nullptr, this);
    dbGridMainSup->setModel(modelSup_);
    dbGridMainInf->setModel(modelInf_);
    // Fitted again on their models, so that their columns follow the rows and titles they get.
    ui::applyGridDefaults(dbGridMainSup);
    ui::applyGridDefaults(dbGridMainInf);
}

// Runs before QWidget's destructor deletes the child controls, so they are all still there when
// their signals are cut.
TfrmTempGridToGrid::~TfrmTempGridToGrid()
{
    // The descendants' last signals must not reach the windows built on this one.
    ui::cutChildSignals(this);
}

// Sets the pointers and the models together; changing one without the other would let move() judge
// data that the grids don't show. As the datasets are not owned, the caller has to keep them alive
// while the window uses them.
void TfrmTempGridToGrid::setDatasets(db::Dataset *superior, db::Dataset *inferior)
{
    superior_ = superior;
    inferior_ = inferior;
    modelSup_->setDataset(superior);
    modelInf_->setDataset(inferior);
}

bool TfrmTempGridToGrid::actLocalizarExecute()
{
    // isHidden() tells whether a field was hidden explicitly, so the check also works before the
    // window is on screen. If either date field is hidden there is no full period to check, and
    // the search is accepted.
    if (!mskDtIni->isHidden() && !mskDtFim->isHidden()) {
        const QString required =
            ckbSYSPerObrigatorio->isChecked() ? QStringLiteral("S") : QStringLiteral("N");
        if (!ValidaPeriodo(mskDtIni, mskDtFim, required))
            return false;
    }
    return true;
}

// Going down needs records in the upper dataset. Going up needs records in the lower one and an
// open upper one, which may be empty. With 0 rows above and 3 below, Cima passes and Baixo returns
// false without reaching MoveRegistros.
bool TfrmTempGridToGrid::move(Movimento movimento)
{
    const bool down = movimento == Movimento::TodosBaixo || movimento == Movimento::Baixo;
    const bool allowed =
        down ? hasRecords(superior_) : (superior_ && superior_->Active() && hasRecords(inferior_));
    if (!allowed)
        return false;
    MoveRegistros(movimento);
    return true;
}

// Does nothing by itself, yet move() still returns true after it: the result says that the checks
// passed, not that rows changed place.
void TfrmTempGridToGrid::MoveRegistros(Movimento) {}

void TfrmTempGridToGrid::actAjudaExecute()
{
    AbreAjudaAntiga(this);
}

// close() also leads to the deletion of the window, so an override should not touch members after
// calling this.
void TfrmTempGridToGrid::actFecharExecute()
{
    close();
}

} // namespace tarvo
