#include "sales/sales_parameters.h"

#include "framework/db/database.h"
#include "sales/parametros_venda.h"

#include <QSqlQuery>

namespace tarvo::sales {

SalesParameters SalesParameters::read(db::Database &db)
{
    const ParametrosVenda vd = ParametrosVenda::le(db);
    SalesParameters p;
    p.TIPO_IMP_FATPDRE_PED3 = vd.TIPO_IMP_FATPDRE_PED3;
    p.CALC_PE_CONVEXATA = vd.CALC_PE_CONVEXATA;
    p.DESC_LIVRE_PROD_PEDVENDA = vd.DESC_LIVRE_PROD_PEDVENDA;
    p.QTD_DIG_PROD_ETIQ_PADARIA = vd.QTD_DIG_PROD_ETIQ_PADARIA;
    p.TIPO_PESQ_PROD = vd.TIPO_PESQ_PROD;
    p.PERC_LUCRO_MIN_PED = vd.PERC_LUCRO_MIN_PED;
    QSqlQuery ce = db.exec(QStringLiteral("SELECT HAB_EMPENHO FROM CE_PARAMETRO"));
    if (ce.next())
        p.HAB_EMPENHO = ce.value(0).toString().trimmed();
    return p;
}

} // namespace tarvo::sales
