// The job register: a new job of each kind checked by type, a block saved with the job, a
// running job neither altered nor deleted, a job with schedules not deleted.

#include "salesforce/ui/frm_cadastro_jobs.h"

#include "framework/testing/layout_check.h"
#include "salesforce/pdas_config.h"
#include "salesforce/tests/executor_servicos_fake.h"
#include "servicos_fixture.h"

#include <QComboBox>
#include <QCompleter>
#include <QTabWidget>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::salesforce;
using namespace Qt::StringLiterals;
using tarvo::salesforce::testing::ServicosFixture;

namespace {

// Works the job register through its own methods: a row is selected or Novo is called, the fields
// are filled, and Salva either stores the job or returns false and leaves a message. The fixture
// comes first in each test because it holds the database, the rights and the scripted message
// boxes the window relies on. Results are read back from the grids, the recorded texts and the
// tables.
struct Jobs : ServicosFixture {
    // Gives user 7 of company 1 the rights to include, alter and delete in this window. The menu
    // and item codes are selected from TMENU by the description "Jobs", so they are not repeated
    // here; if no row had that description, nothing would be granted.
    Jobs()
    {
        db().exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                  " INCLUIR, ALTERAR, EXCLUIR) SELECT 1, 7, SISTEMA, MENU, ITEM, 'S', 'S', 'S'"
                  " FROM TMENU WHERE SISTEMA = ? AND DESCRICAO = 'Jobs'"_s,
                  {SistemaAdmAfv()});
    }
};

void seleciona(TfrmCadastroJobs &w, int linha)
{
    // Setting the current index from code does not emit clicked, which a view sends for mouse
    // clicks, so the signal is emitted by hand to make the window load the row.
    w.grdJobs->setCurrentIndex(w.grdJobs->model()->index(linha, 0));
    Q_EMIT w.grdJobs->clicked(w.grdJobs->currentIndex());
}

} // namespace

TEST(TfrmCadastroJobs, ANewJobIsCheckedByItsTypeAndStored)
{
    Jobs f;
    TfrmCadastroJobs w;
    w.show();
    EXPECT_EQ(w.windowTitle(), u":: Cadastro de Jobs ::"_s);
    EXPECT_EQ(w.grdJobs->model()->rowCount(), 3);
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_cadastro_jobs"_s);
    w.Novo();
    w.edtNome->setText(u"ALERTA NOVO"_s);
    // The three types are tried on the same unsaved job. Type 3, alert, is refused for a new job;
    // type 1, distribution, is refused with just a segment chosen; type 0, load, passes once it
    // has a process.
    w.cbxTipo->setCurrentIndex(3);
    EXPECT_FALSE(w.Salva());
    w.cbxTipo->setCurrentIndex(1);
    w.cbxSegmento->setCurrentIndex(1);
    EXPECT_FALSE(w.Salva());
    w.cbxTipo->setCurrentIndex(0);
    w.cbxProcessoGet->setCurrentIndex(1);
    EXPECT_TRUE(w.Salva());
    // One text for each refused save, in order; the save that worked adds none.
    EXPECT_EQ(f.caixas.texts(),
              (QStringList{u"Permitida apenas alteração de uma Job do Tipo Alerta!"_s,
                           u"Informe um Pda Superior ou uma Estrutura para a Distribuição!"_s}));
    EXPECT_EQ(w.grdJobs->model()->rowCount(), 4);
    // The distribution segment chosen before went with the type.
    EXPECT_TRUE(
        f.db().scalar(u"SELECT ID_SEGMENTO FROM AFVC_JOB WHERE NOME = 'ALERTA NOVO'"_s).isNull());
}

TEST(TfrmCadastroJobs, ABlockIsSavedWithTheJobAndARunningOrScheduledJobStays)
{
    Jobs f;
    TfrmCadastroJobs w;
    w.show();
    // The row is not the key: row 0 shows job 3.
    seleciona(w, 0); // "ALERTA SEM VENDA", job 3, with schedules
    EXPECT_EQ(w.edtIdJob->text(), u"3"_s);
    w.Altera();
    f.caixas.answerYes();
    w.Bloqueia();
    EXPECT_TRUE(w.Salva());
    // The block reaches the job as status 3, and the newest audit row names this window as its
    // origin.
    EXPECT_EQ(f.status(3), u"3"_s);
    EXPECT_EQ(f.db()
                  .scalar(u"SELECT FORM_BLOQ_JOB FROM AFVC_JOB_AUDITORIA"
                          " ORDER BY ID_JOB_AUDITORIA DESC LIMIT 1"_s)
                  .toString(),
              u"CADASTRO JOBS"_s);
    f.caixas.clear();
    w.Exclui();
    EXPECT_EQ(f.caixas.texts(),
              QStringList{u"Job já possui vínculo com agendamento(s). Exclusão não permitida!"_s});
    // The job is started behind the window's back, in the same database. Altera and Exclui must
    // notice it although the row was selected earlier.
    salesforce::testing::ExecutorServicosFake(f.db()).IniciaJob(3);
    f.caixas.clear();
    w.Altera();
    EXPECT_FALSE(w.editando());
    w.Exclui();
    // Job 3 still has schedules, yet Exclui now gives the running text: that check comes before
    // the one for schedules.
    EXPECT_EQ(f.caixas.texts(),
              (QStringList{u"Job ALERTA SEM VENDA está em execução!\rAlteração não permitida!"_s,
                           u"Job ALERTA SEM VENDA está em execução!\rAlteração não permitida!"_s}));
    EXPECT_EQ(f.contagem(u"AFVC_JOB"_s), 3);
}

