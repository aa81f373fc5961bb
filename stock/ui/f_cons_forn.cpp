/*
 * Lets the user browse the suppliers in a modal dialog by moving the cursor of the caller's
 * dataset. The search field, the grid and the arrow keys act on that one cursor, and the grid's
 * selection follows it through the model's currentRowChanged. There is no separate result value
 * here: the current record of `suppliers_` is the supplier the user stopped at.
 */
#include "stock/ui/f_cons_forn.h"

#include "framework/db/dataset.h"
#include "framework/db/dataset_model.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvo::stock {

TF_consForn::TF_consForn(db::Dataset &suppliers, QWidget *parent)
    : QDialog(parent), suppliers_(suppliers)
{
    setObjectName(QStringLiteral("F_consForn"));
    setWindowTitle(Caption());
    setModal(true);
    // The caller may pass the dataset closed; it has to be open before the column loop below can
    // find the fields to show.
    if (!suppliers_.Active())
        suppliers_.Open();

    edtPesquisa = new QLineEdit(this);
    edtPesquisa->setObjectName(QStringLiteral("edtPesquisa"));
    edtPesquisa->installEventFilter(this);

    model_ = new db::DatasetModel(&suppliers_, this);
    model_->setReadOnly(true);
    grdFornecedores = new QTableView(this);
    grdFornecedores->setObjectName(QStringLiteral("grdFornecedores"));
    grdFornecedores->setModel(model_);
    grdFornecedores->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdFornecedores->setSelectionMode(QAbstractItemView::SingleSelection);
    grdFornecedores->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdFornecedores->verticalHeader()->hide();
    grdFornecedores->installEventFilter(this);
    // Only the code and the names; the register's other columns stay out of the lookup.
    for (int c = 0; c < model_->columnCount(); ++c) {
        // A column without a field gets an empty name, which is not in the list, so it is hidden
        // too.
        const QString name = model_->fieldAt(c) ? model_->fieldAt(c)->FieldName() : QString();
        grdFornecedores->setColumnHidden(c, !QStringList{QStringLiteral("COD_FORN"),
                                                         QStringLiteral("FANTASIA"),
                                                         QStringLiteral("RAZAO_SOCIAL")}
                                                 .contains(name, Qt::CaseInsensitive));
    }

    btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::accept);

    // selectRow does not emit clicked, so following the cursor cannot loop back through the click
    // handler. A negative row means there is no current record and leaves the selection alone.
    auto follow = [this](int row) {
        if (row >= 0)
            grdFornecedores->selectRow(row);
    };
    connect(model_, &db::DatasetModel::currentRowChanged, this, follow);
    connect(grdFornecedores, &QTableView::clicked, this,
            [this](const QModelIndex &index) { model_->setCurrentRow(index.row()); });
    connect(edtPesquisa, &QLineEdit::textEdited, this, &TF_consForn::Pesquisa);

    auto *search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("Pesquisar:"), this));
    search->addWidget(edtPesquisa);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnFechar);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(search);
    layout->addWidget(grdFornecedores);
    layout->addLayout(buttons);
    resize(560, 380);
    // An already open dataset may stand on any row, so the first selection is made by hand.
    follow(model_->currentRow());
}

QString TF_consForn::Caption()
{
    return QStringLiteral(":: Consulta Fornecedor ::");
}

// Tries the trade name first and the code only when no name matches: "12" goes to a matching name
// if there is one, otherwise to COD_FORN 12. Text that is no integer ends after the name search.
void TF_consForn::Pesquisa(const QString &text)
{
    const QString key = text.trimmed();
    if (key.isEmpty())
        return;
    if (suppliers_.Locate(QStringLiteral("FANTASIA"), key, {true, true}))
        return;
    bool isCode = false;
    const int code = key.toInt(&isCode);
    if (isCode)
        suppliers_.Locate(QStringLiteral("COD_FORN"), code);
}

bool TF_consForn::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (watched == edtPesquisa && (key == Qt::Key_Down || key == Qt::Key_Up)) {
            if (key == Qt::Key_Down)
                suppliers_.Next();
            else
                suppliers_.Prior();
            return true;
        }
        if (watched == grdFornecedores && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            accept();
            return true;
        }
        if (watched == grdFornecedores && (key == Qt::Key_Down || key == Qt::Key_Up)) {
            // The view's own arrow handling would move only its selection, so the model's row is
            // moved instead. With 3 rows, Down on row 2 gives 3 and is ignored, but the key is
            // still consumed.
            const int row = model_->currentRow() + (key == Qt::Key_Down ? 1 : -1);
            if (row >= 0 && row < model_->rowCount())
                model_->setCurrentRow(row);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace tarvo::stock
