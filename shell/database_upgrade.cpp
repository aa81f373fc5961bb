#include "shell/database_upgrade.h"

#include "catalogue/catalogue_menu.h"
#include "catalogue/fiscal_texts.h"
#include "catalogue/tax_reference_tables.h"
#include "commercial/sales_menu_catalogue.h"
#include "framework/app/help_schema.h"
#include "framework/app/menu_catalogue.h"
#include "framework/db/database.h"
#include "framework/db/schema.h"
#include "shell/shell_schemas.h"

namespace tarvo::shell {

bool bringDatabaseUpToDate(db::Database &db)
{
    registerSchemas();
    return db::bringSchemaUpToDate(db, [](db::Database &d) {
        app::seedMenuCatalogue(d);
        catalogue::seedCatalogueMenu(d);
        commercial::seedSalesMenu(d);
        catalogue::seedSituacoesIcms(d);
        catalogue::seedTabelasTributarias(d);
        app::seedHelpRight(d);
    });
}

} // namespace tarvo::shell
