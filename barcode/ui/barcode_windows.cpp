#include "barcode/ui/barcode_windows.h"

#include "barcode/ui/frm_codebar_cancelamento.h"
#include "barcode/ui/frm_codebar_inventario.h"
#include "barcode/ui/frm_codebar_layout_etiquetas.h"
#include "barcode/ui/frm_codebar_receb.h"
#include "barcode/ui/frm_mnu_codebar.h"
#include "barcode/ui/frm_param_leitura_gs1_128.h"
#include "barcode/ui/frm_wms_warehouse.h"
#include "barcode/ui/frm_wzd_codebar_conf_lote_ped_ce.h"
#include "barcode/ui/rpt_codebar_aux_carregamento.h"
#include "barcode/ui/frm_param_codebar.h"
#include "barcode/ui/rpt_etiquetas_codebar.h"
#include "barcode/ui/frm_codebar_restricoes_validade.h"
#include "barcode/ui/frm_etiq_receb_custom.h"
#include "barcode/ui/frm_codebar_conf_car.h"
#include "barcode/ui/frm_codebar_conf_peso_prod_lote.h"
#include "barcode/ui/frm_codebar_conf_peso_prod_ped.h"
#include "barcode/ui/frm_wms_unidades.h"
#include "barcode/ui/frm_codebar_consulta_etiquetas.h"
#include "barcode/ui/rpt_codebar_etiquetas_por_ua.h"
#include "barcode/ui/rpt_wms_sug_endereco.h"
#include "framework/ui/form_registry.h"

namespace tarvo::barcode {

void registerBarcodeWindows()
{
    registerFormClass<TfrmMnuCodeBar>(QStringLiteral("TfrmMnuCodeBar"));
    registerFormClass<TfrmParamLeituraGS1_128>(QStringLiteral("TfrmParamLeituraGS1_128"));
    registerFormClass<TfrmWmsWarehouse>(QStringLiteral("TfrmWmsWarehouse"));
    registerFormClass<TfrmParamCodeBar>(QStringLiteral("TfrmParamCodeBar"));
    registerFormClass<TfrmCodeBarRestricoesValidade>(
        QStringLiteral("TfrmCodeBarRestricoesValidade"));
    registerFormClass<TfrmEtiqRecebCustom>(QStringLiteral("TfrmEtiqRecebCustom"));
    // Receiving and label layouts.
    registerFormClass<TfrmCodeBarReceb>(QStringLiteral("TfrmCodeBarReceb"));
    registerFormClass<TfrmCodeBarLayoutEtiquetas>(QStringLiteral("TfrmCodeBarLayoutEtiquetas"));
    // Expedition conferences.
    registerFormClass<TfrmCodeBarConfCarAbe>(QStringLiteral("TfrmCodeBarConfCarAbe"));
    registerFormClass<TfrmCodeBarConfCarFat>(QStringLiteral("TfrmCodeBarConfCarFat"));
    registerFormClass<TfrmCodeBarConfPesoProdPed>(QStringLiteral("TfrmCodeBarConfPesoProdPed"));
    registerFormClass<TfrmCodeBarConfPesoProdLote>(QStringLiteral("TfrmCodeBarConfPesoProdLote"));
    registerFormClass<TfrmWzdCodeBarConfLotePedCE>(QStringLiteral("TfrmWzdCodeBarConfLotePedCE"));
    registerFormClass<TrptrelCodeBarAuxCarregamento>(QStringLiteral("TrptrelCodeBarAuxCarregamento"));
    // Unloading: cancellation, inventory and the label reports.
    registerFormClass<TfrmCodeBarCancelamento>(QStringLiteral("TfrmCodeBarCancelamento"));
    registerFormClass<TfrmCodeBarInventario>(QStringLiteral("TfrmCodeBarInventario"));
    registerFormClass<TrptrelCodeBarEtiqVal>(QStringLiteral("TrptrelCodeBarEtiqVal"));
    registerFormClass<TrptrelCodeBarEtiqCli>(QStringLiteral("TrptrelCodeBarEtiqCli"));
    registerFormClass<TrptrelCodeBarEtiqPesoConf>(QStringLiteral("TrptrelCodeBarEtiqPesoConf"));
    // Storage units: merging and putting away.
    registerFormClass<TfrmWMSUnificarUAs>(QStringLiteral("TfrmWMSUnificarUAs"));
    registerFormClass<TfrmWMSEnderecamento>(QStringLiteral("TfrmWMSEnderecamento"));
    registerFormClass<TfrmCodeBarConsultaEtiquetas>(QStringLiteral("TfrmCodeBarConsultaEtiquetas"));
    registerFormClass<TrptrelCodeBarEtiquetasPorUA>(QStringLiteral("TrptrelCodeBarEtiquetasPorUA"));
    registerFormClass<TrptrelWMSSugEndereco>(QStringLiteral("TrptrelWMSSugEndereco"));
}

} // namespace tarvo::barcode
