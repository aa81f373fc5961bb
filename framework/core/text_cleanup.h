#pragma once

// Text clean-up for partners and file layouts that accept only plain characters, and name
// formatting. Values are never made safe for SQL here: statements bind their values.

#include <QString>
#include <QVariant>

namespace tarvo {

QString RetiraAcentos(const QString &text);
// Every accented letter as its plain letter ("ÇÃO" → "CAO", "ë" → "e", "Š" → "S"); letters
// without one (ß, Ø) and every other character are kept.
QString withoutAccents(const QString &text);
// mode 0: keeps the usual punctuation, cleans the rest; 1: cleans everything; other: unchanged.
QString RetiraCaracteresEspeciais(const QString &text, bool replaceAccentedVowels,
                                  bool replaceCedilla, int mode);
QString FormataNomeProprio(const QString &name);
QString RetiraApostrofos(const QString &text);
QString AcrescentaSufixo(const QString &text, const QString &suffix, int suffixLength);
QString TextoOuPadrao(const QString &text, const QString &defaultText);
QString VariantParaTexto(const QVariant &value, const QString &defaultText);

} // namespace tarvo
