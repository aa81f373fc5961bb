/*
 * Cuts typed values out of one Windows-1252 line, and splits a whole movement file into such
 * lines. The typed readers take their characters through text() or trimmed(), convert them and
 * hand what does not convert to fail(), which throws. An object holds just the line's bytes and
 * its number, and its readers are const, so fields can be read in any order. The numeric readers,
 * date() and dateTime() accept a blank field; dateDigits() and timeDigits() refuse it.
 */
#include "framework/records/positional_line.h"

#include "framework/core/cp1252.h"
#include "framework/core/errors.h"

#include <QList>

#include <cmath>

namespace tarvo::records {

using namespace Qt::StringLiterals;

PositionalLine::PositionalLine(QByteArray line, int lineNumber)
    : bytes_(std::move(line)), line_(lineNumber)
{
}

QString PositionalLine::text(int start, int length) const
{
    // A start past the end reads empty, as on a short line; a field only partly present gives the
    // characters there are, because mid() stops at the end.
    if (start < 1 || length < 1 || start > bytes_.size())
        return {};
    return fromCp1252(bytes_.mid(start - 1, length));
}

void PositionalLine::fail(std::string_view field, const QString &value) const
{
    // Field and value go in through one arg() call, so a "%1" inside the bad text is not taken for
    // a placeholder.
    throw Error(u"Linha %1, campo %2: valor inválido \"%3\"."_s.arg(line_).arg(
        QString::fromLatin1(field.data(), qsizetype(field.size())), value));
}

double PositionalLine::decimal(std::string_view field, int start, int length) const
{
    const QString t = trimmed(start, length);
    if (t.isEmpty())
        return 0;
    QString plain = t;
    plain.remove(u'.');
    plain.replace(u',', u'.');
    bool ok = false;
    const double v = plain.toDouble(&ok);
    // Only digits, one decimal separator and a leading sign.
    static const QString permitted = u"0123456789.-+"_s;
    for (QChar c : plain)
        if (!permitted.contains(c))
            ok = false;
    if (!ok || !std::isfinite(v))
        fail(field, t);
    return v;
}

qint64 PositionalLine::integer(std::string_view field, int start, int length) const
{
    const QString t = trimmed(start, length);
    if (t.isEmpty())
        return 0;
    bool ok = false;
    const qint64 v = t.toLongLong(&ok);
    if (!ok)
        fail(field, t);
    return v;
}

double PositionalLine::implied(std::string_view field, int start, int integerDigits,
                               int decimalDigits) const
{
    const QString t = text(start, integerDigits + decimalDigits);
    const QString digits = t.trimmed();
    if (digits.isEmpty())
        return 0;
    for (QChar c : digits)
        if (!c.isDigit() || c.unicode() > 127)
            fail(field, t);
    return digits.toLongLong() / std::pow(10.0, decimalDigits);
}

QDate PositionalLine::date(std::string_view field, int start, int length) const
{
    const QString t = trimmed(start, length);
    if (t.isEmpty())
        return {};
    const QDate d = QDate::fromString(t, u"dd/MM/yyyy"_s);
    if (!d.isValid())
        fail(field, t);
    return d;
}

QDateTime PositionalLine::dateTime(std::string_view field, int start, int length) const
{
    const QString t = trimmed(start, length);
    if (t.isEmpty())
        return {};
    QDateTime d = QDateTime::fromString(t, u"dd/MM/yyyy HH:mm:ss"_s);
    // Ten characters are tried as a date alone, at midnight; a bad date leaves d invalid and fails
    // below.
    if (!d.isValid() && t.size() == 10)
        d = QDateTime(QDate::fromString(t, u"dd/MM/yyyy"_s), QTime(0, 0));
    if (!d.isValid())
        fail(field, t);
    return d;
}

QDate PositionalLine::dateDigits(std::string_view field, int start, int length) const
{
    const QString t = text(start, length);
    QDate d;
    // The century goes in after day and month: "251125" becomes "25112025". Any length but 6 or 8
    // leaves d null and so fails.
    if (length == 6)
        d = QDate::fromString(t.left(4) + u"20"_s + t.mid(4), u"ddMMyyyy"_s);
    else if (length == 8)
        d = QDate::fromString(t, u"ddMMyyyy"_s);
    if (!d.isValid())
        fail(field, t);
    return d;
}

QTime PositionalLine::timeDigits(std::string_view field, int start) const
{
    const QString t = text(start, 6);
    const QTime h = QTime::fromString(t, u"HHmmss"_s);
    if (!h.isValid())
        fail(field, t);
    return h;
}

qint64 versionNumber(const QString &text)
{
    QString digits = text.trimmed();
    digits.remove(u'.');
    if (digits.isEmpty())
        return 0;
    // Eighteen digits always fit a qint64, so the conversion at the end cannot overflow.
    bool ok = digits.size() <= 18;
    for (QChar c : digits)
        if (!c.isDigit() || c.unicode() > 127)
            ok = false;
    if (!ok)
        throw Error(u"Versão do PDV inválida: \"%1\"."_s.arg(text.trimmed()));
    return digits.toLongLong();
}

QList<QByteArray> movementFileLines(const QByteArray &bytes, qsizetype maxBytes,
                                    qsizetype maxLineBytes)
{
    if (bytes.size() > maxBytes)
        throw Error(u"Arquivo de movimento maior que o permitido (%1 MB)."_s.arg(maxBytes >> 20));
    QList<QByteArray> lines = bytes.split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        QByteArray &l = lines[i];
        if (l.endsWith('\r'))
            l.chop(1);
        if (l.size() > maxLineBytes)
            throw Error(u"Linha %1 do arquivo de movimento maior que o permitido."_s.arg(i + 1));
    }
    // Empty lines in the middle stay, so index + 1 remains the line's number in the file; an empty
    // file gives an empty list.
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace tarvo::records
