#include "pricing/ui/frm_alteracao_precos_iii.h"

#include "framework/db/ry_application_context.h"
#include "framework/ui/window_opener.h"

namespace tarvo::pricing {

TfrmAlteracaoPrecosIII::TfrmAlteracaoPrecosIII(QWidget *parent)
    : TfrmAlteracaoPrecosIII(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmAlteracaoPrecosIII::TfrmAlteracaoPrecosIII(db::Database &db, QWidget *parent)
    : TF_alteraprecoII(db, true, parent)
{
    ui::registraInstanciaUnica(QStringLiteral("TfrmAlteracaoPrecosIII"), this);
}

TfrmAlteracaoPrecosIII::~TfrmAlteracaoPrecosIII()
{
    ui::retiraInstanciaUnica(QStringLiteral("TfrmAlteracaoPrecosIII"), this);
}

} // namespace tarvo::pricing
