#pragma once

// ":: Recebimento em Lote ::", the receipt of several title instalments of a collection route
// paid together: the titles gathered into one batch, the payment lines entered once for all,
// the difference to what was due spread over them, partial liquidations carried to a transfer
// instalment, and one occurrence for every title. Typing a title of a batch saved earlier
// reopens that whole batch. The route receipt opens it modally; saving writes the batch and
// the titles' occurrence in one transaction and closes it.

#include "collection/ui/campos_roma_cob.h"
#include "receivables/servicos_romaneio.h"
#include "treasury/ui/frm_ts_dig_chq.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QKeyEvent;
class QLineEdit;
class QPushButton;
class QTableView;

namespace tarvo::receivables {
class TdmRomaCob;
}

namespace tarvo::collection {

class TfrmRomaCobRecLote : public QDialog {
    Q_OBJECT
public:
    // `situacao`: the route's SITUACAO; "3" (settled) shows the batch read-only.
    // `consultaItens`: the route receipt's item refresh, run when the window closes.
    TfrmRomaCobRecLote(receivables::TdmRomaCob &dm, int romId, const QString &situacao,
                       std::function<void(int romId)> consultaItens = {},
                       QWidget *parent = nullptr);
    ~TfrmRomaCobRecLote() override;

    static QString Caption(); // ":: Recebimento em Lote ::"

    // Leaving "Série": the title taken into the batch.
    void edtSerieExit();
    bool ConsultaTituloRecLote();
    void Calc_Vlr_Pago_Roma_Lote();
    void CalcVlrTotRec();
    bool ValidaTiposLiquidacao();
    void ExcluiTituloLote();
    void btnAdicionarTitClick();
    void btnAdicionarFpgClick();
    void btnNovaFpgClick();
    void btnExcluirClick();
    void btnTotaisClick();
    void btnSalvarClick();
    void btnCancelarClick();
    void dblcboxFormaPagtoExit();
    void dbeCmc7Exit();
    void btnCadChqClick();
    void dbeDatPagtoExit();
    // The current row's liquidation type, balance and balance due date, as typed in the grid.
    void dbcbbTipoLiqChange(const QString &tipo);
    void dbeSaldoExit();

    std::function<treasury::ChequeDigitado()> DigitaCheque;

    QComboBox *cbbFilial = nullptr, *cbbTipo = nullptr, *dblcboxOcorr = nullptr,
              *dbcbbTipoLiq = nullptr, *dblcboxFormaPagto = nullptr;
    QLineEdit *edtNumPed = nullptr, *edtPar = nullptr, *edtSerie = nullptr, *edtCli = nullptr,
              *dbeComp = nullptr, *dbeVlrSaldo = nullptr, *dbeVectoSaldo = nullptr,
              *edtVlrTotDoc = nullptr, *dbeVlrRec = nullptr, *dbeDatPagto = nullptr,
              *dbeCmc7 = nullptr, *edtVlrTotRec = nullptr;
    QTableView *dbgTitulos = nullptr, *dbgPagtos = nullptr;
    QPushButton *btnTotais = nullptr, *btnExcluirTit = nullptr, *btnCadChq = nullptr,
                *btnAdicionarFpg = nullptr, *btnNovaFpg = nullptr, *btnExcluir = nullptr,
                *btnSalvar = nullptr, *btnCancelar = nullptr, *btnAjuda = nullptr,
                *btnFechar = nullptr, *btnAdicionarTit = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *montaPagamentos();
    void montaLayout();
    void ligaAcoes();
    receivables::TituloRomaneio titulo() const;
    void mostraTitulo(const receivables::TituloRomaneio &t);
    void somaDocumentos();
    void mostraLinha();
    void limpaPagamento();
    void habilitaAlteracao(bool sim);
    bool registraPagamento(bool exigeValor);
    void esvazia();

    receivables::TdmRomaCob &dm_;
    int romId_;
    bool baixado_;
    std::function<void(int)> consultaItens_;
    bool mostrada_ = false;
    receivables::PagamentoRecebimento cheque_;
    PagamentosRomaCob pagamento_;
    receivables::TituloRomaneio ultimoTitulo_;
};

} // namespace tarvo::collection
