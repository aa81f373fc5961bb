#include "stock/ui/tf_ctrlcompra.h"

#include "framework/core/format_float.h"
#include "purchasing/pedido_compra_regras.h"

#include <QAbstractTableModel>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvo::stock {

using namespace Qt::StringLiterals;
using receipt::ItemPedidoCompraLista;
using receipt::ListaPedidosCompra;
using receipt::PedidoCompraLista;

namespace {

QString dataTexto(const QDateTime &quando)
{
    return quando.isValid() ? quando.date().toString(u"dd/MM/yyyy"_s) : QString();
}

QString dataHoraTexto(const QDateTime &quando)
{
    return quando.isValid() ? quando.toString(u"dd/MM/yyyy hh:mm:ss"_s) : QString();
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
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->verticalHeader()->setVisible(false);
    view->horizontalHeader()->setStretchLastSection(true);
    return view;
}

} // namespace

// The orders (tb_ped), the last column their tick.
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
        static const QStringList titulos{u"Pedido"_s, u"Data"_s,        u"Prev.Entrega"_s,
                                         u"Valor"_s,  u"Autorizador"_s, QString()};
        if (o != Qt::Horizontal || papel != Qt::DisplayRole)
            return {};
        return titulos.value(secao);
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (index.column() == Seleciona)
            f |= Qt::ItemIsUserCheckable;
        return f;
    }

    QVariant data(const QModelIndex &index, int papel) const override
    {
        if (!index.isValid() || index.row() >= lista_.tb_ped.size())
            return {};
        const PedidoCompraLista &p = lista_.tb_ped.at(index.row());
        if (index.column() == Seleciona)
            return papel == Qt::CheckStateRole
                       ? QVariant(p.SELECIONA == u"S"_s ? Qt::Checked : Qt::Unchecked)
                       : QVariant();
        if (papel == Qt::TextAlignmentRole && (index.column() == Pedido || index.column() == Valor))
            return aDireita();
        if (papel != Qt::DisplayRole)
            return {};
        switch (index.column()) {
        case Pedido:
            return QString::number(p.COD_PED);
        case Data:
            return dataTexto(p.DATA);
        case PrevEntrega:
            return dataTexto(p.PREV_ENTREGA);
        case Valor:
            return formatFloat(p.VALOR, 2);
        case Autorizador:
            return p.AUTORIZADOR;
        default:
            return {};
        }
    }

    bool setData(const QModelIndex &index, const QVariant &valor, int papel) override
    {
        if (!index.isValid() || index.column() != Seleciona || papel != Qt::CheckStateRole)
            return false;
        lista_.tb_ped[index.row()].SELECIONA = valor.toInt() == Qt::Checked ? u"S"_s : u"N"_s;
        Q_EMIT dataChanged(index, index, {Qt::CheckStateRole});
        return true;
    }

private:
    ListaPedidosCompra &lista_;
};

// The lines of the current order (tb_ped_it).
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
    int columnCount(const QModelIndex &pai = {}) const override { return pai.isValid() ? 0 : 6; }

    QVariant headerData(int secao, Qt::Orientation o, int papel) const override
    {
        static const QStringList titulos{u"Item"_s, u"Código"_s,   u"Produto"_s,
                                         u"Qtd."_s, u"Vr.Unit."_s, u"Vr.Total"_s};
        if (o != Qt::Horizontal || papel != Qt::DisplayRole)
            return {};
        return titulos.value(secao);
    }

    QVariant data(const QModelIndex &index, int papel) const override
    {
        if (!index.isValid() || index.row() >= linhas_.size())
            return {};
        const int c = index.column();
        if (papel == Qt::TextAlignmentRole && c != 2)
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
            return formatFloat(l.QTD, 3);
        case 4:
            return formatFloat(l.VR_UNIT, 2);
        case 5:
            return formatFloat(l.VR_TOTAL, 2);
        default:
            return {};
        }
    }

private:
    QList<ItemPedidoCompraLista> linhas_;
};

