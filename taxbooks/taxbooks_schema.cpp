#include "taxbooks/taxbooks_schema.h"

#include "framework/db/schema.h"
#include "taxbooks/analise_saldo_fiscal.h"
#include "taxbooks/mix_fiscal_icms.h"
#include "taxbooks/mix_fiscal_log.h"
#include "taxbooks/mix_fiscal_piscofins.h"
#include "taxbooks/mix_fiscal_relacao.h"
#include "taxbooks/integracao_contabil/fontes_integracao.h"
#include "taxbooks/nota_fiscal_paulista.h"
#include "taxbooks/reg_controle_estoque_mod3.h"
#include "taxbooks/registro_1601.h"

namespace tarvo::embedded {
const char *taxbooks_schema_sql();
}

namespace tarvo::taxbooks {

void registerTaxbooksSchema()
{
    db::registerSchema(QStringLiteral("taxbooks"),
                       QString::fromUtf8(embedded::taxbooks_schema_sql()));
    registerRegistro1601Routines();
    // Mix Fiscal corrections.
    registerMixFiscalRelacaoRoutines();
    registerMixFiscalLogRoutines();
    registerMixFiscalPisCofinsRoutines();
    registerMixFiscalIcmsRoutines();
    registerIntegracaoContabilRoutines();
    registerNotaFiscalPaulistaRoutines();
    // The reports over the stock closing.
    registerAnaliseSaldoFiscalRoutine();
    registerRegContEstMod3Routine();
}

} // namespace tarvo::taxbooks
