#pragma once

// ":: Devolução ::": the customer's open returns, of which the user marks (Vincula "S") the
// ones to set against the order. The marked rows stay in the window's in-memory dataset until
// the order's save writes the links; closing without saving links nothing.

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;

namespace tarvo::db {
class Dataset;
class DatasetModel;
} // namespace tarvo::db

namespace tarvo::sales {

class TfrmPedDescto : public QDialog {
    Q_OBJECT
public:
    // `devolucoes`: the linked-returns rows (loaded); `total`: their returned amount, shared
    // with the order window; `vrPedido`: the order's value, which the total may not exceed.
    TfrmPedDescto(db::Dataset &devolucoes, double &total, double vrPedido,
                  QWidget *parent = nullptr);
    ~TfrmPedDescto() override;

    static QString Caption(); // ":: Devolução ::"

    void actTotalExecute();
    void actSalvarExecute();
    bool Salvo() const { return salvo_; }

    QTableView *DBGrid1 = nullptr;
    QComboBox *DBComboBox1 = nullptr; // VINCULA
    QLineEdit *edtTotal = nullptr;    // "Total Devolução"
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnTotal = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void done(int resultado) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void marca(const QString &vincula);
    void mostraMarca();

    db::Dataset &devolucoes_;
    double &total_;
    double vrPedido_;
    db::DatasetModel *model_ = nullptr;
    bool salvo_ = false;
};

} // namespace tarvo::sales
