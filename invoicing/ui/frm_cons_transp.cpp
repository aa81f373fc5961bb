#include "invoicing/ui/frm_cons_transp.h"

#include "framework/db/database.h"
#include "invoicing/consulta_transportadora.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QSignalBlocker>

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
    rdbRazaoSocial = new QRadioButton(u"Razão Social"_s, this);
    rdbRazaoSocial->setObjectName(u"rdbRazaoSocial"_s);
    rdbRazaoSocial->setChecked(true);
    rdbCidade = new QRadioButton(u"Cidade"_s, this);
    rdbCidade->setObjectName(u"rdbCidade"_s);
    rdbPlaca = new QRadioButton(u"Placa"_s, this);
    rdbPlaca->setObjectName(u"rdbPlaca"_s);
    chkSemelhanca = new QCheckBox(u"Por Semelhança"_s, this);
    chkSemelhanca->setObjectName(u"chkSemelhanca"_s);
    grdTransp = new QTableWidget(0, 8, this);
    grdTransp->setObjectName(u"grdTransp"_s);
    grdTransp->setHorizontalHeaderLabels({u"Código"_s, u"Razão Social"_s, u"CNPJ"_s, u"Placa"_s,
                                          u"Cidade"_s, u"Estado"_s, u"Endereço"_s,
                                          u"Telefone"_s});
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
    auto *opcoes = new QHBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{rdbRazaoSocial, rdbCidade, rdbPlaca,
                                                       chkSemelhanca})
        opcoes->addWidget(w);
    opcoes->addStretch();
    auto *base = new QHBoxLayout;
    base->addStretch();
    base->addWidget(btnSelecionar);
    base->addWidget(btnFechar);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(topo);
    layout->addLayout(opcoes);
    layout->addWidget(grdTransp, 1);
    layout->addLayout(base);
    resize(640, 360);

    connect(edtPesquisa, &QLineEdit::textChanged, this, &TfrmConsTransp::Pesquisa);
    for (QRadioButton *r : {rdbRazaoSocial, rdbCidade, rdbPlaca})
        connect(r, &QRadioButton::toggled, this, [this](bool marcado) {
            if (marcado)
                Pesquisa();
        });
    connect(chkSemelhanca, &QCheckBox::toggled, this, &TfrmConsTransp::Pesquisa);
    connect(grdTransp, &QTableWidget::currentCellChanged, this, &TfrmConsTransp::avisaAtual);
    connect(grdTransp, &QTableWidget::cellDoubleClicked, this, &TfrmConsTransp::Seleciona);
    connect(btnSelecionar, &QPushButton::clicked, this, &TfrmConsTransp::Seleciona);
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);
    Pesquisa();
}

void TfrmConsTransp::Pesquisa()
{
    // An empty text keeps the list as it is.
    if (edtPesquisa->text().trimmed().isEmpty())
        return;
    const ColunaConsultaTransp coluna = rdbCidade->isChecked()  ? ColunaConsultaTransp::Cidade
                                        : rdbPlaca->isChecked() ? ColunaConsultaTransp::Placa
                                                                : ColunaConsultaTransp::RazaoSocial;
    const QList<LinhaConsultaTransp> linhas = ConsultaTransportadoras(
        db_, company_, coluna, edtPesquisa->text(), chkSemelhanca->isChecked());
    const QSignalBlocker bloqueio(grdTransp);
    grdTransp->setRowCount(0);
    for (const LinhaConsultaTransp &l : linhas) {
        const int r = grdTransp->rowCount();
        grdTransp->insertRow(r);
        const QStringList textos{QString::number(l.codigo), l.razaoSocial, l.cnpj, l.placa,
                                 l.cidade, l.uf, l.endereco, l.telefone};
        for (int c = 0; c < textos.size(); ++c)
            grdTransp->setItem(r, c, new QTableWidgetItem(textos[c]));
        grdTransp->item(r, 0)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    if (grdTransp->rowCount() > 0)
        grdTransp->setCurrentCell(0, 1);
    avisaAtual();
}

void TfrmConsTransp::avisaAtual()
{
    const int r = grdTransp->currentRow();
    if (r >= 0 && grdTransp->item(r, 0))
        Q_EMIT transportadoraAtual(grdTransp->item(r, 0)->text().toInt());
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
