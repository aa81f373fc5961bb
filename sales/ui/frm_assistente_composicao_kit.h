#pragma once

// ":: Composição de Kit ::", the wizard that fills the order open in the entry window with kit
// compositions: a start page (price list, branch, customer), the summary of the order's
// compositions, the search of existing kits or of kits sold before, and the composition page
// where a kit's items, number and price are shaped and checked. "Inserir no Pedido" turns the
// compositions into order items through the entry window's own item call, whole or not at all.
// The order list, the entry window's "Editar Composição" and the order copy open it by class
// name after filling the hand-over below.

#include "sales/composicao_kit.h"
#include "sales/kits_encontrados.h"
#include "sales/liberacao_desconto_lista.h"

#include "framework/ui/wizard.h"

#include <QList>
#include <QPointer>

#include <functional>

class QButtonGroup;
class QComboBox;
class QFrame;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStandardItemModel;
class QStackedWidget;
class QTableView;
class QToolButton;
class QTreeView;

namespace tarvo {
class TRyCheckCombo;
}

namespace tarvo::sales {

class TF_pedido;
class Tdm_venda;

// An old composition shown beside the new one in copy mode (TDadosPrincipaisExibicaoCopia and
// its items TDadosItensExibicaoCopia, as text and values).
struct TDadosItensExibicaoCopia {
    int NUM_COMP = 0;
    int COD_PROD = 0;
    QString DESCRICAO;
    QString UNID;
    double QTD_PROD = 0;
    double VR_VENDA = 0;
    double VR_TOTAL_COMP = 0;
    double VR_VENDA_ORIG = 0;
    double VR_TOTAL_ORIG_COMP = 0;
    double PESO_BRUTO = 0;
    double PESO_TOTAL_COMP = 0;
    double SALDO_ESTOQUE = 0;
    QString EMB;
};
struct TDadosPrincipaisExibicaoCopia {
    QString ListaPreco;
    QString NUM_COMP;
    QString Filial;
    QString CodCliente;
    QString NomeCliente;
    QString RazaoSocial;
    QString Cidade;
    QString UF;
    QString QTD_COMP;
    QString PESO_COMP;
    QString PESO_TOTAL;
    QString VR_COMP;
    QString VR_ORIG;
    QString VR_COMP_TOTAL;
    QString DESCRICAO_COMP;
    QList<TDadosItensExibicaoCopia> itens;
};

// What the caller hands over before opening the wizard by class name.
struct EntregaAssistenteKit {
    QPointer<TF_pedido> pedido; // the entry window with the order
    QList<int> itensKit;        // ITEMs of the order's kit items ("Editar Composição")
    QString listaPreset;        // their COD_LSTPRC
    bool abreResumo = false;    // start on the summary page
    bool copia = false;         // the order copy: the fields below
    int filialCopia = 0;        // branch chosen in the copy
    QList<TDadosPrincipaisExibicaoCopia> copiadas; // the old compositions, in order
};
EntregaAssistenteKit &AssistenteKitEntregue();

class TfrmAssistenteComposicaoKit : public ui::Wizard {
    Q_OBJECT
public:
    enum Pagina { jvwInicio = 0, jvwBusca = 1, jvwComposicao = 2, jvwResumoPedidoAtual = 3 };

    TfrmAssistenteComposicaoKit(TF_pedido &pedido, const EntregaAssistenteKit &entrega,
                                QWidget *parent = nullptr);
    ~TfrmAssistenteComposicaoKit() override;

    static QString Caption(); // ":: Composição de Kit ::"

    // Working state.
    QString CodListaPreco() const { return codLstPrc_; }
    int CodFilial() const { return codDiv_; }
    int NumComposicao() const { return numComp_; }
    bool ModoCopia() const { return copia_; }
    bool DescontoListaLiberado() const { return conferencia_.descontoListaLiberado; }
    int Reserva() const { return conferencia_.reservation; }
    QList<int> ItensKit() const { return itensKit_; }
    const QList<int> &ProdutosNaoEncontrados() const { return naoEncontrados_; }

    // The search results and the composition being shaped.
    QList<KitEncontrado> cdsKitPadrao;
    QList<KitEncontrado> cdsHistoricoKit;
    ComposicaoKit cdsComposicao; // its header is cdsDadosComposicao

