#pragma once

// ":: Consulta Pedidos em Aberto por Produto ::": the orders still to be invoiced that hold one
// product, with the quantity total; a double click opens the order for consultation.

#include "framework/db/row_set.h"

#include <QPointer>
#include <QWidget>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QTableView;

namespace tarvo::db {
class Database;
}

namespace tarvo::sales {
class TF_cancela;
}

namespace tarvo::reports {

class TF_consPedAbeProd : public QWidget {
    Q_OBJECT
public:
    explicit TF_consPedAbeProd(QWidget *parent = nullptr);
    explicit TF_consPedAbeProd(db::Database &db, QWidget *parent = nullptr);
    ~TF_consPedAbeProd() override;
    static QString Caption();

    void FormShow();
    // "&Consultar": false after "Produto deve ser selecionado !".
    bool btnConsultarClick();
    // The order of the grid's row in the order window, for consultation only.
    sales::TF_cancela *DBGrid1DblClick();
    void btnPesqProdutoClick();
    // The product the lookup chose (0: none).
    void produtoEscolhido(int codProd);
    int CodProd() const { return codProd_; }
    const db::RowSet &Resultado() const { return resultado_; }

    QPushButton *btnPesqProduto = nullptr;
    QLineEdit *dbeDescricao = nullptr;
    QComboBox *cbbTipoMovto = nullptr;
    QGroupBox *rdgEmpenho = nullptr;
    QRadioButton *rdbEmpenhado = nullptr;
    QRadioButton *rdbAbertoEmpenhado = nullptr;
    QTableView *DBGrid1 = nullptr;
    QLabel *lblTot = nullptr;
    QPushButton *btnConsultar = nullptr;
    QPushButton *btnAjuda = nullptr;
    QPushButton *btnFechar = nullptr;
    QStatusBar *StatusBar1 = nullptr;
    QLabel *stbPainel0 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private Q_SLOTS:
    void produtoNaPesquisa(int codProd) { produtoEscolhido(codProd); }

private:
    QString habEmpenho() const;
    db::Database &db_;
    int codProd_ = 0;
    db::RowSet resultado_;
    bool mostrada_ = false;
};

extern QPointer<TF_consPedAbeProd> F_consPedAbeProd;

} // namespace tarvo::reports
