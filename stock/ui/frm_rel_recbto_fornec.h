#pragma once

// The supplier receipts report window: supplier, branch and period, then the report previewed.
//
// The supplier is the main data module's current supplier record (Tdm_kelm.tbForn). This
// library sits below the shell, which owns that module, so the shell hands the dataset in;
// without one the window reads the company's suppliers itself.

#include <QWidget>

#include <functional>
#include <memory>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QToolButton;

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

namespace tarvo::payables {
class TF_consForn;
}

namespace tarvo::stock {

using payables::TF_consForn;

class TfrmRelRecbtoFornec : public QWidget {
    Q_OBJECT
public:
    TfrmRelRecbtoFornec(db::Database &db, db::Dataset *suppliers, QWidget *parent = nullptr);
    ~TfrmRelRecbtoFornec() override;

    static QString Caption(); // ":: Recebimentos por Fornecedor ::"

    // How the supplier lookup is shown (exec by default); tests replace it.
    using LookupRunner = std::function<void(TF_consForn &)>;
    static void setLookupRunner(LookupRunner runner);

    void FormShow();
    void PesquisaFornecedor();
    // The "Imprimir" algorithm; a database error is thrown to the caller.
    void Imprimir();
    void Ajuda();

    QLineEdit *edtFornecedor = nullptr;
    QToolButton *btnPesqFornecedor = nullptr;
    QComboBox *cmbFilial = nullptr;
    QDateEdit *dtpInicial = nullptr;
    QDateEdit *dtpFinal = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnFechar = nullptr;
    QPushButton *btnAjuda = nullptr;
    QStatusBar *stbPrincipal = nullptr;
    QLabel *stbPainel0 = nullptr;
    QLabel *stbPainel1 = nullptr;

    db::Dataset &suppliers() const { return *suppliers_; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void showSupplier();
    void loadBranches();

    db::Database &db_;
    std::unique_ptr<db::Dataset> ownSuppliers_;
    db::Dataset *suppliers_ = nullptr;
};

} // namespace tarvo::stock
