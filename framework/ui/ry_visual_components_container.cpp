/*
 * Paints the program's shared small pictures in code and hands them out as two read-only lists.
 * All of them are made together when either list is first asked for, and they stay until the
 * program ends. Callers receive references into that one container and may hold on to them, as the
 * title order controller does.
 */
#include "framework/ui/ry_visual_components_container.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace tarvo {

namespace {

constexpr int ArrowSize = 12;
constexpr int StatusSize = 32;

QImage blankImage(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new image has undefined content, so it is cleared before anything is painted on it.
    image.fill(Qt::transparent);
    return image;
}

QImage arrow(bool pointingUp)
{
    QImage image = blankImage(ArrowSize);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(64, 64, 64));
    // With size 12 the upward triangle has its tip at (6, 3) and its base from (1, 9) to (11, 9).
    const qreal top = 3, bottom = ArrowSize - 3, left = 1, right = ArrowSize - 1;
    const qreal middle = ArrowSize / 2.0;
    QPolygonF triangle;
    if (pointingUp)
        triangle << QPointF(middle, top) << QPointF(right, bottom) << QPointF(left, bottom);
    else
        triangle << QPointF(left, top) << QPointF(right, top) << QPointF(middle, bottom);
    p.drawPolygon(triangle);
    return image;
}

// A coloured disc with a white mark drawn by `mark` on a 32 × 32 canvas.
template <typename Mark> QImage statusPicture(const QColor &color, Mark mark)
{
    QImage image = blankImage(StatusSize);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(color.darker(130), 1.5));
    p.setBrush(color);
    // The margin of 2 leaves room for the outline, which would otherwise be cut off at the image's
    // edge.
    p.drawEllipse(QRectF(2, 2, StatusSize - 4, StatusSize - 4));
    // Set before the mark is called, so a mark only gives points and lines and gets the white,
    // round-ended pen without a fill.
    p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    mark(p);
    return image;
}

// A picture is known only by its position: 0 plain grey, 1 a blue "i", 2 amber clock hands, 3 a
// green tick, 4 a red cross, 5 fully transparent. Reordering changes what an index shows.
QList<QImage> statusPictures()
{
    return {
        statusPicture(QColor(150, 150, 150), [](QPainter &) {}),
        statusPicture(QColor(40, 110, 200),
                      [](QPainter &p) {
                          // The round cap turns this single point into the dot of the "i".
                          p.drawPoint(QPointF(16, 9));
                          p.drawLine(QPointF(16, 14), QPointF(16, 24));
                      }),
        statusPicture(QColor(230, 160, 20),
                      [](QPainter &p) {
                          p.drawLine(QPointF(16, 16), QPointF(16, 8));
                          p.drawLine(QPointF(16, 16), QPointF(22, 19));
                      }),
        statusPicture(
            QColor(40, 160, 60),
            [](QPainter &p) {
                p.drawPolyline(QPolygonF{QPointF(9, 16), QPointF(14, 22), QPointF(23, 10)});
            }),
        statusPicture(QColor(200, 40, 40),
                      [](QPainter &p) {
                          p.drawLine(QPointF(10, 10), QPointF(22, 22));
                          p.drawLine(QPointF(22, 10), QPointF(10, 22));
                      }),
        blankImage(StatusSize),
    };
}

} // namespace

// The up arrow comes first to agree with titleImage, where 0 is ascending and 1 descending.
TRyVisualComponentsContainer::TRyVisualComponentsContainer()
    : ilOrderedGrid_{arrow(true), arrow(false)}, ilIBPTAX_(statusPictures())
{
}

TRyVisualComponentsContainer &TRyVisualComponentsContainer::Instance()
{
    // Built on the first call, and only once even when several threads ask.
    static TRyVisualComponentsContainer container;
    return container;
}

const QList<QImage> &TRyVisualComponentsContainer::GetOrderedGridImageList()
{
    return Instance().ilOrderedGrid_;
}

const QList<QImage> &TRyVisualComponentsContainer::GetIBPTAXImageList()
{
    return Instance().ilIBPTAX_;
}

} // namespace tarvo
