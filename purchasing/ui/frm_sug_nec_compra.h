#pragma once

// The buyer's purchase suggestion window TfrmSugNecCompra: branch and product filters, the sales
// and purchases periods, the search through the suggestion routines, the editable in-memory
// grid with its local filter, the rules that recompute quantities and prices, and the per-user
// column choice.

#include "purchasing/sugestao_compras.h"
#include "purchasing/sugestao_compras_regras.h"

#include <QWidget>

#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QTableView;

namespace tarvo {
class TRyCheckCombo;
}
namespace tarvo::db {
class Database;
}

namespace tarvo::purchasing {

class SugestaoComprasModel;
class TfrmPed_Compra;

class TfrmSugNecCompra : public QWidget {
    Q_OBJECT
public:
    explicit TfrmSugNecCompra(db::Database &db, QWidget *parent = nullptr);
    ~TfrmSugNecCompra() override;

    static QString Caption(); // ":: Sugestão/Necessidade de Compras ::"
    // The reorder-point help: the two ways the point is computed.
    static QString AjudaTipoCalculoPontoPedido();

    void FormShow();
    void CarregaParametrosSugestao();
    void CarregaCompradores();
    void CarregaColunasUsuario();
    void DefinePeriodo(int tipo, const QString &numero, QDateEdit *fim, QDateEdit *inicio);
    void AtualizaOpcaoEstoqueMinimo();
    void AtualizaOpcaoPontoPedido();
    void AtualizaMargemPontoPedido();
    void AtualizaCamposSugQtd();
    void AtualizaCamposSugValor();
    bool ValidaFornecedor();
    void actLocalizarExecute();
    void btnAplicarSugestoesClick();
    void AplicaFiltroGrid();
    FiltroGrid filtroAtual() const;
    void AplicaExibicaoColunas();
    void ExibeColuna(const QString &coluna, bool visivel);
    void cxbtnSalvarExibClick();
    // "Gerar Pedido": the offered rows into purchase orders, one after another while the item
    // limit stops an order and the buyer saved it.
    void GeraPedidoCompra();
    // "Imprimir": the rows the grid shows, previewed.
    bool ImprimirClick();
    // "Histórico de compras": the supplier purchase history on the current row's product.
    void HistoricoComprasClick();
    // "Calcular Imposto": the tax calculator (the invoicing tax engine) on the current row's
    // product.
    void CalcularImpostoClick();
    // Double click on a row: the product query on its display code, for the chosen branch (in
    // the multiple mode the one branch checked, else 0); the query window.
    QWidget *wwdbgdProdutosSugeridosDblClick();
    // Opens the calculator modally on a product (0: none); tests replace it.
    std::function<void(int produto)> abreCalculadora;
    // Shows the order window modally until it closes; tests replace it to drive the window.
    std::function<void(TfrmPed_Compra &)> exibePedido;

    // The list texts handed to the routine ("(1)", "(000)", "()").
    QString listaFiliais() const;
    static QString listaDoCombo(const TRyCheckCombo *combo);

    SugestaoComprasModel &model() { return *model_; }
    // Where the grid's widths and column order are kept on this workstation.
    static QString NomeLayoutGrade(); // "frmSugNecCompra.wwdbgdProdutosSugeridos"

    QTabWidget *paineis = nullptr;
    QComboBox *cbbFilial = nullptr;
    TRyCheckCombo *cxckhbxFilial = nullptr;
    QCheckBox *chkAgrupado = nullptr;
    QLineEdit *edtCodForn = nullptr;
    QLineEdit *edtFantasia = nullptr;
    QPushButton *btnPesqForn = nullptr; // the supplier lookup
    QPushButton *btnLimpaFilial = nullptr;
    QPushButton *btnLimpaComprador = nullptr;
    QLabel *lblComprador = nullptr;
    TRyCheckCombo *cxckhbxComprador = nullptr;
    TRyCheckCombo *cxckhbxTipoMovto = nullptr;
    TRyCheckCombo *cxckhbxClasse = nullptr;
    TRyCheckCombo *cxckhbxFabricante = nullptr;
    TRyCheckCombo *cxckhbxMercadoria = nullptr;
    QButtonGroup *rdgProdutosAtivos = nullptr;
    QButtonGroup *rdgOrdem = nullptr;
    QButtonGroup *rdgUnidade = nullptr;
    QButtonGroup *rdgGrupo = nullptr;
    QDateEdit *dtpIni = nullptr;
    QDateEdit *dtpFim = nullptr;
    QButtonGroup *grpPedCompraAbertos = nullptr;
    QDateEdit *dtpIniCompras = nullptr;
    QDateEdit *dtpFimCompras = nullptr;
    QWidget *grpExibeProdSemEstoqueCD = nullptr;
    QButtonGroup *rdgExibeProdSemEstoqueCD = nullptr;
    QButtonGroup *rdgEstoqueMinimo = nullptr;
    QLineEdit *edtPerc = nullptr;
    QButtonGroup *rdgPontoPedido = nullptr;
    QLineEdit *edtPercPP = nullptr;
    QButtonGroup *rdgTipoCalcPP = nullptr;
    QLineEdit *edtMargemPP = nullptr;
    QPushButton *cxbtnAjudaTipoCalcPP = nullptr;
    QButtonGroup *rdgExibeUltCompra = nullptr;
    QPushButton *btnPesquisar = nullptr;

    QComboBox *cbbSugQtd = nullptr;
    QLabel *lblVarSugQtd = nullptr;
    QLineEdit *edtVariavel = nullptr;
    QComboBox *cbbSugValor = nullptr;
    QLabel *lblListaPreco = nullptr;
    QComboBox *dblckListaPreco = nullptr;
    QButtonGroup *rdgUtilizaFator = nullptr;
    QPushButton *btnAplicarSugestoes = nullptr;

    QList<QCheckBox *> caixasColunas; // in the order of colunasOpcionaisSugestao()
    QPushButton *cxbtnSalvarExib = nullptr;
    QPushButton *btnGerarPedido = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnHistoricoCompras = nullptr;
    QPushButton *btnCalcularImposto = nullptr;

    QLineEdit *edtFiltroAdicional = nullptr;
    QButtonGroup *wwrdgFiltroAdicional = nullptr;
    QCheckBox *chkEstMinMax = nullptr, *chkEstPositivo = nullptr, *chkEstZero = nullptr,
              *chkPedCompraAberto = nullptr, *chkConsumo = nullptr, *chkQtdCompra = nullptr,
              *chkAlerta = nullptr;
    QTableView *wwdbgdProdutosSugeridos = nullptr;
    QProgressBar *progresso = nullptr;
    QStatusBar *stbStatus = nullptr;
    QLabel *stbPainel1 = nullptr;
    QLabel *stbPainel2 = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *criaFiltros();
    QWidget *criaSugestao();
    QWidget *criaColunas();
    QWidget *criaResultado();
    void preencheListas();
    bool validaBusca(PRC_ERP_CONS_SUGCOMPRAS_Args &params);
    void aplicaParametrosSugestao(const QVariantMap &row);
    // One order: returns whether another one follows.
    bool geraUmPedido();
    void incluiItens(TfrmPed_Compra &pedido, const std::vector<ItemPedidoSugestao> &itens);

    db::Database &db_;
    SugestaoComprasModel *model_ = nullptr;
    bool multiplasFiliais_ = false;
    int indiceCompradorUsuario_ = 0;
};

} // namespace tarvo::purchasing
