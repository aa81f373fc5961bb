#pragma once

// The batches of a received item (TfrmLoteValidade's work without its widgets): opening for an
// item with a linked product, adding and removing batches, the expiry date proposed from the
// manufacturing date, and the checks of "Fechar". Dates are checked against the workstation's
// date, passed in.

#include "receipt/entrada/nfe_entrada.h"

#include <QDate>
#include <QList>
#include <optional>

namespace tarvo::receipt {

class LotesValidadeItem {
public:
    // btnLoteValidadeClick: the refusal's text for an item without a linked product.
    static std::optional<QString> RecusaAbertura(const ItemXMLEntrada &item);

    LotesValidadeItem(NFeEntrada &recebimento, int indiceItem);

    // The indices in cdsLoteValidade of the item's batches, in order.
    QList<int> lotes() const;
    LoteValidadeEntrada &lote(int posicao);

    // "Adicionar": a batch of the item's linked quantity.
    void Adiciona();
    // Typing in a batch: a manufacturing date without expiry proposes 90 days later.
    static void CompletaValidade(LoteValidadeEntrada &lote);
    // "Remover" after the clerk's yes: false (told) when the batch has issues.
    bool Remove(int posicao);
    // "Fechar": true when the window may close; otherwise the first failure was told (kind
    // "E") and its batch's position is in `loteComFalha` (-1 for the sum).
    bool PodeFechar(const QDate &hoje);
    int loteComFalha = -1;

    // The save's step for this item: each of its batches written under unprocessed entry
    // `lanc` of the receipt's branch through SP_ERP_INSERE_LOTEVALIDADE_NPROC, each with the
    // next key of CE_LOTEVALIDADE_NPROC. Runs in the caller's transaction (throws outside one),
    // so a save rolled back leaves neither rows nor keys taken.
    void Grava(int lanc) const;

private:
    const ItemXMLEntrada &item() const { return r_.cdsdtsXMLEntradaItens.at(indice_); }
    NFeEntrada &r_;
    int indice_;
};

} // namespace tarvo::receipt
