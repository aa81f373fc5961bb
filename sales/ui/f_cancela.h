#pragma once

// The sales order query and cancellation window, least form: an order loaded by its number
// (header, customer, branch, movement type, status and items) within what the user may see:
// his own orders when he is a salesperson, his supervisors' sellers when that visibility is on,
// his branches when branch visibility is on. An empty number opens the order search. Under the
// order: its totals with freight and linked returns, and, for users who may see it, its
// profitability. "&Cancelar" (shown to users with the cancel right) cancels the loaded order
// after the reason and a confirmation; windows that only show an order hide it.

#include <QWidget>

#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSqlQuery;
class QTabWidget;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace tarvo::db {
class Database;
} // namespace tarvo::db

namespace tarvo::sales {

struct DadosCancelamento;

class TF_cancela : public QWidget {
    Q_OBJECT
public:
    explicit TF_cancela(db::Database &db, QWidget *parent = nullptr);
    ~TF_cancela() override;

    static QString Caption(); // ":: Consulta/Cancelamento de Pedido de Venda ::"

    // Loads the order whose number is in Eped, or says "Pedido de Venda não encontrado".
    Q_INVOKABLE bool EpedExit();
    // Cancels the loaded order (refusals, reason, confirmation, cancellation, reload).
    void bbE_prodClick();
    // The instalments defined when the order was issued.
    void btnParcelasClick();
    // The order's delivery address.
    void btnDetalhesEnderecoClick();

    QLineEdit *Eped = nullptr;
    QPushButton *bbE_prod = nullptr; // "&Cancelar"
    QPushButton *btnFechar = nullptr;
    QPushButton *btnParcelas = nullptr;
    QPushButton *btnDetalhesEndereco = nullptr;
    QLineEdit *edtCliente = nullptr;
    QLineEdit *edtFilial = nullptr;
    QLineEdit *edtTipoMovto = nullptr;
    QLineEdit *edtSituacao = nullptr;
    QLineEdit *edtEmissao = nullptr;
    QTableWidget *grdItens = nullptr;
    QLabel *lbsit = nullptr;
    QLineEdit *edtCondPagto = nullptr;
    QLineEdit *edtVendedor = nullptr;
    QLineEdit *edtVencto = nullptr;
    QLineEdit *edtEntrega = nullptr;
    QLabel *lblObs = nullptr;
    QLineEdit *edtObs = nullptr;
    QLineEdit *edtNF = nullptr;
    QLineEdit *edtBoleto = nullptr;
    QLineEdit *edtRomaneio = nullptr;
    QLineEdit *edtMotorista = nullptr;
    QLineEdit *edtUsuarioCadastro = nullptr;
    QLineEdit *edtDataHoraCadastro = nullptr;
    // Pages: items, cancellation, block, linked returns, handheld, audit, volumes, kits.
    QTabWidget *pgcManu_Orca = nullptr;
    QLineEdit *edtUsuarioCancel = nullptr;
    QLineEdit *edtDataHoraCancel = nullptr;
    QLineEdit *edtMotivoCancel = nullptr;
    QLineEdit *edtUsuDesbloq = nullptr;
    QLineEdit *edtDatDesbloq = nullptr;
    QLineEdit *edtMotBloq = nullptr;
    QTreeWidget *grdDevolucoes = nullptr; // a return expands into its items
    QLineEdit *edtDtCadastroPda = nullptr;
    QLineEdit *edtDtSincronizacaoPda = nullptr;
    QLineEdit *edtDtCapturaPda = nullptr;
    QTableWidget *grdAuditoria = nullptr;
    QTableWidget *grdVolumes = nullptr;
    QTreeWidget *grdKits = nullptr; // a kit expands into its products
    QLineEdit *edtTotal = nullptr;
    QLineEdit *edtDesconto = nullptr;
    QLineEdit *edtTotalLiquido = nullptr;
    QLineEdit *edtDevolucao = nullptr;
    QLabel *lblRent = nullptr;
    QLineEdit *edtRent = nullptr;
    QLabel *lblFrete = nullptr;
    QLineEdit *edtFrete = nullptr;
    // Header details (f_cancela_detalhes.cpp): boxes or pallets, the related document (shown
    // when the order has one or its customer reports one), the delivery address among the
    // customer's, the stock branch (variant 2 lowering stock at the sale's branch), the item
    // observation (variant 7 without free descriptions), the digitation batch, and the
    // medicine lots (variant 8).
    QLineEdit *edtCxaPal = nullptr;
    QLabel *lblDocRel = nullptr;
    QLineEdit *edtDocRel = nullptr;
    QLabel *lblEndereco = nullptr;
    QComboBox *wwdblckEndereco = nullptr;
    QLabel *lblFilEstq = nullptr;
    QLineEdit *edtFilEstq = nullptr;
    QLabel *lblObsItem = nullptr;
    QLineEdit *dbeObsItem = nullptr;
    QGroupBox *grbLotDig = nullptr;
    QLineEdit *edtItinerario = nullptr;
    QLineEdit *edtVeiculo = nullptr;
    QLineEdit *edtSeqEntrega = nullptr;
    QLineEdit *edtMotoristaLote = nullptr;
    QWidget *tbsLoteMed = nullptr;
    QTableWidget *grdItensLoteMed = nullptr;
    QTableWidget *grdLotesMed = nullptr;
    void wwExpBeforeExpand(QTreeWidgetItem *retorno);
    void wwExpKitsBeforeExpand(QTreeWidgetItem *kit);

    // The order search an empty number opens (modal; it may put a number into Eped). Tests
    // replace it.
    std::function<void()> PesquisaPedido;
    // The reason dialog; tests replace it.
    std::function<DadosCancelamento()> PedeMotivoCancelamento;

protected:
    // Eped takes digits only; Esc there closes the window.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *montaPaginas();
    QWidget *montaDetalhes();
    void configuraVariante();
    void carregaDetalhes(int company, int order);
    void limpaDetalhes();
    void mostraLotesItem();
    void mostraItemAtual();
    void carregaPaginas(int company, int order);
    void limpaPaginas();
    void ZeraTotais();
    void mostraTotais(int company, int order);
    void clearOrder();
    db::Database &db_;
    int pedido_ = 0; // the order on screen; 0 when none
    int cliente_ = 0;
    bool ecommerce_ = false;
    QString tipoFormPed_;
};

} // namespace tarvo::sales
