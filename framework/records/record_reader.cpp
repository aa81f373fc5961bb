/*
 * Cuts a file's bytes into records, reads typed values out of a record by its layout, and writes
 * lists of records back to disk. readRecordLines settles line ends and the file's encoding once;
 * each line then goes with that encoding to a RecordReader. The constructor checks the record's
 * length, so the field methods can slice by the layout's positions. They work on the raw bytes and
 * convert afterwards, since a position is a byte and not a character. The write functions change
 * the target file only when the last step, commit(), succeeds.
 */
#include "framework/records/record_reader.h"

#include "framework/core/cp1252.h"
#include "framework/core/errors.h"

#include <QSaveFile>
#include <QStringDecoder>

#include <limits>

namespace tarvo::records {

namespace {

bool allBlank(const QByteArray &bytes)
{
    for (char c : bytes)
        if (c != ' ')
            return false;
    return true;
}

// The size test comes first, so no byte past the end is read. On failure out keeps its old value,
// which is why date() looks at the result before it uses the parts.
bool readTwo(const QByteArray &b, qsizetype at, int &out)
{
    if (at + 2 > b.size() || b[at] < '0' || b[at] > '9' || b[at + 1] < '0' || b[at + 1] > '9')
        return false;
    out = (b[at] - '0') * 10 + (b[at + 1] - '0');
    return true;
}

} // namespace

// Keeps a pointer to the layout and not a copy, so the layout must outlive the reader.
RecordReader::RecordReader(const RecordLayout &layout, const QByteArray &record, int lineNumber,
                           TextEncoding encoding)
    : layout_(&layout), record_(record), line_(lineNumber), encoding_(encoding)
{
    if (record_.size() != layout.length())
        throw Error(QStringLiteral("Linha %1: o registro tem %2 posições; o layout %3 pede %4.")
                        .arg(line_).arg(record_.size()).arg(layout.name()).arg(layout.length()));
}

QByteArray RecordReader::raw(const FieldSpec &f) const
{
    // Layout positions count from 1 and mid() from 0: a field at 11 of length 5 is bytes 10 to 14.
    return record_.mid(f.start - 1, f.length);
}

void RecordReader::fail(const FieldSpec &f, const QString &what) const
{
    // The text in what goes in last because it can quote the file's bytes: a %1 among them would
    // be filled in by any later arg().
    throw Error(QStringLiteral("Linha %1, campo %2 (posições %3–%4): %5")
                    .arg(line_)
                    .arg(QString::fromLatin1(f.name.data(), qsizetype(f.name.size())))
                    .arg(f.start)
                    .arg(f.end())
                    .arg(what));
}

QString RecordReader::text(std::string_view field) const
{
    const FieldSpec &f = layout_->field(field);
    if (encoding_ == TextEncoding::Cp1252)
        return fromCp1252(raw(f));
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoder hands back a lazy result that is decoded on conversion to QString, so this must
    // run before hasError() means anything. Stateless makes a character cut off at the field's end
    // count as an error.
    const QString out = utf8(raw(f));
    if (utf8.hasError())
        fail(f, QStringLiteral("\"%1\" não é um texto UTF-8 válido (o arquivo está em UTF-8).")
                    .arg(fromCp1252(raw(f))));
    return out;
}

qint64 RecordReader::number(std::string_view field) const
{
    const FieldSpec &f = layout_->field(field);
    // Blanks go from both ends only: "  42 " reads 42, while "4 2" keeps its inner blank and is
    // refused below.
    const QByteArray bytes = raw(f).trimmed();
    constexpr qint64 maximo = std::numeric_limits<qint64>::max();
    qint64 value = 0;
    for (char c : bytes) {
        if (c < '0' || c > '9')
            fail(f, QStringLiteral("\"%1\" não é um número.").arg(fromCp1252(raw(f))));
        // Tested before multiplying, since signed overflow is undefined. After 922337203685477580
        // a digit 7 gives the same quotient and passes as the largest qint64; a digit 8 gives
        // 922337203685477579 and is refused.
        if (value > (maximo - (c - '0')) / 10)
            fail(f, QStringLiteral("\"%1\" é um número grande demais.").arg(fromCp1252(raw(f))));
        value = value * 10 + (c - '0');
    }
    return value;
}

QString RecordReader::digits(std::string_view field) const
{
    const FieldSpec &f = layout_->field(field);
    const QByteArray bytes = raw(f).trimmed();
    for (char c : bytes)
        if (c < '0' || c > '9')
            fail(f, QStringLiteral("\"%1\" não é um número.").arg(fromCp1252(raw(f))));
    // The digits stay text, so a field may be wider than a qint64 and a blank one gives an empty
    // string, not 0.
    return QString::fromLatin1(bytes);
}

QDate RecordReader::date(std::string_view field) const
{
    const FieldSpec &f = layout_->field(field);
    const QByteArray bytes = raw(f);
    // A mix such as "00 000" is neither blank nor all zeros; it goes on to the pattern and fails
    // there.
    if (allBlank(bytes) || bytes.count('0') == bytes.size())
        return {};
    int day = 0, month = 0, year = -1;
    bool ok = true;
    qsizetype at = 0;
    const std::string_view p = f.pattern;
    // i walks the pattern while at walks the field's bytes in step with it. A pattern character
    // that is no date part just moves both on by one; the byte under it is not compared.
    for (size_t i = 0; i < p.size() && ok;) {
        const std::string_view rest = p.substr(i);
        int two = 0;
        // Must be tested before "yy", which a four-digit year also starts with.
        if (rest.starts_with("yyyy")) {
            int hi = 0, lo = 0;
            ok = readTwo(bytes, at, hi) && readTwo(bytes, at + 2, lo);
            year = hi * 100 + lo;
            at += 4;
            i += 4;
        } else if (rest.starts_with("yy")) {
            ok = readTwo(bytes, at, two);
            year = 2000 + two; // bank files carry this century's dates
            at += 2;
            i += 2;
        } else if (rest.starts_with("dd") || rest.starts_with("mm")) {
            ok = readTwo(bytes, at, two);
            (rest[0] == 'd' ? day : month) = two;
            at += 2;
            i += 2;
        } else {
            ++at;
            ++i;
        }
    }
    // One check covers both faults: a part that is not two digits leaves ok false, and a day the
    // calendar lacks, such as 310224, gives an invalid QDate.
    const QDate d(year, month, day);
    if (!ok || !d.isValid())
        fail(f, QStringLiteral("\"%1\" não é uma data (%2).")
                    .arg(fromCp1252(bytes), QString::fromLatin1(p.data(), qsizetype(p.size()))));
    return d;
}

qint64 RecordReader::scaled(std::string_view field, int scale) const
{
    const FieldSpec &f = layout_->field(field);
    qint64 value = number(field);
    // At most one of the two loops runs. With 2 decimals and scale 4, 1234 becomes 123400.
    for (int i = f.decimals; i < scale; ++i) {
        if (value > std::numeric_limits<qint64>::max() / 10)
            fail(f, QStringLiteral("\"%1\" é um número grande demais.").arg(fromCp1252(raw(f))));
        value *= 10;
    }
    // Dropping places truncates: 12399 with 2 decimals at scale 0 gives 123.
    for (int i = scale; i < f.decimals; ++i)
        value /= 10;
    return value;
}

namespace {

bool hasNonAscii(const QByteArray &bytes)
{
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return true;
    return false;
}

TextEncoding encodingOf(const QByteArray &bytes)
{
    // ASCII bytes read the same in both encodings, so either answer would do for them.
    if (!hasNonAscii(bytes))
        return TextEncoding::Cp1252;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    (void)QString(utf8(bytes));
    return utf8.hasError() ? TextEncoding::Cp1252 : TextEncoding::Utf8;
}

[[noreturn]] void badLine(qsizetype index, const QString &what)
{
    throw Error(QStringLiteral("%1 na linha %2.").arg(what).arg(index + 1));
}

} // namespace

RecordLines readRecordLines(const QByteArray &bytes)
{
    // An editor's UTF-8 mark would shift every position of the first record by three bytes.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        throw Error(QStringLiteral("Linha 1: o arquivo começa com a marca de ordem de bytes do "
                                   "UTF-8 (BOM, bytes EF BB BF), que não faz parte de registro "
                                   "algum."));
    RecordLines out;
    out.lines = bytes.split('\n');
    QList<QByteArray> &lines = out.lines;
    // a file closed by a lone CR ends there; any other lone CR would merge two records
    if (!lines.isEmpty() && lines.last().endsWith('\r') && lines.last().count('\r') == 1)
        lines.last().chop(1);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QByteArray &line = lines[i];
        // After the split at LF one CR belongs to the line end. A second one at the end means CR
        // CR LF, and one further in means two records joined by a lone CR, so the order of these
        // checks picks the message.
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.endsWith('\r'))
            badLine(i, QStringLiteral("Quebras de linha inválidas (CR CR LF)"));
        if (line.contains('\r'))
            badLine(i, QStringLiteral("Quebras de linha inválidas (somente CR)"));
        if (line.contains('\0'))
            throw Error(QStringLiteral("Linha %1: o registro contém bytes nulos (NUL).").arg(i + 1));
    }
    // The split leaves an empty entry after a final LF. Empty lines between records stay, which
    // keeps the numbers of the lines after them right.
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    out.encoding = encodingOf(bytes);
    return out;
}