TEST(TfrmCadastroJobs, TheSearchFindsTheTypedTextAnywhereInTheName)
{
    Jobs f;
    TfrmCadastroJobs w;
    w.show();
    // "a" occurs in all three names and "sem" in one, whatever the case. The percent sign, the
    // underscore and the quotes must be taken as plain characters, which no name contains, so each
    // gives 0 rows; as wildcards the first two would match everything.
    for (const auto &[texto, linhas] :
         {std::pair{u"sem"_s, 1}, std::pair{u"a"_s, 3}, std::pair{u"%"_s, 0}, std::pair{u"_"_s, 0},
          std::pair{u"' OR '1'='1"_s, 0}}) {
        w.edtPesquisa->clear();
        QTest::keyClicks(w.edtPesquisa, texto);
        EXPECT_EQ(w.grdJobs->model()->rowCount(), linhas) << texto.toStdString();
    }
}

// Job 1's load process reads dataset 1, which asks for a branch, the single value DATA_INI
// (mandatory) and the table CLIENTES.
TEST(TfrmCadastroJobs, ALoadJobsParametersAreStoredAtOnceAndTheMandatoryOneStopsTheSave)
{
    Jobs f;
    // The rows below refer to this dataset as 1, so it has to be the first one inserted.
    f.db().exec(u"INSERT INTO AFVC_DATASETEXTERNO (NOME, TIPO_DATASETEXTERNO, COMANDOEXECUCAO,"
                " OBRIGA_FILIAL) VALUES ('CLIENTES', 1, 'EXPORTA_CLIENTES', 'S')"_s);
    f.db().exec(u"UPDATE AFVC_PROCESSOCARGA SET ID_DATASETEXT = 1"_s);
    f.db().exec(u"INSERT INTO AFVC_DATASETEXTERNO_PARAM_ADIC (ID_DATASETEXT, COMANDOEXECUCAO,"
                " PARAM_NAME, FLAG_OBRIG, ATIVO, TIPO) VALUES"
                " (1, 'EXPORTA_CLIENTES', 'DATA_INI', 'S', 'S', '1'),"
                " (1, 'EXPORTA_CLIENTES', 'CLIENTES', 'N', 'S', '2')"_s);
    f.db().exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 2, 'FILIAL SUL')"_s);
    TfrmCadastroJobs w;
    w.show();
    seleciona(w, 1);
    ASSERT_EQ(w.edtNome->text(), u"CARGA CLIENTES"_s);
    EXPECT_FALSE(w.pgcParametros->isHidden());
    EXPECT_FALSE(w.cbxFilialCarga->isHidden());
    // Found by any part of its name or by its code.
    QCompleter *busca = w.cbxProcessoGet->completer();
    busca->setCompletionPrefix(u"clientes"_s);
    EXPECT_EQ(busca->currentCompletion(), u"1 - CARGA CLIENTES"_s);
    busca->setCompletionPrefix(u"1"_s);
    EXPECT_EQ(busca->currentCompletion(), u"1 - CARGA CLIENTES"_s);
    w.Altera();
    // Picked by the branch code held as item data, not by its position in the list.
    w.cbxFilialCarga->setCurrentIndex(w.cbxFilialCarga->findData(2));
    // The branch is filled in but DATA_INI has no value yet, which gives the first of the two
    // messages checked below.
    EXPECT_FALSE(w.Salva());
    w.edtParamValor->setText(u"01/03/2026"_s);
    w.IncluiParametro(u"1"_s);
    // A second value for the single-value parameter is added from the other page, to show that the
    // refusal also returns to page 0 and empties the edit.
    w.pgcParametros->setCurrentIndex(1);
    w.edtParamValor->setText(u"02/03/2026"_s);
    w.IncluiParametro(u"1"_s);
    EXPECT_EQ(w.pgcParametros->currentIndex(), 0);
    EXPECT_TRUE(w.edtParamValor->text().isEmpty());
    // A table parameter takes several values. Column 0 of its grid numbers them, so the second row
    // shows 2 and not the value 11.
    for (const QString &v : {u"10"_s, u"11"_s}) {
        w.edtParamTabela->setText(v);
        w.IncluiParametro(u"2"_s);
    }
    EXPECT_EQ(w.grdParamValor->model()->rowCount(), 1);
    EXPECT_EQ(w.grdParamTabela->model()->rowCount(), 2);
    EXPECT_EQ(w.grdParamTabela->model()->index(1, 0).data().toString(), u"2"_s);
    EXPECT_EQ(f.caixas.texts(),
              (QStringList{u"Obrigatório informar o valor do Parâmetro DATA_INI!"_s,
                           u"Valor para o parâmetro DATA_INI já informado! Operação cancelada."_s}));
    EXPECT_TRUE(w.Salva());
    EXPECT_EQ(f.db().scalar(u"SELECT COD_DIV_CARGA FROM AFVC_JOB WHERE ID_JOB = 1"_s).toInt(), 2);
    // One value of DATA_INI plus two of CLIENTES; the refused 02/03/2026 left no row.
    EXPECT_EQ(f.db().scalar(u"SELECT COUNT(*) FROM AFVC_DATASETEXT_PARAM_ADIC_VLRS"_s).toInt(), 3);
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_cadastro_jobs_parametros"_s);
}
