#pragma once

// The handhelds' place in the company's sales-force structure: the dotted paths of codes from
// the top (PDAS_PDA.COD_TREE), the superiors a level offers and the organogram.

#include <QList>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::salesforce {

// Whether the structure has any level.
bool EstruturaCadastrada(db::Database &db);

// Rewrites the paths of the current company's structured handhelds top-down by level SEQ,
// each from its superior's new path, in one transaction.
void AtualizaArvoreEstrutura(db::Database &db);

// Whether `superior` is the handheld itself or one of its subordinates (through the stored
// superiors of the current company).
bool SuperiorFormaCiclo(db::Database &db, const QString &idPda, const QString &superior);

struct PdaSuperior {
    QString ID_PDA;
    QString MODELO;
};
// The current company's handhelds of the level just above `idEstrutura` (none for the top).
QList<PdaSuperior> SuperioresDoNivel(db::Database &db, int idEstrutura);

struct NoOrganograma {
    QString COD_TREE, NOME, ID_PDA, MODELO, COD_SUPERIOR_ESTREMP, NOME_SUPERIOR;
    int SEQ = 0;
    int ID_ESTRUTURA = 0;
    QString chave() const;         // "ID - MODELO"
    QString chaveSuperior() const; // the parent's key; empty for a root
};
// One node per structured handheld of the current company, ordered by the superior's path.
QList<NoOrganograma> Organograma(db::Database &db);

} // namespace tarvo::salesforce
