#include "pricing/ui/pricing_windows.h"

#include "framework/db/ry_application_context.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/window_opener.h"
#include "pricing/ui/consultas_modais.h"
#include "pricing/ui/f_altera_preco.h"
#include "pricing/ui/f_altera_preco_ii.h"
#include "pricing/ui/f_tab_prod.h"
#include "pricing/ui/frm_altera_lista_preco_clientes.h"
#include "pricing/ui/frm_alteracao_precos_iii.h"
#include "pricing/ui/frm_copia_lista.h"
#include "pricing/ui/frm_hist_alt_prc.h"
#include "pricing/ui/frm_lista_preco2.h"
#include "pricing/ui/frm_lista_preco_vi.h"
#include "pricing/ui/frm_multiplas_lista_cidades.h"
#include "pricing/ui/frm_negociacao_preco.h"
#include "pricing/ui/frm_negociacao_rede.h"
#include "pricing/ui/frm_preco_dif_cliente.h"
#include "pricing/ui/frm_rel_lst_preco.h"
#include "pricing/ui/frm_rel_lst_preco_ii.h"
#include "pricing/ui/frm_simulador_custos.h"
#include "pricing/ui/frm_vd_lst_prc_atualizacao.h"
#include "pricing/ui/frm_vinc_cli_prod.h"
#include "pricing/ui/tr_listapreco.h"
#include "sales/ui/f_pedido.h"

