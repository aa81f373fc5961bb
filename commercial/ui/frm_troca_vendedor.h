#pragma once

// ":: Troca de Vendedor ::": the customers of a current seller, cities and seller slots are
// listed with a check box each, and the checked ones move to a new seller in one write.

#include <QWidget>

class QAction;
class QCheckBox;
class QComboBox;
class QPushButton;
class QRadioButton;
class QStandardItemModel;
class QTableView;
class QToolButton;

namespace tarvo {
class TRyCheckCombo;
}

namespace tarvo::db {
class Database;
}

namespace tarvo::commercial {

class TfrmTrocaVendedor : public QWidget {
    Q_OBJECT
public:
    enum Coluna { ColAlterar, ColCodigo, ColCliente, ColCidade, ColVend1, ColVend2, ColVend3 };

    explicit TfrmTrocaVendedor(QWidget *parent = nullptr);
    TfrmTrocaVendedor(db::Database &db, QWidget *parent);
    ~TfrmTrocaVendedor() override;

    static QString Caption();

    void FormShow();
    void CarregaClientes();
    void chkSelecionarTodosClick();
    void btnAlterarClick();
    // The customers whose "Alterar" box is checked, in list order.
    QList<int> clientesMarcados() const;

    QComboBox *cbbVendedorAtual = nullptr;
    QPushButton *btnLimparVendAtual = nullptr;
    QComboBox *cbbNovoVendedor = nullptr;
    QPushButton *btnLimparNovoVend = nullptr;
    TRyCheckCombo *cbbCidade = nullptr;
    QPushButton *btnLimparCidade = nullptr;
    QCheckBox *chkVendedor1 = nullptr;
    QCheckBox *chkVendedor2 = nullptr;
    QCheckBox *chkVendedor3 = nullptr;
    QRadioButton *rdbAtivos = nullptr;
    QRadioButton *rdbInativos = nullptr;
    QRadioButton *rdbAmbos = nullptr;
    QCheckBox *chkSelecionarTodos = nullptr;
    QTableView *grdClientes = nullptr;
    QStandardItemModel *cdsClientes = nullptr;
    QPushButton *btnAlterar = nullptr;
    QToolButton *tlbFechar = nullptr;
    QAction *actFechar = nullptr;
    QAction *actAjuda = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // False after showing the reason and focusing its control.
    bool ValidaTroca();
    QList<int> tiposMarcados() const;
    void mostraColunasVendedor();

    db::Database &db_;
};

} // namespace tarvo::commercial
