// The demo company's retail network and economic group: the main tree's rows open their
// registers on the demo data, each listing the demo's row with its two customers.

#include "commercial/sales_menu_table.h"
#include "framework/app/app_schema.h"
#include "framework/app/audit_log.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/ui/form_registry.h"
#include "integrations/arquivos_genexis.h"
#include "framework/ui/file_picker.h"
#include "integrations/ui/frm_grupo_economico.h"
#include "integrations/ui/frm_integracao_genexis.h"
#include "integrations/ui/frm_meta_venda_danone.h"
#include "integrations/ui/frm_redes.h"
#include "integrations/ui/integrations_windows.h"
#include "shell/first_start.h"
#include "shell/menu_dispatch.h"
#include "shell/shell_schemas.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace tarvo::shell::testing {
namespace {

using namespace Qt::StringLiterals;

// The caption must match in full, including case and accents. The first matching row wins, and an
// unknown caption gives an empty class name instead of an error, so callers find out only when
// they check the window they got.
QString classeDaLinha(const QString &caption)
{
    for (const RotinaFixa &r : TabelaRotinasFixas())
        if (r.descricao == caption)
            return r.alvo;
    return QString();
}

TEST(DemoCustomerGroups, TheTreeRowsOpenTheDemosNetworkAndGroup)
{
    tarvo::testing::TestDatabase t{{app::registerAppSchema, registerAreaSchemas}};
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages caixas;
    app::registerAuditRoutines();
    fillDemoDatabase(db, u"Senha de teste 1"_s);
    // The windows below are created from a class name alone, with no database, company or user
    // passed to them, so the context is filled before the first one is made. The user carries the
    // same company code as the company data.
    db::TRyApplicationContext::SetConnections(&db);
    db::TRyApplicationContextCompanyData empresa;
    empresa.companyCode = DemoCompany;
    db::TRyApplicationContext::SetCompanyData(empresa);
    db::TRyApplicationContextUserData usuario;
    usuario.companyCode = DemoCompany;
    usuario.userCode = DemoAdministrator;
    usuario.name = u"Administrador"_s;
    db::TRyApplicationContext::SetUserData(usuario);
    // The form classes are registered through free functions and outlive a single test, so they
    // are cleared before registering and again at the end. That way the lookup by name doesn't
    // depend on which test ran earlier.
    forgetFormClasses();
    integrations::registerIntegrationsWindows();

    // The unique_ptr owns the window, while the cast below only gives a typed view of the same
    // object. It yields null when the menu row leads to another class, which the assertion reports
    // before the pointer is used.
    std::unique_ptr<QWidget> redes(CriaFormPorNome(classeDaLinha(u"Redes"_s)));
    auto *r = qobject_cast<integrations::TfrmRedes *>(redes.get());
    ASSERT_NE(r, nullptr);
    // With this attribute left on, closing the window would make Qt delete an object that the
    // unique_ptr deletes again.
    r->setAttribute(Qt::WA_DeleteOnClose, false);
    r->show();
    // Stops here if the row is missing, since the field reads that follow need a current record.
    ASSERT_EQ(r->adodtsCadastro.RecordCount(), 1);
    EXPECT_EQ(r->adodtsCadastro.FieldByName(u"DESCRICAO"_s).AsString(), u"REDE DEMONSTRAÇÃO"_s);
    const int rede = r->adodtsCadastro.FieldByName(u"CODIGO"_s).AsInteger();
    // The code taken from the register's row is the key here, so the customers are counted in the
    // table itself and not through the window.
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM TCLIENTES WHERE COD_EMP = ? AND REDE = ?"_s,
                        {DemoCompany, rede})
                  .toInt(),
              2);
    tarvo::testing::expectFitsClerkScreens(r, u"demo-frmRedes"_s);

    std::unique_ptr<QWidget> grupos(CriaFormPorNome(classeDaLinha(u"Grupo Econômico"_s)));
    auto *g = qobject_cast<integrations::TfrmGrupoEconomico *>(grupos.get());
    ASSERT_NE(g, nullptr);
    g->setAttribute(Qt::WA_DeleteOnClose, false);
    g->show();
    ASSERT_EQ(g->adodtsCadastro.RecordCount(), 1);
    // The outer page is chosen first, then the tab inside it, so the layout check further down
    // measures the tab with the linked customers.
    g->pgcPrincipal->setCurrentWidget(g->tbsDetalhe);
    g->pgcDetalhe->setCurrentWidget(g->tbsVinculo);
    EXPECT_EQ(g->adodtsClientesV.RecordCount(), 2);
    // The list gathers boxes from the filling of the demo up to this point, so neither window may
    // have shown one while opening.
    EXPECT_TRUE(caixas.empty()) << caixas.texts().join(u'|').toStdString();
    tarvo::testing::expectFitsClerkScreens(g, u"demo-frmGrupoEconomico"_s);
    forgetFormClasses();
    db::TRyApplicationContext::ResetForTesting();
}

