#include "inventory/ui/frm_loca_inv.h"

#include "framework/core/messages.h"
#include "framework/ui/tarvo_application.h"
#include "inventory/ui/enter_moves_focus.h"

#include <QApplication>
#include <QDateEdit>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

using namespace Qt::StringLiterals;

namespace tarvo::inventory {

TfrmLocaInv::TfrmLocaInv(db::Database &db, int company, QWidget *parent)
    : QDialog(parent), db_(db), company_(company)
{
    setObjectName(u"frmLocaInv"_s);
    setWindowTitle(u":: Localizar Inventário ::"_s);
    dtpData = new QDateEdit(QDate::currentDate(), this);
    dtpData->setObjectName(u"dtpData"_s);
    dtpData->setCalendarPopup(true);
    dtpData->setDisplayFormat(u"dd/MM/yyyy"_s);
    btnLocalizar = new QPushButton(u"Localizar"_s, this);
    btnLocalizar->setObjectName(u"btnLocalizar"_s);
    btnSair = new QPushButton(u"Sair"_s, this);
    btnSair->setObjectName(u"btnSair"_s);
    btnSair->setAutoDefault(false);
    grdInventarios = new QTableWidget(0, 3, this);
    grdInventarios->setObjectName(u"grdInventarios"_s);
    grdInventarios->setHorizontalHeaderLabels({u"ID"_s, u"Nome"_s, u"Data"_s});
    grdInventarios->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdInventarios->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdInventarios->horizontalHeader()->setStretchLastSection(true);
    grdInventarios->setMinimumSize(420, 220);

    auto *layout = new QGridLayout(this);
    layout->addWidget(new QLabel(u"Data a ser consultada"_s, this), 0, 0);
    layout->addWidget(dtpData, 1, 0);
    layout->addWidget(btnLocalizar, 1, 1);
    layout->addWidget(grdInventarios, 2, 0, 1, 3);
    layout->addWidget(btnSair, 3, 2);

    EnterMovesFocus(dtpData, btnLocalizar);
    connect(btnLocalizar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnLocalizarClick(); }); });
    connect(btnSair, &QPushButton::clicked, this, &QDialog::reject);
    connect(grdInventarios, &QTableWidget::cellDoubleClicked, this, [this] { escolhe(); });
    connect(grdInventarios, &QTableWidget::activated, this, [this] { escolhe(); });
}

void TfrmLocaInv::btnLocalizarClick()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QList<stock::CabecalhoInventario> found;
    {
        struct Restore {
            ~Restore() { QApplication::restoreOverrideCursor(); }
        } restore;
        found = stock::InventariosDaData(db_, company_, dtpData->date());
    }
    grdInventarios->setRowCount(0);
    for (const stock::CabecalhoInventario &c : found) {
        const int row = grdInventarios->rowCount();
        grdInventarios->insertRow(row);
        grdInventarios->setItem(row, 0, new QTableWidgetItem(QString::number(c.id)));
        grdInventarios->setItem(row, 1, new QTableWidgetItem(c.nome));
        grdInventarios->setItem(row, 2,
                                new QTableWidgetItem(c.data.toString(u"dd/MM/yyyy"_s)));
    }
    if (found.isEmpty()) {
        TRyMessage::ShowInformation(u"Não há Inventário efetivado nesta data"_s, u"Atenção"_s);
        return;
    }
    grdInventarios->setCurrentCell(0, 0);
    grdInventarios->setFocus();
}

void TfrmLocaInv::escolhe()
{
    const int row = grdInventarios->currentRow();
    if (row < 0)
        return;
    escolhido_ = grdInventarios->item(row, 0)->text().toInt();
    accept();
}

} // namespace tarvo::inventory
