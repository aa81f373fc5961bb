#include "framework/app/ry_general_tools.h"

#include "framework/app/menu_catalogue.h"
#include "framework/db/database.h"
#include "framework/db/installation_secrets.h"
#include "framework/db/transaction.h"

namespace tarvo::app {

void TRyGeneralTools::GetClientAuthenticationId(db::Database &connection, int company, QString &id)
{
    const QVariant value = connection.scalar(
        QStringLiteral("SELECT ID_AUTENTICACAO_CLI FROM PDAS_CONFIG WHERE COD_EMP = ?"), {company});
    const QString guardado = value.isNull() ? QString() : value.toString();
    if (!SecretStore::isSealed(guardado)) {
        id = guardado;
        return;
    }
    // An identifier, not a password: it names the company at the handheld service and in the
    // files sent to the devices, and its column holds its 8 characters. A value an earlier
    // version sealed is opened and stored in the clear in its place, once.
    id = db::installationSecrets(connection).open(guardado);
    db::Transaction tx(connection);
    connection.exec(QStringLiteral("UPDATE PDAS_CONFIG SET ID_AUTENTICACAO_CLI = ?"
                                   " WHERE COD_EMP = ? AND ID_AUTENTICACAO_CLI = ?"),
                    {id, company, guardado});
    tx.commit();
}

bool TRyGeneralTools::UserHasMenuAccess(db::Database &connection, int company, int user,
                                        const QString &system, const QString &visible, int product,
                                        int menu, int item)
{
    const QString sql =
        QStringLiteral("SELECT 1 FROM TUSUARIOS_MENU UM"
                       " INNER JOIN TMENU M ON M.SISTEMA = UM.SISTEMA AND M.MENU = UM.MENU"
                       " AND M.ITEM = UM.ITEM"
                       " WHERE UM.COD_EMPRESA = ? AND UM.COD_USER = ? AND ") +
        sameTextCondition(QStringLiteral("UM.SISTEMA")) +
        QStringLiteral(" AND M.ROTINA_VISIVEL = ? AND M.PRODUTO = ? AND M.MENU = ?"
                       " AND M.ITEM = ?");
    return !connection.scalar(sql, {company, user, system.trimmed(), visible, product, menu, item})
                .isNull();
}

bool TRyGeneralTools::UserHasMenuItem(db::Database &connection, int company, int user, int menu,
                                      int item, const QString &system)
{
    const QString sql = QStringLiteral("SELECT COD_USER FROM TUSUARIOS_MENU"
                                       " WHERE COD_EMPRESA = ? AND COD_USER = ? AND ") +
                        sameTextCondition(QStringLiteral("SISTEMA")) +
                        QStringLiteral(" AND MENU = ? AND ITEM = ?");
    return !connection.scalar(sql, {company, user, system.trimmed(), menu, item}).isNull();
}

} // namespace tarvo::app
