#pragma once

// The item grid of the incoming NF-e window over the receipt's items, with the Part's column
// titles in its order.

#include <QAbstractTableModel>
#include <QColor>
#include <QList>
#include <QString>

#include <optional>

namespace tarvo::receipt {

class NFeEntrada;
struct ItemXMLEntrada;

// The row colour of an item once the grid is coloured: its conference status's, black for a
// CFOP the company has not registered; nothing while the grid is not coloured.
std::optional<QColor> CorDoItemEntrada(const NFeEntrada &recebimento, const ItemXMLEntrada &item);
// The legend: each colour with its text, in the order the panel shows them.
const QList<std::pair<QColor, QString>> &LegendaItensEntrada();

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
