/*
 * Exercises the saving of jobs: checks per job type, checks against the database, rights, audit
 * rows, and the additional parameters of external datasets, including their numbering when two
 * workstations write at once. ValidaJob looks at the record alone, ValidaJobNaBase also consults
 * the database, and GravaJob stores and audits. A refusal for the user is returned as a value,
 * whereas a missing right or a new alert job makes GravaJob throw Error. Parameter values refer to
 * a job's key, so the job has to be saved before them.
 */
#include "salesforce/cadastro_jobs.h"

#include "catalogue/catalogue_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/row_lock.h"
#include "framework/db/transaction.h"
#include "framework/testing/test_database.h"
#include "framework/testing/two_workstations.h"
#include "salesforce/adm_afv_menu.h"
#include "salesforce/parametros_job.h"
#include "salesforce/pdas_config.h"
#include "salesforce/salesforce_schema.h"
#include "salesforce/tdm_serv_auto.h"
#include "salesforce/tests/executor_servicos_fake.h"

#include <QSqlQuery>

#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

namespace tarvo::salesforce {
namespace {

using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

const QDateTime kAgora(QDate(2026, 3, 10), QTime(8, 10));

// Saving a job asks for a right, so a user and a company are not enough here. The order counts:
// the menu is seeded before the grant is copied from it, and the context names company 1 and user
// 5, the same pair as the grant.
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
        // The grant is selected from the seeded TMENU, which spares the test from knowing the keys
        // of the Jobs item. Without a matching menu row nothing would be inserted and the saves
        // would throw.
        t.db().exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                    " INCLUIR, ALTERAR, EXCLUIR) SELECT 1, 5, SISTEMA, MENU, ITEM, 'S', 'S', 'S'"
                    " FROM TMENU WHERE SISTEMA = ? AND DESCRICAO = 'Jobs'"_s,
                    {SistemaAdmAfv()});
        // With the clock fixed, creation and change dates can be compared exactly with kAgora.
        t.db().setFixedClock(kAgora);
    }
    // The context is static and would otherwise carry this user into the next test.
    ~Fixture() { db::TRyApplicationContext::ResetForTesting(); }
    db::Database &db() { return t.db(); }
};

// Sets just a name and a type, so whatever else a type requires is missing until a test adds it.
// The types in use are 1 load, 2 distribution, 3 capture, 4 alert and 5 integration.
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
    // A distribution takes exactly one target, a superior handheld or a structure. dois has both
    // and nenhum has neither, and each gets its own message.
    JobCadastro dois = tipo("2");
    dois.ID_SEGMENTO = 1;
    dois.ID_PDA_SUPERIOR = u"01"_s;
    dois.ID_ESTRUTURA = 2;
    JobCadastro nenhum = tipo("2");
    nenhum.ID_SEGMENTO = 1;
    // Its key is what separates this record from the refused new alert job: with ID_JOB 7 it
    // counts as existing and may be changed.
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
    // Written directly to give the next save a value to clear. The job is then reread, so that
    // save starts from what is stored.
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
    // Both dates are equal because the clock stands still between the two saves.
    EXPECT_EQ(q.value(4).toDateTime(), kAgora);
    EXPECT_EQ(q.value(5).toDateTime(), kAgora);
    // One audit row for each of the two saves.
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
    // The first save has an audit row too, so the newest one, that of the blocking save, is picked
    // by descending key.
    EXPECT_EQ(f.db()
                  .scalar(u"SELECT FORM_BLOQ_JOB FROM AFVC_JOB_AUDITORIA"
                          " ORDER BY ID_JOB_AUDITORIA DESC LIMIT 1"_s)
                  .toString(),
              u"CADASTRO JOBS"_s);
    testing::ExecutorServicosFake(f.db()).IniciaJob(j.ID_JOB);
    j.NOME = u"OUTRO"_s;
    EXPECT_EQ(GravaJob(f.db(), j).recusa, std::optional<QString>(mensagemJobEmExecucao(u"JOB"_s)));
    // The refusal came before anything was written: the old name stands, and the audit still holds
    // the two rows of the earlier saves.
    EXPECT_EQ(f.db().scalar(u"SELECT NOME FROM AFVC_JOB"_s).toString(), u"JOB"_s);
    EXPECT_EQ(f.db().scalar(u"SELECT COUNT(*) FROM AFVC_JOB_AUDITORIA"_s).toInt(), 2);
    // Unlike the running job, a new alert job is not answered with a recusa: the call throws.
    EXPECT_THROW(GravaJob(f.db(), tipo("4")), Error);
}

