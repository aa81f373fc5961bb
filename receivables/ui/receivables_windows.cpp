/*
 * Connects the receivables windows to the rest of the program at two points. Two callbacks given
 * to the cash entries window let it show a settlement batch or key in a new title without building
 * those windows itself. The remaining calls register form classes under their names, either
 * directly or through a factory where creation needs more than a plain construction. The windows
 * themselves are created later, when a callback or a registered factory runs.
 */
#include "receivables/ui/receivables_windows.h"

#include "framework/db/ry_application_context.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/tarvo_application.h"
#include "framework/ui/window_opener.h"
#include "receivables/ui/frm_baixa_auto.h"
#include "receivables/ui/frm_cx_rel_conciliacao.h"
#include "receivables/ui/frm_fpgto.h"
#include "receivables/ui/frm_historico_receber.h"
#include "receivables/ui/frm_integra_serasa.h"
#include "receivables/ui/frm_mnu_caixae_bancos.h"
#include "receivables/ui/frm_param_integracao_serasa.h"
#include "receivables/ui/frm_rel_bol_can.h"
#include "receivables/ui/frm_rel_bol_vct.h"
#include "receivables/ui/frm_tipo_doctos.h"
#include "receivables/ui/frm_titulo.h"
#include "receivables/ui/frm_titulo_aberto_cliente.h"
#include "receivables/ui/r_tit_atraso_emissao.h"
#include "receivables/ui/r_tit_venc.h"
#include "receivables/ui/rptrel_atul_cont_credito.h"
#include "receivables/ui/rptrel_credito.h"
#include "receivables/ui/rptrel_debitos.h"
#include "receivables/ui/rptrel_razonete_cliente.h"
#include "receivables/ui/rptrel_tit_aberto.h"
#include "receivables/ui/tf_bxcrp.h"
#include "receivables/ui/tf_pagar.h"
#include "receivables/ui/tf_receber.h"
#include "receivables/ui/tf_tituloscli.h"
#include "treasury/ui/frm_cx_lancamentos.h"

#include "framework/ui/grid_modal_helpers.h"

#include <QPointer>
#include <QTimer>

#include <cmath>

