#pragma once

// ":: Atualizador Fiscal de Produtos ::": the wizard that changes the tax data of many products
// in one run. Step 1 chooses the operation, step 2 the new tax data (typed or taken from a model
// product of the company), step 3 the products (FiscalUpdaterSelectionPage) and step 4 shows the
// summary (FiscalUpdaterConfirmationPage) whose "Salvar" runs EfetivaAtualizacaoFiscal. Each
// step's "Avançar" marks it passed after its checks; showing a step again clears its mark, and
// the run refuses to start unless steps 1 to 3 are marked. One window at a time is kept in
// the single-instance registry; it is shown modally over the darkened main window.

#include "catalogue/fiscal_updater_model.h"
#include "catalogue/fiscal_updater_types.h"
#include "framework/ui/frm_temp_new_form.h"
#include "framework/ui/window_opener.h"

#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStandardItemModel;
class QVBoxLayout;
class QTabWidget;
class QTableView;

namespace tarvo::db {
class Database;
}

namespace tarvo::catalogue {

class FiscalUpdaterSelectionPage;
class FiscalUpdaterConfirmationPage;
class TfrmAtualizadorFiscalProd;

class TfrmAtualizadorFiscalProd : public TfrmTempNewForm {
    Q_OBJECT
public:
    // On the application's main connection and current company.
    explicit TfrmAtualizadorFiscalProd(QWidget *parent = nullptr);
    TfrmAtualizadorFiscalProd(db::Database &db, int empresa, QWidget *parent = nullptr);
    ~TfrmAtualizadorFiscalProd() override;

    // The menus' entry: the open window or a new one, centred and modal over the darkened main
    // window; returns when it closes.
    static void Abre();

    // What the steps hand to each other and to the run.
    const AtualizacaoFiscal &dados() const { return dados_; }
    // The model rows currently loaded (empty while the model query is closed).
    const QList<LinhaAtualizador> &linhasModelo() const { return modelo_; }
    // Step flags of steps 1 and 2 (step 3's is the selection page's).
    bool passo1Passado() const { return passo1_; }
    bool passo2Passado() const { return passo2_; }
    int passoAtivo() const; // 1 to 4

    // The product lookup; unset: the registered TF_tabProd, not modal. Its choice arrives in
    // produtoEscolhidoNaPesquisa.
    std::function<void()> pesquisaProduto;

    void FormShow();
    void FormClose();
    void btnAvancarOperacaoClick();
    void btnRetornarDadosTribClick();
    void btnAvancarDadosTribClick();
    void btnRetornarFiltroClick();
    void btnRetornarConfirmacaoClick();
    void cxrdgTipoOperClick();
    void cxrdgModeloClick();
    void edtCodProdExit();
    void actPesquisarExecute();
    void btnLimparProdFiltroClick();
    void dblckEstadosFiltroExit();
    void btnLimparCFOPFiltroClick();
    void btnLimparUFFiltroClick();
    void rdbAliqClick();
    void rdbPautaClick();
    void wwdbcbbSitTribPISChange();
    void wwdbcbbSitTribCOFINSChange();
    bool wwdbcbbSitTribPISExit();
    bool wwdbcbbSitTribCOFINSExit();
    bool wwdbcbbSitTribIPIExit();
    void dockpnlOperacaoActivate();
    void dockpnlDadosTribActivate();
    void dxTabContainerDockSite2ActiveChildChanged();
    void actReiniciarProcessoExecute();
    void actHistoricoExecute();
    void actSalvarExecute();
    void actFecharExecute() override;
    void actAjudaExecute() override;

    void CarregaModelo();
    void PreencheDadosModelo(const LinhaAtualizador &linha);
    void LimpaDadosTributarios();
    void LimpaOperacao();
    void AlternaFormaIPI();
    void HabilitaModelo(bool habilita);
    void ExibeFiltroLinhaModelo(bool exibe);
    void ExibeCFOPUFDados(bool exibe);

    // Shows a step (0 to 3) and runs its activation, even when it is already the shown one.
    void mostraPasso(int indice);

    // Step container and the bottom of the window.
    QTabWidget *dxTabContainerDockSite2 = nullptr;
    QWidget *dockpnlOperacao = nullptr;
    QWidget *dockpnlDadosTrib = nullptr;
    QWidget *dockpnlFiltro = nullptr;
    QWidget *dockpnlConfirmacao = nullptr;
    QLabel *lblOperacao = nullptr;
    QLabel *lblQtdProdutos = nullptr;
    QProgressBar *pgbProgresso = nullptr;
    QPushButton *btnHistorico = nullptr;
    QPushButton *btnReiniciar = nullptr;
    QAction *actHistorico = nullptr;
    QAction *actReiniciarProcesso = nullptr;
    QAction *actSalvarAtualizacao = nullptr;
    QAction *actPesquisarModelo = nullptr;

    // Step 1.
    QButtonGroup *cxrdgTipoOper = nullptr;
    QPushButton *btnAvancarOperacao = nullptr;

