#pragma once

// The support data module: the support staff's stored commands (AP_INSSQL) by their friendly
// names, and the run of one of them. A stored command runs read-only, as any stored SQL: one
// SELECT (db::runStoredSelect), under a time limit and a row limit.

#include "framework/db/row_set.h"

#include <QString>
#include <QStringList>

class QObject;

namespace tarvo::db {
class Database;
}

namespace tarvo::admin {

inline constexpr int kLimiteLinhasApoio = 10000;

class Tdm_apoio {
public:
    explicit Tdm_apoio(db::Database &connection) : db_(connection) {}
    db::Database &Connection() const { return db_; }

    // adoqryCarregaComandos: every NOME_AMIG, by name.
    QStringList NomesComandos() const;
    // The stored text of one command; throws Error "Comando não encontrado: <nome>" when no row
    // has that name.
    QString TextoComando(const QString &nome) const;
    // adodtsCarregaComandos: the rows of the command of that name, read-only. Throws Error
    // for a command that is not one SELECT and DbError when the server refuses it.
    db::RowSet CarregaComando(const QString &nome) const;

private:
    db::Database &db_;
};

// The program's module, made as a child of `owner`; nullptr while none lives.
Tdm_apoio &CriaDmApoio(db::Database &connection, QObject &owner);
Tdm_apoio *DmApoio();

} // namespace tarvo::admin
