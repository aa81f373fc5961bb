#pragma once

// What the NF-e step windows ask of the wizards that dock them (branch transfer, return
// invoice, number voiding): whether one is open, the transfer's invoice and record, and the
// wizards' next steps.
// The transfer wizard installs itself while open; with none installed, no wizard is open.

#include <QString>

namespace tarvo::nfe {

// The branch-transfer wizard's current document and transfer record.
struct TransferenciaNFe {
    int codDivNF = 0;          // branch of the transfer invoice
    int nfTrans = 0;           // its number
    qint64 codLancNFTrans = 0; // its invoice entry
    int codEmp = 0;
    int codTrans = 0;
};

class AssistentesNFe {
public:
    virtual ~AssistentesNFe() = default;

    virtual bool DevolucaoAberta() const { return false; }
    virtual bool TransferenciaAberta() const { return false; }
    virtual bool InutilizacaoAberta() const { return false; }

    // --- Return-invoice wizard.
    virtual void EnviaLoteDevolucao() {}
    virtual void ConsultaRetornoDevolucao() {}
    virtual void ImprimeDANFEDevolucao() {}

    // --- Branch-transfer wizard.
    virtual TransferenciaNFe Transferencia() const { return {}; }
    virtual void EnviaLoteTransferencia() {}
    virtual void ConsultaRetornoTransferencia() {}
    virtual void ImprimeDANFETransferencia() {}
    // Sets the transfer record's STATUS and posts it in the wizard's data.
    virtual void MarcaStatusTransferencia(const QString &status) { (void)status; }
    // Records the transfer: 1 when it already exists, 0 for a new one.
    virtual void GravaTransferencia(int tipoInclusao) { (void)tipoInclusao; }
    // Enables Cancel on the wizard's NF-e page.
    virtual void HabilitaCancelarNFe() {}

    // --- Voiding wizard: moves to its page "Inutilização - ERP".
    virtual void MostraInutilizacaoERP() {}
};

// The installed host; a host that answers "no wizard open" when none was installed.
AssistentesNFe &assistentesNFe();
// Not owned; nullptr puts the default back.
void instalaAssistentesNFe(AssistentesNFe *host);

} // namespace tarvo::nfe
