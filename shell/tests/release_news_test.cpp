#include "framework/core/app_home.h"
#include "framework/core/errors.h"
#include "framework/core/secret_store.h"
#include "framework/core/text_scrambler.h"
#include "framework/db/installation_secrets.h"
#include "shell/release_news.h"
#include "shell/release_news_source.h"
#include "shell/tests/kelm_fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

namespace tarvo::shell::testing {
namespace {

// A small copy of the tracker's tables in an SQLite file. Project 100 is the system itself,
// 200 the retail point of sale; this installation is "INST-7".
class FakeTracker {
public:
    FakeTracker()
    {
        path_ = dir_.filePath(u"tracker.db"_s);
        run({u"CREATE TABLE versions (id INTEGER PRIMARY KEY, project_id INTEGER, name TEXT, "
             "effective_date TEXT, status TEXT)"_s,
             u"CREATE TABLE issues (id INTEGER PRIMARY KEY, project_id INTEGER, "
             "fixed_version_id INTEGER, tracker_id INTEGER, status_id INTEGER, subject TEXT)"_s,
             u"CREATE TABLE custom_values (id INTEGER PRIMARY KEY, customized_type TEXT, "
             "customized_id INTEGER, custom_field_id INTEGER, value TEXT)"_s});
    }

    QString path() const { return path_; }

    void version(int id, int project, const QString &name, const QString &date,
                 const QString &status = u"closed"_s)
    {
        run({u"INSERT INTO versions VALUES (%1, %2, '%3', '%4', '%5')"_s.arg(id).arg(project).arg(
            name, date, status)});
    }

    // A task with its description, path, module and sub-module; requesters for tracker 3.
    void task(int id, int version, int tracker, const QString &subject, int status = 5,
              const QString &link = QString(), const QString &requesters = QString(),
              const QString &module = u"Vendas"_s)
    {
        QStringList sql{u"INSERT INTO issues VALUES (%1, 0, %2, %3, %4, '%5')"_s.arg(id)
                            .arg(version)
                            .arg(tracker)
                            .arg(status)
                            .arg(subject)};
        const auto field = [&](int f, const QString &value) {
            sql << u"INSERT INTO custom_values (customized_type, customized_id, custom_field_id, "
                   "value) VALUES ('Issue', %1, %2, '%3')"_s.arg(id)
                       .arg(f)
                       .arg(value);
        };
        field(6, u"Vendas > Pedidos"_s);
        field(9, u"Descrição de "_s + subject);
        field(7, module);
        field(8, u"Pedidos"_s);
        if (!link.isEmpty())
            field(11, link);
        if (!requesters.isEmpty())
            field(10, requesters);
        run(sql);
    }

private:
    void run(const QStringList &statements)
    {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"fake-tracker"_s);
            db.setDatabaseName(path_);
            ASSERT_TRUE(db.open());
            for (const QString &sql : statements) {
                QSqlQuery q(db);
                ASSERT_TRUE(q.exec(sql)) << sql.toStdString();
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(u"fake-tracker"_s);
    }

    QTemporaryDir dir_;
    QString path_;
};

// A tracker that cannot be reached.
class UnreachableSource final : public ReleaseNewsSource {
public:
    void connect(const TrackerConnection &) override
    {
        throw tarvo::Error(
            u"Can't connect to MySQL server on 'tracker.example' as 'leitor' (111)"_s);
    }
    void disconnect() override {}
    QList<TrackerVersion> versions(const TrackerFilter &) override
    {
        return fail<TrackerVersion>();
    }
    QList<TrackerTask> tasks(const TrackerFilter &) override { return fail<TrackerTask>(); }
    QList<TrackerValue> modules(const TrackerFilter &) override { return fail<TrackerValue>(); }
    QList<TrackerValue> subModules(const TrackerFilter &) override { return fail<TrackerValue>(); }

private:
    template <typename T> QList<T> fail()
    {
        throw tarvo::Error(u"Sem conexão com o servidor de novidades."_s);
        return {};
    }
};

class ReleaseNewsTest : public KelmTest {
protected:
    FakeTracker tracker;
    QTemporaryDir home;
    QString previousHome = homeFolder();
    ReleaseNewsContext context{1, u"ANA"_s, u"MAKER-1"_s};

