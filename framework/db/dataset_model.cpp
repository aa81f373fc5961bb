/*
 * Presents a Dataset to Qt views as a table and passes cell edits, row moves and sorting back to
 * it. reload takes a snapshot of the columns, titles and row count; from then on the dataset's
 * notices keep that snapshot in step, by single rows when the counts agree and by a full reset
 * when they don't. Cell values are not copied but read from the dataset on request, then dressed
 * as documents, postal codes or Sim/Não flags. Operations that can fail run through guarded, which
 * turns errors into the editFailed signal. The dataset is observed, not owned, and may go away
 * first.
 */
#include "framework/db/dataset_model.h"

#include "framework/core/errors.h"
#include "framework/core/validators.h"

#include <QRegularExpression>
#include <QSignalBlocker>

#include <algorithm>

namespace tarvo::db {

namespace {

// Rows read to tell a column of S/N flags from a column of other one-letter codes.
constexpr int flagSampleRows = 2000;

// One-letter codes whose S or N means something else: a type (E/S: entrada, saída), a
// situation or status (N: normal), an origin (N: nacional), a kind of person or operation.
bool namesACode(const QString &name)
{
    // Most words must fill a whole part between underscores: "CLI_SIT" matches but "SITE" does
    // not. TIPO also takes whatever follows it, as in "TIPOPESSOA".
    static const QRegularExpression code(
        QStringLiteral("(^|_)(TIPO\\w*|TP|SIT|SITUACAO|STATUS|ORIGEM|ORIG|OPERACAO|OPER|NAT|"
                       "CLASS|CLASSE|CIVIL|PESSOA|SEXO|AMBIENTE|FINALIDADE|PERFIL|DEB|CURVA|"
                       "SINTANALIT|ENTSAI)(_|$)"),
        QRegularExpression::CaseInsensitiveOption);
    return code.match(name).hasMatch();
}

// False for no value (null or blank); otherwise whether it is a flag's S or N.
bool flagValue(const QVariant &value, bool &isFlag)
{
    // When the function returns false, isFlag is left as the caller set it, so callers must test
    // the result before reading it.
    if (value.isNull())
        return false;
    const QString text = value.toString();
    if (text.trimmed().isEmpty())
        return false;
    // The comparison is exact: "s" or "S " counts as a value that is not a flag.
    isFlag = text == QLatin1String("S") || text == QLatin1String("N");
    return true;
}

} // namespace

DatasetModel::DatasetModel(Dataset *dataset, QObject *parent) : QAbstractTableModel(parent)
{
    setDataset(dataset);
}

// Leaves the observer list so that the dataset does not notify a destroyed model. If the dataset
// went first, datasetDestroyed has already cleared the pointer.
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
    // Comes after the reset, so that a slot receiving currentRowChanged finds the new rows in
    // place.
    followCurrent();
}

// An empty list returns the model to showing the dataset's visible fields.
void DatasetModel::setColumns(const QList<Column> &columns)
{
    beginResetModel();
    chosen_ = columns;
    reload();
    endResetModel();
}

// Rebuilds everything derived from the dataset. The lists run in parallel, one entry per column,
// and must be filled together. Callers wrap it in beginResetModel and endResetModel because rows
// and columns may both change. Without a dataset the model ends up empty.
void DatasetModel::reload()
{
    columns_.clear();
    titles_.clear();
    names_.clear();
    shown_.clear();
    flagValues_.clear();
    rows_ = 0;
    if (!dataset_)
        return;
    if (chosen_.isEmpty()) {
        for (int i = 0; i < dataset_->FieldCount(); ++i) {
            Field &f = dataset_->Fields(i);
            // Visibility counts only here; columns chosen through setColumns appear even when
            // their field is hidden.
            if (f.Visible()) {
                columns_ << &f;
                titles_ << f.DisplayLabel();
                names_ << f.FieldName();
            }
        }
    } else {
        // A query's fields are made when it opens: until then the chosen columns stand titled
        // without their fields, so the grid shows the titles it will have after the search.
        const bool closed = !dataset_->Active();
        for (const Column &c : chosen_) {
            Field *f = dataset_->FindField(c.field);
            // In an open dataset a name with no field is skipped, so later columns move left and
            // positions may differ from chosen_. While closed, the column is kept with a null
            // field, which is why the other methods go through fieldAt.
            if (f || closed) {
                columns_ << f;
                titles_ << c.title;
                names_ << c.field;
            }
        }
    }
    for (const Field *f : columns_)
        shown_ << (f ? shownAs(*f) : Shown::Text);
    // 0 means not examined yet, 1 that the column reads as flags, -1 that it does not. The scan
    // waits until holdsFlags is first asked.
    flagValues_.fill(0, columns_.size());
    rows_ = dataset_->viewRowCount();
}

