/*
 * Tests the window that shows a dataset's records in a grid, both through BrowseDataset and
 * through TRyDatasetBrowser itself. Showing the window blocks the test until it closes, so a
 * ModalCloser must be created first: its timer ticks inside the dialog's event loop, inspects the
 * dialog and rejects it. The datasets are filled in memory with three records.
 */
#include "framework/db/dataset.h"
#include "framework/db/dataset_model.h"
#include "framework/ui/ry_dataset_browser.h"

#include <QApplication>
#include <QDialog>
#include <QTableView>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace tarvo;
using db::Dataset;
using db::FieldType;

namespace {

QString s(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// The fields must be defined before CreateDataSet. Record i holds i, "Cliente i" and i × 1.5, so
// the second has 2, "Cliente 2" and 3.0.
void fill(Dataset &ds)
{
    ds.addFieldDef(s("COD"), FieldType::Integer);
    ds.addFieldDef(s("NOME"), FieldType::String, 20);
    ds.addFieldDef(s("VALOR"), FieldType::Float);
    ds.CreateDataSet();
    for (int i = 1; i <= 3; ++i) {
        ds.Append();
        ds.FieldByName(s("COD")).SetAsInteger(i);
        ds.FieldByName(s("NOME")).SetAsString(s("Cliente %1").arg(i));
        ds.FieldByName(s("VALOR")).SetAsFloat(i * 1.5);
        ds.Post();
    }
}

// Closes every modal window that opens while it lives, after letting `inspect` look at it.
class ModalCloser {
public:
    explicit ModalCloser(std::function<void(QDialog &)> inspect) : inspect_(std::move(inspect))
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                ++seen;
                // A failed ASSERT in the callback only returns from that callback, so reject still
                // runs and the test does not hang on an open dialog.
                inspect_(*dialog);
                dialog->reject();
            }
        });
        timer_.start(5);
    }
    int seen = 0;

private:
    std::function<void(QDialog &)> inspect_;
    QTimer timer_;
};

} // namespace

TEST(TRyDatasetBrowser, NothingIsShownWithoutADataset)
{
    ModalCloser closer([](QDialog &) {});
    BrowseDataset(nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(closer.seen, 0);
}

TEST(TRyDatasetBrowser, ShowsACopyOfTheRecordsMaximised)
{
    Dataset source(nullptr, Dataset::Kind::Client);
    fill(source);
    // The source stands on a middle record so that the RecNo check at the end would notice if
    // copying had moved it.
    source.SetRecNo(2);
    bool maximised = false;
    int rows = 0;
    Dataset *shown = nullptr;
    QString firstName;
    ModalCloser closer([&](QDialog &dialog) {
        maximised = dialog.windowState().testFlag(Qt::WindowMaximized);
        auto *grid = dialog.findChild<QTableView *>();
        ASSERT_NE(grid, nullptr);
        auto *model = qobject_cast<db::DatasetModel *>(grid->model());
        ASSERT_NE(model, nullptr);
        rows = model->rowCount();
        // This pointer is kept only to be compared with the source; the copy is gone once
        // BrowseDataset returns, so it must not be dereferenced.
        shown = model->dataset();
        // Row 0, column 1 is NOME of the first record, although the source stands on the second.
        firstName = model->data(model->index(0, 1)).toString();
    });
    BrowseDataset(&source);

    EXPECT_EQ(closer.seen, 1);
    EXPECT_TRUE(maximised);
    EXPECT_EQ(rows, 3);
    EXPECT_NE(shown, &source); // a copy, freed with the window
    EXPECT_EQ(firstName, s("Cliente 1"));
    EXPECT_EQ(source.RecNo(), 2);
    EXPECT_FALSE(source.ControlsDisabled());
}

TEST(TRyDatasetBrowser, BrowserShowsTheDatasetGivenInAGridFillingTheWindow)
{
    Dataset ds(nullptr, Dataset::Kind::Client);
    fill(ds);
    ds.SetRecNo(3);
    TRyDatasetBrowser browser(ds);
    EXPECT_EQ(&browser.dataset(), &ds);
    EXPECT_EQ(browser.recNoAtCreation(), 3);
    ASSERT_NE(browser.form(), nullptr);
    // Creating the browser builds its form and grid without showing them, so the grid can be
    // examined before Show.
    EXPECT_FALSE(browser.form()->isVisible());
    auto *grid = browser.form()->findChild<QTableView *>();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->model()->rowCount(), 3);

    QSize gridSize, formSize;
    ModalCloser closer([&](QDialog &dialog) {
        // The sizes are taken while the dialog is open, once it has been laid out; equal sizes
        // mean the grid leaves no margin.
        gridSize = grid->size();
        formSize = dialog.size();
    });
    browser.Show();
    EXPECT_EQ(closer.seen, 1);
    EXPECT_EQ(gridSize, formSize);
}
