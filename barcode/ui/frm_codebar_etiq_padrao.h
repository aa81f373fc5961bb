#pragma once

// ":: Etiqueta Padrão ::": N equal unit labels of a lot's item at once, written by the standard
// issue rule in one transaction; printing them is the caller's.

#include "barcode/etiqueta_recebimento.h"

#include <QDialog>

class QDateEdit;
class QDoubleSpinBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace tarvo::barcode {

class TfrmCodeBarEtiqPadrao : public QDialog {
    Q_OBJECT
public:
    // `pesoBrutoProduto`: the product's gross weight, for the weight of a counted unit.
    TfrmCodeBarEtiqPadrao(db::Database &db, const ItemRecebimento &item, const QString &descricao,
                          double pesoBrutoProduto, QWidget *parent = nullptr);
    ~TfrmCodeBarEtiqPadrao() override;
    static QString Caption(); // ":: Etiqueta Padrão ::"

    // The storage unit the labels go under (empty: none) and the quantity allowed.
    QString codEtiquetaUa;
    double limite = 0;

    void Emite();
    QStringList criadas() const { return criadas_; }

    QSpinBox *edtQtdEtiquetas = nullptr;
    QDoubleSpinBox *edtQtdItem = nullptr;
    QDoubleSpinBox *edtPeso = nullptr;
    QDateEdit *dtFabricacao = nullptr;
    QDateEdit *dtValidade = nullptr;
    QLineEdit *edtProduto = nullptr;
    QLineEdit *edtUnidade = nullptr;
    QLineEdit *edtLoteFornecedor = nullptr;
    QLineEdit *edtClassificacao = nullptr;
    QPushButton *btnEmissao = nullptr;

private:
    db::Database &db_;
    ItemRecebimento item_;
    double pesoBrutoProduto_;
    QStringList criadas_;
};

} // namespace tarvo::barcode
