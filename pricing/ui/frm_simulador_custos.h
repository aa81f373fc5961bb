#pragma once

// ":: Simulador de Custos ::": for one product, the cost of the goods sold from the purchase
// value and the recoverable taxes (first tab), a gross margin per tax situation (second tab,
// editable) and the consumer price each margin gives with its calculation memory (third tab).
// The rules are pricing/cost_simulator.h; the simulation is the window's own, in memory.
// One window at a time is kept in the single-instance registry.

#include "framework/ui/frm_temp_new_form.h"
#include "framework/ui/window_opener.h"
#include "pricing/cost_simulator.h"

#include <functional>
#include <memory>

class QAbstractTableModel;
class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QTableView;
class QToolButton;

namespace tarvo::db {
class Database;
}

namespace tarvo::pricing {

// What a pricing window hands the simulator about the item being priced.
struct ChamadaSimulador {
    int produto = 0;
    double aliqIcms = 0;
    bool stPorFora = false;
    double custoSemSt = 0;
    double valorSt = 0;
};

class TfrmSimuladorCustos : public TfrmTempNewForm {
    Q_OBJECT
public:
    // On the application's main connection and current company.
    explicit TfrmSimuladorCustos(QWidget *parent = nullptr);
    TfrmSimuladorCustos(db::Database &db, int empresa, QWidget *parent = nullptr);
    ~TfrmSimuladorCustos() override;

    // The pricing windows' entry: a usage row, the open simulator or a new one, the item's
    // product and ICMS, a refresh, then the ST type and purchase value of the item; shown
    // centred and modally (returns when it closes).
    static void AbreParaPrecificacao(const ChamadaSimulador &chamada, QWidget *parent = nullptr);
    // How AbreParaPrecificacao shows the window (centred and modal by default); tests drive it
    // instead. Empty: the default.
    using Exibe = std::function<void(TfrmSimuladorCustos &window)>;
    static void setExibeModal(Exibe exibe);

    // The product lookup: returns the chosen product's internal code (0: none). Unset: the
    // product lookup TF_consProd, modal at top 120, left 150.
    std::function<int()> pesquisaProduto;

    void CarregaProduto(int codProd);
    void spbAtualizarClick();  // "&Atualizar"
    void spbPesquisarClick();  // product search
    void cbbTipoStChange();    // shows "Vr.Sub.Tributária" only "Por Fora"
    void campoCmvExit();       // a CMV field left: the row is posted, CMV recomputed
    void pgcPrincipalChange(); // margins on first show after a refresh, prices every time

    SimuladorCustos &simulador() { return simulador_; }

    QTabWidget *pgcPrincipal = nullptr;
    QLineEdit *edtCodProd = nullptr;
    QToolButton *spbPesquisar = nullptr;
    QLineEdit *edtDescricao = nullptr;
    QLineEdit *edtIcmsCompra = nullptr; // "##,##"
    QComboBox *cbbTipoSt = nullptr;     // 0 "Por Dentro", 1 "Por Fora"
    QToolButton *spbAtualizar = nullptr;
    QAction *actAtualizar = nullptr; // Ctrl+A; the product search is the template's actPesquisar
    // First tab.
    QLineEdit *edtVrCompraNf = nullptr;
    QLineEdit *edtIcms = nullptr;
    QLineEdit *edtPis = nullptr;
    QLineEdit *edtCofins = nullptr;
    QLineEdit *edtFrete = nullptr;
    QLineEdit *edtIpi = nullptr;
    QLineEdit *edtCustosFinanceiros = nullptr;
    QLineEdit *edtCmv = nullptr;
    QLabel *lblVrSt = nullptr;
    QLineEdit *edtVrSt = nullptr;
    // Second and third tabs.
    QTableView *grdMargemBruta = nullptr;
    QTableView *grdPvc = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildCabecalho(QWidget *parent);
    void buildCmv(QWidget *page);
    void buildMargem(QWidget *page);
    void buildPvc(QWidget *page);
    void mostraCmv();
    void recarregaGrades();

    db::Database &db_;
    SimuladorCustos simulador_;
    QAbstractTableModel *margemModel_ = nullptr;
    QAbstractTableModel *pvcModel_ = nullptr;
    bool mostrandoCmv_ = false;
};

} // namespace tarvo::pricing
