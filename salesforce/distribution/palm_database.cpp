/*
 * Converts Palm databases between the PalmDatabase structure and the big-endian bytes of a PDB
 * file, and single records between a list of values and their packed bytes. Writing lays down the
 * header, the record list, two zero bytes, the optional information blocks and then the records,
 * with offsets worked out from the sizes before the data is appended. Reading takes the same path
 * backwards and checks offsets against the file and each other before cutting bytes out. Record
 * contents stay opaque here: the caller encodes or decodes them with a field list, which must be
 * the same on both sides because the record itself names no fields. Input that does not fit raises
 * an Error with a text naming the file, field or database.
 */
#include "salesforce/distribution/palm_database.h"

#include "framework/core/cp1252.h"
#include "framework/core/errors.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QtEndian>

#include <cmath>
#include <limits>

namespace tarvo::salesforce {

namespace {

// The name's fixed width in the header, terminating zero included, so 31 bytes are left for the
// text.
constexpr int kNameBytes = 32;
// The attribute bit that marks a resource database, whose entries are laid out differently from
// the eight-byte record entries read here; readHeader refuses such a file.
constexpr quint16 kResourceDatabase = 0x0001;

// Day zero of the Palm clock. Both date conversions count from it, so a change here would shift
// every date written and read.
const QDate &palmEpoch()
{
    static const QDate epoch(1904, 1, 1);
    return epoch;
}

[[noreturn]] void refusePalmFile(const QString &source, const QString &what)
{
    throw Error(QStringLiteral("Arquivo Palm %1: %2.").arg(source, what));
}

// Appends exactly sizeof(T) bytes, so the type named at each call fixes the width in the file: 5
// as a quint16 gives 00 05, as a quint32 00 00 00 05. Callers therefore spell the type out instead
// of letting it be deduced.
template <typename T> void putBigEndian(QByteArray &out, T value)
{
    char bytes[sizeof(T)];
    qToBigEndian(value, bytes);
    out.append(bytes, qsizetype(sizeof(T)));
}

// Reads big-endian values from a byte range; the caller has checked the range is there.
template <typename T> T takeBigEndian(const QByteArray &bytes, qsizetype at)
{
    return qFromBigEndian<T>(bytes.constData() + at);
}

// Type and creator each fill exactly four header bytes. A shorter or longer code would move the
// fields after it, so it is refused rather than padded or cut.
QByteArray fourCharacters(const QByteArray &code, const QString &refusal)
{
    if (code.size() != 4)
        throw Error(refusal);
    return code;
}

// Turns the name into its 32-byte header field. The blank test uses a trimmed copy, but the name
// is stored with its spaces as given.
QByteArray nameBytes(const QString &name)
{
    if (name.trimmed().isEmpty())
        throw Error(QStringLiteral("Nome do Banco de Dados não foi informado!"));
    // A zero inside the name would end it early for readName, and a character without a cp1252
    // code has no byte to be stored as; both are refused before the conversion.
    for (QChar ch : name) {
        if (ch == QChar(u'\0') || unicodeToCp1252(ch.unicode()) < 0)
            throw Error(
                QStringLiteral("Nome do Banco de Dados %1 tem caractere inválido.").arg(name));
    }
    QByteArray bytes = toCp1252(name);
    // One byte is kept for the terminating zero.
    if (bytes.size() > kNameBytes - 1)
        throw Error(QStringLiteral("Nome do Banco de Dados %1 passa de %2 caracteres.")
                        .arg(name)
                        .arg(kNameBytes - 1));
    // Zero padding fills the field to its full width, which also supplies the terminator, since at
    // most 31 bytes are in use.
    bytes.resize(kNameBytes, '\0');
    return bytes;
}

// The order of the appends is the file format: name at 0, attributes at 32, version at 34, dates
// at 36, 40 and 44, modification number at 48, block offsets at 52 and 56, type at 60, creator at
// 64, record count at 76. readHeader and its callers use these positions as literals, so both
// sides must change together.
void writeHeader(QByteArray &out, const PalmDatabase &database)
{
    out.append(nameBytes(database.name));
    putBigEndian<quint16>(out, database.attributes);
    putBigEndian<quint16>(out, database.version);
    putBigEndian<quint32>(out, palmSecondsOf(database.creation, QStringLiteral("data de criação")));
    putBigEndian<quint32>(
        out, palmSecondsOf(database.modification, QStringLiteral("data de alteração")));
    putBigEndian<quint32>(out, palmSecondsOf(database.backup, QStringLiteral("data de cópia")));
    putBigEndian<quint32>(out, database.modificationNumber);
    // The blocks follow the record list and its two zero bytes, before the records.
    qint64 at = kPalmHeaderBytes + qint64(database.records.size()) * kPalmEntryBytes + 2;
    // An offset of 0 says the block is absent. With two records and a 4-byte application block the
    // header and list take 78 + 16 bytes, the zero bytes 2 more, so that block starts at 96 and
    // the sort block at 100.
    putBigEndian<quint32>(out, database.appInfo ? quint32(at) : 0);
    at += database.appInfo ? database.appInfo->size() : 0;
    putBigEndian<quint32>(out, database.sortInfo ? quint32(at) : 0);
    out.append(fourCharacters(database.type,
                              QStringLiteral("DatabaseType não foi corretamente informado!")));
    out.append(fourCharacters(database.creator,
                              QStringLiteral("CreatorID não foi corretamente informado!")));
    putBigEndian<quint32>(out, 0); // unique-id seed
    putBigEndian<quint32>(out, 0); // no further record list
    // The narrowing to 16 bits loses nothing because writePalmDatabase has already refused more
    // than 65535 records.
    putBigEndian<quint16>(out, quint16(database.records.size()));
}

QString readName(const QByteArray &bytes, const QString &source)
{
    // The search stops at the name's own 32 bytes; otherwise a missing terminator would let the
    // name run on into the attributes and dates.
    const qsizetype end = bytes.left(kNameBytes).indexOf('\0');
    if (end < 0)
        refusePalmFile(source, QStringLiteral("nome do banco sem o zero final nos 32 bytes"));
    return fromCp1252(bytes.left(end));
}

void readHeader(const QByteArray &bytes, const QString &source, PalmDatabase &database)
{
    // Checked first because takeBigEndian does no bounds check, and the reads below, as well as
    // the caller's read of the count at 76, rely on a whole header.
    if (bytes.size() < kPalmHeaderBytes)
        refusePalmFile(source, QStringLiteral("cabeçalho incompleto (%1 bytes; são %2)")
                                   .arg(bytes.size())
                                   .arg(kPalmHeaderBytes));
    database.name = readName(bytes, source);
    database.attributes = takeBigEndian<quint16>(bytes, 32);
    if (database.attributes & kResourceDatabase)
        refusePalmFile(source, QStringLiteral("é um banco de recursos, não de registros"));
    database.version = takeBigEndian<quint16>(bytes, 34);
    database.creation = dateTimeOfPalmSeconds(takeBigEndian<quint32>(bytes, 36));
    database.modification = dateTimeOfPalmSeconds(takeBigEndian<quint32>(bytes, 40));
    database.backup = dateTimeOfPalmSeconds(takeBigEndian<quint32>(bytes, 44));
    database.modificationNumber = takeBigEndian<quint32>(bytes, 48);
    database.type = bytes.mid(60, 4);
    database.creator = bytes.mid(64, 4);
    // A non-zero value here points to a further record list. Reading on would return only the
    // records of the first one, so the file is refused.
    if (takeBigEndian<quint32>(bytes, 72) != 0)
        refusePalmFile(source, QStringLiteral("lista de registros encadeada não é lida"));
}

// The records lie between the end of the record list and the end of the file, in the order of
// their entries; each one ends where the next begins.
QList<quint32> readOffsets(const QByteArray &bytes, const QString &source, qsizetype listEnd,
                           int count)
{
    // Returns offsets that never decrease and lie between the list's end and the file's size,
    // which keeps every later length from being negative. The caller has checked that the whole
    // list is in the file.
    QList<quint32> offsets;
    offsets.reserve(count);
    for (int i = 0; i < count; ++i) {
        const quint32 offset =
            takeBigEndian<quint32>(bytes, kPalmHeaderBytes + qsizetype(i) * kPalmEntryBytes);
        // An offset equal to the file size passes: it belongs to an empty record at the end of the
        // file.
        if (offset < listEnd || offset > quint64(bytes.size()))
            refusePalmFile(
                source, QStringLiteral("posição %1 do registro %2 fora dos registros (de %3 a %4)")
                            .arg(offset)
                            .arg(i + 1)
                            .arg(listEnd)
                            .arg(bytes.size()));
        // Equal neighbours are allowed and mean that the earlier record is empty; only a step
        // backwards is refused.
        if (!offsets.isEmpty() && offset < offsets.constLast())
            refusePalmFile(source,
                           QStringLiteral("posição %1 do registro %2 antes da do registro %3")
                               .arg(offset)
                               .arg(i + 1)
                               .arg(i));
        offsets.append(offset);
    }
    return offsets;
}

// A first, coarse test against the file size, made before the record offsets are known.
// readInfoBlocks later applies the tighter bounds that depend on the first record.
void checkInfoBlock(const QByteArray &bytes, const QString &source, qsizetype at,
                    const QString &what)
{
    const quint32 offset = takeBigEndian<quint32>(bytes, at);
    if (offset != 0 && offset > quint64(bytes.size()))
        refusePalmFile(
            source, QStringLiteral("posição %1 do bloco %2 fora do arquivo").arg(offset).arg(what));
}

// The blocks lie after the record list and before the first record, the sort-info block
// after the application-info one; each ends where the next thing begins.
void readInfoBlocks(const QByteArray &bytes, const QString &source, qsizetype listEnd,
                    qsizetype recordsStart, PalmDatabase &database)
{
    const quint32 app = takeBigEndian<quint32>(bytes, 52);
    const quint32 sort = takeBigEndian<quint32>(bytes, 56);
    const auto check = [&](quint32 offset, qsizetype end, const QString &what) {
        if (offset < listEnd || offset > end)
            refusePalmFile(source, QStringLiteral("posição %1 do bloco %2 fora de %3 a %4")
                                       .arg(offset)
                                       .arg(what)
                                       .arg(listEnd)
                                       .arg(end));
    };
    // The sort block is handled on its own offset, and that offset then serves as the end of the
    // application block. With blocks at 96 and 100 and the first record at 120, the application
    // block gets 4 bytes and the sort block 20.
    if (sort != 0) {
        check(sort, recordsStart, QStringLiteral("de ordenação"));
        database.sortInfo = bytes.mid(sort, recordsStart - sort);
    }
    // An offset of 0 leaves the optional unset, which is distinct from a block that is present but
    // empty.
    if (app != 0) {
        const qsizetype end = sort != 0 ? qsizetype(sort) : recordsStart;
        check(app, end, QStringLiteral("de informações"));
        database.appInfo = bytes.mid(app, end - app);
    }
}

// Numbers in refusals in plain digits ("5000000000", not "5e+09").
QString valueText(const QVariant &value)
{
    if (value.metaType().id() == QMetaType::Double)
        return QString::number(value.toDouble(), 'f', QLocale::FloatingPointShortest);
    return value.toString();
}

// Null becomes 0, and anything else must convert to a whole number in range: 12.5 is refused, and
// so is 40000 for a 16-bit field. Going through double costs no precision, since it holds every
// 32-bit integer exactly; the limits would no longer compare exactly for 64-bit fields.
qint64 integerOf(const QVariant &value, const PalmField &field, qint64 low, qint64 high)
{
    if (!value.isValid() || value.isNull())
        return 0;
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok || !std::isfinite(number) || number != std::trunc(number) || number < double(low) ||
        number > double(high))
        throw Error(QStringLiteral("Campo %1: o valor %2 não cabe num inteiro de %3 bits.")
                        .arg(field.name, valueText(value))
                        .arg(field.type == PalmFieldType::Int16 ? 16 : 32));
    return qint64(number);
}

// Null becomes 0.0, so a decoded record cannot tell a missing number from a real zero.
double doubleOf(const QVariant &value, const PalmField &field)
{
    if (!value.isValid() || value.isNull())
        return 0.0;
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok)
        throw Error(
            QStringLiteral("Campo %1: o valor %2 não é número.").arg(field.name, value.toString()));
    return number;
}

