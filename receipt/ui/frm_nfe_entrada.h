#pragma once

// ":: NFe Entrada ::": a supplier's processed NF-e received into the company's books. The
// window shows the receipt (receipt/nfe_entrada.h) and hands each control's event to it: the
// file list and the open dialog, the branch, the entry CFOP, the party, the header checks and
// the item grid. The side panel "Mais Opções" is a dock; while it shows, the document area
// takes no input. "Pedido de Compra", "Valida Compras" and the link grid under the current
// item drive the receipt's purchase-order link. The side panel lists the unprocessed entries
// to process or reverse and the drafts to recover or delete.

#include "receipt/entrada/nfe_entrada.h"
#include "receipt/entrada/processamento_nproc.h"
#include "receipt/entrada/rascunho_entrada.h"

#include <QMainWindow>

#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QDockWidget;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;
class QToolButton;

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

namespace tarvo::receipt {

class ItensNFeEntradaModel;
class PedidosCompraItemModel;

class TfrmNFeEntrada : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmNFeEntrada(db::Database &db, QWidget *parent = nullptr);
    ~TfrmNFeEntrada() override;

    static QString Caption(); // ":: NFe Entrada ::"
    // The main data module's supplier records the supplier lookup searches.
    static void setFornecedores(std::function<db::Dataset *()> fonte);

    NFeEntrada &recebimento() { return *recebimento_; }
    // Shows the receipt's state in the controls.
    void MostraRecebimento();

    // "Arquivo"
    QComboBox *cbbNomArq = nullptr;
    QToolButton *sbtAbrirDialogo = nullptr;
    // "Dados NFe"
    QComboBox *dblckFilial = nullptr;
    QComboBox *dblckCFOCodFiscal = nullptr;
    QComboBox *dblckCFO = nullptr;
    QLineEdit *dbeNF = nullptr, *dbeSerie = nullptr, *dbeChNfe = nullptr;
    QLineEdit *dbeDtEmissao = nullptr, *dbeDtSaida = nullptr, *dbeEspecie = nullptr;
    QLineEdit *mskDtEntrada = nullptr;
    QPushButton *btnConsNFe = nullptr;
    QLineEdit *dbeChNFeRef = nullptr;
    QPushButton *btnConsNFeRef = nullptr;
    QLineEdit *dbeObs = nullptr;
    QCheckBox *chbxBoleto = nullptr, *chbxApenasEstoqueNF = nullptr, *chbxUsoConsumo = nullptr,
              *chbxIntegraWMS = nullptr;
    // "Boleto Anexo": the attached boleto's digitable line, shown while the mark is on.
    QFrame *pnlBoleto = nullptr;
    QLineEdit *edtCodBarras = nullptr;
    QPushButton *cxbtnConfPedVenda = nullptr, *cxbtnFecharPainel = nullptr;
    // "Emitente"
    QLineEdit *dbeCodForn = nullptr, *dbeFornecedor = nullptr;
    QLabel *lblFornecedor = nullptr;
    QLineEdit *edtCnpjForn = nullptr, *edtrRazaoForn = nullptr;
    QPushButton *btnPesqFornCli = nullptr, *btnPedidosCompras = nullptr;
    // "Cálculo dos Impostos"
    QLineEdit *edtAliqSN = nullptr;
    QPushButton *btnRecalcPIS = nullptr, *btnRecalcCOFINS = nullptr, *btnRecalcICMS = nullptr,
                *btnRecalcIPI = nullptr;
    // "Itens NFe"
    QTableView *wwdbgridItensEntrada = nullptr;
    // The current item's order lines; Insert starts a line, Ctrl+Delete removes one.
    QTableView *wwdbgrdPedCompra = nullptr;
    QPushButton *btnAjustaItens = nullptr, *btnLegendas = nullptr, *btnValidaCompras = nullptr,
                *btnLoteValidade = nullptr, *cxbVinculaNFDevol = nullptr,
                *btnResumoCompras = nullptr;
    QFrame *pnlLegenda = nullptr;
    // "Mais Opções"
    QDockWidget *dxdckMaisOpcoes = nullptr;
    QWidget *dxdckNFeEntrada = nullptr;
    QWidget *tabNaoProcessadas = nullptr;
    QComboBox *cbbFilial = nullptr;
    QDateEdit *wwdtpIni = nullptr, *wwdtpFim = nullptr;
    // The unprocessed entries (cdsNaoProcessadas, ticked in the first column) and the drafts.
    QTableView *wwdbgrdNaoProcessadas = nullptr, *wwdbgrdRascunhos = nullptr;
    // The items of the current row of each list.
    QTableView *wwdbgrdItensNaoProcessadas = nullptr, *wwdbgrdItensRascunho = nullptr;
    QCheckBox *chkSelecTodas = nullptr;
    QList<LancamentoNaoProcessado> &naoProcessadas() { return naoProcessadas_; }
    // "Gera Financeiro" when the return link was last saved.
    bool GeraFinanceiroDevolucao = false;
    const QList<RascunhoEntrada> &rascunhos() const { return rascunhos_; }
    // actPesquisarMaisDadosExecute: both side lists of the chosen branch and period.
    void PesquisaMaisDados();
    // Ticks or unticks an unprocessed entry; an entry awaiting its conference stays unticked.
    void MarcaNaoProcessada(int linha, bool marcada);
    // The balloon beside the list (a tooltip, 7 s).
    void MostraAvisoNaoProcessadas(const QString &texto);

