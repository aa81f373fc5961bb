#pragma once

// The settlement rules of a returning delivery load (the receipt data module's small rules) and
// the save of one collection event: the receipt row of a document's instalment with its
// payments. Windows keep the rows on screen; what is written and how lives here.

#include "receivables/baixa_lote_romaneio.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace tarvo::db {
class Database;
} // namespace tarvo::db

namespace tarvo::logistics {

using receivables::PagamentoRecebimento;
using receivables::RecebimentoParcela;

// The post rule of a receipt row: the paid value from document value, interest, discount and,
// for a partial settlement, the balance; a total settlement has no balance due date.
void AplicaRegraRecebimento(RecebimentoParcela &r);

// "LIQ.TOT" empties the balance and its due date; "LIQ.PAR+"/"LIQ.PAR-" set the balance to
// the document value less what was received.
void CalculaSaldoTipoLiquidacao(RecebimentoParcela &r, double valorDocto, double recebido);

// Choosing a settlement type: a partial one fills an empty balance due date with the
// instalment's due date; then the balance as above.
void EscolheTipoLiquidacao(db::Database &db, RecebimentoParcela &r, const QString &tipoLiq,
                           double valorDocto, double recebido);

// The receipt rows of a lot get the paid value, and the difference to their document values
// spread as interest (paid more) or discount (paid less), dated on the latest payment.
void Calc_Vlr_Pago_Roma_Lote(QList<RecebimentoParcela> &recebimentos,
                             const QList<PagamentoRecebimento> &pagamentos);

// The CMC7 line of a payment: stored as typed; split into bank, agency, account and cheque
// number unless it holds a "." (a cheque key typed by hand, kept whole).
void AplicaCMC7(PagamentoRecebimento &p, const QString &cmc7);

struct NotaFiscalPedido {
    int nf = 0;
    QString serie;
    int filial = 0;
};
// The order's invoice, when the document is a "PD" with an invoice number other than 0.
bool ObtemNotaFiscalPedido(db::Database &db, int company, int order, const QString &tipo,
                           NotaFiscalPedido &nota);
// The receivable document types in table order, and the one selected first (the fifth).
QStringList CarregaTiposDocumento(db::Database &db, int company, int *selecionado = nullptr);
// The movement type nickname of the order ("PD") or of the invoice's first order ("NF").
QString ObtemTipoVendaDocumento(db::Database &db, int company, int numero, int branch,
                                const QString &tipo);

// A document typed in the collection event window, checked against the load.
struct DocumentoRomaneio {
    int romId = 0;
    int filial = 0;
    QString tipo;  // "PD", "NF"
    int numero = 0;
    QString serie;
    int parcela = 1;
    bool paginaRecebimento = false; // the instalment counts only on the receipt page
};
struct ValidacaoDocumento {
    bool ok = false;
    QString mensagem;       // kind "I"
    QString avisoNotaFiscal; // "Pedido vinculado à Nf: …" when the order became its invoice
    DocumentoRomaneio documento; // as checked (the invoice after the switch)
    QString kind;           // "Entregar", "Receber", "Entregar/Receber", "Simples Remessa"
    QString razaoSocial;
    QString nomeFantasia;
    double valor = 0;       // VR_PAR
    QString obs;
    QDate emissao;
};
// The document belongs to the load and its instalment is open: an order with an invoice
// becomes that invoice; a settled receivable instalment cannot be linked.
ValidacaoDocumento ValidaDocumentoRomaneio(db::Database &db, int company, DocumentoRomaneio d);
// The document is on the load (its instalment too, on the receipt page, unless the item is a
// simple shipment), whatever its series: the check when the window changes page.
bool ConfereDocumentoRomaneio(db::Database &db, int company, const DocumentoRomaneio &d);

// Saves the collection event of one instalment, in one transaction. With payments, the receipt
// row takes the document value and, for a partial settlement, the balance instalment after the
// title's last (`ultimaParcela` + 1); the lot's paid values are spread and written. Without
// payments the instalment's lot is withdrawn. A lot received in a batch (more than one receipt
// row) is left as it is. Returns false in that last case. Throws tarvo::Error on failure.
bool GravaEventoRomaneio(db::Database &db, RecebimentoParcela recebimento,
                         const QList<PagamentoRecebimento> &pagamentos, double valorDocto,
                         int ultimaParcela);

// The receipt of a load document as the collection window saves it, in one transaction: the
// load item's occurrence and complement (upper case, cut to 50), then the instalment's event
// (GravaEventoRomaneio, whose answer it returns). Throws tarvo::Error with nothing written.
bool GravaRecebimentoDocumentoRomaneio(db::Database &db, const DocumentoRomaneio &documento,
                                       const QVariant &ocorrencia, const QString &complemento,
                                       const RecebimentoParcela &recebimento,
                                       const QList<PagamentoRecebimento> &pagamentos,
                                       double valorDocto, int ultimaParcela);

} // namespace tarvo::logistics
