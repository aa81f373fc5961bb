#pragma once

// Text measures in millimetres, taken at the resolution the PDF is written at, for layout
// decisions that depend on the text (wrapped memos, texts placed on a baseline).
// They read the fonts, so they need a QGuiApplication.

#include "framework/report/page_model.h"

#include <QString>
#include <QStringList>

namespace tarvo::report {

double textWidthMm(const QString &text, const Font &font);
double ascentMm(const Font &font);
double descentMm(const Font &font);

// Breaks the text into lines no wider than `widthMm`: at the text's own line breaks, then
// between words; a word wider than the line is cut between characters.
QStringList wrapText(const QString &text, const Font &font, double widthMm);

} // namespace tarvo::report
