/*
 * Walks the e-commerce integration wizard page by page and checks which pages can be reached, what
 * is written to AFVC_JOB and what the check page reports. JanelaGerenciamento seeds the data and
 * fixes the database clock; a test changes further rows before abrePelaLinha, because the window
 * reads them as it opens. Each entry of paginas pairs a job page (pagina) with its schedule page
 * (agenda), and goNext visits them in turn: start, job page 0, schedule 0, job page 1 and so on.
 * JobSalvo carries the id of the job just saved from a job page to its schedule page and is 0
 * otherwise.
 */
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/ui/form_registry.h"
#include "integrations/ui/frm_ec_gerenciamento.h"
#include "integrations/ui/integrations_windows.h"
#include "pricing/pricing_schema.h"
#include "sales/sales_schema.h"
#include "salesforce/adm_afv_menu.h"
#include "salesforce/pdas_config.h"
#include "salesforce/salesforce_schema.h"
#include "salesforce/ui/frm_cad_agendamentos.h"
#include "shell/menu_dispatch.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::integrations;
using namespace Qt::StringLiterals;

namespace {

// The one "now" of these tests: order dates, the database clock and the next run of a job are all
// counted from it.
const QDateTime kAgora(QDate(2026, 5, 20), QTime(10, 30));

// User 5 (MARIA) of company 1 holds the job register. Branch 1 has active Tray parameters by
// web service (type 2) and two orders this week; branch 2 has none. Processes: two of
// products and one of categories by web service, one of products by FTP.
struct JanelaGerenciamento {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    pricing::registerPricingSchema, sales::registerSalesSchema,
                                    salesforce::registerSalesforceSchema}};
    // Refers into t, so t must stay declared before it.
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages caixas;

    JanelaGerenciamento()
    {
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData empresa;
        empresa.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(empresa);
        db::TRyApplicationContextUserData usuario;
        usuario.companyCode = 1;
        usuario.userCode = 5;
        usuario.name = u"MARIA"_s;
        db::TRyApplicationContext::SetUserData(usuario);
        // Has to come before the rights row below, which is copied from TMENU by a SELECT. With no
        // menu rows yet, that SELECT would insert nothing and user 5 would hold no right.
        salesforce::seedAdmAfvMenu(db);
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                " INCLUIR, ALTERAR, EXCLUIR) SELECT 1, 5, SISTEMA, MENU, ITEM, 'S', 'S', 'S'"
                " FROM TMENU WHERE SISTEMA = ? AND DESCRICAO = 'Jobs'"_s,
                {salesforce::SistemaAdmAfv()});
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME) VALUES (1, 5, 'MARIA')"_s);
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, 'MATRIZ'),"
                " (1, 2, 'FILIAL DOIS')"_s);
        // Branch 2 gets no row here, so the window's branch list holds branch 1 alone.
        db.exec(u"INSERT INTO TCONFIG_ECOMM (COD_EMP, COD_DIV, ATIVO, COD_PROVEDOR,"
                " TIPO_INTEGRACAO) VALUES (1, 1, 'S', 1, '2')"_s);
        // No ids are given; the processes below refer to these two as 1 (products) and 2
        // (categories), so the insertion order matters.
        db.exec(u"INSERT INTO AFVC_DATASETEXTERNO (NOME, TIPO_DATASETEXTERNO, COMANDOEXECUCAO,"
                " PARAMETROADICIONAL) VALUES ('TRAY PRODUTOS', 5, 'TRAY_PROD', 'produto'),"
                " ('TRAY CATEGORIAS', 5, 'TRAY_CAT', 'categoria')"_s);
        // The ids follow the order of the values: 1 PRODUTOS WS, 2 CATEGORIAS WS, 3 PRODUTOS FTP,
        // 4 PRODUTOS WS II. The tests use 1, 2 and 4 directly, so a new process belongs at the
        // end.
        db.exec(u"INSERT INTO AFVC_PROCESSOINTEGRACAO (NOME, ID_DATASETEXT, TIPO_EXEC) VALUES"
                " ('PRODUTOS WS', 1, 2), ('CATEGORIAS WS', 2, 2), ('PRODUTOS FTP', 1, 1),"
                " ('PRODUTOS WS II', 1, 2)"_s);
        // The second order is ten days old: it is outside the 7-day figure (1234.50) but inside
        // the 30-day one (1234.50 + 100 = 1334.50). Two different customers make the 30-day
        // customer count 2.
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, DATA, SITUACAO,"
                " VR_PEDIDO) VALUES (1, 1, 1, 10, ?, 'A', 1234.5), (1, 2, 1, 11, ?, 'A', 100)"_s,
                {kAgora, kAgora.addDays(-10)});
        // Keeps the age of the orders constant, so the 7 and 30 day figures do not depend on the
        // day the tests run.
        db.setFixedClock(kAgora);
    }
    // Clears the context while the database it was pointed at is still alive, as members are
    // destroyed after this body.
    ~JanelaGerenciamento() { db::TRyApplicationContext::ResetForTesting(); }

    // Finds the class name through the fixed menu row and creates the window by that name, so a
    // wrong row or an unregistered class fails here. Returns null in that case, after recording
    // the failure.
    std::unique_ptr<TfrmECGerenciamento> abrePelaLinha()
    {
        QString classe;
        for (const shell::RotinaFixa &r : shell::TabelaRotinasFixas())
            if (r.descricao == u"ZoR2E - Gerenciamento")
                classe = r.alvo;
        // The registry is emptied on both sides of the creation, leaving only this module's
        // windows to resolve the name and none for the next test.
        forgetFormClasses();
        registerIntegrationsWindows();
        std::unique_ptr<TfrmECGerenciamento> w(
            qobject_cast<TfrmECGerenciamento *>(CriaFormPorNome(classe)));
        forgetFormClasses();
        EXPECT_NE(w, nullptr);
        if (w) {
            // Ownership is with the unique_ptr, so the window must not delete itself when closed.
            w->setAttribute(Qt::WA_DeleteOnClose, false);
            w->show();
            // Lets the events queued by show() run before the test looks at the window.
            QApplication::processEvents();
        }
        return w;
    }
    // First column of the first row. With no row the QVariant is invalid, and toInt then gives 0,
    // so a zero alone does not prove that a row exists.
    QVariant valor(const QString &sql, const QVariantList &p = {})
    {
        QSqlQuery q = db.exec(sql, p);
        return q.next() ? q.value(0) : QVariant();
    }
    // Stores a type 5 job of branch 1 in situation '1' and returns its id. The tests pass status
    // "1" for an idle job and "2" for a running one. The id is read as the highest in the table,
    // which holds as long as ids grow and nothing else inserts in between.
    int job(const QString &nome, int integracao, const char *status)
    {
        db.exec(u"INSERT INTO AFVC_JOB (NOME, TIPO_JOB, SITUACAO_JOB, STATUS_JOB,"
                " OPCAO_CONTINGENCIA, ID_INTEGRACAO, COD_DIV_INTEG) VALUES (?, '5', '1', ?, 0,"
                " ?, 1)"_s,
                {nome, QString::fromLatin1(status), integracao});
        return valor(u"SELECT MAX(ID_JOB) FROM AFVC_JOB"_s).toInt();
    }
    QStringList textos() const
    {
        QStringList r;
        for (const MessageRequest &m : caixas.shown())
            r << m.text;
        return r;
    }
};