    ReleaseNewsTest()
    {
        setHomeFolder(home.path());
        seed();
        login(1, 1);
        db.exec(u"INSERT INTO TSISTEMAS (COD_EMP, COD_SISTEMA, DESCRICAO, COD_SISTEMA_EXTERNO) "
                "VALUES (1, 1, 'Tarvo', 100), (1, 9, 'Zorbel', 200), (1, 10, 'ROROzovir', NULL), "
                "(2, 1, 'Tarvo', 100)"_s);
        db.exec(u"INSERT INTO PDAS_CONFIG (COD_EMP, ID_AUTENTICACAO_CLI) VALUES (1, 'INST-7')"_s);
        configureTracker(tracker.path());
        db.exec(u"INSERT INTO TCONTROLE_NOVIDADES (ID, DATAHORA, ATUALIZACAO_TOTAL) "
                "VALUES (1, ?, 'N')"_s,
                {QDateTime(QDate(2025, 3, 9), QTime(8, 0))});
        setDay(QDate(2025, 3, 10));

        // Project 100: 5.1 and 5.2 released, 5.3 still open; a task requested by another
        // installation, one by this one, an unfinished one and one without a description.
        tracker.version(1, 100, u"5.1"_s, u"2025-01-15"_s);
        tracker.version(2, 100, u"5.2"_s, u"2025-02-20"_s);
        tracker.version(3, 100, u"5.3"_s, u"2025-03-30"_s, u"open"_s);
        tracker.version(4, 100, u"5.0.9"_s, u"2024-12-01"_s);
        tracker.task(11, 1, 2, u"Nova tela de pedidos"_s, 5, u"https://videos.example/11"_s);
        tracker.task(12, 2, 2, u"Filtro por vendedor"_s, 5, QString(), QString(), u"Estoque"_s);
        tracker.task(13, 2, 3, u"Pedido da INST-7"_s, 5, QString(), u"INST-3;INST-7"_s);
        tracker.task(14, 2, 3, u"Pedido de outra"_s, 5, QString(), u"INST-3"_s);
        tracker.task(15, 2, 2, u"Ainda em teste"_s, 3);
        tracker.task(16, 3, 2, u"Versão aberta"_s);
        tracker.task(17, 4, 3, u"Só de outra instalação"_s, 5, QString(), u"INST-9"_s);
        // Project 200: one released version.
        tracker.version(5, 200, u"2.0"_s, u"2025-02-01"_s);
        tracker.task(21, 5, 2, u"Frente de caixa"_s);
    }
    ~ReleaseNewsTest() override { setHomeFolder(previousHome); }

    void configureTracker(const QString &database)
    {
        db.exec(u"DELETE FROM TCONEXOES_CORVANE"_s);
        db.exec(u"INSERT INTO TCONEXOES_CORVANE (ID, HOST_ALTERACOES, DATABASE_ALTERACOES, "
                "USUARIO_ALTERACOES, SENHA_ALTERACOES) VALUES (1, ?, ?, ?, ?)"_s,
                {CriptografaTexto(u"tracker.example"_s, u"E"_s), CriptografaTexto(database, u"E"_s),
                 CriptografaTexto(u"leitor"_s, u"E"_s),
                 CriptografaTexto(u"s3nh@Secreta"_s, u"E"_s)});
    }

    void setDay(const QDate &day) { db.setFixedClock(QDateTime(day, QTime(9, 30))); }

    ReleaseNewsOutcome import()
    {
        auto source = makeTrackerSource(u"QSQLITE"_s);
        return ImportaNovidades(db, *source, context);
    }

