/*
 * Reads and writes the JSON array of window layouts that all customised windows share. Each change
 * reads the whole array, alters one window's entry and writes everything back, so the other
 * entries survive. A missing or blank file counts as no layouts, while a malformed one throws,
 * which stops a save before it can overwrite content that could not be read. Writing goes through
 * a temporary file renamed over the old one.
 */
#include "layout/ry_focus_layout_file.h"

#include "framework/core/app_home.h"
#include "framework/core/cp1252.h"
#include "framework/core/errors.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>

#include <filesystem>

namespace tarvo::layout {

namespace {

QString decode(const QByteArray &bytes)
{
    // Stateless makes a sequence cut off at the end count as an error instead of being held for a
    // next call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The conversion happens in this assignment, so hasError means something only after it. A
    // Windows-1252 "ã" is the single byte E3, which is not valid UTF-8 before a plain letter, and
    // so leads to the fallback.
    QString text = utf8(bytes);
    if (utf8.hasError())
        return fromCp1252(bytes);
    return text;
}

QByteArray escapedAscii(const QString &json)
{
    QByteArray out;
    out.reserve(json.size() + 1);
    for (QChar c : json) {
        if (c.unicode() < 0x80)
            out.append(char(c.unicode()));
        else
            out.append(QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toLatin1());
    }
    return out;
}

} // namespace

QString TRyFocusLayoutFile::DefaultFileName()
{
    return homePath(QStringLiteral("layout_tela.json"));
}

std::optional<QJsonArray> TRyFocusLayoutFile::ReadArray(const QString &fileName)
{
    QFile file(fileName);
    if (!file.exists())
        return std::nullopt;
    if (file.size() > kMaxFileSize)
        throw Error(QStringLiteral("O arquivo de layout \"%1\" é grande demais.").arg(fileName));
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Não foi possível ler o arquivo de layout \"%1\": %2")
                        .arg(fileName, file.errorString()));
    // The limit on the read keeps memory bounded even if the file grows after the size test.
    const QByteArray bytes = file.read(kMaxFileSize + 1);
    const QString text = decode(bytes);
    if (text.trimmed().isEmpty())
        return std::nullopt;
    QJsonParseError error{};
    // fromJson accepts only UTF-8, so text decoded from Windows-1252 has to be encoded again.
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        throw Error(QStringLiteral("O arquivo de layout \"%1\" não é válido: %2")
                        .arg(fileName, error.error != QJsonParseError::NoError
                                           ? error.errorString()
                                           : QStringLiteral("não é uma lista")));
    return document.array();
}

int TRyFocusLayoutFile::IndexOfComponent(const QJsonArray &array, const QString &name)
{
    for (qsizetype i = 0; i < array.size(); ++i) {
        // An element that is not an object, or has no such key, yields no string and is passed
        // over; the version object is skipped this way.
        const QJsonValue value = array.at(i).toObject().value(QStringLiteral("component_name"));
        if (value.isString() && value.toString().toUpper() == name.toUpper())
            return int(i);
    }
    return -1;
}

int TRyFocusLayoutFile::IndexOfVersion(const QJsonArray &array)
{
    for (qsizetype i = 0; i < array.size(); ++i) {
        const QJsonObject object = array.at(i).toObject();
        // Keys are walked one by one because a lookup in QJsonObject is case-sensitive.
        for (auto it = object.begin(); it != object.end(); ++it)
            if (it.key().compare(QLatin1String("version_file"), Qt::CaseInsensitive) == 0)
                return int(i);
    }
    return -1;
}

std::unique_ptr<TRyFocusRTTIComponent> TRyFocusLayoutFile::LoadComponent(
    const QString &fileName, const QString &windowName)
{
    const std::optional<QJsonArray> array = ReadArray(fileName);
    if (!array)
        return nullptr;
    // One element of the wrong kind refuses the whole file, even when the wanted window's entry is
    // sound.
    for (const QJsonValue &element : *array) {
        if (!element.isObject())
            throw Error(QStringLiteral("O arquivo de layout \"%1\" não é válido: elemento que "
                                       "não é objeto.")
                            .arg(fileName));
    }
    const int index = IndexOfComponent(*array, windowName);
    if (index < 0)
        return nullptr;
    return TRyFocusRTTIComponent::CreateFromJSON(array->at(index).toObject());
}

void TRyFocusLayoutFile::SaveComponent(const QString &fileName, const TRyFocusRTTIComponent &model)
{
    QJsonArray array = ReadArray(fileName).value_or(QJsonArray());
    if (IndexOfVersion(array) < 0) {
        QJsonObject version;
        version.insert(QStringLiteral("version_file"), 1);
        array.prepend(version);
    }
    // Searched only after the version object is in place: prepending moves an entry from 0 to 1,
    // and an index taken earlier would replace the wrong element.
    const int index = IndexOfComponent(array, model.name());
    if (index >= 0)
        array.replace(index, model.ToJSON());
    else
        array.append(model.ToJSON());
    WriteArray(fileName, array);
}

void TRyFocusLayoutFile::RemoveComponent(const QString &fileName, const QString &windowName)
{
    std::optional<QJsonArray> array = ReadArray(fileName);
    if (!array)
        return;
    // With no entry to remove the file is not rewritten.
    const int index = IndexOfComponent(*array, windowName);
    if (index < 0)
        return;
    array->removeAt(index);
    WriteArray(fileName, *array);
}

QByteArray TRyFocusLayoutFile::FileText(const QJsonArray &array)
{
    const QByteArray utf8 = QJsonDocument(array).toJson(QJsonDocument::Compact);
    return escapedAscii(QString::fromUtf8(utf8)) + '\n';
}

void TRyFocusLayoutFile::WriteArray(const QString &fileName, const QJsonArray &array)
{
    // Written whole under a temporary name, then renamed over the old file: a failure while
    // writing leaves the old layouts as they were.
    const QString temporary = fileName + QStringLiteral(".tmp");
    const QByteArray text = FileText(array);
    QFile file(temporary);
    // A write shorter than the text counts as a failure, and flush brings out errors of data still
    // in the buffer before the old file is replaced.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size() ||
        !file.flush()) {
        // Taken before the file is closed, which can reset the error text.
        const QString reason = file.errorString();
        file.close();
        if (QFileInfo(temporary).isFile())
            QFile::remove(temporary);
        throw Error(QStringLiteral("Não foi possível gravar o arquivo de layout \"%1\": %2")
                        .arg(fileName, reason));
    }
    // Anyone able to write this file could enable any control: owner only, as the folder.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.close();
    // Applies to whichever folder holds fileName, also when a caller chose the path. On Unix the
    // owner needs the execute right to enter the folder.
    QFile::setPermissions(QFileInfo(fileName).absolutePath(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                              QFileDevice::ExeOwner);
    std::error_code error;
    // Unlike QFile::rename, this replaces an existing file. The temporary file lies in the same
    // folder, as a rename cannot cross file systems.
    std::filesystem::rename(QFile::encodeName(temporary).toStdString(),
                            QFile::encodeName(fileName).toStdString(), error);
    if (error) {
        QFile::remove(temporary);
        throw Error(QStringLiteral("Não foi possível gravar o arquivo de layout \"%1\": %2")
                        .arg(fileName, QString::fromStdString(error.message())));
    }
}

} // namespace tarvo::layout
