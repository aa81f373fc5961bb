#pragma once

// ":: Digitação de NF ::", the manual invoice window. It holds a NotaDigitada and drives its
// rules (invoicing/nota_digitada.h): new, alter, cancel, delete and opening an invoice; the
// other windows open it in view mode through lista_orc.

#include "invoicing/nota_digitada.h"
#include "invoicing/nota_digitada_estoque.h"
#include "invoicing/nota_digitada_preenchimento.h"
#include "invoicing/nota_digitada_referencias.h"
#include "invoicing/pesquisa_nf.h"

#include <QHash>
#include <functional>
#include <optional>
#include <QWidget>

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QPushButton;
class QLineEdit;
class QTabWidget;
class QTableWidget;
class QToolBar;
class QTreeWidget;
class QGridLayout;
class QLayout;

namespace tarvo::db {
class Database;
}

namespace tarvo::invoicing {

class TF_digita_nf : public QWidget {
    Q_OBJECT
public:
    TF_digita_nf(db::Database &db, int empresa, int usuario, QWidget *parent = nullptr);
    ~TF_digita_nf() override;

    void novoExecute();
    void alteraExecute();
    void salvarExecute();
    void cancelarExecute();
    void excluirExecute();
    // Recomputes the items' taxes and the invoice totals and shows them (a complementary or
    // import invoice keeps what was keyed).
    void totais();

    // Shows the stored invoice for keying (from the entry list or the search).
    bool AbreLancamento(int filial, int codLanc);
    // The search popup's two entries, and what each does with the dialog's answer.
    void Lanamento1Click();
    void NotaFiscal1Click();
    void abreDaLista(int filial, int codLanc);
    void abrePesquisada(const PesquisaNf &pesquisa);
    // Rebuilds the linked-order tree of the invoice shown.
    void lista_orc();
    // For the windows that only show an invoice: no editing, the situation by FLAG.
    void modoVisualizacao(int filial, int codLanc);
    // The same for the invoice of a branch, number and series (the titles window's double
    // click); false when there is none.
    Q_INVOKABLE bool visualizaNota(int filial, int nf, const QString &serie);

    const NotaDigitada &nota() const { return nota_; }

    // The header (tf_digita_nf_cabecalho.cpp).
    void dbLckTratFiscExit();
    void dbcfoExit();
    void dbcfoChange();
    void DBEdit6Exit();
    void DBEdit6Click();
    void chkSemFreteClick();
    void HabilitaTransporte();
    void cxbtnPesqTransportadoraClick();
    void defineTransportadora(int codigo);
    void cxbtnNFComplementarClick();
    void vinculaComplementar(const PesquisaNf &pesquisa);
    void dbeCodLstPrcExit();
    // The item block (tf_digita_nf_itens.cpp).
    void bb_incluiClick();
    void DBEdit37Enter();
    void DBEdit37Exit();
    void DBEdit38Enter();
    bool DBEdit39Exit();
    void BitBtn5Click();
    void abandonaLinha();
    void bb_excluiClick();
    // The sales-order link panel (tf_digita_nf_pedido.cpp).
    void BitBtn3Click();
    void cxbtnConfPedVendaClick();
    void cxbtnFecharPainelClick();
    void rdbTipoIntClick();
    // The party's payment condition completed when the header's is 0.
    void dbrazaoEnter();
    // The totals after a change of lines: an import invoice sums what was keyed per line when
    // the clerk agrees; any other recomputes its taxes.
    void totaisDaNota();
    // The product search when no code was typed: TF_tabProd (true) with the branch as its
    // filter when BUSCA_PRODUTO is "C", else TF_consProd; the COD_PROD chosen, 0 for none.
    // Tests replace it.
    std::function<int(bool tabProd, int filial)> pesquisaProduto;
    // The save's check of the linked orders' stock: asks and may release.
    bool VerificaSaldoFiscalPedidos();
    // The saved invoice's bill instalments, when the save left some.
    void abreFatura();
    int linhaEmDigitacao() const { return linhaAberta_; }

