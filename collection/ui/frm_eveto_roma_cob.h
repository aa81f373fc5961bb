#pragma once

// ":: Evento Cobrança ::", the event of one title instalment of a collection route: the
// occurrence of the collector's visit with its complement, and what the customer paid for the
// instalment (a receipt of one row, receivables/romaneio_cobranca.h). The route receipt opens it
// modally, to add a title to the route (include) or to change an item's event (alter); it stays
// open title after title. A title received in a batch has only its occurrence changed here.

#include "receivables/servicos_romaneio.h"
#include "treasury/ui/frm_ts_dig_chq.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;

namespace tarvo::receivables {
class TdmRomaCob;
}

namespace tarvo::collection {

class TfrmEvetoRomaCob : public QDialog {
    Q_OBJECT
public:
    enum class Modo { Inclusao, Alteracao };
    // `consultaItens`: the route receipt's ConsultaItensRecRomaneio, run after each save and at
    // closing.
    TfrmEvetoRomaCob(receivables::TdmRomaCob &dm, int romId, Modo modo,
                     std::function<void(int romId)> consultaItens = {},
                     QWidget *parent = nullptr);
    ~TfrmEvetoRomaCob() override;

    static QString Caption(); // ":: Evento Cobrança ::"

    void LimpaCampos();
    // Leaving "Série": the title taken (checked against the route, its receipt loaded).
    void edtSerieExit();
    bool ValidaDocumentoRomaneio();
    void TotalizaRecebido();
    bool ConsisteFormaPagamento();
    void dbcbbTipoLiqClick(const QString &tipo);
    void dblcboxFormaPagtoExit();
    void dbeCmc7Exit();
    void btnCadChqClick();
    void dbeDatPagtoExit();
    void actAdicionarExecute();
    void btnNovaFpgClick();
    void actExcluirExecute();
    void actSalvarExecute();
    void actCancelarExecute();
    void lblOcorrenciaClick();
    void AbreTitulosAbertosCliente();
    int IndiceFilial(int codigo) const;
    int IndiceTipoDocto(const QString &tipo) const;

    // The cheque dialog; tests replace it.
    std::function<treasury::ChequeDigitado()> DigitaCheque;

    QComboBox *cbbFilial = nullptr, *cbbTipo = nullptr, *cbbTipoItem = nullptr;
    QLineEdit *edtNumPed = nullptr, *edtPar = nullptr, *edtSerie = nullptr, *edtCli = nullptr;
    QPushButton *btnTitulosAbertos = nullptr;
    QTabWidget *pgcEvetoRoma = nullptr;
    QLineEdit *edtObs = nullptr, *dbeComp = nullptr, *edtVlrTotal = nullptr;
    QComboBox *dblcboxOcorr = nullptr;
    QLabel *lblOcorrencia = nullptr;
    QLineEdit *edtVlrTot = nullptr, *dbeVlrRec = nullptr, *dbeDatPagto = nullptr,
              *dbeVlrTrans = nullptr, *dbeDtVectoTrans = nullptr, *dbeCmc7 = nullptr,
              *edtVlrTotRec = nullptr;
    QComboBox *dbcbbTipoLiq = nullptr, *dblcboxFormaPagto = nullptr;
    QPushButton *btnCadChq = nullptr, *btnAdicionar = nullptr, *btnNovaFpg = nullptr,
                *btnExcluir = nullptr, *btnSalvar = nullptr, *btnCancelar = nullptr,
                *btnFechar = nullptr, *btnAjuda = nullptr;
    QTableView *dbgPagtos = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *montaOcorrencia();
    QWidget *montaRecebimento();
    void montaLayout();
    void ligaAcoes();
    void carregaOcorrencias();
    bool filtraTecla(QObject *watched, QKeyEvent *key);
    void serieDoTipo();
    bool boletoImpede();
    receivables::TituloRomaneio titulo() const;
    void mostraTitulo(const receivables::TituloRomaneio &t);
    void tomaTitulo();
    void registraPagamento();
    void limpaPagamento();
    void habilitaChave(bool sim);
    void habilitaPagamentos(bool sim);
    void prontoParaProximo();
    void mostraLinha();

    receivables::TdmRomaCob &dm_;
    int romId_;
    Modo modo_;
    std::function<void(int)> consultaItens_;
    bool mostrada_ = false;
    bool tomado_ = false;
    int ultimaParcela_ = 0;
    double valorDocto_ = 0;
    QDate emissao_;
    receivables::PagamentoRecebimento cheque_; // CMC7 and cheque data of the line being typed
};

} // namespace tarvo::collection
