/*
 * Shifts each byte of a Windows-1252 text by an amount derived from a one-byte key, and puts that
 * key in front of the result so that the text can be read back without being told it. Both
 * directions go through CriptografaTexto and share shiftFor, so a change there affects reading and
 * writing alike. A wrong mode or key is reported in a message box and gives an empty string, not
 * an exception.
 */
#include "framework/core/text_scrambler.h"

#include "framework/core/cp1252.h"
#include "framework/core/messages.h"

#include <QRandomGenerator>

namespace tarvo {

namespace {

constexpr int shiftOffset = 7;
constexpr int randomKeyFrom = 0xC0; // "À".."ÿ": printable in the code page, never trimmed

// Trim of leading and trailing spaces and control characters (bytes up to 0x20).
QByteArray trimBytes(const QByteArray &in)
{
    qsizetype from = 0;
    qsizetype to = in.size();
    // The cast matters where char is signed: bytes from 0x80 up would be negative and be trimmed
    // as blanks.
    while (from < to && static_cast<unsigned char>(in[from]) <= 0x20)
        ++from;
    while (to > from && static_cast<unsigned char>(in[to - 1]) <= 0x20)
        --to;
    return in.mid(from, to - from);
}

// Adds the decimal digits until one is left, then the offset: key "A" is 65, 6 + 5 = 11, 1 + 1 =
// 2, so the shift is 9 and "OI" becomes "AXR".
int shiftFor(unsigned char key)
{
    int n = key;
    while (n > 9) {
        int sum = 0;
        for (; n > 0; n /= 10)
            sum += n % 10;
        n = sum;
    }
    return n + shiftOffset;
}

// The key's byte, or -1 when no usable key was given.
int givenKey(const QString &key)
{
    // A key of several characters counts as none, just like a blank one.
    const QByteArray bytes = trimBytes(toCp1252(key));
    return bytes.size() == 1 ? static_cast<unsigned char>(bytes[0]) : -1;
}

void showBox(const QString &caption, MessageIcon icon, const QString &text)
{
    MessageRequest request;
    request.caption = caption;
    request.icon = icon;
    request.text = text;
    request.buttons = {MessageButton::Ok};
    messagePresenter().present(request);
}

} // namespace

QString CriptografaTexto(const QString &text, const QString &mode, const QString &key)
{
    const bool encrypt = mode == QLatin1String("E");
    if (!encrypt && mode != QLatin1String("D")) {
        showBox(QStringLiteral("Aviso"), MessageIcon::Information,
                QStringLiteral("Modo de Criptografia deve ser \"E\" ou \"D\"!"));
        return QString();
    }
    const QByteArray input = trimBytes(toCp1252(text));
    if (input.isEmpty())
        return QString();

    int keyByte = givenKey(key);
    QByteArray output;
    if (encrypt) {
        if (keyByte < 0)
            keyByte = int(QRandomGenerator::global()->bounded(randomKeyFrom, 256));
        const int shift = shiftFor(static_cast<unsigned char>(keyByte));
        output.reserve(input.size() + 1);
        output += static_cast<char>(keyByte);
        for (char c : input)
            output += static_cast<char>((static_cast<unsigned char>(c) + shift) & 0xFF);
    } else {
        // Without a key the text's first byte is taken, so the comparison below can fail only for
        // a key the caller gave.
        if (keyByte < 0)
            keyByte = static_cast<unsigned char>(input[0]);
        if (static_cast<unsigned char>(input[0]) != keyByte) {
            showBox(QStringLiteral("Erro"), MessageIcon::Warning,
                    QStringLiteral("Chave de Descriptografia inválida!"));
            return QString();
        }
        const int shift = shiftFor(static_cast<unsigned char>(keyByte));
        output.reserve(input.size() - 1);
        for (qsizetype i = 1; i < input.size(); ++i)
            output += static_cast<char>((static_cast<unsigned char>(input[i]) - shift) & 0xFF);
    }
    return fromCp1252(trimBytes(output));
}

} // namespace tarvo
