#pragma once

// ":: Composição Automática I ::": the dispatcher fills delivery batches by hand. The orders that
// may enter a batch are listed above two batch panels; orders go into a batch, out of it, up and
// down in it and between the two batches, always through the batch rules, while each panel shows
// the deliveries, the weight against the vehicle's capacity and the value. A panel also changes
// its batch's vehicle and prints the volume labels of its orders.

#include "framework/db/row_set.h"
#include "sales/volumes_pedido.h"

#include <QWidget>

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QVBoxLayout;

namespace tarvo::db {
class Database;
}

namespace tarvo::logistics {

// One batch panel of the window.
struct PainelLoteCompoAuto {
    QGroupBox *grpLote = nullptr;
    QLineEdit *edtItinerario = nullptr;
    QComboBox *dblckVeiculo = nullptr;
    QPushButton *btnPesq = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnPedBaixo = nullptr;   // add the selected open order
    QPushButton *btnPedCima = nullptr;    // remove the selected order
    QPushButton *btnTodosBaixo = nullptr; // add every open order
    QPushButton *btnTodosCima = nullptr;  // remove every removable order
    QPushButton *btnSeqCima = nullptr;
    QPushButton *btnSeqBaixo = nullptr;
    QPushButton *btnLote = nullptr; // quick insert by number: "Lote:" + code
    QTableWidget *grade = nullptr;
    QLabel *lblEntregas = nullptr;
    QLabel *lblTituloTotal = nullptr;
    QLabel *lblTotal = nullptr;
    QLabel *lblCapacidade = nullptr;
    QProgressBar *pbCapacidade = nullptr;
    QLabel *lblValor = nullptr;
    QPushButton *btnEtiquetas = nullptr;

    int codLote = 0;
    int aceito = 0;
    bool carregado = false; // the header was found: the batch is open
    db::RowSet cabecalho;
    db::RowSet lista;
};

class TfrmCompoAuto1 : public QWidget {
    Q_OBJECT
public:
    explicit TfrmCompoAuto1(QWidget *parent = nullptr);
    TfrmCompoAuto1(db::Database &db, QWidget *parent);
    ~TfrmCompoAuto1() override;

    // The batch searches of panel 0 and 1; 0 when none was chosen. By default the modal searches.
    std::array<std::function<int()>, 2> escolheLote;
    // Where the volume labels go; when empty, the user's label printer as it stands at print time.
    sales::SaidaEtiquetasVolume saidaEtiquetas;

    void actPesquisarExecute();
    void btnPesqClick(int painel);
    void btnPedBaixoClick(int painel);
    void btnPedCimaClick(int painel);
    void btnTodosBaixoClick(int painel);
    void btnTodosCimaClick(int painel);
    void btnSeqClick(int painel, int passo);
    // Moves the selected order (or every order with `todos`) from panel `origem` to the other.
    void moveEntreLotes(int origem, bool todos);
    void btnSalvarClick(int painel);
    void btnLoteClick(int painel);
    void btnImpEtiVolumeClick(int painel);
    void actExpandirExecute();

    std::array<PainelLoteCompoAuto, 2> paineis;
    QCheckBox *ckbFinalizados = nullptr;
    QComboBox *cboxVend = nullptr;
    QComboBox *cboxItinerario = nullptr;
    QComboBox *dblckCidade = nullptr;
    QRadioButton *rbDataEmissao = nullptr;
    QRadioButton *rbDataEntrega = nullptr;
    QDateEdit *dtpInicio = nullptr;
    QDateEdit *dtpFim = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QTableWidget *dbgPedAberto = nullptr;
    QLabel *lblInserirPedido = nullptr;
    QLineEdit *cxedtPed = nullptr;
    QPushButton *sbtInclui = nullptr;
    QPushButton *sbtIncluiTodos = nullptr;
    QPushButton *sbtExclui = nullptr;
    QPushButton *SbtExcluiTodos = nullptr;
    QPushButton *btnExpandir = nullptr;
    QPushButton *btnFechar = nullptr;
    QWidget *painelLote2 = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *montaPainel(int painel);
    void montaFiltros(QWidget *pai, QVBoxLayout *layout);
    void atualizaPainel(int painel);
    void pesquisaPedidos(bool avisaVazio);
    bool listaAberta(int painel) const;
    void adicionaPedido(int painel, int linhaAberta);
    void cxedtPedEnter();

    db::Database &db_;
    db::RowSet abertos_;
    db::RowSet veiculos_;
    bool pesquisou_ = false;
};

} // namespace tarvo::logistics
