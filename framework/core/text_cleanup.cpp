/*
 * Cleans and reshapes short texts, each function returning a new string and leaving its argument
 * alone. RetiraAcentos and clean work from fixed tables, while withoutAccents follows Unicode
 * decomposition and so reaches letters the tables lack. The tables are parallel: position i of an
 * accented string is answered by position i of its plain one, so both sides must be edited
 * together.
 */
#include "framework/core/text_cleanup.h"

#include "framework/core/errors.h"

#include <QStringList>

namespace tarvo {

namespace {

const QString accented = QStringLiteral("àâêôûãõáéíóúçüñýÀÂÊÔÛÃÕÁÉÍÓÚÇÜÑÝ");
const QString plain = QStringLiteral("aaeouaoaeioucunyAAEOUAOAEIOUCUNY");

const QString keptPunctuation = QStringLiteral("!#$%()*+,-./:;=?@[\\]_{|}ªº");

const QString accentedVowels = QStringLiteral("ÀÁÂÃÈÉÊÌÍÎÒÓÔÕÙÚÛàáâãèéêìíîòóôõùúû");
const QString plainVowels = QStringLiteral("AAAAEEEIIIOOOOUUUaaaaeeeiiioooouuu");

bool isAsciiAlnum(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9');
}

// Gives one character or none for c. With vowels false an accented vowel of the table stays as it
// is, and cedilla decides the same for Ç, but Ñ and Ü lose their marks whatever the flags.
QString clean(QChar c, bool vowels, bool cedilla)
{
    if (isAsciiAlnum(c))
        return QString(c);
    if (const qsizetype i = accentedVowels.indexOf(c); i >= 0)
        return QString(vowels ? plainVowels[i] : c);
    if (c == u'Ç' || c == u'ç')
        return QString(cedilla ? (c == u'Ç' ? QChar(u'C') : QChar(u'c')) : c);
    switch (c.unicode()) {
    case u'Ñ': return QStringLiteral("N");
    case u'ñ': return QStringLiteral("n");
    case u'Ü': return QStringLiteral("U");
    case u'ü': return QStringLiteral("u");
    default: break;
    }
    if (c.isLetterOrNumber())
        return QStringLiteral(" ");
    // A line feed falls through to the empty result, so "\r\n" gives one space, not two.
    if (c == u'\r' || c == u' ')
        return QStringLiteral(" ");
    return QString();
}

QString capitalInitial(const QString &lower)
{
    if (lower.isEmpty())
        return lower;
    const QChar first = lower[0];
    if (first.unicode() >= u'a' && first.unicode() <= u'z')
        return QChar(first.unicode() - 32) + lower.mid(1);
    return lower;
}

QString asciiUpper(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        if (c.unicode() >= u'a' && c.unicode() <= u'z')
            c = QChar(c.unicode() - 32);
    }
    return out;
}

} // namespace

QString RetiraAcentos(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        if (const qsizetype i = accented.indexOf(c); i >= 0)
            c = plain[i];
    }
    return out;
}

QString withoutAccents(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        // the canonical decomposition puts the base letter first, then its marks (a Hangul
        // syllable decomposes into letters, and is no accented letter)
        QChar base = c;
        bool onlyMarks = true;
        // One step may not be enough: Ế gives Ê plus a mark, and Ê gives E plus a mark.
        while (base.decompositionTag() == QChar::Canonical) {
            const QString parts = base.decomposition();
            for (qsizetype i = 1; i < parts.size(); ++i)
                onlyMarks = onlyMarks && parts[i].category() == QChar::Mark_NonSpacing;
            base = parts.at(0);
        }
        // The isLetter test keeps symbols such as ≠ whole, which decomposes to = and a mark.
        if (onlyMarks && base != c && base.isLetter())
            c = base;
    }
    return out;
}

QString RetiraCaracteresEspeciais(const QString &text, bool replaceAccentedVowels,
                                  bool replaceCedilla, int mode)
{
    if (mode != 0 && mode != 1)
        return text.trimmed();
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        // With both flags on, "São João, 10" gives "Sao Joao, 10" in mode 0 and "Sao Joao 10" in
        // mode 1, where the comma is dropped.
        if (mode == 0 && keptPunctuation.contains(c))
            out += c;
        else
            out += clean(c, replaceAccentedVowels, replaceCedilla);
    }
    return out.trimmed();
}

QString FormataNomeProprio(const QString &name)
{
    static const QStringList connectives = {
        QStringLiteral("de"), QStringLiteral("da"), QStringLiteral("do"),
        QStringLiteral("das"), QStringLiteral("dos"), QStringLiteral("e"),
        QStringLiteral("a"), QStringLiteral("os"), QStringLiteral("as")};
    // Repeated inner spaces give empty fragments, which pass through unchanged and are put back by
    // the join.
    QStringList fragments = name.trimmed().split(QLatin1Char(' '));
    for (qsizetype i = 0; i < fragments.size(); ++i) {
        const QString lower = fragments[i].toLower();
        // A connective in last place is capitalised: "RIO DE JANEIRO" gives "Rio de Janeiro", but
        // "GRUPO E" gives "Grupo E".
        const bool last = i == fragments.size() - 1;
        fragments[i] = (!last && connectives.contains(lower)) ? lower : capitalInitial(lower);
    }
    return fragments.join(QLatin1Char(' ')).trimmed();
}

QString RetiraApostrofos(const QString &text)
{
    QString out = text;
    out.remove(QLatin1Char('\''));
    return out.trimmed();
}

// suffixLength should be the trimmed suffix's length, or a suffix already there is missed. With
// ".xml" and 4, both "nota" and "nota.xml" give "NOTA.XML"; with 0 the suffix is appended
// regardless.
QString AcrescentaSufixo(const QString &text, const QString &suffix, int suffixLength)
{
    const QString base = asciiUpper(text.trimmed());
    const QString tail = asciiUpper(suffix.trimmed());
    if (suffixLength > 0 && base.right(suffixLength) == tail)
        return base;
    return base + tail;
}

QString TextoOuPadrao(const QString &text, const QString &defaultText)
{
    return text.trimmed().isEmpty() ? defaultText : text;
}

// Only a null value takes the default; unlike in TextoOuPadrao, a blank text is returned as it is.
QString VariantParaTexto(const QVariant &value, const QString &defaultText)
{
    return value.isNull() ? defaultText : value.toString();
}

} // namespace tarvo
