/*
 * Answers whether a user may act in a menu routine and changes the TUSUARIOS_MENU rows that hold
 * those rights. Reads go through two lookups, by caption or by menu and item, and the exige
 * functions turn a missing right into a thrown Error. The three procedures that write rights open
 * a transaction, check the acting user inside it and commit last, so an Error thrown on the way
 * leaves nothing committed. Bulk writes share one SQL condition that leaves out the individually
 * granted rights, and single removals pass through a guard that keeps the company's last
 * administrator.
 */
#include "framework/app/rights.h"

#include "framework/app/help_schema.h"
#include "framework/app/menu_catalogue.h"
#include "framework/app/ry_general_tools.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/row_lock.h"
#include "framework/db/row_set.h"
#include "framework/db/transaction.h"

#include <QSqlQuery>

namespace tarvo::app {

namespace {

// Only an explicit "S" grants.
DireitosRotina readRights(QSqlQuery &query)
{
    // Starts with the three actions false, so a query without rows returns a refusal of
    // everything.
    DireitosRotina rights;
    if (!query.next())
        return rights;
    // Padding around the stored letter is ignored but its case is not: "S " grants, while "s",
    // "N", an empty text and null do not.
    const auto granted = [&](const char *column) {
        return query.value(QLatin1String(column)).toString().trimmed() == QLatin1String("S");
    };
    rights.incluir = granted("INCLUIR");
    rights.alterar = granted("ALTERAR");
    rights.excluir = granted("EXCLUIR");
    return rights;
}

QString actionVerb(Direito direito)
{
    switch (direito) {
    case Direito::Incluir:
        return QStringLiteral("incluir");
    case Direito::Alterar:
        return QStringLiteral("alterar");
    case Direito::Excluir:
        return QStringLiteral("excluir");
    }
    // Reached only by a value outside the enumeration; the switch has no default and names every
    // declared action.
    return QString();
}

// Shared by both exigeDireito forms so that their refusals read alike. It never returns, so a
// caller needs no branch after it.
[[noreturn]] void refuse(Direito direito, const QString &routine)
{
    throw Error(QStringLiteral("O usuário não tem permissão para %1 registros em \"%2\".")
                    .arg(actionVerb(direito), routine));
}

// Names a routine for an error message. It never fails for want of a caption: a missing or blank
// DESCRICAO falls back to the numbers, so system "ABC ", menu 3, item 0 reads "ABC, menu 3, item
// 0".
QString routineCaption(db::Database &db, const QString &system, int menu, int item)
{
    const QVariant caption = db.scalar(QStringLiteral("SELECT DESCRICAO FROM TMENU WHERE ") +
                                           sameTextCondition(QStringLiteral("SISTEMA")) +
                                           QStringLiteral(" AND MENU = ? AND ITEM = ?"),
                                       {system.trimmed(), menu, item});
    if (!caption.isNull() && !caption.toString().trimmed().isEmpty())
        return caption.toString().trimmed();
    return QStringLiteral("%1, menu %2, item %3").arg(system.trimmed()).arg(menu).arg(item);
}

// Brings a caller's answer to the exact letter that the readers above compare with: " s " becomes
// "S", while "", "X" and "sim" all become "N". Storing the raw text would let a lowercase "s" be
// saved and then read as a refusal.
QString flag(const QString &value)
{
    return value.trimmed().toUpper() == QLatin1String("S") ? QStringLiteral("S")
                                                                      : QStringLiteral("N");
}

// The acting user holds the routine; the right granted is of its menu, to a user of the company.
void exigeRotinaDoMenu(db::Database &db, const PRC_ERP_ADMINISTRA_ACESSO_USUARIO_Args &args,
                       const MenuRoutine &routine)
{
    // PCOD_USER_ACAO is dereferenced without a test here, so the caller must have refused an empty
    // one already.
    if (!UsuarioTemRotina(db, args.PCOD_EMPRESA, *args.PCOD_USER_ACAO, routine))
        throw Error(QStringLiteral("O usuário não tem acesso a \"%1\" nesta empresa.")
                        .arg(routineCaption(db, routine.system, routine.menu, routine.item)));
    // Item is left out of the comparison on purpose of scope: holding one routine of a menu lets
    // the user hand out every item of that same menu. With a routine at menu 4, item 2, a request
    // for menu 4, item 9 passes and one for menu 5 is refused. The message asks for item 0, the
    // menu's header, to name the menu.
    if (args.PSISTEMA.trimmed().compare(routine.system.trimmed(), Qt::CaseInsensitive) != 0 ||
        args.PMENU != routine.menu)
        throw Error(QStringLiteral("Esta rotina atribui apenas os acessos do menu de \"%1\".")
                        .arg(routineCaption(db, routine.system, routine.menu, 0)));
    if (db.scalar(QStringLiteral("SELECT 1 FROM TUSUARIOS WHERE COD_EMPRESA = ? AND COD_USER = ?"),
                  {args.PCOD_EMPRESA, args.PCOD_USER})
            .isNull())
        throw Error(QStringLiteral("Usuário %1 não encontrado nesta empresa.").arg(args.PCOD_USER));
}

// Company 0 is refused.
void requireCompany(int company)
{
    // Negative codes are refused along with zero, before a transaction is opened.
    if (company <= 0)
        throw Error(QStringLiteral("Informe a empresa."));
}

// The description follows "Informe o", so it is passed in lowercase; requireUser below starts its
// sentence with it and takes it capitalised.
void requireUserCode(int user, const QString &what)
{
    if (user <= 0)
        throw Error(QStringLiteral("Informe o %1.").arg(what));
}

// The user must exist in this very company; the same code registered under another company does
// not count.
void requireUser(db::Database &db, int company, int user, const QString &what)
{
    if (db.scalar(QStringLiteral("SELECT 1 FROM TUSUARIOS WHERE COD_EMPRESA = ? AND COD_USER = ?"),
                  {company, user})
            .isNull())
        throw Error(
            QStringLiteral("%1 %2 não encontrado na empresa %3.").arg(what).arg(user).arg(company));
}

// An absent acting user gets its own message, and only then is the value dereferenced for the
// administrator check.
void requireAdministrator(db::Database &db, int company, std::optional<int> acting)
{
    if (!acting)
        throw Error(QStringLiteral("Informe o usuário que concede ou retira o acesso."));
    exigeAdministrador(db, company, *acting);
}

} // namespace

bool DireitosRotina::permite(Direito direito) const
{
    // A value outside the enumeration falls past the switch and is refused.
    switch (direito) {
    case Direito::Incluir:
        return incluir;
    case Direito::Alterar:
        return alterar;
    case Direito::Excluir:
        return excluir;
    }
    return false;
}

// Takes user before company, the reverse of UsuarioTemRotina and the exige functions. Both are
// int, so swapped arguments compile and simply query another pair.
DireitosRotina DireitosPorRotina(db::Database &db, int user, int company, const QString &system,
                                 const QString &routine)
{
    // Only the first row is read, which makes the ORDER BY decide between equal captions: with the
    // same text at menu 2, item 5 and menu 4, item 1, the rights of menu 2, item 5 are returned,
    // even if the other row grants more.
    QSqlQuery query = db.exec(
        QStringLiteral("SELECT MNU.SISTEMA, MNU.DESCRICAO, UM.MENU, UM.ITEM, UM.INCLUIR,"
                       " UM.ALTERAR, UM.EXCLUIR"
                       " FROM TUSUARIOS_MENU UM"
                       " INNER JOIN TMENU MNU ON MNU.SISTEMA = UM.SISTEMA AND MNU.MENU = UM.MENU"
                       " AND MNU.ITEM = UM.ITEM"
                       " WHERE UM.COD_USER = ? AND UM.COD_EMPRESA = ? AND ") +
            sameTextCondition(QStringLiteral("MNU.SISTEMA")) + QStringLiteral(" AND ") +
            sameTextCondition(QStringLiteral("MNU.DESCRICAO")) +
            QStringLiteral(" ORDER BY UM.MENU, UM.ITEM"),
        {user, company, system.trimmed(), routine.trimmed()});
    return readRights(query);
}

DireitosRotina DireitosPorItemMenu(db::Database &db, int user, int company, const QString &system,
                                   int menu, int item)
{
    // Checked again before every posting of a run: read straight from the engine.
    const db::RowSet rows =
        db.rows(QStringLiteral("SELECT UM.INCLUIR, UM.ALTERAR, UM.EXCLUIR FROM TUSUARIOS_MENU UM"
                               " WHERE UM.COD_USER = ? AND UM.COD_EMPRESA = ? AND ") +
                    sameTextCondition(QStringLiteral("UM.SISTEMA")) +
                    QStringLiteral(" AND UM.MENU = ? AND UM.ITEM = ?"),
                {user, company, system.trimmed(), menu, item});
    // No row leaves the three actions false, as in readRights.
    DireitosRotina rights;
    if (rows.rows.isEmpty())
        return rights;
    // Columns are read by position here, so the indexes 0, 1 and 2 below must follow the order of
    // the SELECT list.
    const auto granted = [&](int column) {
        return rows.rows.front().value(column).toString().trimmed() == QLatin1String("S");
    };
    rights.incluir = granted(0);
    rights.alterar = granted(1);
    rights.excluir = granted(2);
    return rights;
}

bool UsuarioTemAcessoItemMenu(db::Database &db, int company, int user, int product, int menu,
                              int item, const QString &system, const QString &visible)
{
    // The arguments are handed on in a different order from this function's own: system and
    // visible move ahead of product, menu and item.
    return TRyGeneralTools::UserHasMenuAccess(db, company, user, system, visible, product, menu,
                                              item);
}

bool UsuarioEhAdministrador(db::Database &db, int company, int user)
{
    // Being an administrator is nothing more than holding one particular catalogue routine in that
    // company, so the same user can be one in company 1 and not in company 2.
    return UsuarioTemRotina(db, company, user, administratorRight());
}

bool UsuarioTemRotina(db::Database &db, int company, int user, const MenuRoutine &right)
{
    // Joined with the catalogue, so that a right only counts while the catalogue holds it.
    const QString sql =
        QStringLiteral("SELECT 1 FROM TUSUARIOS_MENU UM"
                       " INNER JOIN TMENU M ON M.SISTEMA = UM.SISTEMA AND M.MENU = UM.MENU"
                       " AND M.ITEM = UM.ITEM"
                       " WHERE UM.COD_EMPRESA = ? AND UM.COD_USER = ? AND ") +
        sameTextCondition(QStringLiteral("UM.SISTEMA")) +
        QStringLiteral(" AND UM.MENU = ? AND UM.ITEM = ?");
    // The query yields 1 or no row, and no row comes back as a null value. The three action flags
    // are not looked at: a row with INCLUIR, ALTERAR and EXCLUIR all "N" still counts as holding
    // the routine.
    return !db.scalar(sql, {company, user, right.system, right.menu, right.item}).isNull();
}

void exigeDireito(db::Database &db, int company, int user, const QString &system, int menu,
                  int item, Direito direito)
{
    // The caption is looked up only once the right has been refused, so a permitted call costs a
    // single query.
    if (!DireitosPorItemMenu(db, user, company, system, menu, item).permite(direito))
        refuse(direito, routineCaption(db, system, menu, item));
}

void exigeDireitoRotina(db::Database &db, int company, int user, const QString &system,
                        const QString &routine, Direito direito)
{
    // The routine is already identified by its caption here, so the message uses the given text
    // without another lookup.
    if (!DireitosPorRotina(db, user, company, system, routine).permite(direito))
        refuse(direito, routine.trimmed());
}

void exigeAdministrador(db::Database &db, int company, int user)
{
    if (!UsuarioEhAdministrador(db, company, user))
        throw Error(
            QStringLiteral("Esta operação é permitida somente ao administrador do sistema."));
}

QList<ItemMenuUsuario> ItensMenuUsuario(db::Database &db, int company, int user,
                                        const QString &system)
{
    // The inner join drops rights whose routine is gone from the catalogue, and the visibility
    // flags are taken from the catalogue row, not from the user's.
    QSqlQuery query =
        db.exec(QStringLiteral("SELECT M.MENU, M.ITEM, M.DESCRICAO FROM TUSUARIOS_MENU UM"
                               " INNER JOIN TMENU M ON M.SISTEMA = UM.SISTEMA AND M.MENU = UM.MENU"
                               " AND M.ITEM = UM.ITEM"
                               " WHERE UM.COD_EMPRESA = ? AND UM.COD_USER = ? AND ") +
                    sameTextCondition(QStringLiteral("UM.SISTEMA")) +
                    QStringLiteral(" AND M.ROTINA_VISIVEL = 'S' AND M.USO_ERP = 'S'"
                                   " ORDER BY UM.SISTEMA, UM.MENU, UM.ITEM"),
                {company, user, system.trimmed()});
    QList<ItemMenuUsuario> items;
    // The values go into the struct by position: menu, item and caption, in the order of the
    // SELECT list.
    while (query.next())
        items.append({query.value(0).toInt(), query.value(1).toInt(), query.value(2).toString()});
    return items;
}

void PRC_ERP_ADMINISTRA_ACESSO_USUARIO(db::Database &db,
                                       const PRC_ERP_ADMINISTRA_ACESSO_USUARIO_Args &args)
{
    // Tested before anything else because both branches below dereference it.
    if (!args.PCOD_USER_ACAO)
        throw Error(QStringLiteral("Informe o usuário que concede ou retira o acesso."));
    db::Transaction tx(db);
    // One of two authorities applies, never both: naming a routine replaces the administrator
    // check, so a routine holder who is no administrator can still pass.
    if (args.PROTINA_ACAO)
        exigeRotinaDoMenu(db, args, *args.PROTINA_ACAO);
    else
        exigeAdministrador(db, args.PCOD_EMPRESA, *args.PCOD_USER_ACAO);

    const QString system = args.PSISTEMA.trimmed();
    const int menu = args.PMENU;
    const int item = args.PITEM;
    // The row keeps the catalogue's own spelling of the system.
    const QVariant catalogueSystem = db.scalar(QStringLiteral("SELECT SISTEMA FROM TMENU WHERE ") +
                                                   sameTextCondition(QStringLiteral("SISTEMA")) +
                                                   QStringLiteral(" AND MENU = ? AND ITEM = ?"),
                                               {system, menu, item});
    // Applies to taking away as well as to granting: a routine absent from the catalogue is
    // refused either way.
    if (catalogueSystem.isNull())
        throw Error(QStringLiteral("A rotina %1, menu %2, item %3 não existe no catálogo de "
                                   "menus.")
                        .arg(system)
                        .arg(menu)
                        .arg(item));

    // Case and surrounding blanks in the request do not matter: " n " takes the right away.
    const QString grant = args.PATRIBUI.trimmed().toUpper();
    // The order of these five values serves two statements: the key columns of the upsert and the
    // placeholders of the DELETE. Changing it means changing both.
    const QVariantList key{args.PCOD_EMPRESA, args.PCOD_USER,
                           catalogueSystem.toString(), menu, item};
    if (grant == QLatin1String("S")) {
        static const QStringList keys{QStringLiteral("COD_EMPRESA"), QStringLiteral("COD_USER"),
                                      QStringLiteral("SISTEMA"), QStringLiteral("MENU"),
                                      QStringLiteral("ITEM")};
        // Values are bound in this order: the five key columns first, then the three flags and the
        // product. A column added here needs its value at the same place in the bound list below.
        static const QStringList columns =
            keys + QStringList{QStringLiteral("INCLUIR"), QStringLiteral("ALTERAR"),
                               QStringLiteral("EXCLUIR"), QStringLiteral("PRODUTO")};
        // Plain equality is enough for the system, since the value is the catalogue's own spelling
        // read just above.
        const QVariant product =
            db.scalar(QStringLiteral("SELECT PRODUTO FROM TMENU WHERE SISTEMA = ? AND MENU = ?"
                                     " AND ITEM = ?"),
                      {catalogueSystem, menu, item});
        // Granting a right the user already holds rewrites the flags of the existing row: a second
        // grant with PEXCLUIR "N" withdraws the deletion it had.
        db.exec(db.dialect().upsertSql(QStringLiteral("TUSUARIOS_MENU"), keys, columns),
                key + QVariantList{flag(args.PINCLUIR), flag(args.PALTERAR), flag(args.PEXCLUIR),
                                   product});
    } else if (grant == QLatin1String("N")) {
        // Every removal goes through the guard, not just that of the administrator right. Taking
        // away another routine leaves the administrator rows as they were, so the count there
        // cannot fall and the removal passes.
        RemoveMantendoAdministrador(db, args.PCOD_EMPRESA, [&] {
            db.exec(QStringLiteral("DELETE FROM TUSUARIOS_MENU WHERE COD_EMPRESA = ? AND "
                                   "COD_USER = ? AND SISTEMA = ? AND MENU = ? AND ITEM = ?"),
                    key);
        });
    } else {
        // An empty or unknown request is an error, never read as a removal.
        throw Error(QStringLiteral("Informe \"S\" para conceder ou \"N\" para retirar o acesso."));
    }
    tx.commit();
}

void SP_ERP_COPIAACESSOUSUARIO(db::Database &db, int PCOD_EMP, int PCOD_USER_DEST,
                               int PCOD_USER_ORIG, std::optional<int> PCOD_USER_ACAO)
{
    const int company = PCOD_EMP;
    requireCompany(company);
    db::Transaction tx(db);
    // Checked inside the transaction and before the user codes, so a caller without the right
    // learns nothing about which users exist.
    requireAdministrator(db, company, PCOD_USER_ACAO);
    const int origin = PCOD_USER_ORIG;
    requireUserCode(origin, QStringLiteral("usuário de origem"));
    const int destination = PCOD_USER_DEST;
    requireUserCode(destination, QStringLiteral("usuário de destino"));
    requireUser(db, company, origin, QStringLiteral("Usuário de origem"));
    requireUser(db, company, destination, QStringLiteral("Usuário de destino"));
    // Copying a user onto itself must skip both statements: the DELETE would remove the very rows
    // that the INSERT is to read.
    if (origin != destination) {
        // The rights granted on their own stay as the destination had them.
        const CondicaoSql kept = foraDosDireitosSozinhos(QStringLiteral("TUSUARIOS_MENU"));
        // Runs before the INSERT so that routines held by both users do not collide and those held
        // only by the destination disappear. The condition spares the administrator right, which
        // is why no last-administrator guard is needed here.
        db.exec(QStringLiteral("DELETE FROM TUSUARIOS_MENU WHERE COD_EMPRESA = ? AND COD_USER = ?"
                               " AND ") +
                    kept.sql,
                QVariantList{company, destination} + kept.valores);
        // The same condition for the origin's rows, now under alias O: an administrator's copy
        // does not make the destination an administrator.
        const CondicaoSql copied = foraDosDireitosSozinhos(QStringLiteral("O"));
        // The destination is bound first because its placeholder stands in the SELECT list, ahead
        // of the company and origin of the WHERE clause.
        db.exec(QStringLiteral("INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU,"
                               " ITEM, INCLUIR, ALTERAR, EXCLUIR, PRODUTO)"
                               " SELECT O.COD_EMPRESA, ?, O.SISTEMA, O.MENU, O.ITEM, O.INCLUIR,"
                               " O.ALTERAR, O.EXCLUIR, O.PRODUTO FROM TUSUARIOS_MENU O"
                               " WHERE O.COD_EMPRESA = ? AND O.COD_USER = ? AND ") +
                    copied.sql,
                QVariantList{destination, company, origin} + copied.valores);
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
    const CondicaoSql granted = foraDosDireitosSozinhos(QStringLiteral("M"));
    // First half of the grant: rows already held get the three actions. The condition speaks of M,
    // so it must stay inside the EXISTS, and the closing bracket is added after it; its values
    // come last for the same reason.
    db.exec(
        QStringLiteral("UPDATE TUSUARIOS_MENU SET INCLUIR = 'S', ALTERAR = 'S', EXCLUIR = 'S' "
                       "WHERE COD_EMPRESA = ? AND COD_USER = ? AND EXISTS (SELECT 1 FROM TMENU M "
                       "WHERE UPPER(M.SISTEMA) = UPPER(TUSUARIOS_MENU.SISTEMA) AND M.MENU = "
                       "TUSUARIOS_MENU.MENU "
                       "AND M.ITEM = TUSUARIOS_MENU.ITEM AND ") +
            granted.sql + QLatin1Char(')'),
        QVariantList{company, user} + granted.valores);
    // Second half: only routines the user still lacks are added. With ten eligible routines and
    // four held, the UPDATE touches four and this adds six. Comparing both systems in upper case
    // keeps a row spelled "abc" from gaining a twin "ABC". Company and user are bound twice, for
    // the SELECT list and for the NOT EXISTS.
    db.exec(QStringLiteral(
                "INSERT INTO TUSUARIOS_MENU "
                "(COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, INCLUIR, ALTERAR, EXCLUIR, PRODUTO) "
                "SELECT ?, ?, M.SISTEMA, M.MENU, M.ITEM, 'S', 'S', 'S', M.PRODUTO FROM TMENU M "
                "WHERE NOT EXISTS (SELECT 1 FROM TUSUARIOS_MENU U WHERE U.COD_EMPRESA = ? "
                "AND U.COD_USER = ? AND UPPER(U.SISTEMA) = UPPER(M.SISTEMA) AND U.MENU = M.MENU "
                "AND U.ITEM = M.ITEM) AND ") +
                granted.sql,
            QVariantList{company, user, company, user} + granted.valores);
    tx.commit();
}

// The single list behind foraDosDireitosSozinhos: a right added here is at once left out of both
// the copy and the full access. It must not become empty, or the condition built from it would
// read "NOT ()".
QList<MenuRoutine> direitosConcedidosSozinhos()
{
    return {administratorRight(), helpEditRight()};
}

// Builds one bracketed term per right and collects its values in the same order. The two rights
// give two terms joined by OR and six values. The alias must be the name by which the enclosing
// statement knows the table, and the values must be bound where the text is placed.
CondicaoSql foraDosDireitosSozinhos(const QString &alias)
{
    CondicaoSql condition;
    QStringList terms;
    for (const MenuRoutine &right : direitosConcedidosSozinhos()) {
        // The one alias argument fills all three %1 marks; it goes into the SQL as text, while the
        // right's own values are bound.
        terms << QStringLiteral("(UPPER(%1.SISTEMA) = UPPER(?) AND %1.MENU = ? AND %1.ITEM = ?)")
                     .arg(alias);
        condition.valores << right.system << right.menu << right.item;
    }
    condition.sql = QStringLiteral("NOT (") + terms.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    return condition;
}

QString mensagemUltimoAdministrador()
{
    return QStringLiteral(
        "Não é permitido retirar o direito de administrador do último administrador da empresa.");
}

// Compares the holders before and after the removal instead of inspecting what was removed, so it
// works for whatever the callback deletes. Without a surrounding transaction neither the lock nor
// the undoing of a refused removal would hold.
void RemoveMantendoAdministrador(db::Database &db, int company,
                                 const std::function<void()> &remocao)
{
    const MenuRoutine admin = administratorRight();
    const QString holders = QStringLiteral("SELECT COD_USER FROM TUSUARIOS_MENU WHERE "
                                           "COD_EMPRESA = ? AND ") +
                            sameTextCondition(QStringLiteral("SISTEMA")) +
                            QStringLiteral(" AND MENU = ? AND ITEM = ?");
    const QVariantList values{company, admin.system, admin.menu, admin.item};
    // The lock has to come before the removal: a count taken without it could already be outdated
    // when the rows are deleted.
    QSqlQuery locked = db::lockRows(db, holders, values);
    int before = 0;
    while (locked.next())
        ++before;
    remocao();
    // The same question is asked again in the same transaction, so it sees the deletion just made.
    // From two holders to one passes, from one to none throws, and from none to none passes.
    QSqlQuery after = db.exec(holders, values);
    // A company that had no administrator (its rights handed out by routine holders) loses none.
    if (before > 0 && !after.next())
        throw Error(mensagemUltimoAdministrador());
}

} // namespace tarvo::app
