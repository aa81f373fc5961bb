#include "receipt/ui/pedidos_compra_item_model.h"

#include "framework/core/format_float.h"
#include "receipt/entrada/nfe_entrada.h"

#include <QColor>

namespace tarvo::receipt {

namespace {

enum Coluna { Codigo, QtdNFe, Pedido, Item, QtdPedido, Obs, Unid, Colunas };

QVariant corDaSituacao(const QString &obs)
{
    switch (CorSituacaoVinculo(obs)) {
    case CorVinculo::Vermelho:
        return QColor(Qt::red);
    case CorVinculo::Verde:
        return QColor(0x00, 0x80, 0x00);
    case CorVinculo::Oliva:
        return QColor(0x80, 0x80, 0x00);
    case CorVinculo::Padrao:
        break;
    }
    return {};
}

// A line typed by the clerk has no order line behind it yet, so no unit.
bool digitada(const LinhaPedCompra &l)
{
    return l.UNID.trimmed().isEmpty();
}

} // namespace

PedidosCompraItemModel::PedidosCompraItemModel(NFeEntrada &recebimento, QObject *parent)
    : QAbstractTableModel(parent), r_(recebimento)
{
}

int PedidosCompraItemModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(linhas_.size());
}

int PedidosCompraItemModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : Colunas;
}

QVariant PedidosCompraItemModel::headerData(int section, Qt::Orientation orientation,
                                            int role) const
{
    static const char *const titulos[Colunas] = {"Código",     "Qtd NFe", "Pedido", "Item",
                                                 "Qtd Pedido", "Obs.",    "Unid"};
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= Colunas)
        return {};
    return QString::fromUtf8(titulos[section]);
}

int PedidosCompraItemModel::linhaDoVinculo(int row) const
{
    const int i = row >= 0 && row < linhas_.size() ? linhas_.at(row) : -1;
    return i < r_.vinculoPedidosCompra.cdsPedCompra.size() ? i : -1;
}

QVariant PedidosCompraItemModel::data(const QModelIndex &index, int role) const
{
    const int i = index.isValid() ? linhaDoVinculo(index.row()) : -1;
    if (i < 0)
        return {};
    const LinhaPedCompra &l = r_.vinculoPedidosCompra.cdsPedCompra.at(i);
    const int c = index.column();
    if (role == Qt::ForegroundRole)
        return corDaSituacao(l.OBS);
    if (role == Qt::TextAlignmentRole && c <= QtdPedido)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    auto numero = [](int n) { return n > 0 ? QString::number(n) : QString(); };
    switch (c) {
    case Codigo:
        return numero(l.COD_PROD);
    case QtdNFe:
        return formatFloat(l.QTD_NFE, 3, false);
    case Pedido:
        return numero(l.PEDIDO);
    case Item:
        return numero(l.ITEM);
    case QtdPedido:
        return digitada(l) ? QString() : formatFloat(l.QTD, 3, false);
    case Obs:
        return l.OBS;
    case Unid:
        return l.UNID;
    default:
        return {};
    }
}

Qt::ItemFlags PedidosCompraItemModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const int i = index.isValid() ? linhaDoVinculo(index.row()) : -1;
    if (i >= 0 && (index.column() == Pedido || index.column() == Item) &&
        digitada(r_.vinculoPedidosCompra.cdsPedCompra.at(i)))
        f |= Qt::ItemIsEditable;
    return f;
}

bool PedidosCompraItemModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    const int i = index.isValid() ? linhaDoVinculo(index.row()) : -1;
    if (i < 0 || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    bool ok = false;
    const int numero = value.toString().trimmed().toInt(&ok);
    if (!ok || numero < 0)
        return false;
    LinhaPedCompra l = r_.vinculoPedidosCompra.cdsPedCompra.at(i);
    (index.column() == Pedido ? l.PEDIDO : l.ITEM) = numero;
    r_.vinculoPedidosCompra.PostaLinha(i, l);
    Q_EMIT dataChanged(index, index);
    if (l.PEDIDO > 0 && l.ITEM > 0)
        Q_EMIT pedidoDigitado(i);
    return true;
}

void PedidosCompraItemModel::mostraItem(int indiceItem)
{
    item_ = indiceItem;
    recarrega();
}

void PedidosCompraItemModel::recarrega()
{
    beginResetModel();
    linhas_.clear();
    const QList<ItemNFeVinculo> itens = r_.itensVinculoPedidos();
    if (item_ >= 0 && item_ < itens.size())
        linhas_ = r_.vinculoPedidosCompra.LinhasDoItem(itens.at(item_));
    endResetModel();
}

} // namespace tarvo::receipt
