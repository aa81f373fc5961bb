/*
 * Grants and withdraws a user's access to menu routines (TUSUARIOS_MENU, against the TMENU
 * catalogue) and to reports (TMORVICREL_USUARIOS). In both, item 0 is the heading row of a group
 * or folder, and the lists show it with "-->" in front. Changes pass through comoAdministrador,
 * which checks the right and the user within the same transaction as the change. Grants insert
 * only rows the user lacks, so repeating one does no harm.
 */
#include "admin/direitos_usuario.h"

#include "framework/app/menu_catalogue.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"

#include <QSqlQuery>

#include <functional>

namespace tarvo::admin {

namespace {

// The report queries write this same marker as an SQL literal, and the folder rows they insert
// store it, so a change here has to be made there too.
const QString cabecalho = QStringLiteral("-->");

// One change: a transaction, run again when it lost a race, the administrator right first.
void comoAdministrador(db::Database &db, const AcessoUsuario &a, const std::function<void()> &body)
{
    // The whole block runs again after a lost race, the checks included. A body must therefore do
    // its reads inside and leave nothing behind outside the database; when it throws, the commit
    // is not reached.
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        app::exigeAdministrador(db, a.empresa, a.usuarioAcao);
        if (db.scalar(QStringLiteral("SELECT 1 FROM TUSUARIOS WHERE COD_EMPRESA = ? AND "
                                     "COD_USER = ?"),
                      {a.empresa, a.usuario})
                .isNull())
            throw Error(QStringLiteral("Usuário %1 não encontrado nesta empresa.").arg(a.usuario));
        body();
        tx.commit();
    });
}

// The grant of the catalogue rows that `filtro` (over TMENU M) picks and the user lacks.
void concedeLinhasCatalogo(db::Database &db, const AcessoUsuario &a, const QString &filtro,
                           const QVariantList &valores)
{
    // The filter sits between the fixed conditions and needs no leading AND, unlike the one of
    // retiraLinhas. It must name its columns through M, and its values bind between the module and
    // the final company and user. New rows start with all three actions allowed.
    db.exec(QStringLiteral("INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU,"
                           " ITEM, INCLUIR, ALTERAR, EXCLUIR, PRODUTO)"
                           " SELECT ?, ?, M.SISTEMA, M.MENU, M.ITEM, 'S', 'S', 'S', M.PRODUTO"
                           " FROM TMENU M WHERE M.PRODUTO = ? AND M.SISTEMA = ? AND ") +
                filtro +
                QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM TUSUARIOS_MENU U"
                               " WHERE U.COD_EMPRESA = ? AND U.COD_USER = ? AND"
                               " U.SISTEMA = M.SISTEMA AND U.MENU = M.MENU AND U.ITEM = M.ITEM)"),
            QVariantList{a.empresa, a.usuario, a.produto, a.modulo} + valores +
                QVariantList{a.empresa, a.usuario});
}

// The user's rows of the module whose catalogue row belongs to the product, and `filtro`.
void retiraLinhas(db::Database &db, const AcessoUsuario &a, const QString &filtro,
                  const QVariantList &valores)
{
    // The filter here is either empty or starts with " AND". Inside the EXISTS the outer columns
    // carry the table's name, because TMENU has columns of the same names and a bare one would
    // refer to M. The delete is handed to app::RemoveMantendoAdministrador instead of being run
    // directly.
    app::RemoveMantendoAdministrador(db, a.empresa, [&] {
        db.exec(QStringLiteral("DELETE FROM TUSUARIOS_MENU WHERE COD_EMPRESA = ? AND COD_USER = ?"
                               " AND SISTEMA = ?") +
                    filtro +
                    QStringLiteral(" AND EXISTS (SELECT 1 FROM TMENU M WHERE M.SISTEMA ="
                                   " TUSUARIOS_MENU.SISTEMA AND M.MENU = TUSUARIOS_MENU.MENU"
                                   " AND M.ITEM = TUSUARIOS_MENU.ITEM AND M.PRODUTO = ?)"),
                QVariantList{a.empresa, a.usuario, a.modulo} + valores + QVariantList{a.produto});
    });
}

bool ehGeradorRelatorios(const AcessoUsuario &a)
{
    return a.modulo.trimmed() == moduloGeradorRelatorios();
}

// The report generator is turned away because its entry is added by ModulosProduto and its access
// is kept in the report tables; the menu routines need a real module and a positive product.
void exigeModuloMenu(const AcessoUsuario &a)
{
    if (ehGeradorRelatorios(a) || a.modulo.trimmed().isEmpty() || a.produto <= 0)
        throw Error(
            QStringLiteral("É necessário selecionar o produto que se deseja abrir as rotinas!"));
}

