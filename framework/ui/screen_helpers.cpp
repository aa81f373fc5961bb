/*
 * Gives windows small operations on widgets, actions, combo boxes and labels, and prints text on
 * two kinds of canvas. The functions keep no state and work directly on the objects passed in, so
 * pointers, including those inside the lists, must not be null. The two printing overloads take
 * the same arguments, one setting up a QPainter and the other filling a report font.
 */
#include "framework/ui/screen_helpers.h"

#include "framework/report/canvas.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QWidget>

namespace tarvo {

void HabilitaComponentes(const QList<QWidget *> &toEnable, const QList<QWidget *> &toDisable)
{
    for (QWidget *w : toEnable)
        w->setEnabled(true);
    // Disabling comes second, so a widget present in both lists ends up disabled.
    for (QWidget *w : toDisable)
        w->setEnabled(false);
}

void HabilitaAcoes(const QList<QAction *> &toEnable, const QList<QAction *> &toDisable)
{
    for (QAction *a : toEnable)
        a->setEnabled(true);
    for (QAction *a : toDisable)
        a->setEnabled(false);
}

void SelecionaItemCombo(QComboBox *combo, const QString &text)
{
    // Every item is searched; long lists (cities, products) go past any fixed count.
    for (int i = 1; i < combo->count(); ++i) {
        if (combo->itemText(i).contains(text, Qt::CaseSensitive)) {
            combo->setCurrentIndex(i);
            return;
        }
    }
    // An empty combo has no item 0, so its index becomes -1, no selection.
    combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
}

void DestacaLabelsProduto(QWidget *productForm, const QString &text, bool highlight)
{
    for (QLabel *label : productForm->findChildren<QLabel *>()) {
        if (!label->text().contains(text))
            continue;
        QPalette palette = label->palette();
        // The normal colour is read from the form, since the label's own palette may still hold
        // the red of an earlier call.
        const QColor colour =
            highlight ? QColor(Qt::red) : productForm->palette().color(QPalette::WindowText);
        palette.setColor(QPalette::WindowText, colour);
        label->setPalette(palette);
    }
}

void ImprimeTextoRave(QPainter &canvas, const QString &text, bool bold, double line,
                      double column, int fontSizePoints, const QString &fontName,
                      const QColor &fontColour)
{
    QFont font(fontName);
    font.setPointSize(fontSizePoints);
    font.setBold(bold);
    // Ligatures would turn "fi" into one glyph and break text searches in generated PDFs.
    font.setStyleStrategy(QFont::PreferNoShaping);
    canvas.setFont(font);
    canvas.setPen(fontColour);
    // The column is x and the line is y, the reverse of the parameter order. The font and pen set
    // above stay on the painter after the call.
    canvas.drawText(QPointF(column, line), text);
}

void ImprimeTextoRave(report::Canvas &canvas, const QString &text, bool bold, double line,
                      double column, int fontSizePoints, const QString &fontName,
                      const QColor &fontColour)
{
    report::Font font;
    font.family = fontName;
    font.pointSize = fontSizePoints;
    font.bold = bold;
    font.colour = fontColour;
    canvas.textOnBaseline(column, line, text, font);
}

} // namespace tarvo
