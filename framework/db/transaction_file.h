#pragma once

// A file that belongs to a database change (a bank remittance, a bureau file): written under a
// temporary name beside its final one, renamed to the final name when the outermost
// transaction commits, deleted when it rolls back. Nobody ever sees half a file, nor a file
// whose rows were undone.
//
//     Transaction tx(db);
//     const QString temp = arquivoDaTransacao(db, "/rem/CB011201.REM");
//     … rows …, the writer writes `temp` …
//     tx.commit(); // "/rem/CB011201.REM" appears now
//
// A rename that fails after the commit is thrown by commit() as "ERRO ao gravar o arquivo …":
// the rows stay, the file stays under its temporary name for the user to recover.

#include <QByteArray>
#include <QString>

namespace tarvo::db {

class Database;

// The temporary path to write `finalPath` under; requires an open transaction. An existing
// final file is replaced at the commit.
QString arquivoDaTransacao(Database &db, const QString &finalPath);

// Writes `content` whole under the temporary name now; the same commit and rollback rules.
void gravaArquivoDaTransacao(Database &db, const QString &finalPath, const QByteArray &content);

// For a writer that names its own files (a bank component writing into a folder): a hidden
// temporary folder inside `finalDir` to write into; at the commit every file in it moves into
// `finalDir` (replacing one of the same name), at the rollback it is deleted with its files.
QString pastaDaTransacao(Database &db, const QString &finalDir);

// An existing file that takes a new name when the outermost transaction commits (a captured
// bank return); on a rollback it keeps its name. A failed rename is thrown by commit().
void renomeiaArquivoNaTransacao(Database &db, const QString &atual, const QString &novo);

} // namespace tarvo::db
