#pragma once

// The sales commitment view of one product: its stock, the quantity committed to sales orders
// and the real stock left (FN_ERP_ESTOQUE_EMPENHO of every branch, through the stock module).
// The opener sets the company and the product, shows it modally and frees it afterwards.

#include <QDialog>

class QLineEdit;

namespace tarvo::stock {

class Tdm_est;

class TfrmEmpenho : public QDialog {
    Q_OBJECT
public:
    explicit TfrmEmpenho(Tdm_est &est, QWidget *parent = nullptr);

    static QString Caption(); // ":: Empenho de Venda ::"

    int CodEmpresa = 0;
    int CodProduto = 0; // internal code

    // Loads the product's row when the company is set (company 0: nothing is loaded).
    void FormShow();

    // Bound to adoqryEmpenhoVda's current row: "Código", "Produto", "Unidade", then
    // "Estoque" - "Empenho" = "Estoque Real" (quantities as "#,##0.000").
    QLineEdit *dbedtCodigo = nullptr;
    QLineEdit *dbedtProduto = nullptr;
    QLineEdit *dbedtUnidade = nullptr;
    QLineEdit *dbedtEstoque = nullptr;
    QLineEdit *dbedtEmpenho = nullptr;
    QLineEdit *dbedtEstoqueReal = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void mostraLinha();

    Tdm_est &est_;
};

} // namespace tarvo::stock
