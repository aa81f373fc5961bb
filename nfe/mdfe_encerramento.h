#pragma once

// The closing window's two lists of manifests: those authorised (MDFE_SITUACAO 6 or 9) and those
// marked to be closed (7). Moving a manifest from one list to the other is this rule's write.

#include <QList>
#include <QVariant>

namespace tarvo::db {
class Database;
}

namespace tarvo::nfe {

// One load's manifest, by its keys as the lists read them. The series counts: two series of a
// branch may share a number.
struct ManifestoDaCarga {
    QVariant empresa;
    QVariant filial; // MDFE_DIV
    QVariant numero; // MDFE_NUM
    QVariant serie;  // MDFE_SERIE
};

// Marks the manifests to be closed (7, from 6 or 9) or takes them back to the authorised list
// (6, from 7), all in one transaction. A manifest another desk moved on in the meantime keeps
// its situation. The number of manifests moved; throws Error on any other situation.
int MudaSituacaoEncerramentoMDFe(db::Database &db, const QList<ManifestoDaCarga> &manifestos,
                                 int situacao);

} // namespace tarvo::nfe
