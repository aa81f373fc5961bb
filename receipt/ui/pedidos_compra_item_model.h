#pragma once

// The link grid of the incoming NF-e window: the purchase-order lines linked to the current
// item, with the columns and formats of the link (an order and item typed into a line not yet
// linked are the only editable cells) and each line's font colour by its status text.

#include <QAbstractTableModel>

namespace tarvo::receipt {

class NFeEntrada;

class PedidosCompraItemModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit PedidosCompraItemModel(NFeEntrada &recebimento, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

    // The item whose lines show (an index of the items; -1 none).
    void mostraItem(int indiceItem);
    int item() const { return item_; }
    // The link changed: the item's lines read again.
    void recarrega();
    // The index in cdsPedCompra of a grid row; -1 when none.
    int linhaDoVinculo(int row) const;

Q_SIGNALS:
    // An order and item were typed into a line not yet linked (its index in cdsPedCompra).
    void pedidoDigitado(int linhaVinculo);

private:
    NFeEntrada &r_;
    int item_ = -1;
    QList<int> linhas_;
};

} // namespace tarvo::receipt
