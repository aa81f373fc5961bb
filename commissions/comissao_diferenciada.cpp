#include "commissions/comissao_diferenciada.h"

#include "framework/db/database.h"

namespace tarvo::commissions {

using namespace Qt::StringLiterals;

SP_ERP_CONSNEGOCCMS_VDRPRO_Result SP_ERP_CONSNEGOCCMS_VDRPRO(db::Database &db, int PCOD_EMP,
                                                             int PCOD_VEND, int PCOD_PROD)
{
    SP_ERP_CONSNEGOCCMS_VDRPRO_Result result;
    result.PVR_CMSPROUND = db.scalar(u"SELECT VR_CMSPORUND FROM VD_NEGOCCMS_VDRPRO"
                                     " WHERE COD_EMP = ? AND COD_VEND = ? AND COD_PROD = ?"
                                     " AND ATIVO = 'S'"_s,
                                     {PCOD_EMP, PCOD_VEND, PCOD_PROD})
                               .toDouble();
    return result;
}

} // namespace tarvo::commissions