// A label that does not exist gives "<sem name>" in place of a null dereference, so the failed
// comparison names the label.
QString valorCaixa(QWidget *w, const char *nome)
{
    auto *l = w->findChild<QLabel *>(QString::fromLatin1(nome));
    return l ? l->text() : u"<sem "_s + QString::fromLatin1(nome) + u">"_s;
}

} // namespace

TEST(JanelaGerenciamentoEcommerce, OpensFromItsRowOnTheBranchsFiguresAndFits)
{
    JanelaGerenciamento f;
    auto w = f.abrePelaLinha();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), u":: Gerenciamento Integração e-Commerce"_s);
    EXPECT_EQ(w->currentId(), w->jvwipGerenc);
    // Only branches with active parameters are offered.
    ASSERT_EQ(w->cbbFilial->count(), 1);
    EXPECT_EQ(w->cbbFilial->itemText(0), u"001-MATRIZ"_s);
    EXPECT_EQ(valorCaixa(w.get(), "txtVolVda7dVlr"), u"R$ 1.234,50"_s);
    EXPECT_EQ(valorCaixa(w.get(), "txtVolVda30dVlr"), u"R$ 1.334,50"_s);
    EXPECT_EQ(valorCaixa(w.get(), "txtCliPstv30dVlr"), u"2"_s);
    EXPECT_TRUE(w->wbDashboardGerEC->Carregado());
    // Only the first and the last page are open to jumps until "Próximo >".
    EXPECT_TRUE(w->PodeSaltar(w->jvwipFinal));
    EXPECT_FALSE(w->PodeSaltar(w->paginas[0].pagina));
    EXPECT_TRUE(f.caixas.empty()) << f.textos().join(u" | "_s).toStdString();
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frmECGerenciamento"_s);
    // Leaving the first page opens the job pages and the check page to jumps. Schedule pages stay
    // closed, since their content depends on the job page passed just before.
    ASSERT_TRUE(w->goNext());
    EXPECT_EQ(w->currentId(), w->paginas[0].pagina);
    EXPECT_TRUE(w->PodeSaltar(w->paginas[4].pagina));
    EXPECT_TRUE(w->PodeSaltar(w->jvwipValidAgend));
    EXPECT_FALSE(w->PodeSaltar(w->paginas[0].agenda));
}

