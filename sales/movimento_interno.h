#pragma once

// Internal movements: goods taken out of stock at cost for a pseudo-customer (own use, losses,
// gifts), each stored as a finalised sales order with the receivable and payables its customer
// register asks for. The save, the checks before it, the reopening and the 79-column text print.
//
// The save reads the header and item buffers of the sales data module (Tdm_venda.tbPedido and
// tbPed_item) and writes each movement in one transaction of its own: a failure rolls that
// movement back whole and stops the save, the movements committed before it stay. Questions and
// messages reach the window through hooks, asked outside any transaction.

#include <QList>
#include <QString>

#include <functional>

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

namespace tarvo::report {
class TextPrint;
}

namespace tarvo::sales {

// The window's side of the save. A hook left empty answers No / does nothing.
struct DialogosMovimentoInterno {
    // "Inclui contas a receber?" (title "ATENÇÃO", Yes/No): the customer's term code is 0.
    std::function<bool()> incluiContasReceber;
    // "Deseja Imprimir movimento interno?" (Yes preselected), when IMP_MOVTO_INTERNO is "S".
    std::function<bool()> desejaImprimir;
    // Prints movement N (Impr_pedido with the order printer path).
    std::function<void(int numero)> imprime;
    // Information message (kind "I"): "Número do Movimento -> N".
    std::function<void(const QString &texto)> informa;
};

struct ResultadoMovimentoInterno {
    QList<int> numeros; // the movements committed, in order
    QString erro;       // the failed step's message; empty when everything was written
    bool ok() const { return erro.isEmpty(); }
};

// True when the company's PV_PEDIDO row of `filial` and `numero` is finalised ("F").
bool MovimentoJaFinalizado(db::Database &db, int company, int filial, int numero);

// The checks before the save, on the header buffer: the refusal text ("Não é permitido
// finalizar um Pedido Rascunho AFV!", "Pedido já finalizado, por favor verifique!",
// "Tipo de Movimento não cadastrado para Movimento Interno.") or empty when it may be saved.
QString VerificaFinalizacaoMovimentoInterno(db::Database &db, const db::Dataset &pedido,
                                            int filial);

// Saves the movement of the buffers as finalised. `pedido`'s COD_PED 0 (or null) is a new
// movement: one movement per QTD_ITEM_PED items (every item alone when it is 0), each with a
// new number, last prices recorded. Otherwise the stored movement of that number is rewritten
// with the items renumbered; one finalised meanwhile (by another workstation) is refused with
// "Pedido já finalizado, por favor verifique!" and nothing written. The buffers are only read;
// the caller discards them afterwards.
ResultadoMovimentoInterno GravaMovimentoInterno(db::Database &db, db::Dataset &pedido,
                                                db::Dataset &itens,
                                                const DialogosMovimentoInterno &dialogos);

// Reopens the company's finalised movement N in one transaction: its receivable "PD" title and
// instalments, its discount payable "PV" and its expense payable "DP" (DOC = N) are removed, it
// goes back to "A" and each item returns to the branch it left. False with the message when
// refused ("Titulo ja teve baixa não poder ser modificado" for a paid instalment); database
// failures raise.
bool ReabreMovimentoInterno(db::Database &db, int company, int numero, QString &mensagem);

// The text print of the company's movement N: two copies and a form-feed line.
report::TextPrint MontaImpressaoMovimentoInterno(db::Database &db, int company, int numero);

// Prints movement N to the order printer path (Tdm_kelm::PrinterPath()); raises with the
// output's error when the path cannot be written.
void Impr_pedido(db::Database &db, int company, int numero, const QString &printerPath);

} // namespace tarvo::sales
