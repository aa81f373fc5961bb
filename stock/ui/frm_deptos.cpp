#include "stock/ui/frm_deptos.h"

#include "framework/ui/window_opener.h"

namespace tarvo::stock {

TfrmDeptos::TfrmDeptos(db::Database &db, QWidget *parent)
    : TfrmHierarquia(NivelHierarquia::Departamento, db, parent)
{
    setObjectName(QStringLiteral("frmDeptos"));
    setWindowTitle(QStringLiteral(":: Departamentos ::"));
    if (!ui::instanciaUnica(QStringLiteral("TfrmDeptos")))
        ui::registraInstanciaUnica(QStringLiteral("TfrmDeptos"), this);
}

TfrmDeptos::~TfrmDeptos()
{
    ui::retiraInstanciaUnica(QStringLiteral("TfrmDeptos"), this);
}

} // namespace tarvo::stock