TEST(JanelaGerenciamentoEcommerce, ACompanyWithoutAnActiveBranchReachesOnlyTheEnd)
{
    JanelaGerenciamento f;
    // Done before the window opens, because the branches are read at that point.
    f.db.exec(u"UPDATE TCONFIG_ECOMM SET ATIVO = 'N'"_s);
    auto w = f.abrePelaLinha();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(f.caixas.count(), 1);
    EXPECT_TRUE(f.caixas.last().text.startsWith(
        u"Não foi possível carregar a(s) filial(ais) habilitadas para e-Commerce.\nMsg. Orig.: "_s));
    EXPECT_FALSE(w->wbDashboardGerEC->Carregado());
    // With no branch to work on, the next step skips all job pages and lands on the last page.
    ASSERT_TRUE(w->goNext());
    EXPECT_EQ(w->currentId(), w->jvwipFinal);
    for (const auto &p : w->paginas)
        EXPECT_FALSE(w->PodeSaltar(p.pagina));
    EXPECT_FALSE(w->PodeSaltar(w->jvwipValidAgend));
}

TEST(JanelaGerenciamentoEcommerce, SkippingSavesNothingAndLeavesTheSchedulePageEmpty)
{
    JanelaGerenciamento f;
    auto w = f.abrePelaLinha();
    ASSERT_TRUE(w->goNext());
    const auto &p = w->paginas[0];
    // Skipping is the choice a job page starts with, and its job fields are hidden under it.
    EXPECT_TRUE(p.rdbPular->isChecked());
    EXPECT_TRUE(p.grpJob->isHidden());
    ASSERT_TRUE(w->goNext());
    EXPECT_EQ(w->currentId(), p.agenda);
    // The schedule page is still visited, but no register is created in it because there is no job
    // to schedule.
    EXPECT_EQ(w->cadastroAgendamento, nullptr);
    EXPECT_EQ(f.valor(u"SELECT COUNT(*) FROM AFVC_JOB"_s).toInt(), 0);
}

