#pragma once

// Whole-list tools of the sales menu: copying one price list into another and moving the
// customers of one list to another, as server routines and the calls the windows make.
//
// SP_ERP_COPIALISTAPRECO (@PCOD_EMP, @PCOD_LSTPRC_DEST, @PCOD_LSTPRC_ORIG): the destination
// list of the company takes the origin's items (VD_LISTAPRECO_ITEM, every column) and quantity
// ranges (VD_LISTAPRECO_ITEMQTD, with new SEQ numbers) in place of its own; its header
// (VD_LISTAPRECO) stays as it was. Both lists must exist in the company and differ. One
// transaction: a failure leaves the destination as it was. Both headers are locked first, so
// two copies touching the same list run one after the other.
//
// SP_ERP_ALTERA_LISTAPRECO_CLIENTE (@PCOD_EMP, @PCOD_LSTPRC_ORIG, @PCOD_LSTPRC_DEST): every
// customer of the company whose COD_LSTPRC is the origin gets the destination, which must
// exist in the company (its header stays locked to the commit). The same list twice moves
// nothing. One transaction.

#include <QString>

#include <functional>

namespace tarvo::db {
class Database;
}

namespace tarvo::pricing {

void registerCopiaListaRoutines();

// "Lista de Origem deve ser diferente da Lista de Destino." + line break + "Operação
// cancelada!" when the two codes are the same (also both empty); empty when they differ.
QString VerificaListasCopia(const QString &origem, const QString &destino);

// Runs SP_ERP_COPIALISTAPRECO; failures are raised (Error) with the routine's text.
void CopiaListaPreco(db::Database &db, int empresa, const QString &destino, const QString &origem);
// Runs SP_ERP_ALTERA_LISTAPRECO_CLIENTE; failures are raised. Returns the customers moved.
int AlteraListaPrecoClientes(db::Database &db, int empresa, const QString &origem,
                             const QString &destino);

// The copy's body. `entreEtapas` runs after the items were replaced and before the ranges
// are (tests force a failure there to see the whole copy undone).
void CopiaItensListaPreco(db::Database &db, int empresa, const QString &destino,
                          const QString &origem, const std::function<void()> &entreEtapas = {});

} // namespace tarvo::pricing