    QStringList column(const QString &sql, const QVariantList &params = {})
    {
        QSqlQuery q = db.exec(sql, params);
        QStringList out;
        while (q.next())
            out << q.value(0).toString();
        return out;
    }

    QString logs()
    {
        QString all;
        const QDir dir(releaseNewsLogFolder());
        for (const QString &name : dir.entryList(QDir::Files)) {
            QFile file(dir.filePath(name));
            EXPECT_TRUE(file.open(QIODevice::ReadOnly));
            all += QString::fromUtf8(file.readAll());
        }
        return all;
    }
};

TEST_F(ReleaseNewsTest, ImportsTheFinishedTasksOfReleasedVersionsForThisInstallation)
{
    ASSERT_EQ(import(), ReleaseNewsOutcome::Imported) << logs().toStdString();

    EXPECT_EQ(column(u"SELECT PRODUTO || ':' || VERSAO FROM TNOVIDADES_VERSOES WHERE COD_EMP = 1 "
                     "ORDER BY PRODUTO, DATA_LIBERACAO"_s),
              (QStringList{u"1:5.1"_s, u"1:5.2"_s, u"9:2.0"_s}));
    EXPECT_EQ(column(u"SELECT ID || ':' || SOLICITANTE || ':' || TITULO FROM TNOVIDADES_TAREFAS "
                     "ORDER BY ID"_s),
              (QStringList{u"11:N:Nova tela de pedidos"_s, u"12:N:Filtro por vendedor"_s,
                           u"13:S:Pedido da INST-7"_s, u"21:N:Frente de caixa"_s}));
    EXPECT_EQ(column(u"SELECT ID FROM TNOVIDADES_TAREFAS WHERE LINK_AUX IS NULL ORDER BY ID"_s),
              (QStringList{u"12"_s, u"13"_s, u"21"_s}));
    EXPECT_EQ(db.scalar(u"SELECT CAMINHO FROM TNOVIDADES_TAREFAS WHERE ID = 11"_s).toString(),
              u"Vendas > Pedidos"_s);
    EXPECT_EQ(column(u"SELECT ID_TAREFA || ':' || DESCRICAO FROM TNOVIDADES_TAREFAS_MODULOS "
                     "ORDER BY ID_TAREFA"_s),
              (QStringList{u"11:Vendas"_s, u"12:Estoque"_s, u"13:Vendas"_s, u"21:Vendas"_s}));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TNOVIDADES_TAREFAS_SUBMODULOS"_s), 4);
    // Only the current company's products are imported.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TNOVIDADES_VERSOES WHERE COD_EMP = 2"_s), 0);
    EXPECT_EQ(db::toDate(db.scalar(u"SELECT DATAHORA FROM TCONTROLE_NOVIDADES"_s)),
              QDate(2025, 3, 10));
    EXPECT_TRUE(logs().isEmpty());
}

// The tracker password an older version only scrambled is sealed by the secret store at the
// first import, and read from there the next day.
TEST_F(ReleaseNewsTest, TheTrackerPasswordIsSealedAtTheFirstImport)
{
    const auto stored = [&] {
        return db.scalar(u"SELECT SENHA_ALTERACOES FROM TCONEXOES_CORVANE WHERE ID = 1"_s)
            .toString();
    };
    ASSERT_EQ(import(), ReleaseNewsOutcome::Imported) << logs().toStdString();
    const QString sealed = stored();
    EXPECT_TRUE(SecretStore::isSealed(sealed)) << sealed.toStdString();
    EXPECT_NE(sealed, CriptografaTexto(u"s3nh@Secreta"_s, u"E"_s));
    EXPECT_EQ(db::installationSecrets(db).open(sealed), u"s3nh@Secreta"_s);
    setDay(QDate(2025, 3, 11));
    ASSERT_EQ(import(), ReleaseNewsOutcome::Imported) << logs().toStdString();
    EXPECT_EQ(stored(), sealed);
    EXPECT_FALSE(logs().contains(u"s3nh@Secreta"_s));
}

TEST_F(ReleaseNewsTest, TheMakersInstallationSeesEveryRequest)
{
    context.makerInstallationId = u"INST-7"_s;
    ASSERT_EQ(import(), ReleaseNewsOutcome::Imported);
    EXPECT_EQ(column(u"SELECT ID FROM TNOVIDADES_TAREFAS WHERE SOLICITANTE = 'S' ORDER BY ID"_s),
              (QStringList{u"13"_s, u"14"_s, u"17"_s}));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TNOVIDADES_VERSOES WHERE VERSAO = '5.0.9'"_s), 1);
}

TEST_F(ReleaseNewsTest, ImportsOnceADayAndThenOnlyNewerVersions)
{
    ASSERT_EQ(import(), ReleaseNewsOutcome::Imported);
    tracker.version(6, 100, u"5.4"_s, u"2025-03-10"_s);
    tracker.task(18, 6, 2, u"Depois da importação"_s);
    // A version closed late but dated before the last stored release is not brought.
    tracker.version(7, 100, u"5.1.1"_s, u"2025-01-20"_s);
    tracker.task(19, 7, 2, u"Correção antiga"_s);

    EXPECT_EQ(import(), ReleaseNewsOutcome::NotDue);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TNOVIDADES_VERSOES"_s), 3);

    setDay(QDate(2025, 3, 11));
    ASSERT_EQ(import(), ReleaseNewsOutcome::Imported) << logs().toStdString();
    EXPECT_EQ(column(u"SELECT VERSAO FROM TNOVIDADES_VERSOES WHERE PRODUTO = 1 "
                     "ORDER BY DATA_LIBERACAO"_s),
              (QStringList{u"5.1"_s, u"5.2"_s, u"5.4"_s}));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TNOVIDADES_TAREFAS WHERE ID = 18"_s), 1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TNOVIDADES_TAREFAS"_s), 5);
}

