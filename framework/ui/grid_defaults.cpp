#include "framework/ui/grid_defaults.h"

#include "framework/db/dataset_model.h"
#include "framework/ui/grid_layout_store.h"
#include "framework/ui/window_frame.h"
#include "framework/ui/window_opener.h"

#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <QStatusBar>
#include <QStyle>
#include <QTableView>
#include <QTimer>

#include <algorithm>

namespace tarvo::ui {

namespace {

constexpr const char *appliedProperty = "tarvoGridDefaults";
constexpr const char *userWidthsProperty = "tarvoUserColumnWidths";
constexpr const char *userLayoutProperty = "tarvoUserGridLayout";
constexpr const char *fittedWidthProperty = "tarvoDescriptionWidth";
constexpr const char *scrollsProperty = "tarvoGridScrollsInsteadOfGrowing";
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

// A title or field name that says the column holds a description, a name or a free text.
bool namesADescription(const QString &name)
{
    static const QRegularExpression named(
        QStringLiteral("^(DESC(?!ONT)|NOME|RAZ[AÃ]O|HIST[OÓ]RICO|OBS|TEXTO|MOTIVO|MENSAGEM|"
                       "ENDERE[CÇ]O)"),
        QRegularExpression::CaseInsensitiveOption);
    return named.match(name).hasMatch();
}

// Numbers, dates and flags are narrow columns and never take the width left: a dataset's
// field says what it holds; another model's first value shown does.
bool narrowColumn(const QAbstractItemModel *model, const db::Field *field, int column, int rows)
{
    if (field)
        return field->DataType() != db::FieldType::String ||
               (field->Size() > 0 && field->Size() < 20);
    for (int r = 0; r < rows; ++r) {
        const QVariant value = model->index(r, column).data(Qt::EditRole);
        if (value.isNull() || value.toString().isEmpty())
            continue;
        return value.typeId() != QMetaType::QString;
    }
    return false;
}

// The column that takes the width left: the first one titled or named as a description, else
// the widest column of long texts. None (-1) when every column is narrow or short: the grid
// then leaves the rest of its width empty.
int descriptionColumn(const QTableView *grid, const QList<int> &textWidths, int rows)
{
    const QAbstractItemModel *model = grid->model();
    const auto *datasetModel = qobject_cast<const db::DatasetModel *>(model);
    int widest = -1;
    for (int c = 0; c < model->columnCount(); ++c) {
        if (grid->isColumnHidden(c))
            continue;
        const db::Field *field = datasetModel ? datasetModel->fieldAt(c) : nullptr;
        if (narrowColumn(model, field, c, rows))
            continue;
        const QString title = model->headerData(c, Qt::Horizontal).toString();
        if (namesADescription(title) || (field && namesADescription(field->FieldName())))
            return c;
        if (textWidths.value(c) >= narrowestDescription &&
            (widest < 0 || textWidths.value(c) > textWidths.value(widest)))
            widest = c;
    }
    return widest;
}

// The room a cell's check box or icon takes beside its text, as the style lays them out.
int besideTheText(const QTableView *grid, const QModelIndex &cell)
{
    const QStyle *style = grid->style();
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
    int room = 0;
    if (cell.data(Qt::CheckStateRole).isValid())
        room += style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, grid) + 2 * margin;
    if (cell.data(Qt::DecorationRole).isValid())
        room += grid->iconSize().isValid()
                    ? grid->iconSize().width() + 2 * margin
                    : style->pixelMetric(QStyle::PM_SmallIconSize, nullptr, grid) + 2 * margin;
    return room;
}

int lastVisibleColumn(const QTableView *grid)
{
    const QHeaderView *header = grid->horizontalHeader();
    for (int visual = header->count() - 1; visual >= 0; --visual) {
        const int logical = header->logicalIndex(visual);
        if (!header->isSectionHidden(logical))
            return logical;
    }
    return -1;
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
        // Titles set after the defaults (a grid built, then titled) are fitted too.
        connect(model, &QAbstractItemModel::headerDataChanged, this,
                [this](Qt::Orientation orientation) {
                    if (orientation == Qt::Horizontal)
                        later();
                });
    }

