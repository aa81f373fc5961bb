#include "logistics/ui/logistics_windows.h"

#include "framework/ui/form_registry.h"
#include "logistics/ui/frm_composicao.h"
#include "logistics/ui/frm_rel_merc_carreg.h"
#include "logistics/ui/frm_rec_romaneio.h"
#include "logistics/ui/frm_separa_prod_roma.h"
// The registers of the logistics menu.
#include "logistics/ui/frm_frete_fixo.h"
#include "logistics/ui/frm_func_separacao.h"
#include "logistics/ui/frm_itinerario.h"
#include "logistics/ui/frm_layout_etiq_peso_item_sep_aut.h"
#include "logistics/ui/frm_motorista.h"
#include "logistics/ui/frm_rel_acomp_veiculo.h"
#include "logistics/ui/frm_roma_evento_vei.h"
#include "logistics/ui/frm_roma_lanc_eveto_veiculo.h"
#include "logistics/ui/frm_roma_lanc_evento_vei.h"
#include "logistics/ui/frm_tabela_frete.h"
#include "logistics/ui/frm_veiculo.h"
// The load documents: MDF-e queue and parameters, cargo insurance.
#include "logistics/ui/frm_averb_carga.h"
#include "logistics/ui/frm_consultar_mdfe.h"
#include "logistics/ui/frm_enviar_mdfe_sefaz.h"
#include "logistics/ui/frm_impressao_damdfe.h"
#include "logistics/ui/frm_layout_registro_entrega.h"
#include "logistics/ui/frm_parametros_mdfe.h"
#include "logistics/ui/frm_retorno_registro_entrega.h"
// Delivery batches and their labels.
#include "logistics/ui/frm_compo_auto1.h"
#include "logistics/ui/frm_compo_auto2.h"
// The customers' delivery order per itinerary.
#include "logistics/ui/frm_aju_seq_entrega.h"
#include "logistics/ui/frm_aju_seq_entrega_sec.h"
#include "logistics/ui/frm_compo_auto3.h"
#include "logistics/ui/rpt_rel_imp_etiq_vol.h"
// The load history and the load reports.
#include "logistics/ui/frm_gerenc_ocor_logisticas_ii.h"
#include "logistics/ui/frm_rel_ger_oco_log.h"
#include "logistics/ui/frm_rel_pro_x_cli_por_rom.h"
#include "logistics/ui/frm_roma_historico.h"
#include "logistics/ui/frm_rpt_rel_pdn_vinc_rom_carga.h"
#include "logistics/ui/rpt_rel_entregas_por_motorista.h"
// The logistics analysis centre.
#include "logistics/ui/frm_grid_analises_logisticas.h"
// The outside partners: route planners.
#include "logistics/ui/frm_integracao_roteirizador.h"
#include "logistics/ui/frm_param_simpli_route.h"
#include "logistics/ui/frm_param_wms_via_express.h"
#include "logistics/ui/frm_integracao_wms_express.h"
// The Store WMS exchange and its partner parameters.
#include "logistics/ui/frm_integracao_store_wms.h"
#include "logistics/ui/frm_parceiros_log_param.h"
// The stock menu's label printing.
#include "logistics/ui/frm_rptrel_etiquetas.h"

