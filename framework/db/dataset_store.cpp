/*
 * Holds records as parallel columns: each has a vector of null flags and one typed vector, picked
 * by its field type, and a row is the same index in all of them. conversionFor picks a conversion
 * per column, and appendConverted applies it to each driver value and ends in one of the typed
 * append methods. These methods do not touch the row count; endRow or appendRow moves it once
 * every column has received its value. Reads, writes and comparisons then index the vectors
 * directly, without checking row or column.
 */
#include "framework/db/dataset_store.h"

#include "framework/core/locale_brasil.h"

#include <QCollator>

namespace tarvo::db {

namespace {

// One collator per thread, built on first use and reused, so that comparing many texts does not
// build one each time and threads share none.
QCollator &textCollator()
{
    static thread_local QCollator collator(localeBrasil());
    return collator;
}

// Needs only operator<, so it serves integers, doubles, dates and date-times alike.
template <typename T> int threeWay(const T &a, const T &b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

} // namespace

ColumnConversion conversionFor(const FieldDef &def, bool trimmed)
{
    switch (def.type) {
    case FieldType::String:
        return trimmed ? ColumnConversion::TrimmedText : ColumnConversion::Text;
    case FieldType::Integer:
    case FieldType::LargeInt:
        return ColumnConversion::Integer;
    case FieldType::Float:
        return ColumnConversion::Real;
    case FieldType::Numeric:
        // A numeric column without a scale (-1) has no decimals to round to and is read as a plain
        // double.
        return def.scale >= 0 ? ColumnConversion::Rounded : ColumnConversion::Real;
    case FieldType::Date:
        return ColumnConversion::Date;
    case FieldType::DateTime:
        return ColumnConversion::DateTime;
    case FieldType::Boolean:
        return ColumnConversion::Boolean;
    case FieldType::Blob:
        return ColumnConversion::Bytes;
    }
    return ColumnConversion::Text;
}

void RecordStore::setColumns(const std::vector<FieldType> &types)
{
    // A dataset opened again mostly has the columns it had: those keep their chunks.
    columns_.resize(types.size());
    for (size_t i = 0; i < types.size(); ++i) {
        // Columns are matched by position. A new type makes the old vector useless, so the whole
        // column is replaced; otherwise only its values go.
        if (columns_[i].type != types[i]) {
            columns_[i] = Column();
            columns_[i].type = types[i];
        } else {
            columns_[i].clear();
        }
    }
    rows_ = 0;
}

// Empties all the vectors, though a column fills just the flags and one other; the type stays.
void RecordStore::Column::clear()
{
    nulls.clear();
    ints.clear();
    reals.clear();
    texts.clear();
    dates.clear();
    stamps.clear();
    blobs.clear();
}

// Keeps the columns and their types, so appending can start again without setColumns.
void RecordStore::clear()
{
    for (Column &c : columns_)
        c.clear();
    rows_ = 0;
}

// Makes room only in each list of chunks, not for the values themselves: 5000 rows reserve (5000 +
// 2047) / 2048 = 3 chunk pointers. Appending more rows than announced still works.
void RecordStore::reserve(qint64 rows)
{
    const size_t n = size_t(rows);
    for (Column &c : columns_) {
        c.nulls.reserve(n);
        switch (c.type) {
        case FieldType::Integer:
        case FieldType::LargeInt:
        case FieldType::Boolean:
            c.ints.reserve(n);
            break;
        case FieldType::Float:
        case FieldType::Numeric:
            c.reals.reserve(n);
            break;
        case FieldType::String:
            c.texts.reserve(n);
            break;
        case FieldType::Date:
            c.dates.reserve(n);
            break;
        case FieldType::DateTime:
            c.stamps.reserve(n);
            break;
        case FieldType::Blob:
            c.blobs.reserve(n);
            break;
        }
    }
}

// A null also pushes a placeholder into the typed vector. Without it the later values would slide
// up a row: null then 5 must give flags 1, 0 and integers 0, 5, so that index 1 finds the 5.
void RecordStore::appendNull(int column)
{
    Column &c = columns_[size_t(column)];
    c.nulls.push_back(1);
    switch (c.type) {
    case FieldType::Integer:
    case FieldType::LargeInt:
    case FieldType::Boolean:
        c.ints.push_back(0);
        break;
    case FieldType::Float:
    case FieldType::Numeric:
        c.reals.push_back(0);
        break;
    case FieldType::String:
        c.texts.push_back(QString());
        break;
    case FieldType::Date:
        c.dates.push_back(QDate());
        break;
    case FieldType::DateTime:
        c.stamps.push_back(QDateTime());
        break;
    case FieldType::Blob:
        c.blobs.push_back(QByteArray());
        break;
    }
}

// The column must be Integer, LargeInt or Boolean; this is not checked, and any other type would
// leave its own vector one value short. The other typed append methods need a matching column in
// the same way.
void RecordStore::appendInteger(int column, qint64 value)
{
    Column &c = columns_[size_t(column)];
    c.nulls.push_back(0);
    c.ints.push_back(value);
}

void RecordStore::appendReal(int column, double value)
{
    Column &c = columns_[size_t(column)];
    c.nulls.push_back(0);
    c.reals.push_back(value);
}

void RecordStore::appendText(int column, QString &&value)
{
    Column &c = columns_[size_t(column)];
    c.nulls.push_back(0);
    // An empty text is a value, not a null; nulls go through appendNull.
    c.texts.push_back(std::move(value));
}

void RecordStore::appendDate(int column, QDate value)
{
    Column &c = columns_[size_t(column)];
    // An invalid date is flagged as null, yet still pushed to keep the vectors level.
    // appendDateTime does the same.
    c.nulls.push_back(value.isValid() ? 0 : 1);
    c.dates.push_back(value);
}

void RecordStore::appendDateTime(int column, QDateTime &&value)
{
    Column &c = columns_[size_t(column)];
    c.nulls.push_back(value.isValid() ? 0 : 1);
    c.stamps.push_back(std::move(value));
}

void RecordStore::appendBytes(int column, QByteArray &&value)
{
    Column &c = columns_[size_t(column)];
    c.nulls.push_back(0);
    c.blobs.push_back(std::move(value));
}

void RecordStore::appendConverted(const ColumnLoad &load, QVariant &&v)
{
    const int column = load.column;
    if (v.isNull()) {
        appendNull(column);
        return;
    }
    // The exact types tested below are read straight from the variant's storage; anything else
    // goes through Qt's conversion. A text that is no number converts to 0 there and is stored as
    // 0, not as null.
    const int type = v.typeId();
    const QString *text =
        type == QMetaType::QString ? static_cast<const QString *>(v.constData()) : nullptr;
    switch (load.conversion) {
    case ColumnConversion::Text:
        // The QString is moved out of the variant, not copied.
        appendText(column, type == QMetaType::QString ? std::move(*static_cast<QString *>(v.data()))
                                                      : v.toString());
        return;
    case ColumnConversion::TrimmedText: {
        // data() detaches a variant that shares its contents, so moving the text out empties this
        // one alone.
        QString trimmed = type == QMetaType::QString ? std::move(*static_cast<QString *>(v.data()))
                                                     : v.toString();
        // Removes blanks at the end only: "AB  " shrinks from 4 to 2 characters, while leading
        // blanks stay. A text of blanks alone becomes empty, not null.
        qsizetype end = trimmed.size();
        while (end > 0 && trimmed[end - 1] == QLatin1Char(' '))
            --end;
        trimmed.truncate(end);
        appendText(column, std::move(trimmed));
        return;
    }
    case ColumnConversion::Integer:
        if (type == QMetaType::LongLong)
            appendInteger(column, *static_cast<const qlonglong *>(v.constData()));
        else if (type == QMetaType::Int)
            appendInteger(column, *static_cast<const int *>(v.constData()));
        else
            appendInteger(column, v.toLongLong());
        return;
    case ColumnConversion::Real:
        appendReal(column, type == QMetaType::Double ? *static_cast<const double *>(v.constData())
                                                     : v.toDouble());
        return;
    case ColumnConversion::Rounded:
        // Rounds at the column's scale on reading, as RowWriter::bound does on writing, so both
        // sides work with the same decimals.
        appendReal(column, roundToScale(type == QMetaType::Double
                                            ? *static_cast<const double *>(v.constData())
                                            : v.toDouble(),
                                        load.scale));
        return;
    case ColumnConversion::Date:
        // SQLite hands dates back as ISO text, PostgreSQL as QDate.
        if (type == QMetaType::QDate)
            appendDate(column, *static_cast<const QDate *>(v.constData()));
        else if (type == QMetaType::QDateTime)
            appendDate(column, v.toDateTime().date());
        else
            appendDate(column, parseIsoDate(text ? *text : v.toString()));
        return;
    case ColumnConversion::DateTime:
        // A plain date becomes the first moment of that day in local time.
        if (type == QMetaType::QDateTime)
            appendDateTime(column, v.toDateTime());
        else if (type == QMetaType::QDate)
            appendDateTime(column, v.toDate().startOfDay());
        else
            appendDateTime(column, parseIsoDateTime(text ? *text : v.toString()));
        return;
    case ColumnConversion::Boolean:
        // Booleans live in the integer vector as 1 or 0; value() turns them back with a test
        // against 0.
        appendInteger(column, v.toBool() ? 1 : 0);
        return;
    case ColumnConversion::Bytes:
        appendBytes(column, v.toByteArray());
        return;
    }
}

// Returns the index before the increment: with 3 rows stored it returns 3 and the count becomes 4.
// Must not be called halfway through a record appended value by value, whose columns would then
// differ in length.
qint64 RecordStore::appendRow()
{
    for (int c = 0; c < columnCount(); ++c)
        appendNull(c);
    return rows_++;
}

QVariant RecordStore::value(qint64 row, int column) const
{
    const Column &c = columns_[size_t(column)];
    const size_t r = size_t(row);
    // The flag must be tested first, because the typed vector holds a placeholder such as 0 that
    // would pass for a real value.
    if (c.nulls[r])
        return QVariant();
    switch (c.type) {
    case FieldType::Integer:
        return int(c.ints[r]);
    case FieldType::LargeInt:
        return qlonglong(c.ints[r]);
    case FieldType::Boolean:
        return c.ints[r] != 0;
    case FieldType::Float:
    case FieldType::Numeric:
        return c.reals[r];
    case FieldType::String:
        return c.texts[r];
    case FieldType::Date:
        return c.dates[r];
    case FieldType::DateTime:
        return c.stamps[r];
    case FieldType::Blob:
        return c.blobs[r];
    }
    return QVariant();
}

// Overwrites a row that already exists; it cannot add one. No conversion plan applies here, so a
// double is stored unrounded.
void RecordStore::setValue(qint64 row, int column, const QVariant &value)
{
    Column &c = columns_[size_t(column)];
    const size_t r = size_t(row);
    const bool null = value.isNull();
    // The flag follows the variant alone, so a cell is cleared by passing a null QVariant. The
    // typed slot is reset as well, which releases an old text or blob.
    c.nulls[r] = null ? 1 : 0;
    switch (c.type) {
    case FieldType::Integer:
    case FieldType::LargeInt:
    case FieldType::Boolean:
        c.ints[r] = null ? 0 : value.toLongLong();
        break;
    case FieldType::Float:
    case FieldType::Numeric:
        c.reals[r] = null ? 0 : value.toDouble();
        break;
    case FieldType::String:
        c.texts[r] = null ? QString() : value.toString();
        break;
    case FieldType::Date:
        c.dates[r] = null ? QDate() : value.toDate();
        break;
    case FieldType::DateTime:
        c.stamps[r] = null ? QDateTime() : value.toDateTime();
        break;
    case FieldType::Blob:
        c.blobs[r] = null ? QByteArray() : value.toByteArray();
        break;
    }
}

// Returns copies, so a caller can keep a record's values and later put them back through setRow.
std::vector<QVariant> RecordStore::row(qint64 row) const
{
    std::vector<QVariant> values;
    values.reserve(columns_.size());
    for (int c = 0; c < columnCount(); ++c)
        values.push_back(value(row, c));
    return values;
}

// `values` must hold columnCount() entries in column order, the layout row() produces.
void RecordStore::setRow(qint64 row, const QVariant *values)
{
    for (int c = 0; c < columnCount(); ++c)
        setValue(row, c, values[c]);
}

// Only the sign of the result counts, since the text and blob comparisons may return values other
// than -1 and 1.
int RecordStore::compare(qint64 a, qint64 b, int column) const
{
    const Column &c = columns_[size_t(column)];
    const bool an = c.nulls[size_t(a)] != 0;
    const bool bn = c.nulls[size_t(b)] != 0;
    // Two nulls are equal and one null sorts before any value, so the placeholders are never
    // compared.
    if (an || bn)
        return an == bn ? 0 : (an ? -1 : 1);
    switch (c.type) {
    case FieldType::Integer:
    case FieldType::LargeInt:
    case FieldType::Boolean:
        return threeWay(c.ints[size_t(a)], c.ints[size_t(b)]);
    case FieldType::Float:
    case FieldType::Numeric:
        return threeWay(c.reals[size_t(a)], c.reals[size_t(b)]);
    case FieldType::String:
        // Comparing character codes would put "Água" after "Zinco", because Á lies beyond Z.
        return textCollator().compare(c.texts[size_t(a)], c.texts[size_t(b)]);
    case FieldType::Date:
        return threeWay(c.dates[size_t(a)], c.dates[size_t(b)]);
    case FieldType::DateTime:
        return threeWay(c.stamps[size_t(a)], c.stamps[size_t(b)]);
    case FieldType::Blob:
        return c.blobs[size_t(a)].compare(c.blobs[size_t(b)]);
    }
    return 0;
}

} // namespace tarvo::db
