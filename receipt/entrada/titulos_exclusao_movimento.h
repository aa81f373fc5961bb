#pragma once

// What a keyed stock movement's save wrote in the payables and receivables, found again for the
// movement's deletion: a supplier movement's payable title (CP_TITULOS, number LANC, type "NF"
// or "PD") with its instalments; a customer movement's sales-return credit, the receivable
// (CR_TITULO whose OBS is "MOVIM ENTRADA LANC n") with its instalments, and the reversal sales
// order (PV_PEDIDO whose OBS is " MOVIM ENTRADA LANC n") with its items. Each runs inside the
// caller's transaction; children are deleted before their parents.

#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::receipt {

struct TitulosMovimento {
    int empresa = 0;
    int lanc = 0;
    int parceiro = 0; // COD_FORN of the movement: the supplier, or the customer
    QString tipo;     // TIPO of the movement: '1' fiscal note, '2' internal movement
    bool cliente = false;
};

// Locks the title rows and their instalments until the caller's transaction ends, so that a
// settlement on another workstation waits for the deletion or is seen by it.
void TravaTitulosMovimento(db::Database &db, const TitulosMovimento &t);

// Deletes the payable title and its instalments.
void ExcluiTituloPagarMovimento(db::Database &db, const TitulosMovimento &t);

// Deletes the receivable with its instalments and the reversal order with its items.
void ExcluiCreditoDevolucaoMovimento(db::Database &db, const TitulosMovimento &t);

} // namespace tarvo::receipt