TF_ctrlcompra::TF_ctrlcompra(db::Database &db, ListaPedidosCompra &lista, QWidget *parent)
    : QDialog(parent), lista_(lista)
{
    setObjectName(u"F_ctrlcompra"_s);
    setWindowTitle(Caption());
    // FormCreate: the buyers' names for the details.
    compradores_ = receipt::LeCompradores(db);

    auto *pagina = new QVBoxLayout(this);
    lblTitulo = new QLabel(
        u"Pedidos Disponíveis (Selecione o pedido desejado e conclua a pesquisa)"_s, this);
    lblTitulo->setObjectName(u"lblTitulo"_s);
    pagina->addWidget(lblTitulo);
    pedidos_ = new ModeloPedidos(lista_, this);
    dbgPedidos = grade(this, u"wwdbgrdPedCompraRecebto"_s, pedidos_);
    pagina->addWidget(dbgPedidos, 3);
    pagina->addWidget(montaDetalhes());

    grpItens = new QGroupBox(u"Itens"_s, this);
    grpItens->setObjectName(u"grpItens"_s);
    auto *itensLayout = new QVBoxLayout(grpItens);
    itensLayout->setContentsMargins(4, 4, 4, 4);
    itens_ = new ModeloItens(this);
    dbgItens = grade(grpItens, u"wwdbgrdItens"_s, itens_);
    itensLayout->addWidget(dbgItens);
    pagina->addWidget(grpItens, 2);

    LabelxPed = new QLabel(u"* Pedidos já selecionados foram encontrados na TAG <xPed> do XML"_s,
                           this);
    LabelxPed->setObjectName(u"LabelxPed"_s);
    LabelxPed->setTextFormat(Qt::PlainText);
    LabelxPed->setVisible(false);
    btnConcluir = new QPushButton(u"&Concluir Pesquisa"_s, this);
    btnConcluir->setObjectName(u"BitBtn1"_s);
    btnConcluir->setAutoDefault(false);
    auto *rodape = new QHBoxLayout;
    rodape->addWidget(LabelxPed);
    rodape->addStretch();
    rodape->addWidget(btnConcluir);
    pagina->addLayout(rodape);

    connect(btnConcluir, &QPushButton::clicked, this, [this] {
        concluida_ = true;
        accept();
    });
    connect(dbgPedidos->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &atual) { mostraPedido(atual.row()); });
    dbgPedidos->resizeColumnsToContents();
    if (!lista_.isEmpty())
        dbgPedidos->setCurrentIndex(pedidos_->index(0, Pedido));
    mostraPedido(lista_.isEmpty() ? -1 : 0);
    resize(800, 600);
}

TF_ctrlcompra::~TF_ctrlcompra() = default;

