/*
 * Exercises the audit trail and the step logs against a test database and temporary home folders.
 * The audit tests edit one CX_PORTADOR row, take its image before and after Post, hand both to
 * GravaLogTabela and read back what reached TLOG_CADASTRO and TMESTREENTRADASAIDA. The log tests
 * call the writers and compare file names, file bytes and message boxes. ScriptedMessages stands
 * in for the boxes, so it has to exist before the call that shows them.
 */
#include "framework/app/app_schema.h"
#include "framework/app/audit_log.h"
#include "framework/app/step_log.h"
#include "framework/core/app_home.h"
#include "framework/core/environment.h"
#include "framework/core/errors.h"
#include "framework/core/text_scrambler.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/transaction.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::app;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

// Decodes the literal as UTF-8, which the accented texts compared below depend on.
QString s(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// A bearer register with a password column and a long note.
struct AuditDb {
    // Members are built in the order declared: db refers to the database inside t, and portador
    // works on db, so t must stay first. They are destroyed in reverse, the dataset before its
    // database.
    TestDatabase t{{registerAppSchema},
                   s("CREATE TABLE CX_PORTADOR (COD_EMP INTEGER NOT NULL, COD_PORT INTEGER NOT "
                     "NULL, DESCRICAO VARCHAR(40), TAXA NUMERIC(15,4), DT_CADASTRO DATE, "
                     "SENHA VARCHAR(255), EMAIL_SENHA VARCHAR(250), TOKEN_API VARCHAR(60), "
                     "OBS TEXT, PRIMARY KEY (COD_EMP, COD_PORT))")};
    db::Database &db = t.db();
    db::Dataset portador{db};

    AuditDb()
    {
        registerAuditRoutines();
        // The password, e-mail password and token hold recognisable texts, so a leak into an image
        // would show. OBS starts as NULL to cover an old value that is empty.
        db.exec(s("INSERT INTO CX_PORTADOR (COD_EMP, COD_PORT, DESCRICAO, TAXA, DT_CADASTRO,"
                  " SENHA, EMAIL_SENHA, TOKEN_API, OBS) VALUES (1, 10, 'Banco Antigo', 1.5,"
                  " ?, 'hash-da-senha', 'senha-do-email', 'tk-123', NULL)"),
                {QDate(2024, 12, 31)});
        portador.setSql(s("SELECT * FROM CX_PORTADOR WHERE COD_EMP = 1"));
        portador.setUpdateTable(s("CX_PORTADOR"));
        portador.Open();
    }

    QString image(const char *mode) const
    {
        // The text starts filled, so an empty result proves that MontaImagemRegistro clears its
        // output even when it has nothing to write.
        QString text = s("não limpo");
        MontaImagemRegistro(portador, s(mode), text);
        return text;
    }

    int count(const char *table)
    {
        // The table name is joined into the SQL, not bound, so pass only fixed names from the
        // tests.
        return db.scalar(s("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toInt();
    }
};

// A whole second, because the audit summary and the PDATA text carry no milliseconds and the reads
// below compare for exact equality.
const QDateTime when(QDate(2025, 3, 4), QTime(15, 6, 7));

} // namespace

TEST(AuditImages, ChangedFieldsWithOldValuesAndAllFieldsWithoutSecrets)
{
    AuditDb f;
    // Marked in lower case while the column is TOKEN_API, so its absence from the images also
    // shows that case is ignored.
    marcaColunaSecreta(s("token_api"));
    f.portador.Edit();
    f.portador.FieldByName(s("DESCRICAO")).SetValue(s("Banco Novo"));
    f.portador.FieldByName(s("TAXA")).SetValue(2.25);
    f.portador.FieldByName(s("SENHA")).SetValue(s("outro-hash"));
    f.portador.FieldByName(s("OBS")).SetValue(s("nota"));
    // Taken while the edit is open, when old and new values can still be told apart. SENHA was
    // changed too but is left out; TAXA 1.5 is written with a decimal comma, and the old NULL of
    // OBS gives nothing after the colon.
    EXPECT_EQ(f.image("OV"), s("DESCRICAO: Banco Antigo|TAXA: 1,5|OBS: |"));
    f.portador.Post();
    // After Post, "VA" lists changed and unchanged fields in table order with their new values.
    // The three secret columns are missing, and the date reads day/month/year.
    EXPECT_EQ(f.image("VA"), s("COD_EMP: 1|COD_PORT: 10|DESCRICAO: Banco Novo|TAXA: 2,25|"
                               "DT_CADASTRO: 31/12/2024|OBS: nota|"));
    // These names are not columns of the test table and were not marked here, so they must be
    // recognised by colunaSecreta itself, in either case.
    EXPECT_TRUE(colunaSecreta(s("senha_controle_ry")));
    for (const char *column :
         {"SENHA_CERTIFICADO_DIGITAL", "senha_alteracoes", "ID_AUTENTICACAO_CLI"})
        EXPECT_TRUE(colunaSecreta(s(column))) << column;
}

TEST(AuditImages, NoChangeLowerCaseAndUnknownModesGiveEmptyImages)
{
    AuditDb f;
    f.portador.Edit();
    // An open edit with no field changed has no old values to report.
    EXPECT_EQ(f.image("OV"), QString());
    // A real change is made first, so the empty images below come from the mode text and not from
    // an unchanged record.
    f.portador.FieldByName(s("DESCRICAO")).SetValue(s("Outro"));
    for (const char *mode : {"ov", "va", "XX", ""})
        EXPECT_EQ(f.image(mode), QString()) << mode;
}

TEST(AuditTrail, AnEditIsRecordedWithBothImagesAndTheScrambledSummary)
{
    AuditDb f;
    f.portador.Edit();
    f.portador.FieldByName(s("DESCRICAO")).SetValue(s("Banco Novo"));
    QString before;
    // The order matters: the "OV" image is taken before Post and the "VA" image after it.
    MontaImagemRegistro(f.portador, s("OV"), before);
    f.portador.Post();
    QString after;
    MontaImagemRegistro(f.portador, s("VA"), after);

    GravaLogTabela(f.db, s("UF_frmPortador"), s("CX_PORTADOR"), s("ANA"), s("SALVAR"), when, before,
                   after);

    QSqlQuery q = f.db.exec(s("SELECT ROTINA, TABELA, USUARIO, ESTACAO, DATA_HORA, ACAO,"
                              " FLASH_ANTERIOR, FLASH_ATUAL, REGISTRO FROM TLOG_CADASTRO"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), s("UF_frmPortador"));
    EXPECT_EQ(q.value(1).toString(), s("CX_PORTADOR"));
    EXPECT_EQ(q.value(2).toString(), s("ANA"));
    EXPECT_EQ(q.value(3).toString(), NomeComputador());
    EXPECT_EQ(db::toDateTime(q.value(4)), when);
    EXPECT_EQ(q.value(5).toString(), s("SALVAR"));
    EXPECT_EQ(q.value(6).toString(), s("DESCRICAO: Banco Antigo|"));
    EXPECT_EQ(q.value(7).toString(), after);
    EXPECT_TRUE(after.contains(s("DESCRICAO: Banco Novo|")));
    // The summary is routine, table, user and time joined by "|". It must not be stored as plain
    // text, yet "D" with the same key must give it back exactly.
    const QString summary = s("UF_frmPortador|CX_PORTADOR|ANA|2025-03-04 15:06:07");
    const QString scrambled = q.value(8).toString();
    EXPECT_NE(scrambled, summary);
    EXPECT_EQ(CriptografaTexto(scrambled, s("D"), chaveResumoAuditoria()), summary);
    // Gathered before the next q.next(), which moves off the row and leaves its values unreadable.
    // That call then proves a single audit row was written.
    const QString stored = q.value(6).toString() + q.value(7).toString();
    EXPECT_FALSE(q.next());

    // The second table receives the very same scrambled text, so the two records can be matched.
    EXPECT_EQ(f.db.scalar(s("SELECT REGISTRO FROM TMESTREENTRADASAIDA")).toString(), scrambled);
    EXPECT_EQ(f.count("TMESTREENTRADASAIDA"), 1);
    // "SENHA" is searched for as well as the stored values, so neither the column names nor their
    // contents may appear in the images.
    for (const char *secret : {"SENHA", "hash-da-senha", "senha-do-email"})
        EXPECT_FALSE(stored.contains(s(secret))) << secret;
}

TEST(AuditTrail, LongImagesAreKeptWhole)
{
    AuditDb f;
    // The "fim" at the end is the marker: if the image were cut at any length, the endsWith check
    // below would miss it.
    const QString note = QString(20000, QLatin1Char('x')) + s("fim");
    f.portador.Edit();
    f.portador.FieldByName(s("OBS")).SetValue(note);
    f.portador.Post();
    QString after;
    MontaImagemRegistro(f.portador, s("VA"), after);
    ASSERT_GT(after.size(), 16000);
    // One character more than the 8000-character first parts used in the next test, so the before
    // image is also checked past that length.
    const QString before = QString(8001, QLatin1Char('b'));

    GravaLogTabela(f.db, s("UF_frmPortador"), s("CX_PORTADOR"), s("ANA"), s("SALVAR"), when, before,
                   after);

    QSqlQuery q = f.db.exec(s("SELECT FLASH_ANTERIOR, FLASH_ATUAL FROM TLOG_CADASTRO"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), before);
    EXPECT_EQ(q.value(1).toString(), after);
    EXPECT_TRUE(q.value(1).toString().endsWith(s("fim|")));
}

TEST(AuditTrail, TheRoutineJoinsEachImagesTwoParts)
{
    AuditDb f;
    // Calls the routine directly with parts already split, so the joining is tested apart from
    // GravaLogTabela. The last part has 9000 characters, more than the first part beside it, and
    // must still be kept whole.
    PRC_ERP_INSERE_LOG_CADASTRO(f.db, {.PROTINA = s("R"),
                                       .PTABELA = s("T"),
                                       .PUSUARIO = s("U"),
                                       .PESTACAO = s("E"),
                                       .PDATA = s("2025-03-04 15:06:07"),
                                       .PACAO = s("EXCLUIR"),
                                       .PFLASH_REG_1_ANT = QString(8000, QLatin1Char('a')),
                                       .PFLASH_REG_2_ANT = s("b"),
                                       .PFLASH_REG_1_ATUAL = QString(8000, QLatin1Char('c')),
                                       .PFLASH_REG_2_ATUAL = QString(9000, QLatin1Char('d')),
                                       .PREGISTRO = s("Z")});
    QSqlQuery q = f.db.exec(s("SELECT FLASH_ANTERIOR, FLASH_ATUAL, DATA_HORA, ACAO FROM TLOG_CADASTRO"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QString(8000, QLatin1Char('a')) + s("b"));
    EXPECT_EQ(q.value(1).toString(), QString(8000, QLatin1Char('c')) + QString(9000, QLatin1Char('d')));
    EXPECT_EQ(db::toDateTime(q.value(2)), when);
    EXPECT_EQ(q.value(3).toString(), s("EXCLUIR"));
    f.db.exec(s("DELETE FROM TLOG_CADASTRO"));
    // A day/month/year date is refused with Error, while the year-month-day text with a time used
    // above is accepted.
    EXPECT_THROW(PRC_ERP_INSERE_LOG_CADASTRO(f.db, {.PDATA = s("04/03/2025")}), Error);

    GravaLogTabela(f.db, s("R"), s("T"), s("U"), s("SALVAR"), when, QString(), s("X: 1|"));
    // COALESCE lets the row count whether the empty before image was stored as NULL or as an empty
    // text.
    EXPECT_EQ(f.db.scalar(s("SELECT COUNT(*) FROM TLOG_CADASTRO WHERE ACAO = 'SALVAR'"
                            " AND COALESCE(FLASH_ANTERIOR, '') = ''"))
                  .toInt(),
              1); // an empty before image is still recorded
}

TEST(AuditTrail, AFailedProcedureIsReportedAndWritesNoSummary)
{
    AuditDb f;
    // With its table gone, the audit insert is bound to fail, which drives GravaLogTabela into its
    // error path.
    f.db.exec(s("DROP TABLE TLOG_CADASTRO"));
    ScriptedMessages boxes;
    {
        // Inside the caller's transaction, which goes on and commits its own change.
        db::Transaction tx(f.db);
        f.db.exec(s("UPDATE CX_PORTADOR SET DESCRICAO = 'Salvo' WHERE COD_PORT = 10"));
        // Placed between two updates on purpose: the failure must neither throw nor undo the first
        // change, and the second must still run and commit. Both values are checked after the
        // block.
        GravaLogTabela(f.db, s("UF_frmPortador"), s("CX_PORTADOR"), s("ANA"), s("SALVAR"), when,
                       QString(), s("A: 1|"));
        f.db.exec(s("UPDATE CX_PORTADOR SET TAXA = 9 WHERE COD_PORT = 10"));
        tx.commit();
    }
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_TRUE(
        boxes.last().text.startsWith(s("Erro ao gravar LOG da tabela: CX_PORTADOR. Msg Orig.: ")))
        << boxes.last().text.toStdString();
    // The fixed opening with this table name is 54 characters long, so a text over 60 shows that
    // the original error message was added after it.
    EXPECT_GT(boxes.last().text.size(), 60);
    EXPECT_EQ(boxes.last().icon, MessageIcon::Error);
    // The summary is written only when the audit row was, so the failed call leaves this table
    // empty.
    EXPECT_EQ(f.count("TMESTREENTRADASAIDA"), 0);
    EXPECT_EQ(f.db.scalar(s("SELECT DESCRICAO FROM CX_PORTADOR")).toString(), s("Salvo"));
    EXPECT_EQ(f.db.scalar(s("SELECT TAXA FROM CX_PORTADOR")).toInt(), 9);

    // Outside a transaction too.
    GravaLogTabela(f.db, s("UF_frmPortador"), s("CX_PORTADOR"), s("ANA"), s("EXCLUIR"), when,
                   QString(), s("A: 1|"));
    // The count runs on from the first call: one box from inside the transaction and one from
    // outside it.
    EXPECT_EQ(boxes.count(), 2);
    EXPECT_EQ(f.count("TMESTREENTRADASAIDA"), 0);
}

namespace {

// Each test writes its log files into a home folder of its own.
class StepLog : public ::testing::Test {
protected:
    QTemporaryDir home;
    // Read while the fixture is being built, before SetUp points the home elsewhere. TearDown puts
    // it back before the temporary folder is removed, so later tests do not inherit a deleted
    // home.
    QString previousHome = homeFolder();
    void SetUp() override { setHomeFolder(home.path()); }
    void TearDown() override { setHomeFolder(previousHome); }

    static QStringList files(const char *folder)
    {
        // A folder that does not exist gives an empty list, so the size checks fail cleanly in
        // that case.
        return QDir(homePath(QLatin1String(folder))).entryList(QDir::Files, QDir::Name);
    }
    static QString read(const char *folder, const QString &name)
    {
        QFile file(QDir(homePath(QLatin1String(folder))).filePath(name));
        // A file that cannot be opened gives an empty text, which then fails the comparison in the
        // test.
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
};

} // namespace

TEST_F(StepLog, OneFilePerStep)
{
    GravaLogDesempenho(s("GRAVAR PEDIDO"), s("ANA"), s("INICIO"));
    GravaLogDesempenho(s("GRAVAR PEDIDO"), s("ANA"), s("RECALCULO_VR_PEDIDO"));
    const QStringList names = files("Logs_Desempenho");
    ASSERT_EQ(names.size(), 2);
    // The stamp is six two-digit groups and three digits of milliseconds. The computer name is
    // escaped because it may hold characters with a meaning in a pattern.
    const QRegularExpression name(s("^Log_%1_\\d\\d_\\d\\d_\\d\\d_\\d\\d_\\d\\d_\\d\\d_\\d{3}_("
                                    "INICIO|RECALCULO_VR_PEDIDO)\\.txt$")
                                      .arg(QRegularExpression::escape(NomeComputador())));
    for (const QString &n : names)
        EXPECT_TRUE(name.match(n).hasMatch()) << n.toStdString();
    // Picked by its ending, since both files may carry the same stamp; value(0) gives an empty
    // name instead of failing when nothing matches.
    const QString inicio = names.filter(s("_INICIO.txt")).value(0);
    EXPECT_EQ(read("Logs_Desempenho", inicio),
              QString(108, QLatin1Char('*')) + s("\n*** USUÁRIO   : ANA\n*** ESTAÇÃO   : ") +
                  NomeComputador() +
                  s("\n*** ROTINA    : GRAVAR PEDIDO\n*** DETALHES  : INICIO\n"));
}

TEST_F(StepLog, AnUnwritableFolderReachesTheCaller)
{
    // A plain file takes the folder's name, so mkpath cannot create it and writeLines throws. This
    // works without changing any permissions.
    QFile blocker(homePath(s("Logs_Desempenho")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
    blocker.close();
    EXPECT_THROW(GravaLogDesempenho(s("GRAVAR PEDIDO"), s("ANA"), s("INICIO")), Error);
}

TEST_F(StepLog, SwitchedOnPerRoutine)
{
    TestDatabase t({registerAppSchema});
    // Covers an active, an inactive and a NULL setting; "SEM LINHA" is left without a row. The
    // apostrophe in O'BRIEN is doubled only in this SQL text, while the call passes it plain
    // because the routine name is bound.
    t.db().exec(s("INSERT INTO TDESEMPENHO (ROTINA, ATIVO) VALUES ('GRAVAR PEDIDO', 'S'),"
                  " ('UF_PEDIDO', 'N'), ('SEM ATIVO', NULL), ('O''BRIEN', 'S')"));
    const struct {
        const char *routine;
        const char *expected;
    } cases[] = {{"GRAVAR PEDIDO", "S"},
                 {"UF_PEDIDO", "N"},
                 {"SEM ATIVO", "N"},
                 {"SEM LINHA", "N"},
                 {"O'BRIEN", "S"}};
    for (const auto &c : cases)
        EXPECT_EQ(LogDesempenhoAtivo(s(c.routine), t.db()), s(c.expected)) << c.routine;
}

TEST_F(StepLog, BatchLogWritesTheFileThenShowsTwoBoxes)
{
    ScriptedMessages boxes;
    GravaLogCodeBar(s("Código 789 não encontrado"), s("L42"), s("ANA"));
    const QStringList names = files("Logs_CodeBar");
    ASSERT_EQ(names.size(), 1);
    // The key here is the batch, and the stamp has six groups without milliseconds, unlike the
    // step trace.
    EXPECT_TRUE(QRegularExpression(s("^Log_L42_\\d\\d_\\d\\d_\\d\\d_\\d\\d_\\d\\d_\\d\\d\\.txt$"))
                    .match(names[0])
                    .hasMatch())
        << names[0].toStdString();
    EXPECT_EQ(read("Logs_CodeBar", names[0]),
              QString(108, QLatin1Char('*')) + s("\n*** USUÁRIO   : ANA\n*** LOTE      : L42\n"
                                                 "*** MENSAGEM  : Código 789 não encontrado\n"));
    // The order counts: the caller's own message comes first and the closing text second, each in
    // its own box.
    EXPECT_EQ(boxes.texts(), QStringList({s("Código 789 não encontrado"),
                                          s("Sua ação não foi executada. Tente novamente ... !\r"
                                            "O lote não foi finalizado!\r"
                                            "Um arquivo com a mensagem foi salvo no disco!")}));
    EXPECT_EQ(boxes.captions(), QStringList({s("Aviso do Sistema"), s("Aviso do Sistema")}));
    EXPECT_EQ(boxes.last().icon, MessageIcon::Error);
}

// The handheld capture's run logs: a folder of the installation, one level created, the name
// stamped by the moment given, the file put in place whole.
TEST_F(StepLog, RunLogsAreWrittenWholeUnderTheirStampedName)
{
    const QString pasta = home.path() + s("/LogsCaptura");
    const QDateTime quando(QDate(2026, 3, 7), QTime(9, 5, 3));
    // GravaLogExecucao adds no heading of its own, so the asterisks and the version line are
    // passed as ordinary lines.
    const QStringList linhas{LinhaAsteriscosLog(), LinhaVersaoLog(), s("PDA CAPTURA : 001")};
    const QString caminho = GravaLogExecucao(pasta, s("Log_Captura"), linhas, quando);
    // 7 March 2026 at 09:05:03 becomes 07_03_26_09_05_03. The prefix is joined to it directly, so
    // a caller who wants a separator must end the prefix with one.
    EXPECT_EQ(caminho, pasta + s("/Log_Captura07_03_26_09_05_03.txt"));
    QFile file(caminho);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()),
              QString(108, QLatin1Char('*')) + s("\nVERSÃO VEDAROZUDU         : ") +
                  VersaoExecutavel() + s("\nPDA CAPTURA : 001\n"));
    // Closed so that the same QFile can be opened again below and read the replaced contents.
    file.close();

    // Again at the same second: the file is replaced, and no temporary file stays beside it.
    GravaLogExecucao(pasta, s("Log_Captura"), {s("outra")}, quando);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("outra\n"));
    // Hidden files are listed as well, so a leftover temporary file with a hidden name would also
    // break the match.
    EXPECT_EQ(QDir(pasta).entryList(QDir::Files | QDir::Hidden),
              QStringList{s("Log_Captura07_03_26_09_05_03.txt")});

    // One level only: a folder whose parent is missing is a wrong setting.
    EXPECT_THROW(GravaLogExecucao(home.path() + s("/falta/LogsCorte"), s("Log_Corte_Item_1_"),
                                  {s("x")}, quando),
                 Error);
    // The refused call must not have made the missing parent on its way to the error.
    EXPECT_FALSE(QDir(home.path() + s("/falta")).exists());
}
