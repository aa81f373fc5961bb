#pragma once

// ":: Inutilizar NFe ::" at the authority: a range of NF-e numbers of the chosen branch, series
// and year is voided with a justification; the run log is saved as rich text. Docked in the
// voiding wizard, a granted voiding moves the wizard on to its ERP page after two seconds.

#include "nfe/nfe_cancellation.h"
#include "nfe/ui/frm_etapa_nfe.h"

class QLineEdit;
class QTextEdit;

namespace tarvo::nfe {

class TfrmInutilizarNFe_SEFAZ : public TfrmEtapaNFe, public LogCancelamentoNFe {
    Q_OBJECT
public:
    TfrmInutilizarNFe_SEFAZ(TdmNFe &dm, StatusSefaz &status, QWidget *parent = nullptr);
    ~TfrmInutilizarNFe_SEFAZ() override;

    static QString Caption(); // ":: Inutilizar NFe ::"

    void FormShow() override;
    void dblckFilialClick();
    void actInutilizarExecute();
    void actSalvarExecute();
    void AdicionaLinha(const QString &texto, Qt::GlobalColor cor = Qt::black) override;

    QLineEdit *dbeCNPJ = nullptr;
    QLineEdit *dbeCertificado = nullptr;
    QLineEdit *edtModelo = nullptr;
    QLineEdit *edtSerie = nullptr;
    QLineEdit *edtAno = nullptr;
    QLineEdit *edtNFInicial = nullptr;
    QLineEdit *edtNFFinal = nullptr;
    QLineEdit *edtJustific = nullptr;
    QTextEdit *memoInut = nullptr;
    QAction *actInutilizar = nullptr;

    // The wait before the wizard moves on; tests shorten it.
    int esperaAssistenteMs = 2000;
};

} // namespace tarvo::nfe
