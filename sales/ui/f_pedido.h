#pragma once

// ":: Pedidos de Vendas ::", the order entry window: one order of the sales data module at a
// time, new (the list's "Novo orçamento") or existing (the list's "Alterar", the header already
// in edit state). The window locks an existing order through the list, binds the header, loads
// the branch, seller, movement-type and delivery-address lists, runs the customer checks on the
// customer code and releases the order when it closes.
//
// The product area keys one item at a time into tbPed_item (f_pedido_itens.cpp): the product by
// code, bar code, scale label or search, its checks and price, its quantity and unit, and the
// item save that keeps the order's running total and margin; items needing a returnable
// container bring the container item along. Nothing is written to the database until the order
// is saved.

#include "framework/db/dataset.h"
#include "sales/item_pedido.h"
#include "sales/lista_pedidos.h"
#include "sales/parametros_item_pedido.h"
#include "sales/pedido_entrada.h"
#include "sales/pedido_estado.h"
#include "sales/totais_pedido.h"
#include "sales/vasilhames_pedido.h"

#include <QIcon>
#include <QList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTableView;
class QTimer;

namespace tarvo::db {
class DatasetModel;
class DatasetObserver;
}
namespace tarvo::ui {
class DatasetEditorBinder;
}

namespace tarvo::sales {

struct ContextoGravacaoPedido;
class ListaPedidos;
class PrecoItemPedido;
class Tdm_venda;

// The order list as the window sees it: once a new order is saved the window keeps that order
// on screen as a change of it, as the list's "Alterar" would have opened it.
class ListaJanelaPedido : public ListaPedidos {
public:
    explicit ListaJanelaPedido(ListaPedidos &lista) : lista_(lista) {}
    bool pedidoGravadoEmTela = false;

    bool NovoPedido() const override { return !pedidoGravadoEmTela && lista_.NovoPedido(); }
    bool AlteraPedido() const override { return pedidoGravadoEmTela || lista_.AlteraPedido(); }
    QString MarcaReabertura() const override { return lista_.MarcaReabertura(); }
    void LimpaMarcaReabertura() override { lista_.LimpaMarcaReabertura(); }
    std::optional<int> LoteDigitacaoAtual() const override { return lista_.LoteDigitacaoAtual(); }
    void ConsultaLoteDigitacao() override { lista_.ConsultaLoteDigitacao(); }
    bool AtualizaStatusPedido(int order, const QString &status) override
    {
        return lista_.AtualizaStatusPedido(order, status);
    }
    bool PedidoInfracommercePagtoAprovado(int company, int order) override
    {
        return lista_.PedidoInfracommercePagtoAprovado(company, order);
    }
    void PedidoFechado() override { lista_.PedidoFechado(); }

private:
    ListaPedidos &lista_;
};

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
    virtual void dbcod_cliEnter();
    virtual void dbcod_cliExit();
    void wwdblckEnderecoChange();
    void dblcboxFilClick();
    // The delivery date was left with a new date (already stored): the base checks it and
    // proposes the customer's term again.
    virtual void DBEdit10Exit();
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
    // The product search (TF_tabProd or TF_consProd) when no code was typed; tests replace it.
    // Returns the chosen product, 0 when none.
    std::function<int()> escolheProduto;
    // The allowance check of an item save for sellers with the commercial allowance: true when
    // the balance holds or a supervisor released it; false after it removed the item. Unset: the
    // item passes (the order save checks the balance again).
    std::function<bool()> verificaVerbaItem;

    // --- Item entry (the handlers of the product area). The handlers are virtual: the variants
    // of the window (variantes_pedido.h) add their own steps and call these where they must.
    const ParametrosItemPedido &ParametrosItem() const { return paramItem_; }
    const std::optional<ProdutoItemPedido> &ProdutoAtual() const { return produto_; }
    virtual bool DBEdit3Enter();
    // `destino`: the control the focus went to (nullptr: none in particular).
    virtual void DBEdit3Exit(QWidget *destino = nullptr);
    virtual void DBEdit3Esc();
    virtual void bbI_prodClick();
    virtual void DBEdit4Enter();
    virtual void DBEdit5Enter();
    virtual bool DBEdit5Exit(QWidget *destino = nullptr);
    virtual void dbeLstPrcExit();
    virtual void DBEdit6Enter();
    virtual bool DBEdit6Exit(QWidget *destino = nullptr);
    virtual void BitBtn1Click();
    void AtualizaPMCLotes();
    virtual void bbE_prodClick();
    virtual bool ExcluiItemPedido();
    virtual void DBGrid1CellClick();
    void DBGrid1Enter();
    void DBRadioGroup1Change(const QString &valor);
    void SpeedButton2Click();
    void mnuitPesqProd2Click();
    void ExibeDetalheUltimoPreco();
    void AtualizaMargemPedido(int modo);
    bool ValidaEstoqueItem(bool reverificacao);
    bool VerificaProdutoDuplicado();

