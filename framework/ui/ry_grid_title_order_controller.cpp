/*
 * Turns clicks on grid titles into changes of the dataset's index field names and mirrors the
 * resulting order in the header's sort indicator. The order itself lives in the dataset, so a
 * click first reads it from there and then decides the next one. For client datasets the
 * descending order last put in place is recorded as well, and the record counts only while the
 * dataset still has exactly that order. Model resets and layout changes redraw the indicator
 * through the same path as a click.
 */
#include "framework/ui/ry_grid_title_order_controller.h"

#include "framework/core/errors.h"
#include "framework/db/dataset.h"
#include "framework/db/dataset_model.h"
#include "framework/ui/ry_visual_components_container.h"

#include <QHeaderView>
#include <QScopeGuard>
#include <QTableView>

namespace tarvo {

namespace {

const QString DescendingSuffix = QStringLiteral(" DESC");
const QString IndexSuffix = QStringLiteral("_INV");

} // namespace

TRyGridTitleOrderController::TRyGridTitleOrderController(QTableView *grid)
    : grid_(grid), imageList_(&TRyVisualComponentsContainer::GetOrderedGridImageList())
{
    if (!grid)
        throw Error(QStringLiteral("A Grid não foi informada adequadamente"));
    QAbstractItemModel *model = grid->model();
    // The model is taken once, here, so it has to be set on the grid before the controller is
    // built.
    model_ = qobject_cast<db::DatasetModel *>(model);
    if (!model_) {
        // A grid without a model gives null here, and the message then says "nenhuma" in place of
        // a class name.
        const QString className = model ? QString::fromLatin1(model->metaObject()->className())
                                        : QStringLiteral("nenhuma");
        throw Error(QStringLiteral("DataSet da classe \"") + className +
                    QStringLiteral("\" não é compatível com RyGridTools"));
    }

    // The view must not sort by itself: ordering is this controller's.
    grid->setSortingEnabled(false);
    QHeaderView *header = grid->horizontalHeader();
    // Without clickable sections the header sends no sectionClicked.
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    connect(header, &QHeaderView::sectionClicked, this,
            &TRyGridTitleOrderController::sectionClicked);
    // The order may change elsewhere (another window, ClearOrder, reopening): the model is
    // reset then, and the indicator follows.
    connect(model_, &QAbstractItemModel::modelReset, this,
            &TRyGridTitleOrderController::showTitleImage);
    connect(model_, &QAbstractItemModel::layoutChanged, this,
            &TRyGridTitleOrderController::showTitleImage);
    // The dataset may already be ordered when the controller is attached.
    showTitleImage();
}

TRyGridTitleOrderController::~TRyGridTitleOrderController() = default;

db::Dataset *TRyGridTitleOrderController::dataset() const
{
    return model_ ? model_->dataset() : nullptr;
}

bool TRyGridTitleOrderController::isIgnored(const QString &fieldName) const
{
    return ignoredFields_.contains(fieldName, Qt::CaseInsensitive);
}

QString TRyGridTitleOrderController::indexName(const db::Dataset &dataset) const
{
    const DescendingIndex &index = descendingIndex_;
    // The recorded pointer is only compared, never followed. The order must match too: after "NOME
    // DESC" was recorded, an order of "CIDADE" set elsewhere makes the record void and the result
    // empty.
    if (dataset.kind() != db::Dataset::Kind::Client || index.dataset != &dataset ||
        index.name.isEmpty() || dataset.IndexFieldNames() != index.order)
        return QString();
    return index.name;
}

QString TRyGridTitleOrderController::indexFieldNames(const db::Dataset &dataset) const
{
    return indexName(dataset).isEmpty() ? dataset.IndexFieldNames() : QString();
}

void TRyGridTitleOrderController::sectionClicked(int section)
{
    if (!model_)
        return;
    // The header flips its indicator by itself before telling us; put the dataset's back,
    // also after an ignored title or a failure.
    const auto indicator = qScopeGuard([this] { showTitleImage(); });
    // A section without a field does nothing beyond getting the indicator redrawn.
    if (const db::Field *field = model_->fieldAt(section))
        titleClick(field->FieldName());
}

void TRyGridTitleOrderController::titleClick(const QString &fieldName)
{
    if (isIgnored(fieldName))
        return;
    db::Dataset *ds = dataset();
    if (!ds)
        return;
    const db::Field *field = ds->FindField(fieldName);
    if (!field || field->Calculated())
        return;

    if (ds->kind() == db::Dataset::Kind::Client) {
        // With field "NOME" and no order, "" differs from "NOME" and the order becomes "NOME". The
        // next click finds "NOME" and sets "NOME DESC", recorded as "NOME_INV". The click after
        // that reads "" again, because the recorded index hides the order, and returns to "NOME".
        if (indexFieldNames(*ds) != fieldName) {
            descendingIndex_ = {};
            ds->SetIndexFieldNames(fieldName);
        } else {
            const QString order = fieldName + DescendingSuffix;
            ds->SetIndexFieldNames(order);
            // Recorded only once the order has been set, so a call that throws leaves no record of
            // an order that was not applied.
            descendingIndex_ = {ds, (fieldName + IndexSuffix).toUpper(), order};
        }
    } else {
        // Only the plain field name turns into descending; another field's order or "NOME DESC"
        // turns into ascending. The comparison is case-sensitive.
        ds->SetIndexFieldNames(ds->IndexFieldNames() != fieldName ? fieldName
                                                                  : fieldName + DescendingSuffix);
    }
    showTitleImage();

    if (OnTitleButtonClick && grid_)
        OnTitleButtonClick(*grid_, fieldName);
}

int TRyGridTitleOrderController::titleImage(const QString &fieldName) const
{
    const db::Dataset *ds = dataset();
    if (!ds)
        return -1;
    if (ds->kind() == db::Dataset::Kind::Client) {
        // The recorded name is upper case, so a field "nome" is found under "NOME_INV" only
        // without regard to case. An empty index name never matches, as the suffix is always
        // there.
        if (indexName(*ds).compare(fieldName + IndexSuffix, Qt::CaseInsensitive) == 0)
            return 1;
        return indexFieldNames(*ds) == fieldName ? 0 : -1;
    }
    if (ds->IndexFieldNames() == fieldName)
        return 0;
    return ds->IndexFieldNames() == fieldName + DescendingSuffix ? 1 : -1;
}

void TRyGridTitleOrderController::AddIgnoredFields(const QStringList &fieldNames)
{
    for (const QString &name : fieldNames) {
        if (!isIgnored(name))
            ignoredFields_ << name;
    }
}

void TRyGridTitleOrderController::ClearOrder()
{
    // The record goes first, so that it cannot be matched while the dataset changes its order.
    descendingIndex_ = {};
    if (db::Dataset *ds = dataset())
        ds->SetIndexFieldNames(QString());
    showTitleImage();
}

// The header has a single indicator, so the search stops at the first column whose field carries
// the order. Moving the indicator does not sort the view, because the constructor turned the
// view's own sorting off.
void TRyGridTitleOrderController::showTitleImage()
{
    if (!grid_ || !model_)
        return;
    QHeaderView *header = grid_->horizontalHeader();
    for (int column = 0; column < model_->columnCount(); ++column) {
        const db::Field *field = model_->fieldAt(column);
        const int image = field ? titleImage(field->FieldName()) : -1;
        if (image >= 0) {
            header->setSortIndicator(column, image == 0 ? Qt::AscendingOrder : Qt::DescendingOrder);
            return;
        }
    }
    // Section -1 takes the indicator off all titles.
    header->setSortIndicator(-1, Qt::AscendingOrder);
}

} // namespace tarvo
