#pragma once

// The settlement rules of a returning delivery load (the receipt data module's small rules) and
// the save of one collection event: the receipt row of a document's instalment with its
// payments. Windows keep the rows on screen; what is written and how lives here.

#include "receivables/servicos_romaneio.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace tarvo::db {
class Database;
} // namespace tarvo::db

namespace tarvo::logistics {

using receivables::AplicaCMC7;
using receivables::AplicaRegraRecebimento;
using receivables::CalculaSaldoTipoLiquidacao;
using receivables::CarregaTiposDocumento;
using receivables::NotaFiscalPedido;
using receivables::ObtemNotaFiscalPedido;
using receivables::PagamentoRecebimento;
using receivables::RecebimentoParcela;

// Choosing a settlement type: a partial one fills an empty balance due date with the
// instalment's due date; then the balance (CalculaSaldoTipoLiquidacao).
void EscolheTipoLiquidacao(db::Database &db, RecebimentoParcela &r, const QString &tipoLiq,
                           double valorDocto, double recebido);

// The receipt rows of a lot get the paid value, and the difference to their document values
// spread as interest (paid more) or discount (paid less), dated on the latest payment.
void Calc_Vlr_Pago_Roma_Lote(QList<RecebimentoParcela> &recebimentos,
                             const QList<PagamentoRecebimento> &pagamentos);

// The movement type nickname of the order ("PD") or of the invoice's first order ("NF").
QString ObtemTipoVendaDocumento(db::Database &db, int company, int numero, int branch,
                                const QString &tipo);

// The order whose invoice this is (PV_PEDIDO's NF, SERIE and COD_FIL_NF); 0 when none.
int ObtemPedidoNotaFiscal(db::Database &db, int company, int nf, int filialNf,
                          const QString &serie);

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