    QAction *actIntegrar = nullptr, *actSalvarRascunho = nullptr, *actAjustaItem = nullptr,
            *actPesquisarMaisDados = nullptr, *actRecuperar = nullptr,
            *actExcluirRascunho = nullptr, *actProcessar = nullptr, *actEstornar = nullptr,
            *actAjuda = nullptr, *actFechar = nullptr, *actMaisOpcoes = nullptr,
            *actNovaLinhaPedido = nullptr, *actExcluiLinhaPedido = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void montaTela();
    QWidget *montaArquivo();
    QWidget *montaDadosNFe();
    QWidget *montaEmitente();
    QWidget *montaImpostos();
    QWidget *montaItens();
    void montaMaisOpcoes();
    void montaAcoes();
    void ligaEventos();
    void preencheListas();
    void aplicaFoco();
    void escolheCFOP(const QString &codFiscal);
    void abreDialogo();
    void consultaChave(const QString &chave);
    std::optional<int> pesquisaFornecedor();
    std::optional<int> pesquisaCliente();
    // The purchase-order link.
    QWidget *montaPedidosCompra(QWidget *pai);
    void ligaPedidosCompra();
    int itemAtual() const;
    void mostraPedidosDoItem();
    void pedidosCompra();
    void consultaPedidosDoItem(int linhaVinculo);
    void pedidoDigitado(int linhaVinculo);
    void novaLinhaPedido();
    void excluiLinhaPedido();
    void validaCompras();
    void mostraValidacao();
    // The recalculation buttons and the Simples Nacional rate.
    void ligaRecalculos();
    void mostraMarcasRecalculo();
    // "Ajusta Itens" (the button, Ctrl+A, a double click or Enter in the item grid).
    void ligaAjusteItens();
    void ajustaItem();
    void loteValidade();
    // "Devolução de &Venda": the return link of a customer's document.
    void vinculaDevolucao();
    // "Salvar Lançamento".
    void salvaLancamento();
    // The boleto panel.
    QWidget *montaBoleto(QWidget *pai);
    void ligaBoleto();
    void confirmaLinhaDigitavel();
    void fechaPainelBoleto();
    // The side lists, their actions and the drafts (frm_nfe_entrada_mais_opcoes.cpp).
    void montaListaNaoProcessadas(QWidget *aba, QLayout *layout);
    void montaListaRascunhos(QWidget *aba, QLayout *layout);
    void ligaMaisOpcoes();
    void mostraListasMaisOpcoes();
    void selecionaTodas(bool marcada);
    void mostraItensNaoProcessada(int linha);
    void mostraItensRascunho(int linha);
    void processa();
    void estorna();
    void salvaRascunho();
    void recuperaRascunho();
    void excluiRascunho();
    // The window empty again on the folder's next file (after a save or a draft).
    void recomecaNaPasta();

    db::Database &db_;
    std::unique_ptr<NFeEntrada> recebimento_;
    ItensNFeEntradaModel *itens_ = nullptr;
    PedidosCompraItemModel *pedidosItem_ = nullptr;
    QLineEdit *totais_[15] = {};
    bool mostrada_ = false;
    QList<LancamentoNaoProcessado> naoProcessadas_;
    QList<RascunhoEntrada> rascunhos_;
    QStandardItemModel *modeloNaoProcessadas_ = nullptr;
    QStandardItemModel *modeloRascunhos_ = nullptr;
    QStandardItemModel *modeloItensNaoProcessada_ = nullptr;
    QStandardItemModel *modeloItensRascunho_ = nullptr;
};

// Registers TfrmNFeEntrada (one instance) for the stock menu's "NFe Entrada".
void registerReceiptWindows(std::function<db::Dataset *()> fornecedores = {});

} // namespace tarvo::receipt
