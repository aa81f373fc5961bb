#pragma once

// A table model over a Dataset for the grids: one column per visible field (header: its
// DisplayLabel), one row per record shown (plus the record being inserted), display texts
// formatted by the fields: numbers right-aligned at their column's scale, "Sim" and "Não" for
// the S/N flags, CNPJ, CPF and CEP masked. Stored, edited and sorted values stay as the
// database keeps them. Edits go through the dataset (Edit, set the field, Post); the model
// follows the dataset's current record and is reset when the dataset opens, closes or
// refreshes. While the dataset's controls are disabled it sends nothing, and is reset when
// they are enabled again.

#include "framework/db/dataset.h"

#include <QAbstractTableModel>

namespace tarvo::db {

class DatasetModel : public QAbstractTableModel, private DatasetObserver {
    Q_OBJECT
public:
    explicit DatasetModel(Dataset *dataset = nullptr, QObject *parent = nullptr);
    ~DatasetModel() override;

    Dataset *dataset() const { return dataset_; }
    void setDataset(Dataset *dataset);

    // The grid's columns, by field name and title, in order, kept while the dataset reopens
    // with new fields; fields not named are not shown. While the dataset is closed every
    // column is shown, titled, with no rows (fieldAt is nullptr for a field not yet made);
    // once open, a column whose field the dataset lacks is left out. Empty (the default):
    // every visible field, titled by its DisplayLabel.
    struct Column {
        QString field;
        QString title;
    };
    void setColumns(const QList<Column> &columns);

    // The field shown in a column; nullptr outside the columns, and for a chosen column of a
    // closed dataset whose field is made when it opens.
    Field *fieldAt(int column) const;
    // Column of a field (case-insensitive), by its name; -1 when it is not shown.
    int columnOf(const QString &fieldName) const;

    // The row of the dataset's current record (-1: none); setting it moves the dataset.
    int currentRow() const;
    bool setCurrentRow(int row);

    // A read-only model refuses every edit, whatever the fields say.
    bool isReadOnly() const { return readOnly_; }
    void setReadOnly(bool readOnly) { readOnly_ = readOnly; }

    // Message of the last edit, move or sort the dataset refused.
    const QString &lastError() const { return lastError_; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    // Orders the dataset by the column's field (IndexFieldNames); calculated fields do not sort.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

Q_SIGNALS:
    void currentRowChanged(int row);
    // The dataset refused an edit, a move or a sort (an aborted one says nothing).
    void editFailed(const QString &message);

private:
    void datasetNotice(Dataset &dataset, DatasetNotice notice, int row) override;
    void datasetDestroyed(Dataset &dataset) override;
    void reload();
    void followCurrent();
    // What a column shows over its field's own text.
    enum class Shown : quint8 { Text, Flag, CnpjCpf, Cep };
    static Shown shownAs(const Field &field);
    QString displayText(int column, const QVariant &value) const;
    bool holdsFlags(int column) const;
    // A flag column whose row now holds another value shows its values as stored.
    void recheckFlags(int row);
    template <typename Action> bool guarded(Action action, bool cancelOnFailure);

    Dataset *dataset_ = nullptr;
    QList<Field *> columns_;
    QList<Shown> shown_;
    // Per Flag column: 0 not yet read, 1 only S and N seen, -1 other values seen.
    mutable QList<qint8> flagValues_;
    QList<Column> chosen_;
    QStringList titles_;
    QStringList names_;
    int rows_ = 0;
    int currentRow_ = -1;
    bool readOnly_ = false;
    QString lastError_;
};

// For a window's destructor, before its datasets go: every model under `owner` lets go of its
// dataset without a signal, so no handler of the half-destroyed window runs on the reset.
void releaseDatasetModels(QObject &owner);

} // namespace tarvo::db
