#pragma once

// ":: Separação de Mercadoria por Romaneio ::": what the warehouse picks for a load, or for what
// one vehicle delivers in a date range, listed per order, per product or per box/pallet, on the
// screen preview or the text printer.

#include "logistics/regras/separacao_romaneio.h"

#include <QByteArray>
#include <QWidget>

class QAction;
class QButtonGroup;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tarvo::db {
class Database;
}

namespace tarvo::logistics {

class TfrmSeparaProdRoma : public QWidget {
    Q_OBJECT
public:
    explicit TfrmSeparaProdRoma(QWidget *parent = nullptr);
    TfrmSeparaProdRoma(db::Database &db, QWidget *parent);
    ~TfrmSeparaProdRoma() override;

    // The load number's exit: the company's load with its itinerary, or "Número de Romaneio
    // inválido". Other windows call it after writing a number into the field.
    Q_INVOKABLE void edtNumExit();
    void btnPesquisarClick();
    void TipoPesquisaClick();
    void OrdenadoPorClick();
    // "Imprimir" in the current output (the printer unless "Tela" was chosen), then back to
    // the printer.
    void actImprimirExecute();
    void actTelaExecute();
    void actImpressoraExecute();

    FiltroSeparacao filtro() const;

    QRadioButton *rdbRomaneio = nullptr;
    QRadioButton *rdbVeiculo = nullptr;
    QLabel *lblNum = nullptr;
    QLineEdit *edtNum = nullptr;
    QLineEdit *edtItinerario = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QComboBox *cbbVeiculo = nullptr;
    QLabel *lblDataIni = nullptr;
    QDateEdit *edtDataIni = nullptr;
    QLabel *lblDataFim = nullptr;
    QDateEdit *edtDataFim = nullptr;
    QComboBox *cbbSetor = nullptr;
    QGroupBox *grpTipoImpressao = nullptr;
    QButtonGroup *rdgTipoImpressao = nullptr; // 0 "Analítico", 1 "Sintético", 2 "Ambos"
    QButtonGroup *rdgOrdenado = nullptr;      // OrdemSeparacao
    QPushButton *btnImprimir = nullptr;
    QAction *actTela = nullptr;
    QAction *actImpressora = nullptr;
    QPushButton *btnFechar = nullptr;
    QPushButton *btnAjuda = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void montaPesquisa();
    void montaOpcoes();
    void montaBotoes();
    void preencheSetores();
    void preencheVeiculos();
    void imprime();
    // One listing to the current output; false when it printed nothing.
    bool lista(ListagemSeparacao listagem, const FiltroSeparacao &f);

    db::Database &db_;
    bool tela_ = false;
    QByteArray textoTela_;
};

} // namespace tarvo::logistics
