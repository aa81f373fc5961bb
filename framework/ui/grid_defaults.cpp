#include "framework/ui/grid_defaults.h"

#include "framework/db/dataset_model.h"
#include "framework/ui/grid_layout_store.h"

#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QPointer>
#include <QRegularExpression>
#include <QTableView>
#include <QTimer>

#include <algorithm>

namespace tarvo::ui {

namespace {

constexpr const char *appliedProperty = "tarvoGridDefaults";
constexpr const char *userWidthsProperty = "tarvoUserColumnWidths";
constexpr const char *userLayoutProperty = "tarvoUserGridLayout";
constexpr const char *fittedWidthProperty = "tarvoDescriptionWidth";
constexpr const char *fitterName = "tarvoGridFitter";
constexpr const char *installerName = "tarvoGridDefaultsInstaller";
constexpr int sampledRows = 60;
constexpr int cellPadding = 14;
constexpr int widestColumn = 340;
constexpr int narrowestDescription = 160;

bool userWidths(const QTableView *grid)
{
    return grid->property(userWidthsProperty).toBool();
}

// The column that takes the width left: a description, name or text, else the widest text
// column.
int descriptionColumn(const QTableView *grid, const QList<int> &widths)
{
    const QAbstractItemModel *model = grid->model();
    static const QRegularExpression named(
        QStringLiteral("^(DESC|DESCRICAO|DESCRIÇÃO|NOME|RAZAO|RAZÃO|HISTORICO|HISTÓRICO|"
                       "OBS|OBSERVA|TEXTO)"),
        QRegularExpression::CaseInsensitiveOption);
    const auto *datasetModel = qobject_cast<const db::DatasetModel *>(model);
    int widest = -1;
    for (int c = 0; c < model->columnCount(); ++c) {
        if (grid->isColumnHidden(c))
            continue;
        const db::Field *field = datasetModel ? datasetModel->fieldAt(c) : nullptr;
        if (field && field->IsNumeric())
            continue;
        const QString title = model->headerData(c, Qt::Horizontal).toString();
        if (named.match(title).hasMatch() || (field && named.match(field->FieldName()).hasMatch()))
            return c;
        if (widest < 0 || widths.value(c) > widths.value(widest))
            widest = c;
    }
    return widest;
}

void fillWithDescription(QTableView *grid, int column)
{
    QHeaderView *header = grid->horizontalHeader();
    if (column < 0 || column >= header->count())
        return;
    int others = 0;
    for (int c = 0; c < header->count(); ++c) {
        if (c != column && !header->isSectionHidden(c))
            others += header->sectionSize(c);
    }
    // As wide as its texts at least; the room left when there is more, shrinking back with it.
    const int fitted = std::max(narrowestDescription, grid->property(fittedWidthProperty).toInt());
    const int wanted = std::max(fitted, grid->viewport()->width() - others);
    if (wanted != header->sectionSize(column))
        header->resizeSection(column, wanted);
}

class GridFitter final : public QObject {
public:
    explicit GridFitter(QTableView *grid) : QObject(grid), grid_(grid)
    {
        setObjectName(QLatin1String(fitterName));
        grid->viewport()->installEventFilter(this);
        follow();
    }

    void follow()
    {
        QAbstractItemModel *model = grid_->model();
        if (model == model_)
            return;
        if (model_)
            disconnect(model_, nullptr, this, nullptr);
        model_ = model;
        if (!model)
            return;
        const auto schedule = [this] { later(); };
        connect(model, &QAbstractItemModel::modelReset, this, schedule);
        connect(model, &QAbstractItemModel::layoutChanged, this, schedule);
        connect(model, &QAbstractItemModel::rowsInserted, this,
                [this](const QModelIndex &, int first) {
                    if (first < sampledRows)
                        later();
                });
        connect(model, &QAbstractItemModel::columnsInserted, this, schedule);
    }

    void later()
    {
        if (pending_)
            return;
        pending_ = true;
        QTimer::singleShot(0, this, [this] {
            pending_ = false;
            if (grid_)
                fitGridColumns(grid_);
        });
    }

