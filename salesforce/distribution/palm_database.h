#pragma once

// Palm OS record databases (.pdb), the files Palm handhelds exchange with the office: a 78-byte
// header, one 8-byte entry per record, two zero bytes, then the records. Integers are
// big-endian and dates are seconds since 1904-01-01 00:00 of the local clock. A record is its
// fields one after the other, with no names or separators; texts are Windows-1252 ending in a
// zero byte. Files from outside are read within a size cap and refused, naming what is wrong,
// when any offset, count or field does not fit the bytes.

#include "framework/records/delimited_record.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace tarvo::salesforce {

enum class PalmFieldType { Int16, Int32, Double, DateTime, String };

struct PalmField {
    QString name;
    PalmFieldType type = PalmFieldType::Int32;
    // Texts longer than this are cut before they are written, as the handhelds expect.
    int maxLength = 100;
};

struct PalmDatabase {
    QString name;
    QByteArray type;    // four characters, e.g. "U013"
    QByteArray creator; // four characters, e.g. "RyS1"
    quint16 attributes = 0;
    quint16 version = 0;
    QDateTime creation;
    QDateTime modification;
    QDateTime backup;
    quint32 modificationNumber = 0;
    // The application-info and sort-info blocks, when the database has them (a block may be
    // announced and empty).
    std::optional<QByteArray> appInfo;
    std::optional<QByteArray> sortInfo;
    QList<QByteArray> records;
    // The attribute bits of each record (0x80 deleted, 0x40 dirty, 0x20 busy, 0x10 secret);
    // empty: none on any record.
    QList<quint8> recordAttributes;

    quint8 attributesOf(qsizetype record) const
    {
        return record < recordAttributes.size() ? recordAttributes.at(record) : quint8(0);
    }
};

struct PalmReadLimits {
    qint64 maxFileBytes = 32 * 1024 * 1024;
};

inline constexpr int kPalmHeaderBytes = 78;
inline constexpr int kPalmEntryBytes = 8;

// Seconds since 1904-01-01 00:00 of the date-time's own fields; 0 for an empty date or one
// before 1904. Throws tarvo::Error naming `field` when the date is past what 32 bits hold.
quint32 palmSecondsOf(const QDateTime &moment, const QString &field);
// The date-time of a count of seconds; an empty one for 0.
QDateTime dateTimeOfPalmSeconds(quint32 seconds);

// The whole file. Refuses (tarvo::Error) a name that is empty or longer than 31 bytes, and a
// type or creator that is not four characters.
QByteArray writePalmDatabase(const PalmDatabase &database);
// Reads a file's bytes; `source` names the file in the refusals.
PalmDatabase readPalmDatabase(const QByteArray &bytes, const QString &source,
                              const PalmReadLimits &limits = {});

// Written whole through a temporary name; an existing file is replaced. A file holding
// passwords is written owner-only (records::AcessoArquivo::SoDono).
void writePalmDatabaseFile(const QString &path, const PalmDatabase &database,
                           records::AcessoArquivo acesso = records::AcessoArquivo::Padrao);
// Refuses a file past the size cap before reading it.
PalmDatabase readPalmDatabaseFile(const QString &path, const PalmReadLimits &limits = {});

// One record from values in the fields' order: an empty value is written as 0, 0.0, date 0 or
// the empty text. Refuses, naming the field, a value that is no number, a number past its
// type's range, a text with a character Windows-1252 lacks or with a zero character.
QByteArray encodePalmRecord(const QList<PalmField> &fields, const QVariantList &values);
// The values of a record: qint32 for the integers, double, QDateTime (empty for 0) and
// QString. Refuses, naming the field, a record that ends inside a field or has bytes left
// after the last one.
QVariantList decodePalmRecord(const QList<PalmField> &fields, const QByteArray &record);

} // namespace tarvo::salesforce
