#include "framework/app/ry_general_tools.h"

#include "framework/app/menu_catalogue.h"
#include "framework/db/database.h"

namespace tarvo::app {

void TRyGeneralTools::GetClientAuthenticationId(db::Database &connection, int company, QString &id)
{
    const QVariant value = connection.scalar(
        QStringLiteral("SELECT ID_AUTENTICACAO_CLI FROM PDAS_CONFIG WHERE COD_EMP = ?"), {company});
    id = value.isNull() ? QString() : value.toString();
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