    // Hooks a test replaces. The product lookup (TF_tabProd) for the branch, "Por
    // similaridade" with the text when given: the chosen product, 0 for none.
    std::function<int(int branch, const QString &similar)> consultaProduto;
    // The customer lookup (TF_conCliente in the kit wizard's mode): the chosen customer.
    std::function<int()> consultaCliente;
    // The negative-stock dialog with the reason: true when released.
    std::function<bool(const QString &motivo)> liberaEstoque;
    // The below-list price dialog for the release's list: true when granted.
    std::function<bool(const QString &releasePriceList)> pedeSenhaLista;
    // The packaging dialog over the packagings found: the chosen row, -1 for none.
    std::function<int(const db::RowSet &embalagens, int kits)> escolheEmbalagem;

    // Start page.
    QLabel *lblInicio = nullptr;
    QComboBox *cbxListaPreco = nullptr;
    QLineEdit *edtFilial = nullptr;
    QLineEdit *edtCodCliente = nullptr;
    QLineEdit *edtNomeCliente = nullptr;
    QLineEdit *edtRazaoSocial = nullptr;
    void CarregaListasPreco();
    void LeListaFilial();

    // Search page.
    QRadioButton *rbKitExistente = nullptr;
    QRadioButton *rbKitAnterior = nullptr;
    QStackedWidget *stkFiltros = nullptr;
    QLineEdit *edtFiltroDesc = nullptr;
    QLabel *lblAvisoFiltro = nullptr;
    TRyCheckCombo *cbxFiliais = nullptr;
    TRyCheckCombo *cbxTiposMovto = nullptr;
    TRyCheckCombo *cbxVendedores = nullptr;
    QDateEdit *dtpInicial = nullptr;
    QDateEdit *dtpFinal = nullptr;
    QLineEdit *edtCodCliFiltro = nullptr;
    QToolButton *btnPesqCliente = nullptr;
    QLineEdit *edtNomeCliFiltro = nullptr;
    QLineEdit *edtPedidoDe = nullptr;
    QLineEdit *edtPedidoAte = nullptr;
    QLineEdit *edtDescComp = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QTreeView *grdKits = nullptr; // each kit expands into its components
    void TipoBuscaChange(int tipo);
    void btnPesquisarClick();
    void edtCodCliFiltroExit();
    void btnPesqClienteClick();
    void MarcaKit(int row, bool ticked);
    bool IniciaComposicao();

    // Composition page.
    QLineEdit *edtComposicaoCodProd = nullptr;
    QToolButton *btnPesquisarProduto = nullptr;
    QLineEdit *edtComposicaoDescricao = nullptr;
    QLineEdit *edtComposicaoVrVenda = nullptr;
    QLineEdit *edtComposicaoSaldoEstoque = nullptr;
    QLineEdit *edtComposicaoUnid = nullptr;
    QLineEdit *edtComposicaoPeso = nullptr;
    QLineEdit *edtComposicaoQuantidade = nullptr;
    QPushButton *btnAdicionar = nullptr;
    QPushButton *btnEditar = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnCancelar = nullptr;
    QPushButton *btnExcluir = nullptr;
    QTableView *wwdbgrdComposicao = nullptr;
    QLineEdit *dbedtDescComp = nullptr;
    QLineEdit *dbedtQtdComp = nullptr;
    QLineEdit *dbedtVrInserido = nullptr;
    QLineEdit *dbedtVrAtualKit = nullptr;
    QLineEdit *dbedtDiferencaKit = nullptr;
    QLineEdit *dbedtVrTotalKit = nullptr;
    QLineEdit *dbedtPesoUnit = nullptr;
    QLineEdit *dbedtPesoTotal = nullptr;
    QLineEdit *dbedtQtdItens = nullptr;
    QLineEdit *mskDescPerc = nullptr;
    QToolButton *btnMais = nullptr;
    QToolButton *btnMenos = nullptr;
    QPushButton *btnExibirCopiados = nullptr;
    QGroupBox *grbCopiados = nullptr;
    QLabel *lblCopiados = nullptr;
    QTableView *grdItensCopiados = nullptr;
    void btnAdicionarClick();
    void btnEditarClick();
    void btnSalvarClick();
    void btnCancelarClick();
    void btnExcluirClick();
    void CarregaProdutoEditor();
    void TrocaProdutoLinha(int row);
    void dbedtVrInseridoExit();
    void mskDescPercExit();
    void dbedtQtdCompExit();
    void dbedtDescCompExit();
    bool IncluiComposicao();
    bool AbandonaComposicao();
    void btnExibirCopiadosClick();

