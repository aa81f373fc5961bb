/*
 * Exercises the jobs that integrate a B2B store: saving them, listing them by store and group, and
 * validating that a group's mandatory integrations have a job and a schedule. Each test builds its
 * own database and logged-in user, saves a job through GravaJobB2B, then plays the runner by
 * updating STATUS_JOB directly. An empty string from the save means success; other text is the
 * refusal shown to the user. The last test lets the save and the runner compete on two
 * connections.
 */
#include "salesforce/jobs_b2b.h"

#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/test_database.h"
#include "framework/testing/two_workstations.h"
#include "integrations/integrations_schema.h"
#include "salesforce/salesforce_schema.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::salesforce;
using namespace Qt::StringLiterals;

namespace {

// User 5 holds "DoD2O - Gerenciamento" (Principal 15/5) of company 1. Products have two
// integrations (10 mandatory, 11 optional); orders one (40, mandatory); prices none.
struct JobsB2B {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, registerSalesforceSchema,
                                    integrations::registerIntegrationsSchema}};
    // Bound to the database owned by t, so t must stay declared before it: members are initialised
    // in declaration order.
    db::Database &db = t.db();

    JobsB2B()
    {
        db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP,"
                " PRODUTO) VALUES ('Principal', 15, 5, 'DoD2O - Gerenciamento', 'S', 'S', 1)"_s);
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 5, 'Principal', 15, 5, 'S', 'S', 'S')"_s);
        db.exec(u"INSERT INTO B2B_PRESTASHOP_INTEGRACOES (ID_INTEGRACAO, GRUPO, NOME_PROCINT,"
                " OBRIGATORIA) VALUES (10, 'PRODUTOSCOMPLETO', 'PRODUTOS', 'S'),"
                " (11, 'PRODUTOSCOMPLETO', 'ESTOQUES', 'N'), (40, 'PEDIDOS', 'PEDIDOS', 'S')"_s);
        // The application context is shared by the whole process, so the connection, company and
        // user set here outlive the constructor.
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 5;
        user.name = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(user);
    }
    // The destructor body runs before the members are destroyed, so the context is reset while the
    // database still exists.
    ~JobsB2B() { db::TRyApplicationContext::ResetForTesting(); }

    // A job with no ID_JOB set, which the save takes as new. Passing 0 as the integration gives
    // the case the save refuses.
    static JobB2B novo(int integracao)
    {
        JobB2B j;
        j.NOME = u"produtos loja 3"_s;
        j.ID_INTEGRACAO = integracao;
        j.COD_DIV_INTEG = 1;
        j.ID_LOJA_INTEG = 3;
        return j;
    }
};

} // namespace

TEST(JobsB2B, NewJobIsAFreeActiveB2BJobOfTheStore)
{
    JobsB2B f;
    JobB2B j = JobsB2B::novo(10);
    // A name made only of blanks counts as missing.
    j.NOME = u"  "_s;
    EXPECT_EQ(GravaJobB2B(f.db, j), u"Informe o Nome da Job!"_s);
    j = JobsB2B::novo(0);
    EXPECT_EQ(GravaJobB2B(f.db, j), u"Informe a Integração da Job!"_s);
    j = JobsB2B::novo(10);
    ASSERT_EQ(GravaJobB2B(f.db, j), QString());
    // The save writes the generated code back into the job passed to it, which later tests use to
    // attach a schedule.
    EXPECT_GT(j.ID_JOB, 0);
    const QList<JobB2B> jobs = JobsLojaB2B(f.db, 1, 3, u"PRODUTOSCOMPLETO"_s);
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_EQ(jobs[0].NOME, u"PRODUTOS LOJA 3"_s);
    EXPECT_EQ(jobs[0].STATUS_JOB, u"1"_s);
    EXPECT_EQ(jobs[0].SITUACAO_JOB, u"1"_s);
    EXPECT_EQ(f.db.scalar(u"SELECT TIPO_JOB FROM AFVC_JOB"_s).toString(), u"5"_s);
    // Another group's or store's jobs are not listed; an empty group finds none.
    EXPECT_TRUE(JobsLojaB2B(f.db, 1, 3, u"PEDIDOS"_s).isEmpty());
    EXPECT_TRUE(JobsLojaB2B(f.db, 1, 4, u"PRODUTOSCOMPLETO"_s).isEmpty());
    // The fixture registers no integration for this group, so the list is empty rather than an
    // error.
    EXPECT_TRUE(JobsLojaB2B(f.db, 1, 3, u"PRECOSCOMPLETO"_s).isEmpty());
}