    // Step 2: model.
    QButtonGroup *cxrdgModelo = nullptr;
    QRadioButton *rdbUtilizarModelo = nullptr;
    QRadioButton *rdbNaoUtilizarModelo = nullptr;
    QLineEdit *edtCodProd = nullptr;
    QLineEdit *edtDescProd = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QPushButton *btnLimparProdFiltro = nullptr;
    QLabel *lblCFOPFiltro = nullptr;
    QComboBox *dblckCFOPFiltro = nullptr;
    QPushButton *btnLimparCFOPFiltro = nullptr;
    QLabel *lblUFFiltro = nullptr;
    QComboBox *dblckEstadosFiltro = nullptr;
    QPushButton *btnLimparUFFiltro = nullptr;
    QLabel *lblObsModelo = nullptr;
    QLabel *lblDica = nullptr;
    // Step 2: CFOP, UF and text.
    QGroupBox *grpCFOPUF = nullptr;
    QComboBox *dblckCodTextoFiscal = nullptr;
    QComboBox *dblckTextoFiscal = nullptr;
    QComboBox *wwdbcbbOrigem = nullptr;
    QLabel *lblCFOP = nullptr;
    QComboBox *dblckCodCFOP = nullptr;
    QComboBox *dblckCFOP = nullptr;
    QPushButton *btnLimparCFOP = nullptr;
    QLabel *lblUF = nullptr;
    QComboBox *dblckEstados = nullptr;
    QPushButton *btnLimparUF = nullptr;
    QLabel *lblCEST = nullptr;
    QLineEdit *edtCEST = nullptr;
    // Step 2: ICMS.
    QGroupBox *grpICMS = nullptr;
    QLineEdit *edtICMS = nullptr;
    QLineEdit *edtRedBC = nullptr;
    QLineEdit *edtSTMVA = nullptr;
    QLineEdit *edtSTAliq = nullptr;
    QLineEdit *edtIVAST = nullptr;
    QLineEdit *edtRedBCST = nullptr;
    QComboBox *wwdbcbbModBC = nullptr;
    QComboBox *wwdbcbbModBCST = nullptr;
    QLineEdit *edtAliqInterna = nullptr;
    QLineEdit *edtFCP = nullptr;
    QLineEdit *edtCargaMediaST = nullptr;
    QLineEdit *edtPautaICMS = nullptr;
    QLineEdit *edtPautaICMSST = nullptr;
    // Step 2: PIS, COFINS, IPI.
    QGroupBox *grpPIS = nullptr;
    QLineEdit *edtAliqPIS = nullptr;
    QComboBox *wwdbcbbSitTribPIS = nullptr;
    QGroupBox *grpCOFINS = nullptr;
    QLineEdit *edtAliqCOFINS = nullptr;
    QComboBox *wwdbcbbSitTribCOFINS = nullptr;
    QGroupBox *grpIPI = nullptr;
    QComboBox *wwdbcbbSitTribIPI = nullptr;
    QRadioButton *rdbAliq = nullptr;
    QRadioButton *rdbPauta = nullptr;
    QLineEdit *edtIPI = nullptr;
    QLineEdit *edtPautaIPI = nullptr;
    QLineEdit *edtCodEnquad = nullptr;
    // Step 2: taxable quantity, effective and relieved ICMS.
    QGroupBox *grpCamposTrib = nullptr;
    QLineEdit *edtFatorQtdTrib = nullptr;
    QComboBox *dblckUnidTrib = nullptr;
    QGroupBox *grpICMSEfetivo = nullptr;
    QLineEdit *edtRedBCEfetivo = nullptr;
    QLineEdit *edtAliqEfetivo = nullptr;
    QGroupBox *grpICMSDesonerado = nullptr;
    QLineEdit *edtMotivoDesoneracao = nullptr;
    QLineEdit *edtAliqDesonerado = nullptr;
    // Step 2, operation 3: the model lines.
    QTableView *grdLinhasModelo = nullptr;
    QCheckBox *wwchkSelecionaTodos = nullptr;
    QPushButton *btnRetornarDadosTrib = nullptr;
    QPushButton *btnAvancarDadosTrib = nullptr;

    // Steps 3 and 4.
    FiscalUpdaterSelectionPage *paginaFiltro = nullptr;
    FiscalUpdaterConfirmationPage *paginaConfirmacao = nullptr;

public Q_SLOTS:
    // The lookup's choice: the code and description into the model fields, then CarregaModelo.
    void produtoEscolhidoNaPesquisa(int codProd);

Q_SIGNALS:
    // A step (0 to 3) became the active one.
    void passoAtivado(int indice);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void montaPasso1(QWidget *page);
    void montaPasso2(QWidget *page);
    void montaPasso2Modelo(QWidget *page, QVBoxLayout *layout);
    void montaPasso2CfopUf(QWidget *page, QVBoxLayout *layout);
    void montaPasso2Icms(QWidget *page, QVBoxLayout *layout);
    void montaPasso2Impostos(QWidget *page, QVBoxLayout *layout);
    void montaPasso2Linhas(QWidget *page, QVBoxLayout *layout);
    void carregaListas();
    void ativaPasso(int indice);
    CamposPasso2 camposDaTela() const;
    void aplicaCampos(const CamposPasso2 &campos);
    ContextoPasso2 contexto() const;
    void focaCampo(CampoPasso2 campo);
    bool mostraFalha(const std::optional<FalhaPasso2> &falha);
    void preencheGradeLinhas();
    void atualizaModeloDados();
    OperacaoFiscal operacao() const;

    db::Database &db_;
    int empresa_ = 0;
    AtualizacaoFiscal dados_;
    QList<LinhaAtualizador> modelo_;
    bool modeloAberto_ = false;
    bool passo1_ = false;
    bool passo2_ = false;
    bool filtroLinhaVisivel_ = false;
    bool preenchendo_ = false;
    bool saindo_ = false;
    QStandardItemModel *modeloLinhas_ = nullptr;
};

void registerFiscalUpdaterWindow();

} // namespace tarvo::catalogue
