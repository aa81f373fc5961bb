#pragma once

// ":: Baixa Automática ::": settles in one operation every instalment a delivery load (page
// "Romaneio de Car&gas") or a collection route (page "Romaneio de C&obranças") brought back,
// turning the trip's receipts into settlements, marking the trip settled in batch and posting
// the money to cash and banks line by line of the integration grid. The window owns its
// settlement work rows; the work itself is the receivables rules' (baixa_automatica.h).

#include "receivables/baixa_automatica.h"
#include "treasury/tdm_caixa_e_bancos.h"

#include <QWidget>

#include <memory>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;

namespace tarvo::db {
class Database;
}

namespace tarvo::receivables {

class SettlementWorkRows;

class TfrmBaixaAuto : public QWidget {
    Q_OBJECT
public:
    explicit TfrmBaixaAuto(QWidget *parent = nullptr);
    TfrmBaixaAuto(db::Database &db, QWidget *parent = nullptr);
    ~TfrmBaixaAuto() override;

    static QString Caption(); // ":: Baixa Automática ::"

    // Handlers, as the controls run them.
    void FormShow();
    void edtRomExit();
    void edtCobExit();
    void btnPesqRomClick();
    void btnPesqCobClick();
    bool mskDtMovtoCarExit();
    bool mskDtMovtoCobExit();
    void btnBaixarClick();
    void btnCancelarClick();
    void pgcBaixaChange();
    void btnIntegracaoCXClick();
    void rdgTipointCXClick();
    void btnExibirTitBxRomaClick();
    void btnExibirTitBxRomaCobClick();
    void btnCancelarBoletosClick();
    void btnConfirmarClick();
    void btnSairClick();
    // A number picked in a search: the window is cleared, the number entered and loaded.
    void CarregaEscolhido(Viagem viagem, int romId);

    SettlementWorkRows &workRows() { return *rows_; }
    bool integracaoExpandida() const;

    QTabWidget *pgcBaixa = nullptr;
    QLineEdit *edtRom = nullptr, *edtCob = nullptr;
    QPushButton *btnPesqRom = nullptr, *btnPesqCob = nullptr;
    QLineEdit *mskDtMovtoCar = nullptr, *mskDtMovtoCob = nullptr;
    QLineEdit *edtVeiculo = nullptr, *edtMotorista = nullptr, *edtItinerario = nullptr,
              *edtDataCar = nullptr, *edtQtdTitCar = nullptr, *edtVlrTotalCar = nullptr;
    QLineEdit *edtVendedor = nullptr, *edtDataCob = nullptr, *edtQtdTitCob = nullptr,
              *edtVlrTotalCob = nullptr;
    QTableWidget *dbgTitBaixa = nullptr, *dbgFichaFinanc = nullptr;
    QTableWidget *dbgTitBaixaCob = nullptr, *dbgFichaFinancCob = nullptr;
    QLineEdit *edtVlrTotRec = nullptr;
    QPushButton *btnExibirTitBxRoma = nullptr, *btnExibirTitBxRomaCob = nullptr;
    QPushButton *btnCancelarBoletos = nullptr;
    QGroupBox *pnlBoletos = nullptr;
    QTableWidget *dbgBoletos = nullptr;
    QLineEdit *edtMotivo = nullptr;
    QPushButton *btnConfirmar = nullptr, *btnSair = nullptr;
    QPushButton *btnIntegracaoCX = nullptr;
    QWidget *pnlIntegracao = nullptr;
    QGroupBox *rdgTipointCX = nullptr;
    QButtonGroup *grpTipointCX = nullptr;
    QTableWidget *dbgIntegracaoCX = nullptr;
    QPushButton *btnBaixar = nullptr, *btnCancelar = nullptr, *btnFechar = nullptr,
                *btnAjuda = nullptr;
    QLabel *stbPainel0 = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void montaPaginaCarga(QWidget *page);
    void montaPaginaCobranca(QWidget *page);
    void montaIntegracao(QWidget *panel);
    void montaBotoes();
    void liga();

    bool carrega(Viagem v);
    void preencheTitulos(Viagem v, bool baixado);
    void preencheFicha(Viagem v);
    void preencheIntegracao(Viagem v);
    void baixa(Viagem v);
    bool podeBaixar(Viagem v, const QDate &data);
    void limpa();
    int romIdDe(Viagem v) const;
    Viagem viagemAtiva() const;
    QDate dataMovto(Viagem v) const;
    ModoIntegracao modo() const;
    UsuarioBaixa usuario() const;
    void restauraControles();

    db::Database *db_;
    std::unique_ptr<SettlementWorkRows> rows_;
    QList<TituloViagem> titulos_;
    QList<LinhaIntegracao> linhas_;
    QList<treasury::PortadorCaixa> portadores_;
    QList<treasury::ContaCaixa> contas_;
    QList<QPair<QWidget *, bool>> estadoAntesBoletos_;
    bool shown_ = false;
};

} // namespace tarvo::receivables
