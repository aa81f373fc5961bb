#pragma once

// Writes one fixed-width record of a RecordLayout: starts from the layout's blank record and
// puts each value the caller sets into its field by the field's rules. A text longer than its
// field is cut; a number (Numeric or Decimal) longer than its field is refused. Texts are converted to
// Windows-1252 (characters outside it become "?"); a layout marked upper-case upper-cases its
// texts. Setting a field of another kind, or a constant, is a programming fault and throws.

#include "framework/records/record_layout.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringView>

#include <string_view>

namespace tarvo::records {

class RecordBuilder {
public:
    explicit RecordBuilder(const RecordLayout &layout);
    // Starts from a record of the layout made before (the fields a file's records share), set
    // once for them all; one of another length is a programming fault and throws.
    RecordBuilder(const RecordLayout &layout, const QByteArray &start);

    // Alpha fields (and Numeric ones given as text: see digits).
    RecordBuilder &text(std::string_view field, const QString &value);
    RecordBuilder &text(std::string_view field, QStringView value);
    // Numeric fields; a negative value, or one of more digits than the field, is refused.
    RecordBuilder &number(std::string_view field, qint64 value);
    // Numeric fields from a text that must hold digits only, no more than the field's (an empty
    // text writes zeros).
    RecordBuilder &digits(std::string_view field, const QString &value);
    // Date fields; a date not set (null) writes zeros.
    RecordBuilder &date(std::string_view field, const QDate &value);
    // Decimal fields from a value of `scale` implied places (money in ten-thousandths: 4),
    // rounded to the field's places by ArredondaValor; a negative value, or one of more digits
    // than the field, is refused.
    RecordBuilder &decimal(std::string_view field, qint64 scaled, int scale);

    const QByteArray &record() const { return bytes_; }

private:
    // The field's index in the layout; throws as RecordLayout::indexOf.
    int fieldIndex(std::string_view field);
    // The field at `index`, refused unless it is of `kind` and takes a value; `offset` becomes
    // its zero-based start.
    const FieldSpec &fieldOfKind(int index, std::string_view field, FieldKind kind,
                                 int &offset) const;
    // Writes the bytes into the field, cut to it or filled by its rule, in place.
    void put(int offset, const FieldSpec &f, const char *data, qsizetype size);
    // The same for the digits of a number, refused when longer than the field.
    void putNumber(int offset, const FieldSpec &f, const char *digits, qsizetype size);
    void putUnsigned(int offset, const FieldSpec &f, quint64 value);
    RecordBuilder &digitsAt(int index, std::string_view field, QStringView value);

    const RecordLayout *layout_;
    QByteArray bytes_;
    size_t next_ = 0; // the field after the one set last
};

// The date as the pattern writes it ("ddmmyy", "ddmmyyyy", "yyyymmdd", "ddmm", "hhmmss" not
// included); a null date gives zeros of the pattern's length.
QByteArray formatRecordDate(const QDate &date, std::string_view pattern);

} // namespace tarvo::records
