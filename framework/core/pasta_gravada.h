#pragma once

// Folders kept in settings and tables as the program always kept them: typed on Windows
// ("\\servidor\\afv\\", "PDAS\\001\\"), often ending in a separator, sometimes with "/". Here
// either separator separates, a relative folder lies under the program's home folder, and a
// folder of another system (a drive letter, a network share) is refused naming its setting, so
// nothing is ever written to a folder named "C:" beside the program. Names inside a folder are
// matched without regard to case, as Windows matched them ("PED_SYNC.pdb" and
// "PED_SYNC_ITEM.PDB" beside each other).

#include <QString>
#include <QStringList>

namespace tarvo {

// Position of the last separator ("\" or "/") of a path; -1 when it has none.
qsizetype UltimoSeparador(const QString &caminho);

// The stored folder as a folder of this system, without a trailing separator; "" when the
// value is blank. Throws Error naming `ajuste` (the setting or column) for a drive letter or a
// network share.
QString PastaGravada(const QString &gravada, const QString &ajuste);

// Whether the stored folder is set, of this system and exists.
bool PastaGravadaExiste(const QString &gravada);

// The path of `nome` (which may carry subfolders, with either separator) inside the stored
// folder. When a file or folder of that name exists in another case, its path. Throws as
// PastaGravada.
QString CaminhoPastaGravada(const QString &gravada, const QString &nome, const QString &ajuste);

// The path of the name inside an existing folder of this system, matched without regard to case;
// the name as given when none matches.
QString NomeSemCaixa(const QString &pasta, const QString &nome);

} // namespace tarvo