// Both report queries must deliver item, folder and name in this order.
QList<RelatorioAcesso> leRelatorios(QSqlQuery &q)
{
    QList<RelatorioAcesso> rows;
    while (q.next())
        rows.append({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toString()});
    return rows;
}

} // namespace

// The text is the label in the module list and also the key that ehGeradorRelatorios compares, so
// both change together.
QString moduloGeradorRelatorios()
{
    return QStringLiteral("Ger. de Relatórios- MorvicRel");
}

// A heading described as "Vendas" shows as "-->Vendas"; a routine shows its description alone.
QString RotinaAcesso::textoExibido() const
{
    return item == 0 ? cabecalho + descricao : descricao;
}

QList<ProdutoAcesso> ProdutosAcesso(db::Database &db, int empresa)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT COD_SISTEMA, DESCRICAO FROM TSISTEMAS WHERE "
                                         "COD_EMP = ? ORDER BY DESCRICAO, COD_SISTEMA"),
                          {empresa});
    QList<ProdutoAcesso> rows;
    while (q.next())
        rows.append({q.value(0).toInt(), q.value(1).toString()});
    return rows;
}

QStringList ModulosProduto(db::Database &db, int produto)
{
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT DISTINCT SISTEMA FROM TMENU WHERE PRODUTO = ? ORDER BY SISTEMA"),
        {produto});
    QStringList modules;
    while (q.next())
        modules << q.value(0).toString();
    // Appended after the query, so it comes last whatever the sorting, and a product without
    // catalogue rows still gets this one entry.
    modules << moduloGeradorRelatorios();
    return modules;
}

// Headings are listed even when the user already has them, so the remaining routines keep their
// group and the heading can still be chosen to add the group. Other routines disappear once
// granted. The actions stay at their defaults, since nothing is granted yet.
QList<RotinaAcesso> RotinasDisponiveis(db::Database &db, const AcessoUsuario &a)
{
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT M.MENU, M.ITEM, M.DESCRICAO FROM TMENU M"
                       " WHERE M.PRODUTO = ? AND M.SISTEMA = ? AND (M.ITEM = 0 OR NOT EXISTS"
                       " (SELECT 1 FROM TUSUARIOS_MENU U WHERE U.COD_EMPRESA = ? AND"
                       " U.COD_USER = ? AND U.SISTEMA = M.SISTEMA AND U.MENU = M.MENU AND"
                       " U.ITEM = M.ITEM)) ORDER BY M.MENU, M.ITEM"),
        {a.produto, a.modulo, a.empresa, a.usuario});
    QList<RotinaAcesso> rows;
    while (q.next())
        rows.append({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toString(), {}});
    return rows;
}

// The inner join supplies the description and the product, so a grant whose routine has left the
// catalogue, or belongs to another product, is not listed.
QList<RotinaAcesso> RotinasSelecionadas(db::Database &db, const AcessoUsuario &a)
{
    QSqlQuery q =
        db.exec(QStringLiteral("SELECT U.MENU, U.ITEM, M.DESCRICAO, U.INCLUIR, U.ALTERAR, U.EXCLUIR"
                               " FROM TUSUARIOS_MENU U INNER JOIN TMENU M ON M.SISTEMA = U.SISTEMA"
                               " AND M.MENU = U.MENU AND M.ITEM = U.ITEM"
                               " WHERE U.COD_EMPRESA = ? AND U.COD_USER = ? AND U.SISTEMA = ?"
                               " AND M.PRODUTO = ? ORDER BY U.MENU, U.ITEM"),
                {a.empresa, a.usuario, a.modulo, a.produto});
    QList<RotinaAcesso> rows;
    // Only exactly "S" counts as allowed; NULL or any other text reads as not allowed.
    const auto sim = [&q](int column) { return q.value(column).toString() == u"S"; };
    while (q.next())
        rows.append({q.value(0).toInt(),
                     q.value(1).toInt(),
                     q.value(2).toString(),
                     {sim(3), sim(4), sim(5)}});
    return rows;
}

