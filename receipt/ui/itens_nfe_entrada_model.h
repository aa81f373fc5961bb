#pragma once

// The item grid of the incoming NF-e window over the receipt's items, with the Part's column
// titles in its order.

#include <QAbstractTableModel>

namespace tarvo::receipt {

class NFeEntrada;

class ItensNFeEntradaModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ItensNFeEntradaModel(NFeEntrada &recebimento, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The items changed (a load, a re-import).
    void recarrega();

private:
    NFeEntrada &r_;
};

} // namespace tarvo::receipt
