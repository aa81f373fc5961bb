// Dataset: editing, writing back by key and cached updates (the rest is in dataset.cpp).

#include "framework/db/dataset.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/dataset_sql.h"
#include "framework/db/schema.h"
#include "framework/db/transaction.h"

#include <algorithm>

namespace tarvo::db {

// Throws instead of returning a flag, so callers place it before the first change and a refused
// edit leaves the state and buffer as they were.
void Dataset::requireWritable() const
{
    if (readOnly_)
        throw Error(described(
            QStringLiteral("Não é possível modificar um conjunto de dados somente leitura.")));
}

// Copies the current record into buffer_ and edits that copy; the store keeps the old values until
// Post. Calling it while already editing or inserting does nothing, and an empty dataset starts an
// insert instead.
void Dataset::Edit()
{
    requireActive();
    if (state_ == DatasetState::Edit || state_ == DatasetState::Insert)
        return;
    if (order_.empty()) {
        Insert();
        return;
    }
    requireWritable();
    // Fired before anything changes, so a handler that throws leaves the dataset browsing.
    fire(BeforeEdit);
    buffer_ = store_.row(currentRow());
    state_ = DatasetState::Edit;
    modified_ = false;
    notify(DatasetNotice::StateChanged);
    fire(AfterEdit);
}

void Dataset::Insert()
{
    beginInsert(false);
}

void Dataset::Append()
{
    beginInsert(true);
}

// Opens a new record that lives only in buffer_. Neither order_ nor the store has a row for it
// until Post, so Cancel only has to drop the buffer and withdraw the announced row.
void Dataset::beginInsert(bool append)
{
    requireActive();
    // Must run before current_ is read below, because closing a pending record can move the
    // position.
    CheckBrowseMode();
    requireWritable();
    checkDetailsCanFollow();
    fire(BeforeInsert);
    fire(BeforeScroll);
    positionBeforeInsert_ = current_;
    // An insert takes the current position and an append goes past the end: with 3 rows and
    // current_ at 1, Insert uses 1 and Append uses 3. An empty dataset has current_ at -1, which
    // max raises to 0.
    insertPosition_ = append ? int(order_.size()) : std::max(current_, 0);
    buffer_.assign(fields_.size(), QVariant());
    applyLinkValues(buffer_.data());
    state_ = DatasetState::Insert;
    bof_ = eof_ = false;
    notify(DatasetNotice::RowInserted, insertPosition_);
    try {
        // The record has no storage row yet, hence -1 in place of a row number.
        calculate({buffer_.data(), -1});
        fire(OnNewRecord);
    } catch (...) {
        // A failure while filling the new record undoes the insert by hand: views were already
        // told of an extra row, so they must be told that it is gone before the position is
        // restored.
        state_ = DatasetState::Browse;
        buffer_.clear();
        notify(DatasetNotice::RowRemoved, insertPosition_);
        setCurrent(positionBeforeInsert_);
        bof_ = current_ <= 0;
        eof_ = order_.empty();
        throw;
    }
    // Values set by OnNewRecord alone do not make the record worth posting.
    modified_ = false;
    notify(DatasetNotice::StateChanged);
    fire(AfterInsert);
    fire(AfterScroll);
}

// Looks at buffer_, so it is only meaningful during an edit or insert. Fields whose kind is not
// Data are exempt.
void Dataset::checkRequired() const
{
    for (const auto &f : fields_) {
        if (f->Required() && f->Kind() == FieldKind::Data && buffer_[size_t(f->index_)].isNull())
            throw Error(
                described(QStringLiteral("Campo '%1' deve ter um valor.").arg(f->DisplayLabel())));
    }
}

// Writes the buffer to the database first when changes are not cached, and only then to memory. If
// the database write throws, the state and buffer_ are still in place, so the record can be
// corrected and posted again.
void Dataset::Post()
{
    requireActive();
    if (state_ != DatasetState::Edit && state_ != DatasetState::Insert)
        return;
    // Comes before the required-field check, so a handler can still fill in missing values.
    fire(BeforePost);
    checkRequired();
    requireUpdateTarget();
    const bool inserting = state_ == DatasetState::Insert;
    qint64 row = -1;
    int position = -1;
    if (inserting) {
        if (writesThrough())
            writer().insert(buffer_.data());
        row = appendStorageRow();
        store_.setRow(row, buffer_.data());
        rowState_[size_t(row)] = cachedUpdates_ ? RowState::Inserted : RowState::Unchanged;
        position = insertPosition_;
        order_.insert(order_.begin() + position, row);
    } else {
        row = currentRow();
        position = current_;
        // Holds the values as they were before this edit; they serve either as the old side of the
        // update or as the saved original.
        std::vector<QVariant> values = store_.row(row);
        if (writesThrough()) {
            writer().update(buffer_.data(), values.data());
        } else if (cachedUpdates_ && rowState_[size_t(row)] == RowState::Unchanged &&
                   buffer_ != values) {
            originals_.insert(row, std::move(values));
            rowState_[size_t(row)] = RowState::Modified;
        }
        store_.setRow(row, buffer_.data());
    }
    buffer_.clear();
    state_ = DatasetState::Browse;
    modified_ = false;
    ++dataGeneration_;
    placeAfterPost(row, position);
    bof_ = eof_ = false;
    notify(DatasetNotice::StateChanged);
    fire(AfterPost);
}

void Dataset::placeAfterPost(qint64 row, int position)
{
    if (sortKeys_.empty()) {
        setCurrent(position);
        notify(DatasetNotice::RowChanged, position);
        return;
    }
    // The posted record goes where the order puts it, after its equals.
    order_.erase(order_.begin() + position);
    calculateRow(row);
    // The row was taken out of order_ first, since upper_bound needs the searched range to be
    // sorted. With keys 10, 20, 20, 30 and the first changed to 20, it searches 20, 20, 30 and
    // returns index 2. As that differs from the old position 0, a full Reset is sent.
    const auto it = std::upper_bound(order_.begin(), order_.end(), row,
                                     [&](qint64 a, qint64 b) { return compareRows(a, b) < 0; });
    const int target = int(it - order_.begin());
    order_.insert(it, row);
    setCurrent(target);
    notify(target == position ? DatasetNotice::RowChanged : DatasetNotice::Reset, target);
}

// Leaves edit or insert without touching the store, which never received the buffer.
void Dataset::Cancel()
{
    if (state_ != DatasetState::Edit && state_ != DatasetState::Insert)
        return;
    fire(BeforeCancel);
    const bool inserting = state_ == DatasetState::Insert;
    state_ = DatasetState::Browse;
    buffer_.clear();
    modified_ = false;
    if (inserting) {
        notify(DatasetNotice::RowRemoved, insertPosition_);
        // The earlier position is clamped into the present rows; with no rows it becomes -1.
        setCurrent(order_.empty() ? -1
                                  : std::clamp(positionBeforeInsert_, 0, int(order_.size()) - 1));
        bof_ = current_ <= 0;
        eof_ = order_.empty();
    } else {
        setCurrent(current_);
        notify(DatasetNotice::RowChanged, current_);
    }
    notify(DatasetNotice::StateChanged);
    fire(AfterCancel);
}

// Takes the record out of order_ but leaves it in the store, where its row state records what is
// still owed to the database. During an insert it just cancels the new record.
void Dataset::Delete()
{
    requireActive();
    if (state_ == DatasetState::Insert) {
        Cancel();
        return;
    }
    if (order_.empty())
        throw Error(
            described(QStringLiteral("Operação não permitida em um conjunto de dados vazio.")));
    requireWritable();
    requireUpdateTarget();
    fire(BeforeDelete);
    fire(BeforeScroll);
    const qint64 row = currentRow();
    const int position = current_;
    RowState &rowState = rowState_[size_t(row)];
    if (writesThrough()) {
        // Runs before any change in memory, so a failed database delete leaves the record visible.
        writer().remove(store_.row(row).data());
        rowState = RowState::Discarded;
    } else if (cachedUpdates_ && rowState != RowState::Inserted) {
        // The row stays marked so that ApplyUpdates can delete it later. A row inserted under
        // cached updates was never written to the table, so it takes the other branch and is
        // simply discarded.
        rowState = RowState::Deleted;
    } else {
        rowState = RowState::Discarded;
    }
    state_ = DatasetState::Browse;
    buffer_.clear();
    modified_ = false;
    order_.erase(order_.begin() + position);
    ++dataGeneration_;
    notify(DatasetNotice::RowRemoved, position);
    // The following record moves into the freed position. Deleting index 0 of 3 stays at 0, while
    // deleting index 2 of 3 falls back to 1.
    setCurrent(order_.empty() ? -1 : std::min(position, int(order_.size()) - 1));
    bof_ = eof_ = order_.empty();
    notify(DatasetNotice::StateChanged);
    fire(AfterDelete);
    fire(AfterScroll);
}

// Ends any open edit or insert: posts it if modified, otherwise cancels it. Since it may post, it
// can throw for the same reasons as Post.
void Dataset::CheckBrowseMode()
{
    requireActive();
    if (state_ != DatasetState::Edit && state_ != DatasetState::Insert)
        return;
    if (modified_)
        Post();
    else
        Cancel();
}

// ---------------------------------------------------------------- writing back

void Dataset::setUpdateTable(const QString &table)
{
    updateTable_ = table.trimmed();
    // The cached writer was built for the old table, so it is dropped and rebuilt on next use.
    writer_.reset();
}

void Dataset::setKeyFields(const QString &fields)
{
    keyFieldNames_ = fields;
    writer_.reset();
}

// Names set explicitly win over the primary key declared in the schema. The list is empty when
// neither is available.
QStringList Dataset::keyFields() const
{
    if (!keyFieldNames_.isEmpty())
        return splitFieldNames(keyFieldNames_);
    const TableDef *table = updateTable_.isEmpty() ? nullptr : findTable(updateTable_);
    return table ? table->primaryKey : QStringList();
}

// All or nothing: one key name without a field gives an empty list, so a caller never gets part of
// a key.
QList<int> Dataset::keyFieldIndexes() const
{
    QList<int> indexes;
    for (const QString &k : keyFields()) {
        const Field *f = FindField(k);
        if (!f)
            return {};
        indexes << f->index_;
    }
    return indexes;
}

bool Dataset::writesThrough() const
{
    return !cachedUpdates_ && !updateTable_.isEmpty();
}

void Dataset::requireUpdateTarget() const
{
    // A query read from the database has nowhere to write unless its table is named; an
    // in-memory (client) dataset keeps its changes in memory.
    if (updateTable_.isEmpty() && fromSql_ && kind_ == Kind::Query)
        throw Error(described(
            QStringLiteral("Não é possível gravar: a tabela de atualização não foi definida.")));
}

// Built on first use and kept until the table or key names are set again. writer_ is assigned only
// after all checks pass, so a failure leaves none behind.
RowWriter &Dataset::writer()
{
    if (writer_)
        return *writer_;
    if (!db_)
        throw Error(described(QStringLiteral("O conjunto de dados não tem conexão com o banco.")));
    const TableDef *table = findTable(updateTable_);
    if (!table)
        throw Error(described(
            QStringLiteral("A tabela %1 não está declarada no esquema.").arg(updateTable_)));
    QList<WriteColumn> columns;
    for (const auto &f : fields_) {
        // Fields with no matching column in the table are skipped here, whereas a missing key
        // column below is an error.
        const ColumnDef *column = table->column(f->FieldName());
        if (f->Kind() == FieldKind::Data && f->InUpdate() && column)
            columns.append({column->name, f->index_,
                            column->kind == ColumnKind::Numeric ? column->scale : -1});
    }
    QList<WriteColumn> keys;
    for (const QString &k : keyFields()) {
        const Field *f = FindField(k);
        const ColumnDef *column = table->column(k);
        if (!f || !column)
            throw Error(described(QStringLiteral("Campo-chave '%1' não encontrado.").arg(k)));
        keys.append(
            {column->name, f->index_, column->kind == ColumnKind::Numeric ? column->scale : -1});
    }
    if (keys.isEmpty())
        throw Error(described(
            QStringLiteral("A tabela %1 não tem campos-chave definidos.").arg(table->name)));
    writer_ = std::make_unique<RowWriter>(*db_, table->name, columns, keys);
    return *writer_;
}

// ---------------------------------------------------------------- cached updates

void Dataset::SetCachedUpdates(bool cached)
{
    if (cachedUpdates_ == cached)
        return;
    // Pending rows are written by ApplyUpdates, so they must be settled before posts start going
    // straight to the database.
    if (!cached && UpdatesPending())
        throw Error(described(QStringLiteral(
            "Há alterações pendentes: grave-as ou cancele-as antes de mudar o modo de gravação.")));
    cachedUpdates_ = cached;
}

// Counts rows, not edits: a row changed three times counts once, and one inserted and then deleted
// while cached counts zero.
int Dataset::ChangeCount() const
{
    return int(std::count_if(rowState_.begin(), rowState_.end(), [](RowState s) {
        return s == RowState::Modified || s == RowState::Inserted || s == RowState::Deleted;
    }));
}

bool Dataset::UpdatesPending() const
{
    return ChangeCount() > 0;
}

// Sends the cached changes in one transaction, then marks the rows as settled. Without an update
// table, an in-memory dataset just accepts its changes.
void Dataset::ApplyUpdates()
{
    requireActive();
    CheckBrowseMode();
    if (!UpdatesPending())
        return;
    if (!updateTable_.isEmpty()) {
        // Obtained before the transaction starts, so a missing table or key is reported without
        // opening one.
        RowWriter &w = writer();
        const qint64 rows = qint64(rowState_.size());
        // Gives the values from before the first cached change, or the stored ones if nothing was
        // saved. A row modified and then deleted is thus removed by its original key, and a key
        // changed from 5 to 7 is still looked up as 5.
        auto originalOf = [&](qint64 row) {
            const auto it = originals_.constFind(row);
            return it == originals_.constEnd() ? store_.row(row) : *it;
        };
        // Rows of the same columns run the same statement text, prepared once by the connection.
        Transaction tx(*db_);
        // Deletes first, so that a key deleted and inserted again does not collide.
        for (qint64 row = 0; row < rows; ++row) {
            if (rowState_[size_t(row)] == RowState::Deleted)
                w.remove(originalOf(row).data());
        }
        for (qint64 row = 0; row < rows; ++row) {
            if (rowState_[size_t(row)] == RowState::Modified)
                w.update(store_.row(row).data(), originalOf(row).data());
        }
        for (qint64 row = 0; row < rows; ++row) {
            if (rowState_[size_t(row)] == RowState::Inserted)
                w.insert(store_.row(row).data());
        }
        tx.commit();
    } else if (fromSql_) {
        throw Error(described(
            QStringLiteral("Não é possível gravar: a tabela de atualização não foi definida.")));
    }
    // Reached only after the commit, so an error above leaves the marks and originals in place for
    // another attempt.
    for (RowState &s : rowState_) {
        if (s == RowState::Deleted)
            s = RowState::Discarded;
        else if (s == RowState::Modified || s == RowState::Inserted)
            s = RowState::Unchanged;
    }
    originals_.clear();
}

// Returns the rows to their state before the cached changes: saved originals are copied back,
// deleted rows reappear and inserted ones are discarded.
void Dataset::CancelUpdates()
{
    requireActive();
    // Cancel is used rather than CheckBrowseMode, which would post a modified record.
    if (state_ == DatasetState::Edit || state_ == DatasetState::Insert)
        Cancel();
    if (!UpdatesPending())
        return;
    // Remembers the storage row rather than the position, because rebuilding the order can shift
    // positions.
    const qint64 current = currentRow();
    for (size_t row = 0; row < rowState_.size(); ++row) {
        RowState &s = rowState_[row];
        const auto it = originals_.constFind(qint64(row));
        if (it != originals_.constEnd())
            store_.setRow(qint64(row), it->data());
        if (s == RowState::Inserted)
            s = RowState::Discarded;
        else if (s == RowState::Modified || s == RowState::Deleted)
            s = RowState::Unchanged;
    }
    originals_.clear();
    // Has to follow the loop, as it depends on the restored values and states. If the remembered
    // row is no longer listed, the first record becomes current.
    rebuildOrder();
    const auto it = std::find(order_.begin(), order_.end(), current);
    setCurrent(it != order_.end() ? int(it - order_.begin()) : (order_.empty() ? -1 : 0));
    bof_ = current_ <= 0;
    eof_ = order_.empty();
    notify(DatasetNotice::Reset);
}

// ---------------------------------------------------------------- image

struct Dataset::Image {
    int fieldCount = 0;
    RecordStore store;
    std::vector<RowState> rowState;
    QHash<qint64, std::vector<QVariant>> originals;
    std::vector<qint64> order;
    std::vector<QVariant> buffer;
    DatasetState state = DatasetState::Inactive;
    int current = -1;
    int insertPosition = -1;
    int positionBeforeInsert = -1;
    bool bof = true;
    bool eof = true;
    bool modified = false;
};

std::shared_ptr<const Dataset::Image> Dataset::TakeImage() const
{
    requireActive();
    auto image = std::make_shared<Image>();
    image->fieldCount = FieldCount();
    image->store = store_;
    image->rowState = rowState_;
    image->originals = originals_;
    image->order = order_;
    image->buffer = buffer_;
    image->state = state_;
    image->current = current_;
    image->insertPosition = insertPosition_;
    image->positionBeforeInsert = positionBeforeInsert_;
    image->bof = bof_;
    image->eof = eof_;
    image->modified = modified_;
    return image;
}

// Replaces the contents with a copy of the image, so the same image can be restored again. An edit
// or insert that was open when it was taken is open again afterwards. Only notices are sent; no
// events are fired.
void Dataset::RestoreImage(const Image &image)
{
    requireActive();
    // Checked before the first assignment, so a rejected image changes nothing.
    if (image.fieldCount != FieldCount() || image.state == DatasetState::Inactive)
        throw Error(
            described(QStringLiteral("A imagem não corresponde aos campos do conjunto de dados.")));
    store_ = image.store;
    rowState_ = image.rowState;
    originals_ = image.originals;
    order_ = image.order;
    buffer_ = image.buffer;
    state_ = image.state;
    current_ = image.current;
    insertPosition_ = image.insertPosition;
    positionBeforeInsert_ = image.positionBeforeInsert;
    bof_ = image.bof;
    eof_ = image.eof;
    modified_ = image.modified;
    // The image carries no calculation stamps, so they are resized to the restored row count and
    // zeroed.
    calcStamp_.assign(size_t(store_.rowCount()), 0);
    ++generation_;
    ++dataGeneration_;
    notify(DatasetNotice::Reset);
    notify(DatasetNotice::StateChanged);
}

} // namespace tarvo::db
