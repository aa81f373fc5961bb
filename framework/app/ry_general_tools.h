#pragma once

// Rights and configuration questions asked on a given connection (the login asks them on a
// short-lived one, the windows on the main one). Every value is a bound parameter.

#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::app {

class TRyGeneralTools {
public:
    TRyGeneralTools() = delete;

    // ID_AUTENTICACAO_CLI of the company's PDAS_CONFIG row in the clear; empty when there is no
    // row or the column is null. A value kept in the clear by older versions is sealed in place.
    static void GetClientAuthenticationId(db::Database &connection, int company, QString &id);

    // Whether the user holds, in the company, the catalogue routine (system, menu, item) whose
    // TMENU row has that ROTINA_VISIVEL and PRODUTO.
    static bool UserHasMenuAccess(db::Database &connection, int company, int user,
                                  const QString &system, const QString &visible, int product,
                                  int menu, int item);

    // Whether the user holds a TUSUARIOS_MENU row of the company for the system (trimmed),
    // menu and item.
    static bool UserHasMenuItem(db::Database &connection, int company, int user, int menu, int item,
                                const QString &system);
};

} // namespace tarvo::app
