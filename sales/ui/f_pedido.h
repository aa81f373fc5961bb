#pragma once

// ":: Pedidos de Vendas ::", the order entry window: one order of the sales data module at a
// time, new (the list's "Novo orçamento") or existing (the list's "Alterar", the header already
// in edit state). The window locks an existing order through the list, binds the header, loads
// the branch, seller, movement-type and delivery-address lists, runs the customer checks on the
// customer code and releases the order when it closes. The items are shown read only here.

#include "framework/db/dataset.h"
#include "sales/pedido_entrada.h"
#include "sales/pedido_estado.h"

#include <QWidget>

#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;

namespace tarvo::db {
class DatasetModel;
}
namespace tarvo::ui {
class DatasetEditorBinder;
}

namespace tarvo::sales {

class ListaPedidos;
class Tdm_venda;

class TF_pedido : public QWidget {
    Q_OBJECT
public:
    // The order list that opens the window and the data module holding its order (not owned;
    // both outlive the window).
    TF_pedido(Tdm_venda &dm, ListaPedidos &lista, QWidget *parent = nullptr);
    ~TF_pedido() override;

    static QString Caption(); // ":: Pedidos de Vendas ::"

    // False when the creation was refused (another workstation holds the order): the opener
    // discards the window.
    bool Criado() const { return criado_; }
    EstadoPedido &Estado() { return estado_; }
    const ParametrosPedido &Parametros() const { return param_; }

    // Events other code drives (the broker wizard fills the customer code and calls both).
    void dbcod_cliEnter();
    void dbcod_cliExit();
    void wwdblckEnderecoChange();
    void dblcboxFilClick();
    void btnDetalhesEnderecoClick();
    void actAjudaExecute();

    // Operations the save and finalise call again after a save.
    void CarregaLoteDigitacao();
    void CarregaLotesValidadeManuais();
    void ReiniciaBotaoDesbloqueio();
    bool CarregaEnderecosCliente();
    void AtualizaFreteUF();

    // The customer search (TF_conCliente) when no code was typed; tests replace it. Returns the
    // chosen customer, 0 when none.
    std::function<int()> escolheCliente;

    // The window's own datasets.
    db::Dataset adodtsEndClientes;

    // Header.
    QComboBox *dblcboxFil = nullptr;
    QLineEdit *dbcod_cli = nullptr;
    QLineEdit *dbnome_cli = nullptr;
    QLineEdit *dberazao_social = nullptr;
    QLineEdit *DBEdit1 = nullptr;  // COD_PED
    QLineEdit *DBEdit2 = nullptr;  // DATA
    QLineEdit *DBEdit7 = nullptr;  // DT_VECTO
    QLineEdit *DBEdit10 = nullptr; // DT_ENTREGA
    QLineEdit *DBEdit11 = nullptr; // payment condition
    QLineEdit *DBEdit9 = nullptr;  // customer discount
    // The customer's history: "Financeiro" and "Observações".
    QPushButton *SpeedButton1 = nullptr;
    QMenu *mnuHistorico = nullptr;
    QComboBox *dblckVendedor = nullptr;
    QLabel *DBText1 = nullptr; // NOME_VEND
    QComboBox *dblckTipoMovto = nullptr;
    QComboBox *cbxOperacao = nullptr; // VDA, DEV, TRC
    QComboBox *wwdblckEndereco = nullptr;
    QLineEdit *DBEdit8 = nullptr; // OBS
    QCheckBox *cbinterno = nullptr;
    QCheckBox *dbcGerAutNF = nullptr;
    QLineEdit *dbeCXAPAL = nullptr;
    QLineEdit *dbeFuncSep = nullptr;
    QLineEdit *DBEdit15 = nullptr; // USUARIO_CADASTRO
    QLineEdit *DBEdit16 = nullptr; // DATA_HORA_CADASTRO
    QLineEdit *dbeFrete = nullptr;
    QCheckBox *dbchkFreteUF = nullptr;
    QGroupBox *grbLotDig = nullptr;
    QLineEdit *dbeSeq = nullptr;
    QLineEdit *edtItn = nullptr;
    QLineEdit *edtVei = nullptr;
    // Items.
    QTableView *DBGrid1 = nullptr;
    // Footer.
    QLabel *lbltotal = nullptr;
    QLabel *lbl1 = nullptr;
    QLabel *lblMargemPedido = nullptr;
    QLabel *lbl2 = nullptr;
    QPushButton *bbSalvar = nullptr;
    QPushButton *bbFinaliza = nullptr;
    QPushButton *bbI_prod = nullptr;
    QPushButton *bbE_prod = nullptr;
    QPushButton *btnDesbloqPed = nullptr;
    QPushButton *btnDesconto = nullptr;
    QPushButton *btnParcelas = nullptr;
    QPushButton *btnLibDesc = nullptr;
    QPushButton *btnDetalhesEndereco = nullptr;
    QPushButton *btnDocumentoRelacional = nullptr;
    QPushButton *btnEditaComposicao = nullptr;
    QAction *actAjuda = nullptr;
    QAction *actDesbloqPD = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The barcode parameters of the order's branch (the program's barcode module).
    void carregaParametrosCodeBar();
    // A step of the entry's trace, while TDESEMPENHO has "UF_PEDIDO" on.
    void gravaTrace(const QString &step);
    void buildHeader();
    void buildItems();
    void buildFooter();
    void bindHeader();
    void FormCreate();
    void FormShow();
    void FormActivate();
    void fillBranches();
    void fillSellers();
    void fillMovementTypes();
    void fillAddresses();
    void applyParameters();
    void configureItemColumns();
    void orderItemColumns();
    bool editing() const;
    void mostraDataEntrega();

    Tdm_venda &dm_;
    ListaPedidos &lista_;
    EstadoPedido estado_;
    ParametrosPedido param_;
    ui::DatasetEditorBinder *binder_ = nullptr;
    db::DatasetModel *itemModel_ = nullptr;
    db::Dataset::Handler itemAfterOpen_;
    bool criado_ = false;
    bool novo_ = false;
    bool FormularioExibido = false;
    bool VerificandoCliente = false;
    double ValorFreteUF = 0;
    bool fechando_ = false;
};

// The open order entry window; nullptr when none.
extern TF_pedido *F_pedido;

} // namespace tarvo::sales