QList<QByteArray> splitRecordLines(const QByteArray &bytes)
{
    return readRecordLines(bytes).lines;
}

void writeRecordFile(const QString &path, const QList<QByteArray> &records)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw Error(QStringLiteral("Não foi possível gravar o arquivo %1:\n%2")
                        .arg(path, file.errorString()));
    // Written a piece at a time through one buffer: a remittance of thousands of titles is
    // megabytes, and a buffer of the whole file cost more in fresh pages than the writing.
    constexpr qsizetype piece = 256 * 1024;
    QByteArray out;
    out.reserve(piece + 1024);
    bool ok = true;
    for (qsizetype i = 0; ok && i < records.size(); ++i) {
        out += records[i];
        out += "\r\n";
        // The last record flushes whatever is left, so no write is needed after the loop. With no
        // records nothing is written and commit() makes an empty file.
        if (out.size() >= piece || i + 1 == records.size()) {
            ok = file.write(out) == out.size();
            // Unlike clear(), resize(0) keeps the reserved memory for the next piece.
            out.resize(0);
        }
    }
    // After a failed write commit() is skipped, and QSaveFile then discards its temporary when it
    // is destroyed.
    if (!ok || !file.commit())
        throw Error(QStringLiteral("Não foi possível gravar o arquivo %1:\n%2")
                        .arg(path, file.errorString()));
}

QByteArray writeRecordFileBytes(const QString &path, const QList<QByteArray> &records)
{
    qsizetype size = 0;
    // Adds up the exact size, CR LF included, so the buffer is allocated once.
    for (const QByteArray &r : records)
        size += r.size() + 2;
    QByteArray out;
    out.reserve(size);
    for (const QByteArray &r : records) {
        out += r;
        out += "\r\n";
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size() || !file.commit())
        throw Error(QStringLiteral("Não foi possível gravar o arquivo %1:\n%2")
                        .arg(path, file.errorString()));
    return out;
}

} // namespace tarvo::records
