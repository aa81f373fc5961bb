/*
 * Registers the catalogue's SQL script, embedded in the program as UTF-8 text, under the schema
 * name "catalogue".
 */
#include "catalogue/catalogue_schema.h"

#include "framework/db/schema.h"

namespace tarvo::embedded {
const char *catalogue_schema_sql();
}

namespace tarvo::catalogue {

void registerCatalogueSchema()
{
    db::registerSchema(QStringLiteral("catalogue"),
                       QString::fromUtf8(embedded::catalogue_schema_sql()));
}

} // namespace tarvo::catalogue
