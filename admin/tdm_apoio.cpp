/*
 * Reads the stored commands by name and runs one through the stored SELECT runner, while a
 * file-level pointer gives access to the program's single module.
 */
#include "admin/tdm_apoio.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/module_holder.h"
#include "framework/db/stored_select.h"

namespace tarvo::admin {

namespace {

Tdm_apoio *programa = nullptr;

} // namespace

QStringList Tdm_apoio::NomesComandos() const
{
    QStringList nomes;
    QSqlQuery q = db_.exec(QStringLiteral("SELECT NOME_AMIG FROM AP_INSSQL ORDER BY NOME_AMIG"));
    while (q.next())
        nomes << q.value(0).toString();
    return nomes;
}

QString Tdm_apoio::TextoComando(const QString &nome) const
{
    const QVariant texto =
        db_.scalar(QStringLiteral("SELECT INS_SQL FROM AP_INSSQL WHERE NOME_AMIG = ?"), {nome});
    // An invalid variant means no such command; a stored null that arrives as a valid variant
    // passes as empty text.
    if (!texto.isValid())
        throw Error(QStringLiteral("Comando não encontrado: %1").arg(nome));
    return texto.toString();
}

db::RowSet Tdm_apoio::CarregaComando(const QString &nome) const
{
    // The lookup comes first, so an unknown name throws before anything runs.
    return db::runStoredSelect(db_, TextoComando(nome), {}, kLimiteLinhasApoio);
}

Tdm_apoio &CriaDmApoio(db::Database &connection, QObject &owner)
{
    return db::criaModulo<Tdm_apoio>(connection, owner, QStringLiteral("dm_apoio"), &programa);
}

Tdm_apoio *DmApoio()
{
    return programa;
}

} // namespace tarvo::admin
