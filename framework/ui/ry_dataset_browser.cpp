/*
 * Shows a dataset in a table that fills a maximised modal dialog. BrowseDataset clones the records
 * first and browses the clone, so moving about in the window does not move the caller's cursor.
 */
#include "framework/ui/ry_dataset_browser.h"

#include "framework/db/dataset.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_db_tools.h"

#include <QDialog>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvo {

TRyDatasetBrowser::TRyDatasetBrowser(db::Dataset &dataset)
    : dataset_(&dataset), recNo_(dataset.RecNo()), form_(std::make_unique<QDialog>())
{
    auto *model = new db::DatasetModel(&dataset, form_.get());
    auto *grid = new QTableView(form_.get());
    grid->setObjectName(QStringLiteral("grdDataset"));
    grid->setModel(model);
    auto *layout = new QVBoxLayout(form_.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid);
    form_->setWindowState(Qt::WindowMaximized | Qt::WindowActive);
}

TRyDatasetBrowser::~TRyDatasetBrowser() = default;

void TRyDatasetBrowser::Show()
{
    form_->exec();
}

void BrowseDataset(db::Dataset *dataset)
{
    if (!dataset)
        return;
    const std::unique_ptr<db::Dataset> copy = db::TRyDbTools::CloneToClientDataSet(*dataset, true);
    if (!copy)
        return;
    // Declared after the copy and so destroyed before it: the dialog owns the model, which points
    // at the copy.
    TRyDatasetBrowser browser(*copy);
    browser.Show();
}

} // namespace tarvo
