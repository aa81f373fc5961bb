#pragma once

// One line of a point-of-sale movement file: fields by 1-based position and length, texts in
// Windows-1252, numbers with ',' as decimal separator, dates "dd/mm/yyyy". A line may end
// before a field (older register programs write shorter lines): the missing characters read
// blank. A field that does not convert fails with a tarvo::Error naming the line and the field,
// so the caller can drop the record instead of keeping half of it.

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>

#include <string_view>

namespace tarvo::records {

class PositionalLine {
public:
    PositionalLine(QByteArray line, int lineNumber);

    QString text(int start, int length) const;
    QString trimmed(int start, int length) const { return text(start, length).trimmed(); }
    bool blank(int start, int length) const { return trimmed(start, length).isEmpty(); }

    // "1.234,56", "-0,5", "12"; blank reads 0.
    double decimal(std::string_view field, int start, int length) const;
    // Digits with blanks around, an optional sign; blank reads 0.
    qint64 integer(std::string_view field, int start, int length) const;
    // `integerDigits` + `decimalDigits` digits without separator: "000003500" (6 + 3) is 3.5.
    double implied(std::string_view field, int start, int integerDigits, int decimalDigits) const;
    // "dd/mm/yyyy"; blank reads a null date.
    QDate date(std::string_view field, int start, int length = 10) const;
    // "dd/mm/yyyy hh:nn:ss" (the time may be left out); blank reads a null date-time.
    QDateTime dateTime(std::string_view field, int start, int length = 19) const;
    // "DDMMYY" (years 2000 to 2099) or "DDMMYYYY", by the field's length.
    QDate dateDigits(std::string_view field, int start, int length) const;
    // "HHMMSS".
    QTime timeDigits(std::string_view field, int start) const;

    int lineNumber() const { return line_; }
    const QByteArray &bytes() const { return bytes_; }

private:
    [[noreturn]] void fail(std::string_view field, const QString &value) const;

    QByteArray bytes_;
    int line_;
};

// The register program's version "25.11.19.2" as the number of its digits (2511192); blank is
// 0, the oldest. Throws tarvo::Error when it holds anything but digits and dots.
qint64 versionNumber(const QString &text);

// The lines of a movement file (CR LF or LF), refused whole with a tarvo::Error when the file
// is larger than `maxBytes` or a line longer than `maxLineBytes`: a register file is read into
// memory, so a wrong file chosen must not take the workstation's memory.
QList<QByteArray> movementFileLines(const QByteArray &bytes, qsizetype maxBytes = 256 << 20,
                                    qsizetype maxLineBytes = 4096);

} // namespace tarvo::records
