#pragma once

// ":: Calculadora de Impostos ::": the taxes of one sale of a product. The first page gathers a
// branch, a product, one of its fiscal lines (CFOP and destination state), an active treatment
// of that CFOP, the customer type and a quantity at a price (typed, or from a price list or one
// of its quantity promotions), runs the invoice routine CalculaSTCalculadoraImp, shows the
// results and keeps each calculation in the history; the second page lists the history by
// product and period. One window at a time is kept in the single-instance registry.

#include "framework/ui/frm_temp_new_form.h"

#include "framework/ui/window_opener.h"

#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStandardItemModel;
class QTabWidget;
class QTableView;

namespace tarvo::db {
class Database;
} // namespace tarvo::db

namespace tarvo::catalogue {

class TfrmCalculadoraImpostos : public TfrmTempNewForm {
    Q_OBJECT
public:
    // On the application's main connection.
    explicit TfrmCalculadoraImpostos(QWidget *parent = nullptr);
    TfrmCalculadoraImpostos(db::Database &db, QWidget *parent = nullptr);
    ~TfrmCalculadoraImpostos() override;

    // The open window, or a new one, with the product (internal code, when above 0) loaded.
    static TfrmCalculadoraImpostos *Cria(int codProduto, QWidget *parent = nullptr);
    // The callers' entry: Cria, then shown modally and centred; returns when it closes.
    static void Abre(int codProduto, QWidget *parent = nullptr);

    // What a caller does with a product at hand: its display code into edtCodProd, then
    // edtCodProdExit (internal code; nothing when not above 0).
    Q_INVOKABLE void DefineProduto(int codProduto);

    // The product lookup: shows it for the branch and returns the chosen product's internal
    // code (0: none). Unset: the registered TF_tabProd, shown modally.
    std::function<int(int filial)> pesquisaProduto;

    // First page.
    void FormShow();
    void edtCodProdExit();
    void actPesquisarExecute();
    void cbbUnidadeChange();
    void chkListaClick();
    void wwlckListaPrecoChange();
    void wwlckListaPrecoExit();
    void dblckPromoQtdCritEnter();
    void dblckPromoQtdCritChange();
    void wwlckCfopChange();
    void edtValorVendaExit();
    void edtValorCompraExit();
    void edtQuantidadeExit();
    void cxbtnAjudaGS1Click();
    void btnCalcularClick();
    // Second page.
    void edtProdutoExit();
    void btnPesquisaProdClick();
    void btnClearFilialClick();
    void grpFiltrosPedidoExit();
    void btnBuscarClick();

    QTabWidget *pgcPrincipal = nullptr;
    QComboBox *cbbFilial = nullptr;
    QLineEdit *edtCodProd = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QLineEdit *edtProd = nullptr;
    QLabel *lblValorCompra = nullptr;
    QLineEdit *edtValorCompra = nullptr;
    QLabel *lblValorVenda = nullptr;
    QLineEdit *edtValorVenda = nullptr;
    QComboBox *cbbUnidade = nullptr;
    QLineEdit *edtQuantidade = nullptr;
    QCheckBox *chkLista = nullptr;
    QComboBox *wwlckListaPreco = nullptr;
    QComboBox *dblckPromoQtdCrit = nullptr;
    QGroupBox *rgPessoa = nullptr;
    QGroupBox *rgContribuinte = nullptr;
    QButtonGroup *rgPessoaItens = nullptr;       // ids 0 "Pessoa Física", 1 "Pessoa Jurídica"
    QButtonGroup *rgContribuinteItens = nullptr; // ids 0 "Sim", 1 "Não"
    QComboBox *wwlckCfop = nullptr;              // data: CFOP; UserRole + 1: UF
    QComboBox *wwlckTratFiscal = nullptr;        // data: code; UserRole + 1: ICMS_ST_VR_COMPRA
    QPushButton *btnCalcular = nullptr;
    QPushButton *cxbtnAjudaGS1 = nullptr;
    // "Resultado: "
    QLineEdit *edtBcIcms = nullptr;
    QLineEdit *edtVrIcms = nullptr;
    QLineEdit *edtBcSt = nullptr;
    QLineEdit *edtVrSt = nullptr;
    QLineEdit *edtFcpSt = nullptr;
    QLineEdit *edtVrBaseSt = nullptr;
    QLineEdit *edtBcIpi = nullptr;
    QLineEdit *edtVrIpi = nullptr;
    QLineEdit *edtVrCofins = nullptr;
    QLineEdit *edtVrPis = nullptr;
    QLineEdit *edtVrTotal = nullptr;
    // "...Memória de Cálculo..."
    QLineEdit *edtProduto = nullptr;
    QLineEdit *edtDescProduto = nullptr;
    QPushButton *btnPesquisaProd = nullptr;
    QPushButton *btnClearFilial = nullptr;
    QGroupBox *grpFiltrosPedido = nullptr;
    QDateEdit *dtpInicial = nullptr;
    QDateEdit *dtpFinal = nullptr;
    QPushButton *btnBuscar = nullptr;
    QTableView *grdMemoria = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private Q_SLOTS:
    void produtoEscolhidoNaPesquisa(int codProd);

private:
    void buildCalculo(QWidget *page);
    void buildMemoria(QWidget *page);
    void carregaProduto(const QVariantList &row);
    void carregaCfops();
    void carregaTratamentos(const QString &cfop);
    void carregaListas();
    void carregaPromocoes();
    void coloreLegendas();
    void limpaResultados();
    bool validaCalculo();
    int pesquisaPadrao(int filial);
    int empresa() const;
    QString flagTratamento() const;

    db::Database &db_;
    QStandardItemModel *memoria_ = nullptr;
    double fator_ = 0;
    double peQtd_ = 0;
    double precoVenda_ = 0;
    double valorBaseUnitario_ = 0;
    QString vendaAntesDaLista_;
    int escolhidoNaPesquisa_ = 0;
};

// Registers TfrmCalculadoraImpostos by class name (the open window when there is one).
void registerTaxCalculatorWindow();

} // namespace tarvo::catalogue
