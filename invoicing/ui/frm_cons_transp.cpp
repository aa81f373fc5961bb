#include "invoicing/ui/frm_cons_transp.h"

#include "framework/db/database.h"
#include "framework/db/text_collation.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo::invoicing {

using namespace Qt::StringLiterals;

TfrmConsTransp::TfrmConsTransp(db::Database &db, int company, QWidget *parent)
    : QWidget(parent, Qt::Window), db_(db), company_(company)
{
    setObjectName(u"frmConsTransp"_s);
    setWindowTitle(u":: Consulta Trasportadora ::"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    edtPesquisa = new QLineEdit(this);
    edtPesquisa->setObjectName(u"edtPesquisa"_s);
    grdTransp = new QTableWidget(0, 5, this);
    grdTransp->setObjectName(u"grdTransp"_s);
    grdTransp->setHorizontalHeaderLabels(
        {u"Código"_s, u"Razão Social"_s, u"Placa"_s, u"UF"_s, u"CNPJ"_s});
    grdTransp->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdTransp->setSelectionMode(QAbstractItemView::SingleSelection);
    grdTransp->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdTransp->verticalHeader()->setVisible(false);
    grdTransp->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    btnSelecionar = new QPushButton(u"Selecionar"_s, this);
    btnFechar = new QPushButton(u"Fechar"_s, this);

    auto *topo = new QHBoxLayout;
    topo->addWidget(new QLabel(u"Pesquisar"_s, this));
    topo->addWidget(edtPesquisa, 1);
    auto *base = new QHBoxLayout;
    base->addStretch();
    base->addWidget(btnSelecionar);
    base->addWidget(btnFechar);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(topo);
    layout->addWidget(grdTransp, 1);
    layout->addLayout(base);
    resize(640, 360);

    connect(edtPesquisa, &QLineEdit::textChanged, this, &TfrmConsTransp::Pesquisa);
    connect(grdTransp, &QTableWidget::cellDoubleClicked, this, &TfrmConsTransp::Seleciona);
    connect(btnSelecionar, &QPushButton::clicked, this, &TfrmConsTransp::Seleciona);
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);
    Pesquisa();
}

void TfrmConsTransp::Pesquisa()
{
    const QString termo = u"%"_s + edtPesquisa->text().trimmed().toUpper() + u"%"_s;
    QSqlQuery q = db_.exec(u"SELECT COD_TRANSP, RAZAO_SOCIAL, PLACA, UF_PLACA, CNPJ FROM NF_TRANSP"
                           " WHERE COD_EMP = ? AND (UPPER(RAZAO_SOCIAL) LIKE ? OR"
                           " UPPER(PLACA) LIKE ? OR CNPJ LIKE ?) ORDER BY RAZAO_SOCIAL"_s +
                               db::textCollationClause(db_.engine()),
                           {company_, termo, termo, termo});
    grdTransp->setRowCount(0);
    while (q.next()) {
        const int r = grdTransp->rowCount();
        grdTransp->insertRow(r);
        for (int c = 0; c < 5; ++c)
            grdTransp->setItem(r, c, new QTableWidgetItem(q.value(c).toString().trimmed()));
        grdTransp->item(r, 0)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    if (grdTransp->rowCount() > 0)
        grdTransp->setCurrentCell(0, 1);
}

void TfrmConsTransp::Seleciona()
{
    const int r = grdTransp->currentRow();
    if (r < 0)
        return;
    Q_EMIT transportadoraEscolhida(grdTransp->item(r, 0)->text().toInt());
    close();
}

void TfrmConsTransp::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        grdTransp->hasFocus()) {
        Seleciona();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace tarvo::invoicing
