/*
 * Works out a seller's handheld permissions in steps, starting from "N", "N" and no id and
 * returning early when the module is off or the seller is unknown. The customer hand-off checks
 * its arguments, and the order entry's check runs the same permission queries and drops the
 * result.
 */
#include "sales/acesso_modulo_pda.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/schema.h"

#include <QSqlQuery>

namespace tarvo::sales {

using namespace Qt::StringLiterals;

SP_ERP_VALIDAPERMISSAOACESSOMODPDA_Result
SP_ERP_VALIDAPERMISSAOACESSOMODPDA(db::Database &db, int PCOD_EMP, int PCOD_VEND)
{
    SP_ERP_VALIDAPERMISSAOACESSOMODPDA_Result r{
        .PHAB_MOD_PDA = u"N"_s, .PHAB_VEND_PDA = u"N"_s, .PVEND_ID_PDA = std::nullopt};
    // A database made without the sales-force configuration has no module.
    const db::TableDef *config = db::findTable(u"PDAS_CONFIG"_s);
    // Looks at the declared schema first, because the query below would fail on a missing table or
    // column.
    if (!config || !config->column(u"URL_WEBSERVICE1"_s))
        return r;
    // The module is on for a company whose handheld configuration reaches the web service.
    if (db.scalar(u"SELECT COUNT(*) FROM PDAS_CONFIG WHERE COD_EMP = ? AND"
                  " COALESCE(TRIM(URL_WEBSERVICE1), '') <> ''"_s,
                  {PCOD_EMP})
            .toInt() == 0)
        return r;
    r.PHAB_MOD_PDA = u"S"_s;
    QSqlQuery q = db.exec(u"SELECT HAB_PDA, ID_PDA FROM VD_VENDEDOR WHERE COD_EMP = ? AND"
                          " COD_VEND = ?"_s,
                          {PCOD_EMP, PCOD_VEND});
    // An unknown seller keeps "N" and no id although the module is on.
    if (!q.next())
        return r;
    if (q.value(0).toString().trimmed() == u"S"_s)
        r.PHAB_VEND_PDA = u"S"_s;
    // Filled whether or not HAB_PDA is "S"; a blank id stays nullopt.
    if (const QString id = q.value(1).toString().trimmed(); !id.isEmpty())
        r.PVEND_ID_PDA = id;
    return r;
}

void SP_ERP_INCPDA_CLIENTE(db::Database &, const SP_ERP_INCPDA_CLIENTE_Args &args)
{
    // Only an absent value is refused; a code of 0 counts as given.
    if (!args.PCOD_EMP || !args.PCOD_CLI)
        throw Error(u"Informe a empresa e o cliente."_s);
}

void ValidaPermissaoAcessoModPda(db::Database &db, int company, int seller)
{
    SP_ERP_VALIDAPERMISSAOACESSOMODPDA(db, company, seller);
}

} // namespace tarvo::sales
