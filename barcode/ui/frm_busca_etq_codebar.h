#pragma once

// ":: Pesquisa Etiquetas ZodeZev ::": open labels with a balance, by branch, lot, product,
// quantity and dates, for the open-load conference to take one. Enter on a row hands its code
// back; the window changes nothing.

#include "framework/db/row_set.h"

#include <QDialog>

class QCheckBox;
class QDateEdit;
class QDoubleSpinBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace tarvo {
class TRyCheckCombo;
}

namespace tarvo::db {
class Database;
}

namespace tarvo::barcode {

class TfrmBuscaEtqCodeBar : public QDialog {
    Q_OBJECT
public:
    explicit TfrmBuscaEtqCodeBar(db::Database &db, QWidget *parent = nullptr);
    static QString Caption(); // ":: Pesquisa Etiquetas ZodeZev ::"

    // The conference's product in both ends of the product range, ticked.
    void ProdutoInicial(int produto);
    // The filters' checks (the refusal shown, its field focused), then the search.
    bool ValidaFiltros();
    void actLocalizarExecute();
    // A click on a column title: ascending, or the other way on the sorted column.
    void OrdenaPorColuna(int coluna);
    // The code handed back by Enter on a row; empty otherwise.
    QString EtiquetaEscolhida() const { return escolhida_; }
    const db::RowSet &resultado() const { return rows_; }

    TRyCheckCombo *cbFiliais = nullptr;
    QCheckBox *chkLote = nullptr;
    QLineEdit *edtLoteIni = nullptr;
    QLineEdit *edtLoteFim = nullptr;
    QCheckBox *chkProduto = nullptr;
    QLineEdit *edtProdIni = nullptr;
    QLineEdit *edtProdFim = nullptr;
    QCheckBox *chkQtd = nullptr;
    QDoubleSpinBox *edtQtdIni = nullptr;
    QDoubleSpinBox *edtQtdFim = nullptr;
    QCheckBox *chkCadastro = nullptr;
    QDateEdit *dtCadIni = nullptr;
    QDateEdit *dtCadFim = nullptr;
    QCheckBox *chkFabricacao = nullptr;
    QDateEdit *dtFabIni = nullptr;
    QDateEdit *dtFabFim = nullptr;
    QCheckBox *chkValidade = nullptr;
    QDateEdit *dtValIni = nullptr;
    QDateEdit *dtValFim = nullptr;
    QPushButton *btnLocalizar = nullptr;
    QTableWidget *grdEtiquetas = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void mostra();

    db::Database &db_;
    db::RowSet rows_;
    QString escolhida_;
    int colunaOrdem_ = -1;
    bool descendente_ = false;
};

} // namespace tarvo::barcode
