#include "stock/ui/frm_sub_categoria.h"

namespace tarvo::stock {

TfrmSubCategoria *frmSubCategoria = nullptr;

TfrmSubCategoria::TfrmSubCategoria(db::Database &db, QWidget *parent)
    : TfrmHierarquia(NivelHierarquia::SubCategoria, db, parent)
{
    setObjectName(QStringLiteral("frmSubCategoria"));
    setWindowTitle(QStringLiteral(":: Sub-Categorias ::"));
    if (!frmSubCategoria)
        frmSubCategoria = this;
}

TfrmSubCategoria::~TfrmSubCategoria()
{
    if (frmSubCategoria == this)
        frmSubCategoria = nullptr;
}

} // namespace tarvo::stock