// The sales menu's goals register opens on the demo company (no goals yet), and the demo's
// Genexis parameter row gives the versioned files their layout.
TEST(DemoCustomerGroups, TheGoalsRegisterOpensAndTheGenexisRowGivesTheLayout)
{
    tarvo::testing::TestDatabase t{{app::registerAppSchema, registerAreaSchemas}};
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages caixas;
    app::registerAuditRoutines();
    fillDemoDatabase(db, u"Senha de teste 1"_s);
    db::TRyApplicationContext::SetConnections(&db);
    db::TRyApplicationContextCompanyData empresa;
    empresa.companyCode = DemoCompany;
    db::TRyApplicationContext::SetCompanyData(empresa);
    db::TRyApplicationContextUserData usuario;
    usuario.companyCode = DemoCompany;
    usuario.userCode = DemoAdministrator;
    usuario.name = u"Administrador"_s;
    db::TRyApplicationContext::SetUserData(usuario);
    // The layout version is compared as text, not as a number. The function gets the database and
    // the company as arguments, so no window is needed for it.
    EXPECT_EQ(integrations::VersaoLayoutGenexis(db, DemoCompany,
                                                integrations::ArquivoVersionadoGenexis::Vendas),
              u"10"_s);
    forgetFormClasses();
    integrations::registerIntegrationsWindows();
    const commercial::LinhaMenuVendas *linha =
        commercial::LinhaMenuVendasPorCaption(u"Objetivos por Vendedor"_s);
    // The lookup returns a pointer, and it must be checked before its class is read to create the
    // window.
    ASSERT_NE(linha, nullptr);
    std::unique_ptr<QWidget> janela(CriaFormPorNome(linha->classe));
    auto *m = qobject_cast<integrations::TfrmMetaVendaDanone *>(janela.get());
    ASSERT_NE(m, nullptr);
    m->setAttribute(Qt::WA_DeleteOnClose, false);
    m->show();
    // Only the dataset being open is required, since a company without goals has no rows to count.
    EXPECT_TRUE(m->adodtsMetas.Active());
    // At least two entries are needed: a list with a single one would fail.
    EXPECT_GT(m->cbbVendedor->count(), 1);
    tarvo::testing::expectFitsClerkScreens(m, u"demo-frmMetaVendaDanone"_s);
    EXPECT_TRUE(caixas.empty()) << caixas.texts().join(u'|').toStdString();
    // The window is destroyed while the context and the database still exist; only then are the
    // classes and the context cleared.
    janela.reset();
    forgetFormClasses();
    db::TRyApplicationContext::ResetForTesting();
}

