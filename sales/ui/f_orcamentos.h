#pragma once

// ":: Pedidos de Vendas ::", the sales desk's list of the current company's open orders: the
// list query of sales/consulta_pedidos.h over the filters of its panels, refreshed every 20
// seconds while nothing pauses it (an entry window it opened, the order e-mail window, the
// broker wizard, a picking print), the rights of its print and situation actions, and the tool
// buttons that open the order entry window for a new order ("Novo orçamento") or for the chosen
// one ("Alterar"). An order another workstation holds open ('B') or that the billing centre
// holds ('H') is refused. The list owns its list dataset and a sales data module unless given
// one, and is the ListaPedidos of the entry window it opens. One instance at a time.

#include "framework/db/dataset.h"
#include "sales/consulta_pedidos.h"
#include "sales/impressao_pedidos_intervalo.h"
#include "sales/lista_pedidos.h"
#include "sales/lote_digitacao.h"
#include "sales/romaneio_separacao.h"
#include "sales/saida_etiqueta.h"
#include "sales/variante_pedido.h"

#include <QPointer>
#include <QSet>
#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStandardItemModel;
class QStatusBar;
class QTabWidget;
class QTableView;
class QTextEdit;
class QTimer;
class QToolBar;
class QToolButton;
class QTreeView;

namespace tarvo {
class TRyCheckCombo;
}

namespace tarvo::db {
class DatasetModel;
}

namespace tarvo::sales {

class PaginaAtendimentoCliente;
class TF_pedido;
class Tdm_venda;
struct DireitosPedidoUsuario;

// The main data module's datasets the order list opens with itself and closes with itself when
// it opened them (the program sets the source; none: nothing to open).
struct DadosKelmListaPedidos {
    db::Dataset *tbCida = nullptr;    // TCIDADES
    db::Dataset *tb_cpg = nullptr;    // TCPG
    db::Dataset *tb_cpg_it = nullptr; // TCPG_ITENS
};
void setProgramOrderListDatasets(std::function<DadosKelmListaPedidos()> source);
DadosKelmListaPedidos programOrderListDatasets();

class TF_orcamentos : public QWidget, public ListaPedidos {
    Q_OBJECT
public:
    explicit TF_orcamentos(Tdm_venda *venda = nullptr, QWidget *parent = nullptr);
    ~TF_orcamentos() override;

    static QString Caption();   // ":: Pedidos de Vendas ::"
    static QString ClassName(); // "TF_orcamentos"

    Tdm_venda &Venda() const { return *dm_; }
    // The entry window this list opened, while it is open.
    TF_pedido *Pedido() const;

    // Tool buttons.
    void tbnovoClick();
    void tbalteraClick();
    // The refresh other windows call after changing an order: nothing while the broker wizard
    // is open; on the order page the list query, on the customer-service page the customer.
    void RadioButton2Click();
    // The list query from the filter controls (nothing while order entry variant 5 is open);
    // the cursor stays on its order.
    void ConsultaPedidos();
    // The filters as the controls hold them.
    FiltroPedidos Filtro() const;
    // The current digitation lot's itinerary and vehicle into the lot box.
    void ConsultaLoteDigitacaoLista();
    // The order page's rights: the print entries, the situation buttons, 'Desbloquear'.
    void AjustaMenuImpressao();
    // A page change asked by the user: to the customer-service page with item 15, back with
    // item 1; refused otherwise.
    bool MudaPagina(int index);
    // The title click: the remembered sort column, and the list query for the columns the
    // query orders by.
    void TituloClicado(const QString &fieldName);
    const QString &ColunaOrdem() const { return colunaOrdem_; }
    // A chosen lot (as the lot search hands it over); 0 clears it.
    void EscolheLote(int codLote);
    // The one-situation request of the picking prints: the next list query shows only it.
    void SolicitaSituacao(const QString &situacao);

    // The grid draws the row in a blue font: with the complete-picking mark on, an order whose
    // picking is complete (SP_PED_CPLT 'S'), and nothing else; otherwise an order whose lock
    // (STATUS_PED) is 'C'.
    bool LinhaAzul(int row);