TEST_F(ReleaseNewsTest, AFailedFullReimportKeepsTheNewsAndTheRequest)
{
    ASSERT_EQ(import(), ReleaseNewsOutcome::Imported);
    db.exec(u"UPDATE TCONTROLE_NOVIDADES SET DATAHORA = ?, ATUALIZACAO_TOTAL = 'S'"_s,
            {QDateTime(QDate(2025, 3, 9), QTime(8, 0))});

    UnreachableSource unreachable;
    EXPECT_EQ(ImportaNovidades(db, unreachable, context), ReleaseNewsOutcome::Failed);

    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TNOVIDADES_VERSOES"_s), 3);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TNOVIDADES_TAREFAS"_s), 4);
    EXPECT_EQ(db.scalar(u"SELECT ATUALIZACAO_TOTAL FROM TCONTROLE_NOVIDADES"_s).toString(), u"S"_s);
    EXPECT_EQ(db::toDate(db.scalar(u"SELECT DATAHORA FROM TCONTROLE_NOVIDADES"_s)),
              QDate(2025, 3, 9));
    EXPECT_FALSE(db.inTransaction());

    const QString log = logs();
    EXPECT_TRUE(log.contains(u"*** USUÁRIO   : ANA"_s));
    EXPECT_TRUE(log.contains(u"ERRO ao atribuir dados de conexão ao servidor de novidades da "
                             "versão!\r Msg.Original: "_s));
    EXPECT_TRUE(log.contains(u"ERRO ao pesquisar as versões do Tarvo!"_s));
    EXPECT_TRUE(log.contains(QString(108, u'*')));
    // The tracker's credentials never reach the log.
    EXPECT_FALSE(log.contains(u"tracker.example"_s));
    EXPECT_FALSE(log.contains(u"leitor"_s));
    EXPECT_FALSE(log.contains(u"s3nh@Secreta"_s));
}