namespace tarvo::receivables {

// Has to run before a window is requested by name or the cash entries window uses its callbacks. A
// class left out here has no entry made by this function, even if its header is included.
void registerReceivablesWindows()
{
    // The cash entries' "Detalhar Lancto" of a receivables settlement: its batch, read-only.
    treasury::TfrmCXLancamentos::setDetalheBaixaReceber([](QWidget *parent, int lote) {
        // The parent would embed the widget in itself without the Qt::Window flag. Nobody keeps
        // the pointer, so the window deletes itself on closing, and the batch is handed over
        // before show so that it appears already in consultation mode.
        auto *w = new TF_bxcrp(parent);
        w->setWindowFlag(Qt::Window);
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->AtendeLancamentoCaixa({.modo = ChamadaCaixaBaixa::Modo::Consulta, .loteIntegracao = lote});
        w->show();
    });
    // The title of an entry or statement line being reconciled, keyed in the titles window.
    treasury::TfrmCXLancamentos::setCriaTituloReceber(
        [](QWidget *parent,
           const treasury::NovoTituloConciliacao &n) -> std::optional<treasury::TituloConciliacao> {
            db::Database &db = db::TRyApplicationContext::ADOConnection();
            auto *w = new TfrmTitulo(
                db,
                {.origem = ModoTitulo::Origem::Conciliacao,
                 .codDiv = n.codFil,
                 .tipo = n.tipoDocto,
                 .serie = n.serie,
                 .valor = n.valor,
                 .data = n.data,
                 .codPagto = n.fpgPad,
                 .obs = QStringLiteral("Lançamento realizado através do módulo Caixa e Bancos")},
                parent);
            // Kept after closing, to read what it saved.
            w->setAttribute(Qt::WA_DeleteOnClose, false);
            // With a parent set, this flag is what makes it a window of its own.
            w->setWindowFlag(Qt::Window);
            // The parent owns the window and may be destroyed while the modal loop runs, taking
            // the window with it. The QPointer then reads as null, so nothing is read from a dead
            // object, and deleting a null pointer does nothing.
            QPointer<TfrmTitulo> vivo(w);
            ui::ExibeFormModal(w);
            // The key is copied out before the window is deleted. An empty value means no title
            // was saved, and the caller gets nullopt.
            const std::optional<ChaveTituloReceber> gravado = vivo ? vivo->gravado : std::nullopt;
            delete vivo.data();
            if (!gravado)
                return std::nullopt;
            // The key comes from what the window saved, since the user may have changed the
            // suggested values, while the amount comes from the request. It is passed as a whole
            // number of ten-thousandths: 150.25 becomes 1502500, and rounding keeps a binary
            // fraction just below the whole number from losing a unit.
            return treasury::ProcuraTituloConciliacao(
                db, db::currentCompany(), gravado->codDiv, true, gravado->titulo,
                gravado->serie, gravado->tipo,
                std::llround(n.valor * 10000.0));
        });
    registerFormClass<TF_receber>(QStringLiteral("TF_receber"));
    registerFormClass<Tf_pagar>(QStringLiteral("Tf_pagar"));
    registerFormClass<TfrmMnuCaixaeBancos>(QStringLiteral("TfrmMnuCaixaeBancos"));
    // From the menu the simplified settlement starts by choosing the customer, once it shows.
    registerFormClass(QStringLiteral("TF_bxcrp"), [] {
        auto *w = new TF_bxcrp();
        // A zero timer fires once control is back in the event loop, after the code that asked for
        // the window has had its chance to set Tag. With w as the context object, the call is
        // dropped if the window is destroyed first.
        QTimer::singleShot(0, w, [w] {
            ui::guarded([w] {
                // A nonzero Tag skips the customer choice, and the setting is then not even looked
                // up.
                if (w->Tag == 0 && BaixaSimplificada(db::TRyApplicationContext::ADOConnection()))
                    w->btnTit_Aberto_ClienteClick();
            });
        });
        return static_cast<QWidget *>(w);
    });
    // The name is given twice, once to the registry and once to the single-instance helper, and
    // the two must stay equal when either is edited.
    registerFormClass(QStringLiteral("TfrmBaixaAuto"),
                      ui::fabricaInstanciaUnica(QStringLiteral("TfrmBaixaAuto"),
                                                [] { return new TfrmBaixaAuto(); }));
    registerFormClass(QStringLiteral("TF_tituloscli"),
                      ui::fabricaInstanciaUnica(QStringLiteral("TF_tituloscli"),
                                                [] { return new TF_tituloscli(); }));
    registerFormClass<TfrmTitulo_Aberto_Cliente>(QStringLiteral("TfrmTitulo_Aberto_Cliente"));
    registerFormClass<TfrmTipoDoctos>(QStringLiteral("TfrmTipoDoctos"));
    registerFormClass<TfrmRelBolVct>(QStringLiteral("TfrmRelBolVct"));
    registerFormClass<TfrmRelBolCan>(QStringLiteral("TfrmRelBolCan"));
    registerFormClass<TUR_rptrelTitAberto>(QStringLiteral("TUR_rptrelTitAberto"));
    registerFormClass<TrptrelRazoneteCliente>(QStringLiteral("TrptrelRazoneteCliente"));
    registerFormClass(
        QStringLiteral("Tfrm_Fpgto"),
        ui::fabricaInstanciaUnica(QStringLiteral("Tfrm_Fpgto"), [] { return new Tfrm_Fpgto(); }));
    // Waits for the cash-and-banks menu.
    registerFormClass<TfrmCXRelConciliacao>(QStringLiteral("TfrmCXRelConciliacao"));
    // No header named after this class or the next is included above; their declarations arrive
    // through another of the receivables headers.
    registerFormClass<TfrmTitulosExc>(QStringLiteral("TfrmTitulosExc"));
    registerFormClass<TfrmEstornoBxCr>(QStringLiteral("TfrmEstornoBxCr"));
    // The reconciliation callback builds this same class directly with its origin and suggested
    // values, so a change to its constructors affects both routes.
    registerFormClass<TfrmTitulo>(QStringLiteral("TfrmTitulo"));
    // Opened by the customer register's "Limite Crédito ", one at a time.
    registerFormClass(QStringLiteral("TfrmrptrelAtulContCredito"),
                      ui::fabricaInstanciaUnica(QStringLiteral("TfrmrptrelAtulContCredito"),
                                                [] { return new TfrmrptrelAtulContCredito(); }));
    registerFormClass<TrptrelAssiduidade>(QStringLiteral("TrptrelAssiduidade"));
    registerFormClass<TrptrelLimiteCredito>(QStringLiteral("TrptrelLimiteCredito"));
    registerFormClass<TfrmCurvaABCDevedores>(QStringLiteral("TfrmCurvaABCDevedores"));
    registerFormClass<TfrmrptrelRomEmAberto>(QStringLiteral("TfrmrptrelRomEmAberto"));
    // Unlike the four reports before it, this one goes through the single-instance helper.
    registerFormClass(QStringLiteral("TrptrelTitPorPagto"),
                      ui::fabricaInstanciaUnica(QStringLiteral("TrptrelTitPorPagto"),
                                                [] { return new TrptrelTitPorPagto(); }));
    registerFormClass<TfrmParamIntegracaoSerasa>(QStringLiteral("TfrmParamIntegracaoSerasa"));
    registerFormClass<TfrmIntegraSERASA>(QStringLiteral("TfrmIntegraSERASA"));
    // The receivable titles by due date.
    registerFormClass<TR_tit_venc>(QStringLiteral("TR_tit_venc"));
    // The overdue and by-issue prints.
    registerFormClass<TR_tit_atraso>(QStringLiteral("TR_tit_atraso"));
    // The base class shared with the overdue print has no entry: its pure virtual FormShow and
    // BitBtn1Click mean it cannot be instantiated.
    registerFormClass<TR_tit_emissao>(QStringLiteral("TR_tit_emissao"));
}

} // namespace tarvo::receivables
