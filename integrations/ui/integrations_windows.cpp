#include "integrations/ui/integrations_windows.h"

#include "framework/db/ry_application_context.h"
#include "framework/ui/form_registry.h"
#include "integrations/ui/frm_frutap_geracao.h"
#include "integrations/ui/frm_ec_param.h"
#include "integrations/ui/frm_envia_api_nfs.h"
#include "integrations/ui/frm_frutap_parametros.h"
#include "integrations/ui/frm_grupo_economico.h"
#include "integrations/ui/frm_integracao_danone.h"
#include "integrations/ui/frm_integracao_genexis.h"
#include "integrations/ui/frm_integracao_mate_leao.h"
#include "integrations/ui/frm_integ_neogrid.h"
#include "integrations/ui/frm_integracao_neogrid.h"
#include "integrations/ui/frm_meta_venda_danone.h"
#include "integrations/ui/frm_redes.h"
#include "integrations/ui/frm_selmi.h"
#include "integrations/ui/rpt_rel_r2_danone.h"
#include "integrations/ui/frm_accera_parametros.h"
#include "integrations/ui/frm_genexis_parametros.h"
#include "integrations/ui/frm_kelloggs_parametros.h"
#include "integrations/ui/frm_ec_gerenciamento.h"
#include "integrations/ui/frm_integracao_sellout.h"
#include "integrations/ui/frm_integracao_accera.h"

namespace tarvo::integrations {

void registerIntegrationsWindows()
{
    registerFormClass(QStringLiteral("TfrmRedes"), []() -> QWidget * {
        return new TfrmRedes(db::TRyApplicationContext::ADOConnection());
    });
    registerFormClass(QStringLiteral("TfrmGrupoEconomico"), []() -> QWidget * {
        return new TfrmGrupoEconomico(db::TRyApplicationContext::ADOConnection());
    });
    // The sales menu's "Objetivos por Vendedor": a new window each time.
    registerFormClass(QStringLiteral("TfrmMetaVendaDanone"), []() -> QWidget * {
        return new TfrmMetaVendaDanone(db::TRyApplicationContext::ADOConnection());
    });
    // The sales menu's "Integração Genexis": a new window each time.
    registerFormClass(QStringLiteral("TfrmIntegracaoGenexis"), []() -> QWidget * {
        return new TfrmIntegracaoGenexis(db::TRyApplicationContext::ADOConnection());
    });
    // The sales menu's "Leão Jr.(Mate Leão)": a new window each time.
    registerFormClass(QStringLiteral("TfrmIntegracaoMateLeao"), []() -> QWidget * {
        return new TfrmIntegracaoMateLeao(db::TRyApplicationContext::ADOConnection());
    });
    // The sales menu's "Integração Danone": one window at a time (the menu row says so).
    registerFormClass(QStringLiteral("TfrmIntegracaoDANONE"), []() -> QWidget * {
        return new TfrmIntegracaoDANONE(db::TRyApplicationContext::ADOConnection());
    });
    // The sales menu's "Relatório R2 Danone": a new window each time.
    registerFormClass(QStringLiteral("TrptrelR2Danone"), []() -> QWidget * {
        return new TrptrelR2Danone(db::TRyApplicationContext::ADOConnection());
    });
    // The sales menu's "Heinz - Geração NeoGrid".
    registerFormClass(QStringLiteral("TfrmIntegNeoGrid"), []() -> QWidget * {
        return new TfrmIntegNeoGrid(db::TRyApplicationContext::ADOConnection());
    });
    // The sales menu's "NeoGrid - Parâmetros".
    registerFormClass(QStringLiteral("TfrmIntegracaoNeoGrid"),
                      []() -> QWidget * { return new TfrmIntegracaoNeoGrid(); });
    // The sales menu's Selmi rows: a new window each time.
    registerFormClass(QStringLiteral("TfrmSelmiParam"),
                      []() -> QWidget * { return new TfrmSelmiParam(); });
    registerFormClass(QStringLiteral("TfrmSelmiGeracao"), []() -> QWidget * {
        return new TfrmSelmiGeracao(db::TRyApplicationContext::ADOConnection());
    });
    // The sales menu's "Integração Frutap - Geração".
    registerFormClass(QStringLiteral("TfrmFrutapGeracao"), []() -> QWidget * {
        return new TfrmFrutapGeracao(db::TRyApplicationContext::ADOConnection());
    });
    // The sales menu's "Integração Frutap - Parâmetros".
    registerFormClass(QStringLiteral("TfrmFrutapParametros"),
                      []() -> QWidget * { return new TfrmFrutapParametros(); });
    // The sales menu's manufacturer parameters: a new window each time.
    registerFormClass(QStringLiteral("TfrmAcceraParametros"),
                      []() -> QWidget * { return new TfrmAcceraParametros(); });
    registerFormClass(QStringLiteral("TfrmGenexisParametros"),
                      []() -> QWidget * { return new TfrmGenexisParametros(); });
    registerFormClass(QStringLiteral("TfrmKelloggsParametros"),
                      []() -> QWidget * { return new TfrmKelloggsParametros(); });
    registerFormClass(QStringLiteral("TfrmJdeParametros"),
                      []() -> QWidget * { return new TfrmJdeParametros(); });
    // The main tree's "ZoR2E - Parâmetros".
    registerFormClass(QStringLiteral("TfrmECParam"), []() -> QWidget * {
        return new TfrmECParam(db::TRyApplicationContext::ADOConnection());
    });
    // The main tree's "ZoR2E - Gerenciamento".
    registerFormClass(QStringLiteral("TfrmECGerenciamento"), []() -> QWidget * {
        return new TfrmECGerenciamento(db::TRyApplicationContext::ADOConnection());
    });
    // The sales menu's "Kelloggs - Geração" and "JDE - Geração": a new window each time.
    registerFormClass(QStringLiteral("TfrmIntegracaoKelloggs"), []() -> QWidget * {
        return new TfrmIntegracaoKelloggs(db::TRyApplicationContext::ADOConnection());
    });
    registerFormClass(QStringLiteral("TfrmIntegracaoJde"), []() -> QWidget * {
        return new TfrmIntegracaoJde(db::TRyApplicationContext::ADOConnection());
    });
    // The sales menu's "Accera - Unilever": a new window each time.
    registerFormClass(QStringLiteral("TfrmIntegracaoAccera"), []() -> QWidget * {
        return new TfrmIntegracaoAccera(db::TRyApplicationContext::ADOConnection());
    });
    // The DANFE window's "Enviar NFs WEB".
    registerFormClass(QStringLiteral("TfrmEnviaAPINFs"), []() -> QWidget * {
        return new TfrmEnviaAPINFs(db::TRyApplicationContext::ADOConnection());
    });
}

} // namespace tarvo::integrations
