/*
 * Binds the hierarchy register to the Local level; the first window built claims the
 * single-instance name, and the destructor withdraws it with the same name and pointer.
 */
#include "stock/ui/frm_local.h"

#include "framework/ui/window_opener.h"

namespace tarvo::stock {

TfrmLocal::TfrmLocal(db::Database &db, QWidget *parent)
    : TfrmHierarquia(NivelHierarquia::Local, db, parent)
{
    setObjectName(QStringLiteral("frmLocal"));
    setWindowTitle(QStringLiteral(":: Categoria/Local ::"));
    if (!ui::instanciaUnica(QStringLiteral("TfrmLocal")))
        ui::registraInstanciaUnica(QStringLiteral("TfrmLocal"), this);
}

TfrmLocal::~TfrmLocal()
{
    ui::retiraInstanciaUnica(QStringLiteral("TfrmLocal"), this);
}

} // namespace tarvo::stock
