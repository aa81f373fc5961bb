#include "pricing/ui/frm_alteracao_precos_iii.h"

#include "framework/db/ry_application_context.h"

namespace tarvo::pricing {

TfrmAlteracaoPrecosIII *frmAlteracaoPrecosIII = nullptr;

TfrmAlteracaoPrecosIII::TfrmAlteracaoPrecosIII(QWidget *parent)
    : TfrmAlteracaoPrecosIII(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmAlteracaoPrecosIII::TfrmAlteracaoPrecosIII(db::Database &db, QWidget *parent)
    : TF_alteraprecoII(db, true, parent)
{
    frmAlteracaoPrecosIII = this;
}

TfrmAlteracaoPrecosIII::~TfrmAlteracaoPrecosIII()
{
    if (frmAlteracaoPrecosIII == this)
        frmAlteracaoPrecosIII = nullptr;
}

} // namespace tarvo::pricing