TEST(CadastroJobs, WithoutTheJobsRightNothingIsSaved)
{
    Fixture f;
    // Takes away the rights that the fixture granted. The job itself is complete, and the same
    // fields are saved successfully in the preceding test, so the right makes the difference.
    f.db().exec(u"DELETE FROM TUSUARIOS_MENU"_s);
    JobCadastro j = tipo("3");
    j.ID_PROCESSO_PUT = 1;
    EXPECT_THROW(GravaJob(f.db(), j), Error);
    EXPECT_EQ(f.db().scalar(u"SELECT COUNT(*) FROM AFVC_JOB"_s).toInt(), 0);
}


// Process 3 loads through dataset 1, which takes the mandatory single value DATA_INI, the
// optional single value FILTRO and the mandatory table CLIENTES; INATIVO is switched off.
struct ComParametros : Fixture {
    // These values must mirror the AFVC_DATASETEXTERNO row inserted below: its key, type, command
    // and branch obligation. The key 1 is not read back; it relies on that row being the first in
    // its table.
    DatasetExterno ds{1, 1, u"EXPORTA_CLIENTES"_s, true};
    int job = 0;
    ComParametros()
    {
        db().exec(u"INSERT INTO AFVC_DATASETEXTERNO (NOME, TIPO_DATASETEXTERNO, COMANDOEXECUCAO,"
                  " OBRIGA_FILIAL) VALUES ('CLIENTES', 1, 'EXPORTA_CLIENTES', 'S')"_s);
        // A and B take up keys 1 and 2, so the process used by the job gets key 3 and cannot be
        // confused with dataset 1.
        db().exec(u"INSERT INTO AFVC_PROCESSOCARGA (NOME, ID_DATASETEXT, TIPO_EXECUCAO)"
                  " VALUES ('A', NULL, 1), ('B', NULL, 1), ('CARGA CLIENTES', 1, 1)"_s);
        db().exec(u"INSERT INTO AFVC_DATASETEXTERNO_PARAM_ADIC (ID_DATASETEXT, COMANDOEXECUCAO,"
                  " PARAM_NAME, FLAG_OBRIG, ATIVO, TIPO) VALUES"
                  " (1, 'EXPORTA_CLIENTES', 'DATA_INI', 'S', 'S', '1'),"
                  " (1, 'EXPORTA_CLIENTES', 'FILTRO', 'N', 'S', '1'),"
                  " (1, 'EXPORTA_CLIENTES', 'INATIVO', 'S', 'N', '1'),"
                  " (1, 'EXPORTA_CLIENTES', 'CLIENTES', 'S', 'S', '2')"_s);
        // The mandatory parameters have no values yet. GravaJob stores the job regardless, which
        // the values depend on because they carry its key; what is missing is reported by
        // ValidaJobNaBase.
        JobCadastro j = tipo("1");
        j.ID_PROCESSO_GET = 3;
        j.COD_DIV_CARGA = 2;
        job = GravaJob(db(), j).ID_JOB;
    }
    // Fills the members by position. The 0 is the row number, left open because
    // IncluiValorParametro assigns it: table values come back numbered 1 and 2.
    ValorParametro valor(const char *tipoValor, const char *nome, const QString &v)
    {
        return {ds.ID_DATASETEXT, ds.COMANDOEXECUCAO, job, QString::fromLatin1(tipoValor), 0,
                QString::fromLatin1(nome), v};
    }
};

