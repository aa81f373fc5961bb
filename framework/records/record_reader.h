#pragma once

// Reads one fixed-width record by a RecordLayout, strictly: a record of another length, a
// numeric field holding anything but digits and blanks, or a date that is not one fails with a
// tarvo::Error naming the line and the field, and so does a number too big for a 64-bit value.
// A blank numeric field reads 0; a blank or all-zero date reads as not set (a null QDate).

#include "framework/records/record_layout.h"

#include <QByteArray>
#include <QDate>
#include <QString>

#include <string_view>

namespace tarvo::records {

// How a file's text fields are decoded; positions are always bytes.
enum class TextEncoding { Cp1252, Utf8 };

class RecordReader {
public:
    // Throws when the record's length is not the layout's.
    RecordReader(const RecordLayout &layout, const QByteArray &record, int lineNumber,
                 TextEncoding encoding = TextEncoding::Cp1252);

    // The field's characters as they stand, and trimmed. A UTF-8 field that is not whole
    // UTF-8 (a character cut by the field's end) fails.
    QString text(std::string_view field) const;
    QString trimmed(std::string_view field) const { return text(field).trimmed(); }
    qint64 number(std::string_view field) const;
    // A code made of digits whose leading zeros count (a nosso número): the field's digits, with
    // only blanks around them; anything else fails as number() does.
    QString digits(std::string_view field) const;
    QDate date(std::string_view field) const;
    // A Decimal (or Numeric) field as a value of `scale` implied places: "000000000012345"
    // with 2 implied places is 1234500 at scale 4.
    qint64 scaled(std::string_view field, int scale) const;

    int lineNumber() const { return line_; }
    const QByteArray &record() const { return record_; }

private:
    QByteArray raw(const FieldSpec &f) const;
    [[noreturn]] void fail(const FieldSpec &f, const QString &what) const;

    const RecordLayout *layout_;
    QByteArray record_;
    int line_;
    TextEncoding encoding_;
};

struct RecordLines {
    QList<QByteArray> lines;
    TextEncoding encoding = TextEncoding::Cp1252;
};

// The lines of a file's bytes: CR LF or LF ends a line; empty lines at the end are dropped.
// Throws tarvo::Error naming the line when a line ends in CR alone or in CR CR LF, or holds a
// NUL byte, and names the UTF-8 byte-order mark when the file starts with one. A file that is
// valid UTF-8 and has any non-ASCII byte is UTF-8; any other is
// Windows-1252.
RecordLines readRecordLines(const QByteArray &bytes);
// The lines of readRecordLines, for files whose texts are not read.
QList<QByteArray> splitRecordLines(const QByteArray &bytes);

// Writes the records, each followed by CR LF, under a temporary name beside `path`, and renames
// it to `path` when complete (an existing file is replaced). Throws tarvo::Error naming the
// file when it cannot be written.
void writeRecordFile(const QString &path, const QList<QByteArray> &records);
// The same, returning the file's bytes as written: for a caller that keeps a copy of the file
// (a remittance's audit row), which would otherwise read it back whole.
QByteArray writeRecordFileBytes(const QString &path, const QList<QByteArray> &records);

} // namespace tarvo::records