namespace tarvo::pricing {

void registerPricingWindows()
{
    sales::ConsultaProdutoTabelaPedido = [](int filial) { return ConsultaProdutoModal(filial); };
    sales::ConsultaProdutoSimilarPedido = [](int filial, const QString &similar) {
        return ConsultaProdutoModal(filial, similar);
    };
    // One lookup at a time: the open one is shown again.
    registerFormClass(QStringLiteral("TF_tabProd"),
                      ui::fabricaInstanciaUnica(QStringLiteral("TF_tabProd"),
                                                []() -> QWidget * { return new TF_tabProd(); }));
    // The price lists: one window, shown again while open.
    registerFormClass(
        QStringLiteral("TfrmListaPreco2"),
        ui::fabricaInstanciaUnica(QStringLiteral("TfrmListaPreco2"),
                                  []() -> QWidget * { return new TfrmListaPreco2(); }));
    // The cost simulator, also opened by the pricing windows.
    registerFormClass<TfrmSimuladorCustos>(QStringLiteral("TfrmSimuladorCustos"));

    // Pricing of goods entries: one window each, shown again while open.
    registerFormClass(
        QStringLiteral("TF_alterapreco"),
        ui::fabricaInstanciaUnica(QStringLiteral("TF_alterapreco"),
                                  []() -> QWidget * { return new TF_alterapreco(); }));
    registerFormClass(
        QStringLiteral("TF_alteraprecoII"),
        ui::fabricaInstanciaUnica(QStringLiteral("TF_alteraprecoII"),
                                  []() -> QWidget * { return new TF_alteraprecoII(); }));
    // The price change III window, with similar products: one window, shown again while open.
    registerFormClass(
        QStringLiteral("TfrmAlteracaoPrecosIII"),
        ui::fabricaInstanciaUnica(QStringLiteral("TfrmAlteracaoPrecosIII"),
                                  []() -> QWidget * { return new TfrmAlteracaoPrecosIII(); }));
    // Their "Formação do Preço de Venda" button.
    TF_alteraprecoII::abreSimulador = [](int produto, double aliqIcms, bool stPorFora,
                                         double custoSemSt, double valorSt, QWidget *parent) {
        TfrmSimuladorCustos::AbreParaPrecificacao(
            ChamadaSimulador{produto, aliqIcms, stPorFora, custoSemSt, valorSt}, parent);
    };

    // The price-change history and its shelf labels: one window, shown again while open.
    registerFormClass(
        QStringLiteral("TfrmHistAltPrc"),
        ui::fabricaInstanciaUnica(QStringLiteral("TfrmHistAltPrc"),
                                  []() -> QWidget * { return new TfrmHistAltPrc(); }));

    // The price-list update windows of the sales menu: one of each, shown again while open.
    registerFormClass(
        QStringLiteral("TfrmVDLstPrcAtualizacao"),
        ui::fabricaInstanciaUnica(QStringLiteral("TfrmVDLstPrcAtualizacao"),
                                  []() -> QWidget * { return new TfrmVDLstPrcAtualizacao(); }));
    registerFormClass(
        QStringLiteral("TfrmVDLstPrcAtualizacaoII"),
        ui::fabricaInstanciaUnica(QStringLiteral("TfrmVDLstPrcAtualizacaoII"),
                                  []() -> QWidget * { return new TfrmVDLstPrcAtualizacaoII(); }));

    // Customer prices: negotiations and differentiated prices, a new window each time.
    registerFormClass<TfrmNegociacaoPreco>(QStringLiteral("TfrmNegociacaoPreco"));
    registerFormClass<TfrmPrecoDifCliente>(QStringLiteral("TfrmPrecoDifCliente"));
    // Prices negotiated per retail network: one window, shown again while open.
    registerFormClass(
        QStringLiteral("TfrmNegociacaoRede"),
        ui::fabricaInstanciaUnica(QStringLiteral("TfrmNegociacaoRede"),
                                  []() -> QWidget * { return new TfrmNegociacaoRede(); }));
    // Customer x product links, list copy, customers' list change (one window each, shown
    // again while open) and lists per city (a new window each time).
    registerFormClass(
        QStringLiteral("TfrmVincCliProd"),
        ui::fabricaInstanciaUnica(QStringLiteral("TfrmVincCliProd"),
                                  []() -> QWidget * { return new TfrmVincCliProd(); }));
    registerFormClass(
        QStringLiteral("TfrmCopiaLista"),
        ui::fabricaInstanciaUnica(QStringLiteral("TfrmCopiaLista"),
                                  []() -> QWidget * { return new TfrmCopiaLista(); }));
    registerFormClass(QStringLiteral("TfrmAlteraListaPreco_Clientes"),
                      ui::fabricaInstanciaUnica(
                          QStringLiteral("TfrmAlteraListaPreco_Clientes"),
                          []() -> QWidget * { return new TfrmAlteraListaPreco_Clientes(); }));
    registerFormClass<TfrmMultiplasListaCidades>(QStringLiteral("TfrmMultiplasListaCidades"));

    // The printed price lists III to VI: one window each, shown again while open.
    registerFormClass(QStringLiteral("TfrmRelLstPrecoIII"), []() -> QWidget * {
        if (TfrmRelLstPrecoIII *w = TfrmRelLstPrecoIII::instance())
            return w;
        return new TfrmRelLstPrecoIII(db::TRyApplicationContext::ADOConnection());
    });
    registerFormClass(QStringLiteral("TfrmRelLstPrecoIV"), []() -> QWidget * {
        if (TfrmRelLstPrecoIV *w = TfrmRelLstPrecoIV::instance())
            return w;
        return new TfrmRelLstPrecoIV(db::TRyApplicationContext::ADOConnection());
    });
    registerFormClass(QStringLiteral("TfrmRelLstPrecoV"), []() -> QWidget * {
        if (TfrmRelLstPrecoV *w = TfrmRelLstPrecoV::instance())
            return w;
        return new TfrmRelLstPrecoV(db::TRyApplicationContext::ADOConnection());
    });
    registerFormClass(QStringLiteral("TfrmListaPrecoVI"), []() -> QWidget * {
        if (TfrmListaPrecoVI *w = TfrmListaPrecoVI::instance())
            return w;
        return new TfrmListaPrecoVI(db::TRyApplicationContext::ADOConnection());
    });
    // The price lists I (product prices) and II (a list beside them): one window each.
    registerFormClass(QStringLiteral("TR_listapreco"), []() -> QWidget * {
        if (TR_listapreco *w = TR_listapreco::instance())
            return w;
        return new TR_listapreco(db::TRyApplicationContext::ADOConnection());
    });
    registerFormClass(QStringLiteral("TfrmRelLstPrecoII"), []() -> QWidget * {
        if (TfrmRelLstPrecoII *w = TfrmRelLstPrecoII::instance())
            return w;
        return new TfrmRelLstPrecoII(db::TRyApplicationContext::ADOConnection());
    });
}

} // namespace tarvo::pricing
