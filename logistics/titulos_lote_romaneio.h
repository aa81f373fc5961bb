#pragma once

// Taking instalments into the batch receipt of a returning load: a typed title checked against
// the load (an invoiced order becomes its invoice), a title of a stored batch bringing the whole
// batch with its payments, and the instalments the inclusion wizard offers.

#include "receivables/baixa_lote_romaneio.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::logistics {

struct TituloLote {
    int filial = 0;
    QString tipo; // "PD", "NF", or a title's own type
    int numero = 0;
    QString serie;
    int parcela = 1;
};

// A receipt row as the batch window lists it.
struct LinhaRecebimentoLote {
    receivables::RecebimentoParcela recebimento;
    QString cliente;
    QDate vencimento;
};

struct EntradaTituloLote {
    QString mensagem; // a refusal; nothing is taken
    QString tipoMensagem = QStringLiteral("I");
    QStringList avisos; // "Pedido vinculado à Nf: …" for each switch
    TituloLote titulo;  // as checked (the invoice after a switch)
    std::optional<receivables::BoletoParcela> boleto;    // the instalment has one: not taken
    QList<LinhaRecebimentoLote> linhas;                  // the rows taken
    QList<receivables::PagamentoRecebimento> pagamentos; // a stored batch's payments
    explicit operator bool() const { return mensagem.isEmpty() && !boleto; }
};

// A title typed into the batch window of load `romId`, against the rows it already holds.
// Refusals, in order: not on the load ("Este pedido não está relacionado com este Romaneio"),
// the instalment settled in the receivables, a boleto, a stored batch of that title alone
// ("Este Titulo está relacionado em lote único."), a title the window or a stored batch already
// holds ("Não é permitido inserir um título já inserido no recebimento!", kind "E"), no
// receivable instalment ("Não há títulos relacionados à informação filtrada."). A title of a
// stored batch typed into an empty window brings every row and payment of that batch.
EntradaTituloLote ConsultaTituloRecLote(db::Database &db, int company, int romId, TituloLote t,
                                        const QList<LinhaRecebimentoLote> &atuais,
                                        bool razaoSocial);

// The issue date of the load's document (vw_erp_Romaneio's DATA); null when none.
QDate EmissaoDocumentoRomaneio(db::Database &db, int company, int romId, const TituloLote &t);

// Removes one title of a stored batch: its receipt row, and its load document's occurrence.
// Both in one transaction.
void ExcluiTituloLoteRomaneio(db::Database &db, int company, int romId,
                              const receivables::RecebimentoParcela &r);

// Clears a stored batch: every receipt row of it and its payments, and its documents'
// occurrences, in one transaction.
void LimpaLoteRomaneio(db::Database &db, int company, int romId,
                       const QList<receivables::RecebimentoParcela> &recebimentos,
                       const QList<receivables::PagamentoRecebimento> &pagamentos);

// A row of the inclusion wizard.
struct ParcelaAssistente {
    bool baixar = false;
    int codFil = 0;
    QString cliente;
    QString condPagto;
    int documento = 0;
    QString tipo;
    QString serie;
    int parcela = 0;
    double valor = 0;
};
// The load's receivable instalments that may still be received in a batch: none of the title's
// instalments has a receipt row in any load, and the instalment has no boleto; by payment
// condition.
QList<ParcelaAssistente> ParcelasAssistenteLote(db::Database &db, int company, int romId);

// Whether any load holds a receipt row of this instalment.
bool ParcelaJaRecebida(db::Database &db, int company, const ParcelaAssistente &p);

} // namespace tarvo::logistics
