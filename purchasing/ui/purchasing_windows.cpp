#include "purchasing/ui/frm_detalhes_analises_produtos.h"
#include "purchasing/ui/frm_grid_analises_produtos.h"
#include "purchasing/ui/purchasing_windows.h"

#include "framework/db/ry_application_context.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/window_opener.h"
#include "purchasing/ui/frm_atualiza_dados_comerciais_produtos.h"
#include "purchasing/ui/frm_atualizacao_estoq_min.h"
#include "purchasing/ui/frm_aut_ped_compra.h"
#include "purchasing/ui/frm_balizamento_compra.h"
#include "purchasing/ui/frm_autoriza_requisicao.h"
#include "purchasing/ui/frm_cad_cotacao.h"
#include "purchasing/ui/frm_cad_rel_prodx_forn.h"
#include "purchasing/ui/frm_cadastro_compras.h"
#include "purchasing/ui/frm_cancela_ped_compra.h"
#include "purchasing/ui/frm_centro_custo_compras.h"
#include "purchasing/ui/frm_conferencia_cega.h"
#include "purchasing/ui/frm_cons_hist_comp_forn.h"
#include "purchasing/ui/frm_cons_hist_comp_prod.h"
#include "purchasing/ui/frm_envia_lote_cota.h"
#include "purchasing/ui/frm_escolha_fornecedor.h"
#include "purchasing/ui/frm_processa_pd_compra.h"
#include "purchasing/ui/frm_imp_grafica_ped_compra.h"
#include "purchasing/ui/frm_listagens_compras.h"
#include "purchasing/ui/frm_monta_lote_cota.h"
#include "purchasing/ui/frm_ped_compra.h"
#include "purchasing/ui/frm_prev_financeira.h"
#include "purchasing/ui/frm_processa_rel_prodx_forn.h"
#include "purchasing/ui/frm_rel_prodx_forn.h"
#include "purchasing/ui/frm_requisicao_compra.h"
#include "purchasing/ui/frm_sug_nec_compra.h"
#include "purchasing/ui/frmrpt_rel_posicao_para_compras.h"
#include "purchasing/ui/rpt_rel_acomp_compras.h"
#include "purchasing/ui/tf_compras.h"
#include "purchasing/ui/tf_estoques.h"
// Purchase-order report, reopening and layout; suggestion and ABC parameters.
#include "purchasing/ui/frm_analise_abc_compras.h"
#include "purchasing/ui/frm_layout_pedido_compra.h"
#include "purchasing/ui/frm_param_sugestao_compras.h"
#include "purchasing/ui/frm_reabre_ped_compra.h"
#include "purchasing/ui/rptrel_pedido_compras.h"

// The purchasing and stock registers.
#include "purchasing/ui/frm_cad_prods_similares.h"
#include "purchasing/ui/frm_empenho_filial.h"
#include "purchasing/ui/frm_tipo_setor_estoque.h"
#include "purchasing/ui/tf_cadforn.h"

// The stock reports.
#include "purchasing/ui/frm_ajusta_fiscal_entradas.h"
#include "purchasing/ui/frm_cons_emp_ped_sup.h"
#include "purchasing/ui/frm_param_cons_emp.h"
#include "purchasing/ui/frm_param_rel_mov_produtos.h"
#include "purchasing/ui/frm_param_transf_filiais.h"
#include "purchasing/ui/rpt_rel_produtos_ii.h"
#include "purchasing/ui/rptrel_controle_saldo_sif.h"
#include "purchasing/ui/rptrel_giro_estoque.h"
#include "purchasing/ui/rptrel_mov_produtos.h"
#include "purchasing/ui/rptrel_transacao_avulsa.h"