    void later()
    {
        if (pending_)
            return;
        pending_ = true;
        QTimer::singleShot(0, this, [this] {
            pending_ = false;
            if (grid_) {
                fitGridColumns(grid_);
                // Rows wider than the columns were: the window the opener fitted grows to
                // show them, as far as its room allows.
                if (grid_->horizontalHeader()->length() > grid_->viewport()->width() &&
                    !grid_->property(scrollsProperty).toBool())
                    refitsItsWindow(grid_);
            }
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
        const QEvent::Type type = event->type();
        if ((type == QEvent::Show || type == QEvent::LayoutRequest) && watched->isWidgetType()) {
            if (auto *grid = qobject_cast<QTableView *>(watched)) {
                if (type == QEvent::Show && !grid->property(appliedProperty).toBool())
                    applyGridDefaults(grid);
            } else if (auto *bar = qobject_cast<QStatusBar *>(watched)) {
                // A panel's text set after the bar is shown asks the bar for a new layout.
                hideInternalNamePanels(bar);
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
    QHeaderView *header = grid->horizontalHeader();
    if (userWidths(grid)) {
        // Reloaded rows reset the header: the user's saved layout goes back on.
        header->setStretchLastSection(false);
        const QString layout = grid->property(userLayoutProperty).toString();
        if (!layout.isEmpty())
            CarregaLayoutGrade(grid, layout);
        return;
    }
    // A window that sizes its columns itself keeps them; only its last column's stretch is
    // judged below.
    const bool windowSized = header->sectionResizeMode(0) != QHeaderView::Interactive &&
                             header->sectionResizeMode(0) != QHeaderView::Fixed;
    if (windowSized && !header->stretchLastSection())
        return;
    const QFontMetrics cells = grid->fontMetrics();
    const QFontMetrics titles = header->fontMetrics();
    const int rows = std::min(model->rowCount(), sampledRows);
    QList<int> widths(model->columnCount(), 0);
    QList<int> textWidths(model->columnCount(), 0);
    for (int c = 0; c < model->columnCount(); ++c) {
        if (grid->isColumnHidden(c))
            continue;
        int text = 0;
        for (int r = 0; r < rows; ++r) {
            const QModelIndex cell = model->index(r, c);
            text = std::max(text, cells.horizontalAdvance(cell.data().toString()) +
                                      besideTheText(grid, cell));
        }
        textWidths[c] = text + cellPadding;
        const int title =
            titles.horizontalAdvance(model->headerData(c, Qt::Horizontal).toString()) +
            cellPadding + 10;
        // Long texts are cut at the widest column; a long title never.
        widths[c] = std::max(title, std::min(textWidths[c], widestColumn));
    }
    const int description = descriptionColumn(grid, textWidths, rows);
    // Only a description may run to the grid's right edge; a last column of dates, numbers or
    // flags keeps its width and the rest of the grid stays empty.
    if (windowSized) {
        if (lastVisibleColumn(grid) != description)
            header->setStretchLastSection(false);
        return;
    }
    header->setStretchLastSection(false);
    for (int c = 0; c < model->columnCount(); ++c) {
        if (!grid->isColumnHidden(c) && header->sectionResizeMode(c) == QHeaderView::Interactive)
            header->resizeSection(c, widths[c]);
    }
    if (fitter)
        fitter->description = description;
    grid->setProperty(fittedWidthProperty, widths.value(description));
    fillWithDescription(grid, description);
}

bool namesAUnit(const QString &text)
{
    // Unit names ("UF_ConsCliente", "UR_Nfe") and form classes ("TfrmClientes", "TF_kelm").
    static const QRegularExpression unit(
        QStringLiteral("^(U[A-Z]{0,2}_[A-Za-z]\\w*|Tfrm[A-Z]\\w*|T[FR]_\\w+)$"));
    return unit.match(text.trimmed()).hasMatch();
}

void hideInternalNamePanels(QStatusBar *bar)
{
    if (!bar)
        return;
    for (QLabel *panel : bar->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!panel->isHidden() && namesAUnit(panel->text()))
            hideInternalNamePanel(panel);
    }
}

void scrollsInsteadOfGrowing(QTableView *grid)
{
    grid->setProperty(scrollsProperty, true);
}

bool scrollsInsteadOfGrowingAsked(const QTableView *grid)
{
    return grid->property(scrollsProperty).toBool();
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