TEST(JanelaGerenciamentoEcommerce, ANewJobIsCheckedSavedAndGetsItsSchedulePage)
{
    JanelaGerenciamento f;
    auto w = f.abrePelaLinha();
    // Three steps: categories page, its schedule page with the job skipped, then the products
    // page.
    ASSERT_TRUE(w->goNext());
    ASSERT_TRUE(w->goNext());
    ASSERT_TRUE(w->goNext()); // "Produtos"
    auto &p = w->paginas[1];
    ASSERT_EQ(w->currentId(), p.pagina);
    // Tray: the page's processes were read for the branch's integration type.
    ASSERT_EQ(p.cbxIntegracao->count(), 2);
    // The FTP process and the category one are filtered out. What is left is process 1 at index 0
    // and process 4 at index 1.
    EXPECT_EQ(p.cbxIntegracao->itemText(0), u"PRODUTOS WS"_s);
    p.rdbNovo->click();
    EXPECT_FALSE(p.grpJob->isHidden());
    EXPECT_TRUE(p.cbxJobs->isHidden());
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frmECGerenciamento-job"_s);
    // A refused check makes goNext return false and keeps the page, so the user can correct the
    // field.
    EXPECT_FALSE(w->goNext());
    ASSERT_FALSE(f.caixas.empty());
    EXPECT_EQ(f.caixas.last().text, u"Informe o Nome da Job!"_s);
    EXPECT_EQ(w->currentId(), p.pagina);
    // Typed in lower case on purpose; the stored name is expected in upper case.
    p.edtNome->setText(u"produtos da loja"_s);
    p.cbxIntegracao->setCurrentIndex(1);
    ASSERT_TRUE(w->goNext());
    EXPECT_EQ(w->currentId(), p.agenda);
    // The table was empty before this save, so the highest id is the new job's.
    const int id = f.valor(u"SELECT MAX(ID_JOB) FROM AFVC_JOB"_s).toInt();
    EXPECT_EQ(w->JobSalvo(), id);
    QSqlQuery q = f.db.exec(u"SELECT NOME, TIPO_JOB, STATUS_JOB, COD_DIV_INTEG, ID_INTEGRACAO"
                            " FROM AFVC_JOB WHERE ID_JOB = ?"_s,
                            {id});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), u"PRODUTOS DA LOJA"_s);
    EXPECT_EQ(q.value(1).toString(), u"5"_s);
    EXPECT_EQ(q.value(2).toString(), u"1"_s);
    EXPECT_EQ(q.value(3).toInt(), 1);
    // Index 1 of the combo stands for process id 4: the id is stored, not the position.
    EXPECT_EQ(q.value(4).toInt(), 4);
    // Ends the read before the window writes to the same database again.
    q.finish();
    // The schedule register sits in the page, on the job just saved, closed to jumps again.
    ASSERT_NE(w->cadastroAgendamento, nullptr);
    // The embedded register is told which window called it through this property.
    EXPECT_EQ(w->cadastroAgendamento->property("FormChamador").toString(), u"frmECGerenciamento"_s);
    // The job is already selected, so the user does not have to look it up again.
    EXPECT_EQ(w->cadastroAgendamento->cbxJob->currentData().toInt(), id);
    EXPECT_FALSE(w->PodeSaltar(p.agenda));
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frmECGerenciamento-agenda"_s);
    // The register's "Salvar" stores the schedule; leaving forgets the job.
    const qsizetype mostradas = f.caixas.count();
    // The count is taken just before the click because the earlier refusal is still recorded; an
    // unchanged count means the save raised no box.
    w->cadastroAgendamento->btnSalvar->click();
    EXPECT_EQ(f.caixas.count(), mostradas) << f.textos().join(u" | "_s).toStdString();
    ASSERT_TRUE(w->goNext());
    EXPECT_EQ(w->JobSalvo(), 0);
    EXPECT_EQ(f.valor(u"SELECT COUNT(*) FROM AFVC_AGENDAMENTO_JOB WHERE ID_JOB = ?"_s, {id}).toInt(),
              1);
}

TEST(JanelaGerenciamentoEcommerce, ARunningJobIsRefusedUnderAlteraAndLeftAsItWas)
{
    JanelaGerenciamento f;
    // Must be stored before the window opens. Status "2" is what makes the window refuse it.
    const int id = f.job(u"PRODUTOS"_s, 1, "2");
    auto w = f.abrePelaLinha();
    ASSERT_TRUE(w->goNext());
    ASSERT_TRUE(w->goNext());
    ASSERT_TRUE(w->goNext());
    auto &p = w->paginas[1];
    // Choosing to alter loads the listed job at once, so the refusal appears on this click and not
    // at the next step.
    p.rdbAltera->click();
    ASSERT_EQ(p.cbxJobs->count(), 1);
    ASSERT_FALSE(f.caixas.empty());
    EXPECT_EQ(f.caixas.last().text,
              u"Não é possível editar a job PRODUTOS\npois ela está em execução. Operação cancelada!"_s);
    EXPECT_FALSE(p.editando);
    EXPECT_FALSE(p.edtNome->isEnabled());
    // The page can still be left. Nothing is being edited, so nothing is saved and no job is
    // handed to the schedule page.
    ASSERT_TRUE(w->goNext());
    EXPECT_EQ(f.valor(u"SELECT STATUS_JOB FROM AFVC_JOB WHERE ID_JOB = ?"_s, {id}).toString(),
              u"2"_s);
    EXPECT_EQ(w->JobSalvo(), 0);
}

