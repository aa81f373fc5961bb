#include "framework/app/help_schema.h"

#include "framework/app/rights.h"
#include "framework/db/database.h"
#include "framework/db/schema.h"

namespace tarvo::embedded {
const char *framework_app_help_schema_sql();
}

namespace tarvo::app {

void registerHelpSchema()
{
    db::registerSchema(QStringLiteral("framework.help"),
                       QString::fromUtf8(embedded::framework_app_help_schema_sql()));
}

MenuRoutine helpEditRight()
{
    return {sistemaPrincipal(), 99, 2};
}

void seedHelpRight(db::Database &db)
{
    static const QStringList keys{QStringLiteral("SISTEMA"), QStringLiteral("MENU"),
                                  QStringLiteral("ITEM")};
    static const QStringList columns =
        keys + QStringList{QStringLiteral("DESCRICAO"), QStringLiteral("ROTINA_VISIVEL"),
                           QStringLiteral("USO_ERP"), QStringLiteral("PRODUTO")};
    const MenuRoutine right = helpEditRight();
    db.exec(db.dialect().upsertSql(QStringLiteral("TMENU"), keys, columns),
            {right.system, right.menu, right.item, QStringLiteral("Editar textos de ajuda"),
             QStringLiteral("N"), QStringLiteral("S"), 1});
}

bool UsuarioEditaAjuda(db::Database &db, int company, int user)
{
    const MenuRoutine right = helpEditRight();
    return DireitosPorItemMenu(db, user, company, right.system, right.menu, right.item).alterar;
}

} // namespace tarvo::app
