/*
 * Searches the company's vehicles while the user types and returns the one picked. An edit in
 * edtVeiculo is put in upper case and then runs Pesquisa(), which refills lista_ and the grid in
 * the same order. Down moves from the text to the grid, where Enter or a double click calls
 * Escolhe() to copy the row's vehicle into escolhido_.
 */
#include "logistics/ui/frm_pesq_veic.h"

#include "framework/db/ry_application_context.h"
#include "framework/ui/tarvo_application.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;

TfrmPesqVeic::TfrmPesqVeic(db::Database &db, QWidget *parent) : QDialog(parent), db_(db)
{
    setObjectName(u"frmPesqVeic"_s);
    setWindowTitle(u":: Pesquisar Veiculo ::"_s);
    auto *layout = new QVBoxLayout(this);
    edtVeiculo = new QLineEdit(this);
    edtVeiculo->setObjectName(u"edtVeiculo"_s);
    edtVeiculo->setPlaceholderText(u"Veículo"_s);
    layout->addWidget(edtVeiculo);
    grdVeiculos = new QTableWidget(0, 2, this);
    grdVeiculos->setObjectName(u"grdVeiculos"_s);
    grdVeiculos->setHorizontalHeaderLabels({u"Placa"_s, u"Veículo"_s});
    grdVeiculos->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdVeiculos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdVeiculos->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(grdVeiculos);
    btnFechar = new QPushButton(u"Fechar"_s, this);
    btnFechar->setObjectName(u"btnFechar"_s);
    layout->addWidget(btnFechar, 0, Qt::AlignRight);
    // The text as it is once the key is in it (typing "CAM" searches "CAM").
    connect(edtVeiculo, &QLineEdit::textEdited, this, [this](const QString &texto) {
        // The upper-case text must be in the edit before Pesquisa() runs, because the search reads
        // the edit and not this argument. setText() does not emit textEdited, so the handler does
        // not call itself again.
        const QString maiusculo = texto.toUpper();
        if (maiusculo != texto)
            edtVeiculo->setText(maiusculo);
        ui::guarded([this] { Pesquisa(); });
    });
    connect(grdVeiculos, &QTableWidget::cellDoubleClicked, this, [this] { Escolhe(); });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    edtVeiculo->installEventFilter(this);
    grdVeiculos->installEventFilter(this);
}

void TfrmPesqVeic::Pesquisa()
{
    lista_ = PesquisaVeiculos(db_, db::currentCompany(), edtVeiculo->text());
    grdVeiculos->setRowCount(int(lista_.size()));
    for (int i = 0; i < lista_.size(); ++i) {
        // Grid row i shows lista_[i], and Escolhe() relies on that; sorting the grid would need a
        // stored index.
        grdVeiculos->setItem(i, 0, new QTableWidgetItem(lista_.at(i).placa));
        grdVeiculos->setItem(i, 1, new QTableWidgetItem(lista_.at(i).modelo));
    }
    if (!lista_.isEmpty())
        grdVeiculos->setCurrentCell(0, 0);
}

void TfrmPesqVeic::Escolhe()
{
    const int linha = grdVeiculos->currentRow();
    // With an empty list currentRow() is -1 and escolhido_ is left as it was.
    if (linha >= 0 && linha < lista_.size())
        escolhido_ = lista_.at(linha);
    // The dialog is accepted even without a row, so the caller must test escolhido() and not just
    // the result of exec().
    accept();
}

bool TfrmPesqVeic::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (watched == edtVeiculo && key == Qt::Key_Down) {
            grdVeiculos->setFocus();
            return true;
        }
        if (watched == grdVeiculos && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            Escolhe();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace tarvo::logistics
