#pragma once

// The nutrition table of one product (TfrmTabelaNutricional), opened modally from the product
// window's label tab. Its rows live in the product's cached dataset: what is included or
// deleted here is written or discarded by the product's save or cancel.

#include "framework/ui/frm_temp_new_form.h"

class QPushButton;
class QTableView;

namespace tarvo::db {
class Dataset;
class DatasetModel;
} // namespace tarvo::db

namespace tarvo::catalogue {

class TfrmTabelaNutricional : public TfrmTempNewForm {
    Q_OBJECT
public:
    // `rows` must have been set up by preparaTabelaNutricional and outlive the window.
    explicit TfrmTabelaNutricional(db::Dataset &rows, QWidget *parent = nullptr);

    static QString Caption(); // "Tabela Nutricional"

    // The product's company and the text of the product window's code field; set before show.
    int CodEmpresa = 0;
    QString CodProduto;

    // btnTabNutriClick: a new window each time, centred; read-only with "Incluir" and
    // "Excluir" disabled unless the product is being inserted or altered; shown modally.
    static void Executa(db::Dataset &rows, int company, const QString &productCode, bool editing,
                        QWidget *parent = nullptr);

    // Makes the grid read-only and disables both buttons.
    void SomenteLeitura();

    void FormShow();
    void btnIncluirClick();
    void btnExcluirClick();

    QTableView *grdNutri = nullptr;
    QPushButton *btnIncluir = nullptr;
    QPushButton *btnExcluir = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    int produto() const;

    db::Dataset &rows_;
    db::DatasetModel *model_ = nullptr;
};

} // namespace tarvo::catalogue
