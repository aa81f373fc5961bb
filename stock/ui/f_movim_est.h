#pragma once

// The stock movement window as the purchasing windows open it: the movements loaded into the
// stock module's tbMovim (the caller sets its SQL and opens it), listed read-only, shown modally
// and freed by the caller. The full entry window stands elsewhere; this one is not on a menu.

#include <QDialog>

class QTableView;

namespace tarvo::db {
class Dataset;
class DatasetModel;
} // namespace tarvo::db

namespace tarvo::stock {

class TF_movim_est : public QDialog {
    Q_OBJECT
public:
    explicit TF_movim_est(db::Dataset &tbMovim, QWidget *parent = nullptr);
    ~TF_movim_est() override;

    static QString Caption(); // ":: Movimentação do Estoque ::"

    QTableView *dbgMovim = nullptr;

private:
    db::DatasetModel *model_ = nullptr;
};

} // namespace tarvo::stock
