#pragma once

// The purchase order window TfrmPed_Compra (":: Pedido de Compra ::") on the maintenance
// template: the order list and its search, the header, the items and the instalments
// ("...&Financeiro...") of the order being entered, and the audit page. What it writes goes
// through the order save and delete of purchasing/gravacao_pedido_compra.h; the items and
// instalments stay in memory until the save.
//
// The window works on a purchasing data module of its own; the buyer list and the user's own
// buyer row come from the program's second purchasing module when there is one.

#include "framework/report/page_model.h"
#include "framework/ui/frm_temp_manut.h"
#include "purchasing/parametros_compras.h"
#include "purchasing/pedido_compra_regras.h"
#include "purchasing/tdm_compras.h"
#include "receipt/tdm_compras2.h"

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFormLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

namespace tarvo::db {
class DatasetModel;
}

namespace tarvo::stock {
class Tdm_est;
}

namespace tarvo::ui {
class DatasetEditorBinder;
}

namespace tarvo::purchasing {

class PainelAutorizacaoPedido;

class TfrmPed_Compra : public ui::TfrmTempManut {
    Q_OBJECT
public:
    explicit TfrmPed_Compra(db::Database &db, QWidget *parent = nullptr);
    ~TfrmPed_Compra() override;

    Tdm_compras &modulo() { return dm_; }
    bool financeiroAlterado() const { return financeiroAlterado_; }

    void FormShow() override;
    void FormClose() override;
    void actNovoExecute();
    // Set by the purchase suggestion before it shows the window on the order it filled: the
    // opening set-up (which searches and would drop that order) is skipped, a cancelled edit
    // closes the window, and closing clears the flag.
    bool AbertoPelaSugestao = false;
    int FilialSugestao = 0; // the suggestion's branch; 0: none
    // Set by the purchase suggestion that drives the window: called with the products of the
    // order once it is saved, before the window closes itself.
    std::function<void(const QList<int> &)> AposGravarPelaSugestao;
    void actAlterarExecute();
    void actSalvarExecute();
    void actCancelarExecute();
    void actExcluirExecute();
    void PesquisaPedidos();
    void pgcPrincipalChange();
    // Header entry.
    void dbeCodFornExit();
    void dblckCPGClick();
    // Items.
    void actNovo_ItemExecute();
    void actAlterar_ItemExecute();
    void actSalvar_ItemExecute();
    void actCancelar_ItemExecute();
    void btnExcluir_ItemClick();
    void edtCodProdExit();
    void actNFRecebimentoExecute();
    // "Calcular Imposto": the tax calculator on the current item's product.
    void btnCalcImpostoClick();
    // The supplier's purchase history from this order; the history window, or nullptr when the
    // order has no supplier.
    QWidget *btnHistFornClick();
    void CalcVrTotalPed();
    // "Fechar" (replenishment mode only): the listed order goes available for transmission.
    void actFecharSAPExecute();
    bool modoReposicao() const { return modoReposicao_; }
    // Instalments.
    void actNovo_ParcExecute();
    void actAlterar_ParcExecute();
    void actSalvar_ParcExecute();
    void actCancelar_ParcExecute();
    void actExcluir_ParcExecute();

    // "Imprimir": the order shown, previewed; the document, empty when nothing was printed.
    report::Document actImprimirExecute(bool preview = true);
    QAction *actImprimir = nullptr;
    // "E-Mail": the mail window for the order shown (not while it is being entered).
    QAction *actEmail = nullptr;

    // Approval and reopening from the order list's popup.
    PainelAutorizacaoPedido *autorizacao() const { return autorizacao_; }