// Accepts only date and date-time variants; text that looks like a date is refused instead of
// parsed. Null gives an invalid moment, which palmSecondsOf then stores as 0.
QDateTime dateTimeOf(const QVariant &value, const PalmField &field)
{
    if (!value.isValid() || value.isNull())
        return {};
    if (value.metaType().id() == QMetaType::QDate)
        return value.toDate().startOfDay();
    if (value.metaType().id() != QMetaType::QDateTime)
        throw Error(
            QStringLiteral("Campo %1: o valor %2 não é data.").arg(field.name, value.toString()));
    return value.toDateTime();
}

// The text is cut to maxLength before its characters are checked, so one that cannot be stored
// raises an error only if it falls within the part kept. The terminator comes on top of maxLength,
// and null is written as the terminator alone.
QByteArray textOf(const QVariant &value, const PalmField &field)
{
    const QString text = (value.isValid() && !value.isNull()) ? value.toString() : QString();
    const QString cut = text.left(field.maxLength);
    for (QChar ch : cut) {
        if (ch == QChar(u'\0') || unicodeToCp1252(ch.unicode()) < 0)
            throw Error(QStringLiteral("Campo %1: o caractere %2 não é gravado no handheld.")
                            .arg(field.name, QString(ch)));
    }
    QByteArray bytes = toCp1252(cut);
    bytes.append('\0');
    return bytes;
}

