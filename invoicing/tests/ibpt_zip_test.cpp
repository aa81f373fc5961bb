#include "framework/core/ry_zip.h"

#include "framework/core/errors.h"
#include "ibpt_test_support.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::invoicing;
using tarvo::TRyZip;
using tarvo::TRyZipLimits;
using namespace Qt::StringLiterals;
using tarvo::invoicing::testing::MakeZip;

namespace {

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<ausente>");
}

struct NameCase {
    const char *name;
    bool safe;
};

class IbptZipEntryName : public ::testing::TestWithParam<NameCase> {};

} // namespace

TEST_P(IbptZipEntryName, StaysInsideTheFolder)
{
    EXPECT_EQ(TRyZip::IsSafeEntryName(QString::fromUtf8(GetParam().name)), GetParam().safe)
        << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Names, IbptZipEntryName,
    ::testing::Values(NameCase{"TabelaIBPTaxSP24.2.A.csv", true}, NameCase{"sub/pasta/x.csv", true},
                      NameCase{"pasta/", true}, NameCase{"..x.csv", true},
                      NameCase{"../x.csv", false}, NameCase{"a/../../x.csv", false},
                      NameCase{"a\\..\\x.csv", false}, NameCase{"..", false},
                      NameCase{"/etc/x", false}, NameCase{"\\windows\\x", false},
                      NameCase{"C:/x.csv", false}, NameCase{"", false},
                      NameCase{":fora/x.csv", false}, NameCase{":", false},
                      NameCase{"a/:b.csv", true}));

TEST(IbptZip, UnpacksFilesAndFoldersOverwritingOldOnes)
{
    QTemporaryDir dir;
    const QString archive = dir.filePath(u"p.zip"_s);
    MakeZip(archive, {{u"a.csv"_s, "um"}, {u"sub/"_s, {}}, {u"sub/b.csv"_s, "dois"}});
    const QString out = dir.filePath(u"saida"_s);
    QDir().mkpath(out);
    QFile old(QDir(out).filePath(u"a.csv"_s));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("conteúdo antigo e mais longo");
    old.close();

    EXPECT_TRUE(TRyZip::Extract(archive, out));
    EXPECT_EQ(readFile(QDir(out).filePath(u"a.csv"_s)), QByteArray("um"));
    EXPECT_EQ(readFile(QDir(out).filePath(u"sub/b.csv"_s)), QByteArray("dois"));
}

TEST(IbptZip, PackageWithAnEscapingEntryIsRefusedBeforeAnythingIsWritten)
{
    // ":fora/" is a Qt resource path: its folders were once made in the working folder.
    for (const QString &bad : {u"../fora.csv"_s, u"/etc/fora"_s, u":fora/x.csv"_s}) {
        QTemporaryDir dir;
        const QString archive = dir.filePath(u"p.zip"_s);
        MakeZip(archive, {{u"boa.csv"_s, "ok"}, {bad, "fora"}});
        const QString out = dir.filePath(u"saida/dentro"_s);
        try {
            TRyZip::Extract(archive, out);
            ADD_FAILURE() << "aceitou " << bad.toStdString();
        } catch (const Error &e) {
            EXPECT_TRUE(e.message().contains(bad)) << e.message().toStdString();
        }
        EXPECT_FALSE(QFile::exists(QDir(out).filePath(u"boa.csv"_s)));
        EXPECT_FALSE(QFile::exists(dir.filePath(u"saida/fora.csv"_s)));
        EXPECT_FALSE(QFileInfo::exists(QDir::currentPath() + u"/:fora"_s));
    }
}

TEST(IbptZip, SizesAreBoundedPerEntryAndInTotal)
{
    QTemporaryDir dir;
    const QString archive = dir.filePath(u"p.zip"_s);
    MakeZip(archive, {{u"a.csv"_s, QByteArray(600, 'a')}, {u"b.csv"_s, QByteArray(600, 'b')}});

    TRyZipLimits entry;
    entry.maxEntryBytes = 500;
    EXPECT_THROW(TRyZip::Extract(archive, dir.filePath(u"x"_s), entry), Error);

    TRyZipLimits total;
    total.maxTotalBytes = 1000;
    EXPECT_THROW(TRyZip::Extract(archive, dir.filePath(u"y"_s), total), Error);

    TRyZipLimits enough;
    enough.maxEntryBytes = 600;
    enough.maxTotalBytes = 1200;
    EXPECT_TRUE(TRyZip::Extract(archive, dir.filePath(u"z"_s), enough));
}

TEST(IbptZip, NotAZipRaisesWithTheReason)
{
    QTemporaryDir dir;
    const QString archive = dir.filePath(u"p.zip"_s);
    QFile file(archive);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<html>não encontrado</html>");
    file.close();
    try {
        TRyZip::Extract(archive, dir.filePath(u"x"_s));
        ADD_FAILURE() << "aceitou";
    } catch (const Error &e) {
        EXPECT_TRUE(e.message().startsWith(u"Não foi possível abrir o arquivo compactado p.zip"_s))
            << e.message().toStdString();
    }
}

TEST(TRyZipUpdate, AnEntryNoNewerThanTheFileInTheFolderIsLeftAlone)
{
    QTemporaryDir dir;
    const QString archive = dir.filePath(u"pacote.zip"_s);
    MakeZip(archive, {{u"tabela.csv"_s, QByteArray("nova")}});
    const QString out = dir.filePath(u"destino"_s);
    ASSERT_TRUE(TRyZip::Extract(archive, out, true));
    const QString arquivo = QDir(out).filePath(u"tabela.csv"_s);
    {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("local e mais recente");
        // Written out first: the buffered write would otherwise land at the close, after the
        // time set, and the file would be only as new as the entry.
        ASSERT_TRUE(f.flush());
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addDays(1),
                                  QFileDevice::FileModificationTime));
    }
    int mantidas = -1;
    ASSERT_TRUE(TRyZip::Extract(archive, out, true, TRyZipLimits(), &mantidas));
    EXPECT_EQ(mantidas, 1);
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("local e mais recente"));
    f.close();
    // without the flag every entry is written
    ASSERT_TRUE(TRyZip::Extract(archive, out, false, TRyZipLimits(), &mantidas));
    EXPECT_EQ(mantidas, 0);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("nova"));
}