TEST_F(ReleaseNewsTest, ASuccessfulFullReimportReplacesTheNews)
{
    ASSERT_EQ(import(), ReleaseNewsOutcome::Imported);
    db.exec(u"INSERT INTO TNOVIDADES_VERSOES (COD_EMP, PRODUTO, VERSAO, DATA_LIBERACAO) "
            "VALUES (1, 1, '0.9', ?)"_s,
            {QDate(2020, 1, 1)});
    db.exec(u"UPDATE TCONTROLE_NOVIDADES SET DATAHORA = ?, ATUALIZACAO_TOTAL = 'S'"_s,
            {QDateTime(QDate(2025, 3, 9), QTime(8, 0))});
    ASSERT_EQ(import(), ReleaseNewsOutcome::Imported);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TNOVIDADES_VERSOES WHERE VERSAO = '0.9'"_s), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TNOVIDADES_VERSOES"_s), 3);
    EXPECT_EQ(db.scalar(u"SELECT ATUALIZACAO_TOTAL FROM TCONTROLE_NOVIDADES"_s).toString(), u"N"_s);
}

TEST_F(ReleaseNewsTest, WithoutATrackerConnectionNothingChanges)
{
    db.exec(u"DELETE FROM TCONEXOES_CORVANE"_s);
    EXPECT_EQ(import(), ReleaseNewsOutcome::NotConfigured);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TNOVIDADES_VERSOES"_s), 0);
    EXPECT_EQ(db::toDate(db.scalar(u"SELECT DATAHORA FROM TCONTROLE_NOVIDADES"_s)),
              QDate(2025, 3, 9));
    EXPECT_TRUE(logs().isEmpty());
}

TEST_F(ReleaseNewsTest, ADatabaseWithoutTheControlRowImports)
{
    db.exec(u"DELETE FROM TCONTROLE_NOVIDADES"_s);
    EXPECT_EQ(import(), ReleaseNewsOutcome::Imported);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TCONTROLE_NOVIDADES"_s), 1);
}

TEST_F(ReleaseNewsTest, TheUnreadCounterAndItsPicture)
{
    EXPECT_EQ(ContadorNovidades(db, 1, 1), -1);
    for (int i = 0; i < 15; ++i)
        db.exec(u"INSERT INTO TNOVIDADES_VERSOES (COD_EMP, PRODUTO, VERSAO, DATA_LIBERACAO) "
                "VALUES (1, 1, ?, ?)"_s,
                {u"1.%1"_s.arg(i), QDate(2024, 1, 1).addDays(i)});
    EXPECT_EQ(ContadorNovidades(db, 1, 1), 15);
    EXPECT_EQ(ImagemContadorNovidades(ContadorNovidades(db, 1, 1)), 10);
    EXPECT_EQ(ContadorNovidades(db, 2, 1), -1);

    PRC_ERP_ATUALIZA_LEITURA_NOVIDADES(db, 1, 1, 1);
    PRC_ERP_ATUALIZA_LEITURA_NOVIDADES(db, 1, 1, 1); // marking twice is harmless
    EXPECT_EQ(ContadorNovidades(db, 1, 1), 0);
    EXPECT_EQ(ContadorNovidades(db, 1, 2), 15);

    const QList<QPair<int, int>> pictures{{-1, -1}, {0, 0},   {1, 1},  {9, 9},
                                          {10, 10}, {11, 10}, {15, 10}};
    for (const auto &[countValue, picture] : pictures)
        EXPECT_EQ(ImagemContadorNovidades(countValue), picture) << countValue;
}

TEST_F(ReleaseNewsTest, OnlyUsersHoldingTheNewsRoutineHaveAccess)
{
    db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, PRODUTO) "
            "VALUES ('Principal', 6, 12, 'Novidades das Versões', 'S', 1)"_s);
    db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM) "
            "VALUES (1, 2, 'Principal', 6, 12)"_s);
    EXPECT_TRUE(UsuarioAcessaNovidades(db, 1, 2));
    EXPECT_FALSE(UsuarioAcessaNovidades(db, 1, 1));
    EXPECT_FALSE(UsuarioAcessaNovidades(db, 2, 2));
}

