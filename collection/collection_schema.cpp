#include "collection/collection_schema.h"

#include "framework/db/schema.h"

namespace tarvo::embedded {
const char *collection_schema_sql();
}

namespace tarvo::collection {

void registerCollectionSchema()
{
    db::registerSchema(QStringLiteral("collection"),
                       QString::fromUtf8(embedded::collection_schema_sql()));
}

} // namespace tarvo::collection