    QToolBar *tlbPrincipal = nullptr;
    QAction *tbnovo = nullptr;
    QAction *tbaltera = nullptr;
    QAction *tbsalvar = nullptr;
    QAction *tbcancelar = nullptr;
    QAction *tbexcluir = nullptr;
    QAction *tbpesquisa = nullptr;
    QTabWidget *pgcPrincipal = nullptr;
    QComboBox *cbxFilial = nullptr;
    QLineEdit *edtSituacao = nullptr;
    QLineEdit *edtCodLanc = nullptr;
    QTableWidget *dbgItens = nullptr;
    QLineEdit *dbeEstoq = nullptr;
    QTreeWidget *lborc = nullptr;
    QLineEdit *edtNFeChave = nullptr;
    QLineEdit *edtNFeProtocolo = nullptr;
    QLineEdit *edtNFeMotivo = nullptr;
    QPushButton *btnConsultaNFe = nullptr;
    // Header.
    QComboBox *dbLckTratFisc = nullptr;
    QLineEdit *dbcfo = nullptr;
    QLabel *lblDescCfo = nullptr;
    QLabel *lblFilDestino = nullptr;
    QComboBox *dblckFilDestino = nullptr;
    QLineEdit *DBEdit6 = nullptr;
    QLineEdit *dbrazao = nullptr;
    QLineEdit *dbcnpj = nullptr;
    QLineEdit *dbuf = nullptr;
    QLabel *lblCondPagto = nullptr;
    QLineEdit *dbeDescCpg = nullptr;
    QCheckBox *chkReceber = nullptr;
    QLineEdit *dbeCodLstPrc = nullptr;
    QLineEdit *edtNFComplementar = nullptr;
    QPushButton *cxbtnNFComplementar = nullptr;
    QLineEdit *dbmObs = nullptr;
    QPushButton *cxbtnCorpoNF = nullptr;
    // Transport.
    QCheckBox *chkSemFrete = nullptr;
    QComboBox *lcbtransp = nullptr;
    QPushButton *cxbtnPesqTransportadora = nullptr;
    QLineEdit *edtPlaca = nullptr;
    QLineEdit *edtUFPlaca = nullptr;
    QLineEdit *edtCNPJTransp = nullptr;
    QComboBox *wwcbbModalidadeFrete = nullptr;
    QLineEdit *DBEditQTD = nullptr;
    QLineEdit *dbeEspecie = nullptr;
    QLineEdit *dbeMarca = nullptr;
    QLineEdit *dbeNumero = nullptr;
    QLineEdit *dbePesoBruto = nullptr;
    QLineEdit *dbePesoLiq = nullptr;
    // Items.
    QLineEdit *DBEdit37 = nullptr;
    QLineEdit *DBEdit38 = nullptr;
    QLineEdit *DBEdit39 = nullptr;
    QLineEdit *DBEdit40 = nullptr;
    QLineEdit *DBEdit12 = nullptr;
    QLineEdit *dbicms = nullptr;
    QLineEdit *dbeSitTribut = nullptr;
    QLineEdit *dbePerIpi = nullptr;
    QLineEdit *dbeCSTIPI = nullptr;
    QLineEdit *dbeCSTPIS = nullptr;
    QLineEdit *dbeCSTCOFINS = nullptr;
    QLabel *lblValorUnit = nullptr;
    QLineEdit *dbeDescProdCredICMS = nullptr;
    QLineEdit *dbeVrTotalProd = nullptr;
    QLineEdit *dbeVrICMSItem = nullptr;
    QPushButton *BitBtn5 = nullptr;
    QPushButton *bb_inclui = nullptr;
    QPushButton *bb_exclui = nullptr;
    QPushButton *BitBtn3 = nullptr;
    QGroupBox *pnorc = nullptr;
    QLineEdit *E_orc = nullptr;
    QGroupBox *rdbTipoInt = nullptr;
    QButtonGroup *grupoTipoInt = nullptr;
    QLineEdit *edtFP = nullptr;
    QPushButton *cxbtnConfPedVenda = nullptr;
    QPushButton *cxbtnFecharPainel = nullptr;
    // Documentos Vinculados.
    QTableWidget *grdDevolucoes = nullptr;
    QTableWidget *grdCupons = nullptr;
    QPushButton *cxbtnAddNfDevol = nullptr;
    QPushButton *cxbtnDelNfDevol = nullptr;
    QLineEdit *edtChaveAcesso = nullptr;
    QPushButton *cxConfChaveAcesso = nullptr;
    // "Adicionar": an entry CFO links the company's invoice the invoice search finds, any other
    // the incoming movement the movement search chooses; both while keying.
    void cxbtnAddNfDevolClick();
    void vinculaMovimento(const std::optional<MovimentoEntrada> &movimento);
    void vinculaNotaPesquisada(const PesquisaNf &pesquisa);
    void cxbtnDelNfDevolClick();
    void cxConfChaveAcessoClick();
    // The header's older single link to the returned invoice, shown instead of the list when
    // the header has one: "Vincular NF Devolvida" takes the incoming movement the search
    // chooses, or with an entry CFO the company's invoice the invoice search finds.
    QGroupBox *grpDevolSimples = nullptr;
    QGroupBox *grpDevolMult = nullptr;
    QLineEdit *edtNFDevolucao = nullptr;
    QLineEdit *dbedtChaveAcessoDevol = nullptr;
    QPushButton *cxbtnVincNFDevolucao = nullptr;
    void cxbtnVincNFDevolucaoClick();
    void vinculaDevolucaoPesquisada(const PesquisaNf &pesquisa);
    void tbsMaisDadosShow();
    // "&Declaração de Importação", shown on an import CFOP: the declarations of the line being
    // keyed (or of the current line, to look at), with the last line's offered to a line that
    // has none.
    QPushButton *cxbtnDI = nullptr;
    void cxbtnDIClick();
    // "Exportação" and "Grupo de Exportação" on an export CFOP: the invoice's export header and
    // a line's export rows; "&Lote de Medicamentos" for a medicine distributor: a line's lots.
    QPushButton *cxbtnExportacao = nullptr;
    QPushButton *cxbtnGrupoExportacao = nullptr;
    QPushButton *cxbtnLoteMed = nullptr;
    void cxbtnExportacaoClick();
    void cxbtnGrupoExportacaoClick();
    void cxbtnLoteMedClick();
    void mostraBotoesGrupos();
    // The coupons the invoice refers to: a new one starts as model "2D" of today.
    QLineEdit *edtCodEcf = nullptr;
    QLineEdit *edtNumCupom = nullptr;
    QComboBox *cbbModeloCupom = nullptr;
    QDateEdit *dtDataCupom = nullptr;
    QPushButton *cxbtnAdicionar = nullptr;
    QPushButton *cxbtnRemover = nullptr;
    void cxbtnAdicionarClick();
    void cxbtnRemoverClick();
    // The incoming movement search (TfrmPesqMovEntrada, modal); tests replace it.
    std::function<std::optional<MovimentoEntrada>()> pesquisaMovimentoEntrada;
    // Totais: freight, insurance and other expenses keyed; the rest computed.
    QLineEdit *dbvrfrete = nullptr;
    QLineEdit *dbedtVrSeguro = nullptr;
    QLineEdit *dbedtVrDespAce = nullptr;
    QLineEdit *dbeBaseIcms = nullptr;
    QLineEdit *dbeVrIcms = nullptr;
    QLineEdit *dbeBaseSt = nullptr;
    QLineEdit *dbeVrSt = nullptr;
    QLineEdit *dbeVrIpi = nullptr;
    QLineEdit *dbeVrProdutos = nullptr;
    QLineEdit *dbeVrNf = nullptr;
    // Freight by the party's state (FreteUF a kilo): "Vr. Frete" checked keys it by hand
    // (TIPO_CALC_FRETE 0), unchecked computes it from the weights (1).
    QCheckBox *dbchkVrFrete = nullptr;
    QLabel *lblVrFrete = nullptr;
    double FreteUF = 0;
    void dbufChange();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *criaCabecalho();
    QWidget *criaTransporte();
    QWidget *criaTotais();
    void mostraTotais();
    void HabilitaValorFrete();
    QWidget *criaItens();
    QWidget *criaPainelPedido();
    int pesquisaProdutoPadrao(bool tabProd, int filial);
    QWidget *criaDocumentosVinculados();
    QLayout *criaAcoesReferencias();
    QLayout *criaAcoesCupons();
    void novoCupom();
    // The line the group buttons work on: the one being keyed, else the current one; 0 none.
    int itemDosGrupos();
    // The user's name the reference messages begin with.
    QString nomeUsuario() const;
    void mostraCabecalho();
    void mostraParticipante();
    int escolheParticipante();
    void mostraDocumentosVinculados();
    QGroupBox *criaDevolucaoSimples();
    void mostraDevolucaoSimples(const DevolucaoSimples &d);
    void mostraLinhaAberta();
    void preencheTransportadoras();
    void mostraTransportadora();
    void aplicaFilialDestino(bool transferencia);
    void ligaCampo(QLineEdit *edit, const QString &coluna, bool numero);
    // The number typed (0 when blank); a text that is no number is shown and gives nothing.
    static std::optional<double> valorDoCampo(QLineEdit *edit);
    bool editando() const;
    ItemRascunhoNf *linhaAberta();
    void mostraItens();
    void navegacao(bool editando);
    void mostraNota();
    void mostraNFe();
    int filialEscolhida() const;
    void linhaAtualMudou(int linha);

    db::Database &db_;
    int empresa_;
    int usuario_;
    // The user's HAB_DESCONTO_DIGITA_NF is "S": the item discount may be keyed.
    bool descontoLiberado_ = false;
    NotaDigitada nota_;
    bool mostrada_ = false;
    int linhaEstoque_ = -1;
    EstoqueLinhaNota estoqueLinha_; // of the current line, read when it changes
    int linhaAberta_ = 0;           // ITEM of the line being keyed; 0 none
    bool pedidoInclusao_ = false;   // "&Incluir Item" lets a line open outside new and alter
    bool saldoLiberado_ = false;    // SaldoItemLiberado of the line being keyed
    QString tratamentoAtual_;
    QHash<QString, ProdutoLinhaNota> produtos_; // of the lines, by PRODUTO
};

} // namespace tarvo::invoicing
