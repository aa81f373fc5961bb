#include "invoicing/ui/frm_pesq_mov_entrada.h"

#include "framework/core/format_float.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo::invoicing {

using namespace Qt::StringLiterals;

TfrmPesqMovEntrada::TfrmPesqMovEntrada(db::Database &db, int empresa, QWidget *parent)
    : QDialog(parent), db_(db), empresa_(empresa)
{
    setObjectName(u"frmPesqMovEntrada"_s);
    setWindowTitle(Caption());
    edtPesquisa = new QLineEdit(this);
    edtPesquisa->setObjectName(u"edtPesquisa"_s);
    auto *pesquisar = new QPushButton(u"Pesquisar"_s, this);
    pesquisar->setObjectName(u"btnPesquisar"_s);
    grdMovimentos = new QTableWidget(0, 8, this);
    grdMovimentos->setObjectName(u"grdMovimentos"_s);
    grdMovimentos->setHorizontalHeaderLabels({u"Lançamento"_s, u"Data"_s, u"CFOP"_s, u"Documento"_s,
                                              u"Filial"_s, u"Chave NFe"_s, u"Fornecedor"_s,
                                              u"Vlr. Produtos"_s});
    grdMovimentos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdMovimentos->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdMovimentos->setSelectionMode(QAbstractItemView::SingleSelection);
    grdMovimentos->verticalHeader()->hide();
    auto *escolher = new QPushButton(u"Confirmar"_s, this);
    escolher->setObjectName(u"btnConfirmar"_s);
    auto *fechar = new QPushButton(u"Fechar"_s, this);
    fechar->setObjectName(u"btnFechar"_s);

    auto *linha = new QHBoxLayout;
    linha->addWidget(new QLabel(u"Documento ou fornecedor"_s, this));
    linha->addWidget(edtPesquisa, 1);
    linha->addWidget(pesquisar);
    auto *base = new QHBoxLayout;
    base->addStretch();
    base->addWidget(escolher);
    base->addWidget(fechar);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(linha);
    layout->addWidget(grdMovimentos, 1);
    layout->addLayout(base);

    connect(pesquisar, &QPushButton::clicked, this, &TfrmPesqMovEntrada::Pesquisa);
    connect(edtPesquisa, &QLineEdit::returnPressed, this, &TfrmPesqMovEntrada::Pesquisa);
    connect(escolher, &QPushButton::clicked, this, &TfrmPesqMovEntrada::Escolhe);
    connect(grdMovimentos, &QTableWidget::cellDoubleClicked, this, &TfrmPesqMovEntrada::Escolhe);
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
    Pesquisa();
}

QString TfrmPesqMovEntrada::Caption()
{
    return u":: Consulta Movimento Entrada ::"_s;
}

void TfrmPesqMovEntrada::Pesquisa()
{
    linhas_ = PesquisaMovimentoEntrada(db_, empresa_, edtPesquisa->text());
    grdMovimentos->setRowCount(int(linhas_.size()));
    for (int r = 0; r < int(linhas_.size()); ++r) {
        const MovimentoEntrada &m = linhas_[std::size_t(r)];
        const QStringList textos{QString::number(m.lanc),
                                 m.data.toString(u"dd/MM/yyyy"_s),
                                 m.cfop,
                                 m.doc,
                                 QString::number(m.codDiv),
                                 m.chave,
                                 m.nome,
                                 formatFloat(u"#,##0.00"_s, m.vrProdutos)};
        for (int c = 0; c < textos.size(); ++c) {
            auto *cel = new QTableWidgetItem(textos[c]);
            if (c == 0 || c == 4 || c == 7)
                cel->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grdMovimentos->setItem(r, c, cel);
        }
    }
    grdMovimentos->resizeColumnsToContents();
    if (!linhas_.empty())
        grdMovimentos->selectRow(0);
}

void TfrmPesqMovEntrada::Escolhe()
{
    const int r = grdMovimentos->currentRow();
    escolhido_.reset();
    if (r >= 0 && r < int(linhas_.size()))
        escolhido_ = linhas_[std::size_t(r)];
    accept();
}

} // namespace tarvo::invoicing
