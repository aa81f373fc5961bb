#pragma once

// PostgreSQL values read from their text as Qt's driver reads them, for the readers that take
// the text themselves: rows held whole in a result (row_set.cpp) and rows streamed by COPY
// (copied_rows.cpp). Inside the db library only.

#include <QByteArray>
#include <QByteArrayView>
#include <QSqlQuery>
#include <QVariant>

#include <libpq-fe.h>

#include <cctype>
#include <charconv>
#include <cstdint>
#include <string>
#include <vector>

namespace tarvo::db {

// How a PostgreSQL column's text becomes its value, the driver's own way for each.
enum class PgRead {
    Text,   // text, varchar, char and any type the driver reads as a text
    Int,    // int2, int4
    Int64,  // int8: signed when negative, as the driver reads it
    Double, // float4, float8, and numeric when the driver reads it as a double
    Latin1, // numeric kept whole as its text
    Bool,   // 't' or 'f'
    Repeat, // dates and times: the driver's value, made once for a text repeated down the column
    Driver, // anything else: the driver's value
};

inline PgRead pgRead(Oid type, QSql::NumericalPrecisionPolicy policy)
{
    switch (type) {
    case 16:
        return PgRead::Bool;
    case 20:
        return PgRead::Int64;
    case 21:
    case 23:
        return PgRead::Int;
    case 700:
    case 701:
        return PgRead::Double;
    case 1700:
        return policy == QSql::HighPrecision        ? PgRead::Latin1
               : policy == QSql::LowPrecisionDouble ? PgRead::Double
                                                    : PgRead::Driver;
    case 1082:
    case 1083:
    case 1114:
    case 1184:
    case 1266:
        return PgRead::Repeat;
    case 17: // bytea, unescaped
    case 24: // regproc, oid, xid, cid: the driver reads them as int
    case 26:
    case 28:
    case 29:
    case 702: // abstime, reltime
    case 703:
    case 1560: // bit and varbit come as texts, but leave them to the driver
    case 1562:
        return PgRead::Driver;
    default:
        return PgRead::Text;
    }
}

// A number read whole by std::from_chars, or false (the driver's road then).
template <class T> bool wholeNumber(const char *text, int size, T &out)
{
    const auto [end, ec] = std::from_chars(text, text + size, out);
    return ec == std::errc() && end == text + size;
}

// A decimal of at most 15 digits written with a point or none ("-12.30"), as an amount's text
// mostly is: its digits as a whole number over the power of ten of its decimals, both exact in
// a double, divide to the double nearest the decimal, the one from_chars finds too, at a
// fraction of its cost over a read of a million amounts. False for any other text.
inline bool shortDecimal(const char *text, int size, double &out)
{
    static constexpr double powers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const char *at = text;
    const char *const end = text + size;
    const bool negative = at < end && *at == '-';
    at += negative ? 1 : 0;
    std::uint64_t digits = 0;
    int count = 0;
    int decimals = -1; // none until the point
    for (; at < end; ++at) {
        const char ch = *at;
        if (ch >= '0' && ch <= '9') {
            digits = digits * 10 + std::uint64_t(ch - '0');
            ++count;
            decimals += decimals >= 0 ? 1 : 0;
        } else if (ch == '.' && decimals < 0 && count > 0) {
            decimals = 0;
        } else {
            return false;
        }
    }
    if (count == 0 || count > 15 || decimals == 0)
        return false;
    const double value = double(digits) / powers[decimals < 0 ? 0 : decimals];
    out = negative ? -value : value;
    return true;
}

// A plain decimal (NaN and the infinities go to the driver), rounded to the nearest double as
// the driver's conversion rounds it.
inline bool plainDouble(const char *text, int size, double &out)
{
    if (shortDecimal(text, size, out))
        return true;
    const bool decimal =
        size > 0 &&
        (std::isdigit(static_cast<unsigned char>(text[0])) ||
         (text[0] == '-' && size > 1 && std::isdigit(static_cast<unsigned char>(text[1]))));
    return decimal && wholeNumber(text, size, out);
}

// One row of a COPY stream in its text form (tab between values, "\N" for a null, a backslash
// before an escaped character), read by a RowView. Each value is unescaped only when it holds a
// backslash, and converted only when asked for, as the driver converts its own text.
class CopiedRow {
public:
    // Whether the stream can give every column as the driver would: false for a type the
    // driver alone reads (the caller reads through the driver then).
    bool setColumns(const std::vector<Oid> &types, QSql::NumericalPrecisionPolicy policy);
    int columnCount() const { return int(columns_.size()); }
    // Takes one line of the stream (without needing its ending), valid until the next; throws
    // Error for a line of another number of values.
    void setLine(const char *line, int size);

    QVariant value(int column);
    double toDouble(int column);
    int toInt(int column);
    bool isNull(int column) const;
    // The text of a column read as a text, or false.
    bool text(int column, QByteArrayView &out) const;

private:
    struct Column {
        Oid type = 0;
        PgRead read = PgRead::Driver;
        QVariant null;            // the driver's null of the column
        const char *at = nullptr; // the value's text in the line, or in `unescaped`
        int size = 0;
        bool isNull = true;
        std::string unescaped; // the value without its escapes, when it had any
        QByteArray lastText;   // the text last converted and its value, shared by the rows
        QVariant lastValue;    // that repeat it down the column
    };
    // A value of a kind the driver reads through its own conversions (dates, times, bytes).
    QVariant converted(Column &c) const;
    std::vector<Column> columns_;
};

} // namespace tarvo::db
