#pragma once

// The INI text of the connection settings file: "[SECTION]" lines and "KEY=value" lines.
// Names are matched without regard to letter case and values are read as the older versions
// read them (surrounding blanks and one pair of enclosing quotes dropped), so files those
// versions wrote keep working. Lines the program does not know are kept as they are.
//
// Files of older versions are in Windows-1252; a file that is not valid UTF-8 is read as such.
// Files are written in UTF-8.

#include <QList>
#include <QString>

#include <optional>

namespace tarvo::db {

class KelmIni {
public:
    // An empty document when the file does not exist; throws Error when it cannot be read.
    static KelmIni load(const QString &fileName);
    static KelmIni parse(const QByteArray &bytes);

    // Every line a section, a key=value line, a comment (";" or "#") or blank, with no control
    // characters: false for a file damaged or not a settings file at all.
    bool wellFormed() const;
    bool hasSection(const QString &section) const;

    std::optional<QString> value(const QString &section, const QString &key) const;
    QString readString(const QString &section, const QString &key,
                       const QString &defaultValue) const;
    // A whole decimal number (optional sign); anything else gives the default.
    int readInteger(const QString &section, const QString &key, int defaultValue) const;
    // The integer reading, non-zero meaning true.
    bool readBool(const QString &section, const QString &key, bool defaultValue) const;

    // Replaces the value, adding the key (and the section) when missing.
    void setValue(const QString &section, const QString &key, const QString &value);
    void setInteger(const QString &section, const QString &key, int value);
    void setBool(const QString &section, const QString &key, bool value); // "1" / "0"

    QByteArray toBytes() const;
    // Writes owner-only (0600) to a temporary file beside it and renames that over the file
    // when complete, so a reader never sees half a file. Throws Error when it cannot.
    void save(const QString &fileName) const;

private:
    struct Line {
        QString text; // the line as read, for lines that are not key=value
        QString key;  // empty for other lines
        QString value;
    };
    struct Section {
        QString name; // empty for the lines before the first section
        QList<Line> lines;
    };

    Section *findSection(const QString &name);
    const Section *findSection(const QString &name) const;

    QList<Section> sections_;
};

} // namespace tarvo::db
