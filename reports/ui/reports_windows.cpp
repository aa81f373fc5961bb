/*
 * Ties each report, cost and dashboard window to a class name under which it can be created later.
 * Windows that need nothing from here are registered by type alone; the others come with a factory
 * that collects the connection, and for dashboards also the company or user codes, from the
 * application context. The factories capture nothing, so they read the context each time they run
 * and not at registration. Each returns a raw pointer that is not kept here, so whoever runs the
 * factory takes over the window.
 */
#include "reports/ui/reports_windows.h"

#include "framework/ui/form_registry.h"
#include "reports/ui/f_cons_ped_abe_prod.h"
#include "reports/ui/frm_curva_abc.h"
#include "reports/ui/frm_dif_venda_lista.h"
#include "reports/ui/frm_grid_analises_vendas.h"
#include "reports/ui/frm_pd_fat_por_usuario.h"
#include "reports/ui/frm_pos_cli_pro.h"
#include "reports/ui/frm_produtividade_vendedor.h"
#include "reports/ui/frm_rel_ped_can.h"
#include "reports/ui/frm_rel_consignacao_pedidos.h"
#include "reports/ui/frm_rel_ped_fat.h"
#include "reports/ui/frm_rel_vda_classe.h"
#include "reports/ui/frm_rptrel_pd_canc_por_usuario.h"
#include "reports/ui/rptrel_nao_venda.h"
#include "reports/ui/rptrel_pedidos_por_produto.h"
#include "reports/ui/rptrel_solic_x_atend.h"
#include "reports/ui/tr_est_vda.h"
#include "reports/ui/tr_fat.h"
#include "reports/ui/tr_vendas.h"
// The customer reports.
#include "reports/ui/frm_cli_sem_movim.h"
#include "reports/ui/frm_clientes.h"
#include "reports/ui/frm_ficha_cli_ii.h"
#include "reports/ui/tr_hist_cliente.h"
#include "reports/ui/rpt_prod_vinc_cli.h"
#include "reports/ui/frm_pedidos_pda_por_vendedor.h"
#include "reports/ui/frm_positivacao_vendas.h"
#include "reports/ui/frm_prod_n_positiv.h"
// The cost chain.
#include "framework/db/ry_application_context.h"
#include "reports/ui/frm_execucoes_custo_medio.h"
#include "reports/ui/frm_envia_tab_custo.h"
#include "reports/ui/frm_gera_custos.h"
#include "reports/ui/frm_custo.h"
#include "reports/ui/frm_apropriacao_custo.h"
#include "framework/ui/window_opener.h"
// Product positivation, portfolio, basket, margin and the calculator report.
#include "reports/ui/frm_posit_prod_grid.h"
#include "reports/ui/frm_rel_calculadora_impostos.h"
#include "reports/ui/rptrel_analise_cesta_itens.h"
#include "reports/ui/rptrel_demonstrativo_margem.h"
#include "reports/ui/rptrel_pedidos_em_carteira.h"
#include "reports/ui/rptrel_positivacao_produto.h"
// The management dashboards.
#include "reports/ui/frm_dashboard_vendas.h"
#include "reports/ui/frm_dashboard_custo.h"
#include "reports/ui/frm_dashboard_pcp.h"