namespace tarvo::purchasing {

namespace {

// A window that keeps one instance, on the program's connection: the open one is shown again.
template <typename Form> void registerSingle(const QString &className)
{
    registerFormClass(className, ui::fabricaInstanciaUnica(className, []() -> QWidget * {
                          return new Form(db::TRyApplicationContext::ADOConnection());
                      }));
}

} // namespace

void registerPurchasingWindows()
{
    registerFormClass<Tf_compras>(QStringLiteral("Tf_compras"));
    registerFormClass<TF_estoques>(QStringLiteral("TF_estoques"));
    registerSingle<TfrmComprador>(QStringLiteral("TfrmComprador"));
    registerSingle<TfrmAutorizador>(QStringLiteral("TfrmAutorizador"));
    registerSingle<TfrmPed_Compra>(QStringLiteral("TfrmPed_Compra"));
    registerSingle<TfrmAutPed_Compra>(QStringLiteral("TfrmAutPed_Compra"));
    registerSingle<TfrmCancelaPedCompra>(QStringLiteral("TfrmCancelaPedCompra"));
    registerSingle<TfrmConsHistCompForn>(QStringLiteral("TfrmConsHistCompForn"));
    registerSingle<TfrmConsHistCompProd>(QStringLiteral("TfrmConsHistCompProd"));
    registerSingle<TfrmProcessaRelProdxForn>(QStringLiteral("TfrmProcessaRelProdxForn"));
    registerSingle<TfrmRelProdxForn>(QStringLiteral("TfrmRelProdxForn"));
    registerSingle<TfrmCentroCustoCompras>(QStringLiteral("TfrmCentroCustoCompras"));
    registerSingle<TfrmRequisicaoCompra>(QStringLiteral("TfrmRequisicaoCompra"));
    registerSingle<TfrmAutorizaRequisicao>(QStringLiteral("TfrmAutorizaRequisicao"));
    registerSingle<TfrmMontaLoteCota>(QStringLiteral("TfrmMontaLoteCota"));
    registerSingle<TfrmEnviaLoteCota>(QStringLiteral("TfrmEnviaLoteCota"));
    registerSingle<TfrmCadRelProdxForn>(QStringLiteral("TfrmCadRelProdxForn"));
    registerSingle<TfrmPrevFinanceira>(QStringLiteral("TfrmPrevFinanceira"));
    registerSingle<TfrmConferenciaCega>(QStringLiteral("TfrmConferenciaCega"));
    registerSingle<TfrmCadCotacao>(QStringLiteral("TfrmCadCotacao"));
    registerSingle<TfrmEscolhaFornecedor>(QStringLiteral("TfrmEscolhaFornecedor"));
    registerSingle<TfrmProcessaPDCompra>(QStringLiteral("TfrmProcessaPDCompra"));
    registerSingle<TR_sit_cot>(QStringLiteral("TR_sit_cot"));
    registerSingle<TR_pedaberto>(QStringLiteral("TR_pedaberto"));
    registerSingle<TfrmSugNecCompra>(QStringLiteral("TfrmSugNecCompra"));
    registerSingle<TfrmAtualizacaoEstoqMin>(QStringLiteral("TfrmAtualizacaoEstoqMin"));
    registerSingle<TfrmrptRelPosicaoParaCompras>(QStringLiteral("TfrmrptRelPosicaoParaCompras"));
    registerSingle<TfrmBalizamentoCompra>(QStringLiteral("TfrmBalizamentoCompra"));
    registerSingle<TrptrelAcompCompras>(QStringLiteral("TrptrelAcompCompras"));
    // Purchase-order report, reopening and layout; suggestion and ABC parameters.
    registerSingle<TrptrelPedidoCompras>(QStringLiteral("TrptrelPedidoCompras"));
    registerSingle<TfrmReabrePedCompra>(QStringLiteral("TfrmReabrePedCompra"));
    registerSingle<TfrmLayoutPedidoCompra>(QStringLiteral("TfrmLayoutPedidoCompra"));
    registerSingle<TfrmParamSugestaoCompras>(QStringLiteral("TfrmParamSugestaoCompras"));
    registerSingle<TfrmAnaliseABC_Compras>(QStringLiteral("TfrmAnaliseABC_Compras"));
    // The product analyses centre, opened modally from the stock menu.
    registerSingle<TfrmGridAnalisesProdutos>(QStringLiteral("TfrmGridAnalisesProdutos"));
    registerSingle<TfrmDetalhesAnalisesProdutos>(QStringLiteral("TfrmDetalhesAnalisesProdutos"));
    registerSingle<TfrmAtualizaDadosComerciaisProdutos>(
        QStringLiteral("TfrmAtualizaDadosComerciaisProdutos"));
    registerFormClass(QStringLiteral("TfrmImpGraficaPedCompra"), [] {
        return static_cast<QWidget *>(
            new TfrmImpGraficaPedCompra(db::TRyApplicationContext::ADOConnection()));
    });
    // The purchasing and stock registers.
    registerSingle<TfrmTipoSetorEstoque>(QStringLiteral("TfrmTipoSetorEstoque"));
    registerSingle<TfrmCadProdsSimilares>(QStringLiteral("TfrmCadProdsSimilares"));
    registerSingle<TfrmEmpenhoFilial>(QStringLiteral("TfrmEmpenhoFilial"));
    // Branch-transfer and business-consortium parameters, consortium supply orders.
    registerSingle<TfrmParamTransfFiliais>(QStringLiteral("TfrmParamTransfFiliais"));
    registerSingle<TfrmConsEmpPedSup>(QStringLiteral("TfrmConsEmpPedSup"));
    registerSingle<TfrmParamConsEmp>(QStringLiteral("TfrmParamConsEmp"));
    registerSingle<TfrmAjustaFiscalEntradas>(QStringLiteral("TfrmAjustaFiscalEntradas"));
    // The older suppliers register, a new window at each opening as the main window's routines.
    registerFormClass<TF_cadforn>(QStringLiteral("TF_cadforn"));
    // The stock reports.
    registerSingle<TrptrelGiroEstoque>(QStringLiteral("TrptrelGiroEstoque"));
    registerSingle<TrptrelControleSaldoSIF>(QStringLiteral("TrptrelControleSaldoSIF"));
    registerSingle<TrptRelProdutosII>(QStringLiteral("TrptRelProdutosII"));
    registerSingle<TrptrelTransacaoAvulsa>(QStringLiteral("TrptrelTransacaoAvulsa"));
    registerSingle<TrptrelMovProdutos>(QStringLiteral("TrptrelMovProdutos"));
    registerSingle<TfrmParamRelMovProdutos>(QStringLiteral("TfrmParamRelMovProdutos"));
}

} // namespace tarvo::purchasing
