/*
 * Follows an alert from the check of its SQL through saving, choosing recipients and firing to
 * reading it and emptying the bin. GravaAlerta writes the alert with its job and first audit row,
 * GravaDestinatariosAlerta stores who gets it, and ExecutorServicosFake plays the executor by
 * starting jobs and posting messages, which other functions then count, list and delete. Tests
 * build a Fixture that fixes the clock and sets the current user in a process-wide context, so two
 * fixtures must not be alive at once.
 */
#include "salesforce/alertas.h"

#include "framework/app/app_schema.h"
#include "framework/app/menu_catalogue.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/failing_table.h"
#include "framework/testing/test_database.h"
#include "salesforce/pacote_xml_grid.h"
#include "salesforce/salesforce_schema.h"
#include "salesforce/tests/executor_servicos_fake.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

namespace tarvo::salesforce {
namespace {

using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

const QDateTime kAgora(QDate(2026, 3, 10), QTime(8, 10));

// User 5 of company 1 holds the alert configuration; users 5 and 6 are active there, 7 is
// another company's.
struct Fixture {
    TestDatabase t{{app::registerAppSchema, registerSalesforceSchema}};

    explicit Fixture(bool direito = true)
    {
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContextCompanyData empresa;
        empresa.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(empresa);
        db::TRyApplicationContextUserData usuario;
        usuario.companyCode = 1;
        usuario.userCode = 5;
        usuario.name = u"MARIA"_s;
        db::TRyApplicationContext::SetUserData(usuario);
        // Without this row user 5 is still the current user but may not save alerts or recipients,
        // and both calls throw.
        if (direito)
            db().exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                      " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 5, ?, 13, 10, 'S', 'S', 'S')"_s,
                      {app::sistemaPrincipal()});
        // ANA, inactive but with an address, would come first by name if the active flag were
        // ignored; JOSE is active without an address. The recipient test relies on both.
        db().exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, ATIVO, EMAIL_ENDERECO)"
                  " VALUES (1, 5, 'MARIA', 'S', 'maria@exemplo.com.br'), (1, 6, 'JOSE', 'S', ''),"
                  " (1, 8, 'ANA', 'N', 'ana@exemplo.com.br'), (2, 7, 'PEDRO', 'S', 'p@x.br')"_s);
        // This one row serves twice: it is the version that switches alerts on, and it is the data
        // the sample alert's statements read.
        db().exec(u"INSERT INTO TVERSAO (PRODUTO, VERSAO) VALUES (8, '31.10.14.0')"_s);
        db().setFixedClock(kAgora);
    }
    // The context is static and outlives the fixture, so it is cleared here for the next test.
    ~Fixture() { db::TRyApplicationContext::ResetForTesting(); }

    db::Database &db() { return t.db(); }
    int contagem(const QString &tabela)
    {
        return db().scalar(u"SELECT COUNT(*) FROM "_s + tabela).toInt();
    }
    // COD_ALERTA and ID_JOB are left unset, which makes GravaAlerta create instead of edit. The
    // validation gives one TRUE per row of TVERSAO, so the alert fires with the fixture's single
    // row.
    Alerta alerta()
    {
        Alerta a;
        a.NOME_ALERTA = u"CLIENTES SEM CIDADE"_s;
        a.MSG = u"Há clientes sem cidade."_s;
        a.SQL_VALIDACAO = u"SELECT 'TRUE' FROM TVERSAO"_s;
        a.SQL_RESULTADO = u"SELECT PRODUTO AS Produto, VERSAO AS Versao FROM TVERSAO"_s;
        a.CRITICIDADE = 2;
        return a;
    }
};