// Choosing a routine grants it along with its heading; choosing a heading (item 0) grants the
// group, but only to a user who has nothing in it yet.
void IncluiRotina(db::Database &db, const AcessoUsuario &a, int menu, int item)
{
    exigeModuloMenu(a);
    comoAdministrador(db, a, [&] {
        // Without this check an unknown routine would go unnoticed, because an INSERT fed by a
        // SELECT without rows succeeds and adds nothing.
        if (db.scalar(QStringLiteral("SELECT 1 FROM TMENU WHERE PRODUTO = ? AND SISTEMA = ? AND"
                                     " MENU = ? AND ITEM = ?"),
                      {a.produto, a.modulo, menu, item})
                .isNull())
            throw Error(QStringLiteral("A rotina %1, menu %2, item %3 não existe no catálogo de "
                                       "menus.")
                            .arg(a.modulo)
                            .arg(menu)
                            .arg(item));
        // For menu 2, item 10 the filter picks the rows (2, 0) and (2, 10); one the user already
        // has is skipped by the NOT EXISTS.
        if (item != 0) {
            // The routine and, when the user lacks it, its group's header.
            concedeLinhasCatalogo(db, a, QStringLiteral("M.MENU = ? AND M.ITEM IN (0, ?)"),
                                  {menu, item});
            return;
        }
        const QVariant held = db.scalar(
            QStringLiteral("SELECT COUNT(*) FROM TUSUARIOS_MENU U INNER JOIN TMENU M ON"
                           " M.SISTEMA = U.SISTEMA AND M.MENU = U.MENU AND M.ITEM = U.ITEM"
                           " WHERE U.COD_EMPRESA = ? AND U.COD_USER = ? AND U.SISTEMA = ?"
                           " AND U.MENU = ? AND M.PRODUTO = ?"),
            {a.empresa, a.usuario, a.modulo, menu, a.produto});
        // One row of the group, even the heading alone, is enough to stop here, so choosing the
        // heading does not restore routines withdrawn one by one.
        if (held.toInt() > 0)
            return;
        const app::CondicaoSql fora = app::foraDosDireitosSozinhos(QStringLiteral("M"));
        // The heading goes in regardless of ROTINA_VISIVEL, the routines only when it is 'S'. The
        // menu's value comes first because its placeholder precedes those of the added condition.
        concedeLinhasCatalogo(db, a,
                              QStringLiteral("M.MENU = ? AND (M.ITEM = 0 OR"
                                             " M.ROTINA_VISIVEL = 'S') AND ") +
                                  fora.sql,
                              QVariantList{menu} + fora.valores);
    });
}

// Covers every group of the module at once, minus what app::foraDosDireitosSozinhos excludes;
// those rows can still be granted one at a time through IncluiRotina.
void IncluiTodasRotinas(db::Database &db, const AcessoUsuario &a)
{
    exigeModuloMenu(a);
    comoAdministrador(db, a, [&] {
        const app::CondicaoSql fora = app::foraDosDireitosSozinhos(QStringLiteral("M"));
        concedeLinhasCatalogo(db, a, fora.sql, fora.valores);
    });
}

void RemoveRotina(db::Database &db, const AcessoUsuario &a, int menu, int item)
{
    exigeModuloMenu(a);
    comoAdministrador(db, a, [&] {
        // Removing a routine leaves its heading in place, even when it was the last of the group.
        // Removing item 0 takes the heading and all the group's routines.
        if (item != 0)
            retiraLinhas(db, a, QStringLiteral(" AND MENU = ? AND ITEM = ?"), {menu, item});
        else
            retiraLinhas(db, a, QStringLiteral(" AND MENU = ?"), {menu});
    });
}

void RemoveTodasRotinas(db::Database &db, const AcessoUsuario &a)
{
    exigeModuloMenu(a);
    comoAdministrador(db, a, [&] { retiraLinhas(db, a, QString(), {}); });
}

// Changes the actions of a routine the user already has. For one not granted the UPDATE matches no
// row and nothing happens; it never creates the grant.
void GravaAcoesRotina(db::Database &db, const AcessoUsuario &a, int menu, int item,
                      const app::DireitosRotina &direitos)
{
    exigeModuloMenu(a);
    const auto sn = [](bool on) { return on ? QStringLiteral("S") : QStringLiteral("N"); };
    comoAdministrador(db, a, [&] {
        db.exec(QStringLiteral("UPDATE TUSUARIOS_MENU SET INCLUIR = ?, ALTERAR = ?, EXCLUIR = ?"
                               " WHERE COD_EMPRESA = ? AND COD_USER = ? AND SISTEMA = ? AND"
                               " MENU = ? AND ITEM = ?"),
                {sn(direitos.incluir), sn(direitos.alterar), sn(direitos.excluir), a.empresa,
                 a.usuario, a.modulo, menu, item});
    });
}

