#pragma once

// ":: Bloqueio da Venda ::" (or the customer's history, as the caller sets it): the customer's
// overdue and open instalments that explain a sales block, with how many of each it may have.

#include <QDialog>

class QAction;
class QLabel;
class QTableView;

namespace tarvo::db {
class Dataset;
class DatasetModel;
} // namespace tarvo::db

namespace tarvo::commercial {

class TfrmBlqVdaTitVcd : public QDialog {
    Q_OBJECT
public:
    // The caller opens both datasets on the customer first (titulo, tipo, data, dt_vecto,
    // vr_par), then sets the caption and the three labels.
    TfrmBlqVdaTitVcd(db::Dataset &titVcd, db::Dataset &titAbe, QWidget *parent = nullptr);

    static QString Caption();
    // Closes both datasets and the window.
    void actFecharExecute();

    QLabel *lblMensagem = nullptr;
    QLabel *lblQtdTitVcd = nullptr;
    QLabel *lblQtdTitAbe = nullptr;
    QTableView *dbgTitVcd = nullptr;
    QTableView *dbgTitAbe = nullptr;
    QAction *actFechar = nullptr;
    QAction *actAjuda = nullptr;

private:
    db::Dataset &vcd_;
    db::Dataset &abe_;
};

} // namespace tarvo::commercial
