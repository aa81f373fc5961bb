/*
 * Turns a query result, rows built by a callback or a code-made structure into typed columns held
 * in memory, and moves a current position over them. Opening settles the field layout first, then
 * loads rows into the store and builds order_, the list of storage rows shown; a failure on the
 * way returns the dataset to its closed state. A field's index is at once its place in fields_,
 * its column in the store and its slot in the edit buffer. Moves first settle any edit in
 * progress, then set the position and the Bof/Eof flags, then notify observers and fire
 * AfterScroll. A detail dataset observes its master and reads or filters again when the linked
 * values differ from those it last used.
 */
#include "framework/db/dataset.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/dataset_sql.h"
#include "framework/db/schema.h"
#include "framework/db/transaction.h"

#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

namespace tarvo::db {

void Abort()
{
    throw AbortError();
}

// Uses the name held by the table definition, not the caller's spelling, as the table of each
// column. An unknown table throws instead of giving an empty list.
QList<AssembledColumn> declaredColumnsOf(const QString &table)
{
    const TableDef *declared = findTable(table);
    if (!declared)
        throw Error(QStringLiteral("Tabela '%1' não encontrada.").arg(table));
    QList<AssembledColumn> columns;
    columns.reserve(declared->columns.size());
    for (const ColumnDef &c : declared->columns)
        columns.append({c.name, declared->name, c.name});
    return columns;
}

// The three lists run in parallel: values[i] is the master's masterFields[i] converted to the type
// of detailFields[i]. While hasValues is false, values says nothing about the rows held and
// passesMasterLink rejects every row.
struct Dataset::MasterLink {
    QStringList masterFields;
    QStringList detailFields;
    std::unique_ptr<DetailFollower> follower;
    QVariantList values; // master values the rows shown belong to
    bool hasValues = false;
};

// Sits in the master's observer list on behalf of one detail. It ignores the kind of notice,
// because followMaster compares the linked values itself and returns when they are unchanged. When
// the master is destroyed, only the detail's pointer is cleared and link_ stays, so code using the
// link tests both.
class Dataset::DetailFollower final : public DatasetObserver {
public:
    explicit DetailFollower(Dataset &detail) : detail_(detail) {}
    Dataset &detail() { return detail_; }
    void datasetNotice(Dataset &, DatasetNotice, int) override { detail_.followMaster(); }
    void datasetDestroyed(Dataset &) override { detail_.master_ = nullptr; }

private:
    Dataset &detail_;
};

// ---------------------------------------------------------------- construction

Dataset::Dataset(Database *db, Kind kind) : db_(db), kind_(kind) {}

// Leaves the master's list first, since the master holds a plain pointer to the follower that dies
// with link_. The loop then walks a copy, so an observer may change observers_ from inside
// datasetDestroyed.
Dataset::~Dataset()
{
    if (master_ && link_)
        master_->removeObserver(link_->follower.get());
    const auto observers = observers_;
    for (DatasetObserver *o : observers)
        o->datasetDestroyed(*this);
}

void Dataset::setDatabase(Database *db)
{
    if (Active())
        Close();
    db_ = db;
}

QString Dataset::described(const QString &message) const
{
    return name_.isEmpty() ? message : name_ + QStringLiteral(": ") + message;
}

void Dataset::requireActive() const
{
    if (state_ == DatasetState::Inactive)
        throw Error(
            described(QStringLiteral("Operação não permitida em um conjunto de dados fechado.")));
}

void Dataset::requireClosed() const
{
    if (state_ != DatasetState::Inactive)
        throw Error(
            described(QStringLiteral("Operação não permitida em um conjunto de dados aberto.")));
}

// ---------------------------------------------------------------- SQL and parameters

void Dataset::setSql(const QString &sql)
{
    if (Active())
        Close();
    sql_ = sql;
    marks_ = std::make_unique<SqlMarks>(parseSqlMarks(sql));
    // Parameters whose name is still in the new text move over as the same objects, so their
    // values and pointers to them survive; the rest are destroyed with the old vector. Going from
    // ":A, :B" to ":b, :C" keeps B with its value, drops A and creates C with a null value.
    std::vector<std::unique_ptr<Param>> params;
    for (const QString &name : std::as_const(marks_->names)) {
        std::unique_ptr<Param> param;
        for (auto &old : named_) {
            // Entries already moved out are null, hence the test before the name is read.
            if (old && old->Name().compare(name, Qt::CaseInsensitive) == 0)
                param = std::move(old);
        }
        params.push_back(param ? std::move(param) : std::make_unique<Param>(name));
    }
    named_ = std::move(params);
}

Param *Dataset::FindParam(const QString &name)
{
    for (const auto &p : named_) {
        if (p->Name().compare(name, Qt::CaseInsensitive) == 0)
            return p.get();
    }
    return nullptr;
}

Param &Dataset::ParamByName(const QString &name)
{
    if (Param *p = FindParam(name))
        return *p;
    throw Error(described(QStringLiteral("Parâmetro '%1' não encontrado.").arg(name)));
}

QStringList Dataset::paramNames() const
{
    QStringList names;
    for (const auto &p : named_)
        names << p->Name();
    return names;
}

// ---------------------------------------------------------------- structure

Field &Dataset::addField(const QString &name, FieldType type, FieldKind kind, int size, int scale)
{
    requireClosed();
    if (FindField(name))
        throw Error(described(QStringLiteral("Campo '%1' já existe.").arg(name)));
    FieldDef def;
    def.name = name.toUpper();
    def.type = type;
    def.kind = kind;
    def.size = size;
    def.scale = scale;
    // The final argument marks the field as declared, so removeDynamicFields keeps it at Close.
    // Fields live on the heap, so the returned reference stays good when the vector grows or
    // layoutFields reorders it.
    fields_.push_back(std::unique_ptr<Field>(new Field(*this, def, true)));
    reindexFields();
    return *fields_.back();
}

Field &Dataset::addLookupField(const QString &name, FieldType type, int size,
                               const QString &keyFields, Dataset &lookupDataSet,
                               const QString &lookupKeyFields, const QString &lookupResultField)
{
    Field &f = addField(name, type, FieldKind::Lookup, size);
    f.lookupDataSet_ = &lookupDataSet;
    f.keyFields_ = keyFields;
    f.lookupKeyFields_ = lookupKeyFields;
    f.lookupResultField_ = lookupResultField;
    return f;
}

void Dataset::addFieldDef(const QString &name, FieldType type, int size, bool required, int scale)
{
    requireClosed();
    FieldDef def;
    def.name = name.toUpper();
    def.type = type;
    def.size = size;
    def.required = required;
    def.scale = scale;
    fieldDefs_.append(def);
}

void Dataset::clearFieldDefs()
{
    requireClosed();
    fieldDefs_.clear();
}

void Dataset::clearFields()
{
    requireClosed();
    fields_.clear();
    reindexFields();
    notify(DatasetNotice::Reset);
}

// Must run after fields_ gains, loses or reorders entries: it renumbers the slots used by the
// store and the edit buffer, rebuilds the name index and gives the store its column types.
void Dataset::reindexFields()
{
    nameIndex_.clear();
    calcFieldCount_ = 0;
    for (size_t i = 0; i < fields_.size(); ++i) {
        Field &f = *fields_[i];
        f.index_ = int(i);
        nameIndex_.insert(f.FieldName().toUpper(), int(i));
        if (f.Kind() == FieldKind::Calculated || f.Kind() == FieldKind::Lookup)
            ++calcFieldCount_;
    }
    std::vector<FieldType> types;
    for (const auto &f : fields_)
        types.push_back(f->DataType());
    store_.setColumns(types);
}

Field *Dataset::FindField(const QString &name) const
{
    // Tries the name as given before converting it, so callers that pass upper-case names skip
    // building a converted copy.
    auto it = nameIndex_.constFind(name);
    if (it == nameIndex_.constEnd())
        it = nameIndex_.constFind(name.toUpper());
    return it == nameIndex_.constEnd() ? nullptr : fields_[size_t(*it)].get();
}

Field &Dataset::FieldByName(const QString &name) const
{
    if (Field *f = FindField(name))
        return *f;
    throw Error(described(QStringLiteral("Campo '%1' não encontrado.").arg(name)));
}

QStringList Dataset::fieldNames() const
{
    QStringList names;
    for (const auto &f : fields_)
        names << f->FieldName();
    return names;
}

// Puts data fields first, in the order of dataDefs, and the remaining declared fields after them;
// the loaders rely on this order. With columns A, B, C and declared fields X (calculated) and B,
// the result is A (new), B (the declared object), C (new), X.
void Dataset::layoutFields(const QList<FieldDef> &dataDefs, const QList<bool> &trimmed)
{
    // Declared data fields must all be among the columns.
    for (const auto &f : fields_) {
        if (f->Kind() != FieldKind::Data)
            continue;
        const bool present = std::any_of(dataDefs.begin(), dataDefs.end(), [&](const FieldDef &d) {
            return d.name.compare(f->FieldName(), Qt::CaseInsensitive) == 0;
        });
        if (!present)
            throw Error(
                described(QStringLiteral("Campo '%1' não encontrado.").arg(f->FieldName())));
    }
    // The check above comes before anything is moved, so a missing column leaves the fields as
    // they were.
    std::vector<std::unique_ptr<Field>> old = std::move(fields_);
    fields_.clear();
    for (qsizetype i = 0; i < dataDefs.size(); ++i) {
        std::unique_ptr<Field> field;
        for (auto &f : old) {
            if (f && f->Kind() == FieldKind::Data &&
                f->FieldName().compare(dataDefs[i].name, Qt::CaseInsensitive) == 0)
                field = std::move(f);
        }
        if (!field)
            field.reset(new Field(*this, dataDefs[i], false));
        // openMemory passes an empty list here, and value() then falls back to false.
        field->trimmed_ = trimmed.value(i, false);
        fields_.push_back(std::move(field));
    }
    for (auto &f : old) {
        if (f)
            fields_.push_back(std::move(f));
    }
    reindexFields();
    writer_.reset();
}

void Dataset::removeDynamicFields()
{
    fields_.erase(std::remove_if(fields_.begin(), fields_.end(),
                                 [](const std::unique_ptr<Field> &f) { return !f->persistent_; }),
                  fields_.end());
    reindexFields();
    writer_.reset();
}

// ---------------------------------------------------------------- values

QVariant Dataset::readValue(int slot) const
{
    const RecordRef record = activeRecord();
    // A record with a buffer is the one being edited, inserted or calculated there; otherwise the
    // value comes from the store. Row -1 means there is no current record and reads as null.
    if (record.buffer)
        return record.buffer[slot];
    return record.row < 0 ? QVariant() : store_.value(record.row, slot);
}

void Dataset::putValue(RecordRef record, int slot, const QVariant &value)
{
    if (record.buffer)
        record.buffer[slot] = value;
    else
        store_.setValue(record.row, slot, value);
}

void Dataset::writeField(Field &field, const QVariant &value)
{
    // While calculated values are being set, a write goes straight to the record under
    // calculation, with no modified flag and no notice. Data fields are refused, so a calculation
    // cannot alter stored data.
    if (state_ == DatasetState::CalcFields) {
        if (field.Kind() == FieldKind::Data)
            throw Error(described(
                QStringLiteral("O campo '%1' não pode ser modificado.").arg(field.DisplayLabel())));
        putValue(calcTarget_, field.index_, value);
        return;
    }
    if (state_ != DatasetState::Edit && state_ != DatasetState::Insert)
        throw Error(described(
            QStringLiteral("O conjunto de dados não está em modo de edição ou inserção.")));
    if (field.Kind() == FieldKind::Calculated || field.Kind() == FieldKind::Lookup ||
        field.ReadOnly())
        throw Error(described(
            QStringLiteral("O campo '%1' não pode ser modificado.").arg(field.DisplayLabel())));
    buffer_[size_t(field.index_)] = value;
    // Only a data field marks the record as modified and recomputes the calculated values, which
    // may depend on it. Other writable kinds just change the buffer.
    if (field.Kind() == FieldKind::Data) {
        modified_ = true;
        calculate({buffer_.data(), -1});
    }
    notify(DatasetNotice::RowChanged, currentViewRow());
}

// Gives the value before the pending change. With cached updates that is the row kept in
// originals_; otherwise the store still holds it, because writeField works on the buffer during an
// edit. A record being inserted has no old value and gives null.
QVariant Dataset::oldValue(const Field &field) const
{
    if (current_ < 0 || state_ == DatasetState::Inactive || state_ == DatasetState::Insert)
        return QVariant();
    const qint64 row = currentRow();
    const auto it = originals_.constFind(row);
    if (it != originals_.constEnd())
        return (*it)[size_t(field.index_)];
    return store_.value(row, field.index_);
}

qint64 Dataset::currentRow() const
{
    return current_ < 0 ? -1 : order_[size_t(current_)];
}

// rowState_ and calcStamp_ run parallel to the store and must grow with it. Stamp 0 matches no
// data generation, since that counter starts at 1, so the new row counts as not yet calculated.
qint64 Dataset::appendStorageRow()
{
    const qint64 row = store_.appendRow();
    rowState_.push_back(RowState::Unchanged);
    calcStamp_.push_back(0);
    return row;
}

// ---------------------------------------------------------------- opening

void Dataset::Open()
{
    if (Active())
        return;
    // Runs outside the try block: a handler that throws here stops the opening before anything has
    // been loaded or laid out.
    fire(BeforeOpen);
    try {
        if (rowSource_)
            openAssembled();
        else if (!sql_.isEmpty())
            openQuery();
        else
            openMemory();
        state_ = DatasetState::Browse;
        // An in-memory detail needs the master's values before the order is built, because
        // passesMasterLink rejects every row without them. A detail with SQL text got them in
        // bindMasterValues while its query ran.
        if (link_ && master_ && !fromSql_) {
            link_->values = masterValues();
            link_->hasValues = true;
        }
        if (!indexFieldNames_.isEmpty())
            resolveSortKeys();
        rebuildOrder();
        setCurrent(order_.empty() ? -1 : 0);
    } catch (...) {
        // Dropping the rows and the fields made for this opening lets a later Open start again
        // from the declared fields alone.
        state_ = DatasetState::Inactive;
        clearRows();
        removeDynamicFields();
        throw;
    }
    bof_ = true;
    // Eof stays false while there is a row to visit, even if it is the last one; it turns true
    // only when a move runs past the end.
    eof_ = order_.empty();
    notify(DatasetNotice::Reset);
    fire(AfterOpen);
    if (!order_.empty())
        fire(AfterScroll);
}

// Sets the SQL text and the row source aside so that Open falls through to openMemory, then puts
// both back whether or not opening succeeds.
void Dataset::CreateDataSet()
{
    if (Active())
        Close();
    const QString sql = sql_;
    RowSource source = std::move(rowSource_);
    sql_.clear();
    // A moved-from std::function has an unspecified state, so it is emptied explicitly; otherwise
    // Open could still take it for a usable source.
    rowSource_ = nullptr;
    try {
        Open();
    } catch (...) {
        sql_ = sql;
        rowSource_ = std::move(source);
        throw;
    }
    sql_ = sql;
    rowSource_ = std::move(source);
}

void Dataset::openMemory()
{
    // Field definitions win over declared fields, which supply the structure only when there are
    // none. Calculated fields alone are accepted as a structure. When definitions exist,
    // layoutFields requires each declared data field to be among them.
    QList<FieldDef> defs = fieldDefs_;
    if (defs.isEmpty()) {
        for (const auto &f : fields_) {
            if (f->Kind() == FieldKind::Data)
                defs << f->def_;
        }
    }
    if (defs.isEmpty() && fields_.empty())
        throw Error(described(QStringLiteral("O conjunto de dados não tem estrutura definida.")));
    fromSql_ = false;
    layoutFields(defs, {});
}

void Dataset::openAssembled()
{
    AssembledRows assembled = rowSource_();
    QList<FieldDef> defs;
    QList<bool> trimmed;
    for (const AssembledColumn &c : std::as_const(assembled.columns)) {
        bool trim = false;
        const FieldDef column = declaredFieldDef(c.name.toUpper(), c.table, c.column, trim);
        const Field *declared = FindField(column.name);
        // A data field declared by code keeps its own type, size and scale; the catalog's
        // definition serves the other columns.
        defs << (declared && declared->Kind() == FieldKind::Data ? declared->def_ : column);
        trimmed << (trim && defs.last().type == FieldType::String);
    }
    layoutFields(defs, trimmed);
    // Makes assembled rows count as a query's, so Refresh and followMaster call the source again
    // instead of just reordering the rows held.
    fromSql_ = true;
    storeAssembled(std::move(assembled));
}

void Dataset::storeAssembled(AssembledRows &&assembled)
{
    // The data fields are the first ones, one per column in the columns' order.
    const qsizetype width = assembled.columns.size();
    std::vector<ColumnLoad> plan;
    plan.reserve(size_t(width));
    for (qsizetype i = 0; i < width; ++i) {
        const QString &name = assembled.columns.at(i).name;
        const Field *f = i < FieldCount() ? fields_[size_t(i)].get() : nullptr;
        // Refresh reaches this point without a new layout, so the source has to return the same
        // columns in the same order as at opening. A different name or position throws before any
        // row is stored.
        if (!f || f->Kind() != FieldKind::Data ||
            f->FieldName().compare(name, Qt::CaseInsensitive) != 0)
            throw Error(described(QStringLiteral("Campo '%1' não encontrado.").arg(name)));
        plan.push_back({int(i), conversionFor(f->def_, f->trimmed_), f->Scale()});
    }
    store_.reserve(assembled.rows.size());
    rowState_.reserve(size_t(assembled.rows.size()));
    calcStamp_.reserve(size_t(assembled.rows.size()));
    for (QVariantList &row : assembled.rows) {
        // Each row must fill every column: a short or long one would put the store's columns out
        // of step.
        if (row.size() != width)
            throw Error(described(QStringLiteral("Registro montado com %1 valores para %2 campos.")
                                      .arg(row.size())
                                      .arg(width)));
        for (qsizetype c = 0; c < width; ++c)
            store_.appendConverted(plan[size_t(c)], std::move(row[c]));
        for (int slot = int(width); slot < FieldCount(); ++slot)
            store_.appendNull(slot); // calculated and internal fields start null
        store_.endRow();
        rowState_.push_back(RowState::Unchanged);
        calcStamp_.push_back(0);
    }
    // Row numbers start again from zero after a read, so bookmarks and calculated values from the
    // previous read must no longer match.
    ++generation_;
    ++dataGeneration_;
}

QSqlQuery Dataset::runQuery()
{
    if (!db_)
        throw Error(described(QStringLiteral("O conjunto de dados não tem conexão com o banco.")));
    // Has to come before the values are collected below, since it sets the named parameters they
    // are read from.
    if (master_ && link_)
        bindMasterValues();
    QVariantList values;
    values.reserve(marks_->marks.size());
    // Values follow the order of the marks, one per mark, so a name marked twice is bound twice. A
    // "?" beyond the end of the positional list gets a null. For named marks, setSql has already
    // created the parameters listed in names.
    for (const SqlMarks::Mark &m : std::as_const(marks_->marks))
        values << (m.positional >= 0 ? positional_.value(m.positional)
                                     : FindParam(m.name)->Value());
    QSqlQuery query = db_->prepare(marks_->sql);
    db_->execPrepared(query, values);
    return query;
}

void Dataset::openQuery()
{
    QSqlQuery query = runQuery();
    const QSqlRecord record = query.record();
    QStringList tables;
    if (!updateTable_.isEmpty())
        tables << updateTable_.toUpper();
    for (const QString &t : tablesOfQuery(sql_)) {
        if (!tables.contains(t))
            tables << t;
    }
    QList<FieldDef> defs;
    QList<bool> trimmed;
    for (int i = 0; i < record.count(); ++i) {
        // A name already taken (SELECT A.*, B.*) becomes NAME_1, NAME_2…
        const QString given = record.fieldName(i).toUpper();
        QString name = given;
        // Each candidate is checked against all names given so far, including real ones: columns
        // COD, COD_1, COD end as COD, COD_1, COD_2.
        for (int n = 1; std::any_of(defs.begin(), defs.end(),
                                    [&](const FieldDef &d) { return d.name == name; });
             ++n)
            name = given + QStringLiteral("_%1").arg(n);
        bool trim = false;
        const FieldDef column = columnFieldDef(name, record.field(i), tables, trim);
        const Field *declared = FindField(name);
        defs << (declared && declared->Kind() == FieldKind::Data ? declared->def_ : column);
        trimmed << (trim && defs.last().type == FieldType::String);
    }
    layoutFields(defs, trimmed);
    fromSql_ = true;
    fetchRows(query);
}

void Dataset::fetchRows(QSqlQuery &query)
{
    // The data fields are the first ones, one per column in the query's order.
    const QSqlRecord record = query.record();
    std::vector<ColumnLoad> plan;
    plan.reserve(size_t(record.count()));
    std::vector<bool> loaded(fields_.size(), false);
    for (int i = 0; i < record.count(); ++i) {
        const Field *f = i < FieldCount() ? fields_[size_t(i)].get() : nullptr;
        // Compares by prefix because openQuery may have renamed a repeated column: the field COD_1
        // still has to accept the query's column COD.
        if (!f || f->Kind() != FieldKind::Data ||
            !f->FieldName().startsWith(record.fieldName(i), Qt::CaseInsensitive))
            throw Error(
                described(QStringLiteral("Campo '%1' não encontrado.").arg(record.fieldName(i))));
        plan.push_back({i, conversionFor(f->def_, f->trimmed_), f->Scale()});
        loaded[size_t(i)] = true;
    }
    std::vector<int> others; // calculated and internal fields start null
    for (size_t i = 0; i < loaded.size(); ++i) {
        if (!loaded[i])
            others.push_back(int(i));
    }
    // Some drivers cannot tell the row count and report -1; the vectors then simply grow as rows
    // arrive.
    if (query.size() > 0) {
        store_.reserve(query.size());
        rowState_.reserve(size_t(query.size()));
        calcStamp_.reserve(size_t(query.size()));
    }
    // A column whose last value was null is asked first whether this one is too: the driver
    // answers that without building a value, and most columns of a wide read are mostly null
    // or never null.
    std::vector<quint8> lastNull(plan.size(), 0);
    while (query.next()) {
        for (size_t c = 0; c < plan.size(); ++c) {
            // For a column reading null, null, 5, null: row 1 fetches the value and sets the flag,
            // row 2 takes this shortcut, row 3 fetches 5 and clears the flag, row 4 fetches again
            // and sets it.
            if (lastNull[c] && query.isNull(int(c))) {
                store_.appendNull(int(c));
                continue;
            }
            QVariant value = query.value(int(c));
            lastNull[c] = value.isNull() ? 1 : 0;
            store_.appendConverted(plan[c], std::move(value));
        }
        for (int slot : others)
            store_.appendNull(slot);
        store_.endRow();
        rowState_.push_back(RowState::Unchanged);
        calcStamp_.push_back(0);
    }
    ++generation_;
    ++dataGeneration_;
}

// Forgets the records but not the fields. The store, rowState_ and calcStamp_ share row numbers,
// and originals_ and order_ refer to them, so they have to be emptied together.
void Dataset::clearRows()
{
    store_.clear();
    rowState_.clear();
    calcStamp_.clear();
    originals_.clear();
    order_.clear();
    buffer_.clear();
    current_ = -1;
    bof_ = eof_ = true;
    modified_ = false;
    ++generation_;
    ++dataGeneration_;
}

void Dataset::Close()
{
    if (!Active())
        return;
    fire(BeforeClose);
    state_ = DatasetState::Inactive;
    clearRows();
    removeDynamicFields();
    // No rows remain that belong to the remembered master values.
    if (link_)
        link_->hasValues = false;
    notify(DatasetNotice::Reset);
    fire(AfterClose);
}

void Dataset::Refresh()
{
    requireActive();
    // Settles an edit in progress first, so the key values saved below are those of the record as
    // it was posted.
    CheckBrowseMode();
    // Reading again clears row states and original values, and cached changes would go with them.
    // An in-memory dataset keeps its rows here, so it needs no such check.
    if (fromSql_ && UpdatesPending())
        throw Error(described(QStringLiteral(
            "Há alterações pendentes: grave-as ou cancele-as antes de atualizar os dados.")));
    fire(BeforeRefresh);
    const int recNo = current_;
    QVariantList keyValues;
    const QList<int> keys = keyFieldIndexes();
    if (current_ >= 0) {
        for (int k : keys)
            keyValues << store_.value(currentRow(), k);
    }
    if (fromSql_)
        reloadRows();
    rebuildOrder();
    int position = -1;
    qint64 found = -1;
    // Goes back by key when the record is still shown, else to the nearest valid position: from
    // position 9 with 7 rows left, the clamp gives 6. If there was no current record, -1 becomes
    // 0.
    if (!keys.isEmpty() && !keyValues.isEmpty() && findRow(keys, keyValues, {}, found))
        position = int(found);
    else if (!order_.empty())
        position = std::clamp(recNo, 0, int(order_.size()) - 1);
    setCurrent(position);
    bof_ = position <= 0;
    eof_ = order_.empty();
    notify(DatasetNotice::Reset);
    fire(AfterRefresh);
}

// Reads rows into the existing layout. Unlike Open, it neither creates nor removes fields.
void Dataset::reloadRows()
{
    store_.clear();
    rowState_.clear();
    calcStamp_.clear();
    originals_.clear();
    order_.clear();
    current_ = -1;
    if (rowSource_) {
        storeAssembled(rowSource_());
        return;
    }
    QSqlQuery query = runQuery();
    fetchRows(query);
}

void Dataset::EmptyDataSet()
{
    requireActive();
    // Leaves an edit or insert without posting it and without firing the cancel events.
    state_ = DatasetState::Browse;
    clearRows();
    rebuildOrder();
    notify(DatasetNotice::Reset);
}

// ---------------------------------------------------------------- navigation

void Dataset::beginMove()
{
    requireActive();
    CheckBrowseMode();
    checkDetailsCanFollow();
    fire(BeforeScroll);
}

void Dataset::First()
{
    beginMove();
    setCurrent(order_.empty() ? -1 : 0);
    bof_ = true;
    eof_ = order_.empty();
    notify(DatasetNotice::CurrentChanged);
    fire(AfterScroll);
}

void Dataset::Last()
{
    beginMove();
    // With no rows this passes -1, which stands for no current record.
    setCurrent(int(order_.size()) - 1);
    eof_ = true;
    bof_ = order_.empty();
    notify(DatasetNotice::CurrentChanged);
    fire(AfterScroll);
}

int Dataset::MoveBy(int distance)
{
    beginMove();
    // The edit in progress has already been posted or cancelled at this point, even when the
    // distance is 0.
    if ((distance > 0 && eof_) || (distance < 0 && bof_) || distance == 0)
        return 0;
    bof_ = eof_ = false;
    const int last = int(order_.size()) - 1;
    int target = current_ + distance;
    // With 5 rows and current_ 3, a distance of 3 aims at 6, stops at 4, sets Eof and returns 1.
    // Next on the last row moves 0 and sets Eof, which ends a reading loop; observers hear nothing
    // then, but AfterScroll still fires.
    if (target > last) {
        target = last;
        eof_ = true;
    } else if (target < 0) {
        target = 0;
        bof_ = true;
    }
    const int moved = target - current_;
    if (moved != 0) {
        setCurrent(target);
        notify(DatasetNotice::CurrentChanged);
    }
    fire(AfterScroll);
    return moved;
}

void Dataset::Next()
{
    MoveBy(1);
}

void Dataset::Prior()
{
    MoveBy(-1);
}

int Dataset::RecNo() const
{
    if (state_ == DatasetState::Insert || current_ < 0)
        return -1;
    return current_ + 1;
}

void Dataset::SetRecNo(int recNo)
{
    requireActive();
    if (order_.empty())
        return;
    // Out-of-range numbers go to the nearest end: with 10 records, 0 becomes 1 and 99 becomes 10.
    // Asking for the current record returns without touching an edit in progress, while an insert
    // is left even if the number matches.
    const int target = std::clamp(recNo, 1, int(order_.size()));
    if (state_ != DatasetState::Insert && target == current_ + 1)
        return;
    beginMove();
    setCurrent(target - 1);
    // Landing on the first or last record by number sets neither flag; a further step beyond the
    // end does.
    bof_ = eof_ = false;
    notify(DatasetNotice::CurrentChanged);
    fire(AfterScroll);
}

// ---------------------------------------------------------------- controls and notices

void Dataset::DisableControls()
{
    ++controlsDisabled_;
}

void Dataset::EnableControls()
{
    // Calls nest, so notices resume when the last disable is undone; a surplus enable is ignored.
    // One Reset stands for all the notices held back, whose kinds and rows were not kept.
    if (controlsDisabled_ == 0)
        return;
    if (--controlsDisabled_ == 0 && noticePending_) {
        noticePending_ = false;
        notify(DatasetNotice::Reset);
    }
}

void Dataset::addObserver(DatasetObserver *observer)
{
    if (std::find(observers_.begin(), observers_.end(), observer) == observers_.end())
        observers_.push_back(observer);
}

void Dataset::removeObserver(DatasetObserver *observer)
{
    observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

void Dataset::notify(DatasetNotice notice, int row)
{
    if (observers_.empty())
        return;
    if (controlsDisabled_ > 0) {
        noticePending_ = true;
        return;
    }
    // An observer may remove itself or another during the loop. The copy keeps the iteration
    // valid, and the lookup skips observers that have left since.
    const auto observers = observers_;
    for (DatasetObserver *o : observers) {
        if (std::find(observers_.begin(), observers_.end(), o) != observers_.end())
            o->datasetNotice(*this, notice, row);
    }
}

int Dataset::viewRowCount() const
{
    if (!Active())
        return 0;
    return int(order_.size()) + (state_ == DatasetState::Insert ? 1 : 0);
}

int Dataset::currentViewRow() const
{
    return state_ == DatasetState::Insert ? insertPosition_ : current_;
}

QVariant Dataset::valueAt(int viewRow, const Field &field)
{
    if (!Active())
        return QVariant();
    if (state_ == DatasetState::Insert) {
        if (viewRow == insertPosition_)
            return buffer_[size_t(field.index_)];
        // Rows below the insert row are shown one place lower than in order_. With stored rows A,
        // B, C and an insert at 2, view row 2 is the buffer and view row 3 maps back to 2, which
        // is C.
        if (viewRow > insertPosition_)
            --viewRow;
    } else if (state_ == DatasetState::Edit && viewRow == current_) {
        return buffer_[size_t(field.index_)];
    }
    if (viewRow < 0 || viewRow >= int(order_.size()))
        return QVariant();
    const qint64 row = order_[size_t(viewRow)];
    if (field.Calculated())
        calculateRow(row);
    return store_.value(row, field.index_);
}

// ---------------------------------------------------------------- master-detail

void Dataset::SetMasterSource(Dataset *master, const QString &masterFields,
                              const QString &detailFields)
{
    if (master == this)
        throw Error(
            described(QStringLiteral("Um conjunto de dados não pode ser mestre de si mesmo.")));
    if (master_ && link_)
        master_->removeObserver(link_->follower.get());
    link_.reset();
    master_ = master;
    if (master) {
        link_ = std::make_unique<MasterLink>();
        link_->masterFields = splitFieldNames(masterFields);
        link_->detailFields =
            detailFields.isEmpty() ? link_->masterFields : splitFieldNames(detailFields);
        if (link_->masterFields.size() != link_->detailFields.size())
            throw Error(
                described(QStringLiteral("Campos mestre e detalhe em números diferentes.")));
        link_->follower = std::make_unique<DetailFollower>(*this);
        master->addObserver(link_->follower.get());
    }
    if (Active()) {
        if (link_) {
            // The new link has no values yet, so followMaster cannot take its early return and the
            // detail is brought in line with the master at once.
            followMaster();
        } else {
            rebuildOrder();
            setCurrent(order_.empty() ? -1 : 0);
            notify(DatasetNotice::Reset);
        }
    }
}

// Expects link_ to be set. A null detail value matches only a null master value, and a detail
// field that does not exist rejects every row.
bool Dataset::passesMasterLink(qint64 row) const
{
    if (!link_->hasValues)
        return false;
    for (qsizetype i = 0; i < link_->detailFields.size(); ++i) {
        const Field *f = FindField(link_->detailFields[i]);
        if (!f)
            return false;
        const QVariant mine = store_.value(row, f->index_);
        const QVariant &theirs = link_->values[i];
        if (mine.isNull() != theirs.isNull() || (!mine.isNull() && mine != theirs))
            return false;
    }
    return true;
}

QVariantList Dataset::masterValues() const
{
    QVariantList values;
    // A master being inserted counts as having a record, so its details follow the values typed
    // into the buffer. With no record, all values are null.
    const bool hasRecord = master_ && master_->Active() &&
                           (master_->current_ >= 0 || master_->state_ == DatasetState::Insert);
    for (qsizetype i = 0; i < link_->masterFields.size(); ++i) {
        QVariant v;
        if (hasRecord)
            v = master_->FieldByName(link_->masterFields[i]).Value();
        // Converting to the detail field's type lets the later comparisons work on like types when
        // the two fields are declared differently.
        if (const Field *mine = FindField(link_->detailFields[i]))
            v = mine->coerce(v);
        values << v;
    }
    return values;
}

void Dataset::bindMasterValues()
{
    link_->values = masterValues();
    link_->hasValues = true;
    // Needs a parameter in the SQL text for each detail field; ParamByName throws when one is
    // absent.
    for (qsizetype i = 0; i < link_->detailFields.size(); ++i)
        ParamByName(link_->detailFields[i]).SetValue(link_->values[i]);
}

void Dataset::followMaster()
{
    if (!Active() || !link_ || state_ == DatasetState::CalcFields ||
        state_ == DatasetState::FilterRecord)
        return;
    const QVariantList values = masterValues();
    // Spares a read when the master changes in fields outside the link, or moves to a record with
    // the same linked values.
    if (link_->hasValues && values == link_->values)
        return;
    // Has to come before the link values are replaced, so a detail edit in progress is posted
    // while the old master values still apply.
    CheckBrowseMode();
    if (fromSql_) {
        reloadRows(); // binds the master's values
    } else {
        link_->values = values;
        link_->hasValues = true;
    }
    rebuildOrder();
    setCurrent(order_.empty() ? -1 : 0);
    bof_ = true;
    eof_ = order_.empty();
    notify(DatasetNotice::Reset);
    fire(AfterScroll);
}

void Dataset::checkDetailsCanFollow()
{
    // With controls disabled the details receive no notice and stay where they are, so their
    // cached changes are not at risk from this move.
    if (controlsDisabled_ > 0)
        return;
    for (DatasetObserver *o : observers_) {
        auto *follower = dynamic_cast<DetailFollower *>(o);
        if (!follower)
            continue;
        Dataset &detail = follower->detail();
        // Only details that read again are checked, since reading discards cached changes; an
        // in-memory detail keeps all its rows and just shows others.
        if (detail.Active() && detail.fromSql_ && detail.UpdatesPending())
            throw Error(detail.described(QStringLiteral(
                "Há alterações pendentes nos registros de detalhe: grave-as ou cancele-as antes "
                "de mudar de registro.")));
    }
}

// Expects values to point at a whole record, with one slot per field. Detail fields that are only
// parameters of the SQL text and have no field here are skipped.
void Dataset::applyLinkValues(QVariant *values)
{
    if (!link_ || !master_)
        return;
    const QVariantList master = masterValues();
    for (qsizetype i = 0; i < link_->detailFields.size(); ++i) {
        if (const Field *f = FindField(link_->detailFields[i]))
            values[f->index_] = master[i];
    }
}

} // namespace tarvo::db
