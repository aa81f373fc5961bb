#include "taxbooks/ui/taxbooks_windows.h"

#include "framework/db/ry_application_context.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/window_opener.h"
#include "taxbooks/efd_contribuicoes/rotinas_contribuicoes.h"
#include "taxbooks/efd_processing.h"
#include "taxbooks/ressarcimento_st.h"
#include "taxbooks/ui/frm_ajuste_registros_efd_piscofins.h"
#include "taxbooks/ui/frm_cad_cuca_fresca.h"
#include "taxbooks/ui/frm_cod_historico.h"
#include "taxbooks/ui/frm_conta_inventario.h"
#include "taxbooks/ui/frm_conv5795_sint.h"
#include "taxbooks/ui/frm_conv_cat10207_nfp.h"
#include "taxbooks/ui/frm_dados_contabilista.h"
#include "taxbooks/ui/frm_geracao_efd_piscofins.h"
#include "taxbooks/ui/frm_geracao_sped_fiscal.h"
#include "taxbooks/ui/frm_integracao_contabil.h"
#include "taxbooks/ui/frm_mnu_obrig_acessorias.h"
#include "taxbooks/ui/frm_mnu_parceiros_fiscais.h"
#include "taxbooks/ui/frm_manutencao_ricms.h"
#include "taxbooks/ui/frm_mnu_ressarcimentos.h"
#include "taxbooks/ui/frm_processar_ricms.h"
#include "taxbooks/ui/frm_produtos_exc_ressarc.h"
#include "taxbooks/ui/frm_rel_ricms.h"
#include "taxbooks/ui/frm_mxf_auditoria_importacoes.h"
#include "taxbooks/ui/frm_mxf_importacao_produtos.h"
#include "taxbooks/ui/frm_mxf_relacao_cfop.h"
#include "taxbooks/ui/frm_param_efd_piscofins.h"
#include "taxbooks/ui/frm_processa_efd_piscofins.h"
#include "taxbooks/ui/frm_processamento_1601.h"
#include "taxbooks/ui/frm_validador_dados.h"
#include "taxbooks/ui/rptrel_analise_saldo_fiscal.h"
#include "taxbooks/ui/rptrel_reg_cont_est_mod3.h"

namespace tarvo::taxbooks {

void registerTaxbooksWindows()
{
    registerFormClass<TfrmParamEFDPISCOFINS>(QStringLiteral("TfrmParamEFDPISCOFINS"));
    registerFormClass<TfrmAjusteRegistrosEFDPISCOFINS>(
        QStringLiteral("TfrmAjusteRegistrosEFDPISCOFINS"));
    registerFormClass<TfrmProcessamento1601>(QStringLiteral("TfrmProcessamento1601"));
    registerFormClass<TfrmProcessaEFDPISCOFINS>(QStringLiteral("TfrmProcessaEFDPISCOFINS"));
    registerFormClass<TfrmMnuObrigAcessorias>(QStringLiteral("TfrmMnuObrigAcessorias"));
    registerFormClass<TfrmContaInventario>(QStringLiteral("TfrmContaInventario"));
    registerFormClass<TfrmGeracaoSPEDFISCAL>(QStringLiteral("TfrmGeracaoSPEDFISCAL"));
    registerFormClass<TfrmDadosContabilista>(QStringLiteral("TfrmDadosContabilista"));
    registerFormClass<TfrmConv5795Sint>(QStringLiteral("TfrmConv5795Sint"));
    registerFormClass<TfrmConvCAT10207NFPaulista>(QStringLiteral("TfrmConvCAT10207NFPaulista"));
    registerFormClass<TfrmValidadorDados>(QStringLiteral("TfrmValidadorDados"));
    // EFD Contribuições: the run's window
    registerFormClass<TfrmGeracaoEFDPISCOFINS>(QStringLiteral("TfrmGeracaoEFDPISCOFINS"));
    // Fiscal partners.
    registerFormClass<TfrmMnuParceirosFiscais>(QStringLiteral("TfrmMnuParceirosFiscais"));
    registerFormClass<TfrmMXFRelacaoCFOP>(QStringLiteral("TfrmMXFRelacaoCFOP"));
    registerFormClass<TfrmMXFAuditoriaImportacoes>(QStringLiteral("TfrmMXFAuditoriaImportacoes"));
    registerFormClass<TfrmCadCucaFresca>(QStringLiteral("TfrmCadCucaFresca"));
    registerFormClass<TfrmMXFImportacaoProdutos>(QStringLiteral("TfrmMXFImportacaoProdutos"));
    // Accounting integration: the file's window and the Folhamatic standard histories
    registerFormClass<TfrmIntegracaoContabil>(QStringLiteral("TfrmIntegracaoContabil"));
    registerFormClass<TfrmCodHistorico>(QStringLiteral("TfrmCodHistorico"));
    // ICMS-ST refunds: the menu and its windows.
    registerFormClass<TfrmMnuRessarcimentos>(QStringLiteral("TfrmMnuRessarcimentos"));
    registerFormClass<TfrmProcessarRICMS>(QStringLiteral("TfrmProcessarRICMS"));
    registerFormClass<TfrmManutencaoRICMS>(QStringLiteral("TfrmManutencaoRICMS"));
    registerFormClass<TfrmRelRICMS>(QStringLiteral("TfrmRelRICMS"));
    registerFormClass<TfrmProdutosExcRessarc>(QStringLiteral("TfrmProdutosExcRessarc"));
    // The reports over the stock closing, one instance each.
    registerFormClass(
        QStringLiteral("TrptrelAnaliseSaldoFiscal"),
        ui::fabricaInstanciaUnica(QStringLiteral("TrptrelAnaliseSaldoFiscal"), []() -> QWidget * {
            return new TrptrelAnaliseSaldoFiscal(db::TRyApplicationContext::ADOConnection());
        }));
    registerFormClass(
        QStringLiteral("TrptrelRegContEstMod3"),
        ui::fabricaInstanciaUnica(QStringLiteral("TrptrelRegContEstMod3"), []() -> QWidget * {
            return new TrptrelRegContEstMod3(db::TRyApplicationContext::ADOConnection());
        }));
}

} // namespace tarvo::taxbooks
