#include "commissions/ui/commissions_windows.h"

#include "commissions/ui/frm_com_dif_vend.h"
#include "commissions/ui/frm_comissao_i.h"
#include "commissions/ui/frm_comissao_desc.h"
#include "commissions/ui/frm_comissao_vdr_marg_lucro.h"
#include "commissions/ui/frm_comissoes_resumo.h"
#include "commissions/ui/frm_pontuacao_produtos.h"
#include "commissions/ui/frm_rel_pontuacao_produtos.h"
#include "commissions/ui/frm_rpt_rel_comissao_iii.h"
#include "commissions/ui/frm_rpt_rel_comissao_iv.h"
#include "framework/ui/form_registry.h"

namespace tarvo::commissions::ui {

void registerCommissionsWindows()
{
    // The commission report III of the sales menu.
    registerFormClass(QStringLiteral("TfrmrptRelComissaoIII"),
                      []() -> QWidget * { return new TfrmrptRelComissaoIII; });
    registerFormClass(QStringLiteral("TfrmrptRelComissaoIV"),
                      []() -> QWidget * { return new TfrmrptRelComissaoIV; });
    // The commission text lists I, on invoicing and II.
    for (VarianteComissaoI v : {VarianteComissaoI::Liquidacao, VarianteComissaoI::Faturamento,
                                VarianteComissaoI::ComissaoII})
        registerFormClass(TR_comissao::Classe(v), [v]() -> QWidget * { return new TR_comissao(v); });
    // The commission rules by profit margin.
    registerFormClass(QStringLiteral("TfrmComissaoVdrMargLucro"),
                      []() -> QWidget * { return new TfrmComissaoVdrMargLucro; });
    // The commission summaries V and VI.
    registerFormClass(QStringLiteral("TfrmComissoesV"),
                      []() -> QWidget * { return new TfrmComissoesResumo(false); });
    registerFormClass(QStringLiteral("TfrmComissoesVI"),
                      []() -> QWidget * { return new TfrmComissoesResumo(true); });
    // The product scoring.
    registerFormClass(QStringLiteral("TfrmPontuacaoProdutos"),
                      []() -> QWidget * { return new TfrmPontuacaoProdutos; });
    registerFormClass(QStringLiteral("TfrmrelPontuacaoProdutos"),
                      []() -> QWidget * { return new TfrmrelPontuacaoProdutos; });
    // The commission rules by discount range.
    registerFormClass(QStringLiteral("TfrmComissaoDesc"),
                      []() -> QWidget * { return new TfrmComissaoDesc; });
    // The differentiated commissions by seller and product or class.
    registerFormClass(QStringLiteral("TfrmComDifVendProd"), []() -> QWidget * {
        return new TfrmComDifVend(ComissaoDiferenciadaPor::Produto);
    });
    registerFormClass(QStringLiteral("TfrmComDifVendClass"), []() -> QWidget * {
        return new TfrmComDifVend(ComissaoDiferenciadaPor::Classe);
    });
}

} // namespace tarvo::commissions::ui
