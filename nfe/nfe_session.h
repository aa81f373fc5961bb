#pragma once

// The values the NF-e services share while the program runs: the emission type and the
// contingency data that the status query sets and the generation reads, the fiscal-text
// summary of the invoice being written, the last status answer and the step flag of the NF-e
// windows. The shell owns the one instance; tests make their own.

#include <QDateTime>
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

    // MDF-e: the emission type the last status query left (0 before the first one, 1 normal,
    // 2 contingency), the failure that set contingency and when it happened, and the last
    // status answer (receipt time, motive, average answer time in seconds, error; the error is
    // empty after a query that succeeded).
    int TipoEmissaoMDFe = 0;
    QString JustificativaContingenciaMDFe;
    QDateTime DataHoraContingenciaMDFe;
    QString DataHoraStatusMDFe;
    QString MotivoStatusMDFe;
    QString TempoMedioStatusMDFe;
    QString ErroStatusMDFe;
    // "S" when the register window asked for the DAMDFE printing window on closing.
    QString ImprimeDAMDFe = QStringLiteral("N");

    // "E" generated, "R" sent, "I" result queried, empty otherwise.
    QString EtapaNFe;
    // The branch the last step window closed on; the next step window starts on it (0: none).
    int FilialEtapaNFe = 0;

    void reinicia() { *this = ValoresNFe(); }
};

} // namespace tarvo::nfe
