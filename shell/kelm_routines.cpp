#include "shell/kelm_routines.h"

#include "framework/app/menu_catalogue.h"
#include "framework/app/rights.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/row_set.h"
#include "framework/db/transaction.h"

#include <QSqlQuery>

namespace tarvo::shell {

namespace {

// Company 0 is refused.
void requireCompany(int company)
{
    if (company <= 0)
        throw Error(QStringLiteral("Informe a empresa."));
}

void requireUserCode(int user, const QString &what)
{
    if (user <= 0)
        throw Error(QStringLiteral("Informe o %1.").arg(what));
}

void requireUser(db::Database &db, int company, int user, const QString &what)
{
    if (db.scalar(QStringLiteral("SELECT 1 FROM TUSUARIOS WHERE COD_EMPRESA = ? AND COD_USER = ?"),
                  {company, user})
            .isNull())
        throw Error(
            QStringLiteral("%1 %2 não encontrado na empresa %3.").arg(what).arg(user).arg(company));
}

void requireAdministrator(db::Database &db, int company, std::optional<int> acting)
{
    if (!acting)
        throw Error(QStringLiteral("Informe o usuário que concede ou retira o acesso."));
    app::exigeAdministrador(db, company, *acting);
}

} // namespace

db::RowSet SP_ERP_CONS_EMPRESA(db::Database &db, int PCOD_EMP)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT * FROM TEMPRESA WHERE COD_EMP = ?"), {PCOD_EMP});
    return db::RowSet::fromQuery(q);
}

db::RowSet SP_ERP_CONS_FILIAL(db::Database &db, int PCOD_EMP, int PCOD_DIV)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT * FROM TDIVISAO WHERE COD_EMP = ? AND COD_DIV = ?"),
                          {PCOD_EMP, PCOD_DIV});
    return db::RowSet::fromQuery(q);
}

void SP_ERP_COPIAACESSOUSUARIO(db::Database &db, int PCOD_EMP, int PCOD_USER_DEST,
                               int PCOD_USER_ORIG, std::optional<int> PCOD_USER_ACAO)
{
    const int company = PCOD_EMP;
    requireCompany(company);
    db::Transaction tx(db);
    requireAdministrator(db, company, PCOD_USER_ACAO);
    const int origin = PCOD_USER_ORIG;
    requireUserCode(origin, QStringLiteral("usuário de origem"));
    const int destination = PCOD_USER_DEST;
    requireUserCode(destination, QStringLiteral("usuário de destino"));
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
    tx.commit();
}

void SP_ERP_ACESSO_TOTAL_USUARIO(db::Database &db, int PCOD_EMP, int PCOD_USER,
                                 std::optional<int> PCOD_USER_ACAO)
{
    const int company = PCOD_EMP;
    requireCompany(company);
    db::Transaction tx(db);
    requireAdministrator(db, company, PCOD_USER_ACAO);
    const int user = PCOD_USER;
    requireUserCode(user, QStringLiteral("usuário"));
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
    tx.commit();
}

} // namespace tarvo::shell