TEST(JanelaGerenciamentoEcommerce, AnIdleJobIsChangedUnderAltera)
{
    JanelaGerenciamento f;
    const int id = f.job(u"PRODUTOS"_s, 1, "1");
    auto w = f.abrePelaLinha();
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(w->goNext());
    auto &p = w->paginas[1];
    p.rdbAltera->click();
    ASSERT_TRUE(p.editando);
    EXPECT_EQ(p.edtNome->text(), u"PRODUTOS"_s);
    // The second entry of the combo is stored as '2', while the job was created with '1'.
    p.cbxSituacao->setCurrentIndex(1);
    ASSERT_TRUE(w->goNext());
    EXPECT_EQ(f.valor(u"SELECT SITUACAO_JOB FROM AFVC_JOB WHERE ID_JOB = ?"_s, {id}).toString(),
              u"2"_s);
    // A changed job is handed on to the schedule page just like a new one.
    EXPECT_EQ(w->JobSalvo(), id);
}

TEST(JanelaGerenciamentoEcommerce, AnotherProviderDoesNotRefreshTheProcesses)
{
    JanelaGerenciamento f;
    // The processes are still in their tables; only the provider differs, and that alone leaves
    // the combo empty.
    f.db.exec(u"UPDATE TCONFIG_ECOMM SET COD_PROVEDOR = 2"_s);
    auto w = f.abrePelaLinha();
    ASSERT_TRUE(w->goNext());
    EXPECT_EQ(w->paginas[0].cbxIntegracao->count(), 0);
}

TEST(JanelaGerenciamentoEcommerce, TheCheckPageMarksEachLine)
{
    JanelaGerenciamento f;
    // Categories: an active job with a schedule; products: jobs for one of two processes.
    const int categorias = f.job(u"CATEGORIAS"_s, 2, "1");
    // With both an active job and this schedule, the categories line passes its two checks.
    f.db.exec(u"INSERT INTO AFVC_AGENDAMENTO_JOB (ID_JOB, TIPO_PERIODICIDADE, NEXTRUN_JOB)"
              " VALUES (?, '1', ?)"_s,
              {categorias, kAgora.addSecs(600)});
    // Covers process 1 but not process 4, the other web-service process of products. One uncovered
    // process is enough to mark the line as incorrect, and this job has no schedule either.
    f.job(u"PRODUTOS"_s, 1, "1");
    auto w = f.abrePelaLinha();
    ASSERT_TRUE(w->goNext());
    // The jump works only after the step above; until then the check page is closed.
    ASSERT_TRUE(w->goTo(w->jvwipValidAgend));
    const auto &c = w->paginas[0];
    EXPECT_EQ(c.imgJob->toolTip(), u"Sucesso"_s);
    EXPECT_EQ(c.imgAgend->toolTip(), u"Sucesso"_s);
    EXPECT_EQ(c.edtJobMsg->text(), u"Job ativa configurada"_s);
    const auto &p = w->paginas[1];
    EXPECT_EQ(p.imgJob->toolTip(), u"Incorreto"_s);
    EXPECT_EQ(p.edtJobMsg->text(), u"Job ativa não encontrada"_s);
    EXPECT_EQ(p.imgAgend->toolTip(), u"Incorreto"_s);
    // No process was seeded for this page, which is reported differently from a process without a
    // job.
    EXPECT_EQ(w->paginas[3].edtJobMsg->text(), u"Integração não cadastrada"_s);
    EXPECT_TRUE(p.edtJobMsg->isReadOnly());
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frmECGerenciamento-validacao"_s);
    ASSERT_TRUE(w->goNext());
    EXPECT_EQ(w->currentId(), w->jvwipFinal);
    // The last page leads back to the first one without reopening the window.
    w->btnVoltarInicio->click();
    EXPECT_EQ(w->currentId(), w->jvwipGerenc);
}
