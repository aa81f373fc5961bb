#pragma once

// ":: Pesquisa de Pedidos ::": finds orders by customer, product and a period of issue or
// delivery dates (SP_ERP_CONS_PEDIDOS_GESTAO) and hands the chosen one to the order window.

#include "framework/db/row_set.h"

#include <QDialog>

#include <functional>

class QDateEdit;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace tarvo::db {
class Database;
}

namespace tarvo::sales {

class TfrmPesquisaPedido : public QDialog {
    Q_OBJECT
public:
    // `escolhe` receives the chosen order number before the window closes.
    TfrmPesquisaPedido(db::Database &db, std::function<void(int)> escolhe,
                       QWidget *parent = nullptr);
    ~TfrmPesquisaPedido() override;

    void btnBuscarClick();
    void dbgrdPedidosDblClick();
    bool edtCodCliExit();
    bool edtCodProdExit();
    void btnClearClienteClick();
    void btnClearFilialClick();
    // The lookups: the customer register's (TF_conCliente) and the product one, modal and
    // centred; the boxes take the choice, and stay as they are when nothing was chosen.
    void btnPesquisaCliClick();
    void btnPesquisaProdClick();
    // Replace the lookups (tests): the chosen code, 0 for none. Unset: TF_conCliente and the
    // order entry's product lookup.
    std::function<int()> consultaCliente;
    std::function<int()> consultaProduto;

    QLineEdit *edtCodCli;
    QLineEdit *edtNomeFantasia;
    QLineEdit *edtRazaoSocial;
    QLineEdit *edtCodProd;
    QLineEdit *edtDescProd;
    QRadioButton *rbEmissao;
    QRadioButton *rbEntrega;
    QDateEdit *wwdtpIni;
    QDateEdit *wwdtpFim;
    QPushButton *btnBuscar;
    QPushButton *btnPesquisaCli;
    QPushButton *btnPesquisaProd;
    QTableWidget *dbgrdPedidos;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    db::Database &db_;
    std::function<void(int)> escolhe_;
    db::RowSet pedidos_;
};

} // namespace tarvo::sales
