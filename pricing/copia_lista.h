#pragma once

// Whole-list tools of the sales menu: copying one price list into another and moving the
// customers of one list to another, as server routines the windows call.

#include <QString>

#include <functional>

namespace tarvo::db {
class Database;
}

namespace tarvo::pricing {

// "Lista de Origem deve ser diferente da Lista de Destino." + line break + "Operação
// cancelada!" when the two codes are the same (also both empty); empty when they differ.
QString VerificaListasCopia(const QString &origem, const QString &destino);

// The destination list PCOD_LSTPRC_DEST of company PCOD_EMP takes the origin
// PCOD_LSTPRC_ORIG's items (VD_LISTAPRECO_ITEM, every column) and quantity ranges
// (VD_LISTAPRECO_ITEMQTD, with new SEQ numbers) in place of its own; its header (VD_LISTAPRECO)
// stays as it was. Both lists must exist in the company and differ (codes trimmed). One
// transaction: a failure leaves the destination as it was, raised (Error) with its text. Both
// headers are locked first, so two copies touching the same list run one after the other.
void SP_ERP_COPIALISTAPRECO(db::Database &db, int PCOD_EMP, const QString &PCOD_LSTPRC_DEST,
                            const QString &PCOD_LSTPRC_ORIG);

struct SP_ERP_ALTERA_LISTAPRECO_CLIENTE_Result {
    int returnValue = 0; // the customers moved
};

// Every customer of company PCOD_EMP whose COD_LSTPRC is PCOD_LSTPRC_ORIG gets PCOD_LSTPRC_DEST,
// which must exist in the company (its header stays locked to the commit). The same list twice
// moves nothing. One transaction; failures are raised.
SP_ERP_ALTERA_LISTAPRECO_CLIENTE_Result
SP_ERP_ALTERA_LISTAPRECO_CLIENTE(db::Database &db, int PCOD_EMP, const QString &PCOD_LSTPRC_ORIG,
                                 const QString &PCOD_LSTPRC_DEST);

// The copy's body. `entreEtapas` runs after the items were replaced and before the ranges
// are (tests force a failure there to see the whole copy undone).
void CopiaItensListaPreco(db::Database &db, int empresa, const QString &destino,
                          const QString &origem, const std::function<void()> &entreEtapas = {});

} // namespace tarvo::pricing