    // --- Controls.
    QAction *actFecharSAP = nullptr;
    QRadioButton *rdbSituacao = nullptr;
    QComboBox *cbbSituacao = nullptr;
    QCheckBox *ckbPedidosParciais = nullptr;
    QLineEdit *dbePedido = nullptr;
    QLineEdit *dbeData = nullptr;
    QComboBox *dblckComprador = nullptr;
    QLineEdit *dbeCodForn = nullptr;
    QLineEdit *edtFantasia = nullptr;
    QLineEdit *edtVendedor = nullptr;
    QComboBox *dblckCPG = nullptr;
    QComboBox *dblckFilial = nullptr;
    QLineEdit *dbePrevEntrega = nullptr;
    QLineEdit *dbeObs = nullptr;
    QCheckBox *ckbRecebParcial = nullptr;
    QLineEdit *dbeValorTotal = nullptr;
    QLineEdit *edtCodProd = nullptr;
    QComboBox *dblckUnidade = nullptr;
    QLineEdit *dbeQtd = nullptr;
    QLineEdit *dbeVlr_Unit = nullptr;
    QLineEdit *dbeQtdBonif = nullptr;
    QTableView *dbgItens = nullptr;
    QPushButton *btnNovo_Item = nullptr;
    QPushButton *btnAlterar_Item = nullptr;
    QPushButton *btnSalvar_Item = nullptr;
    QPushButton *btnCancelar_Item = nullptr;
    QPushButton *btnExcluir_Item = nullptr;
    QPushButton *btnRecebimento = nullptr;
    QPushButton *btnHistForn = nullptr;
    QWidget *tbsFinanceiro = nullptr;
    QWidget *tbsAuditoria = nullptr;
    QLineEdit *dbeVrParcela = nullptr;
    QDateEdit *dtpVencto = nullptr;
    QTableView *dbgParcelas = nullptr;
    QPushButton *btnNovo_Parc = nullptr;
    QPushButton *btnAlterar_Parc = nullptr;
    QPushButton *btnSalvar_Parc = nullptr;
    QPushButton *btnCancelar_Parc = nullptr;
    QPushButton *btnExcluir_Parc = nullptr;
    QLabel *lblValorTotalParc = nullptr;

protected:
    void Pesquisar() override { PesquisaPedidos(); }
    QWidget *controlForField(const QString &fieldName) const override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildSearch();
    void buildHeader(QWidget *page);
    void buildItems(QWidget *page);
    void buildFinance();
    void buildAudit();
    QPushButton *botao(QWidget *parent, const char *nome, const QString &texto,
                       void (TfrmPed_Compra::*handler)());
    void preencheListas();
    static bool editando(const db::Dataset &d); // being inserted or edited
    bool editandoPedido() const;
    bool editandoItem() const;
    bool bloqueiaEstoqueCD() const; // parameters 512 and 514 'S'
    void carregaPedido();
    void CarregaFornecedor(const QString &texto);
    void mostraFornecedor();
    bool carregaProduto(const QString &codigo);
    void mostraParcelas();
    void SomaParcelas();
    void layoutBotoes(const QList<QPushButton *> &navegacao, const QList<QPushButton *> &edicao,
                      QTableView *grade, bool editando);
    void layoutItens(bool edicao);
    void layoutParcelas(bool edicao);
    void habilitaBotoes(bool itens, bool parcelas);
    void atualizaEditores();
    void voltaLista(const QString &status);

    db::Database &db_;
    Tdm_compras dm_;
    receipt::Tdm_compras2 dm2_;
    ParametrosCompras params_;
    UnidadesProduto produto_;
    double vrCompraProduto_ = 0;
    bool financeiroAlterado_ = false;
    bool modoReposicao_ = false;
    double totalParcelas_ = 0;
    db::Dataset fornecedor_;
    db::Dataset cpg_;
    db::Dataset filiais_;
    db::Dataset unidades_;
    PainelAutorizacaoPedido *autorizacao_ = nullptr;
    ui::DatasetEditorBinder *hdr_ = nullptr;
    ui::DatasetEditorBinder *itm_ = nullptr;
    ui::DatasetEditorBinder *par_ = nullptr;
    db::DatasetModel *itensModel_ = nullptr;
    db::DatasetModel *parcelasModel_ = nullptr;
    std::unique_ptr<stock::Tdm_est> estoque_; // the lookup's module when the program has none
};

} // namespace tarvo::purchasing
