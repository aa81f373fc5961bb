/*
 * Checks that a backup yields a usable copy, that a failed one spares the file already at the
 * target, and that the password stays out of the dump program's arguments. Each case backs up a
 * small table into a temporary folder. PostgreSQL copies are made by an outside program and SQLite
 * ones are not, so several checks depend on the engine the tests run on.
 */
#include "framework/db/backup.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"
#include "framework/testing/test_database.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::db;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// Not derived from Error, so catching it shows that what the checkpoint throws reaches the caller
// as it was thrown.
struct Cancelled {};

// The members are built in the order they stand: db needs t, and alvo needs pasta. The folder and
// what is in it go when the fixture does.
struct Fixture {
    TestDatabase t{u"CREATE TABLE COPIA_TESTE (COD INTEGER NOT NULL, NOME VARCHAR(20),"
                   " PRIMARY KEY (COD))"_s};
    Database &db = t.db();
    QTemporaryDir pasta;
    QString alvo = pasta.filePath(u"sistema.bkp"_s);
    Fixture()
    {
        for (int i = 1; i <= 50; ++i)
            db.exec(u"INSERT INTO COPIA_TESTE (COD, NOME) VALUES (?, ?)"_s,
                    {i, u"N:%1"_s.arg(i)});
    }
};

} // namespace

TEST(Backup, TheCopyIsAWholeDatabaseOfItsEngine)
{
    Fixture f;
    QFile::remove(f.alvo);
    backupDatabase(f.db, f.alvo);
    ASSERT_TRUE(QFile::exists(f.alvo));
    EXPECT_FALSE(QFile::exists(f.alvo + u".tmp"_s));
    // A custom-format dump begins with PGDMP and cannot be opened as a database, so its first
    // bytes are checked; the SQLite copy is opened and its rows read.
    if (TestDatabase::onPostgres()) {
        QFile file(f.alvo);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.read(5), QByteArray("PGDMP"));
        return;
    }
    ConnectionSettings copia;
    copia.sqliteFile = f.alvo;
    auto aberta = Database::open(copia, u"copia"_s);
    EXPECT_EQ(aberta->scalar(u"SELECT COUNT(*) FROM COPIA_TESTE"_s).toInt(), 50);
    EXPECT_EQ(aberta->scalar(u"SELECT NOME FROM COPIA_TESTE WHERE COD = 7"_s).toString(),
              u"N:7"_s);
}

TEST(Backup, ACancelOrAFailureLeavesTheTargetAsItWas)
{
    Fixture f;
    {
        // The inner block closes the file, so "antigo" is on disk before the first backup is
        // tried.
        QFile old(f.alvo);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("antigo");
    }
    BackupHooks cancela;
    cancela.checkpoint = [] { throw Cancelled(); };
    EXPECT_THROW(backupDatabase(f.db, f.alvo, cancela), Cancelled);
    BackupHooks semPrograma;
    semPrograma.pgDumpProgram = f.pasta.filePath(u"nao_existe"_s);
    if (TestDatabase::onPostgres()) {
        EXPECT_THROW(backupDatabase(f.db, f.alvo, semPrograma), Error);
    }
    {
        // A backup asked for inside an open transaction is refused, on either engine.
        Transaction tx(f.db);
        EXPECT_THROW(backupDatabase(f.db, f.alvo), Error);
    }
    QFile old(f.alvo);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("antigo"));
    EXPECT_FALSE(QFile::exists(f.alvo + u".tmp"_s));
}

TEST(Backup, ThePasswordTravelsInAnOwnerOnlyFileNeverOnTheCommandLine)
{
    ConnectionSettings s;
    s.engine = Engine::Postgres;
    s.host = u"servidor"_s;
    s.port = 5433;
    s.database = u"tarvo"_s;
    s.user = u"erp"_s;
    s.password = u"se:gr\\edo"_s;
    const QStringList args = pgDumpArguments(s, u"/tmp/x.bkp"_s);
    EXPECT_EQ(args, (QStringList{u"--format=custom"_s, u"--no-password"_s, u"--file"_s,
                                 u"/tmp/x.bkp"_s, u"--host"_s, u"servidor"_s, u"--port"_s,
                                 u"5433"_s, u"--username"_s, u"erp"_s, u"--dbname"_s,
                                 u"tarvo"_s}));
    // A piece of the password without special characters is looked for, as it would show even if
    // the rest were escaped.
    for (const QString &a : args)
        EXPECT_FALSE(a.contains(u"gr"_s)) << a.toStdString();
    // Colons part the fields of a password file, so a ":" within a field is written "\:" and a "\"
    // is doubled.
    EXPECT_EQ(pgPassFileLine(s), u"servidor:5433:tarvo:erp:se\\:gr\\\\edo"_s);

    // A stand-in dump program shows what it was given: the arguments, and a password file
    // that only its owner may read.
    Fixture f;
    if (!TestDatabase::onPostgres())
        return;
    const QString script = f.pasta.filePath(u"pg_dump_falso.sh"_s);
    const QString visto = f.pasta.filePath(u"visto.txt"_s);
    {
        QFile sh(script);
        ASSERT_TRUE(sh.open(QIODevice::WriteOnly));
        // Notes the arguments, the password file's mode and PGPASSWORD (or "nenhuma" when unset),
        // then shifts to --file and writes a small file at the path after it, so that the backup
        // finds a result.
        sh.write(QStringLiteral("#!/bin/sh\necho \"$@\" > '%1'\nstat -c %a \"$PGPASSFILE\" >> '%1'\n"
                                "echo \"${PGPASSWORD:-nenhuma}\" >> '%1'\n"
                                "while [ \"$1\" != --file ]; do shift; done\necho PGDMP > \"$2\"\n")
                     .arg(visto)
                     .toUtf8());
        sh.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::WriteOwner);
    }
    BackupHooks falso;
    falso.pgDumpProgram = script;
    // the test server trusts its clients: a password given is handed on and never checked
    ConnectionSettings comSenha = f.db.settings();
    comSenha.password = u"segredo-do-teste"_s;
    auto outra = Database::open(comSenha, u"backup"_s);
    // The client library prefers PGPASSWORD to a password file, so one inherited from the
    // program's environment would win over the connection's own password.
    qputenv("PGPASSWORD", "de-outro");
    backupDatabase(*outra, f.alvo, falso);
    qunsetenv("PGPASSWORD");
    QFile seen(visto);
    ASSERT_TRUE(seen.open(QIODevice::ReadOnly));
    const QString said = QString::fromUtf8(seen.readAll());
    EXPECT_FALSE(said.contains(u"segredo"_s)) << said.toStdString();
    EXPECT_TRUE(said.startsWith(u"--format=custom --no-password --file "_s)) << said.toStdString();
    // owner-only, and the environment's password not passed on
    EXPECT_TRUE(said.contains(u"\n600\nnenhuma\n"_s)) << said.toStdString();
    EXPECT_TRUE(QFile::exists(f.alvo));
}
