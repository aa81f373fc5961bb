#pragma once

// A maximised window showing a dataset in a plain grid, for inspecting data while debugging
// or supporting a customer.
//
//     BrowseDataset(&tbPedido);   // a copy of the records, shown modally; nullptr: nothing

#include <memory>

class QDialog;

namespace tarvo::db {
class Dataset;
}

namespace tarvo {

class TRyDatasetBrowser {
public:
    // The window is made at once (maximised, without owner); Show opens it.
    explicit TRyDatasetBrowser(db::Dataset &dataset);
    ~TRyDatasetBrowser();
    TRyDatasetBrowser(const TRyDatasetBrowser &) = delete;
    TRyDatasetBrowser &operator=(const TRyDatasetBrowser &) = delete;

    // Shows the window modally; returns when it is closed.
    void Show();

    db::Dataset &dataset() const { return *dataset_; }
    int recNoAtCreation() const { return recNo_; }
    QDialog *form() const { return form_.get(); }

private:
    db::Dataset *dataset_;
    int recNo_;
    std::unique_ptr<QDialog> form_;
};

// Shows an in-memory copy of the dataset's records in the browser window and frees both when
// the window closes. Nothing happens for nullptr or when the copy cannot be made.
void BrowseDataset(db::Dataset *dataset);

} // namespace tarvo
