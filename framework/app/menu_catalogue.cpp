/*
 * Keeps the TMENU catalogue in line with the routines the program defines, matching rows by
 * system, menu and item. Seeding converts the fixed table into catalogue rows and passes them to
 * the general upsert, which also takes rows supplied by callers. Renumbering works the other way
 * round: it finds rows by caption and changes their keys, taking users' rights along. It has to
 * come before seeding, because an upsert by key would first put the new captions on the old
 * numbers.
 */
#include "framework/app/menu_catalogue.h"

#include "framework/db/database.h"
#include "framework/db/transaction.h"

#include <QHash>
#include <QPair>
#include <QSqlQuery>
#include <QVariantList>

#include <memory>

namespace tarvo::app {

namespace {

constexpr int administrationMenu = 99;

struct CatalogueRow {
    int menu;
    int item;
    const char16_t *caption;
    const char16_t *visible;
};

// Menu 99 holds rights that are not routines of the menus; its header groups them in the
// window that grants rights.
const CatalogueRow catalogueRows[] = {
    {13, 1, u"Status da SEFAZ", u"S"},
    {administrationMenu, 0, u"Administração", u"N"},
    {administrationMenu, 1, u"Administrador do sistema", u"N"},
};

} // namespace

QString sistemaPrincipal()
{
    return QStringLiteral("Principal");
}

// Must name the same menu and item as its row in catalogueRows; changing one without the other
// would point the right at a routine that is not seeded.
MenuRoutine administratorRight()
{
    return {sistemaPrincipal(), administrationMenu, 1};
}

MenuRoutine mainMenuRight()
{
    return {sistemaPrincipal(), 13, 1};
}

void seedMenuCatalogue(db::Database &db)
{
    QList<LinhaCatalogoMenu> linhas;
    for (const CatalogueRow &row : catalogueRows)
        linhas.append({sistemaPrincipal(), row.menu, row.item, QString::fromUtf16(row.caption),
                       {}, {}, QString::fromUtf16(row.visible) == u"S"});
    // The class columns are left alone because this table has none to give; writing them would put
    // nulls over a class already stored for the row.
    gravaLinhasCatalogo(db, linhas, ColunasClasse::Deixa);
}

void gravaLinhasCatalogo(db::Database &db, const QList<LinhaCatalogoMenu> &linhas,
                         ColunasClasse classe)
{
    const bool comClasse = classe == ColunasClasse::Grava;
    const QStringList keys{QStringLiteral("SISTEMA"), QStringLiteral("MENU"),
                           QStringLiteral("ITEM")};
    // The order of these columns has to match the order in which the values are appended below,
    // including the optional FORMUL and BPL pair in the middle: nine values with the pair, seven
    // without.
    QStringList columns = keys + QStringList{QStringLiteral("DESCRICAO")};
    if (comClasse)
        columns << QStringLiteral("FORMUL") << QStringLiteral("BPL");
    columns << QStringLiteral("ROTINA_VISIVEL") << QStringLiteral("USO_ERP")
            << QStringLiteral("PRODUTO");
    const QString sql = db.dialect().upsertSql(QStringLiteral("TMENU"), keys, columns);
    const QVariant nulo(QMetaType::fromType<QString>());
    const auto ouNulo = [&nulo](const QString &text) {
        return text.isEmpty() ? nulo : QVariant(text);
    };
    db::Transaction tx(db);
    for (const LinhaCatalogoMenu &row : linhas) {
        QVariantList values{row.sistema, row.menu, row.item, row.descricao};
        // A library without a class name is dropped, so a row with an empty formul stores null in
        // both columns even when its bpl is filled.
        if (comClasse)
            values << ouNulo(row.formul) << ouNulo(row.formul.isEmpty() ? QString() : row.bpl);
        values << (row.visivel ? QStringLiteral("S") : QStringLiteral("N")) << QStringLiteral("S")
               << 1;
        db.exec(sql, values);
    }
    tx.commit();
}

void moveLinhasPorDescricao(db::Database &db, const QString &sistema,
                            const QList<LinhaCatalogoMenu> &linhas)
{
    // Captions are matched exactly here, and when two rows share one the later place wins. Each
    // row's own sistema is not read, so the list should hold rows of the system passed in only.
    QHash<QString, QPair<int, int>> destino;
    for (const LinhaCatalogoMenu &linha : linhas)
        if (linha.item > 0)
            destino.insert(linha.descricao, {linha.menu, linha.item});

    struct Mudanca {
        int menu, item, novoMenu, novoItem;
    };
    QList<Mudanca> mudancas;
    QSqlQuery q = db.exec(QStringLiteral("SELECT MENU, ITEM, DESCRICAO FROM TMENU WHERE SISTEMA = ?"
                                         " AND ITEM > 0"),
                          {sistema});
    while (q.next()) {
        const auto it = destino.constFind(q.value(2).toString());
        if (it == destino.constEnd())
            continue;
        const int menu = q.value(0).toInt(), item = q.value(1).toInt();
        if (menu != it->first || item != it->second)
            mudancas.append({menu, item, it->first, it->second});
    }
    // Once every caption sits in its place nothing is written, so running this again is harmless.
    if (mudancas.isEmpty())
        return;

    db::Transaction tx(db);
    // Through keys no row uses (negative menus), since rows may swap places.
    const auto move = [&db, &sistema](int de, int deItem, int para, int paraItem) {
        // The new place comes first because SET precedes WHERE in both statements. One key serves
        // both tables, which keeps the rights attached to their routine.
        const QVariantList chave{para, paraItem, sistema, de, deItem};
        db.exec(QStringLiteral("UPDATE TMENU SET MENU = ?, ITEM = ? WHERE SISTEMA = ? AND MENU = ?"
                               " AND ITEM = ?"),
                chave);
        db.exec(QStringLiteral("UPDATE TUSUARIOS_MENU SET MENU = ?, ITEM = ? WHERE SISTEMA = ?"
                               " AND MENU = ? AND ITEM = ?"),
                chave);
    };
    // The extra -1 makes even menu 0 negative. If (5,1) and (5,2) swap, they wait at (-6,2) and
    // (-6,1), so neither overwrites the other.
    for (const Mudanca &m : mudancas)
        move(m.menu, m.item, -m.novoMenu - 1, m.novoItem);
    // A row left at a place another caption now takes (one this catalogue no longer names)
    // would keep its rights under the new caption: it goes, with its rights.
    for (const Mudanca &m : mudancas) {
        // All moving rows are at negative menus by now, so this reaches only a row that is staying
        // at the target. Deleting before the moves started would also remove rows still waiting to
        // move.
        const QVariantList chave{sistema, m.novoMenu, m.novoItem};
        db.exec(QStringLiteral("DELETE FROM TUSUARIOS_MENU WHERE SISTEMA = ? AND MENU = ?"
                               " AND ITEM = ?"),
                chave);
        db.exec(QStringLiteral("DELETE FROM TMENU WHERE SISTEMA = ? AND MENU = ? AND ITEM = ?"),
                chave);
    }
    for (const Mudanca &m : mudancas)
        move(-m.novoMenu - 1, m.novoItem, m.novoMenu, m.novoItem);
    tx.commit();
}

QString sameTextCondition(const QString &column)
{
    // Folding reads the same on both engines (a function of each), so any dialect writes it.
    static const std::unique_ptr<db::Dialect> dialect = db::Dialect::create(db::Engine::Sqlite);
    // Both sides are folded, so the caller binds the text as it has it, one value for the single
    // mark. The column name goes into the statement as given.
    return dialect->foldExpression(column) + QStringLiteral(" = ") +
           dialect->foldExpression(QStringLiteral("?"));
}

} // namespace tarvo::app