    // Leaving the customer or product code edit blank opens its lookup modally; the choice fills
    // the filter and reruns the list query. Unset: TF_conCliente (centred) and the order
    // window's product lookup. 0: nothing chosen.
    std::function<int()> consultaCliente;
    std::function<int()> consultaProduto;
    void ConsultaClienteEmBranco();
    void ConsultaProdutoEmBranco();

    // F1: the window's help, modal.
    QAction *actAjuda = nullptr;
    void actAjudaExecute();

    // The grid's column layout (order, widths, hidden columns), kept per user in the registry
    // store; saved on close and put back when the window opens.
    QString NomeLayoutGrade() const;
    void GravaLayout();

    // Fixed columns: with chkTravaColunas checked the first cxSpinColunas columns (as shown)
    // stay at the left while the grid scrolls sideways: a view of the same rows and selection
    // laid over the grid's left edge.
    QCheckBox *chkTravaColunas = nullptr;
    QSpinBox *cxSpinColunas = nullptr;
    QTableView *grdFixas = nullptr;
    void AjustaColunasFixas();

    // The 20-second refresh stops while any of these objects lives and restarts when the last
    // one goes. Pausing with the same object twice counts once.
    void PausaAtualizacao(QObject *motivo);
    bool AtualizacaoPausada() const { return !motivos_.isEmpty(); }
    void Timer1Timer();
    QTimer *Timer1 = nullptr;

    // The windows whose presence the list answers to, by class name.
    static QString ClasseBroker();         // "TfrmOperacaoBroker": no refresh while open
    static QString ClasseEnvioEmail();     // "TfrmEnviaPedVenda": no timer while open
    static QString ClasseFechamentoLote(); // "TfrmFecLot": the lot stays open on close

    // Automated picking (f_orcamentos_separacao.cpp): the user's picking right (TUSUARIOS_MENU
    // "Vendas", menu 1, item 5), and the opening of the picking window, modal, for the current
    // order when it is in process ('P') and HAB_SEPARAUTOMAT is 'S'.
    bool HabSepAutomatizada();
    void AbreSeparacaoAutomatizada();
    void tbSeparacaoClick();
    QToolButton *tbSeparacao = nullptr;

    // One order and the listed ones (f_orcamentos_pedidos.cpp): positioning the order datasets
    // on an order (a salesperson user finds only his own), the lock check, the alteration right,
    // the in-process owner rule (false after its message and a refresh), the fiscal-entry check,
    // F12 and the two batch moves, 'Desbloquear', the double click, 'Alterar' by number (Ctrl+A,
    // Enter in the grid) and the reopening of a finalised order.
    bool AbrePedido(int company, int order);
    bool BloqueiaConcorrenciaDePedido(int order);
    bool VerificaPermissaoAlteracao();
    bool VerificaUsuarioEmProcesso(int order);
    bool VerificaNotaFiscalPedido(int company, int order);
    void separaExecute();
    void ToolButton2Click();
    void btnTodosEmProcessoClick();
    void ToolButton3Click();
    void dbGridMainDblClick();
    void alterarExecute();

    // Grouping (f_orcamentos_agrupamento.cpp): with chkAgrupamento checked the orders show
    // under one branch per value of the last clicked column (grdAgrupada, over the grid);
    // clicking the box repeats the title click for the remembered sort column and reruns the
    // list query.
    QCheckBox *chkAgrupamento = nullptr;
    QTreeView *grdAgrupada = nullptr;
    void chkAgrupamentoClick();
    void AgrupaPelaColuna(const QString &fieldName);
    void AjustaAgrupamento();
    const QString &ColunaAgrupamento() const { return colunaAgrupamento_; }
    // Activation refreshes the list while the order page is shown.
    void FormActivate();

    // The weighed-box installations' new orders (f_orcamentos_novo_volume.cpp): 'Novo' (Ctrl+G)
    // in Tfrm_pedido4 with ModoNovoPedido "G", 'Novo c/ volume' (Ctrl+N) in Tfrm_pedido9 with
    // "N"; emptied when the entry window closes.
    QAction *act_novo_s_volume = nullptr;
    QAction *act_novo_c_volume = nullptr;
    QString ModoNovoPedido;

