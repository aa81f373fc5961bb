#pragma once

// The file steps of the NF-e road: documents and batches pass from one name to the next in the
// branch's folders, and the folder and the file name are the state. These helpers list, read,
// write and move them so that a file is either whole under its name or absent, and signed
// documents keep their bytes exactly (never transcoded or re-serialised).
//
// Every function throws tarvo::Error with a Portuguese message naming the file on failure.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tarvo::nfe {

// A folder parameter ready to have names appended: trimmed, "\" → "/", ending with "/".
// Empty stays empty.
QString NormalizaPastaNFe(const QString &pasta);

// Bare names of the folder's ordinary files matching the mask ("NFEPENDE_*.*"), matched
// case-insensitively and sorted by name; the current folder is never changed. Hidden files
// (the temporary files of GravaArquivoNFe) are never listed. An empty list when nothing matches
// or the folder does not exist; throws when the folder text is empty, so that an unset
// parameter never lists the program's own folder.
QStringList ListaArquivosNFe(const QString &pasta, const QString &mascara);

// The file's bytes as they are.
QByteArray LeArquivoNFe(const QString &caminho);

// Writes the bytes under a hidden temporary name in the same folder and renames it over
// `caminho` once complete and flushed, so that readers see the old file or the whole new one.
void GravaArquivoNFe(const QString &caminho, const QByteArray &bytes);

enum class Colisao {
    Recusa,   // the destination exists: throw, nothing moves
    Substitui // the destination is replaced in one step
};

// Renames within a file system. The source must exist.
void MoveArquivoNFe(const QString &origem, const QString &destino,
                    Colisao colisao = Colisao::Recusa);

// Copies the bytes exactly (through GravaArquivoNFe), refusing an existing destination.
void CopiaArquivoNFe(const QString &origem, const QString &destino);

// Deletes the file; a file already gone is not a failure.
void ApagaArquivoNFe(const QString &caminho);

// Makes the file's bytes durable, or a folder's names (what was created or renamed in it).
void SincronizaArquivoNFe(const QString &caminho);

// True when a file of the folder matches the mask (as ListaArquivosNFe matches it).
bool ExisteArquivoNFe(const QString &pasta, const QString &mascara);

} // namespace tarvo::nfe
