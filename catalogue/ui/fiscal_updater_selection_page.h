#pragma once

// Steps 3 ("Regra de Aplicação", dockpnlFiltro) and 4 ("Confirmação", dockpnlConfirmacao) of
// the fiscal updater, each a page the wizard puts in its step container. Both work on the
// wizard's AtualizacaoFiscal: step 3 reads the operation, the model and the work rows and
// writes the filters and the product list; step 4 shows them and writes the "Substitui" box.
//
// What the wizard does with them:
//   - calls dockpnlFiltroActivate() / dockpnlConfirmacaoActivate() when the step is shown, and
//     dxTabContainerDockSite2Activate() when its step container is activated;
//   - sets `passoAtivo` so the pages know which step is shown (1 to 4);
//   - step 2's "Avançar": escolheFiltrar() before showing step 3; at the window's show:
//     HabilitaFiltros(false); at a reset: LimpaFiltros();
//   - connects avancar/retornar (the step to show), quantidadeProdutos (the window's bottom
//     label) and salvar (the run); on step 4's retornar it also sets its progress bar to 0;
//   - reads passado() (step 3's flag) before the run.

#include "catalogue/fiscal_updater_types.h"
#include "framework/db/dataset.h"

#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStandardItemModel;
class QTableView;

namespace tarvo::db {
class Database;
class DatasetModel;
} // namespace tarvo::db

namespace tarvo::catalogue {

// Step 3: the filters and the product list.
class FiscalUpdaterSelectionPage : public QWidget {
    Q_OBJECT
public:
    // `dados` belongs to the wizard and outlives the page.
    FiscalUpdaterSelectionPage(db::Database &db, int empresa, AtualizacaoFiscal &dados,
                               QWidget *parent = nullptr);
    ~FiscalUpdaterSelectionPage() override;

    // The wizard's active step (1 to 4); unset, step 3.
    std::function<int()> passoAtivo;

    // The product list (adodtsFiltros), also shown by step 4.
    db::Dataset &adodtsFiltros() { return adodtsFiltros_; }
    // Step 3's flag: "passed" after its "Avançar" succeeded.
    bool passado() const { return passado_; }

    // The filters as the fields hold them.
    FiltroAtualizador filtroAtual() const;
    // Reloads the class, fiscal text, CFOP and state lists of the boxes.
    void CarregaListas();
    // Step 2's "Avançar": the product choice becomes "Filtrar" (filters enabled).
    void escolheFiltrar();
    // Reset: every filter emptied, "TODOS" chosen, filters disabled, the list closed, flag
    // "not passed".
    void LimpaFiltros();
    void HabilitaFiltros(bool habilita);
    // Rebuilds and reopens the list, refreshes both counts and the wizard's data.
    void MontaFiltroProdutos();