    // The customer-service page's kit composition (a new order for the customer in Ecli, then
    // the kit assistant once the entry window took the customer) and order copy (the records of
    // the order handed to the copy window); f_orcamentos_kit_copia.cpp.
    void actComporKitExecute();
    void actCopiarPedExecute(int order);
    // The copy's new order: the customer-service entry window on a new order of the customer,
    // with the movement type; nullptr when it did not start.
    TF_pedido *NovoPedidoCopia(int cliente, int tipoMovto);

    // ListaPedidos
    bool NovoPedido() const override;
    bool AlteraPedido() const override;
    QString MarcaReabertura() const override { return reabertura_; }
    void LimpaMarcaReabertura() override { reabertura_ = QStringLiteral("N"); }
    // The list reopened a finalised order (set by the reopening routine of the list).
    void MarcaPedidoReaberto() { reabertura_ = QStringLiteral("S"); }
    std::optional<int> LoteDigitacaoAtual() const override { return LoteDigitacaoAtualLista(); }
    void ConsultaLoteDigitacao() override { ConsultaLoteDigitacaoLista(); }
    // The digitation batch chosen for the list (the batch search's choice).
    LoteDigitacaoLista &LoteDigitacao() { return lote_; }
    bool AtualizaStatusPedido(int order, const QString &status) override;
    std::optional<int> LoteDigitacaoAtualLista() const;
    bool PedidoInfracommercePagtoAprovado(int company, int order) override;
    void PedidoFechado() override;

    db::Dataset adodtsPedidos;
    QToolButton *tbnovo = nullptr;
    QToolButton *tbaltera = nullptr;
    QToolButton *tbatualiza = nullptr;
    QAction *alterar = nullptr;
    QTableView *grdPedidos = nullptr; // dbGridMain
    QToolButton *tbimprime = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QList<QAction *> romaneios; // 'Romaneio de Separação' I to VII
    QAction *PedidoVenda = nullptr;
    // "Pedido de Venda" of the print menu, and Alt+I on the grid: the current order through
    // the order print service, when the user may reprint orders.
    void Pedido1Click();
    void ImprimePedidoAtual();
    // How the picking lists print (":: Tipo de Impressão Separação de Pedidos ::"); cancelled
    // when the dialog is closed without printing.
    void EscolheTipoImpSeparacao();
    const SelecaoSeparacao &SelecaoImpressaoSeparacao() const { return selecaoSeparacao_; }
    // The picking list (the choice dialog, the list's filters) and the lot prints II to IV
    // (the company's orders; "Deseja reimpressão ?"): the printed orders still 'S' move into
    // processing, a reprint of 'P' moves nothing (f_orcamentos_romaneios.cpp).
    void Romaneiodeseparao1Click();
    void RomaneiodeSeparaoII1Click();
    void RomaneiodeSeparaoIII1Click();
    // IV: the list's orders in its order, a bonus order inside the order it belongs to.
    void RomaneiodeSeparacaoIV1Click();
    // Lists V (prices, no boxes) and VII (the order numbers above the products) as the first.
    void RomaneiodeSeparaoVClick();
    void RomaneiodeSeparacaoVIIClick();
    // VI: "FICHA DE SEPARAÇÃO" of the listed orders for picking, after its own question.
    void RomaneiodeSeparacaoVIClick();
    QAction *Etique1 = nullptr;
    QAction *EtiquetaGS1 = nullptr;
    // "Imprime Etiquetas Volumes" and "Etiqueta GS1-128": ask for the order, print its labels,
    // offer the other kind. Each checks again the parameters or the right that show it.
    void Etique1Click();
    void EtiquetaGS1128Click();
    // Where the labels go (tests record them).
    SaidaEtiqueta saidaEtiquetas;
    QToolButton *ToolButton1 = nullptr; // 'Separação' (F12)
    QToolButton *ToolButton2 = nullptr; // 'Todos p/ Separação'
    QToolButton *btnTodosEmProcesso = nullptr;
    QToolButton *ToolButton3 = nullptr; // 'Desbloquear'
    QToolButton *tbEnvPDEmail = nullptr;
    QToolButton *tbTitulosCli = nullptr;
    QToolButton *tbCapturaAFV = nullptr;
    bool PodeAlterarSituacao() const { return podeAlterarSituacao_; }

