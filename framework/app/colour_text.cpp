/*
 * Turns a stored colour text into an opaque 0xAARRGGBB value. colourFromText looks the text up
 * among the known names first and tries parseNumber only when none matches; both give the same
 * 32-bit form, so the later steps need not know which one was used. That value then stands for no
 * colour, an index into the system colour table, or blue-green-red bytes to be swapped. The tables
 * are constant after their first use.
 */
#include "framework/app/colour_text.h"

#include "framework/core/errors.h"

#include <QHash>

#include <iterator>
#include <optional>
#include <utility>

namespace tarvo::app {

namespace {

// Held in 64 bits so that values with the high bit set stay positive in masks and comparisons.
constexpr qint64 systemColourFlag = 0xFF000000;
constexpr qint64 noColour = 0x1FFFFFFF;
constexpr qint64 defaultColour = 0x20000000;

// Stored values: 0x00BBGGRR, or systemColourFlag | index.
const QHash<QString, qint64> &colourNames()
{
    // Built once, on first use. Keys are stored in upper case to match the upper-cased lookup in
    // colourFromText.
    static const QHash<QString, qint64> names = [] {
        const std::pair<const char *, qint64> plain[] = {
            {"clBlack", 0x000000},      {"clMaroon", 0x000080},  {"clGreen", 0x008000},
            {"clOlive", 0x008080},      {"clNavy", 0x800000},    {"clPurple", 0x800080},
            {"clTeal", 0x808000},       {"clGray", 0x808080},    {"clSilver", 0xC0C0C0},
            {"clRed", 0x0000FF},        {"clLime", 0x00FF00},    {"clYellow", 0x00FFFF},
            {"clBlue", 0xFF0000},       {"clFuchsia", 0xFF00FF}, {"clAqua", 0xFFFF00},
            {"clLtGray", 0xC0C0C0},     {"clDkGray", 0x808080},  {"clWhite", 0xFFFFFF},
            {"clMoneyGreen", 0xC0DCC0}, {"clSkyBlue", 0xF0CAA6}, {"clCream", 0xF0FBFF},
            {"clMedGray", 0xA4A0A0},    {"clNone", noColour},    {"clDefault", defaultColour},
        };
        // By their index among the desktop's colours.
        const std::pair<const char *, qint64> system[] = {
            {"clScrollBar", 0},
            {"clBackground", 1},
            {"clActiveCaption", 2},
            {"clInactiveCaption", 3},
            {"clMenu", 4},
            {"clWindow", 5},
            {"clWindowFrame", 6},
            {"clMenuText", 7},
            {"clWindowText", 8},
            {"clCaptionText", 9},
            {"clActiveBorder", 10},
            {"clInactiveBorder", 11},
            {"clAppWorkSpace", 12},
            {"clHighlight", 13},
            {"clHighlightText", 14},
            {"clBtnFace", 15},
            {"clBtnShadow", 16},
            {"clGrayText", 17},
            {"clBtnText", 18},
            {"clInactiveCaptionText", 19},
            {"clBtnHighlight", 20},
            {"cl3DDkShadow", 21},
            {"cl3DLight", 22},
            {"clInfoText", 23},
            {"clInfoBk", 24},
            {"clHotLight", 26},
            {"clGradientActiveCaption", 27},
            {"clGradientInactiveCaption", 28},
            {"clMenuHighlight", 29},
            {"clMenuBar", 30},
        };
        QHash<QString, qint64> h;
        for (const auto &[name, value] : plain)
            h.insert(QString::fromLatin1(name).toUpper(), value);
        // ORing the index into the flag gives the number form as well: clBtnFace, index 15,
        // becomes 0xFF00000F.
        for (const auto &[name, index] : system)
            h.insert(QString::fromLatin1(name).toUpper(), systemColourFlag | index);
        return h;
    }();
    return names;
}

// The desktop's usual values of the system colours, as 0xRRGGBB.
quint32 systemColourRgb(int index)
{
    // Position is the index used in colourNames, so the order must not change. Entry 25 has no
    // name there but must stay, or clHotLight at 26 and those after it would shift.
    static const quint32 rgb[] = {
        0xC8C8C8, 0x000000, 0x99B4D1, 0xBFCDDB, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000,
        0x000000, 0x000000, 0xB4B4B4, 0xF4F7FC, 0xABABAB, 0x0078D7, 0xFFFFFF, 0xF0F0F0,
        0xA0A0A0, 0x6D6D6D, 0x000000, 0x000000, 0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000,
        0xFFFFE1, 0x000000, 0x0066CC, 0xB9D1EA, 0xD7E4F2, 0x3399FF, 0xF0F0F0,
    };
    // An index beyond the table, which a number such as "$FF000050" (index 80) can give, reads as
    // black instead of running past the array.
    return index >= 0 && index < int(std::size(rgb)) ? rgb[index] : 0x000000;
}

// Accepts an optional sign, then an optional "$" or "0x", then digits. Gives nothing for other
// text or for a value that does not fit in 32 bits.
std::optional<qint64> parseNumber(const QString &text)
{
    QString t = text;
    bool negative = false;
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) {
        negative = t.startsWith(QLatin1Char('-'));
        t = t.mid(1);
    }
    int base = 10;
    if (t.startsWith(QLatin1Char('$'))) {
        base = 16;
        t = t.mid(1);
    } else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        base = 16;
        t = t.mid(2);
    }
    bool ok = false;
    const qint64 value = t.toLongLong(&ok, base);
    // toLongLong accepts a sign of its own, so one left after the first sign or the prefix has to
    // be refused here: "--5" and "$-5" would otherwise pass.
    if (!ok || t.isEmpty() || t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+')))
        return std::nullopt;
    // Stored as a 32-bit value: "-16777201" is clBtnFace.
    const qint64 signedValue = negative ? -value : value;
    // The range covers both the signed and the unsigned spelling of a 32-bit value.
    if (signedValue < -0x80000000LL || signedValue > 0xFFFFFFFFLL)
        return std::nullopt;
    // The mask turns a negative into its unsigned twin: -16777201 becomes 4278190095, which is
    // 0xFF00000F.
    return signedValue & 0xFFFFFFFFLL;
}

} // namespace

quint32 colourFromText(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 0;
    qint64 value = 0;
    const auto named = colourNames().constFind(t.toUpper());
    if (named != colourNames().constEnd()) {
        value = *named;
    } else {
        const std::optional<qint64> number = parseNumber(t);
        if (!number)
            throw ConversionError(QStringLiteral("'%1' não é uma cor válida.").arg(text));
        value = *number;
    }
    // Must come before the byte handling: neither value carries the system flag, so clNone would
    // turn into white and clDefault into black.
    if (value == noColour || value == defaultColour)
        return 0;
    quint32 rgb = 0;
    // The whole high byte must be 0xFF; with any other high byte the value is read as plain and
    // that byte is dropped.
    if ((value & systemColourFlag) == systemColourFlag) {
        rgb = systemColourRgb(int(value & 0xFF));
    } else {
        const quint32 bgr = quint32(value & 0xFFFFFF);
        // Swaps the outer bytes and keeps green: clNavy, 0x800000, becomes 0x000080.
        rgb = ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
    }
    // The alpha byte keeps a chosen black, 0xFF000000, apart from 0, which means no colour.
    return 0xFF000000u | rgb;
}

} // namespace tarvo::app
