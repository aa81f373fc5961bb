#pragma once

// Table and view names that reach SQL text from data, such as a branch's correction table named
// by a stored row: a name becomes SQL text only when it fits a fixed pattern of its kind, is
// present in the database's catalogue (unless the statement creates it), and is quoted. Values
// are never passed this way; they stay bound parameters.
//
//     const QString t = db::checkedIdentifier(db, name, padraoTabelaCorrecao());
//     db.exec(QStringLiteral("DELETE FROM %1 WHERE CODIGO_PRODUTO = ?").arg(t), {produto});

#include <QRegularExpression>
#include <QString>

namespace tarvo::db {

class Database;

// Whether the name fits the pattern as a whole (upper-case letters, digits and underscores
// only, whatever the pattern allows).
bool identifierFits(const QString &name, const QRegularExpression &pattern);

// Whether a table or view of that name (case ignored) exists in the connection's database.
bool catalogueHasObject(Database &db, const QString &name);

// The name quoted as the engine keeps names written without quotes, for the statement that
// creates the object. Throws tarvo::Error "Nome de objeto inválido para o banco de dados: X"
// before any statement runs when it does not fit the pattern.
QString quotedNewIdentifier(const Database &db, const QString &name,
                            const QRegularExpression &pattern);

// The same for an object that must exist; throws tarvo::Error "Objeto X não encontrado no banco
// de dados." when the catalogue does not hold it.
QString checkedIdentifier(Database &db, const QString &name, const QRegularExpression &pattern);

} // namespace tarvo::db