    // Summary page.
    QLineEdit *edtResumoLista = nullptr;
    QLineEdit *edtResumoFilial = nullptr;
    QLineEdit *edtResumoCodCli = nullptr;
    QLineEdit *edtResumoNomeCli = nullptr;
    QLineEdit *edtResumoRazao = nullptr;
    QLineEdit *edtResumoCidade = nullptr;
    QLineEdit *edtResumoUF = nullptr;
    QTreeView *grdComposicoes = nullptr; // each composition expands into its items
    QLabel *lblValorTotal = nullptr;
    QLabel *lblPesoTotal = nullptr;
    QFrame *pnlAguarde = nullptr; // over the wizard while the items go in
    QLabel *lblProgresso = nullptr;
    QPushButton *btnNovaComposicao = nullptr;
    QPushButton *btnEditarComposicao = nullptr;
    QPushButton *btnExcluirComposicao = nullptr;
    void btnNovaComposicaoClick();
    void btnEditarComposicaoClick();
    void btnExcluirComposicaoClick();
    void MostraTotais();
    bool InsereNoPedido();
    bool EncerraAssistente();

    // Copy mode: prices the old compositions again in the chosen list; false (the wizard to
    // be closed) when none is left or the user stops at the missing products.
    bool PrecificaComposicoesCopia();
    // The kit price spread over the items (as leaving "Valor Unitário").
    void AplicaValor();

Q_SIGNALS:
    // Each step of the insertion, as the wait panel shows it.
    void ProgressoInsercao(const QString &texto);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *criaInicio();
    QWidget *criaBusca();
    QWidget *criaComposicao();
    QWidget *criaResumo();
    void entraBusca();
    void entraResumo();
    void mostraKits();
    QTableView *detalheKit(int row, QWidget *parent);
    void mostraComposicao();
    void mostraCabecalho();
    void mostraComposicoes();
    QTableView *detalheComposicao(int row, QWidget *parent);
    void mostraCopiados();
    void mostraAguarde();
    void estadoEdicao(bool editando);
    void limpaEditor();
    void selecionaLinha(int row);
    int linhaAtual() const;
    struct ProdutoPesquisado;
    bool pesquisaProduto(int codigo, ProdutoPesquisado &p, bool silencioso);
    bool produtoEscolhido(int codigo, ProdutoPesquisado &p);
    double estoque(int produto);
    bool confereDesconto(double fator);
    bool atribuiEmbalagem();
    void cancelaReserva();
    QString nomeUsuario() const;
    QString apelidoUsuario() const;
    QList<KitEncontrado> &listaBusca();

    TF_pedido &pedido_;
    Tdm_venda &dm_;
    QString codLstPrc_;
    int codDiv_ = 0;
    int numComp_ = 0;
    QString entradaCliente_;
    QString presetLista_;
    bool copia_ = false;
    QList<int> itensKit_;
    QList<int> naoEncontrados_;
    QList<TDadosPrincipaisExibicaoCopia> copiadas_;
    bool adicionando_ = false;
    bool editando_ = false;
    struct ProdutoEditor {
        int COD_PROD = 0;
        QString DESCRICAO;
        QString UNID;
        double VR_VENDA = 0;
        double SALDO = 0;
        double PESO = 0;
        double PE_QTD = 0;
        QString PE_UNID;
        double FATOR = 0;
        QString FATORUN;
        QString FAT_OBRGMULTUNDSAUX;
        double PERC_TOLERANCIA_FC = 0;
    } editor_;
    ConferenciaDescontoKit conferencia_;
    QStandardItemModel *kitsModel_ = nullptr;
    QStandardItemModel *composicaoModel_ = nullptr;
    QStandardItemModel *composicoesModel_ = nullptr;
    QStandardItemModel *copiadosModel_ = nullptr;
    bool mostrando_ = false;
    bool exibeCopiados_ = false;
};

} // namespace tarvo::sales
