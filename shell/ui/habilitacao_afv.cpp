/*
 * Hands the program's shared database connection to the handheld module's check and returns its
 * answer unchanged.
 */
#include "shell/ui/habilitacao_afv.h"

#include "framework/db/ry_application_context.h"
#include "salesforce/tdm_pda.h"

namespace tarvo::shell {

bool VerificaHabilitacaoAfv()
{
    return salesforce::VerificaHabilitacaoAfv(db::TRyApplicationContext::ADOConnection());
}

} // namespace tarvo::shell
