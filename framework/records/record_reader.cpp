#include "framework/records/record_reader.h"

#include "framework/core/cp1252.h"
#include "framework/core/errors.h"

#include <QSaveFile>

namespace tarvo::records {

namespace {

bool allBlank(const QByteArray &bytes)
{
    for (char c : bytes)
        if (c != ' ')
            return false;
    return true;
}

bool readTwo(const QByteArray &b, qsizetype at, int &out)
{
    if (at + 2 > b.size() || b[at] < '0' || b[at] > '9' || b[at + 1] < '0' || b[at + 1] > '9')
        return false;
    out = (b[at] - '0') * 10 + (b[at + 1] - '0');
    return true;
}

} // namespace

RecordReader::RecordReader(const RecordLayout &layout, const QByteArray &record, int lineNumber)
    : layout_(&layout), record_(record), line_(lineNumber)
{
    if (record_.size() != layout.length())
        throw Error(QStringLiteral("Linha %1: o registro tem %2 posições; o layout %3 pede %4.")
                        .arg(line_).arg(record_.size()).arg(layout.name()).arg(layout.length()));
}

QByteArray RecordReader::raw(const FieldSpec &f) const
{
    return record_.mid(f.start - 1, f.length);
}

void RecordReader::fail(const FieldSpec &f, const QString &what) const
{
    throw Error(QStringLiteral("Linha %1, campo %2 (posições %3–%4): %5")
                    .arg(line_)
                    .arg(QString::fromLatin1(f.name.data(), qsizetype(f.name.size())))
                    .arg(f.start)
                    .arg(f.end())
                    .arg(what));
}

QString RecordReader::text(std::string_view field) const
{
    return fromCp1252(raw(layout_->field(field)));
}

qint64 RecordReader::number(std::string_view field) const
{
    const FieldSpec &f = layout_->field(field);
    const QByteArray bytes = raw(f).trimmed();
    qint64 value = 0;
    for (char c : bytes) {
        if (c < '0' || c > '9')
            fail(f, QStringLiteral("\"%1\" não é um número.").arg(fromCp1252(raw(f))));
        value = value * 10 + (c - '0');
    }
    return value;
}

QDate RecordReader::date(std::string_view field) const
{
    const FieldSpec &f = layout_->field(field);
    const QByteArray bytes = raw(f);
    if (allBlank(bytes) || bytes.count('0') == bytes.size())
        return {};
    int day = 0, month = 0, year = -1;
    bool ok = true;
    qsizetype at = 0;
    const std::string_view p = f.pattern;
    for (size_t i = 0; i < p.size() && ok;) {
        const std::string_view rest = p.substr(i);
        int two = 0;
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
    for (int i = f.decimals; i < scale; ++i)
        value *= 10;
    for (int i = scale; i < f.decimals; ++i)
        value /= 10;
    return value;
}

QList<QByteArray> splitRecordLines(const QByteArray &bytes)
{
    QList<QByteArray> lines = bytes.split('\n');
    for (QByteArray &line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

void writeRecordFile(const QString &path, const QList<QByteArray> &records)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw Error(QStringLiteral("Não foi possível gravar o arquivo %1:\n%2")
                        .arg(path, file.errorString()));
    QByteArray out;
    qsizetype size = 0;
    for (const QByteArray &r : records)
        size += r.size() + 2;
    out.reserve(size);
    for (const QByteArray &r : records) {
        out += r;
        out += "\r\n";
    }
    if (file.write(out) != out.size() || !file.commit())
        throw Error(QStringLiteral("Não foi possível gravar o arquivo %1:\n%2")
                        .arg(path, file.errorString()));
}

} // namespace tarvo::records
