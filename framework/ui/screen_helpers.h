#pragma once

// Small screen helpers shared by the routine windows.

#include <QColor>
#include <QList>
#include <QString>

class QAction;
class QComboBox;
class QPainter;
class QWidget;

namespace tarvo::report {
class Canvas;
} // namespace tarvo::report

namespace tarvo {

void HabilitaComponentes(const QList<QWidget *> &toEnable, const QList<QWidget *> &toDisable);
void HabilitaAcoes(const QList<QAction *> &toEnable, const QList<QAction *> &toDisable);

// Selects the first item from index 1 on whose text contains `text` (case-sensitive);
// item 0 when none does.
void SelecionaItemCombo(QComboBox *combo, const QString &text);

// Labels of the product register whose caption contains `text` turn red, or back to the
// normal text colour.
void DestacaLabelsProduto(QWidget *productForm, const QString &text, bool highlight);

// Prints one text at (column, line) in the painter's coordinates with the given font.
void ImprimeTextoRave(QPainter &canvas, const QString &text, bool bold, double line,
                      double column, int fontSizePoints, const QString &fontName,
                      const QColor &fontColour);
// The same on a report canvas: column and line in millimetres, the line being the text's
// baseline as on the painter.
void ImprimeTextoRave(report::Canvas &canvas, const QString &text, bool bold, double line,
                      double column, int fontSizePoints, const QString &fontName,
                      const QColor &fontColour);

} // namespace tarvo
