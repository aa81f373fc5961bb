/*
 * Checks the administrator's tools on a database with one administrator and one ordinary user: the
 * SQL console, the backup, stored commands, exports, mailing and the web portal's address and log.
 * The tools report trouble in different ways, and the tests fix which one applies: the console
 * returns a state for a refused command but throws when the right is missing, mailing returns a
 * result with a message, and the portal lookup returns an empty address and writes to a daily log.
 * That log lies under the home folder, a setting of the whole process, so its test points the
 * folder to a temporary one first.
 */
#include "admin/admin_schema.h"
#include "admin/apoio_browser.h"
#include "admin/backup_sistema.h"
#include "admin/consulta_gerencial.h"
#include "admin/tarvo_web.h"
#include "admin/tdm_apoio.h"
#include "framework/app/app_schema.h"
#include "framework/core/app_home.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/installation_secrets.h"
#include "framework/testing/fake_smtp_server.h"
#include "framework/testing/test_database.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::admin;
using namespace Qt::StringLiterals;

namespace {

const QString apenasAdministrador =
    u"Esta operação é permitida somente ao administrador do sistema."_s;

// Company 1: user 1 "ANA" holds the administrator right, user 2 "BRUNO" does not.
struct Ferramentas : ::testing::Test {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, registerAdminSchema}};
    db::Database &db = t.db();
    // Company, user code, name, workstation and operating-system user. The console takes the
    // user's right from this origin and copies these values to its log, where the first test reads
    // them back.
    OrigemConsulta ana{1, 1, u"ANA"_s, u"estacao-01"_s, u"ana"_s};
    OrigemConsulta bruno{1, 2, u"BRUNO"_s, u"estacao-02"_s, u"bruno"_s};
    void SetUp() override
    {
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, ATIVO) VALUES"
                " (1, 1, 'ANA', 'S'), (1, 2, 'BRUNO', 'S')"_s);
        // The administrator right is an ordinary menu item: the row here defines it and the row in
        // TUSUARIOS_MENU grants it. User 2 gets no such row, and that is all that sets the two
        // users apart.
        db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO) VALUES"
                " ('Principal', 99, 1, 'Administrador do sistema')"_s);
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM)"
                " VALUES (1, 1, 'Principal', 99, 1)"_s);
    }
    int logs() { return db.scalar(u"SELECT COUNT(*) FROM TLOG_RYQUERY"_s).toInt(); }
    int usuarios() { return db.scalar(u"SELECT COUNT(*) FROM TUSUARIOS"_s).toInt(); }
};

using Estado = ExecucaoConsulta::Estado;

} // namespace

