#pragma once

// ":: Movimentação do Estoque ::": stock and fiscal clerks key by hand the documents that move
// a branch's stock (purchase notes, returns, transfers, complementary notes and internal
// movements). The window works on the stock module's tbMovim, tbmvitem and tbOBSFiscal, all
// kept in memory until the movement is saved; a window that loaded a movement into tbMovim
// before creating this one keeps it. Four modes: empty, browsing, New and Alter.
//
// The CFOP decides the partner (supplier or customer), the transfer and return controls and
// the item tax bases (receipt/entrada/movimento_entrada.h); an item takes its fiscal defaults
// from its product (receipt/entrada/movimento_fiscal_item.h). Every list is the current
// company's.

#include "receipt/entrada/conferencia_compras_movimento.h"
#include "receipt/entrada/lote_validade_movimento.h"
#include "receipt/entrada/movimento_entrada.h"
#include "receipt/entrada/nf_complementar.h"
#include "stock/devolucao_venda.h"
#include "stock/parametros_estoque.h"

#include <QDialog>
#include <QHash>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QTableView;
class QToolBar;
class QToolButton;

namespace tarvo::db {
class Dataset;
class DatasetModel;
} // namespace tarvo::db

namespace tarvo::ui {
class DatasetEditorBinder;
}

namespace tarvo::receipt {
struct MovimentoSalvar;
struct ResultadoSalvarMovimento;
} // namespace tarvo::receipt

namespace tarvo::stock {

class Tdm_est;
class TfrmLancFiscItens;
class TfrmMovtoDevolPorCodigo;
class TfrmMovtoDevolVda;

class TPainelLinhaBoleto;
class TPainelLoteValidade;
class TPainelTotaisMovimento;

class TF_movim_est : public QDialog {
    Q_OBJECT
public:
    // On the given stock module (the program's, or the caller's that loaded tbMovim); with
    // none the window keeps a module of its own on the application's main connection.
    explicit TF_movim_est(Tdm_est *est, QWidget *parent = nullptr);
    ~TF_movim_est() override;

    static QString Caption(); // ":: Movimentação do Estoque ::"

    enum class Modo { Vazio, Navegando, Novo, Alterando };
    Modo modo() const { return modo_; }
    Tdm_est &modulo() const { return *est_; }

    // Shows the company's movement of that number (the movement query opens it so).
    Q_INVOKABLE void MostraLancamento(int lanc);
    // The totals of the movement shown.
    void soma();

    // --- Actions.
    void NovoExecute();
    void AlterarExecute();
    void CancelarExecute();
    void PesquisaExecute();
    // "Salvar" (f_movim_est_salvar.cpp): the header checks, then the save of the rules.
    void SalvarExecute();
    bool ValidaCabecalho();
    // "Excluir" (f_movim_est_excluir.cpp): the gates and the question, then the deletion of the
    // rules, whose result is shown after it ended.
    void ExcluirExecute();
    // "Valida Compras" (f_movim_est_compras.cpp): the conference of the purchase-order links,
    // read back with the movement and handed to the save.
    void btnValidaComprasClick();
    void SinalizaValidacaoCompras(const QString &estado);
    void CarregaVinculoCompras(int lanc);
    // Alter: the linked orders approved again, so that they can be linked anew. Cancel (and
    // closing the window in Alter): each gets back the status it was read with.
    void ReabrePedidosVinculados();
    void RestauraSituacaoPedidos();
    QList<receipt::ItemConferenciaCompras> itensConferenciaCompras();
    receipt::ConferenciaComprasMovimento compras;
    QHash<int, QString> situacaoPedidosLidos; // cdsPedidosTemp: by COD_PED

    // --- Header rules.
    void SelecionaCFOP(const QString &codFiscal);
    QString ValidaCFOPTrans();
    void SaidaFilial();
    void SaidaCodigoParceiro();
    void PesquisaParceiro(const QString &code);
    void TipoDocumentoAlterado(const QString &tipo);
    void ApenasEstoqueNFClicado();
    void UsoConsumoClicado();
    void EscrituraFiscalClicada(bool checked);

    // --- Items.
    void PreparaItem();
    void SaidaProduto();
    bool SaidaQuantidade();
    bool SaidaValorUnitario();
    void SalvarItem();
    void IncluirItem();
    void NovoItemAtalho();
    void ExcluirItem();
    void PreencheFiscalItem();
    // "Detalhamento fiscal do item" (f_movim_est_detalhe.cpp): the item's fiscal defaults, the
    // item check (`validaItem`; a refusal that asks for the detail opens it) and the modal
    // TfrmLancFiscItens on the current item.
    void DetalheFiscalItem(bool validaItem = true);
    // The item checks of "Salvar item" and of the detail button: false when refused (told,
    // and the detail opened when the refusal asks for it).
    bool ConfereItem(bool validaCST);
    // "Lote Validade" (f_movim_est_lotes.cpp): the batch panel on the item's product.
    void LoteValidadeClick();
    // The batches kept from every close of the batch panel since New or Alter, which the save
    // writes (adodtsValidade).
    QList<receipt::LoteMovimento> lotesMantidos;
    TPainelLoteValidade *pnlValidade = nullptr;
    bool editandoItem() const;
    // The boleto line confirmed in the panel; empty until one is.
    QString linhaBoletoConfirmada() const;

