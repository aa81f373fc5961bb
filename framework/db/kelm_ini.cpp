/*
 * Parses INI bytes into an ordered list of sections, each holding an ordered list of lines, which
 * callers then query, change and write back. Lookups go through findSection() and value(), and the
 * typed readers build on these. Setters edit the parsed lines in place, so lines they don't touch
 * keep their position when toBytes() joins the document again. Changes stay in memory until
 * save(), which replaces the target file by a rename.
 */
#include "framework/db/kelm_ini.h"

#include <algorithm>

#include "framework/core/cp1252.h"
#include "framework/core/errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTemporaryFile>

#include <cstdio>

namespace tarvo::db {

namespace {

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString decode(const QByteArray &bytes)
{
    QByteArray data = bytes;
    // A leading byte order mark is cut before either decoding; the Windows-1252 reading would
    // otherwise turn it into three characters in front of the first line.
    if (data.startsWith("\xEF\xBB\xBF"))
        data.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(data);
    // One malformed sequence sends the whole file to the Windows-1252 reading: a byte E7 followed
    // by a plain letter, for example, is an error in UTF-8.
    if (!utf8.hasError())
        return text;
    return fromCp1252(data);
}

// Drops a pair of quotes only when both ends hold the same one: "abc" in double quotes gives abc,
// while mixed quotes, or a value that is a single quote character, stay as they are.
QString unquote(const QString &value)
{
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == QLatin1Char('"') || first == QLatin1Char('\'')) && value.back() == first)
            return value.mid(1, value.size() - 2);
    }
    return value;
}

} // namespace

KelmIni KelmIni::load(const QString &fileName)
{
    QFile file(fileName);
    if (!file.exists())
        return KelmIni();
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Não foi possível ler o arquivo de configuração %1: %2")
                        .arg(QDir::toNativeSeparators(fileName), file.errorString()));
    return parse(file.readAll());
}

KelmIni KelmIni::parse(const QByteArray &bytes)
{
    KelmIni ini;
    // The unnamed section must exist before the loop, because lines ahead of the first header are
    // appended to sections_.last().
    ini.sections_.append(Section());
    const QString text = decode(bytes);
    QStringList lines = text.split(QLatin1Char('\n'));
    // Text ending in a newline splits into one extra empty piece ("A=1\n" gives "A=1" and "").
    // Keeping it would add a blank line at each load and save, since toBytes() ends each line with
    // a newline.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QString raw : lines) {
        if (raw.endsWith(QLatin1Char('\r')))
            raw.chop(1);
        const QString trimmed = raw.trimmed();
        if (trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'))) {
            Section section;
            section.name = trimmed.mid(1, trimmed.size() - 2).trimmed();
            ini.sections_.append(section);
            continue;
        }
        Line line;
        const qsizetype eq = raw.indexOf(QLatin1Char('='));
        // The split is at the first "=", so "A=b=c" gives key A and value b=c. Lines starting with
        // ";" and lines with nothing before the "=" are kept whole as text.
        if (eq > 0 && !trimmed.startsWith(QLatin1Char(';')) && !raw.left(eq).trimmed().isEmpty()) {
            line.key = raw.left(eq).trimmed();
            line.value = raw.mid(eq + 1).trimmed();
        } else {
            line.text = raw;
        }
        ini.sections_.last().lines.append(line);
    }
    return ini;
}

// Returns the first section of that name; the unnamed one is never found, even for an empty name.
// The pointer goes into sections_, so appending a section may invalidate it.
KelmIni::Section *KelmIni::findSection(const QString &name)
{
    for (Section &s : sections_) {
        if (!s.name.isEmpty() && sameName(s.name, name))
            return &s;
    }
    return nullptr;
}

const KelmIni::Section *KelmIni::findSection(const QString &name) const
{
    return const_cast<KelmIni *>(this)->findSection(name);
}

bool KelmIni::wellFormed() const
{
    // Tab is the one character below 0x20 let through. U+FFFD, the usual mark of undecodable text,
    // counts as damage.
    const auto clean = [](const QString &text) {
        return std::none_of(text.cbegin(), text.cend(), [](QChar c) {
            return (c.unicode() < 0x20 && c != u'\t') || c.unicode() == 0x7F ||
                   c == QChar::ReplacementCharacter;
        });
    };
    for (const Section &s : sections_) {
        if (!clean(s.name))
            return false;
        for (const Line &line : s.lines) {
            // Values may hold any byte: the scrambled password of the older versions does.
            if (!clean(line.text) || !clean(line.key))
                return false;
            const QString other = line.text.trimmed();
            if (line.key.isEmpty() && !other.isEmpty() && !other.startsWith(u';') &&
                !other.startsWith(u'#'))
                return false;
        }
    }
    return true;
}

bool KelmIni::hasSection(const QString &section) const
{
    return findSection(section) != nullptr;
}

