#pragma once

// The purchase grid of the item fiscal detail: the links of one entry item to lines of
// approved purchase orders ("Pedido", "Item", "Unid.", "Qtd.", "Obs."), each row's font coloured
// by its conference text. While the item is keyed, the order and item of a row not linked yet
// are the only editable cells.

#include "receipt/entrada/conferencia_compras_movimento.h"

#include <QAbstractTableModel>

namespace tarvo::stock {

class VinculosCompraItemModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Coluna { Pedido, Item, Unid, Qtd, Obs };

    VinculosCompraItemModel(receipt::ConferenciaComprasMovimento &compras,
                            const receipt::ItemConferenciaCompras &item, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

    void setEditavel(bool editavel) { editavel_ = editavel; }
    // The links changed: the item's rows read again.
    void recarrega();
    // The index in cdsPedCompra of a grid row, and back; -1 when none.
    int linhaDoVinculo(int row) const;
    int rowDoVinculo(int linha) const;

private:
    receipt::ConferenciaComprasMovimento &compras_;
    receipt::ItemConferenciaCompras item_;
    QList<int> linhas_;
    bool editavel_ = false;
};

} // namespace tarvo::stock