// Appends one field with no padding or alignment before it. The range given to integerOf must
// match the width written, because the cast after it would otherwise drop high bits silently.
void encodeField(QByteArray &out, const PalmField &field, const QVariant &value)
{
    switch (field.type) {
    case PalmFieldType::Int16:
        putBigEndian<qint16>(out, qint16(integerOf(value, field, std::numeric_limits<qint16>::min(),
                                                   std::numeric_limits<qint16>::max())));
        return;
    case PalmFieldType::Int32:
        putBigEndian<qint32>(out, qint32(integerOf(value, field, std::numeric_limits<qint32>::min(),
                                                   std::numeric_limits<qint32>::max())));
        return;
    case PalmFieldType::Double:
        putBigEndian<double>(out, doubleOf(value, field));
        return;
    case PalmFieldType::DateTime:
        putBigEndian<quint32>(out, palmSecondsOf(dateTimeOf(value, field), field.name));
        return;
    case PalmFieldType::String:
        out.append(textOf(value, field));
        return;
    }
}

// Must agree with the widths encodeField writes. Strings have no fixed size and give 0;
// decodeField deals with them before asking.
int fixedBytes(PalmFieldType type)
{
    switch (type) {
    case PalmFieldType::Int16:
        return 2;
    case PalmFieldType::Int32:
    case PalmFieldType::DateTime:
        return 4;
    case PalmFieldType::Double:
        return 8;
    case PalmFieldType::String:
        break;
    }
    return 0;
}

