#pragma once

// ":: Recebimento em Lote ::", the money a driver brings back for several instalments of a
// load's customers entered as one batch: the instalments (typed one by one or chosen in the
// inclusion wizard), the payments by form with their cheques, the difference spread as interest
// or discount, partial settlements, and one occurrence for every document of the batch. Typing a
// title of a stored batch into an empty window reopens that whole batch. The receipt window
// opens it modally; saving writes the batch and the documents' occurrence in one transaction and
// closes it.

#include "collection/ui/campos_roma_cob.h"
#include "logistics/titulos_lote_romaneio.h"
#include "treasury/ui/frm_ts_dig_chq.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace tarvo::db {
class Database;
}

namespace tarvo::logistics {

class TfrmRecLoteRoma : public QDialog {
    Q_OBJECT
public:
    // `situacao`: the load's SITUACAO; "3" shows the batch read-only.
    TfrmRecLoteRoma(db::Database &db, int romId, const QString &situacao,
                    QWidget *parent = nullptr);
    ~TfrmRecLoteRoma() override;

    static QString Caption(); // ":: Recebimento em Lote ::"

    // Leaving "Série": the typed title taken into the batch.
    void edtSerieExit();
    void btnAdicionarTitClick();
    void btnAssistenteClick();
    // The wizard's hand-over: each instalment entered as if typed, one already held skipped.
    void ProcessaAssistente(const QList<ParcelaAssistente> &escolhidas);
    void btnAdicionarFpgClick();
    void btnNovaFpgClick();
    void btnExcluirClick();
    void dblcboxFormaPagtoExit();
    void dbeCmc7Exit();
    void btnCadChqClick();
    void dbeDatPagtoExit();
    void cbbOcorrenciaExit();
    void dbcbbTipoLiqChange(const QString &tipo);
    void dbeSaldoExit();
    // A discount or interest typed in the receipt grid.
    void dbgRecLoteEdited(int linha, int coluna);
    void Calc_Vlr_Pago_Roma_Lote();
    void CalcVlrTotRec();
    void btnTotaisClick();
    // True when the batch was written (the window then closes).
    bool btnSalvarClick();
    void ExcluiTituloLote();
    void btnLimparClick();
    void btnCancelarClick();
    // Each time the window becomes active: the payment forms and the user's branches read
    // again, then the series of the type.
    void FormActivate();

    const QList<LinhaRecebimentoLote> &linhas() const { return linhas_; }
    const QList<receivables::PagamentoRecebimento> &pagamentos() const { return pagamentos_; }

    // Dialogs it opens; tests replace them.
    std::function<treasury::ChequeDigitado()> DigitaCheque;
    std::function<QList<ParcelaAssistente>()> AbreAssistente;

    QComboBox *cbbFilial = nullptr, *cbbTipo = nullptr, *cbbOcorrencia = nullptr,
              *dbcbbTipoLiq = nullptr, *dblcboxFormaPagto = nullptr;
    QLineEdit *edtNumPed = nullptr, *edtPar = nullptr, *edtSerie = nullptr, *edtTipoMovto = nullptr,
              *edtCli = nullptr, *edtComplemento = nullptr, *dbeVlrSaldo = nullptr,
              *dbeVectoSaldo = nullptr, *edtVlrTotDoc = nullptr, *dbeVlrRec = nullptr,
              *dbeDatPagto = nullptr, *dbeCmc7 = nullptr, *edtVlrTotRec = nullptr;
    QTableWidget *dbgRecLote = nullptr, *dbgPagtos = nullptr;
    QPushButton *btnAdicionarTit = nullptr, *btnAssistente = nullptr, *btnTotais = nullptr,
                *btnExcluirTit = nullptr, *btnCadChq = nullptr, *btnAdicionarFpg = nullptr,
                *btnNovaFpg = nullptr, *btnExcluir = nullptr, *btnSalvar = nullptr,
                *btnCancelar = nullptr, *btnLimpar = nullptr, *btnAjuda = nullptr,
                *btnFechar = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *montaTitulo();
    QWidget *montaPagamentos();
    void montaLayout();
    void ligaAcoes();
    TituloLote titulo() const;
    void mostraTitulo(const TituloLote &t);
    bool entraTitulo();
    void mostraLinhas();
    void mostraPagamentos();
    void mostraLinhaAtual();
    void somaDocumentos();
    void limpaPagamento();
    void habilitaEntrada(bool sim);
    void habilitaAlteracao(bool sim);
    bool registraPagamento(bool exigeValor);
    void esvazia();
    // The branch list, on the user's branches or on every branch of the company; the branch
    // chosen stays when it is still listed.
    void preencheFiliais(bool todas);
    int linhaAtual() const;
    QList<receivables::RecebimentoParcela> recebimentos() const;

    db::Database &db_;
    int romId_;
    bool baixado_;
    bool mostrada_ = false, razaoSocial_ = false;
    QList<LinhaRecebimentoLote> linhas_;
    QList<receivables::PagamentoRecebimento> pagamentos_;
    receivables::PagamentoRecebimento cheque_;
    collection::PagamentosRomaCob pagamento_;
    TituloLote ultimoTitulo_;
};

} // namespace tarvo::logistics
