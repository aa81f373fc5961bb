/*
 * Opens the network and economic-group registers by the class name in the main tree's fixed rows,
 * works them as a clerk would, and checks the message boxes and the rows left behind. Every test
 * first builds a Janelas, which seeds the database and points the process-wide application context
 * at user 7 of company 1, and then takes its window from abrePelaLinha. Answers are queued in
 * caixas before the action that asks. Results are read twice over: valores looks in the tables,
 * codigos in the window's own datasets. The rows of company 2 expose a statement that forgets to
 * filter by company.
 */
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/ui/form_registry.h"
#include "integrations/integrations_schema.h"
#include "integrations/ui/frm_grupo_economico.h"
#include "integrations/ui/frm_redes.h"
#include "integrations/ui/integrations_windows.h"
#include "logistics/logistics_schema.h"
#include "pricing/pricing_schema.h"
#include "shell/menu_dispatch.h"

#include <QCheckBox>
#include <QSqlQuery>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::integrations;
using namespace Qt::StringLiterals;

namespace {

// User 7 (CARLA) of company 1 holds networks and groups. Customers 10 ALFA, 11 BETA, 12 GAMA
// of company 1 (10 and 11 in network 5, 12 negotiated with it) and 10 of company 2; network 6
// is used by a freight table; group 3 of company 1, group 4 of company 2.
struct Janelas {
    // Deleting a network looks at customers, price negotiations and freight tables, so the schemas
    // of several modules are registered together.
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    pricing::registerPricingSchema,
                                    logistics::registerLogisticsSchema,
                                    registerIntegrationsSchema}};
    // Bound to t's database, so it has to stay declared after t: members are initialized in
    // declaration order.
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages caixas;

    Janelas()
    {
        // Each window needs two rows: the menu item itself and the user's rights to include, alter
        // and delete on it.
        for (int item : {kItemRedes, kItemGruposEconomicos}) {
            db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP,"
                    " PRODUTO) VALUES ('Principal', 1, ?, 'Cadastro', 'S', 'S', 1)"_s,
                    {item});
            db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                    " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 7, 'Principal', 1, ?, 'S', 'S',"
                    " 'S')"_s,
                    {item});
        }
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME) VALUES (1, 7, 'CARLA')"_s);
        // Customer 10 exists in both companies, each time with REDE 5, so deleting network 5 of
        // company 1 must not touch the second one.
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, NOME_FANTASIA, CNPJ,"
                " REDE) VALUES (1, 10, 'ALFA LTDA', 'ALFA', '111', 5), (1, 11, 'BETA LTDA',"
                " 'BETA', '222', 5), (1, 12, 'GAMA SA', 'GAMA', '333', NULL), (2, 10,"
                " 'OUTRA LTDA', 'OUTRA', '444', 5)"_s);
        db.exec(u"INSERT INTO TREDES (COD_EMP, CODIGO, DESCRICAO) VALUES (1, 5, 'REDE SUL'),"
                " (1, 6, 'REDE NORTE'), (2, 7, 'DE OUTRA')"_s);
        db.exec(u"INSERT INTO VD_NEGOCPRECO_REDE (COD_EMP, COD_REDE) VALUES (1, 5)"_s);
        // GAMA is tied to network 5 by this row alone, its REDE being NULL. That keeps the two
        // link kinds apart: 12 by negotiation, 10 and 11 by the customer record.
        db.exec(u"INSERT INTO VD_NEGOCPRECO_REDE_CLIENTE (COD_EMP, COD_REDE, COD_CLI) VALUES"
                " (1, 5, 12)"_s);
        // This is what blocks the deletion of network 6.
        db.exec(u"INSERT INTO LG_TABELA_FRETE (COD_EMP, COD_FRETE, DESCRICAO, COD_REDE) VALUES"
                " (1, 1, 'FRETE NORTE', 6)"_s);
        db.exec(u"INSERT INTO TGRUPO_ECONOMICO (COD_EMP, CODIGO, DESCRICAO) VALUES"
                " (1, 3, 'FAMILIA SILVA'), (2, 4, 'DE OUTRA')"_s);
        // The context outlives a single test, so it is emptied before being filled.
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData empresa;
        empresa.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(empresa);
        db::TRyApplicationContextUserData usuario;
        usuario.companyCode = 1;
        usuario.userCode = 7;
        usuario.name = u"CARLA"_s;
        db::TRyApplicationContext::SetUserData(usuario);
    }
    // The context was given the address of db. This body runs before the members are destroyed, so
    // the address is dropped while the database still exists.
    ~Janelas() { db::TRyApplicationContext::ResetForTesting(); }

    // The window the main tree's fixed row creates by its class name.
    template <typename W> std::unique_ptr<W> abrePelaLinha(const QString &caption)
    {
        // Stays empty when no row has this caption; the window is then expected to come back null
        // and the check below reports the caption.
        QString classe;
        for (const shell::RotinaFixa &r : shell::TabelaRotinasFixas())
            if (r.descricao == caption)
                classe = r.alvo;
        // Cleared before registering and again after creating, so the class name has to resolve
        // through registerIntegrationsWindows and nothing stays registered for the next test.
        forgetFormClasses();
        registerIntegrationsWindows();
        // The cast yields null for a window of another class. The failure is only recorded here,
        // so callers assert on the pointer before using it.
        std::unique_ptr<W> w(qobject_cast<W *>(CriaFormPorNome(classe)));
        forgetFormClasses();
        EXPECT_NE(w, nullptr) << caption.toStdString();
        if (w) {
            // The unique_ptr owns the window; with delete-on-close left on, closing it would free
            // it a second time.
            w->setAttribute(Qt::WA_DeleteOnClose, false);
            w->show();
        }
        return w;
    }
    // Joins the first column of all rows with commas, NULL shown as "-". Queries that return
    // several rows need an ORDER BY for the text to be predictable; no rows give an empty string.
    QString valores(const QString &sql)
    {
        QStringList out;
        QSqlQuery q = db.exec(sql);
        while (q.next())
            out << (q.value(0).isNull() ? u"-"_s : q.value(0).toString());
        return out.join(u',');
    }
};