TEST(Alertas, TheStatementCheckAnswersItsReason)
{
    Fixture f;
    f.db().exec(u"INSERT INTO TVERSAO (PRODUTO, VERSAO) VALUES (9, 'true')"_s);
    const QString invalida = u"Instrução contém comandos inválidos"_s;
    const QString soVerdadeiro = u"Instrução deve retornar somente TRUE ou FALSE"_s;
    // An empty or blank statement gets the TRUE or FALSE reason even when that answer isn't
    // demanded. Forbidden words are matched as plain text in either letter case, so CAUSE followed
    // by a blank is refused for containing USE. The statement is upper-cased before it runs: a
    // literal 'true' passes as 'TRUE', while the lower-case value stored for product 9 isn't
    // changed and is refused.
    const struct {
        const char *sql;
        bool exigeVerdadeiroFalso;
        QString motivo;
    } casos[] = {
        {"", true, soVerdadeiro},
        {"   ", false, soVerdadeiro},
        {"SELECT 'TRUE' AS CAUSE FROM TVERSAO", true, invalida}, // "USE " inside a word
        {"select 1; delete from TVERSAO", false, invalida},
        {"SELECT 'TRUE' FROM TVERSAO WHERE 1 = 1 DROP TABLE", true, invalida},
        {"SELECT 'TRUE' FROM TVERSAO WHERE PRODUTO = 0", true, soVerdadeiro}, // no row
        {"SELECT VERSAO FROM TVERSAO WHERE PRODUTO = 9", true, soVerdadeiro}, // stored lower case
        {"SELECT 'true' FROM TVERSAO", true, QString()}, // the literal is upper-cased
        {"SELECT 'FALSE' FROM TVERSAO", true, QString()},
        {"SELECT PRODUTO FROM TVERSAO", false, QString()},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(VerificaInstrucaoAlerta(f.db(), QString::fromUtf8(c.sql), c.exigeVerdadeiroFalso),
                  c.motivo);
    }
    // Database errors come back as text too. The #13 is three literal characters in the message,
    // not a line break.
    EXPECT_TRUE(VerificaInstrucaoAlerta(f.db(), u"SELECT X FROM NENHUMA"_s, false)
                    .startsWith(u"Ocorreu um erro ao executar a instrução.#13 Msg Orig.: "_s));
}

// A statement passing the word list that would still write is refused by the read-only runner.
TEST(Alertas, AWritingFunctionCallFailsInTheRunner)
{
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite's statements call no function that writes";
    Fixture f;
    // The call passes the word list and would return TRUE, so without a read-only run it would be
    // accepted and the version row deleted.
    f.db().exec(u"CREATE FUNCTION APAGA_VERSOES() RETURNS TEXT AS"
                " 'DELETE FROM TVERSAO; SELECT ''TRUE''::TEXT' LANGUAGE SQL"_s);
    const QString motivo = VerificaInstrucaoAlerta(f.db(), u"SELECT APAGA_VERSOES()"_s, true);
    EXPECT_TRUE(motivo.startsWith(u"Ocorreu um erro ao executar a instrução.#13 Msg Orig.: "_s))
        << motivo.toStdString();
    EXPECT_EQ(f.contagem(u"TVERSAO"_s), 1);
}

TEST(Alertas, TheVersionIsComparedAsText)
{
    const struct {
        const char *versao;
        bool ligado;
    } casos[] = {{"31.10.14.0", true}, {"4.0.0.0", true}, {"31.10.13.9", false},
                 {"10.0.0.0", false}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.versao);
        Fixture f;
        f.db().exec(u"UPDATE TVERSAO SET VERSAO = ?"_s, {QString::fromLatin1(c.versao)});
        EXPECT_EQ(VerificaVersaoAlertas(f.db()), c.ligado);
    }
    Fixture semLinha;
    semLinha.db().exec(u"DELETE FROM TVERSAO"_s);
    // No row means alerts are off. Seeding has to be repeatable and must leave a version that
    // switches them on.
    EXPECT_FALSE(VerificaVersaoAlertas(semLinha.db()));
    SemeiaVersaoAlertas(semLinha.db());
    SemeiaVersaoAlertas(semLinha.db());
    EXPECT_TRUE(VerificaVersaoAlertas(semLinha.db()));
}

