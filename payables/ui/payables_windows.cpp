/*
 * Makes the payables windows available to the rest of the program without callers having to
 * include their classes: factories are registered under class names, and two callbacks are handed
 * to the treasury entries window. A factory only constructs the widget, and showing it is left to
 * whoever asked for it. The callbacks go further: they prepare and open the window themselves, and
 * one also waits for its result and destroys it.
 */
#include "payables/ui/payables_windows.h"

#include "framework/db/ry_application_context.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/grid_modal_helpers.h"
#include "payables/ui/f_cons_forn.h"
#include "payables/ui/frm_baixa_assist_pagtos_cp.h"
#include "payables/ui/frm_baixa_titulo_pg.h"
#include "payables/ui/frm_contas_despesas.h"
#include "payables/ui/frm_grupos_despesas.h"
#include "payables/ui/frm_just_exclusao_tit.h"
#include "payables/ui/frm_manutencao_titulo.h"
#include "payables/ui/frm_mnu_vb_comercial.h"
#include "payables/ui/frm_pagto_comissoes.h"
#include "payables/ui/frm_param_vb_x_tipo_movto.h"
#include "payables/ui/frm_pesq_titulo.h"
#include "payables/ui/frm_rpt_rel_comissao_cr.h"
#include "payables/ui/frm_selc_dt_venc_tit_cp.h"
#include "payables/ui/frm_tit_aberto_cp.h"
#include "payables/ui/frm_titpg_venc.h"
#include "payables/ui/frm_titulos_exc_cp.h"
#include "payables/ui/frm_transf_titulos_filiais.h"
#include "payables/ui/frm_vb_comercial.h"
#include "payables/ui/frm_vb_extrato.h"
#include "payables/ui/frm_vb_fechamento.h"
#include "payables/ui/frm_vb_param.h"
#include "payables/ui/frm_vb_rel_ext.h"
#include "payables/ui/rpt_rel_acomp_sem_cp.h"
#include "payables/ui/rpt_rel_ger_centro_custo.h"
#include "treasury/ui/frm_cx_lancamentos.h"

#include <QPointer>

#include <cmath>