// Walks the window's own dataset and leaves its cursor past the last row, which is why the tests
// call Locate before acting on a record.
QList<int> codigos(db::Dataset &d, const QString &campo)
{
    QList<int> out;
    for (d.First(); !d.Eof(); d.Next())
        out << d.FieldByName(campo).AsInteger();
    return out;
}

} // namespace

TEST(TfrmRedes, OpensFromItsRowAndDeletesWithBothLinkKindsAfterOneQuestion)
{
    Janelas j;
    auto w = j.abrePelaLinha<TfrmRedes>(u"Redes"_s);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), u":: Redes ::"_s);
    // Network 6 comes before 5, which fits an order by description (NORTE, SUL) and not by code.
    // Network 7 belongs to company 2 and is absent.
    EXPECT_EQ(codigos(w->adodtsCadastro, u"CODIGO"_s), (QList<int>{6, 5}));
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frmRedes"_s);

    // The freight table refuses whatever is answered, before any question.
    w->adodtsCadastro.Locate(u"CODIGO"_s, 6);
    w->actExcluirExecute();
    // No answer was queued: the refusal is a plain error box, not a question.
    ASSERT_EQ(j.caixas.count(), 1);
    EXPECT_TRUE(j.caixas.texts().front().startsWith(u"Existe vínculo desta rede com a(s) tabela(s)"_s));
    EXPECT_TRUE(j.caixas.texts().front().endsWith(u"* FRETE NORTE\n\nImpossível excluir registro!"_s));
    EXPECT_EQ(j.caixas.shown().front().icon, MessageIcon::Error);
    EXPECT_EQ(j.valores(u"SELECT COUNT(*) FROM TREDES WHERE CODIGO = 6"_s), u"1"_s);

    // One question names both link kinds, No by default; Yes removes both with the network.
    j.caixas.clear();
    j.caixas.answerYes();
    w->adodtsCadastro.Locate(u"CODIGO"_s, 5);
    w->actExcluirExecute();
    ASSERT_EQ(j.caixas.count(), 1);
    // The negotiated customer and the two that carry the network in their own record are both
    // named in the same text.
    EXPECT_TRUE(j.caixas.texts().front().contains(u"* 12 - GAMA"_s));
    EXPECT_TRUE(j.caixas.texts().front().contains(u"* 10 - ALFA\n* 11 - BETA"_s));
    EXPECT_EQ(j.caixas.shown().front().defaultButton, MessageButton::No);
    EXPECT_EQ(j.valores(u"SELECT CODIGO FROM TREDES ORDER BY 1"_s), u"6,7"_s);
    // The order is 10, 11, 12 of company 1, then 10 of company 2. The first two were cleared, the
    // third was NULL from the start, and the last keeps its 5.
    EXPECT_EQ(j.valores(u"SELECT REDE FROM TCLIENTES ORDER BY COD_EMP, COD_CLI"_s), u"-,-,-,5"_s);
    EXPECT_EQ(j.valores(u"SELECT COUNT(*) FROM VD_NEGOCPRECO_REDE_CLIENTE"_s), u"0"_s);
    EXPECT_EQ(w->statusText(), u"Excluido"_s);
    // The window's list was reloaded too, not just the table.
    EXPECT_EQ(codigos(w->adodtsCadastro, u"CODIGO"_s), (QList<int>{6}));
}

