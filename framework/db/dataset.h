#pragma once

// The dataset the data modules and windows work through: a query opened from SQL text with
// bound values on a Database, or an in-memory (client) dataset whose structure is made by code.
// It keeps every row in memory, has a current record, the states browse, edit and insert, the
// Before/After events, calculated and lookup fields, in-memory sorting and filtering,
// master-detail links, bookmarks and cached updates, and writes its changes back by key
// through generated statements on one update table.
//
//     Dataset q(db);
//     q.setSql(u"SELECT * FROM TCPG WHERE COD_EMP = :COD_EMP"_s);
//     q.ParamByName(u"COD_EMP"_s).SetValue(company);
//     q.setUpdateTable(u"TCPG"_s);        // key fields: the table's primary key
//     q.Open();
//     for (q.First(); !q.Eof(); q.Next()) …
//
// Field types come from the schema catalog when the column belongs to one of the query's
// tables (dates come back as QDate/QDateTime and NUMERIC(p,s) values rounded to s decimals on
// both engines); a computed column is typed from the driver unless a field of that name is
// declared with addField() before opening.

#include "framework/db/dataset_field.h"
#include "framework/db/dataset_store.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QSqlQuery;

namespace tarvo::db {

class Database;
class Dataset;
class RowWriter;
struct SqlMarks;

// Thrown by an event handler to stop the operation it runs in (a Before event aborts the
// open, post, delete, scroll…) without any message: windows catch it and say nothing.
class AbortError : public std::exception {
public:
    const char *what() const noexcept override { return "Operação interrompida."; }
};
[[noreturn]] void Abort();

enum class DatasetState { Inactive, Browse, Edit, Insert, CalcFields, FilterRecord };

struct LocateOptions {
    bool caseInsensitive = false;
    bool partialKey = false;
};

// Rows a caller assembles where one SQL text cannot read them (a big table read by the keys of
// the rows read before it), for a dataset to take as a query's rows (Dataset::setRowSource).
struct AssembledColumn {
    QString name;  // the field's name
    QString table; // the declared column whose type, size and scale the field takes
    QString column;
};
struct AssembledRows {
    QList<AssembledColumn> columns;
    QList<QVariantList> rows; // one value per column, as the engine read it
};
// The declared columns of `table`, each under its own name, in their declared order (a
// "SELECT T.*" of assembled rows).
QList<AssembledColumn> declaredColumnsOf(const QString &table);

struct Bookmark {
    qint64 row = -1;
    quint64 generation = 0;
};

// Named parameter of the SQL text (":COD_EMP").
class Param {
public:
    explicit Param(QString name) : name_(std::move(name)) {}
    const QString &Name() const { return name_; }
    const QVariant &Value() const { return value_; }
    void SetValue(const QVariant &value) { value_ = value; }
    void SetAsString(const QString &value) { value_ = value; }
    void SetAsInteger(int value) { value_ = value; }
    void SetAsFloat(double value) { value_ = value; }
    void SetAsDate(const QDate &value) { value_ = value; }
    void SetAsDateTime(const QDateTime &value) { value_ = value; }
    void Clear() { value_ = QVariant(); }
    bool IsNull() const { return value_.isNull(); }

private:
    QString name_;
    QVariant value_;
};

// What a dataset tells the item models and detail datasets that follow it.
enum class DatasetNotice {
    Reset,          // rows, order or fields changed: read everything again
    CurrentChanged, // another record became current
    RowChanged,     // values of one row changed
    RowInserted,    // a row appeared (the insert row when Insert/Append begins)
    RowRemoved,     // a row went away
    StateChanged,   // browse / edit / insert
};

class DatasetObserver {
public:
    virtual ~DatasetObserver() = default;
    // row: the row the notice concerns (RowChanged, RowInserted, RowRemoved), else -1.
    virtual void datasetNotice(Dataset &dataset, DatasetNotice notice, int row) = 0;
    virtual void datasetDestroyed(Dataset &dataset) = 0;
};

class Dataset {
public:
    // Query: opened from SQL text on `db` (or in memory with CreateDataSet). Client: an
    // in-memory client dataset; a structure copied into one carries labels and formats (see
    // TRyDbTools). Either writes back when it has an update table.
    enum class Kind { Query, Client };

    explicit Dataset(Database *db = nullptr, Kind kind = Kind::Query);
    explicit Dataset(Database &db) : Dataset(&db, Kind::Query) {}
    ~Dataset();
    Dataset(const Dataset &) = delete;
    Dataset &operator=(const Dataset &) = delete;

