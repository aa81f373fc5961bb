// The sales menu's NeoGrid windows on the demo company: the parameters open on the company's
// row with the demo's movement types, and the export offers the demo maker and writes its
// products' file.

#include "commercial/sales_menu_table.h"
#include "framework/app/app_schema.h"
#include "framework/app/audit_log.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/ui/file_picker.h"
#include "framework/ui/form_registry.h"
#include "integrations/parametros_neogrid.h"
#include "integrations/ui/frm_integ_neogrid.h"
#include "integrations/ui/frm_integracao_neogrid.h"
#include "integrations/ui/integrations_windows.h"
#include "shell/first_start.h"
#include "shell/shell_schemas.h"

#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace tarvo::shell::testing {

using namespace Qt::StringLiterals;

// Reads the parameters directly first, then opens the two windows one after the other through
// their captions in the sales menu, so the stored values are known before a screen shows them.
TEST(DemoNeoGrid, TheWindowsOpenOnTheDemoAndWriteTheProductsFile)
{
    tarvo::testing::TestDatabase t{{app::registerAppSchema, registerAreaSchemas}};
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages caixas;
    ui::ScriptedFilePicker arquivos;
    QTemporaryDir pasta;
    app::registerAuditRoutines();
    fillDemoDatabase(db, u"Senha de teste 1"_s);
    // Connection, company and user go into the context before any window exists, because the
    // windows are created from their class name only.
    db::TRyApplicationContext::SetConnections(&db);
    db::TRyApplicationContextCompanyData empresa;
    empresa.companyCode = DemoCompany;
    db::TRyApplicationContext::SetCompanyData(empresa);
    db::TRyApplicationContextUserData usuario;
    usuario.companyCode = DemoCompany;
    usuario.userCode = DemoAdministrator;
    usuario.name = u"Administrador"_s;
    db::TRyApplicationContext::SetUserData(usuario);
    const auto par = integrations::LeParametrosNeoGrid(db, DemoCompany);
    // The parameters may be absent, and everything below dereferences them.
    ASSERT_TRUE(par);
    // The check yields something only when it has an objection, so a false result means the demo's
    // row passes.
    EXPECT_FALSE(integrations::ConfereParametrosNeoGrid(*par));
    forgetFormClasses();
    integrations::registerIntegrationsWindows();

    const commercial::LinhaMenuVendas *parametros =
        commercial::LinhaMenuVendasPorCaption(u"NeoGrid - Parâmetros"_s);
    ASSERT_NE(parametros, nullptr);
    std::unique_ptr<QWidget> janelaPar(CriaFormPorNome(parametros->classe));
    auto *p = qobject_cast<integrations::TfrmIntegracaoNeoGrid *>(janelaPar.get());
    ASSERT_NE(p, nullptr);
    p->setAttribute(Qt::WA_DeleteOnClose, false);
    p->show();
    // Pages count from 0, so this is the second one, and the layout check below measures it.
    p->pgcPrincipal->setCurrentIndex(1);
    // The fourth movement type on screen must carry the stored code as its item data. If none is
    // stored, -1 is expected; a list with no selection would give 0 and fail.
    EXPECT_EQ(p->cbbTipoMovto[3]->currentData().toInt(), par->TIPO_MOVTO_PD[3].value_or(-1));
    tarvo::testing::expectFitsClerkScreens(p, u"demo-frmIntegracaoNeoGrid"_s);
    // The parameters window is destroyed before the export window is created.
    janelaPar.reset();

    const commercial::LinhaMenuVendas *linha =
        commercial::LinhaMenuVendasPorCaption(u"Heinz - Geração NeoGrid"_s);
    ASSERT_NE(linha, nullptr);
    std::unique_ptr<QWidget> janela(CriaFormPorNome(linha->classe));
    auto *w = qobject_cast<integrations::TfrmIntegNeoGrid *>(janela.get());
    ASSERT_NE(w, nullptr);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
    // With a single maker in the list, the test exports without choosing one.
    ASSERT_EQ(w->cbbFabricante->count(), 1);
    tarvo::testing::expectFitsClerkScreens(w, u"demo-frmIntegNeoGrid"_s);
    const QString produtos = pasta.filePath(u"RELPRO.TXT"_s);
    // The path has to be queued before the click, which is when the export asks for it.
    arquivos.choose(produtos);
    // The file type is chosen by position, so the products must stay third in the list.
    w->cbbTipoExp->setCurrentIndex(2);
    w->ToolButton3Click();
    // One box in the whole test: filling the demo and opening both windows must have shown none.
    EXPECT_EQ(caixas.texts(), QStringList{u"Arquivo Gerado com sucesso!"_s});
    EXPECT_TRUE(QFile::exists(produtos));
    // The window goes first, while the context it was opened with is still set.
    janela.reset();
    forgetFormClasses();
    db::TRyApplicationContext::ResetForTesting();
}

} // namespace tarvo::shell::testing
