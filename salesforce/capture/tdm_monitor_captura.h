#pragma once

// The handheld order capture's data module: the fiscal treatment look-ups and the package and
// factor conversions of captured quantities. The two sales parameters the conversions depend on
// are read afresh on every call, so that a change applies to the next captured item.

#include "framework/db/dataset.h"

#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::salesforce {

class TdmMonitorCaptura {
public:
    explicit TdmMonitorCaptura(db::Database &connection);
    ~TdmMonitorCaptura();

    // Opens the two fiscal treatment look-ups (while their table is not declared by the
    // capture's area they stay closed).
    void DataModuleCreate();

    // VD_PARAMETRO.TIPO_IMP_FATPDRE_PED3 and CALC_PE_CONVEXATA, read now.
    int ConsultaTipoImpFatorPed3();
    QString ConsultaCalcPEConvExata();

    double QuantidadePorFator(double factor, double quantity);
    double QuantidadePorEmbalagemPE(double packageQuantity, double quantity);
    QString QuantidadeParaTexto(double value);

    db::Dataset adodtsLckTratFiscalEstado;
    db::Dataset adodtsLckTratFiscalForaEstado;

private:
    db::Database *db_;
};

} // namespace tarvo::salesforce
