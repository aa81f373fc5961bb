/*
 * Loads the current company's allowance events and parameter row when the module is built, and
 * again whenever one of the two openers is called. The rows keep the company they were opened for
 * until then, while SaldoVerba asks for the current company at each call.
 */
#include "payables/tdm_vb_comercial.h"

#include "framework/db/database.h"
#include "framework/db/module_holder.h"
#include "framework/db/ry_application_context.h"
#include "payables/verba_comercial.h"

namespace tarvo::payables {

using namespace Qt::StringLiterals;

namespace {

// The slot is returned by reference so that criaModulo can be given its address, and
// dm_vbcomercial reads the same slot.
TdmVBComercial *&programModule()
{
    static TdmVBComercial *module = nullptr;
    return module;
}

} // namespace

// The datasets take the parameter and not db_, which is declared after them and has no value yet
// when they are built.
TdmVBComercial::TdmVBComercial(db::Database &connection)
    : adodtsVbComercial(&connection), adodtsVbParam(&connection), db_(&connection)
{
    AbreEventos();
    AbreParametros();
}

void TdmVBComercial::AbreEventos()
{
    adodtsVbComercial.Close();
    adodtsVbComercial.setSql(u"SELECT COD_EMP, COD_EVTO, DESCRICAO, TIPO, HISTORICO FROM"
                             " VD_VBEVENTO WHERE COD_EMP = ? ORDER BY COD_EVTO"_s);
    adodtsVbComercial.setParams({db::currentCompany()});
    adodtsVbComercial.Open();
}

void TdmVBComercial::AbreParametros()
{
    adodtsVbParam.Close();
    adodtsVbParam.setSql(u"SELECT * FROM VD_VBPARAM WHERE COD_EMP = ?"_s);
    adodtsVbParam.setParams({db::currentCompany()});
    adodtsVbParam.Open();
}

double TdmVBComercial::SaldoVerba(int seller)
{
    return SaldoVerbaVendedor(*db_, db::currentCompany(), seller);
}

TdmVBComercial &CriaDmVBComercial(db::Database &connection, QObject &owner)
{
    return db::criaModulo<TdmVBComercial>(connection, owner, u"dmVBComercial"_s,
                                          &programModule());
}

TdmVBComercial *dm_vbcomercial()
{
    return programModule();
}

} // namespace tarvo::payables
