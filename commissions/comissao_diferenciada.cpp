#include "commissions/comissao_diferenciada.h"

#include "framework/db/database.h"
#include "framework/db/routines.h"

namespace tarvo::commissions {

using namespace Qt::StringLiterals;

void registerComissaoDiferenciadaRoutines()
{
    db::registerRoutine(
        {u"SP_ERP_CONSNEGOCCMS_VDRPRO"_s,
         {{u"@PCOD_EMP"_s, QMetaType::Int},
          {u"@PCOD_VEND"_s, QMetaType::Int},
          {u"@PCOD_PROD"_s, QMetaType::Int},
          {u"@PVR_CMSPROUND"_s, QMetaType::Double, true}},
         [](db::RoutineContext &c) {
             c.setOutput(u"@PVR_CMSPROUND"_s,
                         c.db().scalar(u"SELECT VR_CMSPORUND FROM VD_NEGOCCMS_VDRPRO"
                                       " WHERE COD_EMP = ? AND COD_VEND = ? AND COD_PROD = ?"
                                       " AND ATIVO = 'S'"_s,
                                       {c.param(u"@PCOD_EMP"_s), c.param(u"@PCOD_VEND"_s),
                                        c.param(u"@PCOD_PROD"_s)}));
         }});
}

} // namespace tarvo::commissions