std::optional<QString> KelmIni::value(const QString &section, const QString &key) const
{
    const Section *s = findSection(section);
    if (!s)
        return std::nullopt;
    // The first of several equal keys wins. A key with nothing after the "=" gives an empty
    // string, which is distinct from the nullopt of a missing key.
    for (const Line &line : s->lines) {
        if (!line.key.isEmpty() && sameName(line.key, key))
            return unquote(line.value);
    }
    return std::nullopt;
}

QString KelmIni::readString(const QString &section, const QString &key,
                            const QString &defaultValue) const
{
    return value(section, key).value_or(defaultValue);
}

int KelmIni::readInteger(const QString &section, const QString &key, int defaultValue) const
{
    const std::optional<QString> text = value(section, key);
    if (!text)
        return defaultValue;
    bool ok = false;
    // Text such as "12abc", or a number too large for int, clears ok and so gives the default.
    const int number = text->trimmed().toInt(&ok, 10);
    return ok ? number : defaultValue;
}

bool KelmIni::readBool(const QString &section, const QString &key, bool defaultValue) const
{
    // The default travels as 1 or 0, so a missing key or a value like "true" comes back as the
    // caller's default.
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void KelmIni::setValue(const QString &section, const QString &key, const QString &value)
{
    Section *s = findSection(section);
    if (!s) {
        // A document load() returned for a nonexistent file has no sections at all, so the unnamed
        // one is made before last() is used.
        if (sections_.isEmpty())
            sections_.append(Section());
        QList<Line> &previous = sections_.last().lines;
        // No separator is added after an empty section or one that already ends in a blank line,
        // so a new document does not begin with a blank line.
        if (!previous.isEmpty() &&
            !(previous.last().key.isEmpty() && previous.last().text.trimmed().isEmpty()))
            previous.append(Line()); // a blank line between sections
        Section added;
        added.name = section;
        sections_.append(added);
        // Taken only after the append, so that it points at the stored copy and not at the local
        // one.
        s = &sections_.last();
    }
    for (Line &line : s->lines) {
        if (!line.key.isEmpty() && sameName(line.key, key)) {
            line.value = value;
            return;
        }
    }
    Line line;
    line.key = key;
    line.value = value;
    // New keys go after the section's last key, before any blank lines that end it.
    qsizetype at = s->lines.size();
    // With the lines K=1, blank, blank the index falls from 3 to 1, and the new key lands right
    // after K=1. A comment line stops the walk.
    while (at > 0 && s->lines[at - 1].key.isEmpty() && s->lines[at - 1].text.trimmed().isEmpty())
        --at;
    s->lines.insert(at, line);
}

void KelmIni::setInteger(const QString &section, const QString &key, int value)
{
    setValue(section, key, QString::number(value));
}

void KelmIni::setBool(const QString &section, const QString &key, bool value)
{
    setValue(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

// Normalises as it writes: "KEY = v" with a CRLF ending becomes "KEY=v" with a plain newline.
// Quotes around a value survive, because they are dropped only on reading.
QByteArray KelmIni::toBytes() const
{
    QString out;
    for (const Section &s : sections_) {
        if (!s.name.isEmpty())
            out += QLatin1Char('[') + s.name + QStringLiteral("]\n");
        for (const Line &line : s.lines)
            out += (line.key.isEmpty() ? line.text : line.key + QLatin1Char('=') + line.value) +
                   QLatin1Char('\n');
    }
    return out.toUtf8();
}

void KelmIni::save(const QString &fileName) const
{
    // Throws, so the steps after a failed check don't run; the temporary file is then deleted by
    // its destructor while auto-removal is still on.
    const auto fail = [&fileName](const QString &reason) {
        throw Error(QStringLiteral("Não foi possível gravar o arquivo de configuração %1: %2")
                        .arg(QDir::toNativeSeparators(fileName), reason));
    };
    const QFileInfo target(fileName);
    QDir().mkpath(target.absolutePath());
    // QTemporaryFile creates its file readable and writable by the owner only.
    QTemporaryFile temp(target.absolutePath() + QStringLiteral("/.") + target.fileName() +
                        QStringLiteral(".XXXXXX"));
    if (!temp.open())
        fail(temp.errorString());
    const QByteArray bytes = toBytes();
    // The flush brings out errors of buffered writes, such as a full disk, before the old file is
    // replaced.
    if (temp.write(bytes) != bytes.size() || !temp.flush())
        fail(temp.errorString());
    temp.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    temp.close();
    const QByteArray from = QFile::encodeName(temp.fileName());
    const QByteArray to = QFile::encodeName(target.absoluteFilePath());
    // A rename works only within one file system, which is why the temporary file is created in
    // the target's own folder.
    if (std::rename(from.constData(), to.constData()) != 0)
        fail(QStringLiteral("a troca do arquivo falhou"));
    temp.setAutoRemove(false);
}

} // namespace tarvo::db
