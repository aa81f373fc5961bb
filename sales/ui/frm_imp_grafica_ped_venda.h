#pragma once

// ":: Imp. Gráfica Ped. Venda ::": lists a customer's orders of a period and prints the chosen
// one in the graphic order design (sales/impressao_grafica_pedido.h), in the preview. The
// descendant TfrmImpGraficaPedVenda2 differs only in its single-copy design.

#include "framework/db/dataset.h"
#include "framework/ui/frm_temp_new_form.h"

class QDateEdit;
class QLineEdit;
class QPushButton;
class QTableView;

namespace tarvo::db {
class Database;
class DatasetModel;
} // namespace tarvo::db

namespace tarvo::sales {

class TF_conCliente;

class TfrmImpGraficaPedVenda : public TfrmTempNewForm {
    Q_OBJECT
public:
    explicit TfrmImpGraficaPedVenda(QWidget *parent = nullptr);
    TfrmImpGraficaPedVenda(db::Database &db, QWidget *parent);
    ~TfrmImpGraficaPedVenda() override;

    static QString Caption(); // ":: Imp. Gráfica Ped. Venda ::"

    // Opens the customer lookup at 30, 30, not modal; its choice becomes the window's customer.
    void actClienteExecute();
    // Lists the customer's orders of the period (false when the dates are refused).
    bool actPesquisarExecute();
    // Prints the order under the cursor (nothing while none is listed).
    void actImprimirExecute();
    // The design the print uses: the two-copy one for TIPO_IMP_PED_VDA "18".
    QString ModeloImpressao() const;

    // The customer chosen (0: none), as the lookup leaves it.
    void SelecionaCliente(int codigo, const QString &nomeFantasia);
    int CodigoCliente() const { return codCli_; }
    // The customer lookup while it is open.
    TF_conCliente *ConsultaCliente() const { return consulta_; }

    QAction *actCliente = nullptr;
    QAction *actImprimir = nullptr;
    QPushButton *btnCliente = nullptr;
    QLineEdit *edtCliente = nullptr;
    QDateEdit *dtpInicial = nullptr;
    QDateEdit *dtpFinal = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QPushButton *btnImprimir = nullptr;
    QTableView *grdPedidos = nullptr;
    db::Dataset cdsConsPed;

protected:
    // The single-copy design of this window.
    virtual bool segundaJanela() const { return false; }
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    db::Database &db_;
    db::DatasetModel *model_ = nullptr;
    TF_conCliente *consulta_ = nullptr;
    int codCli_ = 0;
};

class TfrmImpGraficaPedVenda2 : public TfrmImpGraficaPedVenda {
    Q_OBJECT
public:
    explicit TfrmImpGraficaPedVenda2(QWidget *parent = nullptr);
    TfrmImpGraficaPedVenda2(db::Database &db, QWidget *parent);

protected:
    bool segundaJanela() const override { return true; }
};

} // namespace tarvo::sales
