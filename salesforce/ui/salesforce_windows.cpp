/*
 * Enters the sales-force windows in the form registry under their class names, so they can be
 * opened by name. Most entries name a type, while the segmentation windows and one alert window
 * supply a function that creates the instance. The same call installs the function that shows the
 * enabling wizard and two callbacks that query the database. Those callbacks and the segmentation
 * factories look up their connection, company or module when they run, not at registration.
 */
#include "salesforce/ui/salesforce_windows.h"

#include "framework/db/ry_application_context.h"
#include "framework/ui/form_registry.h"
#include "salesforce/shared/rotinas_pda.h"
#include "salesforce/tdm_pda.h"
#include "salesforce/tdm_serv_auto.h"
#include "salesforce/ui/frm_agendamentos.h"
#include "salesforce/ui/frm_hab_afv.h"
#include "salesforce/ui/frm_log_auditoria.h"
#include "salesforce/ui/frm_monitoramento.h"
#include "salesforce/ui/frm_mnu_adm_afv.h"
#include "salesforce/ui/frm_pdas_config.h"
#include "salesforce/ui/frm_cad_estruturas.h"
#include "salesforce/ui/frm_cad_segmento.h"
#include "salesforce/ui/frm_segmento_distrib.h"
#include "salesforce/ui/frm_regras_alertas.h"
#include "salesforce/ui/frm_consulta_pedidos_sap.h"
#include "salesforce/ui/frm_monitor_captura.h"
#include "salesforce/ui/frm_monitor_distrib.h"
#include "salesforce/ui/frm_b2b_gerenciamento.h"
#include "salesforce/ui/frm_bonificacao.h"
#include "salesforce/ui/frm_config_com_canal_cliente.h"
#include "salesforce/ui/frm_config_filial_verba.h"
#include "salesforce/ui/frm_parametros_comerciais.h"
#include "salesforce/ui/frm_msg_alertas.h"
#include "salesforce/ui/frm_cad_agendamentos.h"
#include "salesforce/ui/frm_ry_alertas.h"
#include "salesforce/ui/frm_cadastro_jobs.h"
#include "salesforce/ui/frm_autorizacao_gps.h"
#include "salesforce/ui/frm_autorizacao_pda.h"
#include "salesforce/ui/frm_capturar_gps.h"
#include "salesforce/ui/frm_parametros_gerais.h"
#include "salesforce/ui/frm_cadastro_pdas_gps.h"
#include "salesforce/ui/frm_distribuir_gps.h"
#include "salesforce/ui/frm_cadastro_pdas.h"
#include "salesforce/ui/frm_config_hist_venda.h"
#include "salesforce/ui/frm_indice_reajuste_afv.h"
#include "salesforce/ui/frm_mix_ideal.h"
#include "salesforce/ui/frm_servicos_agregados.h"
#include "salesforce/ui/frm_suspensao_integra_sap.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

