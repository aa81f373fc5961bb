#pragma once

// The stock movement query window: every stock movement of one product in one branch over a
// period (SP_ERP_CONSMOVIMENTACAOESTOQUE), with the totals of entries, exits and the period; a
// double click opens the document behind a row in its own window, and the list prints.
//
// The product is the stock module's product record (Tdm_est.tbProd), which the product query
// moves; the window is given that dataset, or reads the company's products itself.

#include "framework/db/row_set.h"

#include <QWidget>

#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStandardItemModel;
class QStatusBar;
class QTableView;
class QToolButton;

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

namespace tarvo::stock {

class TF_consMovim : public QWidget {
    Q_OBJECT
public:
    TF_consMovim(db::Database &db, db::Dataset *products, QWidget *parent = nullptr);
    ~TF_consMovim() override;

    static QString Caption(); // ":: Consulta Movimentação Estoque ::"

    void FormShow();
    // Fills the branch list anew (the user's branches when his visibility is restricted) and
    // selects the first.
    void FormActivate();
    void btnPesqProdutoClick();
    // "&Consultar": the query and its totals.
    void BitBtn1Click();
    // Opens the document of the grid's current row.
    void DBGrid1DblClick();
    // "&Imprimir": the report of the list.
    void btnImprimirClick();
    void btnAjudaClick();

    // The list of the last query (columns of the routine) and whether one is open.
    const db::RowSet &lista() const { return rows_; }
    bool listaAberta() const { return open_; }
    double total() const { return total_; }
    double entradas() const { return entradas_; }
    double saidas() const { return saidas_; }
    db::Dataset &produtos() const { return *products_; }

    QLineEdit *edtCodProd = nullptr;
    QLineEdit *edtDescricao = nullptr;
    QToolButton *btnPesqProduto = nullptr;
    QComboBox *dbLckFilial = nullptr;
    QDateEdit *dtpInicial = nullptr;
    QDateEdit *dtpFinal = nullptr;
    QRadioButton *rdbEmissao = nullptr;
    QRadioButton *rdbEntrega = nullptr;
    QCheckBox *chkConsideraTransacoes = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnFechar = nullptr;
    QPushButton *btnAjuda = nullptr;
    QTableView *DBGrid1 = nullptr;
    QLabel *lblTotal = nullptr;
    QLabel *lblEntradas = nullptr;
    QLabel *lblSaidas = nullptr;
    QStatusBar *stbPrincipal = nullptr;
    QLabel *stbPainel0 = nullptr;

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void showProduct();
    void fillGrid();
    void reopenProduct(const QVariant &barcode);

    db::Database &db_;
    std::unique_ptr<db::Dataset> ownProducts_;
    db::Dataset *products_ = nullptr;
    QStandardItemModel *model_ = nullptr;
    db::RowSet rows_;
    bool open_ = false;
    double total_ = 0;
    double entradas_ = 0;
    double saidas_ = 0;
};

} // namespace tarvo::stock
