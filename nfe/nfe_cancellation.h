#pragma once

// Cancellation of an authorised NF-e by the cancellation event (110111): the event goes to the
// authoriser that authorised the document, the outcome is recorded in NF_LANC, the message sent
// and the answer are kept as files under PATHXML_CANCELAMENTO, the cancellation window's result
// log gets the outcome, and a cancellation is posted to the Velnora portal when the branch uses
// it. The processed event (procEventoNFe) can be kept as a distribution file.
//
// The branch's NF-e parameters must be loaded (CarregaParametrosNFe) before either call.

#include <QDateTime>
#include <QString>
#include <Qt>

namespace tarvo::nfe {

class TdmNFe;

// The cancellation window's result log (rchResultadoExecAtual): lines appended in order.
class LogCancelamentoNFe {
public:
    virtual ~LogCancelamentoNFe() = default;
    virtual void AdicionaLinha(const QString &texto, Qt::GlobalColor cor = Qt::black) = 0;
};

// What the cancellation window hands over: its invoice row (adoqryCancelar), its branch lookup
// (dblckFilial) and the text of its justification edit (edtJustific).
struct JanelaCancelamentoNFe {
    int nf = 0;
    QString serie;
    QString chaveAcesso; // NFE_CHAVEACESSO
    QDateTime dtEmissao;
    QDateTime dtSaida;
    QString tipoEmissao; // NFE_TIPOEMISSAO: "6" SVC-AN, "7" SVC-RS, else the state's authoriser
    QString codFilial;   // the lookup's key value (COD_DIV)
    QString nomeFilial;  // the lookup's shown text
    QString justificativa;
};

// What the window does once the call returns.
struct ResultadoCancelamentoNFe {
    // A successful cancellation: clear the search and justification edits and close the
    // invoice query.
    bool limpaPesquisa = false;
    // The data check refused an empty justification: the justification edit takes the focus.
    bool focoJustificativa = false;
};

// The cancellation window's data check: in this order, an empty (trimmed) certificate, state,
// authorisation protocol or justification shows its message (kind "E") and answers false.
// `focoJustificativa` (when given) is set when the justification was the empty one.
bool ValidaDadosCancelamento(const QString &certificado, const QString &uf,
                             const QString &justificativa, const QString &protocolo,
                             bool *focoJustificativa = nullptr);

// Sends the cancellation of the invoice with that key and records its outcome. The logged-in
// user must hold the right to cancel invoices ("Cancela NF" of "Nota Fiscal") and the branch
// must be one of the logged-in company's; otherwise it throws tarvo::Error before anything is
// sent. `status` gets the event's cStat as text; it is set empty in contingency ('2') or when
// the component gave no answer, and left as passed when the data check refuses. The outcome is
// the retEvento of this key's cancellation (110111); a batch refused as a whole (215, 297…)
// gives its own cStat and xMotivo as a refusal. A cancellation the authority took (101, 135,
// 151, 155) also sets NFE_STATUS '1', the cancelled state the tax files and books read. An answer that holds neither (only other keys
// or events, not XML) throws once the files are kept, and records nothing. A failing component
// call throws.
ResultadoCancelamentoNFe CancelaNFe(TdmNFe &dm, const JanelaCancelamentoNFe &janela,
                                    LogCancelamentoNFe &log, const QString &filial,
                                    const QString &chave, const QString &protocolo,
                                    const QString &justificativa, QString &status);

// Asks the authoriser for the NF-e's situation; when it is cancelled (101), gives its processed
// cancellation event (procEventoNFe, with an XML declaration) in `procEvento`, writes it to
// PATHXML_CANCELAMENTO + "DISTRIB_PROCEVENTONFE/ProcEventoNFe_" + key + ".xml" and sets
// `resultado` to "101". Any other situation leaves both empty; a failure (component, an answer
// without the processed event, the file) puts its message in `resultado`.
void GravaDistribuicaoEventoNFe(TdmNFe &dm, const QString &autorizador, int ambiente,
                                const QString &certificado, const QString &versao,
                                const QString &chave, QString &procEvento, QString &resultado);

// The cancellation file of a key under PATHXML_CANCELAMENTO for TIPO_ARQ_CANCELAMENTO 0 (the
// message sent), 1 (the authority's answer) or 2 (the processed event); empty for any other.
QString ArquivoCancelamentoNFe(int tipo, const QString &chave);

} // namespace tarvo::nfe