TEST_F(Ferramentas, TheConsoleIsReadOnlyForEveryoneAndLogsWhatTheServerSaw)
{
    // The logs field is the number of log rows a command adds. A refused command adds none, while
    // the query on a missing table adds one although it fails, because it did reach the server.
    const struct {
        const char16_t *comando;
        Estado estado;
        int logs;
    } casos[] = {
        // the column name holds "USE": no longer refused
        {u"SELECT COD_USER FROM TUSUARIOS ORDER BY COD_USER", Estado::Executada, 1},
        {u"DELETE FROM TUSUARIOS", Estado::Recusada, 0},
        {u"delete from tusuarios", Estado::Recusada, 0},
        {u"SELECT 1; DELETE FROM TUSUARIOS", Estado::Recusada, 0},
        {u"SELECT 1; SELECT 2", Estado::Recusada, 0},
        {u"COMMIT", Estado::Recusada, 0},
        {u"SELECT NADA FROM TABELA_QUE_NAO_EXISTE", Estado::Erro, 1},
    };
    // Log rows pile up through the loop, so the count is compared with a running total: 1 after
    // the first case, still 1 after the refusals and 2 at the end.
    int esperados = 0;
    for (const auto &c : casos) {
        const QString comando = QString::fromUtf16(c.comando);
        const ExecucaoConsulta r = ExecutaConsultaGerencial(db, ana, comando);
        EXPECT_EQ(r.estado, c.estado) << comando.toStdString();
        esperados += c.logs;
        EXPECT_EQ(logs(), esperados) << comando.toStdString();
        // The refusal opens with the name from the origin and separates its lines with a bare
        // carriage return.
        if (c.estado == Estado::Recusada) {
            EXPECT_EQ(r.mensagem, u"ANA, não é possível executar o comando solicitado diretamente"
                                  " no banco de dados.\rPor favor, realize o procedimento pelo"
                                  " caminho usual."_s);
        }
    }
    // Both users are still there, so no DELETE ran, whether in capitals, in lower case or behind a
    // harmless first statement.
    EXPECT_EQ(usuarios(), 2);
    // Runs the first query once more, so that its log row is the newest and the descending read
    // below finds it first.
    const ExecucaoConsulta r = ExecutaConsultaGerencial(db, ana, QString::fromUtf16(casos[0].comando));
    ASSERT_EQ(r.linhas.size(), 2);
    EXPECT_EQ(r.linhas.columns, QStringList{u"COD_USER"_s});
    EXPECT_EQ(r.linhas.rows[1][0].toInt(), 2);
    QSqlQuery q = db.exec(u"SELECT COD_EMP, COD_USER, COMANDO, ESTACAO, USUARIO_WIN, DT_HR_EXEC"
                          " FROM TLOG_RYQUERY ORDER BY COD_LOG DESC"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
    EXPECT_EQ(q.value(1).toInt(), 1);
    EXPECT_EQ(q.value(2).toString(), QString::fromUtf16(casos[0].comando));
    EXPECT_EQ(q.value(3).toString(), u"estacao-01"_s);
    EXPECT_EQ(q.value(4).toString(), u"ana"_s);
    EXPECT_TRUE(q.value(5).toDateTime().isValid());
}

TEST_F(Ferramentas, TheConsoleAndTheBackupNeedTheAdministratorRight)
{
    // A try block is used instead of EXPECT_THROW because the message matters too: any other error
    // would not prove that the missing right was the cause.
    try {
        ExecutaConsultaGerencial(db, bruno, u"SELECT 1"_s);
        FAIL() << "ran for a user without the right";
    } catch (const Error &e) {
        EXPECT_EQ(e.message(), apenasAdministrador);
    }
    QTemporaryDir pasta;
    const QString alvo = pasta.filePath(u"copia.bkp"_s);
    // User 2 is refused before anything is created: the target file must not exist, and neither
    // attempt leaves a row in the console log.
    EXPECT_THROW(SP_ERP_BACKUP_DATABASE(db, 1, 2, alvo), Error);
    EXPECT_FALSE(QFile::exists(alvo));
    EXPECT_EQ(logs(), 0);
}

TEST_F(Ferramentas, TheBackupReopensWithTheSameRowCounts)
{
    QTemporaryDir pasta;
    const QString alvo = pasta.filePath(u"copia.bkp"_s);
    const jobs::JobOutcome o = SP_ERP_BACKUP_DATABASE(db, 1, 1, alvo);
    ASSERT_TRUE(o.concluido()) << o.mensagem.toStdString();
    ASSERT_TRUE(QFile::exists(alvo));
    // Only the SQLite backup can be opened directly as a database. On PostgreSQL the test ends
    // after checking the job's outcome and that the file exists.
    if (tarvo::testing::TestDatabase::onPostgres())
        return; // a pg_dump archive, restored with pg_restore
    db::ConnectionSettings copia;
    copia.sqliteFile = alvo;
    // The copy is opened next to the original, so each table can be counted in both and the two
    // numbers compared.
    auto aberta = db::Database::open(copia, u"copia"_s);
    for (const QString &tabela : {u"TUSUARIOS"_s, u"TMENU"_s, u"TUSUARIOS_MENU"_s})
        EXPECT_EQ(aberta->scalar(u"SELECT COUNT(*) FROM "_s + tabela).toInt(),
                  db.scalar(u"SELECT COUNT(*) FROM "_s + tabela).toInt());
}

TEST_F(Ferramentas, TheObjectListComesFromTheDeclaredSchema)
{
    // Takes no database: the list is built from the schema declared in the code, so it does not
    // depend on what the test database holds.
    const db::RowSet objetos = ObjetosDoBanco();
    // The extra parentheses are needed because the preprocessor would take the comma inside the
    // braces as a separator of macro arguments.
    EXPECT_EQ(objetos.columns, (QStringList{u"NAME"_s, u"OBJECT_TYPE"_s}));
    QStringList nomes;
    for (const QVariantList &r : objetos.rows)
        nomes << r[0].toString();
    EXPECT_TRUE(nomes.contains(u"AP_INSSQL"_s));
    EXPECT_TRUE(nomes.contains(u"TUSUARIOS"_s));
    // The second text wins when it is not blank, and is trimmed: of two lines only SELECT 1 runs.
    // When it is blank the first text is used whole, with its outer spaces kept.
    EXPECT_EQ(ComandoDaExecucao(u"SELECT 1\nSELECT 2"_s, u"  SELECT 1 "_s), u"SELECT 1"_s);
    EXPECT_EQ(ComandoDaExecucao(u" SELECT 3 "_s, u"  "_s), u" SELECT 3 "_s);
}

TEST_F(Ferramentas, AStoredCommandRunsReadOnly)
{
    db.exec(u"INSERT INTO AP_INSSQL (NOME_AMIG, INS_SQL) VALUES ('Usuários',"
            " 'SELECT COD_USER, NOME FROM TUSUARIOS ORDER BY COD_USER'),"
            " ('Apagar', 'DELETE FROM TUSUARIOS')"_s);
    Tdm_apoio apoio(db);
    // The names come back sorted: Usuários was inserted first but is listed second.
    EXPECT_EQ(apoio.NomesComandos(), (QStringList{u"Apagar"_s, u"Usuários"_s}));
    EXPECT_EQ(apoio.CarregaComando(u"Usuários"_s).size(), 2);
    // A stored command gets no more freedom than a typed one: the DELETE throws. An unknown name
    // throws as well, instead of giving an empty result that could pass for a query without rows.
    EXPECT_THROW(apoio.CarregaComando(u"Apagar"_s), Error);
    EXPECT_THROW(apoio.CarregaComando(u"Outro"_s), Error);
    EXPECT_EQ(usuarios(), 2);
}

TEST_F(Ferramentas, TheTextExportEndsEachFieldWithASemicolonAndHasNoFinalLineBreak)
{
    db::RowSet r;
    r.columns = {u"COD"_s, u"NOME"_s, u"VALOR"_s, u"DIA"_s};
    // The values cover the formats of the export: 2.5 is written with a decimal comma, 10.0
    // without decimals and the date as day, month and year. A null becomes an empty field that
    // still has its semicolon.
    r.rows << QVariantList{1, u"A;B"_s, 2.5, QDate(2024, 2, 29)}
           << QVariantList{2, QVariant(), 10.0, QVariant()};
    const QStringList titulos{u"Código"_s, u"Nome"_s, u"Valor"_s, u"Dia"_s};
    EXPECT_EQ(TextoExportacaoApoio(titulos, r),
              u"Código;Nome;Valor;Dia;\r\n1;A;B;2,5;29/02/2024;\r\n2;;10;;"_s.toUtf8());
    // With no rows the heading stands alone, without a line break: the break comes before each
    // row, not after each line.
    EXPECT_EQ(TextoExportacaoApoio(titulos, db::RowSet{r.columns, {}}),
              u"Código;Nome;Valor;Dia;"_s.toUtf8());
    QTemporaryDir pasta;
    ExportaPlanilhaApoio(pasta.filePath(u"t.xlsx"_s), titulos, r);
    EXPECT_TRUE(QFile::exists(pasta.filePath(u"t.xlsx"_s)));
}

TEST_F(Ferramentas, TheExportedFileIsMailedInTheUsersName)
{
    // An empty return means the secrets are ready. This comes before the password is sealed
    // further down.
    ASSERT_TRUE(db::prepareInstallationSecrets(db).isEmpty());
    tarvo::testing::FakeSmtpServer smtp;
    QTemporaryDir pasta;
    const QString anexo = pasta.filePath(u"tabela.txt"_s);
    // A real file is exported first, so the mail carries what the export tool wrote.
    ExportaTextoApoio(anexo, {u"A"_s}, db::RowSet{{u"A"_s}, {{1}}});
    EmailApoio email;
    email.destinatario = u"suporte@exemplo.com.br"_s;
    email.anexo = anexo;
    email.remetente = u"DISTRIBUIDORA SUL"_s;
    EmailOptions o;
    // The fake server's own certificate is given as the authority to check against, so the TLS
    // connection can be verified without a public one.
    o.caFile = tarvo::testing::FakeSmtpServer::certificateFile();
    // no account yet
    EnvioApoio e = EnviaEmailApoio(db, 1, 1, email, o);
    // A user without a mail account is an expected case: it comes back as a result with a status
    // and is not thrown.
    EXPECT_FALSE(e.enviado);
    EXPECT_EQ(e.status, u"E-mail não enviado!!"_s);
    // The account is kept in the user's own row. The port is the one the fake server listens on,
    // and the password goes in sealed, the form in which the sender expects to find it.
    db.exec(u"UPDATE TUSUARIOS SET EMAIL_HOST = '127.0.0.1', EMAIL_ENDERECO ="
            " 'vendas@exemplo.com.br', EMAIL_PORTA = ?, EMAIL_CRIPTOGRAFIA = 'TLS', EMAIL_SENHA = ?"
            " WHERE COD_USER = 1"_s,
            {int(smtp.port()), db::sealCredential(db, u"s3nha-secreta"_s)});
    // Copies of a valid mail with one field emptied each. The account exists by now, so the
    // message can only come from that field; a single space counts as no recipient.
    EmailApoio semDestino = email;
    semDestino.destinatario = u" "_s;
    EXPECT_EQ(EnviaEmailApoio(db, 1, 1, semDestino, o).mensagem,
              u"Informe o email do destinatário."_s);
    EmailApoio semAnexo = email;
    semAnexo.anexo.clear();
    EXPECT_EQ(EnviaEmailApoio(db, 1, 1, semAnexo, o).mensagem,
              u"Informe o arquivo, para anexar ao email."_s);
    e = EnviaEmailApoio(db, 1, 1, email, o);
    ASSERT_TRUE(e.enviado) << e.mensagem.toStdString();
    EXPECT_EQ(e.mensagem, u"E-mail enviado com sucesso!"_s);
    // Exactly one message arrived, so the three failed attempts sent nothing.
    const auto mails = smtp.messages();
    ASSERT_EQ(mails.size(), 1);
    EXPECT_EQ(mails[0].recipients, QStringList{u"suporte@exemplo.com.br"_s});
    EXPECT_TRUE(mails[0].data.contains("Envio de Tabela"));
    EXPECT_TRUE(mails[0].data.contains("tabela.txt"));
}

TEST(TarvoWeb, ThePageAddressCarriesUserRoutineAndRunNumber)
{
    // The arguments come in another order than in the address: module 3, routine 12, base address,
    // user 7, run number 42. In the result the user comes first, and the parts are separated by
    // semicolons.
    EXPECT_EQ(MontaUrlTarvoWeb(3, 12, u"http://127.0.0.1:8080/p"_s, 7, 42),
              u"http://127.0.0.1:8080/p?Token=coduser=7;modulo=3;rotina=12;randomid=42"_s);
    // The number lies between 0 and 999998 and stays the same on later calls in the same process,
    // so pages opened in one run share it.
    const int n = NumeroExecucaoTarvoWeb();
    EXPECT_GE(n, 0);
    EXPECT_LE(n, 999998);
    EXPECT_EQ(NumeroExecucaoTarvoWeb(), n);
}

TEST_F(Ferramentas, TheCompanysPortalAddressAndAFailingQueryInTheDailyLog)
{
    QTemporaryDir casa;
    // Must come before the first lookup, since the log file's path is built from the home folder.
    setHomeFolder(casa.path());
    EXPECT_EQ(ObtemUrlTarvoWeb(db, 1), QString());
    db.exec(u"INSERT INTO TCONFIG_WEB (COD_EMP, URL_TARVOWEB) VALUES (1, ' https://portal.example/p ')"_s);
    // The blanks around the stored address are removed. Company 2 has no row and gets an empty
    // address, not that of company 1.
    EXPECT_EQ(ObtemUrlTarvoWeb(db, 1), u"https://portal.example/p"_s);
    EXPECT_EQ(ObtemUrlTarvoWeb(db, 2), QString());
    // A company without an address is not an error: up to here nothing was logged and the file
    // does not exist.
    EXPECT_FALSE(QFile::exists(ArquivoLogTarvoWeb(QDate::currentDate())));

    // Without its table the query fails: two errors of the day share the file.
    tarvo::testing::TestDatabase semTabela{app::registerAppSchema};
    // This database has only the application schema, so the query hits a missing table. The caller
    // still gets just an empty string; the error goes to the log.
    EXPECT_EQ(ObtemUrlTarvoWeb(semTabela.db(), 1), QString());
    GravaLogTarvoWeb(u"segundo"_s, QDateTime(QDate::currentDate(), QTime(23, 59, 58)));
    // The path is spelled out here to fix the folder and the name format: the file of 1 March 2024
    // would be log01-03-2024.txt.
    QFile log(homePath(u"logs_tarvoweb/log"_s + QDate::currentDate().toString(u"dd-MM-yyyy"_s) +
                       u".txt"_s));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QStringList linhas = QString::fromUtf8(log.readAll()).split(u'\n', Qt::SkipEmptyParts);
    // The failed query writes at least two lines, a heading and the original message, which may
    // itself span several. The entry written by hand is therefore looked for at the end and not at
    // a fixed position.
    ASSERT_GE(linhas.size(), 3);
    EXPECT_TRUE(linhas[0].contains(u":ERRO ao consultar URL para uso TarvoWEB!"_s))
        << linhas[0].toStdString();
    EXPECT_TRUE(linhas[1].startsWith(u"Msg.Original: "_s));
    EXPECT_EQ(linhas.last(), u"23:59:58:segundo"_s);
    // The day after starts a file of its own.
    GravaLogTarvoWeb(u"outro dia"_s, QDateTime(QDate::currentDate().addDays(1), QTime(0, 0, 1)));
    EXPECT_TRUE(QFile::exists(ArquivoLogTarvoWeb(QDate::currentDate().addDays(1))));
}