TEST(CadastroJobs, AdditionalParametersAreCheckedNumberedAndRequiredBeforeTheSave)
{
    ComParametros f;
    // Two of the three single-value parameters count, as INATIVO is switched off.
    EXPECT_EQ(DefinicoesParametros(f.db(), 1, u"1"_s).size(), 2);
    ASSERT_EQ(DefinicoesParametros(f.db(), 1, u"2"_s).size(), 1);
    JobCadastro j = *LeJobCadastro(f.db(), f.job);
    EXPECT_EQ(ValidaJobNaBase(f.db(), j)->mensagem,
              u"Obrigatório informar o valor do Parâmetro DATA_INI!"_s);
    // The cases share one database and build on each other, so their order matters: the second
    // DATA_INI is refused because the first was stored. A table parameter takes several values,
    // even 10 twice, and 101 characters are one more than the limit.
    const struct {
        const char *nome;
        ValorParametro v;
        const char *recusa;
    } casos[] = {
        {"no parameter", f.valor("1", "", u"X"_s), "Informe o Parâmetro!"},
        {"no value", f.valor("1", "DATA_INI", u" "_s), "Informe o Valor do Parâmetro!"},
        {"a value too long", f.valor("1", "DATA_INI", QString(101, u'9')),
         "O campo PARAM_VALUE aceita até 100 caracteres."},
        {"the first single value", f.valor("1", "DATA_INI", u"01/01/2026"_s), nullptr},
        {"a second single value", f.valor("1", "DATA_INI", u"02/01/2026"_s),
         "Valor para o parâmetro DATA_INI já informado! Operação cancelada."},
        {"a table value", f.valor("2", "CLIENTES", u"10"_s), nullptr},
        {"another table value", f.valor("2", "CLIENTES", u"10"_s), nullptr},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        const auto r = IncluiValorParametro(f.db(), c.v);
        EXPECT_EQ(r ? r->mensagem : QString(), c.recusa ? QString::fromUtf8(c.recusa) : QString());
    }
    EXPECT_EQ(ValoresParametros(f.db(), f.job, f.ds, u"1"_s).size(), 1);
    const QList<ValorParametro> tabela = ValoresParametros(f.db(), f.job, f.ds, u"2"_s, u"CLIENTES"_s);
    ASSERT_EQ(tabela.size(), 2);
    EXPECT_EQ(tabela[0].ID_REG, 1);
    EXPECT_EQ(tabela[1].ID_REG, 2);
    // Accepted with FILTRO still empty, since it is optional.
    EXPECT_EQ(ValidaJobNaBase(f.db(), j), std::nullopt);
    // Removing both table rows brings the refusal back, now for CLIENTES, because DATA_INI still
    // has its value.
    ExcluiValorParametro(f.db(), tabela[0]);
    ExcluiValorParametro(f.db(), tabela[1]);
    EXPECT_EQ(ValidaJobNaBase(f.db(), j)->mensagem,
              u"Obrigatório informar o valor do Parâmetro CLIENTES!"_s);
    EXPECT_EQ(ValidaJobNaBase(f.db(), j)->campo, u"PARAM_TABELA"_s);
    // CLIENTES is still without a value at this point, yet the branch is reported, so the branch
    // check comes first.
    j.COD_DIV_CARGA = {};
    EXPECT_EQ(ValidaJobNaBase(f.db(), j)->mensagem, u"Informe a Filial para a Carga!"_s);
}

TEST(CadastroJobs, AnIntegrationJobToAWebStoreNeedsItsBranchAndStore)
{
    Fixture f;
    // As the first rows of their tables, the dataset and the process both get key 1, on which the
    // process row and ID_INTEGRACAO rely.
    f.db().exec(u"INSERT INTO AFVC_DATASETEXTERNO (TIPO_DATASETEXTERNO, OBRIGA_FILIAL)"
                " VALUES (5, 'S')"_s);
    f.db().exec(u"INSERT INTO AFVC_PROCESSOINTEGRACAO (NOME, ID_DATASETEXT) VALUES ('LOJA', 1)"_s);
    JobCadastro j = tipo("5");
    j.ID_INTEGRACAO = 1;
    // Branch first, store second: each refusal names the next gap, and with both filled the job
    // passes.
    EXPECT_EQ(ValidaJobNaBase(f.db(), j)->mensagem, u"Informe a Filial da Job de Integração!"_s);
    j.COD_DIV_INTEG = 2;
    EXPECT_EQ(ValidaJobNaBase(f.db(), j)->mensagem, u"Informe qual a Loja do Job de Integração!"_s);
    j.ID_LOJA_INTEG = 4;
    EXPECT_EQ(ValidaJobNaBase(f.db(), j), std::nullopt);
}