    Kind kind() const { return kind_; }
    Database *database() const { return db_; }
    void setDatabase(Database *db);
    // Name used in messages ("tbPedido").
    const QString &name() const { return name_; }
    void setName(const QString &name) { name_ = name; }
    int Tag() const { return tag_; }
    void SetTag(int tag) { tag_ = tag; }

    // --- SQL text and values. "?" marks take setParams() in order; ":NAME" marks take
    // ParamByName(NAME). Changing the text keeps the values of parameters of the same name.
    void setSql(const QString &sql);
    const QString &sql() const { return sql_; }
    void setParams(const QVariantList &values) { positional_ = values; }
    const QVariantList &params() const { return positional_; }
    Param &ParamByName(const QString &name);
    Param *FindParam(const QString &name);
    QStringList paramNames() const;

    // --- Assembled rows, in place of the SQL text: Open and Refresh call `source` and take its
    // rows as a query's, typed from the declared columns and converted as read from the
    // engine. An empty source returns to the SQL text.
    using RowSource = std::function<AssembledRows()>;
    void setRowSource(RowSource source) { rowSource_ = std::move(source); }
    bool hasRowSource() const { return bool(rowSource_); }

    // --- Structure. Declared fields survive Close; the fields made for the other columns of a
    // query are made at each Open and destroyed at Close.
    Field &addField(const QString &name, FieldType type, FieldKind kind = FieldKind::Data,
                    int size = 0, int scale = -1);
    // A calculated text field of `size` characters.
    Field &addCalculatedText(const char *name, int size)
    {
        return addField(QString::fromUtf8(name), FieldType::String, FieldKind::Calculated, size);
    }
    // The lookup dataset must outlive this dataset's fields.
    Field &addLookupField(const QString &name, FieldType type, int size, const QString &keyFields,
                          Dataset &lookupDataSet, const QString &lookupKeyFields,
                          const QString &lookupResultField);
    void addFieldDef(const QString &name, FieldType type, int size = 0, bool required = false,
                     int scale = -1);
    const QList<FieldDef> &FieldDefs() const { return fieldDefs_; }
    void clearFieldDefs();
    // Removes every field (the dataset must be closed).
    void clearFields();
    int FieldCount() const { return int(fields_.size()); }
    Field &Fields(int index) const { return *fields_.at(size_t(index)); }
    Field *FindField(const QString &name) const;
    // Case-insensitive; throws Error "Campo 'X' não encontrado." when there is none.
    Field &FieldByName(const QString &name) const;
    QStringList fieldNames() const;

    // --- Opening.
    void Open();
    void Close();
    bool Active() const { return state_ != DatasetState::Inactive; }
    void SetActive(bool active) { active ? Open() : Close(); }
    // Runs the query again and goes back to the same record (by key, else by number).
    void Refresh();
    // Opens an empty in-memory dataset from FieldDefs (or from the declared fields).
    void CreateDataSet();
    // Removes every record of an in-memory dataset (nothing is written).
    void EmptyDataSet();

    // --- Navigation.
    void First();
    void Last();
    void Next();
    void Prior();
    int MoveBy(int distance);
    bool Bof() const { return bof_; }
    bool Eof() const { return eof_; }
    bool IsEmpty() const { return order_.empty() && state_ != DatasetState::Insert; }
    int RecordCount() const { return int(order_.size()); }
    // 1-based position of the current record; -1 while inserting or when empty.
    int RecNo() const;
    void SetRecNo(int recNo);
    // Searches from the first record; moves there when found. keyFields "A;B", one value each.
    bool Locate(const QString &keyFields, const QVariantList &values, LocateOptions options = {});
    bool Locate(const QString &keyField, const QVariant &value, LocateOptions options = {})
    {
        return Locate(keyField, QVariantList{value}, options);
    }
    // The result field of the first record matching, without moving; null when none.
    QVariant Lookup(const QString &keyFields, const QVariantList &values,
                    const QString &resultField);
    Bookmark GetBookmark() const;
    bool BookmarkValid(const Bookmark &bookmark) const;
    void GotoBookmark(const Bookmark &bookmark);

    // --- Editing.
    DatasetState State() const { return state_; }
    bool Modified() const { return modified_; }
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }
    bool CanModify() const { return !readOnly_; }
    void Edit();
    void Insert();
    void Append();
    void Post();
    void Cancel();
    void Delete();
    // Posts a changed record, cancels an unchanged one (what every move does first).
    void CheckBrowseMode();

