#include "shell/kelm_routines.h"

#include "framework/app/menu_catalogue.h"
#include "framework/app/rights.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/routines.h"

#include <QSqlQuery>

namespace tarvo::shell {

namespace {

using T = QMetaType::Type;

// The company of the call; company 0 or none is refused.
int companyOf(db::RoutineContext &call, const QString &parameter)
{
    bool ok = false;
    const int company = call.param(parameter).toInt(&ok);
    if (!ok || company <= 0)
        throw Error(QStringLiteral("Informe a empresa."));
    return company;
}

// A user code, which callers may pass as text.
int userOf(db::RoutineContext &call, const QString &parameter, const QString &what)
{
    bool ok = false;
    const int user = call.param(parameter).toString().trimmed().toInt(&ok);
    if (!ok || user <= 0)
        throw Error(QStringLiteral("Informe o %1.").arg(what));
    return user;
}

void requireUser(db::Database &db, int company, int user, const QString &what)
{
    if (db.scalar(QStringLiteral("SELECT 1 FROM TUSUARIOS WHERE COD_EMPRESA = ? AND COD_USER = ?"),
                  {company, user})
            .isNull())
        throw Error(
            QStringLiteral("%1 %2 não encontrado na empresa %3.").arg(what).arg(user).arg(company));
}

void requireAdministrator(db::RoutineContext &call, int company)
{
    const QVariant acting = call.param(QStringLiteral("@PCOD_USER_ACAO"));
    if (acting.isNull())
        throw Error(QStringLiteral("Informe o usuário que concede ou retira o acesso."));
    app::exigeAdministrador(call.db(), company, acting.toInt());
}

void companyRow(db::RoutineContext &call)
{
    QSqlQuery q = call.db().exec(QStringLiteral("SELECT * FROM TEMPRESA WHERE COD_EMP = ?"),
                                 {call.param(QStringLiteral("@PCOD_EMP")).toInt()});
    call.addResultSet(db::RowSet::fromQuery(q));
    call.setReturnValue(0);
}

void branchRow(db::RoutineContext &call)
{
    QSqlQuery q =
        call.db().exec(QStringLiteral("SELECT * FROM TDIVISAO WHERE COD_EMP = ? AND COD_DIV = ?"),
                       {call.param(QStringLiteral("@PCOD_EMP")).toInt(),
                        call.param(QStringLiteral("@PCOD_DIV")).toInt()});
    call.addResultSet(db::RowSet::fromQuery(q));
    call.setReturnValue(0);
}

void copyUserAccess(db::RoutineContext &call)
{
    const int company = companyOf(call, QStringLiteral("@PCOD_EMP"));
    requireAdministrator(call, company);
    const int origin =
        userOf(call, QStringLiteral("@PCOD_USER_ORIG"), QStringLiteral("usuário de origem"));
    const int destination =
        userOf(call, QStringLiteral("@PCOD_USER_DEST"), QStringLiteral("usuário de destino"));
    db::Database &db = call.db();
    requireUser(db, company, origin, QStringLiteral("Usuário de origem"));
    requireUser(db, company, destination, QStringLiteral("Usuário de destino"));
    if (origin != destination) {
        db.exec(QStringLiteral("DELETE FROM TUSUARIOS_MENU WHERE COD_EMPRESA = ? AND COD_USER = ?"),
                {company, destination});
        db.exec(QStringLiteral(
                    "INSERT INTO TUSUARIOS_MENU "
                    "(COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, INCLUIR, ALTERAR, EXCLUIR) "
                    "SELECT COD_EMPRESA, ?, SISTEMA, MENU, ITEM, INCLUIR, ALTERAR, EXCLUIR "
                    "FROM TUSUARIOS_MENU WHERE COD_EMPRESA = ? AND COD_USER = ?"),
                {destination, company, origin});
    }
    call.setReturnValue(0);
}

void grantEveryRoutine(db::RoutineContext &call)
{
    const int company = companyOf(call, QStringLiteral("@PCOD_EMP"));
    requireAdministrator(call, company);
    const int user = userOf(call, QStringLiteral("@PCOD_USER"), QStringLiteral("usuário"));
    db::Database &db = call.db();
    requireUser(db, company, user, QStringLiteral("Usuário"));
    // Catalogue texts compare without regard to case, as the catalogue's users write them.
    const app::MenuRoutine admin = app::administratorRight();
    const QString notAdministrator =
        QStringLiteral("NOT (UPPER(M.SISTEMA) = UPPER(?) AND M.MENU = ? AND M.ITEM = ?)");
    db.exec(
        QStringLiteral("UPDATE TUSUARIOS_MENU SET INCLUIR = 'S', ALTERAR = 'S', EXCLUIR = 'S' "
                       "WHERE COD_EMPRESA = ? AND COD_USER = ? AND EXISTS (SELECT 1 FROM TMENU M "
                       "WHERE UPPER(M.SISTEMA) = UPPER(TUSUARIOS_MENU.SISTEMA) AND M.MENU = "
                       "TUSUARIOS_MENU.MENU "
                       "AND M.ITEM = TUSUARIOS_MENU.ITEM AND ") +
            notAdministrator + QLatin1Char(')'),
        {company, user, admin.system, admin.menu, admin.item});
    db.exec(QStringLiteral(
                "INSERT INTO TUSUARIOS_MENU "
                "(COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, INCLUIR, ALTERAR, EXCLUIR) "
                "SELECT ?, ?, M.SISTEMA, M.MENU, M.ITEM, 'S', 'S', 'S' FROM TMENU M "
                "WHERE NOT EXISTS (SELECT 1 FROM TUSUARIOS_MENU U WHERE U.COD_EMPRESA = ? "
                "AND U.COD_USER = ? AND UPPER(U.SISTEMA) = UPPER(M.SISTEMA) AND U.MENU = M.MENU "
                "AND U.ITEM = M.ITEM) AND ") +
                notAdministrator,
            {company, user, company, user, admin.system, admin.menu, admin.item});
    call.setReturnValue(0);
}

} // namespace

void registerKelmRoutines()
{
    db::registerRoutine({QStringLiteral("SP_ERP_CONS_EMPRESA"),
                         {{QStringLiteral("@PCOD_EMP"), T::Int}},
                         companyRow});
    db::registerRoutine(
        {QStringLiteral("SP_ERP_CONS_FILIAL"),
         {{QStringLiteral("@PCOD_EMP"), T::Int}, {QStringLiteral("@PCOD_DIV"), T::Int}},
         branchRow});
    db::registerRoutine({QStringLiteral("SP_ERP_COPIAACESSOUSUARIO"),
                         {{QStringLiteral("@PCOD_EMP"), T::Int},
                          {QStringLiteral("@PCOD_USER_DEST"), T::QString},
                          {QStringLiteral("@PCOD_USER_ORIG"), T::QString},
                          {QStringLiteral("@PCOD_USER_ACAO"), T::Int}},
                         copyUserAccess});
    db::registerRoutine({QStringLiteral("SP_ERP_ACESSO_TOTAL_USUARIO"),
                         {{QStringLiteral("@PCOD_EMP"), T::Int},
                          {QStringLiteral("@PCOD_USER"), T::Int},
                          {QStringLiteral("@PCOD_USER_ACAO"), T::Int}},
                         grantEveryRoutine});
}

} // namespace tarvo::shell