TEST_F(ReleaseNewsTest, TheRoutinesBuildTheVersionTreeAndFilterTheTasks)
{
    ASSERT_EQ(import(), ReleaseNewsOutcome::Imported);
    const db::RowSet tree = PRC_ERP_CONSULTA_NOVIDADES_VERSOES(db, 1, 1, 1);
    QStringList rows;
    for (qsizetype i = 0; i < tree.size(); ++i)
        rows << tree.value(i, u"TIPO"_s).toString() + u':' +
                    tree.value(i, u"DESCRICAO"_s).toString() + u':' +
                    tree.value(i, u"LIDA"_s).toString();
    EXPECT_EQ(rows, (QStringList{u"R:Todas:N"_s, u"T:2025:N"_s, u"V:5.2:N"_s, u"V:5.1:N"_s}));

    const auto tasks = [&](const QString &version, const QStringList &modules,
                           const QString &keyword) {
        const db::RowSet result = PRC_ERP_CONSULTA_NOVIDADES_TAREFAS(
            db, {.PCOD_EMP = 1,
                 .PPRODUTO = 1,
                 .PVERSAO = version,
                 .PMODULO = modules,
                 .PSUBMODULO = QStringList{u"Todos"_s},
                 .PPALAVRA_CHAVE = keyword});
        QStringList ids;
        for (qsizetype i = 0; i < result.size(); ++i)
            ids << result.value(i, u"ID"_s).toString();
        return ids;
    };
    const QStringList all{u"Todos"_s};
    EXPECT_EQ(tasks(u"Todas"_s, all, QString()), (QStringList{u"12"_s, u"13"_s, u"11"_s}));
    EXPECT_EQ(tasks(u"2025"_s, all, QString()), (QStringList{u"12"_s, u"13"_s, u"11"_s}));
    EXPECT_EQ(tasks(u" 5.1 "_s, all, QString()), (QStringList{u"11"_s}));
    EXPECT_EQ(tasks(u"Todas"_s, {u"Estoque"_s}, QString()), (QStringList{u"12"_s}));
    EXPECT_EQ(tasks(u"Todas"_s, {u"Estoque"_s, u"Vendas"_s}, QString()),
              (QStringList{u"12"_s, u"13"_s, u"11"_s}));
    // The keyword ignores case and accents, and a quote is just a character.
    EXPECT_EQ(tasks(u"Todas"_s, all, u"VENDEDOR"_s), (QStringList{u"12"_s}));
    EXPECT_EQ(tasks(u"Todas"_s, all, u"descricao de nova"_s), (QStringList{u"11"_s}));
    EXPECT_TRUE(tasks(u"Todas"_s, {u"x') OR ('1'='1"_s}, u"%' OR '1'='1"_s).isEmpty());
}

TEST_F(ReleaseNewsTest, TheThreadImportsOnItsOwnConnectionAndReportsOnTheMainThread)
{
    const db::ConnectionSettings settings = t.settings();
    db.setFixedClock(std::nullopt);
    ReleaseNewsOptions options;
    options.delayMs = 0;
    options.context = context;
    QThread *mainThread = QThread::currentThread();
    bool importedOnMain = false;
    std::optional<ReleaseNewsOutcome> outcome;
    options.openConnection = [settings] { return db::Database::open(settings, u"novidades"_s); };
    options.makeSource = [] { return makeTrackerSource(u"QSQLITE"_s); };
    options.onImported = [&] { importedOnMain = QThread::currentThread() == mainThread; };
    QEventLoop loop;
    options.onFinished = [&](ReleaseNewsOutcome o) {
        outcome = o;
        loop.quit();
    };
    ASSERT_TRUE(startReleaseNews(std::move(options)));
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    loop.exec();

    ASSERT_TRUE(outcome.has_value());
    EXPECT_EQ(*outcome, ReleaseNewsOutcome::Imported) << logs().toStdString();
    EXPECT_TRUE(importedOnMain);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TNOVIDADES_VERSOES"_s), 3);
}

} // namespace
} // namespace tarvo::shell::testing