    // --- Writing back. The update table (for a joined query, the one table its changes go to)
    // and its key fields (default: the table's primary key). Post and Delete run INSERT / UPDATE /
    // DELETE by key with the fields that are columns of that table, inside the caller's transaction
    // when one is open. A query without an update table cannot post; an in-memory dataset keeps its
    // changes in memory.
    void setUpdateTable(const QString &table);
    const QString &updateTable() const { return updateTable_; }
    void setKeyFields(const QString &fields);
    QStringList keyFields() const;

    // --- Cached updates: changes stay in memory until ApplyUpdates (one transaction, all or
    // nothing) or CancelUpdates.
    bool CachedUpdates() const { return cachedUpdates_; }
    void SetCachedUpdates(bool cached);
    bool UpdatesPending() const;
    int ChangeCount() const;
    void ApplyUpdates();
    void CancelUpdates();
    // --- Image: every record with its pending changes, the state, the record being edited or
    // inserted and the position. A save that posts and applies several datasets inside one
    // transaction takes their images first and restores them when the transaction rolls back,
    // so that the user's values stay pending and the save can run again. The fields must be
    // the same at restoring (throws Error otherwise); nothing is written.
    struct Image;
    std::shared_ptr<const Image> TakeImage() const;
    void RestoreImage(const Image &image);

    // --- Master-detail. A detail with SQL text runs again with its parameters named like the
    // detail fields (default: the master fields) set from the master's current record; an
    // in-memory detail shows the records whose detail fields equal the master's values. New
    // detail records get the master's values. The master does not move while a query detail
    // holds cached changes.
    void SetMasterSource(Dataset *master, const QString &masterFields,
                         const QString &detailFields = QString());
    Dataset *MasterSource() const { return master_; }

    // --- Order and filter, in memory. "COD;NOME DESC".
    const QString &IndexFieldNames() const { return indexFieldNames_; }
    void SetIndexFieldNames(const QString &names);
    bool Filtered() const { return filtered_; }
    void SetFiltered(bool filtered);
    // "SITUACAO = 'A'" or several such conditions joined by AND.
    const QString &Filter() const { return filterText_; }
    void SetFilter(const QString &filter);
    // Applies the filter again (after OnFilterRecord's inputs changed).
    void Refilter();

    // --- Controls. While disabled, models do not repaint and details do not follow.
    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return controlsDisabled_ > 0; }

    // --- Events. A Before handler that throws (Abort() for a silent stop) cancels the
    // operation. OnCalcFields runs whenever a record is read (scrolled to, shown by a model,
    // changed while editing) and may set calculated and internal calculated fields.
    using Handler = std::function<void(Dataset &)>;
    Handler BeforeOpen, AfterOpen, BeforeClose, AfterClose, BeforeInsert, AfterInsert, BeforeEdit,
        AfterEdit, BeforePost, AfterPost, BeforeCancel, AfterCancel, BeforeDelete, AfterDelete,
        BeforeRefresh, AfterRefresh, BeforeScroll, AfterScroll;
    Handler OnNewRecord;
    Handler OnCalcFields;
    std::function<bool(Dataset &)> OnFilterRecord; // true: the record is shown

    // --- For item models: rows as shown (the insert row included while inserting).
    int viewRowCount() const;
    int currentViewRow() const;
    // Value of a field at a row (calculated fields computed for it when needed).
    QVariant valueAt(int viewRow, const Field &field);
    void addObserver(DatasetObserver *observer);
    void removeObserver(DatasetObserver *observer);

    // A record's values: a buffer (the record being edited or inserted) or a stored row.
    struct RecordRef {
        QVariant *buffer = nullptr;
        qint64 row = -1;
    };

