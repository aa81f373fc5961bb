#pragma once

// ":: Relatório Produtos II ::", TrptRelProdutosII: the stock balance of the company's products
// in one branch or all, plain or grouped by supplier, maker, class or brand
// (purchasing/produtos_ii.h), previewed on screen.

#include "framework/report/page_model.h"

#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tarvo::db {
class Database;
}

namespace tarvo::purchasing {

class TrptRelProdutosII : public QWidget {
    Q_OBJECT
public:
    explicit TrptRelProdutosII(db::Database &db, QWidget *parent = nullptr);
    static QString Caption(); // ":: Relatório Produtos II ::"

    void FormShow();
    void rbFornecedorClick(); // "Por produto" and "Por fornecedor"
    void rbfabricClick();
    void rbclasseClick();
    void rbmarcaClick();
    void btnPesqFornClick();
    void edtCodFornExit();
    report::Document btnImprimirClick(bool preview = true);

    QComboBox *cbbFilial = nullptr;
    QLineEdit *edtEAN = nullptr;
    QRadioButton *rb1 = nullptr;
    QRadioButton *rbFornecedor = nullptr;
    QRadioButton *rbfabric = nullptr;
    QRadioButton *rbclasse = nullptr;
    QRadioButton *rbmarca = nullptr;
    QComboBox *cbbFabricante = nullptr;
    QComboBox *cbbClasse = nullptr;
    QComboBox *cbbMarca = nullptr;
    QLineEdit *edtCodForn = nullptr;
    QPushButton *btnPesqForn = nullptr;
    QLineEdit *edtNomeForn = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnAjuda = nullptr;
    QPushButton *btnFechar = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fornecedorHabilitado(bool on);
    void lookup(QComboBox *escolhido, int qual);
    db::Database &db_;
    bool shown_ = false;
};

} // namespace tarvo::purchasing
