#pragma once

// The values the NF-e services share while the program runs: the emission type and the
// contingency data that the status query sets and the generation reads, the fiscal-text
// summary of the invoice being written, the last status answer and the step flag of the NF-e
// windows. The shell owns the one instance; tests make their own.

#include <QString>

namespace tarvo::nfe {

struct ValoresNFe {
    // 1 normal, 2 contingency, 6 SVC-AN, 7 SVC-RS.
    int TipoEmissaoNFe = 1;
    QString JustificativaContingenciaNFe;
    // "dd/MM/yyyy hh:mm:ss" after a failed status query; the SVC's zoned receipt time after
    // an SVC answer.
    QString DataHoraContingenciaNFe;
    QString TextoFiscalNFe;

    QString MensagemStatusNFe;
    QString TempoRespostaStatusNFe;
    QString RetornoStatusNFe;

    // "E" generated, "R" sent, "I" result queried, empty otherwise.
    QString EtapaNFe;
    // The branch the last step window closed on; the next step window starts on it (0: none).
    int FilialEtapaNFe = 0;

    void reinicia() { *this = ValoresNFe(); }
};

} // namespace tarvo::nfe