// Folders enter as item 0, whether or not the user has them, and reports only while not granted.
// Sorting by position, folder and then item, puts each folder's row ahead of its reports with
// positive ids: (folder 3, item 0) comes before (folder 3, item 12).
QList<RelatorioAcesso> RelatoriosDisponiveis(db::Database &db, const AcessoUsuario &a)
{
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT 0, F.FOLDER_ID, '-->' || F.FOLDER_NAME FROM TMORVICREL_FOLDER F"
                       " UNION ALL SELECT I.ITEM_ID, I.FOLDER_ID, I.ITEM_NAME FROM"
                       " TMORVICREL_ITEM I WHERE I.FOLDER_ID > 0 AND NOT EXISTS (SELECT 1 FROM"
                       " TMORVICREL_USUARIOS U WHERE U.COD_EMP = ? AND U.COD_USER = ? AND"
                       " U.ITEM_ID = I.ITEM_ID AND U.FOLDER_ID = I.FOLDER_ID)"
                       " ORDER BY 2, 1"),
        {a.empresa, a.usuario});
    return leRelatorios(q);
}

// The names are the copies stored with the grant, not read from TMORVICREL_ITEM, and the folder
// rows were stored with their "-->" already in place.
QList<RelatorioAcesso> RelatoriosConcedidos(db::Database &db, const AcessoUsuario &a)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT ITEM_ID, FOLDER_ID, ITEM_NAME FROM"
                                         " TMORVICREL_USUARIOS WHERE COD_EMP = ? AND COD_USER = ?"
                                         " ORDER BY FOLDER_ID, ITEM_ID"),
                          {a.empresa, a.usuario});
    return leRelatorios(q);
}

// Item 0 is a folder row and is ignored before any check. For a report, both inserts share one
// transaction, so the folder's row and the report's are granted together or not at all.
void IncluiRelatorio(db::Database &db, const AcessoUsuario &a, int itemId)
{
    if (itemId == 0)
        return;
    comoAdministrador(db, a, [&] {
        // The folder is looked up from the report, so the caller cannot pair it with a wrong one.
        // A NULL folder is treated like a report that does not exist.
        const QVariant folder = db.scalar(
            QStringLiteral("SELECT FOLDER_ID FROM TMORVICREL_ITEM WHERE ITEM_ID = ?"), {itemId});
        if (folder.isNull())
            throw Error(QStringLiteral("Relatório %1 não encontrado.").arg(itemId));
        // The folder's row first, so the report shows under it.
        db.exec(QStringLiteral("INSERT INTO TMORVICREL_USUARIOS (COD_EMP, COD_USER, ITEM_ID,"
                               " FOLDER_ID, ITEM_NAME) SELECT ?, ?, 0, F.FOLDER_ID, '-->' ||"
                               " F.FOLDER_NAME FROM TMORVICREL_FOLDER F WHERE F.FOLDER_ID = ?"
                               " AND NOT EXISTS (SELECT 1 FROM TMORVICREL_USUARIOS U WHERE"
                               " U.COD_EMP = ? AND U.COD_USER = ? AND U.ITEM_ID = 0 AND"
                               " U.FOLDER_ID = F.FOLDER_ID)"),
                {a.empresa, a.usuario, folder, a.empresa, a.usuario});
        db.exec(QStringLiteral("INSERT INTO TMORVICREL_USUARIOS (COD_EMP, COD_USER, ITEM_ID,"
                               " FOLDER_ID, ITEM_NAME) SELECT ?, ?, I.ITEM_ID, I.FOLDER_ID,"
                               " I.ITEM_NAME FROM TMORVICREL_ITEM I WHERE I.ITEM_ID = ? AND NOT"
                               " EXISTS (SELECT 1 FROM TMORVICREL_USUARIOS U WHERE U.COD_EMP = ?"
                               " AND U.COD_USER = ? AND U.ITEM_ID = I.ITEM_ID AND U.FOLDER_ID ="
                               " I.FOLDER_ID)"),
                {a.empresa, a.usuario, itemId, a.empresa, a.usuario});
    });
}

