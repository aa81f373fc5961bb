#include "inventory/ui/modelo_lista_inventario.h"

#include "framework/core/format_float.h"
#include "framework/core/number_text.h"

using namespace Qt::StringLiterals;

namespace tarvo::inventory {

void ModeloListaInventario::setLista(stock::ListaInventario lista)
{
    beginResetModel();
    ativa_ = !lista.filiais.isEmpty() || !lista.linhas.isEmpty();
    lista_ = std::move(lista);
    endResetModel();
}

void ModeloListaInventario::fecha(const QList<int> &filiais)
{
    beginResetModel();
    ativa_ = false;
    lista_ = {};
    lista_.filiais = filiais;
    endResetModel();
}

int ModeloListaInventario::filialDaColuna(int column) const
{
    const int i = column - 4;
    return i >= 0 && i < lista_.filiais.size() ? i : -1;
}

int ModeloListaInventario::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(lista_.linhas.size());
}

int ModeloListaInventario::columnCount(const QModelIndex &parent) const
{
    // A closed list titled for its branches shows its columns too.
    return parent.isValid() || (!ativa_ && lista_.filiais.isEmpty())
               ? 0
               : 6 + int(lista_.filiais.size());
}

QVariant ModeloListaInventario::headerData(int section, Qt::Orientation orientation,
                                           int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    if (const int f = filialDaColuna(section); f >= 0)
        return u"Estoq.Fil "_s + QString::number(lista_.filiais[f]);
    switch (section) {
    case 0: return u"Cód."_s;
    case 1: return u"Descrição"_s;
    case 2: return u"Unid."_s;
    case 3: return u"Estoque"_s;
    default: return section == colunaCodSet() ? u"Cod_Set"_s : u"Setor"_s;
    }
}

QVariant ModeloListaInventario::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const stock::LinhaInventario &l = lista_.linhas[index.row()];
    const int f = filialDaColuna(index.column());
    const bool quantidade = f >= 0 || index.column() == 3;
    if (role == Qt::TextAlignmentRole)
        return quantidade || index.column() == 0 ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                                 : QVariant();
    if (role == Qt::EditRole && f >= 0)
        return l.contado[f];
    if (role != Qt::DisplayRole)
        return {};
    if (f >= 0)
        return formatFloat(u"0.000"_s, l.contado[f]);
    switch (index.column()) {
    case 0: return l.produto;
    case 1: return l.descricao;
    case 2: return l.unidade;
    case 3: return formatFloat(u"0.000"_s, l.estoque);
    default: return index.column() == colunaCodSet() ? QVariant(l.codSet) : QVariant(l.setor);
    }
}

Qt::ItemFlags ModeloListaInventario::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (filialDaColuna(index.column()) >= 0)
        f |= Qt::ItemIsEditable;
    return f;
}

bool ModeloListaInventario::setData(const QModelIndex &index, const QVariant &value, int role)
{
    const int f = filialDaColuna(index.column());
    if (role != Qt::EditRole || f < 0)
        return false;
    double q = 0;
    if (value.typeId() == QMetaType::QString) {
        const std::optional<double> lido = ValorDigitado(value.toString());
        if (!lido)
            return false;
        q = *lido;
    } else {
        bool ok = false;
        q = value.toDouble(&ok);
        if (!ok)
            return false;
    }
    stock::LinhaInventario &l = lista_.linhas[index.row()];
    l.contado[f] = q;
    // Leaving a branch column sums the row with two decimals, as the grid always did.
    l.recalculaEstoque(2);
    Q_EMIT dataChanged(index.siblingAtColumn(3), index);
    return true;
}

void ModeloListaInventario::alteraSetor(int row, int codSet, const QString &abreviacao)
{
    stock::LinhaInventario &l = lista_.linhas[row];
    l.codSet = codSet;
    l.setor = abreviacao;
    l.setorAlterado = true;
    Q_EMIT dataChanged(index(row, colunaCodSet()), index(row, colunaCodSet() + 1));
}

} // namespace tarvo::inventory
