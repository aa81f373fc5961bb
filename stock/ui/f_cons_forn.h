#pragma once

// The supplier lookup: a modal search over a supplier dataset (the main data module's tbForn)
// as the user types; the arrow keys move the current supplier, Enter in the grid, Esc or the
// close button close it, and the supplier current when it closes is the one chosen.

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTableView;

namespace tarvo::db {
class Dataset;
class DatasetModel;
} // namespace tarvo::db

namespace tarvo::stock {

class TF_consForn : public QDialog {
    Q_OBJECT
public:
    explicit TF_consForn(db::Dataset &suppliers, QWidget *parent = nullptr);

    static QString Caption(); // ":: Consulta Fornecedor ::"

    // Moves to the first supplier whose trade name starts with the text (case and accents
    // aside), else whose code is the text.
    void Pesquisa(const QString &text);

    QLineEdit *edtPesquisa = nullptr;
    QTableView *grdFornecedores = nullptr;
    QPushButton *btnFechar = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    db::Dataset &suppliers_;
    db::DatasetModel *model_ = nullptr;
};

} // namespace tarvo::stock
