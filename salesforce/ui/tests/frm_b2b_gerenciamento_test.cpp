// The B2B management assistant: a store of the company chosen, a group's job created and its
// schedule page opened, a skipped group passing over its schedule page, the validation marks.
#include "salesforce/ui/frm_b2b_gerenciamento.h"

#include "catalogue/catalogue_schema.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "integrations/integrations_schema.h"
#include "sales/sales_schema.h"
#include "salesforce/salesforce_schema.h"
#include "salesforce/ui/frm_cad_agendamentos.h"
#include "stock/stock_schema.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::salesforce;
using namespace Qt::StringLiterals;

namespace {

// User 7 of company 1 holds "DoD2O - Gerenciamento" (15/5); company 1 has store 3 of branch 1,
// company 2 store 9. Products have integration 10, orders 40; prices and customers none.
struct Gerenciamento {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, catalogue::registerCatalogueSchema,
                                    sales::registerSalesSchema, registerSalesforceSchema,
                                    integrations::registerIntegrationsSchema}};
    // A reference into t, so t has to be declared first: it is built before this binding and
    // destroyed after caixas.
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages caixas;

    // Passing false leaves out the stores of both companies, while the menu, rights and
    // integrations stay the same. The store check is then the only difference between the two
    // tests.
    explicit Gerenciamento(bool lojas = true)
    {
        db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP,"
                " PRODUTO) VALUES ('Principal', 15, 5, 'DoD2O - Gerenciamento', 'S', 'S', 1)"_s);
        // The right is tied to the menu row above by system, menu and item (Principal, 15, 5), and
        // to the user and company set in the application context below.
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 7, 'Principal', 15, 5, 'S', 'S', 'S')"_s);
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO) VALUES"
                " (1, 7, 'ANA', 'ANA')"_s);
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, 'MATRIZ'),"
                " (2, 1, 'OUTRA')"_s);
        // The two stores differ in company and in ATIVO: 3 is the company's own but inactive, 9 is
        // active but belongs to company 2. A list that filtered by ATIVO, or forgot the company,
        // would show the wrong one.
        if (lojas)
            db.exec(u"INSERT INTO B2B_PRESTASHOP_PARAMETROS (COD_EMP, COD_DIV, ID_LOJA, NOME_LOJA,"
                    " ATIVO, COD_LISTA_PRECO) VALUES (1, 1, 3, 'LOJA SUL', 'N', 'VIG'),"
                    " (2, 1, 9, 'LOJA DE OUTRA', 'S', 'X')"_s);
        db.exec(u"INSERT INTO B2B_PRESTASHOP_INTEGRACOES (ID_INTEGRACAO, GRUPO, NOME_PROCINT,"
                " OBRIGATORIA) VALUES (10, 'PRODUTOSCOMPLETO', 'PRODUTOS', 'S'),"
                " (40, 'PEDIDOS', 'PEDIDOS', 'S')"_s);
        // The context is shared by the whole process and is given the address of this fixture's
        // database, so it must be reset before that database goes.
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextUserData user;
        user.userCode = 7;
        user.companyCode = 1;
        user.name = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(user);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
    }
    ~Gerenciamento()
    {
        // Deletions posted with deleteLater() are carried out now, while the database and the
        // context still exist. Left pending, such objects could be destroyed after the data they
        // refer to.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        db::TRyApplicationContext::ResetForTesting();
    }
};

} // namespace

TEST(TfrmB2BGerenciamento, WithoutStoresNoJobPageIsReached)
{
    Gerenciamento g(false);
    TfrmB2BGerenciamento w(nullptr, &g.db);
    w.show();
    // The refusal has to keep the wizard where it is, so the message and the unchanged page are
    // both checked.
    EXPECT_FALSE(w.goNext());
    EXPECT_EQ(g.caixas.texts(),
              QStringList{u"Para utilizar o Gerenciamento B2B, necessária ao menos\ruma loja"
                          " configurada! Operação cancelada."_s});
    EXPECT_EQ(w.currentId(), w.pgInicio);
}

