#include "stock/ui/frm_empenho.h"

#include "framework/db/dataset_model.h"
#include "stock/tdm_est.h"

#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvo::stock {

TfrmEmpenho::TfrmEmpenho(Tdm_est &est, QWidget *parent) : QDialog(parent), est_(est)
{
    setObjectName(QStringLiteral("frmEmpenho"));
    setWindowTitle(Caption());
    model_ = new db::DatasetModel(&est_.adoqryEmpenhoVda, this);
    model_->setReadOnly(true);
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setModel(model_);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->verticalHeader()->hide();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1);
    resize(560, 300);
}

QString TfrmEmpenho::Caption()
{
    return QStringLiteral(":: Empenho de Venda ::");
}

void TfrmEmpenho::FormShow()
{
    if (CodEmpresa != 0)
        est_.AbreEmpenhoVda(CodEmpresa, 0, CodProduto);
}

void TfrmEmpenho::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

} // namespace tarvo::stock
