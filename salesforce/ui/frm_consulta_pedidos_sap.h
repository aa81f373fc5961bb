#pragma once

// ":: Consulta Pedidos - Integração SAP ::", read only: the orders in the layout of SAP's
// sales-order header, filtered by one of six kinds of search and by integration state, and
// the SAP item values of the order chosen in the header grid.

#include "framework/db/row_set.h"
#include "framework/ui/frm_temp_new_form.h"
#include "salesforce/consulta_pedidos_sap.h"

class QButtonGroup;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QStandardItemModel;
class QTableView;

namespace tarvo::db {
class Database;
}

namespace tarvo::salesforce {

class TfrmConsultaPedidosSAP : public TfrmTempNewForm {
    Q_OBJECT
public:
    explicit TfrmConsultaPedidosSAP(QWidget *parent = nullptr);

    static QString Caption(); // ":: Consulta Pedidos - Integração SAP ::"

    // The filters as chosen.
    FiltroPedidosSap filtro() const;
    // The checks of the chosen type, then the header rows and the first order's items.
    void btnPesquisarClick();
    // The items of the header grid's current row.
    void MostraItens();

    TipoPesquisaSap tipoPesquisa() const;
    void escolheTipo(TipoPesquisaSap tipo);

    QButtonGroup *rgpTipoPesquisa = nullptr;
    QStackedWidget *stkFiltros = nullptr;
    // One pair of seller lookups, dates and date type for each page that has them.
    QComboBox *lckCodVend[2] = {};
    QComboBox *lckNomeVend[2] = {};
    QDateEdit *dtpIni[3] = {};
    QDateEdit *dtpFim[3] = {};
    QComboBox *cbbTipoData[3] = {};
    QComboBox *lckCodCli = nullptr;
    QComboBox *lckNomeCli = nullptr;
    QLineEdit *edtNumPedIni = nullptr;
    QLineEdit *edtNumPedFim = nullptr;
    QComboBox *lckCodDiv = nullptr;
    QComboBox *lckNomeDiv = nullptr;
    QButtonGroup *rgpPedidos = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QTableView *grdCabecalho = nullptr;
    QTableView *grdItens = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void montaFiltros();
    QWidget *paginaVendedor(int n, bool comPeriodo);
    QWidget *paginaPeriodo(QWidget *pagina, int n);
    QWidget *paginaCliente();
    QWidget *paginaNumPedido();
    QWidget *paginaCentro();
    void montaGrades();
    void abreListas();
    // The control of a refusal's field on the page shown.
    QWidget *controle(const QString &campo) const;
    db::Database &conexao() const;

    QStandardItemModel *cabecalho_ = nullptr;
    QStandardItemModel *itens_ = nullptr;
    db::RowSet linhas_;
};

} // namespace tarvo::salesforce