    // Controls, by the names the window gives them.
    QRadioButton *rdbTodos = nullptr;   // product choice "TODOS"
    QRadioButton *rdbFiltrar = nullptr; // product choice "Filtrar"
    QGroupBox *cxrdgTipoProduto = nullptr;
    QLineEdit *txtNBM = nullptr;
    QComboBox *dblckClasse = nullptr;
    QPushButton *btnLimparClasse = nullptr;
    QLineEdit *cxtxtCodProd = nullptr;
    QLineEdit *edtDescricaoProd = nullptr;
    QCheckBox *ckbPorSemelhanca = nullptr;
    QGroupBox *cxrdgCFOP = nullptr;
    QRadioButton *rdbCFOPExiste = nullptr;    // option 0
    QRadioButton *rdbCFOPNaoExiste = nullptr; // option 1
    QComboBox *dblckCodCFOPRegra = nullptr;
    QComboBox *dblckCFOPRegra = nullptr;
    QComboBox *dblckEstadosRegra = nullptr;
    QPushButton *btnLimparCFOPRegra = nullptr;
    QPushButton *btnLimparUFRegra = nullptr;
    QCheckBox *chkbxIncluiResumido = nullptr;
    QComboBox *wwdbcbbOrigMerc = nullptr;
    QPushButton *btnLimparOrigMerc = nullptr;
    QComboBox *dblckCodTextoFiscal = nullptr;
    QComboBox *dblckTextoFiscal = nullptr;
    QPushButton *btnLimparTextoFiscal = nullptr;
    QTableView *grdProdutos = nullptr;
    QLabel *lblObsCriarNova = nullptr;
    QPushButton *btnRetornarFiltro = nullptr;
    QPushButton *btnAvancarFiltro = nullptr;

public Q_SLOTS:
    void dockpnlFiltroActivate();
    void dxTabContainerDockSite2Activate();
    void cxrdgTipoProdutoClick();
    void btnAvancarFiltroClick();
    void btnRetornarFiltroClick();
    void dblckClasseClick();
    void txtNBMExit();
    void cxtxtCodProdKeyUp();
    void edtDescricaoProdKeyUp();
    void ckbPorSemelhancaClick();
    void wwdbcbbOrigMercChange();
    void dblckCodTextoFiscalClick();
    void dblckTextoFiscalClick();
    void dblckCodCFOPRegraClick();
    void dblckCFOPRegraClick();
    void dblckEstadosRegraClick();
    void cxrdgCFOPClick();
    void chkbxIncluiResumidoClick();
    void btnLimparClasseClick();
    void btnLimparCFOPRegraClick();
    void btnLimparUFRegraClick();
    void btnLimparOrigMercClick();
    void btnLimparTextoFiscalClick();

Q_SIGNALS:
    void avancar();  // show step 4
    void retornar(); // show step 2
    // "Quantidade de Produtos: N" for the window's bottom label; N for step 4's count.
    void quantidadeProdutos(const QString &texto, int quantidade);

private:
    void montaSeAtivo();
    int passo() const;
    void ajustaColunas();

    db::Database &db_;
    int empresa_ = 0;
    AtualizacaoFiscal &dados_;
    db::Dataset adodtsFiltros_;
    db::DatasetModel *modelo_ = nullptr;
    bool passado_ = false;
    bool carregando_ = false;
};

// Step 4: the product list and the work rows side by side before the run.
class FiscalUpdaterConfirmationPage : public QWidget {
    Q_OBJECT
public:
    FiscalUpdaterConfirmationPage(db::Database &db, int empresa, AtualizacaoFiscal &dados,
                                  db::Dataset &adodtsFiltros, QWidget *parent = nullptr);
    ~FiscalUpdaterConfirmationPage() override;

    // AjustaConfirmacao: layout and hidden columns for the operation.
    void AjustaConfirmacao();
    // Step 4's count label ("Serão atualizados N produtos …").
    void atualizaQuantidade(int quantidade);
    // Reset: "Substitui" unticked.
    void Limpa();

    QGroupBox *gbResumo = nullptr;
    QLabel *lblQuantidade = nullptr;
    QTableView *grdProdutos = nullptr;
    QLabel *lblDadosAtualizados = nullptr;
    QCheckBox *chkSubstitui = nullptr;
    QTableView *grdLinhas = nullptr;
    QPushButton *btnRetornarConfirmacao = nullptr;
    QPushButton *btnSalvar = nullptr;

public Q_SLOTS:
    void dockpnlConfirmacaoActivate();
    void btnRetornarConfirmacaoClick();

Q_SIGNALS:
    void retornar(); // show step 3 (the wizard sets its progress bar to 0)
    void salvar();   // the run

private:
    void preencheLinhas();

    db::Database &db_;
    int empresa_ = 0;
    AtualizacaoFiscal &dados_;
    db::Dataset &adodtsFiltros_;
    db::DatasetModel *modeloProdutos_ = nullptr;
    QStandardItemModel *modeloLinhas_ = nullptr;
    QLabel *lblProdutos_ = nullptr;
    QLabel *lblAviso1_ = nullptr;
    QLabel *lblAviso2_ = nullptr;
};

} // namespace tarvo::catalogue
