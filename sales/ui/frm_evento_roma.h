#pragma once

// "Adicionar": the collection event of one document of a returning delivery load — the
// delivery occurrence with its complement, and what the driver collected for the document's
// instalment, by payment form, with cheques by CMC7 or keyed by hand, and how the instalment is
// settled. Opened modally by the load receipt window; it stays open document after document.

#include "logistics/evento_romaneio.h"
#include "treasury/ui/frm_ts_dig_chq.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QDateEdit;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace tarvo::db {
class Database;
}

namespace tarvo::sales {

class TfrmEventoRoma : public QDialog {
    Q_OBJECT
public:
    // `numeroCarga` reads the receipt window's load number at the moment of each query.
    TfrmEventoRoma(db::Database &db, std::function<int()> numeroCarga, QWidget *parent = nullptr);
    ~TfrmEventoRoma() override;

    bool ValidaDocumentoRomaneio();
    // Leaving the series: the document confirmed, its saved receipt loaded.
    void ConfirmaDocumento();
    void dblcboxOcorrExit();
    void dbeCmc7Exit();
    void btnCadChqClick();
    void dbeDatPagtoExit();
    void EscolheTipoLiquidacao(const QString &tipo);
    bool ValidaPagamento();
    void actAdicionarExecute();
    // "Nova FPG": a typed payment is kept (checked first) and a new one starts.
    void actNovaFpgExecute();
    void actExcluirExecute();
    void actSalvarExecute();
    void actCancelarExecute();
    double TotalRecebido() const;
    // The label "Ocorrência": the occurrence register, modal (an open one is closed first).
    void lblOcorrenciaClick();
    // The receipt page needs the typed document on the load; else page 0 comes back.
    void pgcEvetoRomaChange(int index);

    // Dialogs it opens; tests replace them.
    std::function<treasury::ChequeDigitado()> DigitaCheque;
    std::function<void(int order, int branch, const QString &customer)> AbreDevolucao;

    QComboBox *cbbFilial;
    QComboBox *cbbTipo;
    QLineEdit *edtNumPed;
    QLineEdit *edtPar;
    QLineEdit *edtSerie;
    QLineEdit *edtCli;
    QLineEdit *edtTipoMovto;
    QLineEdit *edtTipo; // the kind: "Entregar", "Receber", "Entregar/Receber", "Simples Remessa"
    QTabWidget *pgcEvetoRoma;
    QLineEdit *edtObs;
    QComboBox *dblcboxOcorr;
    QLineEdit *dbeComp;
    QLineEdit *edtTotal;
    QLineEdit *edtVlrTot;
    QLineEdit *dbeVlrRec;
    QDateEdit *dbeDatPagto;
    QComboBox *dbcbbTipoLiq;
    QLineEdit *dbeVlrTrans;
    QDateEdit *dbeDtVectoTrans;
    QComboBox *dblcboxFormaPagto;
    QLineEdit *dbeCmc7;
    QPushButton *btnCadChq;
    QPushButton *btnAdicionar;
    QPushButton *btnNovaFpg;
    QLabel *lblOcorrencia;
    QPushButton *btnExcluir;
    QTableWidget *grdPagamentos;
    QLineEdit *edtVlrTotRec;
    QPushButton *btnSalvar;
    QPushButton *btnCancelar;
    QPushButton *btnFechar;

protected:
    // The window previews keys (Esc, Enter, the boleto of the instalment) and each header box
    // takes only its keys.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The instalment has a boleto: the user was told (and may have cancelled it); true stops.
    bool boletoImpede();
    void registraPagamentoAtual();
    void carregaOcorrencias();
    void montaOcorrencia();
    void montaRecebimento();
    void montaLayout();
    void carregaListas();
    void ligaAcoes();
    bool filtraTecla(QObject *watched, QKeyEvent *key);
    void LimpaCampos();
    void mostraPagamentos();
    void habilitaDocumento(bool enabled);
    void habilitaRecebimento(bool enabled);
    void recalculaSaldo();
    logistics::DocumentoRomaneio documentoDigitado() const;

    db::Database &db_;
    std::function<int()> numeroCarga_;
    bool confirmado_ = false;
    int ultimaParcela_ = 0;
    QDate emissao_;
    double valorDocto_ = 0;
    logistics::RecebimentoParcela recebimento_;
    QList<logistics::PagamentoRecebimento> pagamentos_;
    logistics::PagamentoRecebimento atual_; // the payment being keyed
};

} // namespace tarvo::sales