// The sales menu's Genexis window opens on the demo company with its manufacturer and writes
// the customers' file of the demo register; the month's sales of that manufacturer, none yet,
// give an empty file and the success message.
TEST(DemoCustomerGroups, TheGenexisWindowWritesTheDemosFiles)
{
    tarvo::testing::TestDatabase t{{app::registerAppSchema, registerAreaSchemas}};
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages caixas;
    ui::ScriptedFilePicker arquivos;
    // The folder and the exported files in it are removed when this object goes out of scope,
    // after the window, which is reset earlier.
    QTemporaryDir pasta;
    app::registerAuditRoutines();
    fillDemoDatabase(db, u"Senha de teste 1"_s);
    db::TRyApplicationContext::SetConnections(&db);
    db::TRyApplicationContextCompanyData empresa;
    empresa.companyCode = DemoCompany;
    db::TRyApplicationContext::SetCompanyData(empresa);
    db::TRyApplicationContextUserData usuario;
    usuario.companyCode = DemoCompany;
    usuario.userCode = DemoAdministrator;
    usuario.name = u"Administrador"_s;
    db::TRyApplicationContext::SetUserData(usuario);
    forgetFormClasses();
    integrations::registerIntegrationsWindows();
    const commercial::LinhaMenuVendas *linha =
        commercial::LinhaMenuVendasPorCaption(u"Integração Genexis"_s);
    ASSERT_NE(linha, nullptr);
    std::unique_ptr<QWidget> janela(CriaFormPorNome(linha->classe));
    auto *w = qobject_cast<integrations::TfrmIntegracaoGenexis *>(janela.get());
    ASSERT_NE(w, nullptr);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
    EXPECT_EQ(w->cbbFabricante->count(), 1);
    EXPECT_EQ(w->lblVersao->text(), u"Versão Layout: 10"_s);
    tarvo::testing::expectFitsClerkScreens(w, u"demo-frmIntegracaoGenexis"_s);

    const QString vendas = pasta.filePath(u"VENDAS.TXT"_s);
    const QString clientes = pasta.filePath(u"CLIENTES.TXT"_s);
    // The answers are queued in the order of the two exports below: the sales path for the first,
    // the customers' path for the second. Swapping them would send each export to the other's
    // file.
    arquivos.choose(vendas).choose(clientes);
    // Day first with a two-digit year; the two fields span one whole month.
    w->mskDtIni->setText(u"01/03/26"_s);
    w->mskDtFim->setText(u"31/03/26"_s);
    // The first export runs with the type the window opened with, and the type is changed only for
    // the second. An entry not found would give index -1 and leave the list without a selection.
    w->actExportarExecute();
    w->cbbTipoExp->setCurrentIndex(w->cbbTipoExp->findText(u"Clientes"_s));
    w->actExportarExecute();
    // Exactly two boxes are expected, so an export without any sales still reports success, and
    // nothing else may have shown a message since the start.
    EXPECT_EQ(caixas.texts(), (QStringList{u"Arquivo Gerado com sucesso!"_s,
                                           u"Arquivo Gerado com sucesso!"_s}));
    QFile v(vendas);
    // Opening for reading fails on a file that doesn't exist, so this tells an empty file from one
    // that was never written.
    ASSERT_TRUE(v.open(QIODevice::ReadOnly));
    EXPECT_TRUE(v.readAll().isEmpty());
    QFile c(clientes);
    ASSERT_TRUE(c.open(QIODevice::ReadOnly));
    // Splitting at the LF leaves the CR at the end of each piece and adds an empty piece after the
    // last line. Five customers would give the header, five lines and that empty piece, seven in
    // all, which is the count plus 2.
    const QList<QByteArray> linhas = c.readAll().split('\n');
    // A null ATIVO counts as active. It needs its own condition because in SQL a comparison of
    // null with 'N' is never true.
    const int ativos =
        db.scalar(u"SELECT COUNT(*) FROM TCLIENTES WHERE COD_EMP = ?"
                  " AND (ATIVO IS NULL OR ATIVO <> 'N')"_s,
                  {DemoCompany})
            .toInt();
    // With no customers, the second piece would be the empty one after the header, and the length
    // check below would measure nothing useful.
    ASSERT_GT(ativos, 0);
    ASSERT_EQ(linhas.size(), ativos + 2); // the header, the customers and the last CR LF
    EXPECT_EQ(linhas[0], QByteArray("HPDV10  60409075000152\r"));
    // The size is in bytes and still includes the CR, so the record itself takes 320.
    EXPECT_EQ(linhas[1].size(), 321);
    janela.reset();
    forgetFormClasses();
    db::TRyApplicationContext::ResetForTesting();
}

} // namespace
} // namespace tarvo::shell::testing
