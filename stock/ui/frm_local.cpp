#include "stock/ui/frm_local.h"

namespace tarvo::stock {

TfrmLocal *frmLocal = nullptr;

TfrmLocal::TfrmLocal(db::Database &db, QWidget *parent)
    : TfrmHierarquia(NivelHierarquia::Local, db, parent)
{
    setObjectName(QStringLiteral("frmLocal"));
    setWindowTitle(QStringLiteral(":: Categoria/Local ::"));
    if (!frmLocal)
        frmLocal = this;
}

TfrmLocal::~TfrmLocal()
{
    if (frmLocal == this)
        frmLocal = nullptr;
}

} // namespace tarvo::stock