    // Save and finalise.
    // The footer's "Finalizar" and "&Salvar" (the check chains and the save) and the
    // movement-type release (btnDesbloqPed).
    virtual void bbFinalizaClick();
    virtual void bbSalvarClick();
    void actDesbloqPDExecute();

protected:
    // The variants add their own parts of the save (release type, linked returns, picking
    // audit) before it runs; the base window adds none.
    virtual void preparaGravacao(ContextoGravacaoPedido &gravacao);
    void conectaGravacao();
    // Runs `corpo` with the checks' context read from the window (f_pedido_gravacao.cpp).
    template <typename Corpo> auto comContextoVerificacao(Corpo corpo);
    bool fechaPedido(bool finalizar);
    // Whether the last Save or Finalise wrote the order.
    bool UltimaGravacaoOk() const { return ultimaGravacaoOk_; }
    bool ultimaGravacaoOk_ = false;
    void preparaProximoPedido(bool aposSalvar);
    // After Save of a new order: the order just written stays on screen, its number shown,
    // opened for change and locked as the list's "Alterar" would have done. False when it
    // could not be read back (the window then takes the next new order).
    bool mantemPedidoGravado();

public:
    // The returnable containers of the items and the current item's unit requiring one.
    sales::ListaVasilhames ListaVasilhames;
    bool UnidadeVasilhame = false;
    int ProdutoItemExcluido = 0;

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
    // Product area ("Produtos").
    QGroupBox *grbProdutos = nullptr;
    QLineEdit *DBEdit3 = nullptr;     // product code
    QLineEdit *DBEdit4 = nullptr;     // description
    QLineEdit *dbeLstPrc = nullptr;   // price list
    QComboBox *dblckFilEst = nullptr; // stock sector (hidden)
    QLineEdit *DBEdit12 = nullptr;    // branch stock
    QComboBox *lcbunid = nullptr;
    QLineEdit *DBEdit5 = nullptr;       // quantity
    QLineEdit *DBEdit6 = nullptr;       // unit price
    QPushButton *BitBtn1 = nullptr;     // item save
    QLineEdit *DBEdit13 = nullptr;      // requested quantity
    QGroupBox *DBRadioGroup1 = nullptr; // "Item Cancelado"
    QRadioButton *rbCanceladoSim = nullptr;
    QRadioButton *rbCanceladoNao = nullptr;
    QLineEdit *DBEdit14 = nullptr; // divergence reason
    QLineEdit *Epreco = nullptr;   // last price
    QLineEdit *dbeVlrOriginal = nullptr;
    QComboBox *dbcbbTipoOper = nullptr;
    QWidget *pnlUltPreco = nullptr; // "Detalhes do Último Preço de Venda"
    QLabel *lblUltPrecoDetalhe = nullptr;
    QPushButton *btnFecharUltPreco = nullptr;
    // Items.
    QTableView *DBGrid1 = nullptr;
    QMenu *PopupMenu2 = nullptr;
    QAction *MenuItem1 = nullptr; // "&Detalhar"
    QAction *mnuitPesqProd2 = nullptr;
    QAction *mnuitInfAdc = nullptr;
    QAction *mnuitDocRelacional = nullptr;
    QPushButton *SpeedButton2 = nullptr; // "Totais do Pedido"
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
    static void selecionaNumero(QLineEdit *edit, Qt::FocusReason reason);
    void numeroRecebeuFoco(QObject *watched) const;

protected:
    // The barcode parameters of the order's branch (the program's barcode module).
    void carregaParametrosCodeBar();
    // A step of the entry's trace, while TDESEMPENHO has "UF_PEDIDO" on.
    void gravaTrace(const QString &step);
    void buildHeader();
    void buildHeaderFields(QGroupBox *box);
    void layoutHeader(QGroupBox *box, QGridLayout *grid);
    void connectHeader();
    void buildItems();
    void buildProducts();
    void bindItem();
    void connectItemArea();
    void buildFooter();
    void bindHeader();
    void FormCreate();
    // The variants run the base's show and activate first, then their own.
    virtual void FormShow();
    virtual void FormActivate();
    void fillBranches();
    void fillSellers();
    void fillMovementTypes();
    void fillAddresses();
    void applyParameters();
    // The item grid's columns, in the clerk's order: field, title, width in characters.
    struct ColunaItem {
        const char *field;
        const char *title;
        int width;
    };
    virtual QList<ColunaItem> ColunasItens() const;
    void configureItemColumns();
    void orderItemColumns();
    bool editing() const;
    void mostraDataEntrega();
    // Item entry helpers (f_pedido_itens.cpp).
    bool itemEmEdicao() const;
    bool itemNovo() const;
    bool inclusaoNova() const;
    bool pedidoConferido() const;
    ItemPedido itemAtual() const;
    void gravaItem(const ItemPedido &item);
    QString listaDigitada() const;
    void atualizaContextoPreco();
    void abreEstoqueFilial(int produto);
    void atribuiFilialEstoqueFisico();
    void carregaUnidades();
    void atualizaUnidadeVasilhame();
    void exibeUltimoPreco();
    void atualizaTotal();
    void mostraTotalPedido(double valor);
    void insereItem(int item);
    bool localizaItemProduto(int produto);
    void executaPassosVasilhame(const QList<PassoVasilhame> &passos);
    void habilitaRodape(bool habilita);
    void devolveRodape();
    // Items keyed that the database does not hold yet (a new order's, or changes of an
    // existing order's).
    bool temItensNaoGravados() const;
    QWidget *botaoFechamento() const;
    bool foraDaEntrada(QWidget *destino) const;

