#pragma once

// The copy of a branch transfer exit that the receiving branch takes in: an unprocessed entry
// (CE_MOVIM_NPROC, ORIGEM 2, DOC the exit's LANC) with one item per item of the exit, written
// through SP_ERP_INCCE_MOVIM_NPROC and SP_ERP_INCCE_MOVIM_ITEM_NPROC. The receiving branch takes
// a copy in when it processes it (FLAG '1').
//
// All join the caller's transaction and raise on a failure.

#include "receipt/entrada/escrita_movimento.h"
#include "stock/entrada_nproc_routines.h"

#include <QString>
#include <QVariantMap>

namespace tarvo::db {
class Database;
}

namespace tarvo::receipt {

// True when a transfer copy of the company's movement `lanc` was taken in. The copies' rows are
// locked until the caller's transaction ends, so the receiving branch cannot take one in
// between this answer and what the caller writes after it; outside a transaction it only
// reads.
bool VerificaIntegracao(db::Database &db, int empresa, int lanc);

// Deletes the transfer copies of the movement `lanc` that were not taken in, with their items
// and batches. A copy taken in stays: its callers refuse before.
void ExcluiMovIntegrado(db::Database &db, int empresa, int lanc);

// The copy's header from the movement's CE_MOVIM record `h` (its receiving branch in
// COD_FIL_DEST), its number and the counterpart CFOP of its transfer CFOP.
stock::SP_ERP_INCCE_MOVIM_NPROC_Args
ParametrosCopiaTransferencia(int empresa, const QVariantMap &h, int lanc,
                             const QString &cfopContrapartida,
                             const OpcoesCabecalhoMovimento &opcoes);
// The copy's item number `item` from the movement's CE_MOVIM_ITEM record; its goods
// go into the physical stock of the receiving branch `filialDestino`.
stock::SP_ERP_INCCE_MOVIM_ITEM_NPROC_Args
ParametrosItemCopiaTransferencia(int empresa, int copia, int item, const QVariant &filialDestino,
                                 const QVariantMap &itemMovimento);

// Writes the copy's header and returns its number.
int GravaCopiaTransferencia(db::Database &db, int empresa, const QVariantMap &h, int lanc,
                            const QString &cfopContrapartida,
                            const OpcoesCabecalhoMovimento &opcoes);
void GravaItemCopiaTransferencia(db::Database &db, int empresa, int copia, int item,
                                 const QVariant &filialDestino, const QVariantMap &itemMovimento);

} // namespace tarvo::receipt
