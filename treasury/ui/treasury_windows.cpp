#include "treasury/ui/treasury_windows.h"

#include "framework/db/ry_application_context.h"
#include "framework/ui/form_registry.h"
#include "treasury/ui/frm_cx_fechamento.h"
#include "treasury/ui/frm_cx_grupo.h"
#include "treasury/ui/frm_cx_interface.h"
#include "treasury/ui/frm_cx_lancamentos.h"
#include "treasury/ui/frm_cx_lancamentos2.h"
#include "treasury/ui/frm_cx_param_lancamento.h"
#include "treasury/ui/frm_cx_parametros.h"
#include "treasury/ui/frm_cx_plano_de_contas.h"
#include "treasury/ui/frm_cx_portador.h"
#include "treasury/ui/frm_cx_reabertura.h"
#include "treasury/ui/frm_cx_rel_extrato.h"

namespace tarvo::treasury {

void registerTreasuryWindows()
{
    registerFormClass(QStringLiteral("TfrmCXInterface"), []() -> QWidget * {
        return new TfrmCXInterface(db::TRyApplicationContext::ADOConnection());
    });
    registerFormClass(QStringLiteral("TfrmCXPortador"),
                      []() -> QWidget * { return new TfrmCXPortador; });
    registerFormClass(QStringLiteral("TfrmCXPlanodeContas"),
                      []() -> QWidget * { return new TfrmCXPlanodeContas; });
    registerFormClass(QStringLiteral("TfrmCXGrupo"), []() -> QWidget * { return new TfrmCXGrupo; });
    registerFormClass(QStringLiteral("TfrmCXParametros"),
                      []() -> QWidget * { return new TfrmCXParametros; });
    registerFormClass(QStringLiteral("TfrmCXParamLancamento"),
                      []() -> QWidget * { return new TfrmCXParamLancamento; });
    registerFormClass(QStringLiteral("TfrmCXFechamento"),
                      []() -> QWidget * { return new TfrmCXFechamento; });
    registerFormClass(QStringLiteral("TfrmCXReabertura"),
                      []() -> QWidget * { return new TfrmCXReabertura; });
    registerFormClass(QStringLiteral("TfrmCXInicializacao"),
                      []() -> QWidget * { return new TfrmCXInicializacao; });
    registerFormClass(QStringLiteral("TfrmCXLancamentos2"),
                      []() -> QWidget * { return new TfrmCXLancamentos2; });
    registerFormClass(QStringLiteral("TfrmCXRelExtrato"),
                      []() -> QWidget * { return new TfrmCXRelExtrato; });
    registerFormClass(QStringLiteral("TfrmCXLancamentos"),
                      []() -> QWidget * { return new TfrmCXLancamentos; });
}

} // namespace tarvo::treasury
