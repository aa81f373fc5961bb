/*
 * Builds separator-joined lines in memory and puts finished files under their name in one step.
 * The field builders here end in text(), which refuses a separator or line break before anything
 * is appended, so a thrown Error leaves the record as it was. DelimitedFile::add() encodes each
 * record's line into one growing body, and save() hands those bytes to ArquivoEmGravacao. That
 * class can also be fed piece by piece: escreve() any number of times, then conclui() once,
 * without which the target path is not touched.
 */
#include "framework/records/delimited_record.h"

#include "framework/core/cp1252.h"
#include "framework/core/app_home.h"
#include "framework/core/decimal_text.h"
#include "framework/core/errors.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

#ifdef __linux__
#include <fcntl.h>
#endif

namespace tarvo::records {

namespace {

using namespace Qt::StringLiterals;

QString fieldLabel(const FieldSpec &field)
{
    return QString::fromLatin1(field.name.data(), qsizetype(field.name.size()));
}

} // namespace

DelimitedRecord &DelimitedRecord::text(const QString &value)
{
    // Checked before the append, so size() + 1 is the refused field's position counted from one.
    if (value.contains(separator_) || value.contains(u'\r') || value.contains(u'\n'))
        throw Error(QStringLiteral("O campo %1 do registro contém o separador ou uma quebra de "
                                   "linha: \"%2\".")
                        .arg(fields_.size() + 1)
                        .arg(value));
    fields_ << value;
    return *this;
}

// Fill and cut come after the Numeric checks, so only a field of another kind can lose characters
// here. An empty Numeric value passes both checks and comes out as fill alone.
DelimitedRecord &DelimitedRecord::fitted(const FieldSpec &field, const QString &value)
{
    if (field.kind == FieldKind::Numeric) {
        for (QChar c : value)
            if (!c.isDigit())
                throw Error(QStringLiteral("O campo %1 aceita apenas dígitos (\"%2\").")
                                .arg(fieldLabel(field), value));
        // a number cut to its field would be another number
        if (value.size() > field.length)
            throw Error(QStringLiteral("O valor %1 não cabe no campo %2 de %3 dígitos.")
                            .arg(value, fieldLabel(field))
                            .arg(field.length));
    }
    // Fill and cut by characters: a delimited field counts characters, not bytes.
    QString out = value;
    if (out.size() >= field.length) {
        out.truncate(field.length);
    } else {
        // "1234" in a right-aligned field of six filled with '0' gets a pad of two and becomes
        // "001234".
        const QString pad(field.length - out.size(), QChar::fromLatin1(field.fill));
        out = field.rightAligned ? pad + out : out + pad;
    }
    return text(out);
}

DelimitedRecord &DelimitedRecord::filled(const FieldSpec &field, const QString &value)
{
    // The length is taken before any trimming, so trailing blanks count towards the limit.
    if (value.size() > field.length)
        throw Error(QStringLiteral("O valor \"%1\" não cabe no campo %2 de %3 posições.")
                        .arg(value, fieldLabel(field))
                        .arg(field.length));
    return fitted(field, value);
}

DelimitedRecord &DelimitedRecord::number(const FieldSpec &field, qint64 value)
{
    if (field.kind != FieldKind::Numeric)
        throw Error(QStringLiteral("O campo %1 não é numérico.").arg(fieldLabel(field)));
    // Without this test the minus sign would reach fitted() and be refused there as a non-digit,
    // hiding the real reason.
    if (value < 0)
        throw Error(QStringLiteral("Valor negativo no campo %1.").arg(fieldLabel(field)));
    return fitted(field, QString::number(value));
}

DelimitedRecord &DelimitedRecord::cut(const QString &value, int maxLength)
{
    // Blanks go before the cut, so leading ones do not use up the width; the cut itself may still
    // end on a blank: "AB CD" at three gives "AB ".
    return text(value.trimmed().left(maxLength));
}

static QString fittedDecimalText(double value, int decimals, int maxLength, QChar point, bool dropSign)
{
    const DecimalParts parts = roundedDecimal(value, decimals);
    // An empty integer part stands for zero, and all_of is true for an empty fraction. So -0.004
    // at two decimals is written "0.00", without a minus sign.
    const bool zero = parts.integer.isEmpty()
                      && std::all_of(parts.fraction.begin(), parts.fraction.end(),
                                     [](QChar c) { return c == u'0'; });
    QString out = (parts.negative && !dropSign && !zero) ? QStringLiteral("-") : QString();
    out += parts.integer.isEmpty() ? QStringLiteral("0") : parts.integer;
    QString fraction = parts.fraction;
    // The 1 counts the decimal point, which goes with the last fraction digit. In three positions
    // 1.50 becomes "1.5" and 100.00 becomes "100", while 1.25 stops at its 5 and is refused below.
    while (out.size() + (fraction.isEmpty() ? 0 : 1 + fraction.size()) > maxLength
           && fraction.endsWith(u'0'))
        fraction.chop(1);
    if (!fraction.isEmpty())
        out += point + fraction;
    if (out.size() > maxLength)
        throw Error(QStringLiteral("O valor %1 não cabe em %2 posições.")
                        .arg(out).arg(maxLength));
    return out;
}

DelimitedRecord &DelimitedRecord::decimal(double value, int decimals, int maxLength, QChar point,
                                          bool dropSign)
{
    // The helper does not know the field's position, so it is added here. Refusals by text() pass
    // through too, such as a decimal point equal to the separator.
    try {
        return text(fittedDecimalText(value, decimals, maxLength, point, dropSign));
    } catch (const Error &e) {
        throw Error(QStringLiteral("Campo %1: %2").arg(fields_.size() + 1).arg(e.message()));
    }
}

void DelimitedFile::add(const DelimitedRecord &record)
{
    const QString line = record.line();
    if (encoding_ == Encoding::Cp1252) {
        // The whole line is tested before body_ changes, so a refused record leaves the body and
        // the line count as they were.
        for (QChar c : line)
            if (unicodeToCp1252(c.unicode()) < 0)
                throw Error(QStringLiteral("O caractere \"%1\" não pode ser gravado no arquivo "
                                           "(linha %2).")
                                .arg(c)
                                .arg(lines_ + 1));
        body_ += toCp1252(line);
    } else {
        body_ += line.toUtf8();
    }
    body_ += "\r\n";
    // Counts records added: a line break let in by asIs() does not raise it.
    ++lines_;
}

QByteArray DelimitedFile::bytes() const
{
    // The mark is put on a copy and body_ never holds it, so add() may go on after a call. Asked
    // for with Cp1252, it is ignored.
    if (byteOrderMark_ && encoding_ == Encoding::Utf8)
        return QByteArray("\xEF\xBB\xBF") + body_;
    return body_;
}

void DelimitedFile::save(const QString &path) const
{
    gravaArquivoCompleto(path, bytes());
}

bool dentroDaPastaDoPrograma(const QString &path)
{
    // Links resolved where the folders exist; a folder still missing is judged by its name.
    const auto real = [](const QString &folder) {
        const QString canonical = QFileInfo(folder).canonicalFilePath();
        return canonical.isEmpty() ? QDir::cleanPath(QFileInfo(folder).absoluteFilePath())
                                   : canonical;
    };
    const QString pasta = real(homeFolder());
    const QString destino = real(QFileInfo(path).absolutePath());
    // The added slash keeps a sibling out: "/a/tarvo2" starts with "/a/tarvo" but not with
    // "/a/tarvo/". With no home folder the answer is false for any path.
    return !homeFolder().isEmpty() &&
           (destino == pasta || destino.startsWith(pasta + QLatin1Char('/')));
}

void gravaArquivoCompleto(const QString &path, const QByteArray &content, AcessoArquivo acesso)
{
    ArquivoEmGravacao file(path, acesso);
    file.escreve(content);
    file.conclui();
}

ArquivoEmGravacao::ArquivoEmGravacao(const QString &path, AcessoArquivo acesso)
    : path_(path), file_(std::make_unique<QSaveFile>(path))
{
    const bool soDono = acesso == AcessoArquivo::SoDono;
    // Tested before open(), so a refused path gets no temporary file.
    if (soDono && !dentroDaPastaDoPrograma(path))
        throw Error(QStringLiteral("O arquivo %1 guarda senhas e só é gravado dentro da pasta %2.")
                        .arg(path, QDir::toNativeSeparators(homeFolder())));
    if (!file_->open(QIODevice::WriteOnly))
        falha();
    if (soDono && !file_->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        falha();
}

// An unconcluded file's temporary goes with its QSaveFile.
ArquivoEmGravacao::~ArquivoEmGravacao() = default;

void ArquivoEmGravacao::falha()
{
    // Read first, because cancelWriting() replaces the error string with its own. When the
    // constructor calls this, the destructor does not run, but file_ is already built and its own
    // destruction removes the temporary.
    const QString motivo = file_->errorString();
    if (file_->isOpen())
        file_->cancelWriting();
    throw Error(QStringLiteral("ERRO ao gravar o arquivo %1!\nMsg.Original: %2").arg(path_, motivo));
}

void ArquivoEmGravacao::escreve(const char *bytes, qsizetype size)
{
    if (!file_->isOpen() || file_->write(bytes, size) != size)
        falha();
    gravados_ += size;
    // The count runs across calls: pieces of 300 KiB trigger it at the fourth, with 1200 KiB
    // pending, and all of that goes in one range.
    if (gravados_ - adiantados_ >= (1 << 20))
        adiantaGravacao();
}

void ArquivoEmGravacao::adiantaGravacao()
{
    // Qt's buffer must reach the system first, as sync_file_range acts only on pages the kernel
    // already holds.
    if (!file_->flush())
        falha();
#ifdef __linux__
    // Only a head start: a failure here shows again, and is reported, at the commit's sync.
    ::sync_file_range(int(file_->handle()), adiantados_, gravados_ - adiantados_,
                      SYNC_FILE_RANGE_WRITE);
#endif
    adiantados_ = gravados_;
}

void ArquivoEmGravacao::conclui()
{
    // commit() closes the file, so a second conclui() or a later escreve() finds it closed and
    // throws.
    if (!file_->isOpen() || !file_->commit())
        falha();
}

} // namespace tarvo::records
