#include "stock/ui/vinculos_compra_item_model.h"

#include "framework/core/format_float.h"

#include <QBrush>
#include <QColor>

namespace tarvo::stock {

using namespace Qt::StringLiterals;
using receipt::VinculoCompraMovimento;

VinculosCompraItemModel::VinculosCompraItemModel(receipt::ConferenciaComprasMovimento &compras,
                                                 const receipt::ItemConferenciaCompras &item,
                                                 QObject *parent)
    : QAbstractTableModel(parent), compras_(compras), item_(item)
{
    linhas_ = compras_.VinculosDoItem(item_);
}

void VinculosCompraItemModel::recarrega()
{
    beginResetModel();
    linhas_ = compras_.VinculosDoItem(item_);
    endResetModel();
}

int VinculosCompraItemModel::linhaDoVinculo(int row) const
{
    return row >= 0 && row < linhas_.size() ? linhas_.at(row) : -1;
}

int VinculosCompraItemModel::rowDoVinculo(int linha) const
{
    return int(linhas_.indexOf(linha));
}

int VinculosCompraItemModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(linhas_.size());
}

int VinculosCompraItemModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 5;
}

QVariant VinculosCompraItemModel::headerData(int section, Qt::Orientation orientation,
                                             int role) const
{
    static const QStringList titulos{u"Pedido"_s, u"Item"_s, u"Unid."_s, u"Qtd."_s, u"Obs."_s};
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return titulos.value(section);
}

Qt::ItemFlags VinculosCompraItemModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const int linha = linhaDoVinculo(index.row());
    if (editavel_ && linha >= 0 && (index.column() == Pedido || index.column() == Item) &&
        compras_.cdsPedCompra.at(linha).UNID.trimmed().isEmpty())
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant VinculosCompraItemModel::data(const QModelIndex &index, int role) const
{
    const int linha = linhaDoVinculo(index.row());
    if (linha < 0)
        return {};
    const VinculoCompraMovimento &v = compras_.cdsPedCompra.at(linha);
    const auto numero = [](int n) { return n > 0 ? QString::number(n) : QString(); };
    if (role == Qt::ForegroundRole) {
        switch (receipt::CorSituacaoVinculo(v.OBS)) {
        case receipt::CorVinculo::Vermelho:
            return QBrush(Qt::red);
        case receipt::CorVinculo::Verde:
            return QBrush(Qt::darkGreen);
        case receipt::CorVinculo::Oliva:
            return QBrush(QColor(128, 128, 0));
        case receipt::CorVinculo::Padrao:
            return {};
        }
    }
    // The conference text is longer than the group is wide.
    if (role == Qt::ToolTipRole)
        return v.OBS.isEmpty() ? QVariant() : QVariant(v.OBS);
    if (role == Qt::TextAlignmentRole && index.column() != Unid && index.column() != Obs)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    switch (index.column()) {
    case Pedido:
        return numero(v.COD_PED_CC);
    case Item:
        return numero(v.IT_COD_PED_CC);
    case Unid:
        return v.UNID;
    case Qtd:
        return v.UNID.trimmed().isEmpty() ? QString() : formatFloat(v.QTD_REC, 3);
    case Obs:
        return v.OBS;
    default:
        return {};
    }
}

bool VinculosCompraItemModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    bool ok = false;
    const QString texto = value.toString().trimmed();
    const int n = texto.isEmpty() ? 0 : texto.toInt(&ok);
    if (!texto.isEmpty() && (!ok || n < 0))
        return false;
    VinculoCompraMovimento &v = compras_.cdsPedCompra[linhaDoVinculo(index.row())];
    (index.column() == Pedido ? v.COD_PED_CC : v.IT_COD_PED_CC) = n;
    Q_EMIT dataChanged(index, index);
    return true;
}

} // namespace tarvo::stock
