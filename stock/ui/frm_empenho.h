#pragma once

// The sales reservation view of one product: the reserved and real stock of every branch
// (FN_ERP_ESTOQUE_EMPENHO through the stock module). The opener sets the company and the
// product, shows it modally and frees it afterwards.

#include <QDialog>

class QTableView;

namespace tarvo::db {
class DatasetModel;
}

namespace tarvo::stock {

class Tdm_est;

class TfrmEmpenho : public QDialog {
    Q_OBJECT
public:
    explicit TfrmEmpenho(Tdm_est &est, QWidget *parent = nullptr);

    static QString Caption(); // ":: Empenho de Venda ::"

    int CodEmpresa = 0;
    int CodProduto = 0; // internal code

    // Lists the product's reservations when the company is set.
    void FormShow();

    QTableView *DBGrid1 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    Tdm_est &est_;
    db::DatasetModel *model_ = nullptr;
};

} // namespace tarvo::stock
