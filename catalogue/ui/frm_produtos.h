#pragma once

// ":: Produtos ::": the product master window on the maintenance template. The list page
// searches the current company's products by display code, description or bar code; the
// registration page edits the product record on its tabs, with the fiscal lines, the auxiliary
// bar codes and the nutrition table kept in cached datasets until the save or the cancel.
// The rules it calls live in the catalogue library (catalogue/product_*.h).

#include "framework/db/dataset.h"
#include "framework/ui/frm_temp_manut.h"

#include <QHash>
#include <QPair>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class QTabWidget;
class QVBoxLayout;

namespace tarvo::stock {
class Tdm_est;
}

namespace tarvo::receipt {
class Tdm_compras2;
}

namespace tarvo::ui {
class DatasetEditorBinder;
}

namespace tarvo::catalogue {

class CodigosBarrasProduto;
class ECommerceProduto;
class FiliaisProduto;
class ProductBranchesTab;
class ProductEcommerceTab;
class ProductCommercialTab;
class ProductStorageTab;
class ProductAverageCostPanel;
class ProductPictureWidget;
class ProductStockResetActions;
struct RecusaProduto;
class ProductFiscalLinesTab;
struct ParametrosJanelaProdutos;

class TfrmProdutos : public ui::TfrmTempManut {
    Q_OBJECT
public:
    // On the application's main connection.
    explicit TfrmProdutos(QWidget *parent = nullptr);
    explicit TfrmProdutos(db::Database &db, QWidget *parent = nullptr);
    ~TfrmProdutos() override;

    static QString Caption(); // ":: Produtos ::"

    stock::Tdm_est &est() const { return *est_; }
    db::Dataset &produtos() const;
    db::Dataset &linhasFiscais() { return linhasFiscais_; }
    db::Dataset &codigosBarras() { return codigosBarras_; }
    db::Dataset &nutricao() { return nutricao_; }
    db::Dataset &filiaisProduto() { return prodFilial_; }
    const ParametrosJanelaProdutos &parametros() const { return *parametros_; }

    // --- Handlers.
    void FormShow() override;
    void FormClose() override;
    void FormActivate() {}
    void actNovoExecute();
    void actAlterarExecute();
    void actSalvarExecute();
    void actCancelarExecute();
    void actExcluirExecute();
    void actCopiaProdutoExecute();
    void actImprimirExecute() {}
    void btnReiniciarEstoqueClick();
    void btnTabelaClick();
    void ckbTodosRegistrosClickExecute();
    void dbeCodProdExit();
    void dbeDescricaoEnter();
    void lcbgrupoExit();
    void lcbtipoExit();
    void lcbEmbalagemExit();
    void lcbmarcaExit();
    void dbrdgTipoInfoFiscChange();
    void dbeCodFiscalExit();
    void btnAutPreClick();
    void spbEstoqClick();
    void btnConsistenciaClick();
    void cxbtnAjudaGS1Click();
    void btnTabNutriClick();
    void pgcRegistroChange();
    // The captions that open a side register while the product is edited, then refresh its
    // lookup list (Label5Click "* Mercadoria" … Label66Click "Classificação SIF").
    void AbreCadastroLateral(const QString &className, QComboBox *lookup);
    // The caption of a lookup that opens its register; nullptr when it has none.
    QLabel *legendaCadastro(const QString &className) const;

    // ExecutaPesquisa: the list search, every product of the company with `todos`.
    void ExecutaPesquisa(bool todos);
    void AbreTributacaoProduto();
    // HabilitaTributacaoResumida: the summary editors (true) or the detailed grid (false).
    void HabilitaTributacaoResumida(bool resumida);
    // AjustaColunaCodigo: the list shows the alphanumeric code or the internal one.
    void AjustaColunaCodigo();

    // The editor bound to a product column (nullptr when none).
    QWidget *campo(const QString &column) const;
    // Sets a column through its editor, as typing would (tests and handlers).
    void defineCampo(const QString &column, const QVariant &value);
    // The window's state marks.
    bool marcaCopia() const { return copia_; }
    bool situacaoAlterada() const;
    QString sqlListaGuardado() const { return sqlLista_; }

    // Shows a window modally and returns when it closes (tests replace it).
    std::function<void(QWidget *)> exibeModal;

