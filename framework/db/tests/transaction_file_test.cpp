#include "framework/db/transaction_file.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"
#include "framework/testing/test_database.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

struct Pasta {
    TestDatabase t{u"CREATE TABLE LINHAS (N INTEGER);"_s};
    db::Database &db = t.db();
    QTemporaryDir dir;
    // A folder with a "." in its name, as users name theirs.
    QString final() const { return dir.filePath(u"a.b/REMESSA.TXT"_s); }
    Pasta() { QDir(dir.path()).mkpath(u"a.b"_s); }

    QStringList arquivos() const
    {
        return QDir(dir.filePath(u"a.b"_s))
            .entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    QByteArray conteudo() const
    {
        QFile f(final());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    int linhas() { return db.scalar(u"SELECT COUNT(*) FROM LINHAS"_s).toInt(); }
};

TEST(TransactionFile, AppearsUnderItsNameOnlyAfterTheOutermostCommit)
{
    Pasta p;
    db::Transaction fora(p.db);
    {
        db::Transaction dentro(p.db);
        p.db.exec(u"INSERT INTO LINHAS VALUES (1)"_s);
        db::gravaArquivoDaTransacao(p.db, p.final(), "linha 1\r\n");
        dentro.commit();
    }
    // Written, but only under the temporary name beside the final one.
    ASSERT_EQ(p.arquivos().size(), 1);
    EXPECT_TRUE(p.arquivos().first().startsWith(u".REMESSA.TXT."_s));
    EXPECT_FALSE(QFile::exists(p.final()));
    fora.commit();
    EXPECT_EQ(p.arquivos(), QStringList{u"REMESSA.TXT"_s});
    EXPECT_EQ(p.conteudo(), QByteArray("linha 1\r\n"));
    EXPECT_EQ(p.linhas(), 1);
}

TEST(TransactionFile, RollbackDeletesItAndKeepsTheFormerFile)
{
    Pasta p;
    {
        QFile antigo(p.final());
        ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
        antigo.write("antigo");
    }
    {
        db::Transaction tx(p.db);
        p.db.exec(u"INSERT INTO LINHAS VALUES (1)"_s);
        const QString temp = db::arquivoDaTransacao(p.db, p.final());
        QFile f(temp);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("novo");
        // Leaves without commit.
    }
    EXPECT_EQ(p.arquivos(), QStringList{u"REMESSA.TXT"_s});
    EXPECT_EQ(p.conteudo(), QByteArray("antigo"));
    EXPECT_EQ(p.linhas(), 0);
    // A commit replaces the former file.
    db::Transaction tx(p.db);
    db::gravaArquivoDaTransacao(p.db, p.final(), "novo");
    tx.commit();
    EXPECT_EQ(p.conteudo(), QByteArray("novo"));
    // The next transaction starts with no file of the last one.
    db::Transaction outra(p.db);
    outra.rollback();
    EXPECT_EQ(p.conteudo(), QByteArray("novo"));
}

// A writer that names its own file writes into the hidden folder; the file joins the final
// folder at the commit, and a rolled-back run leaves no folder behind.
TEST(TransactionFile, AFolderForAWriterThatNamesItsFiles)
{
    Pasta p;
    const QString destino = p.dir.filePath(u"a.b"_s);
    const auto escreve = [&p, &destino](const char *nome) {
        QFile f(QDir(db::pastaDaTransacao(p.db, destino)).filePath(QString::fromLatin1(nome)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("remessa");
    };
    {
        db::Transaction tx(p.db);
        escreve("CB1.REM");
    }
    EXPECT_TRUE(QDir(destino).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                    .isEmpty());
    db::Transaction tx(p.db);
    escreve("CB2.REM");
    EXPECT_FALSE(QFile::exists(QDir(destino).filePath(u"CB2.REM"_s)));
    tx.commit();
    EXPECT_EQ(QDir(destino).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{u"CB2.REM"_s});
}

TEST(TransactionFile, RefusedOutsideATransaction)
{
    Pasta p;
    EXPECT_THROW(db::arquivoDaTransacao(p.db, p.final()), Error);
    EXPECT_TRUE(p.arquivos().isEmpty());
}

// The rows are committed; the file that could not take its name is kept under the temporary
// one and the commit says so.
TEST(TransactionFile, AFailedRenameIsReportedAndTheFileKept)
{
    Pasta p;
    QDir(p.dir.path()).mkpath(u"a.b/REMESSA.TXT/ocupado"_s);
    db::Transaction tx(p.db);
    p.db.exec(u"INSERT INTO LINHAS VALUES (1)"_s);
    db::gravaArquivoDaTransacao(p.db, p.final(), "x");
    try {
        tx.commit();
        ADD_FAILURE() << "the rename did not fail";
    } catch (const Error &e) {
        EXPECT_TRUE(e.message().startsWith(u"ERRO ao gravar o arquivo "_s + p.final()));
    }
    EXPECT_EQ(p.linhas(), 1);
    EXPECT_EQ(p.arquivos().size(), 1);
    EXPECT_FALSE(p.db.inTransaction());
}

// A captured return takes its new name over an older one; a second workstation that captured
// the same file and commits after the first finds it renamed already, which is no error, and
// the first one's file stays.
TEST(TransactionFile, ARenameReplacesTheOldNameAndAFileRenamedByAnotherIsNoError)
{
    Pasta p;
    const QString retorno = p.dir.filePath(u"a.b/CN0312.RET"_s);
    const auto grava = [](const QString &caminho, const QByteArray &conteudo) {
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
    };
    grava(retorno, "retorno");
    grava(p.final(), "anterior");
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        db::Transaction tx(p.db);
        db::renomeiaArquivoNaTransacao(p.db, retorno, p.final());
        EXPECT_NO_THROW(tx.commit());
        EXPECT_EQ(p.conteudo(), "retorno");
        EXPECT_EQ(p.arquivos(), QStringList{u"REMESSA.TXT"_s});
    }
}

} // namespace