namespace tarvo::reports {

void registerReportsWindows()
{
    // This form passes just the type and its name. A window registered so has to find its
    // connection and other context itself, as TrptProdVincCli does in its parent-only constructor.
    // The compiler does not compare the literal with the type: a misspelt name still builds and
    // registers the window under the wrong key, so a renamed class needs both changed.
    registerFormClass<TR_vendas>(QStringLiteral("TR_vendas"));
    registerFormClass<TR_fat>(QStringLiteral("TR_fat"));
    registerFormClass<TR_est_vda>(QStringLiteral("TR_est_vda"));
    registerFormClass<TfrmCurvaABC>(QStringLiteral("TfrmCurvaABC"));
    registerFormClass<TfrmRelVdaClasse>(QStringLiteral("TfrmRelVdaClasse"));
    // This class and TfrmRelVdaFabricante have no include named after them; their declarations
    // arrive through one of the headers above, so check for them before removing an include that
    // looks unrelated.
    registerFormClass<TfrmRelVdaCidades>(QStringLiteral("TfrmRelVdaCidades"));
    registerFormClass<TfrmRelVdaFabricante>(QStringLiteral("TfrmRelVdaFabricante"));
    registerFormClass<TfrmProdutividade_Vendedor>(QStringLiteral("TfrmProdutividade_Vendedor"));
    // The three TfrmGrafico windows are also declared in a header that does not bear their names.
    registerFormClass<TfrmGraficoProdPorHora>(QStringLiteral("TfrmGraficoProdPorHora"));
    registerFormClass<TfrmGraficoProdPorDia>(QStringLiteral("TfrmGraficoProdPorDia"));
    registerFormClass<TfrmGraficoProdPorMes>(QStringLiteral("TfrmGraficoProdPorMes"));
    registerFormClass<TfrmRelPedFat>(QStringLiteral("TfrmRelPedFat"));
    registerFormClass<TfrmRelPedCan>(QStringLiteral("TfrmRelPedCan"));
    registerFormClass<TfrmrptrelPDCancPorUsuario>(QStringLiteral("TfrmrptrelPDCancPorUsuario"));
    registerFormClass<TfrmPDFatPorUsuario>(QStringLiteral("TfrmPDFatPorUsuario"));
    registerFormClass<TfrmPosCliPro>(QStringLiteral("TfrmPosCliPro"));
    registerFormClass<TF_consPedAbeProd>(QStringLiteral("TF_consPedAbeProd"));
    registerFormClass<TrptrelPedidosPorProduto>(QStringLiteral("TrptrelPedidosPorProduto"));
    registerFormClass<TfrmDifVendaLista>(QStringLiteral("TfrmDifVendaLista"));
    registerFormClass<TrptrelSolicXAtend>(QStringLiteral("TrptrelSolicXAtend"));
    registerFormClass<TfrmRelConsignacaoPedidos>(QStringLiteral("TfrmRelConsignacaoPedidos"));
    registerFormClass<TrptrelNaoVenda>(QStringLiteral("TrptrelNaoVenda"));
    // The customer reports.
    registerFormClass<TfrmCliSemMovim>(QStringLiteral("TfrmCliSemMovim"));
    registerFormClass<TfrmGridAnalisesVendas>(QStringLiteral("TfrmGridAnalisesVendas"));
    // The customer list and sheets.
    registerFormClass<TfrmClientes>(QStringLiteral("TfrmClientes"));
    registerFormClass<TfrmFichaCliII>(QStringLiteral("TfrmFichaCliII"));
    registerFormClass<TR_Hist_cliente>(QStringLiteral("TR_Hist_cliente"));
    registerFormClass<TrptProdVincCli>(QStringLiteral("TrptProdVincCli"));
    registerFormClass<TfrmPedidosPDA_Por_Vendedor>(
        QStringLiteral("TfrmPedidosPDA_Por_Vendedor"));
    registerFormClass<TfrmPositivacaoVendas>(QStringLiteral("TfrmPositivacaoVendas"));
    registerFormClass<TfrmProdNPositiv>(QStringLiteral("TfrmProdNPositiv"));
    // A separate class from TfrmProdNPositiv with its own key, although no include is named after
    // it.
    registerFormClass<TfrmProdNPositivPCliente>(QStringLiteral("TfrmProdNPositivPCliente"));
    // The cost chain.
    registerFormClass(QStringLiteral("TfrmExecucoesCustoMedio"), []() -> QWidget * {
        // The connection is requested inside the lambda, so registering the window does not touch
        // it. Moving the call out and capturing its result would tie later windows to whatever the
        // context held at registration.
        return new TfrmExecucoesCustoMedio(db::TRyApplicationContext::ADOConnection());
    });
    // Here the registry receives what ui::fabricaInstanciaUnica returns, not the lambda itself.
    // The class name is written twice, for the registry and for the wrapper, and both literals
    // have to change together.
    registerFormClass(QStringLiteral("TfrmGeraCustos"),
                      ui::fabricaInstanciaUnica(QStringLiteral("TfrmGeraCustos"), []() -> QWidget * {
                          // The explicit QWidget * return type gives the factories one common
                          // signature, although each builds a different class.
                          return new TfrmGeraCustos(db::TRyApplicationContext::ADOConnection());
                      }));
    // Registered through the same wrapper as TfrmGeraCustos, with its own name in both places.
    registerFormClass(QStringLiteral("TfrmCusto"),
                      ui::fabricaInstanciaUnica(QStringLiteral("TfrmCusto"), []() -> QWidget * {
                          return new TfrmCusto(db::TRyApplicationContext::ADOConnection());
                      }));
    // No wrapper here: each run of this factory builds another window.
    registerFormClass(QStringLiteral("TfrmApropriacaoCusto"), []() -> QWidget * {
        return new TfrmApropriacaoCusto(db::TRyApplicationContext::ADOConnection());
    });
    // From the main tree the mail window has no cost table: its Enviar is refused.
    registerFormClass(QStringLiteral("TfrmEnviaTabCusto"), []() -> QWidget * {
        // The factory takes no arguments, so a cost table cannot be handed over when the window is
        // created by name. Code that has one must construct the window directly.
        return new TfrmEnviaTabCusto(db::TRyApplicationContext::ADOConnection(), nullptr);
    });
    // Product positivation, portfolio, basket, margin and the calculator report.
    registerFormClass<TrptrelPositivacaoProduto>(QStringLiteral("TrptrelPositivacaoProduto"));
    registerFormClass<TfrmPositProdGrid>(QStringLiteral("TfrmPositProdGrid"));
    registerFormClass<TrptrelPedidosEmCarteira>(QStringLiteral("TrptrelPedidosEmCarteira"));
    registerFormClass<TrptrelAnaliseCestaItens>(QStringLiteral("TrptrelAnaliseCestaItens"));
    registerFormClass<TrptrelDemonstrativoMargem>(QStringLiteral("TrptrelDemonstrativoMargem"));
    registerFormClass<TfrmRelCalculadoraImpostos>(QStringLiteral("TfrmRelCalculadoraImpostos"));
    // The management dashboards, of the logged-in company and user.
    registerFormClass(QStringLiteral("TfrmDashboardVendas"), []() -> QWidget * {
        // Both structures are local and filled on each run, so the window gets the codes in force
        // when it is created. If the company is 1 at registration and 2 when the factory runs, the
        // window receives 2.
        db::TRyApplicationContextUserData user;
        db::TRyApplicationContext::GetUserData(user);
        db::TRyApplicationContextCompanyData company;
        db::TRyApplicationContext::GetCompanyData(company);
        // The company code comes before the user code, the reverse of the order in which they are
        // read above.
        return new TfrmDashboardVendas(db::TRyApplicationContext::ADOConnection(),
                                       company.companyCode, user.userCode);
    });
    registerFormClass(QStringLiteral("TfrmDashboardCusto"), []() -> QWidget * {
        // This dashboard's constructor takes the company alone, so the user data is not fetched.
        db::TRyApplicationContextCompanyData company;
        db::TRyApplicationContext::GetCompanyData(company);
        return new TfrmDashboardCusto(db::TRyApplicationContext::ADOConnection(),
                                      company.companyCode);
    });
    registerFormClass(QStringLiteral("TfrmDashboardPCP"), []() -> QWidget * {
        db::TRyApplicationContextUserData user;
        db::TRyApplicationContext::GetUserData(user);
        db::TRyApplicationContextCompanyData company;
        db::TRyApplicationContext::GetCompanyData(company);
        // Same argument order as TfrmDashboardVendas: connection, company, user. The codes are
        // passed from locals that end with the factory.
        return new TfrmDashboardPCP(db::TRyApplicationContext::ADOConnection(),
                                    company.companyCode, user.userCode);
    });
}

} // namespace tarvo::reports
