#pragma once

// ":: Assistente de Inutilização ::": voiding NF-e numbers in two steps, each step's window
// docked in its page: the range at the authority, then the invoices that carried it. Leaving
// the ERP step (back, next, "Fechar", closing) is refused while invoices wait for a run.

#include "framework/ui/wizard.h"
#include "nfe/ui/frm_inutilizar_nfe.h"
#include "nfe/ui/frm_inutilizar_nfe_sefaz.h"
#include "nfe/ui/nfe_wizard_host.h"

#include <QPointer>

namespace tarvo::nfe {

class StatusSefaz;
class TdmNFe;
class TUdm_CancelamentoNFe;

class TfrmAssistenteInutilizacao : public ui::Wizard, public AssistentesNFe {
    Q_OBJECT
public:
    TfrmAssistenteInutilizacao(TdmNFe &dm, StatusSefaz &status, TUdm_CancelamentoNFe &cancelamento,
                               QWidget *parent = nullptr);
    ~TfrmAssistenteInutilizacao() override;

    static QString Caption(); // ":: Assistente de Inutilização ::"
    static QString TextoPendencia();

    // True when the ERP step may be left; otherwise the message has been shown.
    bool PermiteSair() const;

    bool InutilizacaoAberta() const override { return true; }
    void MostraInutilizacaoERP() override;

    TfrmInutilizarNFe_SEFAZ *sefaz() const { return sefaz_.data(); }
    TfrmInutilizarNFe *erp() const { return erp_.data(); }

    int jvwInicio = -1, jvwSEFAZInu = -1, jvwERPInu = -1, jvwFim = -1;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *criaInicio();
    QWidget *criaFim();
    QWidget *criaPagina(const char *nome);

    TdmNFe &dm_;
    StatusSefaz &status_;
    TUdm_CancelamentoNFe &cancelamento_;
    QWidget *paginaSefaz_ = nullptr;
    QWidget *paginaErp_ = nullptr;
    QPointer<TfrmInutilizarNFe_SEFAZ> sefaz_;
    QPointer<TfrmInutilizarNFe> erp_;
    bool fechando_ = false;
};

} // namespace tarvo::nfe
