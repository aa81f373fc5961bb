#include "receipt/ui/tf_ctrlcompra.h"

#include "framework/core/format_float.h"

#include <QAbstractTableModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvo::receipt {

using namespace Qt::StringLiterals;

namespace {

QString dataTexto(const QDateTime &quando)
{
    return quando.isValid() ? quando.date().toString(u"dd/MM/yyyy"_s) : QString();
}

QVariant aDireita()
{
    return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
}

QTableView *grade(QWidget *pai, const QString &nome, QAbstractItemModel *modelo)
{
    auto *view = new QTableView(pai);
    view->setObjectName(nome);
    view->setModel(modelo);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->verticalHeader()->setVisible(false);
    view->horizontalHeader()->setStretchLastSection(true);
    return view;
}

} // namespace

// The orders, the first column their tick.
class TF_ctrlcompra::ModeloPedidos : public QAbstractTableModel {
public:
    explicit ModeloPedidos(ListaPedidosCompra &lista, QObject *pai)
        : QAbstractTableModel(pai), lista_(lista)
    {
    }

    int rowCount(const QModelIndex &pai = {}) const override
    {
        return pai.isValid() ? 0 : int(lista_.tb_ped.size());
    }
    int columnCount(const QModelIndex &pai = {}) const override { return pai.isValid() ? 0 : 6; }

    QVariant headerData(int secao, Qt::Orientation o, int papel) const override
    {
        static const QStringList titulos{u"Seleciona"_s, u"Pedido"_s,      u"Data"_s,
                                         u"Prev.Entrega"_s, u"Valor"_s, u"Autorizador"_s};
        if (o != Qt::Horizontal || papel != Qt::DisplayRole)
            return {};
        return titulos.value(secao);
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (index.column() == 0)
            f |= Qt::ItemIsUserCheckable;
        return f;
    }

    QVariant data(const QModelIndex &index, int papel) const override
    {
        if (!index.isValid() || index.row() >= lista_.tb_ped.size())
            return {};
        const PedidoCompraLista &p = lista_.tb_ped.at(index.row());
        if (index.column() == 0 && papel == Qt::CheckStateRole)
            return p.SELECIONA == u"S"_s ? Qt::Checked : Qt::Unchecked;
        if (papel == Qt::TextAlignmentRole && (index.column() == 1 || index.column() == 4))
            return aDireita();
        if (papel != Qt::DisplayRole)
            return {};
        switch (index.column()) {
        case 1:
            return QString::number(p.COD_PED);
        case 2:
            return dataTexto(p.DATA);
        case 3:
            return dataTexto(p.PREV_ENTREGA);
        case 4:
            return formatFloat(p.VALOR, 2);
        case 5:
            return p.AUTORIZADOR;
        default:
            return {};
        }
    }

    bool setData(const QModelIndex &index, const QVariant &valor, int papel) override
    {
        if (!index.isValid() || index.column() != 0 || papel != Qt::CheckStateRole)
            return false;
        lista_.tb_ped[index.row()].SELECIONA =
            valor.toInt() == Qt::Checked ? u"S"_s : u"N"_s;
        Q_EMIT dataChanged(index, index, {Qt::CheckStateRole});
        return true;
    }

private:
    ListaPedidosCompra &lista_;
};

