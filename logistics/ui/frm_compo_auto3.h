#pragma once

// ":: Composição Automática III ::": fills an open delivery batch with its itinerary's orders of
// the period in the customers' delivery order, shows the batch's deliveries, weight and value
// against the vehicle's capacity, and lets the dispatcher reorder (one place, 1..n, or from the
// register), type a place or delivery date over, take orders out and add orders by hand in
// ":: Composição Automática III ::" (TfrmAdicPedCompoAutoIII).

#include "framework/db/row_set.h"

#include <QDialog>
#include <QWidget>

#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;
class QUrl;

namespace tarvo::db {
class Database;
}

namespace tarvo::logistics {

class TfrmCompoAuto3 : public QWidget {
    Q_OBJECT
public:
    explicit TfrmCompoAuto3(QWidget *parent = nullptr);
    TfrmCompoAuto3(db::Database &db, QWidget *parent);
    ~TfrmCompoAuto3() override;

    // The batch search; 0 when none was chosen. By default the modal batch search.
    std::function<int()> escolheLote;
    // Opens the order consult for an order; by default the modal order window.
    std::function<void(int codPed)> abrePedido;
    // Opens the add dialog; by default modal.
    std::function<void()> abreAdicionar;
    // Opens the goods-for-loading report of a batch (0: none chosen); by default modal.
    std::function<void(int codLote)> abreMercCarreg;

    void btnPesqLotClick();
    void btnRefreshClick();
    void btnCimaUmClick();
    void btnBaixoUmClick();
    void btnSequenciarClick();
    void btnOrdenaSeqItnClick();
    void btnExcPedClick();
    void btnAdicPedClick();
    void actMercCarregExecute();
    void wwdbgrdCompoIIIDblClick();
    // Saves the typed row when it changed; false (message shown, row restored) on bad input.
    bool gravaLinhaPendente();
    // The list and totals again, keeping the order `codPed` selected (0: the first row).
    void atualizaLista(int codPed = 0);

    int codLote() const { return codLote_; }
    const db::RowSet &lista() const { return lista_; }

    QComboBox *cbbFilial = nullptr;
    QRadioButton *rbDtEnt = nullptr;
    QRadioButton *rbDtEmi = nullptr;
    QDateEdit *dtpckDtIni = nullptr;
    QDateEdit *dtpckDtFim = nullptr;
    QPushButton *btnPesqLot = nullptr;
    QLineEdit *dbeItn = nullptr;
    QLineEdit *dbeVei = nullptr;
    QPushButton *btnRefresh = nullptr;
    QTabWidget *pgcCompo = nullptr;
    QTableWidget *wwdbgrdCompoIII = nullptr;
    QPushButton *btnCimaUm = nullptr;
    QPushButton *btnBaixoUm = nullptr;
    QPushButton *btnAdicPed = nullptr;
    QPushButton *btnExcPed = nullptr;
    QPushButton *btnSequenciar = nullptr;
    QPushButton *btnOrdenaSeqItn = nullptr;
    QLabel *sttQtdEnt = nullptr;
    QLabel *sttPesoBrTot = nullptr;
    QLabel *lblCapVei = nullptr;
    QProgressBar *pbarCapVei = nullptr;
    QLabel *sttVlrTotalLote1 = nullptr;
    QPushButton *btnGeraMapa = nullptr;
    // Where "Demonstrar no Mapa" hands its page; the system browser when unset (tests replace it).
    std::function<bool(const QUrl &)> abreNavegador;
    QLabel *lblDescMapa = nullptr;
    QAction *actMercCarreg = nullptr;
    QPushButton *btnMercCarreg = nullptr;
    QPushButton *btnFechar = nullptr;
    QPushButton *btnAjuda = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private Q_SLOTS:
    void btnGeraMapaClick();
    void limpaMapa();

private:
    QWidget *montaFiltros();
    QWidget *montaComposicao();
    QWidget *montaTotais();
    QWidget *montaMapa();
    QWidget *montaAtalho();
    void ligaAcoes();
    void mostraLista(int codPed);
    void mostraTotais();
    void limpaTotais();
    void move(int passo);
    int pedidoSelecionado() const;
    bool temLista() const { return codLote_ != 0 && !lista_.isEmpty(); }

    db::Database &db_;
    int codLote_ = 0;
    db::RowSet cabecalho_;
    db::RowSet lista_;
    int linhaAlterada_ = -1;
    bool preenchendo_ = false;
};

// The add dialog of composition III: orders in no batch by period, seller, city and itinerary;
// "&Adicionar" puts the selected one into the batch at place 999.
class TfrmAdicPedCompoAutoIII : public QDialog {
    Q_OBJECT
public:
    TfrmAdicPedCompoAutoIII(db::Database &db, int codLote, std::function<void()> adicionou,
                            QWidget *parent = nullptr);

    void btnPesqPedAbertoClick();
    void btnAddClick();

    const db::RowSet &resultado() const { return resultado_; }

    QRadioButton *rbDtEnt = nullptr;
    QRadioButton *rbDtEmi = nullptr;
    QDateEdit *dtpckDtIni = nullptr;
    QDateEdit *dtpckDtFim = nullptr;
    QComboBox *cboxVend = nullptr;
    QComboBox *cbbCidade = nullptr;
    QComboBox *cboxItin = nullptr;
    QCheckBox *ckbPedFin = nullptr;
    QPushButton *btnPesqPedAberto = nullptr;
    QTableWidget *grdPedidos = nullptr;
    QPushButton *btnAdd = nullptr;
    QPushButton *btnFechar = nullptr;
    QPushButton *btnAjuda = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool pesquisa(bool avisaVazio);

    db::Database &db_;
    int codLote_;
    std::function<void()> adicionou_;
    db::RowSet resultado_;
};

} // namespace tarvo::logistics
