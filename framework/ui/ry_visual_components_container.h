#pragma once

// The shared image lists of the framework's grids and panels. One container is made on first
// use and lives until the program ends; users borrow its lists and never free them. The images
// are QImages, so a worker thread may read them too.

#include <QImage>
#include <QList>

namespace tarvo {

class TRyVisualComponentsContainer {
public:
    TRyVisualComponentsContainer(const TRyVisualComponentsContainer &) = delete;
    TRyVisualComponentsContainer &operator=(const TRyVisualComponentsContainer &) = delete;

    static TRyVisualComponentsContainer &Instance();

    // Arrows of ordered grid titles: 0 ascending, 1 descending.
    static const QList<QImage> &GetOrderedGridImageList();
    // 32 × 32 status pictures of the tax-burden panel: 0 neutral, 1 information, 2 working,
    // 3 success, 4 error, 5 cleared (blank).
    static const QList<QImage> &GetIBPTAXImageList();

private:
    TRyVisualComponentsContainer();

    QList<QImage> ilOrderedGrid_;
    QList<QImage> ilIBPTAX_;
};

} // namespace tarvo
