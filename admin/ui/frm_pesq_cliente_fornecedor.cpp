/*
 * Looks up customers or suppliers by trade name and hands back the one chosen. Each change of the
 * search text runs the query again and rebuilds the grid from linhas_, row for row, so a grid row
 * number is also the index of its record. Enter or a double-click copies that record to escolhido_
 * and accepts the dialog; Fechar rejects it and leaves escolhido_ empty.
 */
#include "admin/ui/frm_pesq_cliente_fornecedor.h"

#include "framework/ui/tarvo_application.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace tarvo::admin::ui {

using namespace Qt::StringLiterals;

TfrmPesqClienteOuFornecedor::TfrmPesqClienteOuFornecedor(db::Database &db, int empresa,
                                                         int tipo, QWidget *parent)
    : QDialog(parent), db_(db), empresa_(empresa), tipo_(tipo)
{
    setObjectName(u"TfrmPesqClienteOuFornecedor"_s);
    setWindowTitle(tipo == 2 ? u":: Pesquisar Fornecedor ::"_s : u":: Pesquisar Cliente ::"_s);
    edtPesq = new QLineEdit(this);
    edtPesq->setObjectName(u"edtPesq"_s);
    grdPesq = new QTableWidget(0, 2, this);
    grdPesq->setObjectName(u"grdPesq"_s);
    grdPesq->setHorizontalHeaderLabels({u"Código"_s, u"Nome Fantasia"_s});
    grdPesq->horizontalHeader()->setStretchLastSection(true);
    grdPesq->verticalHeader()->setVisible(false);
    grdPesq->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdPesq->setSelectionBehavior(QAbstractItemView::SelectRows);
    auto *fechar = new QPushButton(u"Fechar"_s, this);
    auto *v = new QVBoxLayout(this);
    v->addWidget(new QLabel(u"Nome Fantasia"_s, this));
    v->addWidget(edtPesq);
    v->addWidget(grdPesq);
    v->addWidget(fechar, 0, Qt::AlignRight);
    resize(520, 400);
    edtPesq->installEventFilter(this);
    grdPesq->installEventFilter(this);
    connect(edtPesq, &QLineEdit::textChanged, this,
            [this] { tarvo::ui::guarded([this] { Pesquisa(); }); });
    connect(grdPesq, &QTableWidget::cellDoubleClicked, this, [this] { Escolhe(); });
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
    // The first search runs with the box still empty, so the grid is filled before anything is
    // typed.
    tarvo::ui::guarded([this] { Pesquisa(); });
}

void TfrmPesqClienteOuFornecedor::Pesquisa()
{
    linhas_ = PesquisaClienteOuFornecedor(db_, empresa_, tipo_, edtPesq->text());
    grdPesq->setRowCount(0);
    for (const ClienteOuFornecedor &p : linhas_) {
        const int l = grdPesq->rowCount();
        grdPesq->insertRow(l);
        grdPesq->setItem(l, 0, new QTableWidgetItem(QString::number(p.codigo)));
        grdPesq->setItem(l, 1, new QTableWidgetItem(p.nome));
    }
    // Selecting the first row lets Enter in the search box take the first match. With no match the
    // current row is -1 and Escolhe does nothing.
    if (!linhas_.isEmpty())
        grdPesq->setCurrentCell(0, 0);
}

void TfrmPesqClienteOuFornecedor::Escolhe()
{
    const int l = grdPesq->currentRow();
    if (l < 0 || l >= linhas_.size())
        return;
    escolhido_ = linhas_[l];
    accept();
}

bool TfrmPesqClienteOuFornecedor::eventFilter(QObject *watched, QEvent *event)
{
    // Enter is consumed here in both controls. Left to the dialog it would press Fechar, an
    // auto-default button, and close the window without a choice.
    if ((watched == edtPesq || watched == grdPesq) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Escolhe();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace tarvo::admin::ui
