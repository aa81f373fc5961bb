#include "framework/db/dataset_model.h"

#include "framework/core/errors.h"

namespace tarvo::db {

DatasetModel::DatasetModel(Dataset *dataset, QObject *parent) : QAbstractTableModel(parent)
{
    setDataset(dataset);
}

DatasetModel::~DatasetModel()
{
    if (dataset_)
        dataset_->removeObserver(this);
}

void DatasetModel::setDataset(Dataset *dataset)
{
    if (dataset_ == dataset)
        return;
    if (dataset_)
        dataset_->removeObserver(this);
    dataset_ = dataset;
    if (dataset_)
        dataset_->addObserver(this);
    beginResetModel();
    reload();
    endResetModel();
    followCurrent();
}

void DatasetModel::setColumns(const QList<Column> &columns)
{
    beginResetModel();
    chosen_ = columns;
    reload();
    endResetModel();
}

void DatasetModel::reload()
{
    columns_.clear();
    titles_.clear();
    rows_ = 0;
    if (!dataset_)
        return;
    if (chosen_.isEmpty()) {
        for (int i = 0; i < dataset_->FieldCount(); ++i) {
            Field &f = dataset_->Fields(i);
            if (f.Visible()) {
                columns_ << &f;
                titles_ << f.DisplayLabel();
            }
        }
    } else {
        for (const Column &c : chosen_) {
            if (Field *f = dataset_->FindField(c.field)) {
                columns_ << f;
                titles_ << c.title;
            }
        }
    }
    rows_ = dataset_->viewRowCount();
}

void DatasetModel::followCurrent()
{
    const int row = currentRow();
    if (row != currentRow_) {
        currentRow_ = row;
        Q_EMIT currentRowChanged(row);
    }
}

void DatasetModel::datasetNotice(Dataset &, DatasetNotice notice, int row)
{
    switch (notice) {
    case DatasetNotice::RowChanged:
        if (row >= 0 && row < rows_ && !columns_.isEmpty())
            Q_EMIT dataChanged(index(row, 0), index(row, int(columns_.size()) - 1));
        break;
    case DatasetNotice::RowInserted:
        if (row >= 0 && row <= rows_ && rows_ + 1 == dataset_->viewRowCount()) {
            beginInsertRows(QModelIndex(), row, row);
            ++rows_;
            endInsertRows();
        } else {
            beginResetModel();
            reload();
            endResetModel();
        }
        break;
    case DatasetNotice::RowRemoved:
        if (row >= 0 && row < rows_ && rows_ - 1 == dataset_->viewRowCount()) {
            beginRemoveRows(QModelIndex(), row, row);
            --rows_;
            endRemoveRows();
        } else {
            beginResetModel();
            reload();
            endResetModel();
        }
        break;
    case DatasetNotice::Reset:
        beginResetModel();
        reload();
        endResetModel();
        break;
    case DatasetNotice::CurrentChanged:
    case DatasetNotice::StateChanged:
        break;
    }
    followCurrent();
}

void DatasetModel::datasetDestroyed(Dataset &)
{
    beginResetModel();
    dataset_ = nullptr;
    reload();
    endResetModel();
    followCurrent();
}

Field *DatasetModel::fieldAt(int column) const
{
    return column >= 0 && column < columns_.size() ? columns_[column] : nullptr;
}

int DatasetModel::columnOf(const QString &fieldName) const
{
    for (qsizetype i = 0; i < columns_.size(); ++i) {
        if (columns_[i]->FieldName().compare(fieldName, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

int DatasetModel::currentRow() const
{
    return dataset_ ? dataset_->currentViewRow() : -1;
}

int DatasetModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : rows_;
}

int DatasetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant DatasetModel::data(const QModelIndex &index, int role) const
{
    if (!dataset_ || !index.isValid() || index.row() >= rows_ || index.column() >= columns_.size())
        return QVariant();
    const Field &f = *columns_[index.column()];
    switch (role) {
    case Qt::DisplayRole:
        return f.GridTextOf(dataset_->valueAt(index.row(), f));
    case Qt::EditRole:
        return dataset_->valueAt(index.row(), f);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignVCenter |
                                   (f.IsNumeric() ? Qt::AlignRight : Qt::AlignLeft));
    default:
        return QVariant();
    }
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < columns_.size())
        return titles_.value(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex &index) const
{
    if (!index.isValid() || index.column() >= columns_.size())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    const Field &f = *columns_[index.column()];
    const bool editable = !readOnly_ && dataset_ && dataset_->CanModify() && !f.ReadOnly() &&
                          (f.Kind() == FieldKind::Data || f.Kind() == FieldKind::InternalCalc);
    return editable ? flags | Qt::ItemIsEditable : flags;
}

template <typename Action> bool DatasetModel::guarded(Action action, bool cancelOnFailure)
{
    try {
        action();
        return true;
    } catch (const AbortError &) {
    } catch (const Error &e) {
        lastError_ = e.message();
        Q_EMIT editFailed(e.message());
    }
    if (cancelOnFailure && dataset_) {
        try {
            dataset_->Cancel();
        } catch (const std::exception &) {
            // the record stays in edit; the window's next Post or Cancel settles it
        }
    }
    return false;
}

bool DatasetModel::setCurrentRow(int row)
{
    if (!dataset_ || row < 0 || row >= rows_ || row == currentRow())
        return false;
    return guarded(
        [&] {
            // A record being inserted is posted or dropped first; when dropped, the rows after
            // it move up one.
            const bool inserting = dataset_->State() == DatasetState::Insert;
            const int insertRow = inserting ? currentRow() : -1;
            const int records = dataset_->RecordCount();
            dataset_->CheckBrowseMode();
            const bool dropped = inserting && dataset_->RecordCount() == records;
            dataset_->SetRecNo(dropped && row > insertRow ? row : row + 1);
        },
        false);
}

bool DatasetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    Field &f = *columns_[index.column()];
    if (index.row() != currentRow() && !setCurrentRow(index.row()))
        return false;
    const bool startEdit = dataset_->State() == DatasetState::Browse;
    return guarded(
        [&] {
            if (startEdit)
                dataset_->Edit();
            if (value.typeId() == QMetaType::QString && f.DataType() != FieldType::String)
                f.SetAsString(value.toString());
            else
                f.SetValue(value);
            if (startEdit)
                dataset_->Post();
        },
        startEdit);
}

void DatasetModel::sort(int column, Qt::SortOrder order)
{
    Field *f = fieldAt(column);
    if (!dataset_ || !f || f->Calculated())
        return;
    guarded(
        [&] {
            dataset_->SetIndexFieldNames(order == Qt::DescendingOrder
                                             ? f->FieldName() + QStringLiteral(" DESC")
                                             : f->FieldName());
        },
        false);
}

} // namespace tarvo::db