    // The state the rules share.
    QString UFParceiro;
    QString UFFilial;
    receipt::TratamentoFiscalEntrada tratamentoFiscal;
    ParametrosEstoque parametrosEstoque;
    QList<receipt::CFOPEntrada> cfops;     // by COD_FISCAL
    QList<receipt::FilialEntrada> filiais; // the user's
    const receipt::CFOPEntrada *cfopAtual() const;

    // The partner lookups: the code chosen, nothing when none was. Tests replace them; the
    // defaults show TF_consForn over the company's suppliers and TF_conCliente.
    std::function<std::optional<int>()> consultaFornecedor;
    std::function<std::optional<int>()> consultaCliente;
    // The product lookup: true when a product was chosen (tbProd holds it).
    std::function<bool()> consultaProduto;
    // Shows the item fiscal detail modally; tests replace it to drive the window.
    std::function<void(TfrmLancFiscItens &)> exibeDetalheFiscal;

    // --- Sales returns and complementary invoices (f_movim_est_devolucao.cpp), the printout
    // (f_movim_est_impressao.cpp).
    // "Devolução de Venda": the return window by period, beside this one; its rows arrive
    // through IncluiItensDevolvidos when it saves.
    void DevolucaoVendaClick();
    // The return window by document, modal; true when it handed a row back (then taken).
    bool DevolucaoPorCodigo();
    // The handed-back rows become items: by period each one saved, by document the item being
    // keyed takes its row and stays open.
    void IncluiItensDevolvidos(const ResultadoDevolucao &resultado);
    void NFComplementarClicado();
    void PesquisaNFComplemento();
    void ImprimirExecute();
    // The search window of the movement to complement; tests replace it.
    std::function<std::optional<receipt::LancamentoComplementado>()> pesquisaComplemento;
    // Shows the return window by document modally; tests replace it to drive the window.
    std::function<void(TfrmMovtoDevolPorCodigo &)> exibeDevolucaoPorCodigo;
    QPointer<TfrmMovtoDevolVda> frmMovtoDevolVda;
    QToolButton *sbtPesqNFComplemento = nullptr;

    // --- Controls.
    QToolBar *tlbPrincipal = nullptr;
    QAction *actNovo = nullptr, *actAlterar = nullptr, *actSalvar = nullptr, *actCancelar = nullptr,
            *actExcluir = nullptr, *actPesquisa = nullptr, *actImprimir = nullptr,
            *actNovoItem = nullptr, *actExcluirItem = nullptr, *actAjuda = nullptr;
    QComboBox *dblckFilial = nullptr;
    QLineEdit *dbeSerie = nullptr;
    QLineEdit *dbeEspecie = nullptr;
    QComboBox *cbbModelo = nullptr;
    QComboBox *dblckCFOCodFiscal = nullptr;
    QComboBox *dblckCFO = nullptr;
    QLabel *lblFornecedor = nullptr;
    QLineEdit *dbeCodForn = nullptr;
    QLineEdit *dbeFornecedor = nullptr;
    QToolButton *sbtPesqForn = nullptr;
    QComboBox *dblckCPG = nullptr;
    QLineEdit *dbeDoc = nullptr;
    QRadioButton *rdbNotaFiscal = nullptr;
    QRadioButton *rdbMovInterno = nullptr;
    QDateEdit *dbeData = nullptr;
    QDateEdit *dbeDtEmissao = nullptr;
    QDateEdit *dbeDtSaida = nullptr;
    QCheckBox *chbxBoleto = nullptr;
    QCheckBox *chbxApenasEstoqueNF = nullptr;
    QCheckBox *chbxUsoConsumo = nullptr;
    QCheckBox *chbxNFComplementar = nullptr;
    QCheckBox *chbxEscrituraFiscal = nullptr; // not shown: FISCAL
    QLineEdit *dbeLancComplemento = nullptr;
    QLineEdit *dbeObs = nullptr;
    QLineEdit *dbeChaveFiscal = nullptr;
    QToolButton *sbtConsultaChave = nullptr;
    QLineEdit *dbeChaveFiscalRef = nullptr;
    QToolButton *sbtConsultaChaveRef = nullptr;
    QComboBox *cbbEmitente = nullptr;
    QLabel *lblFilialDest = nullptr;
    QComboBox *dblckFilialDest = nullptr;
    QLabel *lblTipoMovto = nullptr;
    QComboBox *dblckTipoMovto = nullptr;

