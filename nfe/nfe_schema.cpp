#include "nfe/nfe_schema.h"

#include "framework/db/schema.h"
#include "nfe/ajustes_nfe.h"
#include "nfe/danfe_routines.h"
#include "nfe/inutilizacao_erp.h"
#include "nfe/inutilizacao_nfe.h"
#include "nfe/liberacao_nf_impressao.h"
#include "nfe/manifesto_nfe.h"
#include "nfe/mdfe_routines.h"
#include "nfe/nfe_item_routines.h"
#include "nfe/nfe_source_routines.h"

namespace tarvo::embedded {
const char *nfe_schema_sql();
}

namespace tarvo::nfe {

void registerNfeSchema()
{
    db::registerSchema(QStringLiteral("nfe"), QString::fromUtf8(embedded::nfe_schema_sql()));
    registerNfeSourceRoutines();
    registerDanfeRoutines();
    registerNfeItemRoutines();
    registraRotinaCFOPsNF();
    registraFormularioNFArquivo();
    registerMdfeRoutines();
    registraRotinasManifesto();
    registraRotinaRepoeNFe();
    registerInutilizacaoRoutines();
    registerInutilizacaoERPRoutines();
}

} // namespace tarvo::nfe
