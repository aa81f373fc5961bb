#include "collection/collection_schema.h"

#include "collection/boleto_rotinas.h"
#include "collection/cancela_boleto.h"
#include "collection/cancela_cobranca_registrada.h"
#include "collection/captura_retorno.h"
#include "collection/cobranca_rotinas.h"
#include "collection/emissao_boleto.h"
#include "collection/geracao_remessa.h"
#include "framework/db/schema.h"

namespace tarvo::embedded {
const char *collection_schema_sql();
}

namespace tarvo::collection {

void registerCollectionSchema()
{
    db::registerSchema(QStringLiteral("collection"),
                       QString::fromUtf8(embedded::collection_schema_sql()));
    // The boleto, remittance and capture routines first: the module's list only fills the
    // names nobody registered.
    receivables::registerEmissaoBoletosRoutines();
    receivables::registerCapturaRetornoRoutines();
    registerCollectionRoutines();
}

} // namespace tarvo::collection