[[noreturn]] void refuseField(const PalmField &field, const QString &what)
{
    throw Error(QStringLiteral("Registro Palm: campo %1 %2.").arg(field.name, what));
}

// Reads one field starting at `at` and moves `at` past it, so the fields have to be decoded in the
// order they were encoded.
QVariant decodeField(const PalmField &field, const QByteArray &record, qsizetype &at)
{
    if (field.type == PalmFieldType::String) {
        // The text ends at the first zero from here on, which is why textOf refuses zeros inside a
        // text. The zero is skipped but not returned.
        const qsizetype end = record.indexOf('\0', at);
        if (end < 0)
            refuseField(field, QStringLiteral("sem o zero final do texto"));
        const QString text = fromCp1252(record.mid(at, end - at));
        at = end + 1;
        return text;
    }
    const int size = fixedBytes(field.type);
    // Tests the bytes left before any is read, since takeBigEndian would otherwise run past the
    // record's end.
    if (record.size() - at < size)
        refuseField(
            field, QStringLiteral("incompleto (faltam %1 bytes)").arg(size - (record.size() - at)));
    const qsizetype from = at;
    at += size;
    switch (field.type) {
    case PalmFieldType::Int16:
        // Widened to 32 bits so that the variant holds an ordinary int for both integer kinds.
        return qint32(takeBigEndian<qint16>(record, from));
    case PalmFieldType::Int32:
        return takeBigEndian<qint32>(record, from);
    case PalmFieldType::Double:
        return takeBigEndian<double>(record, from);
    // Only DateTime gets here, as strings returned earlier; a stored 0 comes back as an invalid
    // date-time.
    default:
        return dateTimeOfPalmSeconds(takeBigEndian<quint32>(record, from));
    }
}

} // namespace