    std::unique_ptr<ListaJanelaPedido> listaJanela_;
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
    // "Cond. Pagto.": the description of the order's term, read when the term changes.
    void mostraCondicao();
    std::unique_ptr<db::DatasetObserver> condicaoObserver_;
    QVariant condicaoMostrada_;
    // Item entry.
    ParametrosItemPedido paramItem_;
    std::unique_ptr<PrecoItemPedido> preco_;
    std::optional<ProdutoItemPedido> produto_;
    ui::DatasetEditorBinder *itemBinder_ = nullptr;
    int inclusaoTag_ = 0;          // "Inclui Produto" pressed, not yet saved
    bool etiquetaBalanca_ = false; // the code was a scale label
    bool clienteFixado_ = false;   // the customer code is locked after the first item save
    bool ajustandoVasilhame_ = false;
    bool tratandoItem_ = false;  // a handler is moving the focus itself
    bool margemVisivel_ = false; // the margin column: minimum margin set and a sales movement
    int clienteDesconto_ = -1;   // the customer whose discount the price context holds

    // Side actions.
public:
    // The related document of the order and the item's position in it (sent with the NF-e).
    void btnDocumentoRelacionalClick();
    void mnuDocRelacionalClick();
    // The movement-type change: its release is dropped and the new type may block invoicing.
    void dblckTipoMovtoEnter();
    void dblckTipoMovtoExit();
    // Every second: the release button blinks while the movement-type release is pending.
    void Timer2Timer();
    void btnEditaComposicaoClick();
    // The kit wizard's item call (f_pedido_kits.cpp): a new item numbered `item`, its product
    // keyed through the product handlers, `completa` filling the item (and its box fields in
    // the row) before the item save, all under the kit flag. False, the item cancelled, when a
    // handler refused it (after its own message).
    bool InsereItemKit(int item, int produto,
                       const std::function<void(ItemPedido &item, db::Dataset &linha)> &completa);
    // After the wizard's items: the items in order again and the entry browsing.
    void EncerraItensKit();
    QTimer *Timer2 = nullptr;
    // The release button's pictures: the blink pair, and the default one.
    QList<QIcon> imglstPedido;
    QIcon Image1;

    // What the print after save reads of the window.
    Tdm_venda &Dados() const { return dm_; }
    ListaPedidos &Lista() const { return lista_; }
    // The graphic print after save (order, design, user printed). Unset: straight to the
    // default printer.
    std::function<void(int pedido, const QString &modelo, const QString &usuario)>
        emitePedidoGrafico;

protected:
    void conectaAcoesLaterais();

private:
    // The order's totals, weights, linked returns and taxes, after the recalculation.
    ResumoTotaisPedido resumoTotais();
};

// The price lookup (TF_tabProd) for the order's branch, installed by the price windows (they
// sit above this module); returns the chosen product, 0 for none. Unset: the stock lookup.
extern std::function<int(int filial)> ConsultaProdutoTabelaPedido;
// The same lookup opened "Por similaridade" with the text already searched.
extern std::function<int(int filial, const QString &similar)> ConsultaProdutoSimilarPedido;

} // namespace tarvo::sales
