#pragma once

// Records whose every value arrives as text and is shaped by its field's kind, as the Store WMS
// exchange files are: fields joined without separators, one record per line. The table of
// fields is checked to cover the record exactly (through RecordLayout), and every value is
// written as Windows-1252 bytes.
//
// Kinds (w: the field's width):
//   Text        trimmed, blank-filled to w; empty: w blanks
//   Name        as Text, but a name, address or description longer than w gives the first w
//               characters of the value as received: the partner's field is narrower than the
//               register's column, and a shortened name still names the same party
//   TextNoSlash as Text, every "/" removed first
//   Plate       as Text, every "-" and then every blank removed first
//   Zeros       zeros in front of the trimmed value up to w; empty: w zeros
//   ZerosNoComma as Zeros, every "," removed first
//   ZerosAfter  the trimmed value followed by zeros up to w; empty: w zeros
//   Number4     Brazilian number text ("." thousands, "," decimals; blank is zero) rounded to
//               4 places and written without the comma, zeros in front: the value × 10 000
//   Number6     the same with 6 places: the value × 1 000 000
//   DateDigits  the date text ("dd/MM/yyyy", a time may follow) without its "/", cut to w:
//               DDMMYYYY; empty: w blanks
// The manufacturers' sales-force files (numbers as Number4 reads them):
//   Money       two decimals, "." as decimal point, zeros in front: 1234,5 in 8 gives
//               "01234.50"; a negative value "-" then its magnitude zero-filled to w - 1
//   SignedQuantity  a whole number zero-filled ("00000012"); negative "-" then its magnitude
//               zero-filled to w - 1 ("-0000012"); a fraction is refused
//   DecimalQuantity  four decimals with "." ("000000000000012.5000"), negative as Money
//   StockComma  the shortest decimal text with "," zero-filled, the sign kept where it is:
//               -12,5 in 8 gives "000-12,5"
//   StockPoint  four decimals with "." zero-filled, the sign kept where it is: -12,5 in 20
//               gives "000000000000-12.5000"
//   DateYmd     the date text "dd/MM/yyyy" (a time may follow) as yyyymmdd; empty: w blanks;
//               a text that is no date is refused
// Any other text (after the kind's removals and trimming) longer than its field, a number field whose
// text is not a number, or whose digits do not fit the field, is refused with an error naming
// the field, never cut; nothing is written. A field may hold a fixed value, written by its kind
// whatever the caller gives.

#include "framework/records/record_layout.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <string_view>
#include <vector>

namespace tarvo::records {

enum class TextKind : unsigned char {
    Text,
    Name,
    TextNoSlash,
    Plate,
    Zeros,
    ZerosNoComma,
    ZerosAfter,
    Number4,
    Number6,
    DateDigits,
    Money,
    SignedQuantity,
    DecimalQuantity,
    StockComma,
    StockPoint,
    DateYmd
};

struct TextField {
    std::string_view name;
    int start = 0; // 1-based
    int length = 0;
    TextKind kind = TextKind::Text;
    std::string_view fixed = {}; // written whatever the caller gives (ASCII)
};

// A value for the field of that name.
struct TextValue {
    std::string_view field;
    QString value;
};
using TextValues = std::vector<TextValue>;

class TextRecordLayout {
public:
    // Throws tarvo::Error naming the layout and the field when the fields do not cover the
    // record exactly.
    TextRecordLayout(QString name, int length, std::vector<TextField> fields);

    const QString &name() const { return layout_.name(); }
    int length() const { return layout_.length(); }
    int fieldCount() const { return int(fields_.size()); }
    const TextField &field(int index) const { return fields_[std::size_t(index)]; }

    // The record of the values in layout order (field 1 first), without line end. Throws
    // tarvo::Error when the count of values is not the layout's, or a value is refused.
    QByteArray write(const QStringList &values) const;
    // The same record at the end of `out`, for a writer of many records into one buffer;
    // refused, it leaves `out` as it was.
    void appendTo(QByteArray &out, const QStringList &values) const;
    // The record of values given by field name; a field not named is written empty. Throws
    // tarvo::Error for a name the layout does not have, a name given twice or a fixed field
    // named, and as write() does.
    QByteArray writeNamed(const TextValues &values) const;

private:
    void appendFields(QByteArray &line, const QStringList &values) const;

    RecordLayout layout_;
    std::vector<TextField> fields_;
};

// One value shaped by its kind to `width` characters (before the code-page conversion).
// Throws tarvo::Error naming `fieldName` for a refused number.
QString formatTextField(TextKind kind, int width, const QString &value,
                        const QString &fieldName);

// The characters of the line at the field's positions, as far as the line reaches (a line
// shorter than the field gives fewer characters, or none), decoded from Windows-1252. For
// reading records whose lines may come short: the strict RecordReader refuses them.
QString textAt(const QByteArray &line, int start, int length);

} // namespace tarvo::records
