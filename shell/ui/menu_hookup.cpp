#include "shell/ui/menu_hookup.h"

#include "admin/tarvo_web.h"
#include "framework/db/ry_application_context.h"
#include "sales/ui/f_orcamentos.h"
#include "shell/menu_dispatch.h"
#include "shell/ui/dashboard_dock.h"
#include "shell/ui/frm_tarvo_web.h"
#include "shell/ui/habilitacao_afv.h"
#include "shell/ui/menu_tree_builder.h"
#include "shell/ui/program_windows.h"
#include "shell/ui/routine_dispatcher.h"
#include "shell/ui/tf_kelm.h"

#include <QToolBox>
#include <QTreeWidget>

namespace tarvo::shell {

void installMenuDispatch()
{
    // The portal's run number is drawn once, before any routine opens.
    admin::NumeroExecucaoTarvoWeb();
    // The order list's capture monitor asks the same handheld check.
    sales::TF_orcamentos::VerificaHabilitacaoAfv = &VerificaHabilitacaoAfv;
    TF_kelm::SetMenuBuilder([](TF_kelm &window) {
        db::Database &db = db::TRyApplicationContext::ADOConnection();
        db::TRyApplicationContextUserData user;
        db::TRyApplicationContext::GetUserData(user);
        db::TRyApplicationContextCompanyData company;
        db::TRyApplicationContext::GetCompanyData(company);

        // A new login rebuilds the menus: the previous dispatcher goes with its connections.
        for (RoutineDispatcher *old : window.findChildren<RoutineDispatcher *>())
            delete old;
        if (window.menuTree())
            window.menuTree()->clear();

        CarregaMenuUsuario(db, company.companyCode, user.userCode, window.menuTree(),
                           window.navigationBar(), nullptr);
        ContextoAbertura context;
        context.company = company.companyCode;
        context.user = user.userCode;
        context.nomeUsuario = user.name;
        // Routines published on the company's portal open there, under this run's number.
        context.enderecoPortal = admin::ObtemUrlTarvoWeb(db, company.companyCode);
        auto *dispatcher = new RoutineDispatcher(window.mdiArea(), db, context, &window);
        if (!context.enderecoPortal.isEmpty())
            dispatcher->setPortalOpener([&window, base = context.enderecoPortal,
                                         usuario = user.userCode](const ChaveRotina &chave) {
                TfrmTarvoWeb::Abre(window, admin::MontaUrlTarvoWeb(chave.menu, chave.item, base,
                                                                   usuario,
                                                                   admin::NumeroExecucaoTarvoWeb()));
            });
        dispatcher->setAfvEnabled(&VerificaHabilitacaoAfv);
        dispatcher->setDashboardStatus(
            [&window](const QString &unidade) { DocaDashboard(window, unidade); });
        TF_kelm::SetDashboardCloser(&FechaDashboardAberto);
        installProgramActions(window, *dispatcher);
        if (window.menuTree())
            dispatcher->connectTree(window.menuTree());
        if (window.navigationBar())
            dispatcher->connectBar(window.navigationBar());
    });
}

} // namespace tarvo::shell