QWidget *TF_ctrlcompra::montaDetalhes()
{
    auto *painel = new QWidget(this);
    painel->setObjectName(u"pnlDetalhes"_s);
    auto *l = new QGridLayout(painel);
    l->setContentsMargins(0, 0, 0, 0);
    l->setVerticalSpacing(2);
    const auto campo = [painel](const char *nome) {
        auto *e = new QLineEdit(painel);
        e->setObjectName(QString::fromLatin1(nome));
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        return e;
    };
    const auto rotulo = [&](const QString &texto, int linha, int coluna) {
        l->addWidget(new QLabel(texto, painel), linha, coluna, Qt::AlignRight);
    };
    dbePedido = campo("dbePedido");
    dbeData = campo("dbeData");
    dbeComprador = campo("dbeComprador");
    dbeCodForn = campo("dbeCodForn");
    dbeFornecedor = campo("dbeFornecedor");
    dbeValor = campo("dbeValor");
    dbeObs = campo("dbeObs");
    dbeVendedor = campo("dbeVendedor");
    dbePrevEntrega = campo("dbePrevEntrega");
    dbeSituacao = campo("dbeSituacao");
    dbeAutorizador = campo("dbeAutorizador");
    dbeDtHoraAut = campo("dbeDtHoraAut");
    dbeValor->setAlignment(Qt::AlignRight);
    for (QLineEdit *e : {dbePedido, dbeCodForn})
        e->setFixedWidth(70);

    rotulo(u"Pedido Nº"_s, 0, 0);
    l->addWidget(dbePedido, 0, 1);
    rotulo(u"Data"_s, 0, 2);
    l->addWidget(dbeData, 0, 3);
    rotulo(u"Comprador"_s, 0, 4);
    l->addWidget(dbeComprador, 0, 5);
    rotulo(u"Fornecedor"_s, 1, 0);
    l->addWidget(dbeCodForn, 1, 1);
    l->addWidget(dbeFornecedor, 1, 2, 1, 2);
    rotulo(u"Total do pedido"_s, 1, 4);
    l->addWidget(dbeValor, 1, 5);
    rotulo(u"Observação"_s, 2, 0);
    l->addWidget(dbeObs, 2, 1, 1, 3);
    rotulo(u"Vendedor"_s, 2, 4);
    l->addWidget(dbeVendedor, 2, 5);
    rotulo(u"Prev.de entrega"_s, 3, 0);
    l->addWidget(dbePrevEntrega, 3, 1);
    rotulo(u"Situação"_s, 3, 2);
    l->addWidget(dbeSituacao, 3, 3);
    rotulo(u"Autorizador"_s, 3, 4);
    l->addWidget(dbeAutorizador, 3, 5);
    rotulo(u"Dt.Hor.Autoriz."_s, 4, 4);
    l->addWidget(dbeDtHoraAut, 4, 5);
    l->setColumnStretch(3, 1);
    l->setColumnStretch(5, 1);
    return painel;
}

QString TF_ctrlcompra::Caption()
{
    return u":: Consulta de Pedidos Aprovados ::"_s;
}

void TF_ctrlcompra::MostraPedidosDoXml(bool mostra)
{
    LabelxPed->setVisible(mostra);
}

void TF_ctrlcompra::mostraPedido(int linha)
{
    const bool ha = linha >= 0 && linha < lista_.tb_ped.size();
    const PedidoCompraLista p = ha ? lista_.tb_ped.at(linha) : PedidoCompraLista{};
    dbePedido->setText(ha ? QString::number(p.COD_PED) : QString());
    dbeData->setText(dataTexto(p.DATA));
    dbeComprador->setText(compradores_.value(p.COD_COMPRADOR));
    dbeCodForn->setText(ha ? QString::number(p.COD_FORN) : QString());
    dbeFornecedor->setText(p.FANTASIA);
    dbeValor->setText(ha ? formatFloat(p.VALOR, 2) : QString());
    dbeObs->setText(p.OBS);
    dbeVendedor->setText(p.VENDEDOR);
    dbePrevEntrega->setText(dataTexto(p.PREV_ENTREGA));
    dbeSituacao->setText(ha ? purchasing::DescricaoSituacaoPedido(p.SITUACAO, p.GERADO_XML)
                            : QString());
    dbeAutorizador->setText(p.AUTORIZADOR);
    dbeDtHoraAut->setText(dataHoraTexto(p.DT_HORA_AUT));
    for (QLineEdit *e : findChildren<QLineEdit *>())
        e->setCursorPosition(0);
    itens_->mostra(ha ? lista_.linhasDoPedido(p.COD_EMP, p.COD_PED)
                      : QList<ItemPedidoCompraLista>{});
    dbgItens->resizeColumnsToContents();
}

bool ConsultaPedidosAprovados(db::Database &db, ListaPedidosCompra &lista, QWidget *parent,
                              bool pedidosDoXml)
{
    TF_ctrlcompra janela(db, lista, parent);
    janela.MostraPedidosDoXml(pedidosDoXml);
    janela.move(50, 100);
    janela.exec();
    return janela.Concluida();
}

} // namespace tarvo::stock