private:
    friend class Field;
    struct MasterLink;
    class DetailFollower;
    struct SortKey {
        int field;
        bool descending;
    };
    // Discarded: deleted and nothing left to write (or never written).
    enum class RowState : quint8 { Unchanged, Modified, Inserted, Deleted, Discarded };

    QString described(const QString &message) const;
    void requireActive() const;
    void requireClosed() const;
    void requireWritable() const;

    // fields and values
    void reindexFields();
    void layoutFields(const QList<FieldDef> &dataDefs, const QList<bool> &trimmed);
    void removeDynamicFields();
    // The record fields read and write now: the one calculated or filtered, the edit buffer,
    // or the current row (row -1: none). Throws when the dataset is closed.
    RecordRef activeRecord() const;
    QVariant readValue(int slot) const;
    void putValue(RecordRef record, int slot, const QVariant &value);
    void writeField(Field &field, const QVariant &value);
    QVariant oldValue(const Field &field) const;
    qint64 currentRow() const;
    qint64 appendStorageRow();
    QList<int> fieldIndexes(const QString &names) const;

    // reading
    void openQuery();
    void openMemory();
    void openAssembled();
    void storeAssembled(AssembledRows &&assembled);
    QSqlQuery runQuery();
    void fetchRows(QSqlQuery &query);
    void reloadRows();
    void clearRows();

    // order, filter, calculation, position
    void rebuildOrder();
    bool passesMasterLink(qint64 row) const;
    bool passesFilter(qint64 row);
    void resolveSortKeys();
    int compareRows(qint64 a, qint64 b) const;
    void sortOrder();
    bool hasCalcFields() const { return calcFieldCount_ > 0 || bool(OnCalcFields); }
    void calculate(RecordRef record);
    void calculateRow(qint64 row);
    void setCurrent(int position);
    void beginMove();
    bool findRow(const QList<int> &fields, const QVariantList &values, LocateOptions options,
                 qint64 &found);

    // master-detail
    QVariantList masterValues() const;
    void bindMasterValues();
    void followMaster();
    void checkDetailsCanFollow();
    void applyLinkValues(QVariant *values);

    // editing and writing back
    void beginInsert(bool append);
    void checkRequired() const;
    void placeAfterPost(qint64 row, int position);
    QList<int> keyFieldIndexes() const;
    bool writesThrough() const;
    void requireUpdateTarget() const;
    RowWriter &writer();

    void notify(DatasetNotice notice, int row = -1);
    void fire(const Handler &handler)
    {
        if (handler)
            handler(*this);
    }

    Database *db_;
    Kind kind_;
    QString name_;
    int tag_ = 0;

    QString sql_;
    std::unique_ptr<SqlMarks> marks_;
    QVariantList positional_;
    RowSource rowSource_;
    std::vector<std::unique_ptr<Param>> named_;

    QList<FieldDef> fieldDefs_;
    std::vector<std::unique_ptr<Field>> fields_;
    QHash<QString, int> nameIndex_; // upper-case name → field index
    int calcFieldCount_ = 0;        // Calculated + Lookup

    DatasetState state_ = DatasetState::Inactive;
    // Every record read or posted, one column per field; rows never move, order_ lists the
    // ones shown.
    RecordStore store_;
    std::vector<RowState> rowState_;
    std::vector<quint64> calcStamp_; // dataGeneration_ of each record's calculated values
    QHash<qint64, std::vector<QVariant>> originals_; // cached updates: values as read
    std::vector<qint64> order_;
    std::vector<QVariant> buffer_; // the record being edited or inserted
    quint64 generation_ = 1;       // bumps when records are read again (bookmarks)
    quint64 dataGeneration_ = 1;   // bumps at any change (calculated values, lookups)
    int current_ = -1;             // position in order_
    int insertPosition_ = -1;
    int positionBeforeInsert_ = -1;
    bool bof_ = true;
    bool eof_ = true;
    bool modified_ = false;
    bool readOnly_ = false;
    bool fromSql_ = false;
    RecordRef calcTarget_; // record read while calculating or filtering

    QString updateTable_;
    QString keyFieldNames_;
    std::unique_ptr<RowWriter> writer_;
    bool cachedUpdates_ = false;

    QString indexFieldNames_;
    std::vector<SortKey> sortKeys_;
    bool filtered_ = false;
    QString filterText_;
    QList<QPair<QString, QString>> filterConditions_;

    int controlsDisabled_ = 0;
    bool noticePending_ = false;
    std::vector<DatasetObserver *> observers_;

    Dataset *master_ = nullptr;
    std::unique_ptr<MasterLink> link_;

    // this dataset as the source of lookup fields
    QString lookupCacheKeys_;
    quint64 lookupCacheGeneration_ = 0;
    QHash<QString, qint64> lookupCache_;
};

// Reading a field is the hot path of every loop over a dataset, so these two stay inline.
inline Dataset::RecordRef Dataset::activeRecord() const
{
    if (calcTarget_.buffer || calcTarget_.row >= 0)
        return calcTarget_;
    if (state_ == DatasetState::Edit || state_ == DatasetState::Insert)
        return {const_cast<QVariant *>(buffer_.data()), -1};
    if (state_ == DatasetState::Inactive)
        requireActive();
    return {nullptr, current_ < 0 ? -1 : order_[size_t(current_)]};
}

inline bool Field::storedValue(qint64 &row) const
{
    const Dataset::RecordRef r = dataset_->activeRecord();
    row = r.row;
    return !r.buffer && (r.row < 0 || !dataset_->store_.isNull(r.row, index_));
}

} // namespace tarvo::db