namespace tarvo::logistics {

void registerLogisticsWindows()
{
    registerFormClass<TfrmComposicao>(QStringLiteral("TfrmComposicao"));
    registerFormClass<TfrmRecRomaneio>(QStringLiteral("TfrmRecRomaneio"));
    // The registers of the logistics menu.
    registerFormClass<Tfrm_Itinerario>(QStringLiteral("Tfrm_Itinerario"));
    registerFormClass<Tfrm_Motorista>(QStringLiteral("Tfrm_Motorista"));
    registerFormClass<Tfrm_veiculo>(QStringLiteral("Tfrm_veiculo"));
    registerFormClass<TfrmFuncSeparacao>(QStringLiteral("TfrmFuncSeparacao"));
    registerFormClass<TfrmLayoutEtiqPesoItemSepAut>(QStringLiteral("TfrmLayoutEtiqPesoItemSepAut"));
    registerFormClass<TfrmFreteFixo>(QStringLiteral("TfrmFreteFixo"));
    registerFormClass<TfrmTabelaFrete>(QStringLiteral("TfrmTabelaFrete"));
    registerFormClass<TfrmRomaEventoVei>(QStringLiteral("TfrmRomaEventoVei"));
    registerFormClass<TfrmRomaLancEventoVei>(QStringLiteral("TfrmRomaLancEventoVei"));
    registerFormClass<TfrmRelAcompVeiculo>(QStringLiteral("TfrmRelAcompVeiculo"));
    registerFormClass<TfrmRomaLancEvetoVeiculo>(QStringLiteral("TfrmRomaLancEvetoVeiculo"));
    // The load documents: MDF-e queue and parameters, cargo insurance.
    registerFormClass<TfrmEnviarMDFeSEFAZ>(QStringLiteral("TfrmEnviarMDFeSEFAZ"));
    registerFormClass<TfrmParametrosMDFe>(QStringLiteral("TfrmParametrosMDFe"));
    registerFormClass<TfrmAverbCarga>(QStringLiteral("TfrmAverbCarga"));
    registerFormClass<TfrmAverbCargaOriente>(QStringLiteral("TfrmAverbCargaOriente"));
    // Replaces the NF-e area's stand-in, which registers first.
    registerFormClass<TfrmImpressaoDAMDFe>(QStringLiteral("TfrmImpressaoDAMDFe"));
    registerFormClass<TfrmRetornoRegistroEntrega>(QStringLiteral("TfrmRetornoRegistroEntrega"));
    registerFormClass<TfrmLayoutRegistroEntrega>(QStringLiteral("TfrmLayoutRegistroEntrega"));
    // Delivery batches and their labels.
    registerFormClass<TrptrelImpEtiqVol>(QStringLiteral("TrptrelImpEtiqVol"));
    registerFormClass<TfrmCompoAuto1>(QStringLiteral("TfrmCompoAuto1"));
    registerFormClass<TfrmCompoAuto2>(QStringLiteral("TfrmCompoAuto2"));
    // The customers' delivery order per itinerary.
    registerFormClass<TfrmAjuSeqEntrega>(QStringLiteral("TfrmAjuSeqEntrega"));
    registerFormClass<TfrmAjuSeqEntregaSec>(QStringLiteral("TfrmAjuSeqEntregaSec"));
    registerFormClass<TfrmCompoAuto3>(QStringLiteral("TfrmCompoAuto3"));
    // The load history and the load reports.
    registerFormClass<TfrmRomaHistorico>(QStringLiteral("TfrmRomaHistorico"));
    registerFormClass<TfrmrptrelPDNVincRomCarga>(QStringLiteral("TfrmrptrelPDNVincRomCarga"));
    registerFormClass<TfrmRelProXCliPorRom>(QStringLiteral("TfrmRelProXCliPorRom"));
    registerFormClass<TfrmRelMercCarreg>(QStringLiteral("TfrmRelMercCarreg"));
    registerFormClass<TfrmSeparaProdRoma>(QStringLiteral("TfrmSeparaProdRoma"));
    registerFormClass<TfrmRelGerOcoLog>(QStringLiteral("TfrmRelGerOcoLog"));
    registerFormClass<TfrmGerenc_Ocor_LogisticasII>(
        QStringLiteral("TfrmGerenc_Ocor_LogisticasII"));
    registerFormClass<TrptrelEntregasPorMotorista>(
        QStringLiteral("TrptrelEntregasPorMotorista"));
    // The logistics analysis centre.
    registerFormClass<TfrmGridAnalisesLogisticas>(QStringLiteral("TfrmGridAnalisesLogisticas"));
    // The outside partners: route planners.
    registerFormClass<TfrmIntegracaoSimpliRoute>(QStringLiteral("TfrmIntegracaoSimpliRoute"));
    registerFormClass<TfrmIntegracaoAgileProcess>(QStringLiteral("TfrmIntegracaoAgileProcess"));
    registerFormClass<TfrmParamSimpliRoute>(QStringLiteral("TfrmParamSimpliRoute"));
    registerFormClass<TfrmParamWMSViaExpress>(QStringLiteral("TfrmParamWMSViaExpress"));
    registerFormClass<TfrmIntegracaoWMSExpress>(QStringLiteral("TfrmIntegracaoWMSExpress"));
    // The Store WMS exchange and its partner parameters.
    registerFormClass<TfrmIntegracaoStoreWMS>(QStringLiteral("TfrmIntegracaoStoreWMS"));
    registerFormClass<TfrmParceirosLogParam>(QStringLiteral("TfrmParceirosLogParam"));
    // The stock menu's label printing.
    registerFormClass<TfrmrptrelEtiquetas>(QStringLiteral("TfrmrptrelEtiquetas"));
}

void registerLogisticsMdfeWindows(std::function<AmbienteMDFeLogistica()> ambiente)
{
    registerFormClass(QStringLiteral("TfrmConsultarMDFe"), [ambiente]() -> QWidget * {
        const AmbienteMDFeLogistica a = ambiente ? ambiente() : AmbienteMDFeLogistica();
        if (!a.dm || !a.status)
            return nullptr;
        return new TfrmConsultarMDFe(*a.dm, *a.status);
    });
}

} // namespace tarvo::logistics