// Two independent inserts: the reports, then a heading for every folder, including folders without
// reports. Rows already held are skipped in both.
void IncluiTodosRelatorios(db::Database &db, const AcessoUsuario &a)
{
    comoAdministrador(db, a, [&] {
        db.exec(QStringLiteral("INSERT INTO TMORVICREL_USUARIOS (COD_EMP, COD_USER, ITEM_ID,"
                               " FOLDER_ID, ITEM_NAME) SELECT ?, ?, I.ITEM_ID, I.FOLDER_ID,"
                               " I.ITEM_NAME FROM TMORVICREL_ITEM I WHERE I.FOLDER_ID >= 0 AND"
                               " NOT EXISTS (SELECT 1 FROM TMORVICREL_USUARIOS U WHERE"
                               " U.COD_EMP = ? AND U.COD_USER = ? AND U.ITEM_ID = I.ITEM_ID AND"
                               " U.FOLDER_ID = I.FOLDER_ID)"),
                {a.empresa, a.usuario, a.empresa, a.usuario});
        db.exec(QStringLiteral("INSERT INTO TMORVICREL_USUARIOS (COD_EMP, COD_USER, ITEM_ID,"
                               " FOLDER_ID, ITEM_NAME) SELECT ?, ?, 0, F.FOLDER_ID, '-->' ||"
                               " F.FOLDER_NAME FROM TMORVICREL_FOLDER F WHERE NOT EXISTS"
                               " (SELECT 1 FROM TMORVICREL_USUARIOS U WHERE U.COD_EMP = ? AND"
                               " U.COD_USER = ? AND U.ITEM_ID = 0 AND U.FOLDER_ID ="
                               " F.FOLDER_ID)"),
                {a.empresa, a.usuario, a.empresa, a.usuario});
    });
}

// The row must match in item, folder and name, so pass it as RelatoriosConcedidos returned it. The
// folder's heading stays, and a heading itself (item 0) cannot be removed this way.
void RemoveRelatorio(db::Database &db, const AcessoUsuario &a, const RelatorioAcesso &r)
{
    if (r.itemId == 0)
        return;
    comoAdministrador(db, a, [&] {
        db.exec(QStringLiteral("DELETE FROM TMORVICREL_USUARIOS WHERE COD_EMP = ? AND"
                               " COD_USER = ? AND ITEM_ID = ? AND FOLDER_ID = ? AND"
                               " ITEM_NAME = ?"),
                {a.empresa, a.usuario, r.itemId, r.folderId, r.nome});
    });
}

// Takes the folder headings too, which RemoveRelatorio leaves behind.
void RemoveTodosRelatorios(db::Database &db, const AcessoUsuario &a)
{
    comoAdministrador(db, a, [&] {
        db.exec(QStringLiteral("DELETE FROM TMORVICREL_USUARIOS WHERE COD_EMP = ? AND"
                               " COD_USER = ?"),
                {a.empresa, a.usuario});
    });
}

bool UsuarioLiberaAcessoTotal(db::Database &db, int empresa, int usuarioAcao)
{
    return app::UsuarioEhAdministrador(db, empresa, usuarioAcao);
}

// Puts two routines into the catalogue itself, item 10 of menu 2 in "Vendas" and item 4 of menu 6
// in "Auditoria do Sistema"; it grants them to nobody.
void SemeiaDireitosAdministracao(db::Database &db)
{
    app::gravaLinhasCatalogo(db,
                             {{QStringLiteral("Vendas"),
                               2,
                               10,
                               QStringLiteral("Cancelar Pedido de Venda"),
                               {},
                               {},
                               false},
                              {QStringLiteral("Auditoria do Sistema"),
                               6,
                               4,
                               QStringLiteral("Auditoria de Acesso"),
                               {},
                               {},
                               false}},
                             app::ColunasClasse::Deixa);
}

// Fills PRODUTO only where it is NULL, so running it again changes nothing already filled. The
// EXISTS leaves out grants without a catalogue row. The subquery must yield a single value, so
// module, menu and item have to identify one TMENU row.
void CompletaProdutoDireitos(db::Database &db)
{
    db.exec(QStringLiteral("UPDATE TUSUARIOS_MENU SET PRODUTO = (SELECT M.PRODUTO FROM TMENU M"
                           " WHERE M.SISTEMA = TUSUARIOS_MENU.SISTEMA AND M.MENU ="
                           " TUSUARIOS_MENU.MENU AND M.ITEM = TUSUARIOS_MENU.ITEM)"
                           " WHERE PRODUTO IS NULL AND EXISTS (SELECT 1 FROM TMENU M WHERE"
                           " M.SISTEMA = TUSUARIOS_MENU.SISTEMA AND M.MENU = TUSUARIOS_MENU.MENU"
                           " AND M.ITEM = TUSUARIOS_MENU.ITEM)"));
}

} // namespace tarvo::admin