TEST(TfrmB2BGerenciamento, NewJobOpensItsScheduleAndASkippedGroupPassesOverIt)
{
    Gerenciamento g;
    TfrmB2BGerenciamento w(nullptr, &g.db);
    w.show();
    // Lets the events queued by show() run before the table and the layout are examined.
    QCoreApplication::processEvents();
    // Another company's store is never listed; an inactive one is.
    ASSERT_EQ(w.wwdbgrdB2BParam->rowCount(), 1);
    EXPECT_EQ(w.wwdbgrdB2BParam->item(0, 2)->text(), u"LOJA SUL"_s);
    tarvo::testing::expectFitsClerkScreens(&w, u"TfrmB2BGerenciamento"_s);
    ASSERT_TRUE(w.goNext());
    ASSERT_EQ(w.currentId(), w.pgJob[0]);
    TfrmB2BGerenciamento::PaginaJob &p = w.paginas[0];
    // A job page starts on "skip". Clicking novo is what brings up the register, and from then on
    // leaving the page requires a name.
    EXPECT_TRUE(p.pular->isChecked());
    EXPECT_EQ(p.loja->text(), u"LOJA SUL"_s);
    p.novo->click();
    EXPECT_TRUE(p.cadastro->isVisibleTo(&w));
    EXPECT_FALSE(w.goNext());
    EXPECT_EQ(g.caixas.texts(), QStringList{u"Informe o Nome da Job!"_s});
    // The recorded messages add up, so they are cleared to let the next comparison see only its
    // own.
    g.caixas.clear();
    p.nome->setText(u"PRODUTOS SUL"_s);
    ASSERT_TRUE(w.goNext());
    ASSERT_EQ(w.currentId(), w.pgAgenda[0]);
    EXPECT_TRUE(w.agendas[0]);
    // The expected values follow from the fixture: the chosen store LOJA SUL gives branch 1 and
    // store 3, and the PRODUTOSCOMPLETO row gives integration 10. A count of 1 also rules out a
    // second job left by the refused attempt.
    EXPECT_EQ(g.db.scalar(u"SELECT COUNT(*) FROM AFVC_JOB WHERE TIPO_JOB = '5' AND"
                          " SITUACAO_JOB = '1' AND STATUS_JOB = '1' AND OPCAO_CONTINGENCIA = 0 AND"
                          " COD_DIV_INTEG = 1 AND ID_LOJA_INTEG = 3 AND ID_INTEGRACAO = 10"_s)
                  .toInt(),
              1);
    tarvo::testing::expectFitsClerkScreens(&w, u"TfrmB2BGerenciamento agenda"_s);
    if (w.agendas[0] && w.agendas[0]->EmEdicao())
        w.agendas[0]->Salva();
    ASSERT_TRUE(w.goNext());
    ASSERT_EQ(w.currentId(), w.pgJob[1]);
    // Customers skipped: its schedule page is passed over.
    ASSERT_TRUE(w.goNext());
    EXPECT_EQ(w.currentId(), w.pgJob[2]);
    // Back passes over the schedule page already visited.
    ASSERT_TRUE(w.goBack());
    // The first step goes from pgJob[2] to pgJob[1], the second straight to pgJob[0], although
    // pgAgenda[0] lies between them and was shown on the way forward.
    ASSERT_TRUE(w.goBack());
    EXPECT_EQ(w.currentId(), w.pgJob[0]);
    // "Altera" finds the job, free: it goes into edit.
    w.paginas[0].altera->click();
    EXPECT_EQ(w.paginas[0].jobs->count(), 1);
    EXPECT_TRUE(w.paginas[0].emEdicao);
    // Marks the job as running behind the window's back. No WHERE is needed because the test has
    // created a single job. The page must read the status again on the click instead of relying on
    // what it loaded before.
    g.db.exec(u"UPDATE AFVC_JOB SET STATUS_JOB = '2'"_s);
    w.paginas[0].altera->click();
    // The flag was true just before, so a refused click also takes the page out of the edit it was
    // in.
    EXPECT_FALSE(w.paginas[0].emEdicao);
    EXPECT_EQ(g.caixas.texts(),
              QStringList{u"Não é possível editar a job PRODUTOS SUL\rpois ela está em execução."
                          " Operação cancelada!"_s});
    g.caixas.clear();
    g.db.exec(u"UPDATE AFVC_JOB SET STATUS_JOB = '1'"_s);
    // With the first group now skipped as well, three steps lead from pgJob[0] over 1 and 2 to 3,
    // with no schedule page in between.
    w.paginas[0].pular->click();
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(w.goNext());
    EXPECT_EQ(w.currentId(), w.pgJob[3]);
    ASSERT_TRUE(w.goNext());
    ASSERT_EQ(w.currentId(), w.pgValidacao);
    // Skipping the group this time does not undo its earlier work: the job created above still
    // counts as a success.
    EXPECT_TRUE(w.linhaJob[0]->text().startsWith(u"✔ Sucesso"_s));
    // No job was made for this group, so its line is marked incorrect. The mark only informs, as
    // the wizard still moves on to its last page.
    EXPECT_TRUE(w.linhaJob[3]->text().startsWith(u"✖ Incorreto"_s));
    ASSERT_TRUE(w.goNext());
    EXPECT_EQ(w.currentId(), w.pgFim);
}
