#pragma once

// The records of a Dataset, kept column by column in typed vectors (integers, doubles, texts,
// dates…) with a null flag per value, so that reading a large result allocates per column,
// not per value, and typed reads need no conversion.

#include "framework/db/dataset_field.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <algorithm>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace tarvo::db {

// How a value read from the database becomes the field's value, decided once per column.
enum class ColumnConversion : quint8 {
    Text,
    TrimmedText,
    Integer,
    Real,
    Rounded,
    Date,
    DateTime,
    Boolean,
    Bytes
};

struct ColumnLoad {
    int column;
    ColumnConversion conversion;
    int scale; // Rounded: decimals of the NUMERIC column
};

// The conversion for a field of this definition (trimmed: a CHAR(n) column).
ColumnConversion conversionFor(const FieldDef &def, bool trimmed);

class RecordStore {
public:
    // Forgets every record and sets the columns' types.
    void setColumns(const std::vector<FieldType> &types);
    int columnCount() const { return int(columns_.size()); }
    FieldType type(int column) const { return columns_[size_t(column)].type; }
    qint64 rowCount() const { return rows_; }
    void clear();
    void reserve(qint64 rows);

    // Appends one record of nulls; returns its row.
    qint64 appendRow();
    // Appending a record value by value, every column in order, then endRow().
    void appendNull(int column);
    void appendInteger(int column, qint64 value);
    void appendReal(int column, double value);
    void appendText(int column, QString &&value);
    void appendDate(int column, QDate value);
    void appendDateTime(int column, QDateTime &&value);
    void appendBytes(int column, QByteArray &&value);
    // The driver's value converted as planned (the same type on both engines, every row).
    void appendConverted(const ColumnLoad &load, QVariant &&value);
    void endRow() { ++rows_; }

    bool isNull(qint64 row, int column) const
    {
        return columns_[size_t(column)].nulls[size_t(row)] != 0;
    }
    // Typed reads of a value that is not null, for the column's own type.
    qint64 integer(qint64 row, int column) const
    {
        return columns_[size_t(column)].ints[size_t(row)];
    }
    double real(qint64 row, int column) const
    {
        return columns_[size_t(column)].reals[size_t(row)];
    }
    const QString &text(qint64 row, int column) const
    {
        return columns_[size_t(column)].texts[size_t(row)];
    }
    QDate date(qint64 row, int column) const { return columns_[size_t(column)].dates[size_t(row)]; }

    // The value as a QVariant of the field type (null QVariant for null).
    QVariant value(qint64 row, int column) const;
    // `value` must already be of the column's field type, or null.
    void setValue(qint64 row, int column, const QVariant &value);
    std::vector<QVariant> row(qint64 row) const;
    void setRow(qint64 row, const QVariant *values);

    // Order of two values of a column: nulls first, texts by the Portuguese collation.
    int compare(qint64 a, qint64 b, int column) const;

private:
    // A growing column in fixed chunks: values never move as rows are added. Appending writes
    // through a cursor into the chunk being filled, the one step every value of a large read
    // pays; the chunks stay allocated when the store is emptied, for the next reading.
    template <typename T> class Chunked {
    public:
        static constexpr size_t chunkBits = 11;
        static constexpr size_t chunkSize = size_t(1) << chunkBits;
        Chunked() = default;
        Chunked(const Chunked &other) { *this = other; }
        Chunked(Chunked &&other) noexcept { *this = std::move(other); }
        Chunked &operator=(const Chunked &other)
        {
            if (this != &other) {
                clear();
                const size_t n = other.size();
                for (size_t i = 0; i < n; ++i)
                    push_back(other[i]);
            }
            return *this;
        }
        Chunked &operator=(Chunked &&other) noexcept
        {
            if (this != &other) {
                next_ = std::exchange(other.next_, nullptr);
                end_ = std::exchange(other.end_, nullptr);
                used_ = std::exchange(other.used_, 0);
                firstSize_ = std::exchange(other.firstSize_, 0);
                chunks_ = std::move(other.chunks_);
                other.chunks_.clear();
            }
            return *this;
        }
        T &operator[](size_t i) { return chunks_[i >> chunkBits][i & (chunkSize - 1)]; }
        const T &operator[](size_t i) const { return chunks_[i >> chunkBits][i & (chunkSize - 1)]; }
        void push_back(T value)
        {
            if (next_ == end_) [[unlikely]]
                nextChunk();
            *next_++ = std::move(value);
        }
        void reserve(size_t n) { chunks_.reserve((n + chunkSize - 1) / chunkSize); }
        size_t size() const
        {
            return used_ == 0 ? 0
                              : (used_ - 1) * chunkSize + size_t(next_ - chunks_[used_ - 1].get());
        }
        // Forgets every value (a text or a moment lets its memory go) and keeps the chunks.
        void clear()
        {
            if constexpr (!std::is_trivially_destructible_v<T>) {
                const size_t n = size();
                for (size_t i = 0; i < n; ++i)
                    (*this)[i] = T();
            }
            used_ = 0;
            next_ = end_ = nullptr;
        }

    private:
        // The first chunk starts small and doubles up to the chunk size, so a dataset of one
        // row does not take a full chunk for each of its columns; the others are full size.
        void nextChunk()
        {
            if (used_ == 0 && chunks_.empty()) {
                firstSize_ = kFirstChunk;
                chunks_.push_back(std::make_unique<T[]>(firstSize_));
            } else if (used_ == 1 && firstSize_ < chunkSize) {
                auto bigger = std::make_unique<T[]>(firstSize_ * 2);
                std::move(chunks_[0].get(), chunks_[0].get() + firstSize_, bigger.get());
                chunks_[0] = std::move(bigger);
                next_ = chunks_[0].get() + firstSize_;
                firstSize_ *= 2;
                end_ = chunks_[0].get() + firstSize_;
                return;
            } else if (used_ == chunks_.size()) {
                chunks_.push_back(std::make_unique<T[]>(chunkSize));
            }
            next_ = chunks_[used_++].get();
            end_ = next_ + (used_ == 1 ? firstSize_ : chunkSize);
        }

        static constexpr size_t kFirstChunk = 16;
        T *next_ = nullptr;
        T *end_ = nullptr;
        size_t used_ = 0;      // chunks holding values, the last one being filled
        size_t firstSize_ = 0; // the first chunk's length, up to chunkSize
        std::vector<std::unique_ptr<T[]>> chunks_;
    };

    struct Column {
        FieldType type = FieldType::String;
        Chunked<quint8> nulls;
        Chunked<qint64> ints; // Integer, LargeInt, Boolean
        Chunked<double> reals;
        Chunked<QString> texts;
        Chunked<QDate> dates;
        Chunked<QDateTime> stamps;
        Chunked<QByteArray> blobs;
        void clear();
    };
    std::vector<Column> columns_;
    qint64 rows_ = 0;
};

} // namespace tarvo::db