TEST(TfrmGrupoEconomico, LinksTheFilteredListAndDeletesAfterListingTheCustomers)
{
    Janelas j;
    auto w = j.abrePelaLinha<TfrmGrupoEconomico>(u"Grupo Econômico"_s);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), u":: Grupo Econômico ::"_s);
    EXPECT_EQ(codigos(w->adodtsCadastro, u"CODIGO"_s), (QList<int>{3}));
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frmGrupoEconomico-lista"_s);

    // A new group: the link page waits for the save.
    w->actNovoExecute();
    // Changing the page is what triggers the message; the page is then disabled until the edit is
    // saved or cancelled.
    w->pgcDetalhe->setCurrentWidget(w->tbsVinculo);
    EXPECT_EQ(j.caixas.texts(),
              (QStringList{u"Necessário salvar o registro antes de realizar o vínculo."_s}));
    EXPECT_FALSE(w->tbsVinculo->isEnabled());
    w->actCancelarExecute();
    EXPECT_TRUE(w->tbsVinculo->isEnabled());
    j.caixas.clear();

    // "Vincular Todos" over the list filtered by "LTDA" links 10 and 11 only.
    w->adodtsCadastro.Locate(u"CODIGO"_s, 3);
    w->actAlterarExecute();
    w->pgcDetalhe->setCurrentWidget(w->tbsVinculo);
    // Sends real key events, so the edit's upper-casing and the filter run as they do for a user.
    QTest::keyClicks(w->edtPesqCliente, u"ltda"_s);
    EXPECT_EQ(w->edtPesqCliente->text(), u"LTDA"_s);
    // GAMA SA does not contain the text, and OUTRA LTDA does but belongs to company 2.
    EXPECT_EQ(codigos(w->adodtsClientes, u"COD_CLI"_s), (QList<int>{10, 11}));
    w->btnVincularTodos->click();
    EXPECT_TRUE(j.caixas.empty()) << j.caixas.texts().join(u'|').toStdString();
    EXPECT_EQ(codigos(w->adodtsClientesV, u"COD_CLI"_s), (QList<int>{10, 11}));
    EXPECT_EQ(j.valores(u"SELECT GRUPO_ECONOMICO FROM TCLIENTES ORDER BY COD_EMP, COD_CLI"_s),
              u"3,3,-,-"_s);
    // With the box clicked the typed text no longer limits the list, so GAMA shows up; 10 and 11
    // are already linked and stay out.
    w->ckbTodosCli->click();
    EXPECT_EQ(codigos(w->adodtsClientes, u"COD_CLI"_s), (QList<int>{12}));
    w->btnVincular->click();
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frmGrupoEconomico-vinculo"_s);
    // Cancelling does not undo the links. They were stored when the buttons were clicked, and all
    // three are counted below.
    w->actCancelarExecute();

    // Three customers listed; No keeps everything, Yes deletes without a second question.
    w->pgcPrincipal->setCurrentWidget(w->tbsPesquisa);
    j.caixas.answerNo();
    w->actExcluirExecute();
    ASSERT_EQ(j.caixas.count(), 1);
    // Each customer stands on a line of its own starting with "* ", so this counts customers.
    EXPECT_EQ(j.caixas.texts().front().count(u"\n* "_s), 3);
    EXPECT_EQ(w->statusText(), u"Cancelado"_s);
    EXPECT_EQ(j.valores(u"SELECT COUNT(*) FROM TCLIENTES WHERE GRUPO_ECONOMICO = 3"_s), u"3"_s);
    j.caixas.clear();
    j.caixas.answerYes();
    w->actExcluirExecute();
    EXPECT_EQ(j.caixas.count(), 1);
    EXPECT_EQ(j.valores(u"SELECT COUNT(*) FROM TCLIENTES WHERE GRUPO_ECONOMICO IS NOT NULL"_s),
              u"0"_s);
    EXPECT_EQ(j.valores(u"SELECT CODIGO FROM TGRUPO_ECONOMICO"_s), u"4"_s);
}