TEST(Alertas, ANewAlertStoresItsWaitingJobTheFirstAuditRowAndTheLink)
{
    Fixture f;
    const ResultadoGravaAlerta r = GravaAlerta(f.db(), f.alerta(), kAgora);
    ASSERT_EQ(r.recusa, std::nullopt);
    EXPECT_EQ(r.COD_ALERTA, 1);
    QSqlQuery job = f.db().exec(u"SELECT NOME, TIPO_JOB, SITUACAO_JOB, STATUS_JOB, COD_ALERTA,"
                                " OPCAO_CONTINGENCIA FROM AFVC_JOB WHERE ID_JOB = ?"_s,
                                {r.ID_JOB});
    ASSERT_TRUE(job.next());
    EXPECT_EQ(job.value(0).toString(), u"CLIENTES SEM CIDADE"_s);
    EXPECT_EQ(job.value(1).toString(), u"4"_s);
    EXPECT_EQ(job.value(2).toString(), u"1"_s);
    EXPECT_EQ(job.value(3).toString(), u"1"_s);
    EXPECT_EQ(job.value(4).toInt(), r.COD_ALERTA);
    EXPECT_EQ(job.value(5).toInt(), 0);
    // Ends the open result set before further statements run on the same connection.
    job.finish();
    EXPECT_EQ(f.db()
                  .scalar(u"SELECT COUNT(*) FROM AFVC_JOB_AUDITORIA WHERE ID_JOB = ? AND"
                          " TIPO_JOB = '4' AND STATUS_JOB = '1' AND FORM_BLOQ_JOB IS NULL"_s,
                          {r.ID_JOB})
                  .toInt(),
              1);
    // The link goes both ways: the job row carries COD_ALERTA and the alert row carries ID_JOB.
    EXPECT_EQ(f.db()
                  .scalar(u"SELECT ID_JOB FROM TSQL_ALERTAS WHERE COD_ALERTA = ?"_s,
                          {r.COD_ALERTA})
                  .toInt(),
              r.ID_JOB);
    // A second alert takes the next code.
    EXPECT_EQ(GravaAlerta(f.db(), f.alerta(), kAgora).COD_ALERTA, 2);
}

TEST(Alertas, AFailureAtTheAlertRowLeavesNoJob)
{
    Fixture f;
    {
        // Writes to TSQL_ALERTAS fail only while this object lives. No job or audit row may
        // outlast the failed alert, so the three inserts have to succeed or be undone together;
        // otherwise a job without an alert would remain.
        tarvo::testing::FalhaAoGravar falha(f.db(), u"TSQL_ALERTAS"_s, u"sem espaço"_s);
        EXPECT_THROW(GravaAlerta(f.db(), f.alerta(), kAgora), Error);
    }
    EXPECT_EQ(f.contagem(u"AFVC_JOB"_s), 0);
    EXPECT_EQ(f.contagem(u"AFVC_JOB_AUDITORIA"_s), 0);
    EXPECT_EQ(f.contagem(u"TSQL_ALERTAS"_s), 0);
}

TEST(Alertas, EditingSetsTheJobWaitingUnlessItRuns)
{
    Fixture f;
    Alerta a = f.alerta();
    const ResultadoGravaAlerta novo = GravaAlerta(f.db(), a, kAgora);
    a.COD_ALERTA = novo.COD_ALERTA;
    a.ID_JOB = novo.ID_JOB;
    a.SITUACAO = u"2"_s;
    a.NOME_ALERTA = u"CLIENTES SEM BAIRRO"_s;
    // Moves the job away from waiting, so the 1 at the start of the expected text shows that
    // saving reset it. The 2 after it is the SITUACAO set above.
    f.db().exec(u"UPDATE AFVC_JOB SET STATUS_JOB = '3'"_s);
    EXPECT_EQ(GravaAlerta(f.db(), a, kAgora).recusa, std::nullopt);
    EXPECT_EQ(f.db().scalar(u"SELECT STATUS_JOB || SITUACAO_JOB || NOME FROM AFVC_JOB"_s),
              u"12CLIENTES SEM BAIRRO"_s);
    // This is still the row from the creation: editing adds no audit row.
    EXPECT_EQ(f.contagem(u"AFVC_JOB_AUDITORIA"_s), 1);
    testing::ExecutorServicosFake(f.db()).IniciaJob(novo.ID_JOB);
    a.NOME_ALERTA = u"OUTRO"_s;
    // A running job gives a recusa in the result, whereas a missing right is thrown as Error. The
    // name in the alert row must stay as it was.
    EXPECT_EQ(GravaAlerta(f.db(), a, kAgora).recusa,
              std::optional<QString>(u"Não é possível editar um alerta em Execução!"_s));
    EXPECT_EQ(f.db().scalar(u"SELECT NOME_ALERTA FROM TSQL_ALERTAS"_s),
              u"CLIENTES SEM BAIRRO"_s);
}

