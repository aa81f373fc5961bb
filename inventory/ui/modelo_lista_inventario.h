#pragma once

// The count list of the inventory window as a grid model: "Cód.", "Descrição", "Unid.",
// "Estoque", one "Estoq.Fil <branch>" per branch, the hidden "Cod_Set" and "Setor". Only the
// branch quantities can be typed; "Estoque" follows them.

#include "stock/inventario_por_lista.h"

#include <QAbstractTableModel>

namespace tarvo::inventory {

class ModeloListaInventario : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setLista(stock::ListaInventario lista);
    void clear() { setLista({}); }
    // Closed, no list read: no rows, its columns titled for the company's branches.
    void fecha(const QList<int> &filiais);
    const stock::ListaInventario &lista() const { return lista_; }
    stock::ListaInventario &lista() { return lista_; }
    bool ativa() const { return ativa_; }
    // The column of "Cod_Set", which the grid hides.
    int colunaCodSet() const { return 4 + int(lista_.filiais.size()); }
    void alteraSetor(int row, int codSet, const QString &abreviacao);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

private:
    int filialDaColuna(int column) const;
    stock::ListaInventario lista_;
    bool ativa_ = false;
};

} // namespace tarvo::inventory
