#include "sales/sales_parameters.h"

#include "framework/db/database.h"

#include <QSqlQuery>

namespace tarvo::sales {

SalesParameters SalesParameters::read(db::Database &db)
{
    SalesParameters p;
    QSqlQuery vd = db.exec(QStringLiteral(
        "SELECT TIPO_IMP_FATPDRE_PED3, CALC_PE_CONVEXATA, DESC_LIVRE_PROD_PEDVENDA, "
        "QTD_DIG_PROD_ETIQ_PADARIA, TIPO_PESQ_PROD, PERC_LUCRO_MIN_PED FROM VD_PARAMETRO"));
    if (vd.next()) {
        p.TIPO_IMP_FATPDRE_PED3 = vd.value(0).toInt();
        p.CALC_PE_CONVEXATA = vd.value(1).toString().trimmed();
        p.DESC_LIVRE_PROD_PEDVENDA = vd.value(2).toString().trimmed();
        p.QTD_DIG_PROD_ETIQ_PADARIA = vd.value(3).toInt();
        p.TIPO_PESQ_PROD = vd.value(4).toInt();
        p.PERC_LUCRO_MIN_PED = vd.value(5).toDouble();
    }
    QSqlQuery ce = db.exec(QStringLiteral("SELECT HAB_EMPENHO FROM CE_PARAMETRO"));
    if (ce.next())
        p.HAB_EMPENHO = ce.value(0).toString().trimmed();
    return p;
}

QString ParametroVenda(db::Database &db, const char *campo)
{
    return db.scalar(QStringLiteral("SELECT ") + QLatin1String(campo) +
                     QStringLiteral(" FROM VD_PARAMETRO"))
        .toString();
}

} // namespace tarvo::sales
