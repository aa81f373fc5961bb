/*
 * Builds a search dialog around one query: the user picks a kind of search, types the text and
 * triggers the search, and the grid shows the query through a model. The template only calls
 * actLocalizarExecute; a descendant overrides it, reading pesquisa() and edtPesq to fill
 * adodtsPesq. The dialog owns the query and the model holds a pointer to it, so the query must
 * outlive the model.
 */
#include "framework/ui/frm_temp_pesq.h"

#include "framework/db/dataset.h"
#include "framework/db/dataset_model.h"
#include "framework/ui/child_signals.h"
#include "framework/ui/grid_defaults.h"

#include <QAction>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvo {

TfrmTempPesq::TfrmTempPesq(QWidget *parent)
    : QDialog(parent), query_(std::make_unique<db::Dataset>())
{
    setObjectName(QStringLiteral("frmTempPesq"));
    setWindowTitle(QStringLiteral(":: Pesquisa ::"));
    query_->setName(QStringLiteral("adodtsPesq"));

    auto *layout = new QVBoxLayout(this);
    rgPesq = new QGroupBox(QStringLiteral("Pesquisa por"), this);
    rgPesq->setObjectName(QStringLiteral("rgPesq"));
    layoutOpcoes_ = new QHBoxLayout(rgPesq);
    opcoes_ = new QButtonGroup(this);
    layout->addWidget(rgPesq);

    auto *linha = new QHBoxLayout;
    edtPesq = new QLineEdit(this);
    edtPesq->setObjectName(QStringLiteral("edtPesq"));
    // Upper case as it is typed.
    connect(edtPesq, &QLineEdit::textEdited, this, [this](const QString &text) {
        // textEdited reports only the user's typing, so the setText below does not call this
        // again, and text set by code keeps its case.
        const QString upper = text.toUpper();
        if (upper != text) {
            // setText moves the cursor to the end. Typing b between A and C gives "AbC" with the
            // cursor at 2; restoring 2 lets typing go on in the middle of "ABC".
            const int cursor = edtPesq->cursorPosition();
            edtPesq->setText(upper);
            edtPesq->setCursorPosition(cursor);
        }
    });
    linha->addWidget(edtPesq, 1);

    actLocalizar = new QAction(QStringLiteral("Localizar"), this);
    actLocalizar->setObjectName(QStringLiteral("actLocalizar"));
    actLocalizar->setShortcut(QKeySequence(QStringLiteral("Ctrl+L")));
    actLocalizar->setShortcutContext(Qt::WindowShortcut);
    // The virtual call is resolved when triggered, so the descendant's search runs.
    connect(actLocalizar, &QAction::triggered, this, [this] { actLocalizarExecute(); });
    addAction(actLocalizar);
    actFechar = new QAction(QStringLiteral("Fechar"), this);
    actFechar->setObjectName(QStringLiteral("actFechar"));
    actFechar->setShortcut(QKeySequence(QStringLiteral("Ctrl+F")));
    actFechar->setShortcutContext(Qt::WindowShortcut);
    connect(actFechar, &QAction::triggered, this, &QDialog::close);
    addAction(actFechar);

    btnLocalizar = new QPushButton(actLocalizar->text(), this);
    btnLocalizar->setObjectName(QStringLiteral("btnLocalizar"));
    // Buttons in a dialog are auto-default, so without this Enter in the search text could press
    // one of them.
    btnLocalizar->setAutoDefault(false);
    // The button triggers the action, so click and shortcut share one path, and a disabled action
    // stops both.
    connect(btnLocalizar, &QPushButton::clicked, actLocalizar, &QAction::trigger);
    linha->addWidget(btnLocalizar);
    layout->addLayout(linha);

    model_ = new db::DatasetModel(query_.get(), this);
    model_->setObjectName(QStringLiteral("dtsPesq"));
    dbgPesq = new QTableView(this);
    dbgPesq->setObjectName(QStringLiteral("dbgPesq"));
    dbgPesq->setModel(model_);
    dbgPesq->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgPesq->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui::applyGridDefaults(dbgPesq);
    layout->addWidget(dbgPesq, 1);

    btnFechar = new QPushButton(actFechar->text(), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    btnFechar->setAutoDefault(false);
    connect(btnFechar, &QPushButton::clicked, actFechar, &QAction::trigger);
    layout->addWidget(btnFechar, 0, Qt::AlignRight);
    stbPrincipal = new QStatusBar(this);
    stbPrincipal->setObjectName(QStringLiteral("stbPrincipal"));
    stbPrincipal->setSizeGripEnabled(false);
    layout->addWidget(stbPrincipal);
    resize(640, 420);
}

// The model is deleted by hand because members are destroyed before the QObject base deletes its
// children: left to its parent, it would outlive query_.
TfrmTempPesq::~TfrmTempPesq()
{
    // The descendants' last signals must not reach the windows built on this one.
    ui::cutChildSignals(this);
    // The model watches the query: let it go first.
    delete model_;
    model_ = nullptr;
}

// Can be called again: the old options are replaced and the choice returns to the first. An empty
// list leaves no option.
void TfrmTempPesq::definePesquisas(const QStringList &opcoes)
{
    for (QAbstractButton *b : opcoes_->buttons()) {
        opcoes_->removeButton(b);
        delete b;
    }
    for (int i = 0; i < opcoes.size(); ++i) {
        auto *r = new QRadioButton(opcoes[i], rgPesq);
        // The id is the position in the list, so three options get 0, 1 and 2, and pesquisa()
        // starts at 0. Reordering the list changes what each number means to the descendant's
        // search.
        opcoes_->addButton(r, i);
        layoutOpcoes_->addWidget(r);
        r->setChecked(i == 0);
    }
}

int TfrmTempPesq::pesquisa() const
{
    return opcoes_->checkedId();
}

} // namespace tarvo
