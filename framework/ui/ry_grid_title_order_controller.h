#pragma once

// Orders a grid by the column whose title is clicked: the first click orders ascending, a
// second click on the same title descending, a third ascending again; the title shows the
// direction with the header's sort indicator. The grid must show a DatasetModel.
//
//     TRyGridTitleOrderController order(grid);              // throws Error for other models
//     order.AddIgnoredFields({u"OBS"_s});
//     order.OnTitleButtonClick = [](QTableView &, const QString &field) { … };

#include "framework/db/dataset_model.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTableView>

#include <functional>

namespace tarvo {

class TRyGridTitleOrderController : public QObject {
    Q_OBJECT
public:
    using TitleClickHandler = std::function<void(QTableView &grid, const QString &fieldName)>;

    // Throws Error "DataSet da classe "X" não é compatível com RyGridTools" when the grid's
    // model is not a DatasetModel. Turns the header's clickable titles and sort indicator on.
    explicit TRyGridTitleOrderController(QTableView *grid);
    ~TRyGridTitleOrderController() override;

    // The window's own title-click handling, run after the grid has been ordered; not run for
    // ignored or calculated fields.
    TitleClickHandler OnTitleButtonClick;

    // What a click on the field's title does.
    void titleClick(const QString &fieldName);
    // 0 ordered ascending by the field, 1 descending, -1 not ordered by it.
    int titleImage(const QString &fieldName) const;

    // Titles of these fields do nothing when clicked.
    void AddIgnoredFields(const QStringList &fieldNames);
    const QStringList &ignoredFields() const { return ignoredFields_; }
    // Back to the records' natural order.
    void ClearOrder();

    // The title arrows (borrowed from the shared container).
    const QList<QImage> &imageList() const { return *imageList_; }

private:
    db::Dataset *dataset() const;
    bool isIgnored(const QString &fieldName) const;
    QString indexName(const db::Dataset &dataset) const;
    QString indexFieldNames(const db::Dataset &dataset) const;
    void sectionClicked(int section);
    void showTitleImage();

    QPointer<QTableView> grid_;
    QPointer<db::DatasetModel> model_;
    QStringList ignoredFields_;
    const QList<QImage> *imageList_;

    // A client dataset orders descending through an index named after the field with "_INV";
    // while that index is in use the dataset has no index field names, so a third click goes
    // back to ascending. Our dataset orders by "FIELD DESC" instead: the controller remembers
    // the index it put in place and the order it stands for.
    struct DescendingIndex {
        const db::Dataset *dataset = nullptr;
        QString name;
        QString order;
    };
    DescendingIndex descendingIndex_;
};

} // namespace tarvo
