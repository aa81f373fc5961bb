#pragma once

// ":: Cancelamento de MDFe ::": one MDF-e of the chosen branch, found by number and series or by
// access key in the current company, is cancelled with a justification. Cancelling needs the
// routine's right, at opening and again on the action.

#include "nfe/ui/frm_mdfe_comum.h"

class QButtonGroup;
class QLineEdit;
class QPlainTextEdit;
class QTextEdit;

namespace tarvo::nfe {

class TfrmCancelamentoMDFe : public TfrmMDFeBase {
    Q_OBJECT
public:
    TfrmCancelamentoMDFe(TdmNFe &dm, StatusSefaz &status, QWidget *parent = nullptr);
    ~TfrmCancelamentoMDFe() override;

    static QString Caption(); // ":: Cancelamento de MDFe ::"
    static QString Rotina();  // "Cancela MDFe"

    void FormShow() override;
    void rdgTipoPesqClick();
    void actLocalizarExecute();
    void actCancelarExecute();
    void AdicionaLog(const QString &texto, Qt::GlobalColor cor = Qt::black) override;

    QButtonGroup *rdgTipoPesq = nullptr;
    QLabel *lblPesquisa = nullptr;
    QLineEdit *edtPesquisa = nullptr;
    QLineEdit *edtSerie = nullptr;
    QPlainTextEdit *mmJustificativa = nullptr;
    QAction *actCancelarMDFe = nullptr;
    QAction *actSalvar = nullptr;
    QTableWidget *grdMDFe = nullptr;
    QTextEdit *reLog = nullptr;

    // The row the search found ("MDFE_NUM", "MDFE_CHAVEACESSO", "MDFE_PROTOCOLO"…).
    const db::RowSet &Encontrado() const { return encontrado_; }

private:
    bool podeCancelar();
    void mostraEncontrado();
    db::RowSet encontrado_;
    bool pesquisou_ = false;
};

} // namespace tarvo::nfe
