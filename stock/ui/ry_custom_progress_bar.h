#pragma once

// A two-segment percentage bar painted into a plain widget (the count window's progress): the
// first segment from the left, the second after it, each with its percentage written on it, and
// a frame around the whole. The bar paints on the widget's paint events and after each change.

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QPainter;
class QWidget;

namespace tarvo::stock {

class TRyCustomProgressBar : public QObject {
    Q_OBJECT
public:
    // Paints on `paintBox` (not owned), whose font it makes bold.
    explicit TRyCustomProgressBar(QWidget *paintBox);

    QColor backgroundColor;
    QColor frameColor;
    QColor firstColor;
    QColor firstTextColor;
    QColor secondColor;
    QColor secondTextColor;

    double firstValue() const { return first_; }
    double secondValue() const { return second_; }
    // Both values in percent of the whole width; repaints.
    void SetValues(double first, double second);
    void Reset() { SetValues(0, 0); }

    // One painted segment: its left edge, width and label (empty: none).
    struct Segment {
        int left = 0;
        int width = 0;
        QString label;
    };
    // The segments for a bar `width` pixels wide, in the paint box's font.
    QList<Segment> Layout(int width) const;
    // Paints the bar into any device of width x height pixels.
    void Paint(QPainter &painter, int width, int height) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> paintBox_;
    double first_ = 0;
    double second_ = 0;
};

} // namespace tarvo::stock
