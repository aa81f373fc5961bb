#include "salesforce/cadastro_jobs.h"

#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/test_database.h"
#include "salesforce/adm_afv_menu.h"
#include "salesforce/pdas_config.h"
#include "salesforce/salesforce_schema.h"
#include "salesforce/tdm_serv_auto.h"
#include "salesforce/tests/executor_servicos_fake.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

namespace tarvo::salesforce {
namespace {

using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

const QDateTime kAgora(QDate(2026, 3, 10), QTime(8, 10));

struct Fixture {
    TestDatabase t{{app::registerAppSchema, registerSalesforceSchema}};
    Fixture()
    {
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContextUserData usuario;
        usuario.userCode = 5;
        usuario.name = u"MARIA"_s;
        db::TRyApplicationContext::SetUserData(usuario);
        db::TRyApplicationContextCompanyData empresa;
        empresa.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(empresa);
        seedAdmAfvMenu(t.db());
        t.db().exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                    " INCLUIR, ALTERAR, EXCLUIR) SELECT 1, 5, SISTEMA, MENU, ITEM, 'S', 'S', 'S'"
                    " FROM TMENU WHERE SISTEMA = ? AND DESCRICAO = 'Jobs'"_s,
                    {SistemaAdmAfv()});
        t.db().setFixedClock(kAgora);
    }
    ~Fixture() { db::TRyApplicationContext::ResetForTesting(); }
    db::Database &db() { return t.db(); }
};

JobCadastro tipo(const char *t)
{
    JobCadastro j;
    j.NOME = u"JOB"_s;
    j.TIPO_JOB = QString::fromLatin1(t);
    return j;
}

TEST(CadastroJobs, TheChecksOfASaveByType)
{
    JobCadastro semNome = tipo("1");
    semNome.NOME = u"  "_s;
    JobCadastro dois = tipo("2");
    dois.ID_SEGMENTO = 1;
    dois.ID_PDA_SUPERIOR = u"01"_s;
    dois.ID_ESTRUTURA = 2;
    JobCadastro nenhum = tipo("2");
    nenhum.ID_SEGMENTO = 1;
    JobCadastro alertaExistente = tipo("4");
    alertaExistente.ID_JOB = 7;
    const struct {
        const char *nome;
        JobCadastro job;
        const char *mensagem;
    } casos[] = {
        {"no name", semNome, "Informe um nome para o Job!"},
        {"load without process", tipo("1"), "Informe o Processo Get de carga!"},
        {"distribution without segment", tipo("2"), "Informe o Segmento para distribuição!"},
        {"neither handheld nor structure", nenhum,
         "Informe um Pda Superior ou uma Estrutura para a Distribuição!"},
        {"both handheld and structure", dois,
         "Informe o Pda Superior ou a Estrutura. Não é permitido\rutilizar os dois de forma "
         "conjunta!"},
        {"capture without process", tipo("3"), "Informe o Job do processo Put de captura!"},
        {"a new alert job", tipo("4"), "Permitida apenas alteração de uma Job do Tipo Alerta!"},
        {"an existing alert job", alertaExistente, nullptr},
        {"integration without process", tipo("5"),
         "Informe qual integração será realizada pelo Job de Integração!"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        const auto r = ValidaJob(c.job);
        EXPECT_EQ(r ? r->mensagem : QString(),
                  c.mensagem ? QString::fromUtf8(c.mensagem) : QString());
    }
}

TEST(CadastroJobs, LoadToDistributionClearsTheProcessAndKeepsTheBranch)
{
    Fixture f;
    JobCadastro j = tipo("1");
    j.ID_PROCESSO_GET = 3;
    j.COD_DIV_CARGA = 2;
    j.ID_JOB = GravaJob(f.db(), j).ID_JOB;
    f.db().exec(u"UPDATE AFVC_JOB SET LAST_LEN_CARGA = 120"_s);
    j = *LeJobCadastro(f.db(), j.ID_JOB);
    j.TIPO_JOB = u"2"_s;
    j.ID_SEGMENTO = 1;
    j.ID_ESTRUTURA = 4;
    GravaJob(f.db(), j);
    QSqlQuery q = f.db().exec(u"SELECT ID_PROCESSO_GET, LAST_LEN_CARGA, COD_DIV_CARGA, ID_SEGMENTO,"
                              " DT_CRIACAO, DT_ALTERACAO FROM AFVC_JOB"_s);
    ASSERT_TRUE(q.next());
    EXPECT_TRUE(q.value(0).isNull());
    EXPECT_TRUE(q.value(1).isNull());
    EXPECT_EQ(q.value(2).toInt(), 2);
    EXPECT_EQ(q.value(3).toInt(), 1);
    EXPECT_EQ(q.value(4).toDateTime(), kAgora);
    EXPECT_EQ(q.value(5).toDateTime(), kAgora);
    EXPECT_EQ(f.db().scalar(u"SELECT COUNT(*) FROM AFVC_JOB_AUDITORIA"_s).toInt(), 2);
}

TEST(CadastroJobs, ABlockSavedByTheRegisterNamesItAndARunningJobIsNotSaved)
{
    Fixture f;
    JobCadastro j = tipo("3");
    j.ID_PROCESSO_PUT = 1;
    j.ID_JOB = GravaJob(f.db(), j).ID_JOB;
    j.STATUS_JOB = u"3"_s;
    EXPECT_EQ(GravaJob(f.db(), j).recusa, std::nullopt);
    EXPECT_EQ(f.db()
                  .scalar(u"SELECT FORM_BLOQ_JOB FROM AFVC_JOB_AUDITORIA"
                          " ORDER BY ID_JOB_AUDITORIA DESC LIMIT 1"_s)
                  .toString(),
              u"CADASTRO JOBS"_s);
    testing::ExecutorServicosFake(f.db()).IniciaJob(j.ID_JOB);
    j.NOME = u"OUTRO"_s;
    EXPECT_EQ(GravaJob(f.db(), j).recusa, std::optional<QString>(mensagemJobEmExecucao(u"JOB"_s)));
    EXPECT_EQ(f.db().scalar(u"SELECT NOME FROM AFVC_JOB"_s).toString(), u"JOB"_s);
    EXPECT_EQ(f.db().scalar(u"SELECT COUNT(*) FROM AFVC_JOB_AUDITORIA"_s).toInt(), 2);
    EXPECT_THROW(GravaJob(f.db(), tipo("4")), Error);
}

TEST(CadastroJobs, WithoutTheJobsRightNothingIsSaved)
{
    Fixture f;
    f.db().exec(u"DELETE FROM TUSUARIOS_MENU"_s);
    JobCadastro j = tipo("3");
    j.ID_PROCESSO_PUT = 1;
    EXPECT_THROW(GravaJob(f.db(), j), Error);
    EXPECT_EQ(f.db().scalar(u"SELECT COUNT(*) FROM AFVC_JOB"_s).toInt(), 0);
}

} // namespace
} // namespace tarvo::salesforce