// The lines of one order.
class TF_ctrlcompra::ModeloItens : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    void mostra(QList<ItemPedidoCompraLista> linhas)
    {
        beginResetModel();
        linhas_ = std::move(linhas);
        endResetModel();
    }

    int rowCount(const QModelIndex &pai = {}) const override
    {
        return pai.isValid() ? 0 : int(linhas_.size());
    }
    int columnCount(const QModelIndex &pai = {}) const override { return pai.isValid() ? 0 : 7; }

    QVariant headerData(int secao, Qt::Orientation o, int papel) const override
    {
        static const QStringList titulos{u"Item"_s, u"Cód. Prod."_s, u"Descrição"_s, u"Unid"_s,
                                         u"Qtd"_s,  u"Vr. Unit."_s,  u"Vr. Total"_s};
        if (o != Qt::Horizontal || papel != Qt::DisplayRole)
            return {};
        return titulos.value(secao);
    }

    QVariant data(const QModelIndex &index, int papel) const override
    {
        if (!index.isValid() || index.row() >= linhas_.size())
            return {};
        const int c = index.column();
        if (papel == Qt::TextAlignmentRole && (c <= 1 || c >= 4))
            return aDireita();
        if (papel != Qt::DisplayRole)
            return {};
        const ItemPedidoCompraLista &l = linhas_.at(index.row());
        switch (c) {
        case 0:
            return QString::number(l.ITEM);
        case 1:
            return QString::number(l.COD_PROD);
        case 2:
            return l.DESCRICAO;
        case 3:
            return l.UNID;
        case 4:
            return formatFloat(l.QTD, 3);
        case 5:
            return formatFloat(l.VR_UNIT, 2);
        case 6:
            return formatFloat(l.VR_TOTAL, 2);
        default:
            return {};
        }
    }

private:
    QList<ItemPedidoCompraLista> linhas_;
};

TF_ctrlcompra::TF_ctrlcompra(ListaPedidosCompra &lista, QWidget *parent)
    : QDialog(parent), lista_(lista)
{
    setObjectName(u"F_ctrlcompra"_s);
    setWindowTitle(Caption());
    auto *pagina = new QVBoxLayout(this);
    LabelxPed = new QLabel(u"* Pedidos já selecionados foram encontrados na TAG <xPed> do XML"_s,
                           this);
    LabelxPed->setObjectName(u"LabelxPed"_s);
    LabelxPed->setTextFormat(Qt::PlainText);
    LabelxPed->setVisible(false);
    pagina->addWidget(LabelxPed);

    pedidos_ = new ModeloPedidos(lista_, this);
    dbgPedidos = grade(this, u"dbgPedidos"_s, pedidos_);
    pagina->addWidget(dbgPedidos, 3);
    itens_ = new ModeloItens(this);
    dbgItens = grade(this, u"dbgItens"_s, itens_);
    pagina->addWidget(dbgItens, 2);

    btnConcluir = new QPushButton(u"&Concluir Pesquisa"_s, this);
    btnConcluir->setObjectName(u"btnConcluir"_s);
    btnConcluir->setAutoDefault(false);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnConcluir);
    pagina->addLayout(botoes);

    connect(btnConcluir, &QPushButton::clicked, this, [this] {
        concluida_ = true;
        accept();
    });
    connect(dbgPedidos->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &atual) { mostraItensDoPedido(atual.row()); });
    for (QTableView *g : {dbgPedidos, dbgItens})
        g->resizeColumnsToContents();
    if (!lista_.isEmpty())
        dbgPedidos->setCurrentIndex(pedidos_->index(0, 1));
    mostraItensDoPedido(lista_.isEmpty() ? -1 : 0);
    resize(760, 480);
}

TF_ctrlcompra::~TF_ctrlcompra() = default;

QString TF_ctrlcompra::Caption()
{
    return u":: Consulta de Pedidos Aprovados ::"_s;
}

void TF_ctrlcompra::MostraPedidosDoXml(bool mostra)
{
    LabelxPed->setVisible(mostra);
}

void TF_ctrlcompra::mostraItensDoPedido(int linha)
{
    if (linha < 0 || linha >= lista_.tb_ped.size()) {
        itens_->mostra({});
        return;
    }
    const PedidoCompraLista &p = lista_.tb_ped.at(linha);
    itens_->mostra(lista_.linhasDoPedido(p.COD_EMP, p.COD_PED));
    dbgItens->resizeColumnsToContents();
}

bool ConsultaPedidosAprovados(ListaPedidosCompra &lista, QWidget *parent, bool pedidosDoXml)
{
    TF_ctrlcompra janela(lista, parent);
    janela.MostraPedidosDoXml(pedidosDoXml);
    janela.move(50, 100);
    janela.exec();
    return janela.Concluida();
}

} // namespace tarvo::receipt