TEST(Alertas, WithoutTheConfigurationRightNothingIsStored)
{
    Fixture f(false);
    EXPECT_THROW(GravaAlerta(f.db(), f.alerta(), kAgora), Error);
    EXPECT_THROW(GravaDestinatariosAlerta(f.db(), 1, {{5, u"MARIA"_s, true, QString()}}), Error);
    EXPECT_EQ(f.contagem(u"AFVC_JOB"_s) + f.contagem(u"SA_USUARIOS"_s), 0);
}

TEST(Alertas, RecipientsAreTheCurrentCompanysActiveUsers)
{
    Fixture f;
    QList<DestinatarioAlerta> lista = DestinatariosAlerta(f.db(), 1);
    ASSERT_EQ(lista.size(), 2);
    EXPECT_EQ(lista[0].NOME, u"JOSE"_s);
    EXPECT_EQ(lista[1].EMAIL, u"maria@exemplo.com.br"_s);
    lista[0].alerta = true;
    lista[1].alerta = true;
    // Both users are ticked, but JOSE has no address, so the list holds only MARIA's, closed with
    // a semicolon.
    GravaDestinatariosAlerta(f.db(), 1, lista);
    EXPECT_EQ(f.db().scalar(u"SELECT PARA FROM TSQL_ALERTAS_EMAIL WHERE COD_ALERTA = 1"_s),
              u"maria@exemplo.com.br;"_s);
    EXPECT_EQ(DestinatariosAlerta(f.db(), 1)[1].alerta, true);
    // Unticked users lose the alert; with no e-mail the address list is written empty.
    lista[1].alerta = false;
    GravaDestinatariosAlerta(f.db(), 1, lista);
    EXPECT_EQ(f.db().scalar(u"SELECT COD_USER FROM SA_USUARIOS"_s).toInt(), 6);
    EXPECT_EQ(f.db().scalar(u"SELECT PARA FROM TSQL_ALERTAS_EMAIL"_s).toString(), QString());
    // Saving again replaces the alert's address row instead of adding a second one.
    EXPECT_EQ(f.contagem(u"TSQL_ALERTAS_EMAIL"_s), 1);
}

TEST(Alertas, TheNoticeCountsTheUnreadVisibleAlerts)
{
    Fixture f;
    testing::ExecutorServicosFake executor(f.db());
    EXPECT_EQ(ContaAlertasNaoLidos(f.db(), 5), 0);
    EXPECT_EQ(HintAvisoAlertas(0), u"Clique para abrir a central de alertas."_s);
    for (int i = 0; i < 14; ++i)
        executor.PostaMensagem(1, 5, 1, u"Alerta"_s, u"0"_s, QString(), kAgora);
    executor.PostaMensagem(1, 6, 1, u"Alerta"_s, u"0"_s, QString(), kAgora);
    // Codes 1 and 2 are the first two messages posted. Of the 14 for user 5 one is hidden and one
    // viewed, leaving 12; the message for user 6 isn't counted.
    AlteraVisibilidadeAlerta(f.db(), 1, u"N"_s);
    MarcaAlertaVisualizado(f.db(), 2, kAgora);
    EXPECT_EQ(ContaAlertasNaoLidos(f.db(), 5), 12);
    EXPECT_EQ(HintAvisoAlertas(12), u"Existem 12 Alertas. Clique para visualizar."_s);
}

