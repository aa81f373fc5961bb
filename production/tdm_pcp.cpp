/*
 * Sets up the production module's three datasets on the connection it is given and keeps the
 * program's single instance reachable through dmPCP, once CriaDmPCP has made it.
 */
#include "production/tdm_pcp.h"

#include "framework/db/database.h"
#include "framework/db/module_holder.h"

namespace tarvo::production {

using namespace Qt::StringLiterals;

namespace {

Tdm_PCP *programa = nullptr;

} // namespace

Tdm_PCP::Tdm_PCP(db::Database &connection)
    : adoqrySelect(&connection), adodtsPesqPT(&connection), adodtsLckParamPCP(&connection),
      db_(connection)
{
    adoqrySelect.setName(u"adoqrySelect"_s);
    adodtsPesqPT.setName(u"adodtsPesqPT"_s);
    // The condition is never true, so opening it yields the columns without rows.
    adodtsPesqPT.setSql(u"SELECT * FROM PCP_POSTO_TRAB WHERE 1 = 2"_s);
    adodtsLckParamPCP.setName(u"adodtsLckParamPCP"_s);
    adodtsLckParamPCP.setSql(u"SELECT * FROM PCP_PARAM WHERE DT_PLANO_FIM > :DATA_SERVIDOR"_s);
    // The server's date is read at each opening, so a program left running overnight does not
    // filter by yesterday.
    adodtsLckParamPCP.BeforeOpen = [this](db::Dataset &d) {
        d.ParamByName(u"DATA_SERVIDOR"_s).SetAsDate(db_.serverDateTime().date());
    };
}

Tdm_PCP::~Tdm_PCP()
{
    adodtsLckParamPCP.BeforeOpen = nullptr;
    for (db::Dataset *d : {&adoqrySelect, &adodtsPesqPT, &adodtsLckParamPCP})
        d->Close();
}

Tdm_PCP &CriaDmPCP(db::Database &connection, QObject &owner)
{
    return db::criaModulo<Tdm_PCP>(connection, owner, u"dm_PCP"_s, &programa);
}

Tdm_PCP *dmPCP()
{
    return programa;
}

} // namespace tarvo::production