    // Filters of the order page.
    QRadioButton *RadioButton2 = nullptr;
    QLineEdit *mskDtIni = nullptr;
    QLineEdit *mskDtFim = nullptr;
    QPushButton *btnPesqDtIniFim = nullptr;
    QPushButton *btnCancDtIniFim = nullptr;
    QCheckBox *ckbCXAPAL = nullptr;
    QCheckBox *ckbOBS = nullptr;
    QCheckBox *ckbItensCanc = nullptr;
    QComboBox *cbbFilial = nullptr;
    QComboBox *cbbTipoMovto = nullptr;
    QCheckBox *ckbBloq = nullptr;
    QCheckBox *ckbBloqCred = nullptr;
    QGroupBox *grbPDA = nullptr;
    QComboBox *ccbPDA = nullptr;
    QGroupBox *grb_LoteDig = nullptr;
    QLineEdit *dbeItn = nullptr;
    QLineEdit *dbeVei = nullptr;
    QPushButton *btnPesq = nullptr;
    QPushButton *btnCanc = nullptr;
    TRyCheckCombo *cxchkbxItinerario = nullptr;
    TRyCheckCombo *cxchkbxCidades = nullptr;
    TRyCheckCombo *cxchkbxCondPagto = nullptr;
    QLineEdit *edtCodCli = nullptr;
    QLineEdit *edtNomeFantasia = nullptr;
    QLineEdit *edtRazaoSocial = nullptr;
    QLineEdit *edtCodProd = nullptr;
    QLineEdit *edtDescProd = nullptr;
    // 'Outros': branch, salesperson, itinerary, movement type, city, payment term.
    QLineEdit *edtCodFilial = nullptr, *edtFilial = nullptr;
    QLineEdit *edtCodVend = nullptr, *edtNomeVend = nullptr;
    QLineEdit *edtCodItn = nullptr, *edtDescItn = nullptr;
    QLineEdit *edtCodMovto = nullptr, *edtDescMovto = nullptr;
    QLineEdit *edtCodCid = nullptr, *edtDescCid = nullptr;
    QLineEdit *edtCodPagto = nullptr, *edtDescPagto = nullptr;
    QStatusBar *StatusBar1 = nullptr;

    // The pages: the orders ('Grade de Pedidos') and the customer-service page, where the clerk
    // serves the customer typed in Ecli, sees the customer's relationship posts and keys the
    // customer's orders in the customer-service order window (f_orcamentos_atend_cli.cpp).
    QTabWidget *pgcPedidos = nullptr;
    QWidget *tbsPedido = nullptr;
    QWidget *tbsAtendCli = nullptr;
    QLineEdit *Ecli = nullptr;
    QTextEdit *wwdbrchPosts = nullptr;
    PaginaAtendimentoCliente *pagAtendimento = nullptr;
    bool AtendimentoCliente() const;
    // The order "Alterar" takes: the customer's order on the customer-service page, the list's
    // current order on the order page; nothing when that grid is empty.
    std::optional<int> PedidoEscolhido() const;
    // The window's width for the page: 1067 pixels for the customer-service page, 860 for the
    // order page (the sub-window around it when there is one).
    void AjustaLarguraPagina(int index);
    // The customer code was left: the customer and every panel of the page are loaded.
    void EcliExit();

