#pragma once

// ":: Baixa dos Pedidos ::": lists the consigned orders of a branch, not yet settled or
// settled, and settles the ticked ones (their goods come back to stock) or cancels their
// settlement (the goods leave again). Orders that fail are listed at the end.

#include "framework/ui/frm_temp_new_form.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStandardItemModel;
class QTableView;
class QToolButton;

namespace tarvo::db {
class Database;
}

namespace tarvo::commercial {

class TfrmBaixaConsignado : public TfrmTempNewForm {
    Q_OBJECT
public:
    enum Coluna { ColMarcado, ColCodPed, ColCliente, ColVlrPedido, ColDtRetorno, ColPedOriginal };

    explicit TfrmBaixaConsignado(QWidget *parent = nullptr);
    TfrmBaixaConsignado(db::Database &db, QWidget *parent);
    ~TfrmBaixaConsignado() override;

    static QString Caption();

    void Pesquisar();
    void btnAcaoClick();
    // Leaving the customer code: its trade name, or nothing.
    void edtCodCliExit();
    void btnPesqClienteClick();
    // Whether a search has created the list.
    bool Carregado() const { return carregado_; }
    // The ticked orders, in list order.
    QList<int> PedidosMarcados() const;

    QComboBox *cbbFilial = nullptr;
    QRadioButton *rdbNaoBaixados = nullptr;
    QRadioButton *rdbBaixados = nullptr;
    QDateEdit *dtpDataInicial = nullptr;
    QDateEdit *dtpDataFinal = nullptr;
    QLineEdit *edtPedidoDe = nullptr;
    QLineEdit *edtPedidoAte = nullptr;
    QLineEdit *edtCodCli = nullptr;
    QToolButton *btnPesqCliente = nullptr;
    QLineEdit *edtNomeCliente = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QPushButton *btnAcao = nullptr;
    QTableView *grdPedidos = nullptr;
    QStandardItemModel *cdsPedidos = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void filtroAlterado();
    int filial() const;
    QString modo() const;

    db::Database &db_;
    bool carregado_ = false;
};

} // namespace tarvo::commercial