namespace tarvo::payables {

// Has to run before a window is requested by name or the entries window needs its callbacks. The
// lambdas capture nothing: where a connection or company is passed, it is read from the
// application context each time the lambda runs, not at registration.
void registerPayablesWindows()
{
    // The string is the lookup key and the compiler does not tie it to the type, so renaming a
    // class means changing the key and whatever asks for it by that name.
    registerFormClass(QStringLiteral("TF_consForn"), []() -> QWidget * {
        return new TF_consForn(db::TRyApplicationContext::ADOConnection(), db::currentCompany());
    });
    registerFormClass(QStringLiteral("TfrmPesqFornDesp"), []() -> QWidget * {
        return new TfrmPesqFornDesp(db::TRyApplicationContext::ADOConnection(),
                                    db::currentCompany(), false);
    });
    registerFormClass(QStringLiteral("TfrmPesqTitulo"), []() -> QWidget * {
        return new TfrmPesqTitulo(db::TRyApplicationContext::ADOConnection(), db::currentCompany());
    });
    registerFormClass(QStringLiteral("TfrmJustExclusaoTit"),
                      []() -> QWidget * { return new TfrmJustExclusaoTit(); });
    registerFormClass(QStringLiteral("TfrmTitulosExcCP"),
                      []() -> QWidget * { return new TfrmTitulosExcCP(); });
    registerFormClass(QStringLiteral("TfrmGruposDespesas"), []() -> QWidget * {
        return new TfrmGruposDespesas(db::TRyApplicationContext::ADOConnection());
    });
    registerFormClass(QStringLiteral("TfrmContasDespesas"), []() -> QWidget * {
        return new TfrmContasDespesas(db::TRyApplicationContext::ADOConnection());
    });
    registerFormClass(QStringLiteral("Tf_titulos"), []() -> QWidget * { return new Tf_titulos(); });
    // The settlement window: one instance, made modal by its menu row.
    registerFormClass(QStringLiteral("TfrmBxTituloPg"),
                      []() -> QWidget * { return new TfrmBxTituloPg(); });
    registerFormClass(QStringLiteral("TfrmAssistPagtosCP"),
                      []() -> QWidget * { return new TfrmAssistPagtosCP(); });
    // The commercial allowance.
    registerFormClass<TfrmMnuVBComercial>(QStringLiteral("TfrmMnuVBComercial"));
    registerFormClass(QStringLiteral("TfrmVbExtrato"), []() -> QWidget * {
        return new TfrmVbExtrato(db::TRyApplicationContext::ADOConnection());
    });
    registerFormClass(QStringLiteral("TfrmVbComercial"), []() -> QWidget * {
        return new TfrmVbComercial(db::TRyApplicationContext::ADOConnection());
    });
    registerFormClass(QStringLiteral("TfrmParamVbXTipoMovto"), []() -> QWidget * {
        return new TfrmParamVbXTipoMovto(db::TRyApplicationContext::ADOConnection());
    });
    registerFormClass(QStringLiteral("TfrmVbParam"), []() -> QWidget * {
        return new TfrmVbParam(db::TRyApplicationContext::ADOConnection());
    });
    registerFormClass(QStringLiteral("TfrmVbFechamento"), []() -> QWidget * {
        return new TfrmVbFechamento(db::TRyApplicationContext::ADOConnection());
    });
    // No parent is passed, so Qt's object tree does not own the new window; this class sets
    // WA_DeleteOnClose in its constructor and is freed when closed.
    registerFormClass(QStringLiteral("TfrmVbRelExt"), []() -> QWidget * {
        return new TfrmVbRelExt(db::TRyApplicationContext::ADOConnection());
    });
    // The cash entries' "Detalhar Lancto" of a payables settlement: its batch, read-only, just
    // below and right of the entries window.
    treasury::TfrmCXLancamentos::setDetalheBaixaPagar([](QWidget *parent, int lote) {
        // A given parent owns the window, which is therefore destroyed with it at the latest.
        auto *w = new TfrmBxTituloPg(parent);
        // Without this flag a widget with a parent is drawn inside the parent instead of as a
        // window of its own.
        w->setWindowFlag(Qt::Window);
        // Has to be set before show, since changing the modality of a visible window has no
        // effect. The show below returns at once, so the callback ends while the window is still
        // open and blocking the others.
        w->setWindowModality(Qt::ApplicationModal);
        // With the entries window at (200, 150) this one opens at (210, 160); without a parent the
        // position is left to the system.
        if (parent)
            w->move(parent->pos() + QPoint(10, 10));
        w->AtendeLancamentoCaixa({.modo = ChamadaCaixaPagar::Modo::Consulta, .loteIntegracao = lote});
        w->show();
    });
    // The title of an entry or statement line being reconciled: only a new one may be keyed.
    treasury::TfrmCXLancamentos::setCriaTituloPagar(
        [](QWidget *parent,
           const treasury::NovoTituloConciliacao &n) -> std::optional<treasury::TituloConciliacao> {
            auto *w = new Tf_titulos(parent);
            // The window must survive its own closing, because whether the title was saved is
            // asked of it afterwards.
            w->setAttribute(Qt::WA_DeleteOnClose, false);
            w->setWindowFlag(Qt::Window);
            // The designated fields must stay in the order the struct declares them, or the call
            // does not compile.
            w->AbreParaLancamentoCaixa({.sequencia = n.titulo,
                                        .filial = n.codFil,
                                        .data = n.data,
                                        .valor = n.valor,
                                        .portador = n.codPort});
            // Turns null if the window is destroyed during the modal run, for instance along with
            // its parent, so the lines below never touch a dangling pointer.
            QPointer<Tf_titulos> vivo(w);
            ui::ExibeFormModal(w);
            // Copied into a local before the delete, as the window can no longer be asked after
            // it. A window that is gone counts as not saved.
            const bool gravado = vivo && vivo->TituloDoCaixaGravado();
            // Needed because deletion on close was switched off above; deleting a null pointer
            // does nothing.
            delete vivo.data();
            if (!gravado)
                return std::nullopt;
            // Looks the title up again by its key instead of returning the values passed in. The
            // amount goes as a whole number of ten-thousandths: 1234.56 becomes 12345600. llround
            // matters because the product of doubles may fall just short of the integer, and a
            // plain cast would then lose one unit.
            return treasury::ProcuraTituloConciliacao(
                db::TRyApplicationContext::ADOConnection(), db::currentCompany(), n.codFil, false,
                n.titulo, n.serie, n.tipoDocto, std::llround(n.valor * 10000.0));
        });
    // Commissions on settled receivables.
    registerFormClass(QStringLiteral("TfrmrptRelComissaoCR"), []() -> QWidget * {
        return new TfrmrptRelComissaoCR(db::TRyApplicationContext::ADOConnection());
    });
    registerFormClass(QStringLiteral("TfrmSelcDtVencTitCP"),
                      []() -> QWidget * { return new TfrmSelcDtVencTitCP(); });
    registerFormClass(QStringLiteral("TfrmPagtoComissoes"),
                      []() -> QWidget * { return new TfrmPagtoComissoes(); });
    registerFormClass(QStringLiteral("TfrmTransfTitulosFiliais"), []() -> QWidget * {
        return new TfrmTransfTitulosFiliais(db::TRyApplicationContext::ADOConnection());
    });
    // The open and overdue title reports.
    registerFormClass(QStringLiteral("TfrmTitAbertoCP"),
                      []() -> QWidget * { return new TfrmTitAbertoCP(); });
    registerFormClass(QStringLiteral("TfrmTitAtrasoCP"),
                      []() -> QWidget * { return new TfrmTitAtrasoCP(); });
    // The due date, issue and payment reports are separate classes, not modes of one, so each
    // needs its own key.
    registerFormClass(QStringLiteral("TR_titpg_venc"),
                      []() -> QWidget * { return new TR_titpg_venc(); });
    registerFormClass(QStringLiteral("TR_titpg_emissao"),
                      []() -> QWidget * { return new TR_titpg_emissao(); });
    registerFormClass(QStringLiteral("TR_titpg_pagto"),
                      []() -> QWidget * { return new TR_titpg_pagto(); });
    // The management report by cost centre.
    registerFormClass(QStringLiteral("TrptrelGerCentroCusto"),
                      []() -> QWidget * { return new TrptrelGerCentroCusto(); });
    // The weekly follow-up.
    registerFormClass(QStringLiteral("TrptrelAcompSemCP"),
                      []() -> QWidget * { return new TrptrelAcompSemCP(); });
}

} // namespace tarvo::payables
