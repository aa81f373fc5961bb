/*
 * Fills the application context with the current company and user, and the user's menu settings
 * and rights. installContextLoader registers a callback; when the context calls it, loadContext
 * compares the request with what is already loaded, opens a connection, reads both records and
 * only then stores them. The readers return plain data and do not touch the shared context, so an
 * error during reading leaves the previous company and user in place.
 */
#include "framework/app/context_loader.h"

#include "framework/app/colour_text.h"
#include "framework/app/menu_catalogue.h"
#include "framework/app/rights.h"
#include "framework/app/ry_general_tools.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/ry_db_tools.h"

#include <QSqlQuery>

namespace tarvo::app {

namespace {

using db::TRyApplicationContext;

// The aliases only name the result columns; values are read by position, so the order of the
// SELECT list must match the indexes below.
db::TRyApplicationContextCompanyData readCompany(db::Database &db, int company)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT COD_EMP AS COD_EMPRESA, RAZAO_SOCIAL,"
                                         " FANTASIA AS NOME_FANTASIA, CAMINHO_IMAGEM_LOGO"
                                         " FROM TEMPRESA WHERE COD_EMP = ?"),
                          {company});
    db::TRyApplicationContextCompanyData data;
    const bool found = q.next(); // a missing row leaves every field empty
    data.companyCode = found ? q.value(0).toInt() : 0;
    data.corporateName = found ? q.value(1).toString() : QString();
    data.tradeName = found ? q.value(2).toString() : QString();
    data.companyLogo = TRyApplicationContext::MakeLogo(found ? q.value(3).toString() : QString());
    data.defaultLogo = TRyApplicationContext::DefaultLogo();
    return data;
}

// SENHA is not selected: only the login reads the password hash.
db::TRyApplicationContextUserData readUser(db::Database &db, int company, int user)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT COD_EMPRESA, COD_USER, NOME, APELIDO, ATIVO,"
                                         " COR_BARRA_SUPERIOR, COR_FONTE_BARRA_SUPERIOR,"
                                         " COALESCE(TIPO_MENU, 1) AS TIPO_MENU,"
                                         " COALESCE(ESTILO_MENU, 15) AS ESTILO_MENU"
                                         " FROM TUSUARIOS WHERE COD_EMPRESA = ? AND COD_USER = ?"),
                          {company, user});
    db::TRyApplicationContextUserData data;
    // Set before the row is looked for, so an unknown user gets them too.
    data.menu.system = sistemaPrincipal();
    data.menu.product = 1;
    if (!q.next()) {
        // Empty record, as an empty result reads: menu type and style of null columns.
        data.menu.menuType = 1;
        // Matches what a null column gives below: COALESCE supplies 15, less one is 14. Change
        // both together.
        data.menu.menuStyle = 14;
        return data;
    }
    data.companyCode = q.value(0).toInt();
    data.userCode = q.value(1).toInt();
    data.name = q.value(2).toString();
    data.nickname = q.value(3).toString();
    // Only an upper-case "S" means active; null or any other text leaves the user inactive.
    data.active = q.value(4).toString() == QLatin1String("S");
    // An empty colour gives 0, but text that is no colour throws ConversionError and stops the
    // whole load.
    data.menu.headerBarColour = colourFromText(q.value(5).toString());
    data.menu.headerBarFontColour = colourFromText(q.value(6).toString());
    data.menu.menuType = quint8(q.value(7).toInt());
    // The column counts styles from 1 and the context from 0, so a stored 15 becomes 14.
    data.menu.menuStyle = quint8(q.value(8).toInt() - 1);
    return data;
}

void loadContext(const ContextConnectionFactory &newConnection, int company, int user, bool force)
{
    db::TRyApplicationContextCompanyData currentCompany;
    db::TRyApplicationContextUserData currentUser;
    TRyApplicationContext::GetCompanyData(currentCompany);
    TRyApplicationContext::GetUserData(currentUser);
    // Asking again for the pair already loaded costs no connection. Pass force after a change to
    // the records or rights, since the codes alone would not show it.
    if (!force && company == currentCompany.companyCode && user == currentUser.userCode)
        return;

    // An empty factory falls back to the standard connection. The pointer owns the connection and
    // closes it on every way out, exceptions included.
    const std::unique_ptr<db::Database> db =
        newConnection ? newConnection() : db::TRyDbTools::NewConnection();
    if (!db)
        throw Error(QStringLiteral("Não foi possível conectar ao banco de dados para carregar "
                                   "a empresa e o usuário."));
    const db::TRyApplicationContextCompanyData companyData = readCompany(*db, company);
    db::TRyApplicationContextUserData userData = readUser(*db, company, user);
    const MenuRoutine mainMenu = mainMenuRight();
    // Rights are asked for with the requested codes, not those in userData, which stay at their
    // defaults when the user row is missing.
    userData.menu.mainMenuRight = TRyGeneralTools::UserHasMenuAccess(
        *db, company, user, mainMenu.system, QStringLiteral("S"), 1, mainMenu.menu, mainMenu.item);
    // The functions once kept for a hidden support account follow the explicit right.
    userData.supportUser = UsuarioEhAdministrador(*db, company, user);

    // Stored last, after every query has succeeded, so the context does not end up with the new
    // company beside the old user because a read failed.
    TRyApplicationContext::SetCompanyData(companyData);
    TRyApplicationContext::SetUserData(userData);
}

} // namespace

void installContextLoader(ContextConnectionFactory newConnection)
{
    // The callback owns the factory, which was moved into it, so it can run long after this
    // function returns. The factory is called anew for each load that is not skipped.
    TRyApplicationContext::SetContextLoader(
        [newConnection = std::move(newConnection)](int company, int user, bool force) {
            loadContext(newConnection, company, user, force);
        });
}

} // namespace tarvo::app
