#pragma once

// The invoice of a transfer between branches and the undoing of a transfer. The transfer's sales
// order (origin branch, to the customer that stands for the destination) becomes a numbered
// invoice; when that invoice is cancelled or its number voided, the destination's entry, the
// order, the stock of both branches and the transfer's records are undone.
//
// Every routine joins the caller's open transaction (or runs in one of its own) and works under
// a savepoint: a failure undoes only what the routine wrote and never ends a transaction it did
// not begin, so the caller rolls back its own.

#include <QDate>
#include <QDateTime>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::sales {

// The row of the list of orders to invoice that the transfer's order makes.
struct PedidoTransferenciaNF {
    int Cod_Ped = 0;
    int Cod_Cli = 0;
    QString Nome_Fantasia;
    QDate Data;
    double Vlr_Pedido = 0;
    int Cod_Emp = 0;
    int Filial = 0;       // the invoicing branch
    int FilialPedido = 0; // the order's branch
    int COD_PAGTO = 0;
    QString Cidade;
    QString Estado;
    int TipoInt = 0;
    int Tipo_Movto = 0;
    int Cod_Trat_Fisc = 0;
    QString Desconto = QStringLiteral("N");
    int SEQ = 1;
    double PERC_DESC_TOTAL = 0;
    int COD_VEND = 0;
    QString ATEND_INTERNO; // the order's FLAG
};

// Reads the company's order `pedido` with its customer's fantasy name and city into `linha`.
// No order: false with "Não foi possível encontrar o pedido de venda para a geração da NFe!";
// a failing query: false with the database's text.
bool CarregaPedidoTransferenciaParaNF(db::Database &db, int empresa, int filialNF, int pedido,
                                      PedidoTransferenciaNF &linha, QString &mensagem,
                                      int tratamento);

// Invoices the transfer order `pedido` of the origin branch at `filialNF` (a branch-transfer
// invoice) and numbers it: NF_CFG_P.NF of the invoicing branch is advanced by one locked update,
// so two workstations never take the same number; the invoice's DT_HR_EMISSAO, DT_EMISSAO and
// DT_SAIDA are the server's. `dataHora` is the order date the invoice is made with. True with
// `codLanc` and `numeroNF` set; false with the reason in `mensagem` and nothing of the invoice
// written. Shows no message except the tax-line check's own.
bool GeraNFePedidoTransferencia(db::Database &db, int empresa, int filialNF, int filialOrigem,
                                int pedido, int cliente, int transportadora, int tratamento,
                                const QString &cfop, const QDateTime &dataHora, QString &mensagem,
                                int &codLanc, int &numeroNF);

// Steps 7 to 10 of GeraNFePedidoTransferencia, for its invoice `codLanc`: takes the next number
// of the invoicing branch (one locked update of NF_CFG_P.NF inside the transaction) and writes
// it, with the series and the server's date and time, into the invoice and the order.
bool NumeraNFTransferencia(db::Database &db, int empresa, int filialNF, int filialOrigem,
                           int pedido, int codLanc, QString &mensagem, int &numeroNF);

// The transfer (COD_TRANS) the invoice `codLanc` of the branch belongs to in `codTrans`, 0 when
// none. A failing query shows "Erro ao realizar validação de Nota de Transferência entre
// Filiais! Msg.: …" and returns false: the caller stops.
bool RetornaTransferenciaDaNF(db::Database &db, int empresa, int filial, int codLanc,
                              int &codTrans);

// Undoes the transfer `codTrans` of the current company: cancels its order, puts the goods back
// at the origin, cancels the destination's entry (which takes out of the destination what the
// entry put in) and deletes the transfer's records. A failing step shows its message (kind "I"),
// undoes what the routine did and returns false.
bool CancelaDocumentosTransferencia(db::Database &db, int codTrans);

// The question asked before the destination's entry of a transfer invoice is reversed.
QString TextoConfirmacaoEstornoTransferencia();

// Whether the transfer invoice `codLanc` (number `nf`, series and species, whose supplier is
// the invoice's customer) has a destination entry, processed or not. Throws Error with the
// reversal's message when it cannot be read.
bool ExisteEntradaNFTransferencia(db::Database &db, int codLanc, int filialDestino, int empresa,
                                  int nf, const QString &serie, int cliente,
                                  const QString &especie);

// Reverses that entry, the question already answered Yes: a processed entry has its stock and
// titles reversed (EstornaEstoqueTitulosEntrada) and is deleted; an unprocessed one is deleted
// (SP_ERP_DELETA_CE_MOVIM_NPROC). Asks and shows nothing, so it runs inside the caller's
// transaction. `operacao` names the caller's process ("Cancelamento", "Inutilização"). True
// when an entry was reversed, false when there was none; throws Error with the message when
// the reversal failed (nothing of it done).
bool EstornaEntradaNFTransferenciaConfirmada(db::Database &db, int codLanc, int filialDestino,
                                             int empresa, int nf, const QString &serie,
                                             int cliente, const QString &especie,
                                             const QString &operacao);

// The same for a caller without an open transaction: asks the question, reverses and tells.
// True when the caller must stop: the user declined, or the reversal failed (its message
// shown). False when the entry was reversed or there was none.
bool EstornaEntradaNFTransferencia(db::Database &db, int codLanc, int filialDestino, int empresa,
                                   int nf, const QString &serie, int cliente,
                                   const QString &especie, const QString &operacao);

// Reverses the processed entry so identified: its titles first, the payable title of the entry
// (for a customer entry, FLAG 'C', the receivable titles and the orders its save wrote, found by
// LANC_MOVIM_ENTRADA) with their instalments and items; then SP_ERP_DELETA_CE_MOVIM takes back
// what the entry put in stock and deletes it. Throws Error with the failing step's text; the
// caller undoes its work.
void EstornaEstoqueTitulosEntrada(db::Database &db, int codLanc, int filialDestino, int empresa,
                                  int nf, const QString &serie, int cliente, const QString &especie,
                                  const QString &operacao);

} // namespace tarvo::sales
