#include "inventory/ui/frm_setor_estoque.h"

#include "framework/db/database.h"

#include <QHeaderView>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tarvo::inventory {

TfrmSetorEstoque::TfrmSetorEstoque(db::Database &db, int company, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"frmSetorEstoque"_s);
    setWindowTitle(u":: Setor Estoque ::"_s);
    grdSetores = new QTableWidget(0, 2, this);
    grdSetores->setObjectName(u"grdSetores"_s);
    grdSetores->setHorizontalHeaderLabels({u"Descrição"_s, u"Abreviação"_s});
    grdSetores->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdSetores->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdSetores->horizontalHeader()->setStretchLastSection(true);
    grdSetores->setColumnWidth(0, 240);
    grdSetores->setMinimumSize(380, 240);
    QSqlQuery q = db.exec(u"SELECT COD_SET, DESCRICAO, SETOR_ABREV FROM CE_SETORESTOQUE"
                          " WHERE COD_EMP = ? ORDER BY DESCRICAO"_s,
                          {company});
    while (q.next()) {
        const int row = grdSetores->rowCount();
        grdSetores->insertRow(row);
        auto *d = new QTableWidgetItem(q.value(1).toString().trimmed());
        d->setData(Qt::UserRole, q.value(0));
        grdSetores->setItem(row, 0, d);
        grdSetores->setItem(row, 1, new QTableWidgetItem(q.value(2).toString().trimmed()));
    }
    if (grdSetores->rowCount() > 0)
        grdSetores->setCurrentCell(0, 0);
    auto *confirmar = new QPushButton(u"&Confirmar"_s, this);
    confirmar->setObjectName(u"btnConfirmar"_s);
    auto *sair = new QPushButton(u"&Sair"_s, this);
    sair->setObjectName(u"btnSair"_s);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grdSetores);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(confirmar);
    buttons->addWidget(sair);
    layout->addLayout(buttons);
    connect(confirmar, &QPushButton::clicked, this, &TfrmSetorEstoque::btnConfirmarClick);
    connect(sair, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmSetorEstoque::btnConfirmarClick()
{
    const int row = grdSetores->currentRow();
    if (row >= 0)
        escolhido_ = Setor{grdSetores->item(row, 0)->data(Qt::UserRole).toInt(),
                           grdSetores->item(row, 1)->text()};
    accept();
}

} // namespace tarvo::inventory
