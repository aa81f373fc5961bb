/*
 * Enters the production windows and reports in the form registry, each class under its own name as
 * text. The template argument picks the class and the string is its key, and the compiler does not
 * check that the two agree. A window added to this module needs both its header and a line in the
 * function below.
 */
#include "production/ui/production_windows.h"

#include "framework/ui/form_registry.h"
#include "production/ui/frm_mnu_pcp.h"
#include "production/ui/frm_pcp_apont_producao.h"
#include "production/ui/frm_pcp_arvore_formul.h"
#include "production/ui/frm_pcp_hrs_disp.h"
#include "production/ui/frm_pcp_neces_x_capac.h"
#include "production/ui/frm_pcp_necessidades.h"
#include "production/ui/frm_pcp_ordem_producao.h"
#include "production/ui/frm_pcp_param.h"
#include "production/ui/frm_pcp_plano_producao.h"
#include "production/ui/frm_pcp_plano_vendas.h"
#include "production/ui/frm_pcp_posto_trab.h"
#include "production/ui/frm_pcp_prod_posto_trab.h"
#include "production/ui/frm_pcp_seq_fabric.h"
#include "production/ui/rpt_rel_pcp_analise_rastreabilidade.h"
#include "production/ui/rpt_rel_pcp_analises.h"
#include "production/ui/rpt_rel_pcp_necessidades.h"
#include "production/ui/rpt_rel_pcp_ordem_prod_x_apont.h"
#include "production/ui/rpt_rel_pcp_ordem_producao.h"
#include "production/ui/rpt_rel_pcp_plano_producao.h"
#include "production/ui/rpt_rel_pcp_plano_vendas.h"

namespace tarvo::production {

// The calls pass a type and a name but no window object. Code that asks for a window by name
// depends on these strings, so renaming a class means changing its string and those callers
// together.
void registerProductionWindows()
{
    registerFormClass<TfrmMnuPCP>(QStringLiteral("TfrmMnuPCP"));
    registerFormClass<TfrmPCPParam>(QStringLiteral("TfrmPCPParam"));
    registerFormClass<TfrmPCPPostoTrab>(QStringLiteral("TfrmPCPPostoTrab"));
    // Note the small "t" in "Postotrab", unlike "PostoTrab" in the line before; the key follows
    // the class name exactly.
    registerFormClass<TfrmPCPProdPostotrab>(QStringLiteral("TfrmPCPProdPostotrab"));
    registerFormClass<TfrmPCPArvoreFormul>(QStringLiteral("TfrmPCPArvoreFormul"));
    registerFormClass<TfrmPCPPlanoVendas>(QStringLiteral("TfrmPCPPlanoVendas"));
    registerFormClass<TfrmPCPPlanoProducao>(QStringLiteral("TfrmPCPPlanoProducao"));
    // Differs from the entry before it only in its prefix: Tfrm for that one, Trptrel for this.
    // Swapping the two strings would still compile, but each name would then stand for the other
    // class.
    registerFormClass<TrptrelPCPPlanoProducao>(QStringLiteral("TrptrelPCPPlanoProducao"));
    registerFormClass<TrptrelPCPPlanoVendas>(QStringLiteral("TrptrelPCPPlanoVendas"));
    registerFormClass<TfrmPCPOrdemProducao>(QStringLiteral("TfrmPCPOrdemProducao"));
    registerFormClass<TrptrelPCPOrdemProducao>(QStringLiteral("TrptrelPCPOrdemProducao"));
    registerFormClass<TfrmPCPApontProducao>(QStringLiteral("TfrmPCPApontProducao"));
    // This class and the three after it have no include named after them; they come in through a
    // header that declares several windows.
    registerFormClass<TrptrelPCPEvolProd>(QStringLiteral("TrptrelPCPEvolProd"));
    registerFormClass<TrptrelPCPEvolPerda>(QStringLiteral("TrptrelPCPEvolPerda"));
    registerFormClass<TrptrelPCPEstPerda>(QStringLiteral("TrptrelPCPEstPerda"));
    registerFormClass<TrptrelPCPPlanoXProduzido>(QStringLiteral("TrptrelPCPPlanoXProduzido"));
    registerFormClass<TrptrelPCPOrdemProdXApont>(QStringLiteral("TrptrelPCPOrdemProdXApont"));
    registerFormClass<TfrmPCPNecessidades>(QStringLiteral("TfrmPCPNecessidades"));
    registerFormClass<TfrmPCPHrsDisp>(QStringLiteral("TfrmPCPHrsDisp"));
    registerFormClass<TfrmPCPMOPostoTrab>(QStringLiteral("TfrmPCPMOPostoTrab"));
    registerFormClass<TfrmPCPNecesXCapac>(QStringLiteral("TfrmPCPNecesXCapac"));
    registerFormClass<TrptrelPCPNecessidades>(QStringLiteral("TrptrelPCPNecessidades"));
    registerFormClass<TfrmPCPSeqFabric>(QStringLiteral("TfrmPCPSeqFabric"));
    registerFormClass<TrptrelPCPAnaliseRastreabilidade>(
        QStringLiteral("TrptrelPCPAnaliseRastreabilidade"));
}

} // namespace tarvo::production
