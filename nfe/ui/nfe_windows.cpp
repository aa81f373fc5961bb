/*
 * Ties class names to factories that build the NF-e windows, and action names to calls on the
 * program's StatusSefaz. Registering only stores lambdas holding a copy of the getter; the getter
 * runs when a window is asked for or an action is run, so the modules may be created after
 * registration. A factory checks the pointers its window takes by reference and returns nullptr
 * when one is missing. Windows that need only the database take the main connection at that same
 * moment.
 */
#include "nfe/ui/nfe_windows.h"

#include "framework/db/ry_application_context.h"
#include "framework/ui/form_registry.h"
#include "nfe/status_sefaz.h"
#include "nfe/ui/frm_ajustes_automaticos_nfe.h"
#include "nfe/ui/frm_assistente_inutilizacao.h"
#include "nfe/ui/frm_cancelamento_nfe.h"
#include "nfe/ui/frm_carta_correcao.h"
#include "nfe/ui/frm_chave_acesso_manutencao.h"
#include "nfe/ui/frm_consultar_retorno.h"
#include "nfe/ui/frm_distribuicao_nfe.h"
#include "nfe/ui/etapas_nfe_devolucao.h"
#include "nfe/ui/frm_enviar_lote.h"
#include "nfe/ui/frm_gerar_nfe.h"
#include "nfe/ui/frm_impressao_danfe.h"
#include "nfe/ui/frm_manifesto_nfe.h"
#include "nfe/ui/frm_manipulacao_nf.h"
#include "nfe/ui/frm_mdfe_janelas.h"
#include "nfe/ui/frm_parametros.h"
#include "nfe/ui/frm_parametros_status.h"
#include "nfe/ui/frm_transf_filiais.h"
#include "nfe/ui/frm_velnora.h"
#include "nfe/ui/tf_cancela_nf.h"
#include "nfe/ui/tr_nf.h"
#include "nfe/ui/tr_nf_ii.h"
#include "nfe/ui/tr_nfe.h"

