#include "invoicing/fiscal_treatments.h"

#include "framework/db/dataset.h"

namespace tarvo::invoicing {

void abreTratFisc(db::Dataset &adodtsTratFisc, int company)
{
    adodtsTratFisc.Close();
    adodtsTratFisc.setSql(QStringLiteral("SELECT COD_EMP, COD_TRAT_FISC, COD_FISCAL, DESCRICAO"
                                         " FROM NF_TRAT_FISC WHERE COD_EMP = :COD_EMP"
                                         " ORDER BY COD_FISCAL, COD_TRAT_FISC"));
    adodtsTratFisc.ParamByName(QStringLiteral("COD_EMP")).SetValue(company);
    adodtsTratFisc.SetReadOnly(true);
    adodtsTratFisc.Open();
}

} // namespace tarvo::invoicing