// Documents are recognised by their columns' names (CNPJ, CPF, CNPJ_CPF, CGC, CLI_CNPJCPF,
// CEP, CEP_E ...); only a bare number of the right length is masked, so a name read too
// widely shows its values as stored.
DatasetModel::Shown DatasetModel::shownAs(const Field &field)
{
    if (field.DataType() != FieldType::String)
        return Shown::Text;
    // The name part has to begin with the word but may go on after it: "CLI_CNPJCPF" matches,
    // "NUMCPF" does not.
    static const QRegularExpression document(QStringLiteral("(^|_)(CNPJ|CPF|CGC)"),
                                             QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression cep(QStringLiteral("(^|_)CEP"),
                                        QRegularExpression::CaseInsensitiveOption);
    const QString &name = field.FieldName();
    if (document.match(name).hasMatch())
        return Shown::CnpjCpf;
    if (cep.match(name).hasMatch())
        return Shown::Cep;
    // One character, or a text of no declared size: its values decide (holdsFlags).
    return field.Size() <= 1 && !namesACode(name) ? Shown::Flag : Shown::Text;
}

// Scans on the first call and caches the answer in flagValues_. Nulls and blanks don't count, so
// S, N and blank give 1, while a single "P" gives -1 and stops the scan. A column with no values
// yet stays at 1 until recheckFlags meets something else.
bool DatasetModel::holdsFlags(int column) const
{
    qint8 &seen = flagValues_[column];
    if (seen == 0) {
        // A one-letter column is read as flags when the values it holds are only S and N.
        seen = 1;
        const Field &f = *columns_[column];
        // The limit keeps the first paint of a large result from reading every row. A different
        // code beyond the sample is still shown as stored, because displayText also tests the
        // cell's own value.
        const int rows = std::min(rows_, flagSampleRows);
        bool isFlag = true;
        for (int r = 0; r < rows && seen == 1; ++r) {
            if (flagValue(dataset_->valueAt(r, f), isFlag) && !isFlag)
                seen = -1;
        }
    }
    return seen == 1;
}

// Moves a column only from flags to not flags, never back; a reload starts the question afresh.
// Columns still at 0 are skipped, as their scan will see the new value anyway.
void DatasetModel::recheckFlags(int row)
{
    for (qsizetype c = 0; c < columns_.size(); ++c) {
        bool isFlag = true;
        if (shown_[c] == Shown::Flag && flagValues_[c] == 1 &&
            flagValue(dataset_->valueAt(row, *columns_[c]), isFlag) && !isFlag) {
            flagValues_[c] = -1;
            // The whole column is repainted, not just this row: once a "P" appears, cells that
            // read "Sim" must go back to "S".
            if (rows_ > 0)
                Q_EMIT dataChanged(index(0, int(c)), index(rows_ - 1, int(c)));
        }
    }
}

QString DatasetModel::displayText(int column, const QVariant &value) const
{
    // The column must have a field; data checks this with fieldAt before calling.
    const Field &f = *columns_[column];
    if (!value.isNull()) {
        switch (shown_[column]) {
        case Shown::Flag: {
            bool isFlag = false;
            // The cell's own value is tested first, so the column scan runs only when there is an
            // S or N to translate.
            if (flagValue(value, isFlag) && isFlag && holdsFlags(column))
                return value.toString() == QLatin1String("S") ? QStringLiteral("Sim")
                                                              : QStringLiteral("Não");
            break;
        }
        case Shown::CnpjCpf:
            return MascaraCPFCNPJ(f.GridTextOf(value));
        case Shown::Cep:
            return MascaraCEP(f.GridTextOf(value));
        case Shown::Text:
            break;
        }
    }
    return f.GridTextOf(value);
}

// currentRow_ is the last row announced, so repeated notices for the same row emit nothing.
void DatasetModel::followCurrent()
{
    const int row = currentRow();
    if (row != currentRow_) {
        currentRow_ = row;
        Q_EMIT currentRowChanged(row);
    }
}

// The dataset has already changed when a notice arrives, while rows_ still holds the count the
// views know. Every case ends in followCurrent, since any of them may have moved the current
// record.
void DatasetModel::datasetNotice(Dataset &, DatasetNotice notice, int row)
{
    switch (notice) {
    case DatasetNotice::RowChanged:
        // Without columns the last index would be at column -1, so nothing is emitted.
        if (row >= 0 && row < rows_ && !columns_.isEmpty()) {
            recheckFlags(row);
            Q_EMIT dataChanged(index(row, 0), index(row, int(columns_.size()) - 1));
        }
        break;
    case DatasetNotice::RowInserted:
        // A single-row insert is announced only if it explains the whole difference: with rows_ at
        // 10, the view must now have 11, and row 10 is a valid append. Otherwise the snapshot is
        // rebuilt.
        if (row >= 0 && row <= rows_ && rows_ + 1 == dataset_->viewRowCount()) {
            beginInsertRows(QModelIndex(), row, row);
            ++rows_;
            endInsertRows();
            // Runs after endInsertRows, so the indexes it emits lie within the rows the views
            // know.
            recheckFlags(row);
        } else {
            beginResetModel();
            reload();
            endResetModel();
        }
        break;
    case DatasetNotice::RowRemoved:
        // The mirror of the insert, except that the row must have existed, so it has to be below
        // rows_.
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

// The pointer is cleared before reload, which then empties the model without touching the dying
// dataset. followCurrent reports row -1 if another row was current.
void DatasetModel::datasetDestroyed(Dataset &)
{
    beginResetModel();
    dataset_ = nullptr;
    reload();
    endResetModel();
    followCurrent();
}

// Null means either a column out of range or a titled column whose dataset is still closed.
Field *DatasetModel::fieldAt(int column) const
{
    return column >= 0 && column < columns_.size() ? columns_[column] : nullptr;
}

// Searches the names and not the fields, so chosen columns are found even before the query opens.
int DatasetModel::columnOf(const QString &fieldName) const
{
    for (qsizetype i = 0; i < names_.size(); ++i) {
        if (names_[i].compare(fieldName, Qt::CaseInsensitive) == 0)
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
    // Gives the count last announced to the views, not the dataset's own, which can already differ
    // while a notice is being handled.
    return parent.isValid() ? 0 : rows_;
}

int DatasetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant DatasetModel::data(const QModelIndex &index, int role) const
{
    if (!dataset_ || !index.isValid() || index.row() >= rows_ || !fieldAt(index.column()))
        return QVariant();
    const Field &f = *columns_[index.column()];
    switch (role) {
    case Qt::DisplayRole:
        return displayText(index.column(), dataset_->valueAt(index.row(), f));
    case Qt::EditRole:
        // Editors get the raw value, so a cell displayed as "Sim" is edited as "S".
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
    if (!index.isValid() || !fieldAt(index.column()))
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    const Field &f = *columns_[index.column()];
    // Calculated and Lookup fields are never editable because their values are recomputed when a
    // record is read.
    const bool editable = !readOnly_ && dataset_ && dataset_->CanModify() && !f.ReadOnly() &&
                          (f.Kind() == FieldKind::Data || f.Kind() == FieldKind::InternalCalc);
    return editable ? flags | Qt::ItemIsEditable : flags;
}

// Runs an action and reports whether it finished. AbortError ends it silently; an Error is kept in
// lastError_ before editFailed is emitted, so a slot can already read it. Other exceptions pass
// through to the caller. cancelOnFailure is for callers that opened the edit themselves.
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

// Returns false also when the row is already current, so setData checks for that before calling.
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
            // An unchanged record count means the pending insert was dropped rather than posted.
            const bool dropped = inserting && dataset_->RecordCount() == records;
            // SetRecNo counts from 1, so row 5 is normally record 6. If an insert at row 2 was
            // dropped, the record seen at row 5 has moved to row 4 and is record 5, the value of
            // `row` itself.
            dataset_->SetRecNo(dropped && row > insertRow ? row : row + 1);
        },
        false);
}

bool DatasetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    Field &f = *columns_[index.column()];
    // The dataset writes to its active record only, so the edited row must become current first;
    // if the move fails, nothing is written.
    if (index.row() != currentRow() && !setCurrentRow(index.row()))
        return false;
    // Read after the move, which may itself have ended an edit. From Browse, the cell is a
    // complete edit: Edit, set, Post, and Cancel on failure. In a record already being edited,
    // only the value is set and the record stays open.
    const bool startEdit = dataset_->State() == DatasetState::Browse;
    return guarded(
        [&] {
            if (startEdit)
                dataset_->Edit();
            // Editor text for a non-String field goes through SetAsString, so clearing the cell
            // stores null.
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
    // Calculated() is true for every kind but Data, so InternalCalc columns can't be sorted
    // either, although they can be edited.
    if (!dataset_ || !f || f->Calculated())
        return;
    guarded(
        [&] {
            // The model reorders nothing itself; it hands the dataset a field name, with " DESC"
            // added for descending order.
            dataset_->SetIndexFieldNames(order == Qt::DescendingOrder
                                             ? f->FieldName() + QStringLiteral(" DESC")
                                             : f->FieldName());
        },
        false);
}

// Detaches every model found below `owner`, at any depth, so their destructors no longer call the
// dataset. Signals are blocked meanwhile, so views hear neither the reset nor the change of
// current row.
void releaseDatasetModels(QObject &owner)
{
    for (DatasetModel *m : owner.findChildren<DatasetModel *>()) {
        const QSignalBlocker quiet(m);
        m->setDataset(nullptr);
    }
}

} // namespace tarvo::db
