#pragma once

// A read-only grid model over the rows of a run (the query console, the support browser): the
// titles are the columns' names, the cells the values as the support export writes them; a
// title click sorts by that column. Nothing can be typed, inserted or deleted.

#include "framework/db/row_set.h"

#include <QAbstractTableModel>

namespace tarvo::admin::ui {

class ModeloLinhas : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setLinhas(db::RowSet linhas);
    void limpa() { setLinhas({}); }
    const db::RowSet &linhas() const { return linhas_; }
    // The titles as shown, in column order: those given, else the columns' names.
    QStringList titulos() const { return titulos_.isEmpty() ? linhas_.columns : titulos_; }
    void setTitulos(QStringList titulos) { titulos_ = std::move(titulos); }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    void sort(int column, Qt::SortOrder order) override;

private:
    db::RowSet linhas_;
    QStringList titulos_;
};

} // namespace tarvo::admin::ui