TEST(CadastroJobs, TheStoreListHoldsTheCurrentCompanysStoresOfTheBranch)
{
    // The store table needs the catalogue schema, which Fixture does not register, so database and
    // context are set up by hand.
    TestDatabase t{{app::registerAppSchema, catalogue::registerCatalogueSchema}};
    db::TRyApplicationContext::ResetForTesting();
    db::TRyApplicationContextCompanyData empresa;
    empresa.companyCode = 1;
    db::TRyApplicationContext::SetCompanyData(empresa);
    // Company 1 with branch 2 matches two of the four rows. Store 7 is inserted ahead of store 3
    // but listed after it, and store 3 appears although its ATIVO is N.
    t.db().exec(u"INSERT INTO B2B_PRESTASHOP_PARAMETROS (ID_PARAMETRO, COD_EMP, COD_DIV, ID_LOJA,"
                " NOME_LOJA, API_URL, ATIVO) VALUES (1, 1, 2, 7, 'LOJA SUL', 'https://sul', 'S'),"
                " (2, 1, 2, 3, 'LOJA B2B', 'https://b2b', 'N'), (3, 1, 1, 4, 'MATRIZ', '', 'S'),"
                " (4, 2, 2, 5, 'OUTRA EMPRESA', '', 'S')"_s);
    const QList<LojaIntegracao> lojas = LojasIntegracao(t.db(), 2);
    ASSERT_EQ(lojas.size(), 2);
    EXPECT_EQ(lojas[0].ID_LOJA, 3);
    EXPECT_EQ(lojas[1].NOME_LOJA, u"LOJA SUL"_s);
    EXPECT_EQ(lojas[1].API_URL, u"https://sul"_s);
    db::TRyApplicationContext::ResetForTesting();
}

// One desk numbers a value while another holds the job's row: the second waits and takes
// the next number instead of repeating it.
TEST(CadastroJobs, TwoDesksAddingTableValuesAtOnceNumberThemApart)
{
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    ComParametros f;
    // Both desks use this flag at the same time, hence atomic. It keeps the second from starting
    // before the first holds the lock.
    std::atomic<bool> travada{false};
    std::optional<RecusaParametro> segunda;
    tarvo::testing::onTwoWorkstations(f.t, u"parametros"_s, [&](int estacao, db::Database &db) {
        if (estacao == 0) {
            // The row lock lasts as long as this transaction, so it is held through the insert and
            // the pause until the commit.
            db::Transaction tx(db);
            db::lockRows(db, u"SELECT ID_JOB FROM AFVC_JOB WHERE ID_JOB = ?"_s, {f.job});
            db.write(u"INSERT INTO AFVC_DATASETEXT_PARAM_ADIC_VLRS (ID_DATASETEXT,"
                     " COMANDOEXECUCAO, ID_JOB, TIPO, ID_REG, PARAM_NAME, PARAM_VALUE)"
                     " VALUES (1, 'EXPORTA_CLIENTES', ?, '2', 1, 'CLIENTES', '10')"_s,
                     {f.job});
            // Raised after the lock and the insert; any earlier, the second desk could get to the
            // row first and take number 1 itself.
            travada = true;
            // Gives the second desk time to arrive at the lock while the insert is uncommitted. If
            // it did not wait there, it would not see that row and would pick number 1 again.
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            tx.commit();
            return;
        }
        while (!travada)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        segunda = IncluiValorParametro(db, f.valor("2", "CLIENTES", u"20"_s));
    });
    // Waiting must not end in a refusal: the second desk's value 20 is stored as number 2, behind
    // the 10 of the first.
    EXPECT_EQ(segunda.has_value(), false);
    const QList<ValorParametro> tabela =
        ValoresParametros(f.db(), f.job, f.ds, u"2"_s, u"CLIENTES"_s);
    ASSERT_EQ(tabela.size(), 2);
    EXPECT_EQ(tabela[1].ID_REG, 2);
    EXPECT_EQ(tabela[1].PARAM_VALUE, u"20"_s);
}

} // namespace
} // namespace tarvo::salesforce