    int description = -1;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize && grid_ && watched == grid_->viewport() &&
            !userWidths(grid_))
            fillWithDescription(grid_, description);
        return false;
    }

private:
    QPointer<QTableView> grid_;
    QPointer<QAbstractItemModel> model_;
    bool pending_ = false;
};

GridFitter *fitterOf(QTableView *grid)
{
    // Found by name: these helpers carry no meta-object of their own to find them by class.
    return static_cast<GridFitter *>(
        grid->findChild<QObject *>(QLatin1String(fitterName), Qt::FindDirectChildrenOnly));
}

class GridDefaultsInstaller final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            if (auto *grid = qobject_cast<QTableView *>(watched)) {
                if (!grid->property(appliedProperty).toBool())
                    applyGridDefaults(grid);
            }
        }
        return false;
    }
};

} // namespace

void applyGridDefaults(QTableView *grid)
{
    if (!grid)
        return;
    if (!grid->property(appliedProperty).toBool()) {
        grid->setProperty(appliedProperty, true);
        grid->setWordWrap(false);
        grid->setTextElideMode(Qt::ElideRight);
        QHeaderView *rows = grid->verticalHeader();
        rows->setSectionResizeMode(QHeaderView::Fixed);
        rows->setDefaultSectionSize(grid->fontMetrics().height() + 8);
        rows->setMinimumSectionSize(grid->fontMetrics().height() + 4);
        new GridFitter(grid);
    }
    fitGridColumns(grid);
}

void fitGridColumns(QTableView *grid)
{
    if (!grid)
        return;
    GridFitter *fitter = fitterOf(grid);
    if (fitter)
        fitter->follow();
    QAbstractItemModel *model = grid->model();
    if (!model || model->columnCount() == 0)
        return;
    if (userWidths(grid)) {
        // Reloaded rows reset the header: the user's saved layout goes back on.
        const QString layout = grid->property(userLayoutProperty).toString();
        if (!layout.isEmpty())
            CarregaLayoutGrade(grid, layout);
        return;
    }
    QHeaderView *header = grid->horizontalHeader();
    if (header->sectionResizeMode(0) != QHeaderView::Interactive &&
        header->sectionResizeMode(0) != QHeaderView::Fixed)
        return; // the window sizes its columns itself
    const QFontMetrics cells = grid->fontMetrics();
    const QFontMetrics titles = header->fontMetrics();
    const int rows = std::min(model->rowCount(), sampledRows);
    QList<int> widths(model->columnCount(), 0);
    for (int c = 0; c < model->columnCount(); ++c) {
        if (grid->isColumnHidden(c))
            continue;
        int width = titles.horizontalAdvance(model->headerData(c, Qt::Horizontal).toString()) +
                    cellPadding + 10;
        for (int r = 0; r < rows; ++r) {
            const QString text = model->index(r, c).data().toString();
            width = std::max(width, cells.horizontalAdvance(text) + cellPadding);
        }
        widths[c] = std::min(width, widestColumn);
        if (header->sectionResizeMode(c) == QHeaderView::Interactive)
            header->resizeSection(c, widths[c]);
    }
    const int description = descriptionColumn(grid, widths);
    if (fitter)
        fitter->description = description;
    grid->setProperty(fittedWidthProperty, widths.value(description));
    fillWithDescription(grid, description);
}

void keepUserColumnWidths(QTableView *grid, const QString &layoutName)
{
    if (!grid)
        return;
    grid->setProperty(userWidthsProperty, true);
    grid->setProperty(userLayoutProperty, layoutName);
}

void installGridDefaults(QApplication &application)
{
    if (application.findChild<QObject *>(QLatin1String(installerName), Qt::FindDirectChildrenOnly))
        return;
    auto *installer = new GridDefaultsInstaller(&application);
    installer->setObjectName(QLatin1String(installerName));
    application.installEventFilter(installer);
}

} // namespace tarvo::ui