TEST(JobsB2B, AJobTheRunnerTookIsNotChanged)
{
    JobsB2B f;
    JobB2B j = JobsB2B::novo(10);
    ASSERT_EQ(GravaJobB2B(f.db, j), QString());
    // Status 2 is a running job and 3 a blocked one. The status is written straight to the table
    // because the runner, not the save, changes it.
    for (const auto &[status, palavras] :
         {std::pair{"2", "em execução."}, {"3", "bloqueada."}}) {
        f.db.exec(u"UPDATE AFVC_JOB SET STATUS_JOB = ?"_s, {QString::fromLatin1(status)});
        JobB2B lido = JobsLojaB2B(f.db, 1, 3, u"PRODUTOSCOMPLETO"_s).value(0);
        EXPECT_EQ(MotivoJobB2BBloqueado(lido),
                  u"Não é possível editar a job PRODUTOS LOJA 3\rpois ela está "_s +
                      QString::fromUtf8(palavras) + u" Operação cancelada!"_s);
    }
    // Read free, taken by the runner before the save: refused and unchanged.
    f.db.exec(u"UPDATE AFVC_JOB SET STATUS_JOB = '1'"_s);
    // This copy still says status 1 while the table is moved to 2. The save must therefore check
    // the stored status, not the one in the object it receives.
    JobB2B lido = JobsLojaB2B(f.db, 1, 3, u"PRODUTOSCOMPLETO"_s).value(0);
    f.db.exec(u"UPDATE AFVC_JOB SET STATUS_JOB = '2'"_s);
    lido.NOME = u"OUTRO NOME"_s;
    EXPECT_NE(GravaJobB2B(f.db, lido).indexOf(u"em execução."_s), -1);
    EXPECT_EQ(f.db.scalar(u"SELECT NOME FROM AFVC_JOB"_s).toString(), u"PRODUTOS LOJA 3"_s);
}

TEST(JobsB2B, ValidationNeedsTheMandatoryJobsAndTheirSchedules)
{
    JobsB2B f;
    EXPECT_EQ(PRC_B2B_VALIDA_JOBS_OBG(f.db, 1, u"PRODUTOSCOMPLETO"_s).JOB_FLAG, u"N"_s);
    JobB2B j = JobsB2B::novo(10);
    ASSERT_EQ(GravaJobB2B(f.db, j), QString());
    // Only integration 10 is mandatory in this group, so one job satisfies it although 11 has
    // none. The schedule is judged separately and is still missing.
    ValidacaoJobsB2B v = PRC_B2B_VALIDA_JOBS_OBG(f.db, 1, u"PRODUTOSCOMPLETO"_s);
    EXPECT_EQ(v.JOB_FLAG, u"S"_s);
    EXPECT_EQ(v.JOB_MSG, u"Job configurada"_s);
    EXPECT_EQ(v.AGEND_FLAG, u"N"_s);
    f.db.exec(u"INSERT INTO AFVC_AGENDAMENTO_JOB (ID_JOB, TIPO_PERIODICIDADE) VALUES (?, '1')"_s,
              {j.ID_JOB});
    v = PRC_B2B_VALIDA_JOBS_OBG(f.db, 1, u"PRODUTOSCOMPLETO"_s);
    EXPECT_EQ(v.AGEND_FLAG, u"S"_s);
    EXPECT_EQ(v.AGEND_MSG, u"Agendamento configurado"_s);
    // The job belongs to company 1, so company 2 remains unconfigured.
    EXPECT_EQ(PRC_B2B_VALIDA_JOBS_OBG(f.db, 2, u"PRODUTOSCOMPLETO"_s).JOB_MSG,
              u"Job não configurada"_s);
    // Integration 40 is mandatory here, and a job for 10 in another group does not stand in for
    // it.
    EXPECT_EQ(PRC_B2B_VALIDA_JOBS_OBG(f.db, 1, u"PEDIDOS"_s).JOB_FLAG, u"N"_s);
}

TEST(JobsB2B, TheRunnersSecondConnectionTakingTheJobRefusesTheSave)
{
    JobsB2B f;
    // Skipped after the fixture is built, since the race needs a database that takes two real
    // connections.
    if (!tarvo::testing::TestDatabase::onPostgres())
        GTEST_SKIP() << "two connections race only on PostgreSQL";
    JobB2B j = JobsB2B::novo(10);
    ASSERT_EQ(GravaJobB2B(f.db, j), QString());
    JobB2B lido = JobsLojaB2B(f.db, 1, 3, u"PRODUTOSCOMPLETO"_s).value(0);
    lido.NOME = u"OUTRO NOME"_s;
    // The runner takes the job on its connection while the wizard saves it on another: either
    // the change lands before the runner starts it, or it is refused and nothing changes.
    QString recusa;
    // Worker 0 is the runner and worker 1 the wizard. Only worker 1 writes recusa, and it is read
    // after both have finished.
    tarvo::testing::onTwoWorkstations(f.t, u"jobs b2b"_s, [&](int w, db::Database &db) {
        if (w == 0)
            db.exec(u"UPDATE AFVC_JOB SET STATUS_JOB = '2' WHERE ID_JOB = ? AND"
                    " STATUS_JOB = '1'"_s,
                    {lido.ID_JOB});
        else
            recusa = GravaJobB2B(db, lido);
    });
    // The runner's update succeeds in either order, because saving the name leaves status 1 in
    // place. What varies is the name: "OUTRO NOME" if the save came first, the old one if it was
    // refused.
    EXPECT_EQ(f.db.scalar(u"SELECT STATUS_JOB FROM AFVC_JOB"_s).toString().trimmed(), u"2"_s);
    EXPECT_EQ(f.db.scalar(u"SELECT NOME FROM AFVC_JOB"_s).toString(),
              recusa.isEmpty() ? u"OUTRO NOME"_s : u"PRODUTOS LOJA 3"_s);
    if (!recusa.isEmpty()) {
        EXPECT_NE(recusa.indexOf(u"em execução."_s), -1);
    }
}
