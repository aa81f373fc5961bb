#pragma once

// The one allocator of invoice numbers. Every road that numbers an invoice of a branch (the
// release run, the form print, branch transfers) takes the next number here: the branch's
// NF_CFG_P row is locked in the caller's transaction, so a second workstation numbering the
// same branch waits until this invoice is committed or rolled back and then counts on from
// what was stored. The unique index NF_LANC_NUMERO (NF, SERIE, COD_DIV, COD_EMP) stands
// behind it and refuses a number given twice in a series.

#include <QString>
#include <QVariantMap>

namespace tarvo::db {
class Database;
}

namespace tarvo::invoicing {

struct NumeroNFReservado {
    int empresa = 0;
    int filial = 0;
    int numero = 0;            // the counter plus one
    bool contingencia = false; // counted on NF_SCAN
    QString serie;             // the series of the branch's row, trimmed
    // The branch's NF_CFG_P row as read under the lock; keys are the upper-case columns.
    QVariantMap configuracao;
};

// Locks the branch's NF_CFG_P row and gives its next number: NF + 1, or NF_SCAN + 1 when
// `usaContingencia` and the branch issues in contingency (HAB_EMISSAO_SCAN 'S'), past any range
// of the series voided or being voided. Throws Error
// outside a transaction, and when the branch has no row.
NumeroNFReservado ReservaNumeroNF(db::Database &db, int empresa, int filial,
                                  bool usaContingencia = false);

// Whether an invoice of the branch already holds the number in the series.
bool NumeroNFCadastrado(db::Database &db, const NumeroNFReservado &reserva, const QString &serie);

// The two checks of the reserved number in one statement, under the counter's lock: whether an
// invoice of the branch holds it in the series (as NumeroNFCadastrado), and whether a title of
// type NF of the branch does (as RecusaTituloNFExistente, series trimmed).
struct NumeroNFOcupado {
    bool porNota = false;
    bool porTitulo = false;
};
NumeroNFOcupado NumeroNFOcupadoNaSerie(db::Database &db, const NumeroNFReservado &reserva,
                                       const QString &serie);

// Stores the number given as the branch's last (NF, or NF_SCAN in contingency).
void GravaNumeroNF(db::Database &db, const NumeroNFReservado &reserva);

} // namespace tarvo::invoicing
