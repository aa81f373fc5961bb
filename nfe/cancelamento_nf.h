#pragma once

// What an NF-e that the authority cancelled or denied undoes in the database: fiscal-book
// values, stock, supplier payables, the orders' link to the invoice, receivables with their
// boletos, return and coupon references, the branch transfer's entry and the invoice's own
// cancellation or denial record. The cancellation window and the batch-return query call these
// rules; nothing here needs a window.
//
// The reversal itself (EstornaNF) shows nothing; the questions before it and the messages after
// it (cancelamento_nf_perguntas.cpp) go through ConfirmacaoSistema and MensagemSistema.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace tarvo::nfe {

class TdmNFe;
class TUdm_CancelamentoNFe;

// The invoice the reversal works on, as text read from its row.
struct NotaCancelamentoNF {
    QString filial; // COD_DIV
    QString nf;
    QString serie;
    QString cfop;
    QString codCli;
    QString codLanc;
    QString denegadaEstorno = QStringLiteral("N"); // "S" the denial was already reversed
    QString nfeStatus;                             // "0" authorised, "1" cancelled, "2" denied
    QString chave;
    // The cancellation's justification (the authority's reason for a denied batch note); its
    // first 40 characters, trimmed, become the reason of the boleto cancellations.
    QString justificativa;
    // The answer to the reversal of the branch transfer's destination entry, asked before any
    // transaction (PerguntaEstornoTransferencia). Unasked, ProcessaCancelamentoNF asks it
    // before opening its own transaction; inside a caller's transaction an unasked entry stops.
    std::optional<bool> estornaTransferencia;
};

// When the invoice is a branch transfer whose destination entry still stands, asks whether it
// may be reversed and keeps the answer in `nota`; nothing to reverse keeps Yes. False when the
// user declined. Reads only; never inside a transaction.
bool PerguntaEstornoTransferencia(TUdm_CancelamentoNFe &dm, NotaCancelamentoNF &nota);

// The financial preconditions, read-only: a settled payable of the supplier (CFOP with EST and
// ESTORNO "S") or a paid receivable instalment refuses; boletos of the instalments ask whether
// they may be cancelled (No refuses) and a settled one refuses. Nothing is cancelled here: the
// boletos go inside ProcessaCancelamentoNF's transaction, once the authority has accepted.
// Every refusal has shown its message.
bool ValidaCancelamentoFinanceiro(TUdm_CancelamentoNFe &dm, const QString &cfop,
                                  const QString &filial, const QString &serie,
                                  const QString &justificativa, const QString &nf,
                                  const QString &codCli);

// Run after the commit when the NF-e had been distributed ("S"): sends the cancellation file to
// the recipients. The default one runs the distribution rules over this invoice alone.
using DistribuicaoCancelamento = std::function<void(TdmNFe &nfe, const NotaCancelamentoNF &)>;
void DistribuiCancelamento(TdmNFe &nfe, const NotaCancelamentoNF &nota);

// What a reversal leaves to be shown once no transaction is open.
struct EstornoNF {
    QString parada;     // the stop that rolled the reversal back; empty when it was stored
    QStringList avisos; // after the commit, in order (the bank notice of a boleto, …)
    QString sucesso;    // the closing message
    bool interrompido() const { return !parada.isEmpty(); }
};

// The reversal, in one transaction (joined when the caller has one open). The invoice row is
// locked first, so that two workstations never reverse it twice: one already recorded as
// cancelled (FLAG 'C') or whose denial was reversed refuses. An authorised or cancelled NF-e
// ("0", "1") writes the cancellation event's distribution file and is recorded cancelled; a
// denied one ("2") has its order links deleted and its denial recorded as reversed. The fiscal
// stock gets back what the release took, once: nothing for an invoice it never numbered, nor
// for a complementary one; the physical stock stays with the order until it is cancelled.
// An invoice without an NF-e key (a paper invoice) sends no event: only its record is
// cancelled. Shows nothing of its own: a stop rolls back and comes back as `parada`; once stored,
// the notices and the closing message "NF … cancelada com sucesso!" (or `sucesso` when given) come
// back for the caller to show after its own transaction. The transfer question must have been
// asked (NotaCancelamentoNF::estornaTransferencia).
EstornoNF EstornaNF(TdmNFe &nfe, TUdm_CancelamentoNFe &dm, const NotaCancelamentoNF &nota,
                    const QString &sucesso = QString());

// EstornaNF for a caller without a transaction open: the transfer question first when unasked,
// then the reversal; after the commit its notices, the distribution (when the NF-e had been
// distributed) and the closing message. A stop shows its message (the reversal rolled back)
// and throws db::AbortError.
void ProcessaCancelamentoNF(TdmNFe &nfe, TUdm_CancelamentoNFe &dm, const NotaCancelamentoNF &nota,
                            const DistribuicaoCancelamento &distribui = DistribuiCancelamento,
                            const QString &sucesso = QString());

// The orders' receivable forecasts made again (their payment term, when their movement type
// has a financial side), as a reversal or an unlinking leaves them; `etapa` names each step.
void RecriaTitulosPedidosNF(TUdm_CancelamentoNFe &dm, int empresa, const QList<int> &pedidos,
                            const std::function<void(const char *)> &etapa);

// Answer codes of the cancellation event that count as cancelled at the authority.
bool RespostaCancelada(const QString &cStat);

} // namespace tarvo::nfe
