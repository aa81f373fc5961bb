/*
 * Binds the shared hierarchy register to the sub-category level and registers the window by name
 * for its lifetime.
 */
#include "stock/ui/frm_sub_categoria.h"

#include "framework/ui/window_opener.h"

namespace tarvo::stock {

TfrmSubCategoria::TfrmSubCategoria(db::Database &db, QWidget *parent)
    : TfrmHierarquia(NivelHierarquia::SubCategoria, db, parent)
{
    setObjectName(QStringLiteral("frmSubCategoria"));
    setWindowTitle(QStringLiteral(":: Sub-Categorias ::"));
    // The first window keeps the registration; a second one opened beside it leaves it untouched.
    if (!ui::instanciaUnica(QStringLiteral("TfrmSubCategoria")))
        ui::registraInstanciaUnica(QStringLiteral("TfrmSubCategoria"), this);
}

TfrmSubCategoria::~TfrmSubCategoria()
{
    ui::retiraInstanciaUnica(QStringLiteral("TfrmSubCategoria"), this);
}

} // namespace tarvo::stock
