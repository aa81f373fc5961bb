#pragma once

// The receiving branch's stock entry of a transfer between branches: built from the sending
// branch's outgoing invoice (NF_LANC / NF_LANC_ITEM), and deleted again when that invoice is
// cancelled. Both run inside the caller's transaction on the given connection.
//
// SP_ERP_DELETA_CE_MOVIM: deletes the entries of the company's branch so identified (a key left
// empty matches a null column) with their items, and reverses what they put in stock: one opposite movement per item through
// MovimentaEstoque (the fiscal balance too when the entry is in the fiscal book), with a history
// naming the entry. Notes of goods for own use never moved stock and move none.
// SP_ERP_DELETA_CE_MOVIM_NPROC (the same arguments): deletes the unprocessed entries so
// identified (CE_MOVIM_NPROC) with their items; they never moved stock.

#include <QString>
#include <QVariant>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::stock {

// Writes the entry (header, one item and one 'E' physical movement per invoice item) of the
// receiving branch from the invoice `invoice` (COD_LANC) of the sending branch. True when all of
// it is written. On failure: false, `message` says why, and nothing the routine wrote remains
// (its work runs under a savepoint that is rolled back); the caller must then roll back its own
// transaction, which its Transaction scope does when it is left without commit. `entry` holds
// the allocated entry number from the moment it is allocated.
bool GeraEntradaTransferenciaFiliais(db::Database &db, int company, int receivingBranch,
                                     int supplier, int sendingBranch, int invoice,
                                     const QString &cfop, QString &message, int &entry);

// Deletes the entry `entry` of the branch (current company of the application context) and its
// stock effect. An entry no longer there: true, nothing happens. A failure returns false with
// its message (kind "I") for the caller to show once its transaction has closed, leaving that
// transaction usable for its rollback.
bool CancelaEntradaTransferenciaFiliais(db::Database &db, int branch, int entry,
                                        QString &message);

// The seven keys of an entry both deleting routines take.
struct SP_ERP_DELETA_CE_MOVIM_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    std::optional<int> PDOC;
    std::optional<QString> PSERIE;
    std::optional<QString> PESPECIE;
    std::optional<int> PCOD_FORN;
    std::optional<int> PCOD_LANC_ORIG;
};
using SP_ERP_DELETA_CE_MOVIM_NPROC_Args = SP_ERP_DELETA_CE_MOVIM_Args;

void SP_ERP_DELETA_CE_MOVIM(db::Database &db, const SP_ERP_DELETA_CE_MOVIM_Args &args);
void SP_ERP_DELETA_CE_MOVIM_NPROC(db::Database &db, const SP_ERP_DELETA_CE_MOVIM_NPROC_Args &args);

// A key read from a row: empty for a null value.
std::optional<int> ChaveInteiraEntrada(const QVariant &value);
std::optional<QString> ChaveTextoEntrada(const QVariant &value);

} // namespace tarvo::stock
