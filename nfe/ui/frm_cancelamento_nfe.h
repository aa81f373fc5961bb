#pragma once

// ":: Cancelamento NFe ::": an authorised NF-e of the chosen branch of the current company,
// found by number and series or by access key, is cancelled at the authority with a
// justification and reversed in the database; a denied one is reversed. The run log is saved
// as rich text and printed on A4.

#include "framework/db/row_set.h"
#include "nfe/nfe_cancellation.h"
#include "nfe/ui/frm_etapa_nfe.h"

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QTextEdit;

namespace tarvo::nfe {

class TUdm_CancelamentoNFe;

class TfrmCancelamentoNFe : public TfrmEtapaNFe, public LogCancelamentoNFe {
    Q_OBJECT
public:
    TfrmCancelamentoNFe(TdmNFe &dm, StatusSefaz &status, TUdm_CancelamentoNFe &cancelamento,
                        QWidget *parent = nullptr);
    ~TfrmCancelamentoNFe() override;

    static QString Caption(); // ":: Cancelamento NFe ::"
    static QString Rotina();  // "Cancela NF"

    void FormShow() override;
    void rdgTipoPesqClick();
    void actPesquisarExecute();
    void actCancelarExecute();
    void actSalvarExecute();
    void actImprimirExecute();
    void AdicionaLinha(const QString &texto, Qt::GlobalColor cor = Qt::black) override;

    QButtonGroup *rdgTipoPesq = nullptr;
    QLabel *lblPesquisa = nullptr;
    QLineEdit *edtPesquisa = nullptr;
    QLineEdit *edtSerie = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QTableWidget *grdNotas = nullptr;
    QLineEdit *edtJustific = nullptr;
    QPlainTextEdit *mmRecomendacoes = nullptr;
    QTextEdit *rchResultadoExecAtual = nullptr;
    QAction *actImprimir = nullptr;

    // The row the search found (adoqryCancelar); empty when none is selected.
    const db::RowSet &adoqryCancelar() const { return encontrado_; }

private:
    void preencheGrade();
    void fechaPesquisa();

    TUdm_CancelamentoNFe &cancelamento_;
    db::RowSet encontrado_;
};

} // namespace tarvo::nfe
