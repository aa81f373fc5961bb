#include "framework/db/ry_db_tools.h"

#include "framework/db/database.h"
#include "framework/db/ry_connection_config.h"

namespace tarvo::db {

// nullptr when the user gave up configuring the database (the application is then ending).
std::unique_ptr<Database> TRyDbTools::NewConnection()
{
    return TRyConnectionConfig::ConfigureConnection(QStringLiteral("NewConnection"));
}

} // namespace tarvo::db