    // Handheld capture and order e-mail (f_orcamentos_afv.cpp).
    // Whether the handheld library is ready (TdmPda.VerificaHabilitacaoAfv, which shows its
    // enabling wizard when it is not); the shell sets it. Unset: not ready.
    static std::function<bool()> VerificaHabilitacaoAfv;
    // "Captura AFV": the capture monitor, modal; the list is refreshed once it has gone.
    void CapturaAFVExecute();
    // "Envia pedido por e-mail": the current order of the active page (a handheld draft is
    // refused) into the order e-mail window; nothing while that window is open.
    void EnvPDEmailExecute();
    // The main grid's context entry: the list's current order, whatever its movement type.
    void Enviarpedidodevendaporemail1Click();
    QMenu *PopupMenuGrade = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildPaginas(QWidget *pedidos);
    // On the customer-service page: a new order without a customer is refused with "Informe o
    // cliente."; true when the refusal was shown.
    bool recusaAtendimentoSemCliente();
    // Opens the customer-service order window for a new order or for an existing one in
    // situation A, S or P while that page is shown; false when it does not apply.
    bool abreAtendimentoCliente();
    // The customer-service entry window over tbPedido: a new order for `cliente`, or the
    // positioned one.
    void abreJanelaAtendimento(bool novo, const QString &cliente);
    void openEntry();
    void ligaServicosExternos();
    void abreEnvioEmail(std::optional<int> pedido);
    void raiseButtons();
    // f_orcamentos_pedidos.cpp
    DireitosPedidoUsuario direitosUsuario() const;
    bool podeMoverSituacoes();
    void moveTodos(const QString &para, const QString &pergunta, const QString &prefixoFalha);
    bool clienteUsavel();
    bool recusaBloqueioOuSeparacao(const DireitosPedidoUsuario &direitos);
    bool abreSeparacaoSeEmProcesso(int order);
    void reabrePedido(int order);
    // f_orcamentos_agrupamento.cpp
    void buildAgrupamento();
    void abreDadosKelm();
    void fechaDadosKelm();
    void ligaAtivacao();
    // f_orcamentos_novo_volume.cpp
    void buildNovoVolume();
    void novoVolume(const QString &modo);
    void buildSeparacao(QToolBar *bar);
    void atualizaBotaoSeparacao();
    // f_orcamentos_filtros.cpp
    QWidget *buildFiltros();
    QWidget *buildPaineis();
    void preencheFiltros();
    void lookupSaiu(QLineEdit *codigo, QLineEdit *nome, BuscaFiltro filtro, bool porCodigo);
    void clienteSaiu();
    void produtoSaiu();
    void carregaClienteFiltro(int codigo);
    void carregaProdutoFiltro(int codigo);
    void buildAcoes(QToolBar *bar);
    void rotinaIndisponivel();
    void ajustaTimer();
    void retomaAtualizacao(QObject *motivo);
    void pausaPelasJanelasAbertas();
    void ajustaGrade();
    void buildColunasFixas();
    void posicionaColunasFixas();
    // f_orcamentos_romaneios.cpp
    SelecaoRomaneio SelecaoRomaneioLista(const QString &situacao);
    // The list's refresh paused around the print, the list read again after it.
    void ImprimeRomaneioPausado(
        const std::function<void(db::Database &db, int company, const ParametrosRomaneio &par)>
            &imprime);
    QString LinhaLoteLista(bool impressaoTexto);
    void ImprimeRomaneioSeparacao(int lista);
    void ImprimeRomaneioLote(int modo);

    std::unique_ptr<Tdm_venda> own_;
    Tdm_venda *dm_;
    db::DatasetModel *model_ = nullptr;
    SelecaoSeparacao selecaoSeparacao_;
    QPointer<TF_pedido> pedido_;
    QString reabertura_ = QStringLiteral("N");
    ParametrosListaPedidos parametros_;
    UsuarioListaPedidos usuario_;
    QString colunaOrdem_;
    LoteDigitacaoLista lote_;
    bool filtroData_ = false;
    QString situacaoUnica_;
    bool podeAlterarSituacao_ = false;
    bool colunasB2B_ = false;
    bool layoutCarregado_ = false;
    int usuarioCodigo_ = 0;
    QSet<QObject *> motivos_;
    // How the next entry window opens (its caption); a new order is told by tbnovo.
    AberturaPedido abertura_ = AberturaPedido::DuploClique;
    QStandardItemModel *agrupado_ = nullptr;
    QString colunaAgrupamento_;
    QList<db::Dataset *> abertosKelm_;
    bool ativacaoLigada_ = false;
    QString classeForcada_; // the entry window class a new-order action asked for
    // f_orcamentos_broker.cpp
    void abrePeloBroker(TF_pedido &form, QWidget &broker);
    // Variant 2 (and 5 for a new order, where the stock branch stays hidden): the stock-branch
    // fields after HAB_BXEST_FIL_POR_VDA and the widths they leave.
    void AjustaFilialEstoquePedido2(TF_pedido &form, bool variante5Novo);
};

} // namespace tarvo::sales
