#pragma once

// The order list of the sales desk, least form: the current company's latest orders with the
// tool buttons that open the order entry window for a new order ("Novo orçamento") or for the
// chosen one ("Alterar"). An order another workstation holds open ('B') or that the billing
// centre holds ('H') is refused. The list owns a sales data module unless given one, and is the
// ListaPedidos of the entry window it opens.

#include "framework/db/dataset.h"
#include "sales/lista_pedidos.h"
#include "sales/lote_digitacao.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QAction;
class QLineEdit;
class QTabWidget;
class QTableView;
class QTextEdit;
class QToolBar;
class QToolButton;

namespace tarvo::db {
class DatasetModel;
}

namespace tarvo::sales {

class TF_pedido;
class Tdm_venda;

class TF_orcamentos : public QWidget, public ListaPedidos {
    Q_OBJECT
public:
    explicit TF_orcamentos(Tdm_venda *venda = nullptr, QWidget *parent = nullptr);
    ~TF_orcamentos() override;

    static QString Caption(); // ":: Orçamentos / Pedidos de Vendas ::"

    Tdm_venda &Venda() const { return *dm_; }
    // The entry window this list opened, while it is open.
    TF_pedido *Pedido() const;

    // Tool buttons.
    void tbnovoClick();
    void tbalteraClick();
    // Reads the list again, keeping the current order.
    void RadioButton2Click();

    // Automated picking (f_orcamentos_separacao.cpp): the user's picking right (TUSUARIOS_MENU
    // "Vendas", menu 1, item 5), and the opening of the picking window, modal, for the current
    // order when it is in process ('P') and HAB_SEPARAUTOMAT is 'S'.
    bool HabSepAutomatizada();
    void AbreSeparacaoAutomatizada();
    void tbSeparacaoClick();
    QToolButton *tbSeparacao = nullptr;

    // ListaPedidos
    bool NovoPedido() const override;
    bool AlteraPedido() const override;
    QString MarcaReabertura() const override { return reabertura_; }
    void LimpaMarcaReabertura() override { reabertura_ = QStringLiteral("N"); }
    // The list reopened a finalised order (set by the reopening routine of the list).
    void MarcaPedidoReaberto() { reabertura_ = QStringLiteral("S"); }
    std::optional<int> LoteDigitacaoAtual() const override { return lote_.LoteAtual(); }
    void ConsultaLoteDigitacao() override;
    // The digitation batch chosen for the list (the batch search's choice).
    LoteDigitacaoLista &LoteDigitacao() { return lote_; }
    bool AtualizaStatusPedido(int order, const QString &status) override;
    bool PedidoInfracommercePagtoAprovado(int company, int order) override;
    void PedidoFechado() override;

    db::Dataset adodtsPedidos;
    QToolButton *tbnovo = nullptr;
    QToolButton *tbaltera = nullptr;
    QToolButton *tbatualiza = nullptr;
    QAction *alterar = nullptr;
    QTableView *grdPedidos = nullptr;

    // The pages: the orders ('Grade de Pedidos') and the customer-service page, where the clerk
    // serves the customer typed in Ecli, sees the customer's relationship posts and keys the
    // customer's orders in the customer-service order window (f_orcamentos_atend_cli.cpp).
    QTabWidget *pgcPedidos = nullptr;
    QWidget *tbsPedido = nullptr;
    QWidget *tbsAtendCli = nullptr;
    QLineEdit *Ecli = nullptr;
    QTextEdit *wwdbrchPosts = nullptr;
    bool AtendimentoCliente() const;
    // The customer code was left: the customer's relationship posts are read.
    void EcliExit();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *buildPaginas(QWidget *pedidos);
    // On the customer-service page: a new order without a customer is refused with "Informe o
    // cliente."; true when the refusal was shown.
    bool recusaAtendimentoSemCliente();
    // Opens the customer-service order window for a new order or for an existing one in
    // situation A, S or P while that page is shown; false when it does not apply.
    bool abreAtendimentoCliente();
    void openEntry();
    void raiseButtons();
    void buildSeparacao(QToolBar *bar);
    void atualizaBotaoSeparacao();

    std::unique_ptr<Tdm_venda> own_;
    Tdm_venda *dm_;
    db::DatasetModel *model_ = nullptr;
    QPointer<TF_pedido> pedido_;
    QString reabertura_ = QStringLiteral("N");
    LoteDigitacaoLista lote_;
};

} // namespace tarvo::sales
