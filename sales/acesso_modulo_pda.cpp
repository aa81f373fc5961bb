#include "sales/acesso_modulo_pda.h"

#include "framework/core/errors.h"

namespace tarvo::sales {

using namespace Qt::StringLiterals;

SP_ERP_VALIDAPERMISSAOACESSOMODPDA_Result
SP_ERP_VALIDAPERMISSAOACESSOMODPDA(db::Database &, int, int)
{
    return {.PHAB_MOD_PDA = u"N"_s, .PHAB_VEND_PDA = u"N"_s, .PVEND_ID_PDA = std::nullopt};
}

void SP_ERP_INCPDA_CLIENTE(db::Database &, const SP_ERP_INCPDA_CLIENTE_Args &args)
{
    if (!args.PCOD_EMP || !args.PCOD_CLI)
        throw Error(u"Informe a empresa e o cliente."_s);
}

void ValidaPermissaoAcessoModPda(db::Database &db, int company, int seller)
{
    SP_ERP_VALIDAPERMISSAOACESSOMODPDA(db, company, seller);
}

} // namespace tarvo::sales