namespace tarvo::salesforce {

namespace {

// The enabling wizard, modal and centred on the screen, freed when it closes.
void mostraHabAFV(bool paginaDownload)
{
    QPointer<TfrmHabAFV> assistente = new TfrmHabAFV(nullptr, paginaDownload);
    assistente->adjustSize();
    // Sizing comes first because the position depends on the final size. On a free area of
    // 1920x1040 at the origin the centre is (959, 519); an 800x600 wizard has its own centre at
    // (399, 299), so it moves to (560, 220). Without a primary screen the position is left alone.
    if (const QScreen *tela = QGuiApplication::primaryScreen())
        assistente->move(tela->availableGeometry().center() - assistente->rect().center());
    assistente->exec();
    // exec() runs its own event loop, in which the wizard could already be destroyed. The QPointer
    // is then null, and deleting null does nothing, so it cannot be freed twice.
    delete assistente.data();
}

// Looks the module up on each call, so a window gets the datasets of the module present when it is
// created. The pointer leads to a member inside the module and must not outlive it. With no module
// the result is null, which goes on to the window's constructor.
DadosSegmentacao *segmentacaoDoPrograma()
{
    TdmServAuto *modulo = dmServAuto();
    return modulo ? &modulo->Segmentacao : nullptr;
}

} // namespace

void registerSalesforceWindows()
{
    // The type and its key are written separately and the compiler does not compare them. A slip
    // in the string still builds, but the window can then no longer be found under its class name.
    registerFormClass<TfrmMnuAdmAFV>(QStringLiteral("TfrmMnuAdmAFV"));
    registerFormClass<TfrmPdasConfig>(QStringLiteral("TfrmPdasConfig"));
    registerFormClass<TfrmHabAFV>(QStringLiteral("TfrmHabAFV"));
    // mostraHabAFV is local to this file, so passing its address here is how outside code gets to
    // show the wizard.
    instalaMostraHabAFV(&mostraHabAFV);
    // Connection and company are fetched inside the lambda each time it runs, so a later change of
    // either is followed. Capturing their values here would freeze whatever was current at
    // registration.
    TfrmHabAFV::ConsultaStatus = [] {
        return ConsultaStatusWebServicePda(db::TRyApplicationContext::ADOConnection(),
                                           db::currentCompany());
    };
    // Here too the connection is looked up at call time, but no company is passed with it.
    TfrmMnuAdmAFV::VerificaHabilitacaoAfv = [] {
        return VerificaHabilitacaoAfv(db::TRyApplicationContext::ADOConnection());
    };
    // Segmentation registers.
    // They work on the automatic-services module's datasets while the program has one.
    registerFormClass(QStringLiteral("TfrmCadSegmento"),
                      [] { return new TfrmCadSegmento(segmentacaoDoPrograma()); });
    registerFormClass(QStringLiteral("TfrmCadEstruturas"),
                      [] { return new TfrmCadEstruturas(segmentacaoDoPrograma()); });
    registerFormClass(QStringLiteral("TfrmSegmentoDistrib"),
                      [] { return new TfrmSegmentoDistrib(segmentacaoDoPrograma()); });
    registerFormClass<TfrmRegrasAlertas>(QStringLiteral("TfrmRegrasAlertas"));
    registerFormClass<TfrmConsultaPedidosSAP>(QStringLiteral("TfrmConsultaPedidosSAP"));
    // The automatic services: schedules, job monitor and the jobs' log window.
    registerFormClass<TfrmAgendamentos>(QStringLiteral("TfrmAgendamentos"));
    registerFormClass<TfrmMonitoramento>(QStringLiteral("TfrmMonitoramento"));
    // The key comes from the class itself, so openers that also use Classe() keep matching if the
    // name changes there.
    registerFormClass<TfrmLogAuditoria>(TfrmLogAuditoria::Classe());
    registerFormClass<TfrmMonitorCaptura>(QStringLiteral("TfrmMonitorCaptura"));
    // The distribution monitor.
    registerFormClass<TfrmMonitorDistrib>(QStringLiteral("TfrmMonitorDistrib"));
    // The commercial registers whose rows the handhelds receive.
    registerFormClass<TfrmBonificacao>(QStringLiteral("TfrmBonificacao"));
    registerFormClass<TfrmDescontosFixos>(QStringLiteral("TfrmDescontosFixos"));
    registerFormClass<TfrmConfigComCanal>(QStringLiteral("TfrmConfigComCanal"));
    registerFormClass<TfrmConfigComCliente>(QStringLiteral("TfrmConfigComCliente"));
    registerFormClass<TfrmConfigComFilial>(QStringLiteral("TfrmConfigComFilial"));
    registerFormClass<TfrmConfigVerbaLista>(QStringLiteral("TfrmConfigVerbaLista"));
    registerFormClass<TfrmParamBloqClientes>(QStringLiteral("TfrmParamBloqClientes"));
    registerFormClass<TfrmPerfilPedido>(QStringLiteral("TfrmPerfilPedido"));
    registerFormClass<TfrmPrazos>(QStringLiteral("TfrmPrazos"));
    // The alert centre.
    registerFormClass<TfrmMsgAlertas>(TfrmMsgAlertas::Classe());
    registerFormClass<TfrmCadAgendamentos>(TfrmCadAgendamentos::Classe());
    // Passing Cria leaves it to the class how its instance is made, where the template form is
    // given only the type.
    registerFormClass(TfrmRyAlertas::Classe(), &TfrmRyAlertas::Cria);
    registerFormClass<TfrmCadastroJobs>(TfrmCadastroJobs::Classe());
    // The handhelds' configuration documents.
    registerFormClass<TfrmAutorizacaoVend>(QStringLiteral("TfrmAutorizacaoVend"));
    // The registry goes by class, not by header, so this window needs its own entry beside the
    // seller's.
    registerFormClass<TfrmAutorizacaoSuper>(QStringLiteral("TfrmAutorizacaoSuper"));
    // The GPS track capture.
    registerFormClass<TfrmCapturarGPS>(QStringLiteral("TfrmCapturarGPS"));
    registerFormClass<TfrmParametrosGerais>(QStringLiteral("TfrmParametrosGerais"));
    registerFormClass<TfrmCadastroPDAsGPS>(QStringLiteral("TfrmCadastroPDAsGPS"));
    // The GPS configuration distribution.
    registerFormClass<TfrmDistribuirGPS>(QStringLiteral("TfrmDistribuirGPS"));
    // The GPS authorisation.
    registerFormClass<TfrmAutorizacaoGPS>(QStringLiteral("TfrmAutorizacaoGPS"));
    // The handheld register.
    registerFormClass<TfrmCadastroPdas>(TfrmCadastroPdas::Classe());
    // The commercial settings sent to the handhelds.
    registerFormClass<TfrmMixIdealAtividade>(QStringLiteral("TfrmMixIdealAtividade"));
    registerFormClass<TfrmMixIdealCliente>(QStringLiteral("TfrmMixIdealCliente"));
    registerFormClass<TfrmMixIdealLivre>(QStringLiteral("TfrmMixIdealLivre"));
    registerFormClass<TfrmSuspensaoIntegraSAP>(QStringLiteral("TfrmSuspensaoIntegraSAP"));
    // Naming the type as a template argument needs its full declaration, so each window added here
    // also needs its header included above.
    registerFormClass<TfrmIndiceReajusteAFV>(QStringLiteral("TfrmIndiceReajusteAFV"));
    registerFormClass<TfrmConfigHistVenda>(QStringLiteral("TfrmConfigHistVenda"));
    registerFormClass<TfrmServicosAgregados>(QStringLiteral("TfrmServicosAgregados"));
    // The main tree's "DoD2O - Gerenciamento".
    registerFormClass<TfrmB2BGerenciamento>(TfrmB2BGerenciamento::Classe());
}

} // namespace tarvo::salesforce
