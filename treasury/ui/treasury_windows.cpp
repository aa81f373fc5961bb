/*
 * Fills the form registry with the treasury windows, pairing a class name as text with a factory
 * that builds the widget. Code that knows a window by name alone, such as the treasury menu, can
 * then open it without including its header. Some entries spell out a lambda and others leave
 * construction to the registerFormClass template; both end up as named factories in the same
 * registry.
 */
#include "treasury/ui/treasury_windows.h"

#include "framework/db/ry_application_context.h"
#include "framework/ui/form_registry.h"
#include "treasury/ui/frm_alineas.h"
#include "treasury/ui/frm_baixa_emitidos.h"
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
#include "treasury/ui/frm_cad_cc.h"
#include "treasury/ui/frm_cons_chq.h"
#include "treasury/ui/frm_mnu_tesouraria.h"
#include "treasury/ui/frm_movimentacao_cheques.h"
#include "treasury/ui/frm_pesq_cheque.h"
#include "treasury/ui/frm_ts_cons_dispo_cheque.h"
#include "treasury/ui/frm_ts_consulta_chqs.h"
#include "treasury/ui/frm_rel_fluxo.h"
#include "treasury/ui/frm_ts_fluxo_caixa1.h"
#include "treasury/ui/frm_ts_manutencao_cheque.h"
#include "treasury/ui/frm_ts_saldo_diario.h"
#include "treasury/ui/f_centcustos.h"
#include "treasury/ui/frm_centro_custo.h"
#include "treasury/ui/frm_hist_padrao.h"
#include "treasury/ui/frm_plano_contas.h"
#include "treasury/ui/frm_rel_demo_result.h"
#include "treasury/ui/rpt_balanco_patrimonial.h"
#include "treasury/ui/rpt_dre_classes_despesas.h"

namespace tarvo::treasury {

// Call this before a treasury window is opened by name. It stores factories and builds no window
// itself, so it needs neither a logged-in user nor an open form.
void registerTreasuryWindows()
{
    // This constructor needs a connection, hence the written-out factory. ADOConnection() is read
    // when the window is built, not at registration, so the connections may be set after this
    // function runs but must be set before the window is opened.
    registerFormClass(QStringLiteral("TfrmCXInterface"), []() -> QWidget * {
        return new TfrmCXInterface(db::TRyApplicationContext::ADOConnection());
    });
    // The factory hands out a new object on each call and keeps no pointer to it, so ownership
    // passes to whoever asked for the window.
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
    // No header above is named after this class; its declaration arrives through one of the
    // others. Check for such cases before dropping an include that looks unneeded.
    registerFormClass(QStringLiteral("TfrmCXInicializacao"),
                      []() -> QWidget * { return new TfrmCXInicializacao; });
    // The trailing 2 is part of the key: this window and TfrmCXLancamentos are separate classes
    // with separate entries.
    registerFormClass(QStringLiteral("TfrmCXLancamentos2"),
                      []() -> QWidget * { return new TfrmCXLancamentos2; });
    registerFormClass(QStringLiteral("TfrmCXRelExtrato"),
                      []() -> QWidget * { return new TfrmCXRelExtrato; });
    registerFormClass(QStringLiteral("TfrmCXLancamentos"),
                      []() -> QWidget * { return new TfrmCXLancamentos; });
    // The cheque register and its dialogs.
    registerFormClass(QStringLiteral("TfrmTs_Manutencao_Cheque"),
                      []() -> QWidget * { return new TfrmTs_Manutencao_Cheque; });
    registerFormClass(QStringLiteral("TfrmPesq_Cheque"),
                      []() -> QWidget * { return new TfrmPesq_Cheque; });
    registerFormClass(QStringLiteral("TfrmConsChq"), []() -> QWidget * { return new TfrmConsChq; });
    // In the template form the compiler checks the type but not the text beside it. Rename both
    // together, or the window stays registered under the old name.
    registerFormClass<TfrmMnuTesouraria>(QStringLiteral("TfrmMnuTesouraria"));
    // The class can be constructed with a database, as its tests do; no argument is written here,
    // so the template decides how it is built.
    registerFormClass<TfrmCadCC>(QStringLiteral("TfrmCadCC"));
    // Cheque movements, write-offs, queries, return reasons and daily balances.
    registerFormClass<TfrmAlineas>(QStringLiteral("TfrmAlineas"));
    registerFormClass<TfrmMovimentacaoCheques>(QStringLiteral("TfrmMovimentacaoCheques"));
    registerFormClass<TfrmBaixaEmitidos>(QStringLiteral("TfrmBaixaEmitidos"));
    registerFormClass<TfrmTS_ConsultaChqs>(QStringLiteral("TfrmTS_ConsultaChqs"));
    registerFormClass<TfrmTS_ConsDispoCheque>(QStringLiteral("TfrmTS_ConsDispoCheque"));
    // Spelling varies between Ts and TS among these classes. Copy the name exactly as the menu
    // table or other caller writes it.
    registerFormClass<TfrmTs_SaldoDiario>(QStringLiteral("TfrmTs_SaldoDiario"));
    // The cash flow and its reports.
    registerFormClass<TfrmTS_FluxoCaixa1>(QStringLiteral("TfrmTS_FluxoCaixa1"));
    registerFormClass<TfrmRelFluxoCx1Prev>(QStringLiteral("TfrmRelFluxoCx1Prev"));
    registerFormClass<Tfrm_RelRecebimento>(QStringLiteral("Tfrm_RelRecebimento"));
    registerFormClass<Tfrm_RelPagamento>(QStringLiteral("Tfrm_RelPagamento"));
    // The result registers.
    registerFormClass<TfrmHistPadrao>(QStringLiteral("TfrmHistPadrao"));
    // An entry says how to build a window, not how many may be open. The menu tests expect two
    // windows after two picks of this one and a single window for TfrmRelDemoResult, though both
    // are registered alike.
    registerFormClass<TfrmPlanoContas>(QStringLiteral("TfrmPlanoContas"));
    registerFormClass<TfrmCentroCusto>(QStringLiteral("TfrmCentroCusto"));
    registerFormClass<Tf_centcustos>(QStringLiteral("Tf_centcustos"));
    registerFormClass<TfrmRelDemoResult>(QStringLiteral("TfrmRelDemoResult"));
    // The two report classes go through the same registry as the forms, so they too are opened by
    // class name.
    registerFormClass<TrptrelBalancoPatrimonial>(QStringLiteral("TrptrelBalancoPatrimonial"));
    registerFormClass<TrptrelDREClassesDespesas>(QStringLiteral("TrptrelDREClassesDespesas"));
}

} // namespace tarvo::treasury
