/*
 * Extracts resources built into the program to temporary folders and checks what ends up on disk.
 * ExtractResource writes one file, while ExtractToFolder goes through a temporary copy, leaves an
 * identical target untouched and unpacks zip files.
 */
#include "framework/core/ry_resources.h"

#include "framework/core/errors.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace Qt::StringLiterals;

namespace {

// A file that cannot be opened gives an empty array, so comparisons against non-empty content also
// prove that the file exists.
QByteArray conteudo(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(TRyResources, AMissingResourceGivesFalseAndNoFile)
{
    QTemporaryDir dir;
    const QString alvo = dir.filePath(u"nada.txt"_s);
    EXPECT_FALSE(TRyResources::ExtractResource(u"NAO_EXISTE"_s, alvo));
    EXPECT_FALSE(TRyResources::ExtractToFolder(u"NAO_EXISTE"_s, dir.path(), u"nada.txt"_s));
    EXPECT_FALSE(QFile::exists(alvo));
    EXPECT_TRUE(TRyResources::ExtractResource(u"dados.txt"_s, alvo));
    EXPECT_EQ(conteudo(alvo), QByteArray("linha de teste\n"));
    // The digest is expected as upper-case hexadecimal.
    EXPECT_EQ(TRyResources::FileMD5(alvo), QString::fromLatin1(
        QCryptographicHash::hash("linha de teste\n", QCryptographicHash::Md5).toHex().toUpper()));
    EXPECT_THROW(TRyResources::FileMD5(dir.filePath(u"outro"_s)), Error);
}

TEST(TRyResources, AnUnchangedFileKeepsItsDateAndTheTemporaryCopyGoes)
{
    QTemporaryDir dir;
    const QString pasta = dir.filePath(u"a/b"_s);
    // The folders a and b do not exist yet; extraction creates them.
    ASSERT_TRUE(TRyResources::ExtractToFolder(u"dados.txt"_s, pasta, u"dados.txt"_s));
    const QString alvo = QDir(pasta).filePath(u"dados.txt"_s);
    const QDateTime antiga = QDateTime::currentDateTime().addDays(-3);
    {
        // Qt sets file times through an open file. ReadWrite keeps the content, and the block
        // closes the file before the next extraction.
        QFile f(alvo);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(antiga, QFileDevice::FileModificationTime));
    }
    ASSERT_TRUE(TRyResources::ExtractToFolder(u"dados.txt"_s, pasta, u"dados.txt"_s));
    // An old date that survives proves the target was not rewritten. Whole seconds are compared
    // because file systems may store times more coarsely than QDateTime.
    EXPECT_EQ(QFileInfo(alvo).lastModified().toSecsSinceEpoch(), antiga.toSecsSinceEpoch());
    EXPECT_FALSE(QFile::exists(QDir(pasta).filePath(u"temp_dados.txt"_s)));
    // a changed one is written again
    {
        QFile f(alvo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("mudado");
    }
    ASSERT_TRUE(TRyResources::ExtractToFolder(u"dados.txt"_s, pasta, u"dados.txt"_s));
    EXPECT_EQ(conteudo(alvo), QByteArray("linha de teste\n"));
}

TEST(TRyResources, OnlyALowerCaseZipNameIsUnpacked)
{
    QTemporaryDir dir;
    ASSERT_TRUE(TRyResources::ExtractToFolder(u"pacote.zip"_s, dir.path(), u"pacote.zip"_s));
    EXPECT_EQ(conteudo(dir.filePath(u"leiame.txt"_s)), QByteArray("conteudo do pacote"));
    EXPECT_EQ(conteudo(dir.filePath(u"sub/b.txt"_s)), QByteArray("b"));
    EXPECT_FALSE(QFile::exists(dir.filePath(u"temp_pacote.zip"_s)));
    EXPECT_FALSE(QFile::exists(dir.filePath(u"pacote.zip"_s)));
    // ".ZIP" is an ordinary file: written, not unpacked
    QTemporaryDir outra;
    // Same resource as before, so it is the target name's extension that decides about unpacking.
    ASSERT_TRUE(TRyResources::ExtractToFolder(u"pacote.zip"_s, outra.path(), u"PACOTE.ZIP"_s));
    EXPECT_TRUE(QFile::exists(outra.filePath(u"PACOTE.ZIP"_s)));
    EXPECT_FALSE(QFile::exists(outra.filePath(u"leiame.txt"_s)));
}
