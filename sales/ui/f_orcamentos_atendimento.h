#pragma once

// "Atendimento ao Cliente", the order list's customer-service page: the customer typed in Ecli
// (only those a salesperson user serves), its data and credit-rule label, the credit and sales
// dashboards, the relationship posts, the visits without a sale and the customer's orders of
// the last year, from which an order is opened, changed or handed to order management.

#include "framework/db/dataset.h"
#include "sales/atendimento_cliente_lista.h"

#include <QWidget>

#include <functional>
#include <optional>

class QAction;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTextEdit;
class QToolButton;

namespace tarvo::db {
class Database;
class DatasetModel;
} // namespace tarvo::db

namespace tarvo::sales {

class DashboardCreditoView;
class DashboardVendasView;
class TF_orcamentos;

class PaginaAtendimentoCliente : public QWidget {
    Q_OBJECT
public:
    PaginaAtendimentoCliente(TF_orcamentos &lista, QWidget *parent);
    ~PaginaAtendimentoCliente() override;

    // The customer lookup of spbPesq: the chosen code, 0 when none. Unset: TF_conCliente,
    // modal and centred.
    std::function<int()> consultaCliente;

    // Leaving Ecli (or the non-sale observation): the customer and every panel.
    void EcliExit();
    // The customer on the page, when one is loaded.
    const std::optional<ClienteAtendimento> &Cliente() const { return cliente_; }
    void ExibeDadosCliente();
    void spbPesqClick();
    void CarregaRelacionamentoCliente();
    void wwdbrchNewPostClick();
    void cxbtnAdicionarPostClick();
    void CarregaMotivosNaoVenda();
    void CarregaNaoVendaCliente();
    void btnInsereNVendaClick();
    void CarregaPedidosCliente(const QString &codigo);
    void wwDBGrid1RowChanged();
    void wwDBGrid1DblClick();
    // Order management ("Vendas" 1/2/2) on `pedido`, else on the page's current order.
    void AbreGestaoPedido(std::optional<int> pedido = std::nullopt);
    void tbTitulosCliClick();
    void tbsAtendCliShow();
    // "Rascunho AFV": the current open draft executed after the user's Yes (No is the default).
    void actRascunhoAFVExecute();
    // The current row's order of the customer's orders; nothing when the grid is empty.
    std::optional<int> PedidoAtual() const;
    QString SituacaoAtual() const;

    QLineEdit *Ecli = nullptr;
    QToolButton *spbPesq = nullptr;
    QLineEdit *DBEdit1 = nullptr; // NOME_FANTASIA
    QLabel *lblRazaosocial = nullptr;
    QLabel *lblDesc_CPF_CNPJ = nullptr;
    QLabel *lblCPF_CNPJ = nullptr;
    QLabel *lblTelefone = nullptr;
    QLabel *lblContato = nullptr;
    QLabel *lblCondPagto = nullptr;
    QLabel *lblVendedor = nullptr;
    QLabel *lblCidade = nullptr;
    QLabel *lblBairro = nullptr;
    QLabel *lblItinerario = nullptr;
    QLabel *lblBloqRegraCred = nullptr;
    DashboardCreditoView *wbDashboardFinanc = nullptr;
    DashboardVendasView *wbDashboardVendas = nullptr;
    QToolButton *cxbtnAdicionarPost = nullptr;
    QTextEdit *wwdbrchNewPost = nullptr;
    QTextEdit *wwdbrchPosts = nullptr;
    QComboBox *cbbNaoVenda = nullptr;
    QComboBox *cbbFilialNVenda = nullptr;
    QLineEdit *edtObsNVenda = nullptr;
    QPushButton *btnInsereNVenda = nullptr;
    QTableView *wwdbgrdNVenda = nullptr;
    QTableView *wwDBGrid1 = nullptr;
    QToolButton *tlbNovo = nullptr;
    QToolButton *tlbAlterar = nullptr;
    QToolButton *tlbImprimir = nullptr;
    QToolButton *tlbRascunhoAFV = nullptr;
    QToolButton *tlbComporKit = nullptr;
    QToolButton *tlbCopiarPedido = nullptr;

    db::Dataset adodtsNaoVenda;
    db::Dataset adodtsPedidosCli;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void montaCliente(QGridLayout *pagina);
    void montaRelacionamento(QGridLayout *pagina);
    void montaNaoVenda(QGridLayout *pagina);
    void montaPedidos(QGridLayout *pagina);
    void ligaSinais();
    db::Database &conexao() const;
    void limpaCliente();
    void exibeDashboards();

    TF_orcamentos &lista_;
    std::optional<ClienteAtendimento> cliente_;
    db::DatasetModel *modeloNaoVenda_ = nullptr;
    db::DatasetModel *modeloPedidos_ = nullptr;
    QAction *acaoRascunho_ = nullptr;
    QAction *acaoCopia_ = nullptr;
    bool rascunhoAfv_ = false;
};

} // namespace tarvo::sales
