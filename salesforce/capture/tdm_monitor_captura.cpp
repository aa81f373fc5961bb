/*
 * Converts captured quantities into factor or package counts and keeps two look-ups over
 * NF_TRAT_FISC for the capture. A conversion divides, then rounds through ArredondaValor, with the
 * sales parameters choosing the rounding argument and whether a fractional package count is
 * accepted. The constructor only configures the datasets, so DataModuleCreate has to run before
 * they are read; the destructor closes them.
 */
#include "salesforce/capture/tdm_monitor_captura.h"

#include "framework/core/format_float.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/schema.h"
#include "sales/parametros_venda.h"

#include <QSqlQuery>

#include <cmath>

namespace tarvo::salesforce {

TdmMonitorCaptura::TdmMonitorCaptura(db::Database &connection) : db_(&connection)
{
    for (db::Dataset *d : {&adodtsLckTratFiscalEstado, &adodtsLckTratFiscalForaEstado}) {
        d->setDatabase(db_);
        d->setSql(QStringLiteral("select * from NF_TRAT_FISC"));
    }
    adodtsLckTratFiscalEstado.setName(QStringLiteral("adodtsLckTratFiscalEstado"));
    adodtsLckTratFiscalForaEstado.setName(QStringLiteral("adodtsLckTratFiscalForaEstado"));
}

TdmMonitorCaptura::~TdmMonitorCaptura()
{
    adodtsLckTratFiscalEstado.Close();
    adodtsLckTratFiscalForaEstado.Close();
}

void TdmMonitorCaptura::DataModuleCreate()
{
    if (!db::findTable(QStringLiteral("NF_TRAT_FISC")))
        return;
    adodtsLckTratFiscalEstado.Open();
    adodtsLckTratFiscalForaEstado.Open();
}

int TdmMonitorCaptura::ConsultaTipoImpFatorPed3()
{
    return sales::ParametrosVenda::le(*db_).TIPO_IMP_FATPDRE_PED3;
}

QString TdmMonitorCaptura::ConsultaCalcPEConvExata()
{
    return sales::ParametrosVenda::le(*db_).CALC_PE_CONVEXATA;
}

double TdmMonitorCaptura::QuantidadePorFator(double factor, double quantity)
{
    // A zero factor gives 0 here, because the floating-point division below would give infinity or
    // NaN.
    if (factor == 0)
        return 0;
    return ArredondaValor(quantity / factor, ConsultaTipoImpFatorPed3() != 0 ? 2 : 1);
}

double TdmMonitorCaptura::QuantidadePorEmbalagemPE(double packageQuantity, double quantity)
{
    if (packageQuantity == 0)
        return 0;
    const double quotient = quantity / packageQuantity;
    if (ConsultaTipoImpFatorPed3() != 0)
        return ArredondaValor(quotient, 2);
    // Reached only while TIPO_IMP_FATPDRE_PED3 is zero, since the other case has already returned.
    // With "S", 36 in packages of 12 gives 3 and goes on, while 30 gives 2.5 and the result is 0.
    if (ConsultaCalcPEConvExata() == QLatin1String("S")) {
        // Only whole packages count: "#,##0.00" of the quotient must end in ",00".
        const QString text = formatFloat(QStringLiteral("#,##0.00"), ArredondaValor(quotient, 2));
        if (!text.endsWith(QStringLiteral(",00")))
            return 0;
    }
    return ArredondaValor(quotient, 1);
}

QString TdmMonitorCaptura::QuantidadeParaTexto(double value)
{
    if (ConsultaTipoImpFatorPed3() != 0)
        return floatToText(ArredondaValor(value, 1));
    // Truncation goes towards zero, so 2.9 becomes "2" and -2.9 becomes "-2".
    return QString::number(qint64(std::trunc(value)));
}

} // namespace tarvo::salesforce
