#include "framework/app/menu_catalogue.h"

#include "framework/db/database.h"
#include "framework/db/transaction.h"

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
    gravaLinhasCatalogo(db, linhas, ColunasClasse::Deixa);
}

void gravaLinhasCatalogo(db::Database &db, const QList<LinhaCatalogoMenu> &linhas,
                         ColunasClasse classe)
{
    const bool comClasse = classe == ColunasClasse::Grava;
    const QStringList keys{QStringLiteral("SISTEMA"), QStringLiteral("MENU"),
                           QStringLiteral("ITEM")};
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
        if (comClasse)
            values << ouNulo(row.formul) << ouNulo(row.formul.isEmpty() ? QString() : row.bpl);
        values << (row.visivel ? QStringLiteral("S") : QStringLiteral("N")) << QStringLiteral("S")
               << 1;
        db.exec(sql, values);
    }
    tx.commit();
}

QString sameTextCondition(const QString &column)
{
    // Folding reads the same on both engines (a function of each), so any dialect writes it.
    static const std::unique_ptr<db::Dialect> dialect = db::Dialect::create(db::Engine::Sqlite);
    return dialect->foldExpression(column) + QStringLiteral(" = ") +
           dialect->foldExpression(QStringLiteral("?"));
}

} // namespace tarvo::app
