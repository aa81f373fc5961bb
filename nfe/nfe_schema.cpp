#include "nfe/nfe_schema.h"

#include "framework/db/schema.h"
#include "nfe/liberacao_nf_impressao.h"
#include "nfe/nfe_source_routines.h"

namespace tarvo::embedded {
const char *nfe_schema_sql();
}

namespace tarvo::nfe {

void registerNfeSchema()
{
    db::registerSchema(QStringLiteral("nfe"), QString::fromUtf8(embedded::nfe_schema_sql()));
    registerNfeSourceFunctions();
    registraFormularioNFArquivo();
}

} // namespace tarvo::nfe
