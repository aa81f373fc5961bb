#pragma once

// ":: Ajuste de Sequência de Entrega - Itinerário Primário ::": an itinerary's customers in
// delivery order; the dispatcher moves them up or down, numbers or orders the list, edits the
// delivery windows and data, adds or moves customers, lists those outside the itinerary and
// shows the list on the map page in the system browser. Also the two dialogs the delivery order
// windows share: moving a customer to another itinerary and the customers outside one.

#include "framework/db/row_set.h"
#include "logistics/regras/sequencia_entrega.h"

#include <QDialog>
#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;
class QTableWidgetItem;
class QUrl;

namespace tarvo::db {
class Database;
}

namespace tarvo::logistics {

class TfrmAjuSeqEntrega : public QWidget {
    Q_OBJECT
public:
    explicit TfrmAjuSeqEntrega(QWidget *parent = nullptr);
    TfrmAjuSeqEntrega(db::Database &db, QWidget *parent);
    ~TfrmAjuSeqEntrega() override;

    // The customer lookup; 0 when none was chosen. By default the customer lookup window.
    std::function<int()> escolheCliente;
    // Opens the map page; by default the system browser.
    std::function<bool(const QUrl &)> navegador;
    // The two dialogs; by default shown modally.
    std::function<void(QDialog &)> mostraDialogo;

    void btnPesquisarClick();
    void btnAbaixoClick();
    void btnAcimaClick();
    void btnSequenciarClick();
    // The menu of "Ordenar sequência": 1 city and CEP, 2 city and district, 3 CEP, 4 city.
    void OrdenaSequencia(int tipoOrder);
    void btnPesqClienteClick();
    void btnAdicionarClick();
    void btnMoverClick();
    void btnNaoRoteirizadosClick();
    void btnDemonstrarMapaClick();

    // Reopens the list in the order given, the customer `codCli` current (else the first).
    void AbreLista(int tipoOrder = 0, int codCli = 0);
    int itinerario() const { return itnCod_; }
    QString descricaoItinerario() const;
    const db::RowSet &lista() const { return lista_; }
    const db::RowSet &itinerarios() const { return itinerarios_; }
    QList<int> clientesDaLista() const;

    QComboBox *cboItinerario = nullptr;
    QCheckBox *chkAtivos = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QTabWidget *pgcPrincipal = nullptr;
    QWidget *tbsDados = nullptr;
    QWidget *tbsMapa = nullptr;
    QTableWidget *dbgClientes = nullptr;
    QPushButton *btnAbaixo = nullptr;
    QPushButton *btnAcima = nullptr;
    QLineEdit *edtCliente = nullptr;
    QPushButton *btnPesqCliente = nullptr;
    QLineEdit *edtNomeCliente = nullptr;
    QPushButton *btnAdicionar = nullptr;
    QPushButton *btnMover = nullptr;
    QPushButton *btnNaoRoteirizados = nullptr;
    QPushButton *btnOrdenar = nullptr;
    QMenu *mnuOrdenar = nullptr;
    QPushButton *btnSequenciar = nullptr;
    QLabel *lblRoteirizados = nullptr;
    QLabel *lblAtivos = nullptr;
    QLabel *lblInativos = nullptr;
    QLabel *lblPercentual = nullptr;
    QLabel *lblMapa = nullptr;
    QPushButton *btnDemonstrarMapa = nullptr;
    QPushButton *btnFechar = nullptr;
    QPushButton *btnAjuda = nullptr;

private:
    QWidget *criaPaginaDados();
    QWidget *criaPaginaMapa();
    void liga();
    void move(int passo);
    void preencheGrade(int codCli);
    void gravaLinha(QTableWidgetItem *item);
    void limpaCliente();

    db::Database &db_;
    db::RowSet itinerarios_;
    db::RowSet lista_;
    int itnCod_ = 0;
    int codCli_ = 0;
    bool preenchendo_ = false;
};

// ":: Movimentação de Itinerário Primário ::" (type 1) and its secondary twin (type 2): moves a
// customer to another itinerary of the caller's list, then the caller searches again.
class TfrmMovCliItn : public QDialog {
    Q_OBJECT
public:
    TfrmMovCliItn(db::Database &db, ItinerarioCliente tipo, int codCli, const QString &nome,
                  int itinerarioAtual, const db::RowSet &itinerarios,
                  std::function<void()> pesquisaNovamente, QWidget *parent = nullptr);

    void btnConfirmarClick();

    QLineEdit *edtCodCliente = nullptr;
    QLineEdit *edtNomeCliente = nullptr;
    QLineEdit *edtItinerarioAtual = nullptr;
    QComboBox *cboItinerarioAlteracao = nullptr;
    QPushButton *btnCancelar = nullptr;
    QPushButton *btnConfirmar = nullptr;

private:
    db::Database &db_;
    ItinerarioCliente tipo_;
    int codCli_;
    int itinerarioAtual_;
    db::RowSet itinerarios_;
    std::function<void()> pesquisaNovamente_;
};

// The secondary itinerary's movement dialog (type 2).
class TfrmMovCliItnSec : public TfrmMovCliItn {
    Q_OBJECT
public:
    TfrmMovCliItnSec(db::Database &db, int codCli, const QString &nome, int itinerarioAtual,
                     const db::RowSet &itinerarios, std::function<void()> pesquisaNovamente,
                     QWidget *parent = nullptr)
        : TfrmMovCliItn(db, ItinerarioCliente::Secundario, codCli, nome, itinerarioAtual,
                        itinerarios, std::move(pesquisaNovamente), parent)
    {
    }
};

// ":: Clientes Não Roteirizados ::": customers without itinerary or of another one, one of which
// "&Adicionar ao Itinerário" adds to the caller's itinerary.
class TfrmConsCliSemItinerario : public QDialog {
    Q_OBJECT
public:
    TfrmConsCliSemItinerario(db::Database &db, TfrmAjuSeqEntrega &janela,
                             QWidget *parent = nullptr);

    void Pesquisa();
    void btnAdicionarClick();

    QLabel *lblTitulo = nullptr;
    QRadioButton *rdbNenhum = nullptr;
    QRadioButton *rdbDiferente = nullptr;
    QCheckBox *chkAtivos = nullptr;
    QTableWidget *dbgClientes = nullptr;
    QPushButton *btnAdicionar = nullptr;

private:
    db::Database &db_;
    TfrmAjuSeqEntrega &janela_;
    db::RowSet lista_;
};

} // namespace tarvo::logistics
