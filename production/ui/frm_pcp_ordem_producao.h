#pragma once

// ":: Ordem de Produção ::": an order of a production plan, its products made with the inputs
// their trees prescribe, edited in memory and written whole through the order rules; "Movimenta
// Estoque " moves the inputs out and finishes the order in one call of the rules.

#include "framework/db/dataset.h"
#include "framework/ui/frm_temp_manut.h"
#include "production/ordem_producao.h"

#include <QHash>

#include <optional>

class QAction;
class QComboBox;
class QDateEdit;
class QLabel;
class QRadioButton;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace tarvo::production {

class TfrmPCPOrdemProducao : public ui::TfrmTempManut {
    Q_OBJECT
public:
    explicit TfrmPCPOrdemProducao(QWidget *parent = nullptr);
    ~TfrmPCPOrdemProducao() override;

    static QString Caption(); // ":: Ordem de Produção ::"

    void FormShow() override;
    void actNovoExecute();
    void actAlterarExecute();
    void actSalvarExecute();
    void actCancelarExecute();
    void actExcluirExecute();
    void actFinalizarExecute();
    void actMovimentaEstoqueExecute();
    // The production order report of the saved order, without its window.
    void actImprimirExecute();
    // The plan search; the chosen plan fills the header and, under CAR_ITENS_OP, the products.
    void EscolhePlano();
    // Takes the plan as the search's row would give it.
    void UsaPlano(int filial, int codPlanoProd, const QString &descricao);
    // The product-per-post search of the plan (the plan search while none is chosen); the
    // chosen product fills the entry fields.
    void EscolheProduto();
    // The supplier of the current input, from the active suppliers.
    void EscolheFornecedorInsumo();
    void AdicionaElaborado();
    void RemoveElaborado();
    // Enter in "Código de Barras": a label (in part under balance control) or an input's code.
    void LeCodigoBarras();
    // Enter in "Quantidade": takes the typed part of the label being read.
    void LeQuantidadeEtiqueta();

    const OrdemProducao &ordem() const { return op_; }

    QAction *actImprimir = nullptr;
    QRadioButton *rdbSituacao = nullptr;
    QComboBox *cbxTipoData = nullptr; // "Data Cadastro", "Data Alteraçao"
    QDateEdit *dtpDataIni = nullptr;
    QDateEdit *dtpDataFim = nullptr;
    QComboBox *cbxSituacao = nullptr; // "Abertos", "Fechados"
    QPushButton *btnPesquisar = nullptr;
    QLineEdit *dbeCodOp = nullptr;
    QLineEdit *dbeDescOp = nullptr;
    QLineEdit *dbeFilial = nullptr;
    QLineEdit *dbeCodPlano = nullptr;
    QPushButton *btnPesqPlano = nullptr;
    QLineEdit *dbeDescPlano = nullptr;
    QLineEdit *edtCodProd = nullptr;
    QPushButton *btnPesqProd = nullptr;
    QLineEdit *edtProduto = nullptr;
    QLineEdit *edtQtd = nullptr;
    QPushButton *btnAdicionar = nullptr;
    QPushButton *btnRemover = nullptr;
    QPushButton *btnFinalizar = nullptr;
    QPushButton *btnMovimentaEstoque = nullptr;
    QTableWidget *grdElaborados = nullptr;
    QTableWidget *grdInsumos = nullptr;
    QTableWidget *grdEtiquetas = nullptr;
    QLineEdit *edtCodBarras = nullptr;
    QLineEdit *edtUltimaConferencia = nullptr;
    QLabel *lblProdutoLido = nullptr;
    QLineEdit *edtQtdLida = nullptr;
    QLabel *lblSaldo = nullptr;

protected:
    void Pesquisar() override;

private:
    void montaDetalhe();
    void montaPesquisa();
    void mostraOpcaoPesquisa();
    void abreLista();
    void carregaOrdem();
    void mostraCabecalho();
    void mostraElaborados();
    void mostraInsumos();
    void mostraEtiquetas();
    void atualizaControles();
    void lePlano();
    bool editando() const;
    bool conferePlanoEProdutos();
    int elaboradoAtual() const;
    int insumoAtual() const; // index in op_.insumos, -1 for none
    void descreve(const QList<int> &produtos);
    void voltaParaLista(int codOp, const QString &status);
    QWidget *montaLeitura();
    void postaInsumos(int elaborado); // the hand rows of the product made's inputs
    void limpaLeitura();
    void fechaQuantidade();
    void mostraLido(const QString &texto, bool erro);
    void posicionaInsumo(int produto);
    bool tomaEtiqueta(const QString &codigo, std::optional<double> qtdDigitada);

    db::Dataset dados_;
    OrdemProducao op_;
    QHash<int, QString> descricoes_;
    bool mostrando_ = false;
    bool etiquetaLida_ = false; // a label was taken while the window is open
    bool movimentaEstoque_ = false;
    QString etiquetaEmLeitura_; // the label whose part is being typed
    bool soAbertas_ = true;     // the list on showing; a search lists every situation
    bool escolhendo_ = false;   // a search is open
};

} // namespace tarvo::production
