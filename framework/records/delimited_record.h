#pragma once

// Delimited text records: fields joined by one separator ("|" for the tax-authority surveys
// and the SPED/EFD files, TAB for the offline guide), each line ended by CR LF, the whole file
// in one encoding. The positional facility's fill and cut rules give the fixed-width fields
// inside a record (`fitted`, `number`: "001234" from a Numeric FieldSpec of six).
//
//     DelimitedRecord r('|');
//     r.text(u"2"_s).number(numeric("Produto", 1, 6), 1234).text(valor);
//     DelimitedFile f(DelimitedFile::Encoding::Cp1252);
//     f.add(r);
//     f.save(path); // written under a temporary name, renamed when complete
//
// A text holding the separator, a CR or a LF would shift every field after it: it is refused
// with the field's position, never written. A writer with a per-version catalogue of records
// (SPED) builds its records with this class and keeps its counts with lineCount().

#include "framework/records/record_layout.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

class QSaveFile;

namespace tarvo::records {

class DelimitedRecord {
public:
    explicit DelimitedRecord(QChar separator) : separator_(separator) {}
    // Every field followed by the separator, the last one too ("a;b;"), as some partners'
    // files are.
    DelimitedRecord(QChar separator, bool separatorAfterEach)
        : separator_(separator), separatorAfterEach_(separatorAfterEach)
    {
    }

    // The text as it stands; refused when it holds the separator or a line break.
    DelimitedRecord &text(const QString &value);
    // The text as it stands, even holding the separator or a line break: for a layout that
    // writes values unchanged, unquoted and unescaped (an export read by people, not programs).
    DelimitedRecord &asIs(const QString &value)
    {
        fields_ << value;
        return *this;
    }
    // The text filled or cut to the field by its kind's rules (Alpha cut, Numeric zero-filled).
    // A Numeric field longer than its width is refused, as the positional builder refuses it.
    DelimitedRecord &fitted(const FieldSpec &field, const QString &value);
    // As fitted, but a text longer than its field is refused naming the field, never cut.
    DelimitedRecord &filled(const FieldSpec &field, const QString &value);
    // A non-negative number in a Numeric field ("001234"); more digits than the field: refused.
    DelimitedRecord &number(const FieldSpec &field, qint64 value);
    // The text trimmed and, when longer than `maxLength`, its first `maxLength` characters
    // (the partners' "cut, never padded" field); refused like text() when it holds the separator.
    DelimitedRecord &cut(const QString &value, int maxLength);
    // A number rounded half away from zero to `decimals` and written with all of them, `point`
    // ("." or ",") between the parts, no thousands; `dropSign` writes its absolute value. A text
    // longer than `maxLength` may lose only trailing decimal zeros (12345.00000 in ten:
    // "12345.0000"), as the value stays the same; any other overflow is refused naming the field
    // and the value (the writer adds the row).
    DelimitedRecord &decimal(double value, int decimals, int maxLength, QChar point = u'.',
                             bool dropSign = false);

    int fieldCount() const { return int(fields_.size()); }
    QChar separator() const { return separator_; }
    // The fields joined by the separator, without the line end.
    QString line() const
    {
        return separatorAfterEach_ && !fields_.isEmpty() ? fields_.join(separator_) + separator_
                                                         : fields_.join(separator_);
    }

private:
    QChar separator_;
    QStringList fields_;
    bool separatorAfterEach_ = false;
};

class DelimitedFile {
public:
    enum class Encoding {
        Cp1252, // Windows-1252; a character outside it is refused, never turned into "?"
        Utf8
    };
    explicit DelimitedFile(Encoding encoding, bool byteOrderMark = false)
        : encoding_(encoding), byteOrderMark_(byteOrderMark)
    {
    }

    void add(const DelimitedRecord &record);
    int lineCount() const { return lines_; }
    // The mark (EF BB BF, UTF-8 only) and every line with its CR LF.
    QByteArray bytes() const;
    // Writes bytes() under a temporary name beside `path`, renamed to it when complete; throws
    // Error "ERRO ao gravar o arquivo …" with the system's reason otherwise.
    void save(const QString &path) const;

private:
    Encoding encoding_;
    bool byteOrderMark_;
    int lines_ = 0;
    QByteArray body_;
};

// Who may read a file written whole.
enum class AcessoArquivo {
    Padrao,
    // Owner only (0600), for files holding passwords: the temporary file is restricted before
    // a byte is written, and only inside the program's home folder (refused elsewhere).
    SoDono,
};

// Writes `content` under a temporary name beside `path` and renames it when complete; throws
// Error "ERRO ao gravar o arquivo …" otherwise (nothing is left under `path`).
void gravaArquivoCompleto(const QString &path, const QByteArray &content,
                          AcessoArquivo acesso = AcessoArquivo::Padrao);

// A file written as it is made, for a writer of more bytes than it should hold at once: under a
// temporary name beside `path`, renamed to it by conclui(). Until then `path` keeps what it had;
// dropped unconcluded (an error or a cancel midway) nothing is left under the temporary name.
// Each megabyte written starts on its way to the disk at once, so conclui()'s sync waits only
// for the last of it, not for the whole file behind the disk's other traffic. Failures throw Error "ERRO ao gravar o arquivo …" with the system's reason, as
// gravaArquivoCompleto's do.
class ArquivoEmGravacao {
public:
    explicit ArquivoEmGravacao(const QString &path, AcessoArquivo acesso = AcessoArquivo::Padrao);
    ~ArquivoEmGravacao();
    ArquivoEmGravacao(const ArquivoEmGravacao &) = delete;
    ArquivoEmGravacao &operator=(const ArquivoEmGravacao &) = delete;

    void escreve(const char *bytes, qsizetype size);
    void escreve(const QByteArray &bytes) { escreve(bytes.constData(), bytes.size()); }
    // Puts the file under its name; nothing more is written after.
    void conclui();
    const QString &caminho() const { return path_; }

private:
    [[noreturn]] void falha();
    // Sends what was written since the last call on to the disk without waiting for it.
    void adiantaGravacao();

    QString path_;
    std::unique_ptr<QSaveFile> file_;
    qint64 gravados_ = 0; // bytes written so far
    qint64 adiantados_ = 0; // of them, sent on to the disk by adiantaGravacao()
};
// Whether the file's folder is the program's home folder or lies inside it.
bool dentroDaPastaDoPrograma(const QString &path);

} // namespace tarvo::records
