#pragma once

// The small rules the receipts of delivery loads and collection routes share: the post rule of a
// receipt row, the balance of a partial liquidation, the CMC7 line of a payment, an order's
// invoice, the document types and, for the collection routes, taking a title into a route.

#include "receivables/baixa_lote_romaneio.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tarvo::db {
class Database;
} // namespace tarvo::db

namespace tarvo::receivables {

// The post rule of a receipt row: the paid value from document value, interest, discount and,
// for a partial settlement, the balance; a total settlement has no balance due date.
void AplicaRegraRecebimento(RecebimentoParcela &r);

// "LIQ.TOT" empties the balance and its due date; "LIQ.PAR+"/"LIQ.PAR-" set the balance to
// the document value less what was received.
void CalculaSaldoTipoLiquidacao(RecebimentoParcela &r, double valorDocto, double recebido);

// A change of the liquidation type of a row being edited: a partial type carries the balance to
// the instalment after the title's last, due on the row's own instalment's date, with no interest
// or discount; "LIQ.TOT" has no balance, balance due date or transfer instalment.
void AtualizaTipoLiquidacao(db::Database &db, RecebimentoParcela &r);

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
// The receivable document types in code order, and the one selected first: "PD" (the first
// type when the company has none).
QStringList CarregaTiposDocumento(db::Database &db, int company, int *selecionado = nullptr);

// A title instalment typed into a collection route window.
struct TituloRomaneio {
    int filial = 0;
    QString tipo; // "PD", "NF"
    int numero = 0;
    QString serie;
    int parcela = 1;
};

// What AdicionaTituloRomaneioCobranca found of the title: the customer's trade name (the
// consumer's name of a title without customer) and the instalment value.
struct ClienteTituloRomaneio {
    QString nome;
    double valor = 0;
};

// Checks a title before it enters a collection route, showing each refusal (kind "I"): a
// settled instalment, a forecast title, a title not in the receivables. An order that was
// invoiced becomes its invoice in `titulo` ("Pedido vinculado à Nf: …") and is refused, so that
// the caller checks the invoice. In mode "S" an empty `recebimentos` gets the receipt row of the
// title ("LIQ.TOT"). Returns false on a refusal.
bool AdicionaTituloRomaneioCobranca(db::Database &db, int company, TituloRomaneio &titulo,
                                    const QString &modo, ClienteTituloRomaneio &cliente,
                                    QList<RecebimentoParcela> *recebimentos = nullptr);

} // namespace tarvo::receivables