    QGroupBox *grpItens = nullptr;
    QLineEdit *dbeFilPedVda = nullptr;
    QLineEdit *dbePedVda = nullptr;
    QLineEdit *dbeProduto = nullptr;
    QLineEdit *dbeDescricao = nullptr;
    QLineEdit *dbeQtd = nullptr;
    QLineEdit *dbeUnid = nullptr;
    QLineEdit *dbeVrUnit = nullptr;
    QLineEdit *dbeVrDesconto = nullptr;
    QLineEdit *dbeVrTotal = nullptr;
    QPushButton *btnLoteValidade = nullptr;
    QComboBox *dblckFilEstoq = nullptr;
    QToolButton *btnDetalheFiscal = nullptr;
    QToolButton *btnSalvarItem = nullptr;
    QLabel *lblSldEstoq = nullptr;
    QLineEdit *dbeSldEstoq = nullptr;
    QLabel *lblVrUltCom = nullptr;
    QLineEdit *dbeVrUltCom = nullptr;
    QLineEdit *dbeVrUnOrig = nullptr;
    QPushButton *btnIncluirItem = nullptr;
    QPushButton *btnExcluirItem = nullptr;
    QTableView *dbgItens = nullptr;

    QPushButton *btnDevolucaoVenda = nullptr;
    QPushButton *btnCalculoImposto = nullptr;
    QPushButton *btnValidaCompras = nullptr;
    QPushButton *btnAjuda = nullptr;
    QLineEdit *dbeLanc = nullptr;
    QStatusBar *stbPrincipal = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // The payables or receivables window of the title the save has just committed.
    void MostraFinanceiro(const receipt::ResultadoSalvarMovimento &r,
                          const receipt::MovimentoSalvar &m, const receipt::CFOPEntrada &cfop);
    // Building (f_movim_est.cpp).
    void montaAcoes();
    QWidget *montaCabecalho();
    QWidget *montaItens();
    QWidget *montaRodape();
    void ligaCampos();
    void carregaListas();
    void preencheCombosFiliais();
    void preencheCombosCFOP();
    void preencheCondicoes();
    void preencheTiposMovimento();

    // Modes (f_movim_est_modos.cpp).
    void aplicaHabilitacao();
    void AjustaTelaTipoMovimento();
    void mostraCabecalho();
    void abreMovimento(int lanc);
    void abreItensVazios();
    void ativacao();
    void HabilitaParceiro(bool enable);
    void HabilitaFilialCFOP(bool enable);
    void HabilitaGradeItens();
    bool editandoCabecalho() const;
    void defineCabecalho(const char *field, const QVariant &value);

    // Partner (f_movim_est_parceiro.cpp).
    void LimpaParceiro();
    bool ValidaCFOPSelecionado();
    void PesquisaFornecedor(const QString &code);
    void PesquisaCliente(const QString &code);
    void mostraParceiro(const receipt::FornCliXML &parceiro);
    void ValidaCFOPUF();
    void PreencheCondicaoPagamento(const receipt::FornCliXML &parceiro);
    std::optional<receipt::FornCliXML> parceiro_;

    // Items (f_movim_est_itens.cpp).
    void abandonaItem();
    void insereItem(bool comQuantidade);
    // Removes the current item with its fiscal observation and batches (noted for the save in
    // Alter mode).
    void removeItemAtual();
    // The complemented movement's controls follow "NF Complementar".
    void ajustaComplemento();
    int proximoItem() const;
    void abreProduto(const QString &code);
    void mostraProduto();
    void produtoDaConsulta();
    void mostraSaldoEUltimaCompra(bool show);

    // The totals, the item's fiscal lookup, the search and the boleto line
    // (f_movim_est_totais.cpp).
    void recalculaTotais();
    void abrePainelTotais();
    void buscaSituacaoFiscalItem();
    int abrePesquisa();
    void abrePainelBoleto(bool show);
    void consultaChaveAcesso(QLineEdit *chave);
    void limpaLinhaBoleto();

    // Batches (f_movim_est_lotes.cpp).
    void criaPainelValidade();
    void esqueceLotes();
    void removeLotesDoItem(const QString &produto);
    void recarregaAposExclusao(int lanc);

    Tdm_est *est_ = nullptr;
    std::unique_ptr<Tdm_est> proprio_;
    db::DatasetModel *modelItens_ = nullptr;
    ui::DatasetEditorBinder *binderCabecalho_ = nullptr;
    ui::DatasetEditorBinder *binderItem_ = nullptr;
    Modo modo_ = Modo::Vazio;
    bool carregando_ = false;
    bool mostrado_ = false;
    int marcadorSalvar_ = 0;     // actSalvar's tag while a save runs
    int marcadorSalvarItem_ = 0; // the item save button's tag
    int marcadorAlterar_ = 0;    // the alter button's tag
    TPainelLinhaBoleto *painelBoleto_ = nullptr;
    TPainelTotaisMovimento *painelTotais_ = nullptr;
    QVariant ultimaAliqFcp_; // the FCP rate the last fiscal lookup left
};

} // namespace tarvo::stock
