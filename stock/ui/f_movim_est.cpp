#include "stock/ui/f_movim_est.h"

#include "framework/db/dataset.h"
#include "framework/db/dataset_model.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvo::stock {

QString TF_movim_est::Caption()
{
    return QStringLiteral(":: Movimentação do Estoque ::");
}

TF_movim_est::TF_movim_est(db::Dataset &tbMovim, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_movim_est"));
    setWindowTitle(Caption());
    auto *layout = new QVBoxLayout(this);
    dbgMovim = new QTableView(this);
    dbgMovim->setObjectName(QStringLiteral("dbgMovim"));
    dbgMovim->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgMovim->setSelectionBehavior(QAbstractItemView::SelectRows);
    model_ = new db::DatasetModel(&tbMovim, this);
    dbgMovim->setModel(model_);
    dbgMovim->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(dbgMovim);
    auto *botoes = new QDialogButtonBox(this);
    QPushButton *fechar = botoes->addButton(QStringLiteral("Fechar"), QDialogButtonBox::RejectRole);
    fechar->setObjectName(QStringLiteral("btnFechar"));
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(botoes);
    resize(900, 420);
}

TF_movim_est::~TF_movim_est() = default;

} // namespace tarvo::stock