    // --- Controls.
    QLineEdit *dbeCodProd = nullptr;
    QComboBox *dbcbTipoItem = nullptr;
    QLineEdit *dbeProCodBar = nullptr;
    QLineEdit *dbeDescricao = nullptr;
    QComboBox *lcbUnid = nullptr;
    QLabel *lblCodProdString = nullptr;
    QLineEdit *dbeCodProdString = nullptr;
    QTabWidget *pgcRegistro = nullptr;
    QWidget *tbsPrincipal = nullptr;
    QWidget *tbsComercial = nullptr;
    QWidget *tbsEstoque = nullptr;
    QWidget *tbsArmazenamento = nullptr;
    QWidget *tbsEtiqueta = nullptr;
    QWidget *tbsTributacao = nullptr;
    QWidget *tbsContabil = nullptr;
    QWidget *tbsFaturamento = nullptr;
    QWidget *tbsEcommerce = nullptr;
    QComboBox *lcbgrupo = nullptr;
    QComboBox *lcbtipo = nullptr;
    QComboBox *lcbEmbalagem = nullptr;
    QComboBox *lcbmarca = nullptr;
    QGroupBox *dbrdgTipoInfoFisc = nullptr;
    QRadioButton *rbResumido = nullptr;
    QRadioButton *rbDetalhado = nullptr;
    QTabWidget *pgcTributacao = nullptr;
    QWidget *tbsResumido = nullptr;
    QWidget *tbsDetalhado = nullptr;
    QLineEdit *dbeCodFiscal = nullptr;
    QLabel *lblTextoFiscal = nullptr;
    QPushButton *btnAutPre = nullptr;
    QPushButton *btnConsistencia = nullptr;
    QPushButton *spbEstoq = nullptr;
    QPushButton *btnReiniciarEstoque = nullptr;
    QPushButton *btnTabela = nullptr;
    QPushButton *cxbtnAjudaGS1 = nullptr;
    QPushButton *btnTabNutri = nullptr;
    QTableView *wwdbgrdCodBarras = nullptr;
    QTableView *dbgEstoqueFiliais = nullptr;
    ProductFiscalLinesTab *tabFiscal = nullptr;
    ProductBranchesTab *tabFiliais = nullptr;
    ProductEcommerceTab *tabEcommerce = nullptr;
    ProductCommercialTab *tabComercial = nullptr;
    ProductStorageTab *tabArmazenamento = nullptr;
    ProductAverageCostPanel *painelCustoMedio = nullptr;
    ProductPictureWidget *imagemProduto = nullptr;
    QAction *actCopiaProduto = nullptr;
    QAction *actImprimir = nullptr;

protected:
    void Pesquisar() override;
    QWidget *controlForField(const QString &fieldName) const override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class Layout;

    // The builder (frm_produtos_builder.cpp): the list page, then the detail page's head and
    // one function per tab.
    // "Rotina ainda não disponível": what a side window not built yet answers.
    static QString rotinaIndisponivel();
    void buildDetail();
    void buildList();
    void buildHead(QVBoxLayout *outer);
    void buildPrincipal();
    void buildComercial();
    void buildEstoque();
    void buildArmazenamento();
    void buildEtiqueta();
    void buildTributacao();
    void buildContabil();
    void buildFaturamento();
    void rebindActions();
    void carregaLookups();
    void fillLookup(QComboBox *combo, const QString &sql, const QVariantList &params = {});
    void carregaSide();
    void habilitaFiliais(bool editando);
    void carregaImagemCusto(int produto);
    void atualizaEstadoEdicao();
    void fieldEdited(const QString &field);
    void montaDescricao();
    void mostraTextoFiscal();
    void restauraLista();
    bool isBrowsingOrClosed() const;
    void ligaLegendasCadastros();
    void destacaObrigatorios(bool destaca);
    void mostraRecusa(const RecusaProduto &recusa);
    bool precisaPesquisa();
    QString textoCombo(QComboBox *combo) const;
    int empresaAtual() const;
    bool emEdicao() const;

    db::Database &db_;
    std::unique_ptr<stock::Tdm_est> est_;
    std::unique_ptr<ParametrosJanelaProdutos> parametros_;
    db::Dataset textosFiscais_;
    db::Dataset linhasFiscais_;
    db::Dataset codigosBarras_;
    db::Dataset nutricao_;
    db::Dataset prodFilial_;
    db::Dataset imagem_;
    ProductStockResetActions *reinicioEstoque_ = nullptr;
    std::unique_ptr<CodigosBarrasProduto> barras_;
    std::unique_ptr<FiliaisProduto> filiais_;
    std::unique_ptr<receipt::Tdm_compras2> hierarquia_;
    std::unique_ptr<ECommerceProduto> ecommerce_;
    ui::DatasetEditorBinder *binder_ = nullptr;
    db::DatasetModel *modelBarras_ = nullptr;
    db::DatasetModel *modelFiliais_ = nullptr;
    int codigoAtual_ = 0; // the product the side datasets hold
    QString sqlLista_;
    QVariantList paramsLista_;
    int recNoLista_ = 0;
    bool copia_ = false;
    bool mostrado_ = false;
    bool trocandoAba_ = false;
    QHash<QLabel *, QPair<QString, QComboBox *>> legendas_;
};

// The open window, if any.
TfrmProdutos *frmProdutos();

void registerProductWindow();

} // namespace tarvo::catalogue