// Counts from the moment's own calendar date and clock time, with no time zone conversion and
// fractions of a second dropped. 2 January 1904 at 01:00 gives 86400 + 3600 = 90000. Invalid
// moments and dates before the epoch give 0, the same value as midnight of the epoch day itself.
quint32 palmSecondsOf(const QDateTime &moment, const QString &field)
{
    if (!moment.isValid() || moment.date() < palmEpoch())
        return 0;
    const QTime time = moment.time();
    // daysTo returns 64 bits, so the sum can exceed the 32-bit range and still be compared below.
    // The last moment that fits is 6 February 2040 at 06:28:15.
    const qint64 seconds = palmEpoch().daysTo(moment.date()) * 86400 + time.hour() * 3600 +
                           time.minute() * 60 + time.second();
    if (seconds > qint64(std::numeric_limits<quint32>::max()))
        throw Error(QStringLiteral("Campo %1: a data %2 passa da última que o Palm grava.")
                        .arg(field, moment.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"))));
    return quint32(seconds);
}

// The reverse of palmSecondsOf: 90000 splits into 1 day and 3600 seconds, giving 2 January 1904 at
// 01:00. Zero means no date and comes back invalid.
QDateTime dateTimeOfPalmSeconds(quint32 seconds)
{
    if (seconds == 0)
        return {};
    const QDate date = palmEpoch().addDays(qint64(seconds / 86400));
    return QDateTime(date, QTime(0, 0).addSecs(int(seconds % 86400)));
}

// Builds the whole file in memory. The offsets depend only on sizes, so the list can be written
// before the data, provided the parts are then appended in the order used for the sums.
QByteArray writePalmDatabase(const PalmDatabase &database)
{
    if (database.records.size() > std::numeric_limits<quint16>::max())
        throw Error(QStringLiteral("Banco Palm %1: %2 registros passam do máximo de %3.")
                        .arg(database.name)
                        .arg(database.records.size())
                        .arg(std::numeric_limits<quint16>::max()));
    QByteArray out;
    writeHeader(out, database);
    qint64 offset = kPalmHeaderBytes + qint64(database.records.size()) * kPalmEntryBytes + 2 +
                    (database.appInfo ? database.appInfo->size() : 0) +
                    (database.sortInfo ? database.sortInfo->size() : 0);
    // Each entry holds the running start of its record. For two records of 10 and 5 bytes without
    // information blocks the first starts at 78 + 16 + 2 = 96 and the second at 106, and the file
    // ends at 111.
    for (qsizetype i = 0; i < database.records.size(); ++i) {
        if (offset > qint64(std::numeric_limits<quint32>::max()))
            throw Error(QStringLiteral("Banco Palm %1 passa de 4 GB.").arg(database.name));
        putBigEndian<quint32>(out, quint32(offset));
        // The attribute bits, then the unique id: the record's place, from 1.
        putBigEndian<quint32>(out, quint32(database.attributesOf(i) & 0xF0u) << 24 |
                                       (quint32(i + 1) & 0x00FFFFFFu));
        offset += database.records.at(i).size();
    }
    // These two bytes are the "+ 2" in both offset calculations; dropping them here alone would
    // leave every offset two bytes too far.
    out.append(2, '\0');
    if (database.appInfo)
        out.append(*database.appInfo);
    if (database.sortInfo)
        out.append(*database.sortInfo);
    for (const QByteArray &record : database.records)
        out.append(record);
    return out;
}

// The order of the checks matters: the size limit, then the header that holds the count, then the
// list's length, and only then the entries and the data they point to. `source` serves only to
// name the file in refusals.
PalmDatabase readPalmDatabase(const QByteArray &bytes, const QString &source,
                              const PalmReadLimits &limits)
{
    if (bytes.size() > limits.maxFileBytes)
        refusePalmFile(source, QStringLiteral("%1 bytes passam do limite de %2")
                                   .arg(bytes.size())
                                   .arg(limits.maxFileBytes));
    PalmDatabase database;
    readHeader(bytes, source, database);
    const int count = takeBigEndian<quint16>(bytes, 76);
    const qsizetype listEnd = kPalmHeaderBytes + qsizetype(count) * kPalmEntryBytes;
    // The count comes from the file, so the list it implies must fit before readOffsets reads any
    // entry. A full 65535 records need 524280 bytes of list alone.
    if (listEnd > bytes.size())
        refusePalmFile(source, QStringLiteral("%1 registros não cabem no arquivo de %2 bytes")
                                   .arg(count)
                                   .arg(bytes.size()));
    checkInfoBlock(bytes, source, 52, QStringLiteral("de informações"));
    checkInfoBlock(bytes, source, 56, QStringLiteral("de ordenação"));
    const QList<quint32> offsets = readOffsets(bytes, source, listEnd, count);
    // Without records the blocks may extend to the end of the file.
    readInfoBlocks(bytes, source, listEnd, offsets.isEmpty() ? bytes.size() : offsets.first(),
                   database);
    database.records.reserve(count);
    database.recordAttributes.reserve(count);
    for (int i = 0; i < count; ++i) {
        // The file stores no record lengths: each record ends at the next offset and the last one
        // at the end of the file, so trailing bytes become part of the last record.
        const qsizetype end = i + 1 < count ? qsizetype(offsets.at(i + 1)) : bytes.size();
        database.records.append(bytes.mid(offsets.at(i), end - offsets.at(i)));
        // Byte 4 of an entry is the top byte of its second word, where the writer puts the
        // attribute bits: 0x40000003 gives 0x40. The unique id in the other three bytes is not
        // kept, so writing the database again numbers the records from 1.
        database.recordAttributes.append(
            quint8(bytes.at(kPalmHeaderBytes + qsizetype(i) * kPalmEntryBytes + 4)) & 0xF0u);
    }
    return database;
}

// The path is checked first, then the bytes are built, and only then is the file touched, so a
// database that cannot be encoded fails with its own error and nothing is written.
void writePalmDatabaseFile(const QString &path, const PalmDatabase &database,
                           records::AcessoArquivo acesso)
{
    if (QFileInfo(path).path().isEmpty())
        throw Error(QStringLiteral("Diretório não foi informado!"));
    // A path ending in a slash has a folder but an empty file name, and stops here.
    if (QFileInfo(path).fileName().isEmpty())
        throw Error(QStringLiteral("Nome do Arquivo PDB não foi informado!"));
    const QByteArray bytes = writePalmDatabase(database);
    // This call stands outside the try so that its refusal reaches the caller with its own text
    // instead of the general one below.
    if (acesso == records::AcessoArquivo::SoDono && !records::dentroDaPastaDoPrograma(path))
        records::gravaArquivoCompleto(path, bytes, acesso); // refuses, naming the folder
    try {
        records::gravaArquivoCompleto(path, bytes, acesso);
    } catch (const Error &) {
        throw Error(QStringLiteral("Não é possível criar o arquivo PDB!"));
    }
}

PalmDatabase readPalmDatabaseFile(const QString &path, const PalmReadLimits &limits)
{
    // Refusals name the file without its folder.
    const QString name = QFileInfo(path).fileName();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        refusePalmFile(name, QStringLiteral("não abre (%1)").arg(file.errorString()));
    // At most one byte past the cap: a device or pipe reports no size.
    const QByteArray bytes = file.read(limits.maxFileBytes + 1);
    // Both sizes are tested because either can be the one that shows the excess: the reported size
    // for an ordinary file, the bytes actually read where no size is reported. The larger goes
    // into the message.
    if (file.size() > limits.maxFileBytes || bytes.size() > limits.maxFileBytes)
        refusePalmFile(name, QStringLiteral("%1 bytes passam do limite de %2")
                                 .arg(qMax(file.size(), qint64(bytes.size())))
                                 .arg(limits.maxFileBytes));
    return readPalmDatabase(bytes, name, limits);
}

// Packs the values in field order, pairing them by position. An Int16 of 5 followed by the text
// "AB" gives the five bytes 00 05 41 42 00.
QByteArray encodePalmRecord(const QList<PalmField> &fields, const QVariantList &values)
{
    if (values.size() != fields.size())
        throw Error(QStringLiteral("Registro Palm com %1 valores para %2 campos.")
                        .arg(values.size())
                        .arg(fields.size()));
    QByteArray out;
    for (qsizetype i = 0; i < fields.size(); ++i)
        encodeField(out, fields.at(i), values.at(i));
    return out;
}

// Returns one value per field, in the order of the list, which has to match the one used for
// encoding.
QVariantList decodePalmRecord(const QList<PalmField> &fields, const QByteArray &record)
{
    QVariantList values;
    values.reserve(fields.size());
    qsizetype at = 0;
    for (const PalmField &field : fields)
        values.append(decodeField(field, record, at));
    // Every byte has to be used up. Leftovers show that the field list does not match the record,
    // even when each field by itself could be read.
    if (at != record.size())
        throw Error(
            QStringLiteral("Registro Palm: sobram %1 bytes após o campo %2.")
                .arg(record.size() - at)
                .arg(fields.isEmpty() ? QStringLiteral("(nenhum)") : fields.constLast().name));
    return values;
}

} // namespace tarvo::salesforce