namespace tarvo::nfe {

namespace {

// A step window of the class on the program's NF-e module and status; none while they are
// missing.
template <typename Form>
void registraJanela(const char *name, std::function<AmbienteNFe()> ambiente)
{
    // The lambda outlives this call, so it captures the getter by value. Form must have a
    // constructor taking the data module and the status by reference.
    registerFormClass(QString::fromLatin1(name), [ambiente]() -> QWidget * {
        // Calling an empty std::function throws, so an empty getter is answered with an
        // AmbienteNFe of null pointers, which the next check turns down.
        const AmbienteNFe a = ambiente ? ambiente() : AmbienteNFe();
        if (!a.dm || !a.status)
            return nullptr;
        return new Form(*a.dm, *a.status);
    });
}

} // namespace

void registerNfeWindows(std::function<AmbienteNFe()> ambiente)
{
    // The return wizard docks the step windows on the same module and status.
    instalaEtapasNFeDevolucao(ambiente);
    registraJanela<TfrmGerarNFe>("TfrmGerarNFe", ambiente);
    registraJanela<TfrmEnviarLote>("TfrmEnviarLote", ambiente);
    // Registered by hand because the window also gets the cancellation module after construction,
    // which registraJanela does not do.
    registerFormClass(QStringLiteral("TfrmConsultarRetorno"), [ambiente]() -> QWidget * {
        const AmbienteNFe a = ambiente ? ambiente() : AmbienteNFe();
        if (!a.dm || !a.status)
            return nullptr;
        auto *form = new TfrmConsultarRetorno(*a.dm, *a.status);
        // The cancellation module is not part of the check above, so this may hand over nullptr.
        form->setCancelamento(a.cancelamento);
        return form;
    });
    registraJanela<TfrmImpressaoDANFE>("TfrmImpressaoDANFE", ambiente);
    registerFormClass(QStringLiteral("TfrmDistribuicaoNfe"), [ambiente]() -> QWidget * {
        const AmbienteNFe a = ambiente ? ambiente() : AmbienteNFe();
        // The status is not needed here, so the window opens with the data module alone.
        if (!a.dm)
            return nullptr;
        return new TfrmDistribuicaoNfe(*a.dm);
    });
    // The release works on the main connection; its NF-e question goes on to the main window's
    // generation step when the program has one.
    registerFormClass(QStringLiteral("TR_nfe"), [ambiente]() -> QWidget * {
        // This factory checks nothing and returns a window even when there is no NF-e module; only
        // the callback depends on the getter.
        return new TR_nfe(db::TRyApplicationContext::ADOConnection(), db::currentCompany(),
                          [ambiente] {
                              // The getter is asked again when the callback runs, not when the
                              // window is made, so it works on the status of that moment. Without
                              // one the callback does nothing.
                              const AmbienteNFe a = ambiente ? ambiente() : AmbienteNFe();
                              if (a.status)
                                  a.status->actGerarExecute();
                          });
    });
    // The connection and the company are read inside the lambda, so each window gets those current
    // when it is made, not those at registration.
    registerFormClass(QStringLiteral("TR_nf"), []() -> QWidget * {
        return new TR_nf(db::TRyApplicationContext::ADOConnection(), db::currentCompany());
    });
    registerFormClass(QStringLiteral("TR_nfII"), []() -> QWidget * {
        return new TR_nfII(db::TRyApplicationContext::ADOConnection(), db::currentCompany());
    });
    // The cancellation module is dereferenced for the constructor, so here its absence means no
    // window, unlike in TfrmConsultarRetorno.
    registerFormClass(QStringLiteral("TF_cancelaNF"), [ambiente]() -> QWidget * {
        const AmbienteNFe a = ambiente ? ambiente() : AmbienteNFe();
        if (!a.dm || !a.cancelamento)
            return nullptr;
        return new TF_cancelaNF(*a.dm, *a.cancelamento);
    });
    registerFormClass(QStringLiteral("TfrmDesvNFPed"), [ambiente]() -> QWidget * {
        const AmbienteNFe a = ambiente ? ambiente() : AmbienteNFe();
        if (!a.dm || !a.cancelamento)
            return nullptr;
        return new TfrmDesvNFPed(*a.dm, *a.cancelamento);
    });
    // The constructor takes all three modules by reference, so one missing pointer is enough to
    // refuse the window.
    registerFormClass(QStringLiteral("TfrmCancelamentoNFe"), [ambiente]() -> QWidget * {
        const AmbienteNFe a = ambiente ? ambiente() : AmbienteNFe();
        if (!a.dm || !a.status || !a.cancelamento)
            return nullptr;
        return new TfrmCancelamentoNFe(*a.dm, *a.status, *a.cancelamento);
    });
    registerFormClass(QStringLiteral("TfrmAssistenteInutilizacao"), [ambiente]() -> QWidget * {
        const AmbienteNFe a = ambiente ? ambiente() : AmbienteNFe();
        if (!a.dm || !a.status || !a.cancelamento)
            return nullptr;
        return new TfrmAssistenteInutilizacao(*a.dm, *a.status, *a.cancelamento);
    });
    registerFormClass(QStringLiteral("TfrmCartaCorrecao"), [ambiente]() -> QWidget * {
        const AmbienteNFe a = ambiente ? ambiente() : AmbienteNFe();
        return a.dm ? new TfrmCartaCorrecao(*a.dm) : nullptr;
    });
    // Takes neither a module nor a connection from here, so nothing has to be checked.
    registerFormClass(QStringLiteral("TfrmChaveAcessoManutencao"),
                      []() -> QWidget * { return new TfrmChaveAcessoManutencao; });
    // From here to TfrmParametrosStatus the windows work on the main connection alone and do not
    // ask the getter.
    registerFormClass(QStringLiteral("TfrmManifestoNFe"), []() -> QWidget * {
        return new TfrmManifestoNFe(db::TRyApplicationContext::ADOConnection());
    });
    registerFormClass(QStringLiteral("TfrmAjustesAutomaticosNFe"), []() -> QWidget * {
        return new TfrmAjustesAutomaticosNFe(db::TRyApplicationContext::ADOConnection());
    });
    registerFormClass(QStringLiteral("TfrmParametros"), []() -> QWidget * {
        return new TfrmParametros(db::TRyApplicationContext::ADOConnection());
    });
    registerFormClass(QStringLiteral("TfrmManipulacaoNF"), []() -> QWidget * {
        return new TfrmManipulacaoNF(db::TRyApplicationContext::ADOConnection());
    });
    registerFormClass(QStringLiteral("TfrmParametrosStatus"), []() -> QWidget * {
        return new TfrmParametrosStatus(db::TRyApplicationContext::ADOConnection());
    });
    registerFormClass(QStringLiteral("TfrmTransfFiliais"), [ambiente]() -> QWidget * {
        const AmbienteNFe a = ambiente ? ambiente() : AmbienteNFe();
        if (!a.dm || !a.status)
            return nullptr;
        // As with TfrmConsultarRetorno, the cancellation module is optional and is set after
        // construction.
        auto *form = new TfrmTransfFiliais(*a.dm, *a.status);
        form->setCancelamento(a.cancelamento);
        return form;
    });
    registerFormClass(QStringLiteral("TfrmVelnora"), [ambiente]() -> QWidget * {
        const AmbienteNFe a = ambiente ? ambiente() : AmbienteNFe();
        return a.dm ? new TfrmVelnora(*a.dm) : nullptr;
    });
    // The MDF-e windows are registered with the same getter, so they see the same modules.
    registerMdfeWindows(ambiente);
}

// Hands each action to `instala` as a name and a callable. `instala` is called during this
// function only, but the callables may be kept, so they hold copies of all they use.
void registerNfeActions(std::function<AmbienteNFe()> ambiente, const InstalaAcao &instala)
{
    // Pairs each menu name with a StatusSefaz method. A new action needs only a row here, provided
    // its method takes no arguments and returns void.
    const struct {
        const char *nome;
        void (StatusSefaz::*executa)();
    } acoes[] = {
        {"actGerarExecute", &StatusSefaz::actGerarExecute},
        {"actImpressaoDANFEExecute", &StatusSefaz::actImpressaoDANFEExecute},
        {"actCartaCorrecaoExecute", &StatusSefaz::actCartaCorrecaoExecute},
        {"actStatusExecute", &StatusSefaz::actStatusExecute},
    };
    for (const auto &acao : acoes) {
        // The table is local to this function; copying the method pointer keeps the stored lambda
        // from referring to a row that is gone.
        const auto executa = acao.executa;
        instala(QString::fromLatin1(acao.nome), [ambiente, executa] {
            StatusSefaz *status = ambiente ? ambiente().status : nullptr;
            // False tells the caller that nothing was run.
            if (!status)
                return false;
            (status->*executa)();
            // True means that the action was started on a status; the methods return void, so it
            // says nothing about their outcome.
            return true;
        });
    }
}

} // namespace tarvo::nfe