TEST(Alertas, TheAgeOfAnAlertInHoursOrDaysRoundedHalfToEven)
{
    // From 24 hours on the age is hours divided by 24, with exact halves going to the even day: 36
    // is 1.5 and gives 2, 60 is 2.5 and gives 2, 84 is 3.5 and gives 4. Others, such as 59 at
    // about 2.46, go to the nearest day.
    const struct {
        int horas;
        const char *texto;
    } casos[] = {{0, "Há alguns minutos"}, {1, "Há 1 hora(s)"},  {23, "Há 23 hora(s)"},
                 {24, "Há 1 dia(s)"},      {36, "Há 2 dia(s)"},  {60, "Há 2 dia(s)"},
                 {84, "Há 4 dia(s)"},      {37, "Há 2 dia(s)"},  {59, "Há 2 dia(s)"}};
    for (const auto &c : casos)
        EXPECT_EQ(TextoDataDisparo(c.horas), QString::fromUtf8(c.texto)) << c.horas;
}

TEST(Alertas, TheExecutorPostsAFiredAlertWithItsRowsToTheRecipients)
{
    Fixture f;
    const ResultadoGravaAlerta r = GravaAlerta(f.db(), f.alerta(), kAgora);
    GravaDestinatariosAlerta(f.db(), r.COD_ALERTA,
                             {{5, u"MARIA"_s, true, QString()}, {6, u"JOSE"_s, false, QString()}});
    testing::ExecutorServicosFake executor(f.db());
    EXPECT_EQ(executor.AvaliaAlerta(r.COD_ALERTA), 1);
    // Moved after posting, so the message keeps its earlier time and DT_DISPARO, which holds
    // elapsed hours and not a date, reads 36.
    f.db().setFixedClock(kAgora.addSecs(36 * 3600));
    const QList<MensagemAlerta> lista = PRC_EXIBIR_ALERTAS(f.db(), 1, 5, u"S"_s);
    ASSERT_EQ(lista.size(), 1);
    EXPECT_EQ(lista[0].DT_DISPARO, 36);
    EXPECT_EQ(lista[0].CRITICIDADE, u"2"_s);
    const PacoteXmlGrid pacote = LePacoteXmlGrid(lista[0].XML_GRID);
    ASSERT_EQ(pacote.campos.size(), 2);
    EXPECT_EQ(pacote.campos[1].nome, u"VERSAO"_s);
    ASSERT_EQ(pacote.linhas.size(), 1);
    EXPECT_EQ(pacote.linhas[0][1].toString(), u"31.10.14.0"_s);
    EXPECT_TRUE(PRC_EXIBIR_ALERTAS(f.db(), 2, 5, u"S"_s).isEmpty());
}

// Only the listed messages still in the user's bin and viewed are deleted.
TEST(Alertas, EmptyingTheBinDeletesTheListedMessagesOnly)
{
    Fixture f;
    testing::ExecutorServicosFake executor(f.db());
    const int lida = executor.PostaMensagem(1, 5, 1, u"A"_s, u"0"_s, QString(), kAgora);
    const int outraEmpresa = executor.PostaMensagem(2, 5, 1, u"B"_s, u"0"_s, QString(), kAgora);
    const int naoLida = executor.PostaMensagem(1, 5, 1, u"C"_s, u"0"_s, QString(), kAgora);
    for (const int m : {lida, outraEmpresa, naoLida})
        AlteraVisibilidadeAlerta(f.db(), m, u"N"_s);
    MarcaAlertaVisualizado(f.db(), lida, kAgora);
    MarcaAlertaVisualizado(f.db(), outraEmpresa, kAgora);
    // An empty list must delete nothing rather than the whole bin, and a call for user 6 must not
    // reach user 5's message.
    EXPECT_EQ(EsvaziaLixeiraAlertas(f.db(), 5, {}), 0);
    EXPECT_EQ(EsvaziaLixeiraAlertas(f.db(), 6, {lida}), 0);
    // naoLida is listed and in the bin but was not viewed, so only lida goes. outraEmpresa would
    // qualify but isn't listed, and two of the three messages remain.
    EXPECT_EQ(EsvaziaLixeiraAlertas(f.db(), 5, {lida, naoLida}), 1);
    EXPECT_EQ(f.db().scalar(u"SELECT COUNT(*) FROM TSQL_MENSAGENS_USUARIOS WHERE COD_MSG = ?"_s,
                            {outraEmpresa}),
              1);
    EXPECT_EQ(f.contagem(u"TSQL_MENSAGENS_USUARIOS"_s), 2);
}

} // namespace
} // namespace tarvo::salesforce
