#include "framework/core/app_home.h"
#include "framework/core/environment.h"
#include "framework/core/errors.h"
#include "framework/core/registry_store.h"
#include "framework/testing/scripted_messages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QSysInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarvo;
using tarvo::testing::ScriptedMessages;

namespace {

// Each test gets its own home folder, so the registry store starts absent.
class FreshHome : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        previous = homeFolder();
        setHomeFolder(home.path());
    }
    void TearDown() override { setHomeFolder(previous); }

    void writeFile(const QString &relative, const QByteArray &content = QByteArray("x"))
    {
        const QString path = home.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    QTemporaryDir home;
    QString previous;
};

class Registry : public FreshHome {};
class Environment : public FreshHome {};

} // namespace

TEST_F(Registry, FirstStartGivesNoUserAndCompanyOne)
{
    EXPECT_EQ(LeCodUsuarioRegistro(), -1);
    EXPECT_EQ(LeCodEmpresaRegistro(), 1);
    EXPECT_FALSE(QFile::exists(registryFilePath()));
}

TEST_F(Registry, LoginMemoryReadsBackAsWrittenUnderTheSystemKey)
{
    GravaCodUsuarioRegistro(42);
    GravaCodEmpresaRegistro(7);
    EXPECT_EQ(LeCodUsuarioRegistro(), 42);
    EXPECT_EQ(LeCodEmpresaRegistro(), 7);

    QSettings ini(registryFilePath(), QSettings::IniFormat);
    EXPECT_EQ(ini.value(QStringLiteral("HKEY_CURRENT_USER/Tarvo/SistemaTarvo/CodUsuario")),
              QVariant(QStringLiteral("42")));
    EXPECT_EQ(LeChaveRegistro(QStringLiteral("Tarvo\\SistemaTarvo"), QStringLiteral("CodEmpresa")),
              QStringLiteral("7"));
}

// A workstation upgraded from the product's former name keeps its values: each moves to the
// program's key the first time it is read, and the former key is no longer consulted.
TEST_F(Registry, ValuesOfTheFormerKeyMoveToTheProgramsKeyOnFirstRead)
{
    const QString antigo = QStringLiteral("HKEY_CURRENT_USER/Corvane/SistemaCorvane/");
    const QString grades = QStringLiteral("Software/Corvane/RyKELM/");
    {
        QSettings ini(registryFilePath(), QSettings::IniFormat);
        ini.setValue(antigo + QStringLiteral("CodUsuario"), QStringLiteral("42"));
        ini.setValue(antigo + QStringLiteral("ServicoCEP/Servidor"), QStringLiteral("cep.local"));
        ini.setValue(grades + QStringLiteral("Grade1"), QStringList{QStringLiteral("COD;;40;;S")});
    }
    EXPECT_EQ(LeCodUsuarioRegistro(), 42);
    EXPECT_EQ(registryRead(chaveSistemaTarvo() + QStringLiteral("\\ServicoCEP"),
                           QStringLiteral("Servidor")),
              QVariant(QStringLiteral("cep.local")));
    EXPECT_EQ(registryRead(chaveSoftwareTarvo(), QStringLiteral("Grade1")),
              QVariant(QStringList{QStringLiteral("COD;;40;;S")}));
    EXPECT_EQ(registryRead(chaveSistemaTarvo(), QStringLiteral("Nada")), std::nullopt);
    {
        QSettings ini(registryFilePath(), QSettings::IniFormat);
        EXPECT_EQ(ini.value(QStringLiteral("HKEY_CURRENT_USER/Tarvo/SistemaTarvo/CodUsuario")),
                  QVariant(QStringLiteral("42")));
        EXPECT_EQ(ini.value(QStringLiteral("Software/Tarvo/RyKELM/Grade1")),
                  QVariant(QStringList{QStringLiteral("COD;;40;;S")}));
        EXPECT_FALSE(ini.contains(antigo + QStringLiteral("CodUsuario")));
        EXPECT_FALSE(ini.contains(antigo + QStringLiteral("ServicoCEP/Servidor")));
        EXPECT_FALSE(ini.contains(grades + QStringLiteral("Grade1")));
        // A value the former key gets later is not read: the program's key holds the value.
        ini.setValue(antigo + QStringLiteral("CodUsuario"), QStringLiteral("7"));
    }
    EXPECT_EQ(LeCodUsuarioRegistro(), 42);
    GravaCodUsuarioRegistro(5);
    EXPECT_EQ(LeCodUsuarioRegistro(), 5);
}

TEST_F(Registry, NonNumericLoginMemoryFallsBack)
{
    registryWrite(QStringLiteral("HKEY_CURRENT_USER\\Tarvo\\SistemaTarvo"),
                  QStringLiteral("CodUsuario"), QStringLiteral("abc"));
    EXPECT_EQ(LeCodUsuarioRegistro(), -1);
}

TEST_F(Registry, MissingKeyReadsEmptyAndCreatesNothing)
{
    GravaCodUsuarioRegistro(3); // the store exists, the key does not
    EXPECT_EQ(LeChaveRegistro(QStringLiteral("Software\\Outra\\Chave"), QStringLiteral("Valor")),
              QString());
    EXPECT_EQ(LeChaveRegistro(QStringLiteral("Tarvo\\SistemaTarvo"), QStringLiteral("Nada")),
              QString());

    QSettings ini(registryFilePath(), QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("HKEY_CURRENT_USER"));
    EXPECT_EQ(ini.childGroups(), QStringList{QStringLiteral("Tarvo")});
    ini.beginGroup(QStringLiteral("Tarvo/SistemaTarvo"));
    EXPECT_EQ(ini.childKeys(), QStringList{QStringLiteral("CodUsuario")});
}

TEST_F(Registry, KeyPathSeparatorsBecomeGroups)
{
    EXPECT_EQ(registryGroupPath(QStringLiteral("HKEY_CURRENT_USER\\Tarvo\\SistemaTarvo\\")),
              QStringLiteral("HKEY_CURRENT_USER/Tarvo/SistemaTarvo"));
    EXPECT_EQ(registryGroupPath(QStringLiteral("\\SOFTWARE\\Microsoft")),
              QStringLiteral("SOFTWARE/Microsoft"));
    EXPECT_EQ(registryFilePath(), QDir(home.path()).filePath(QStringLiteral("registro.ini")));
}

TEST_F(Registry, UnwritableStoreRaisesOnWriteAndReadsFallBack)
{
    ASSERT_TRUE(QDir().mkpath(registryFilePath())); // a folder where the file should be
    EXPECT_THROW(GravaCodUsuarioRegistro(5), Error);
    EXPECT_EQ(LeCodUsuarioRegistro(), -1);
    EXPECT_EQ(LeCodEmpresaRegistro(), 1);
    EXPECT_EQ(LeChaveRegistro(QStringLiteral("Tarvo\\SistemaTarvo"), QStringLiteral("CodUsuario")),
              QString());
}

TEST_F(Registry, ProgramsFolderFromTheStoreOrOpt)
{
    ScriptedMessages boxes;
    EXPECT_EQ(PastaArquivosProgramas(), QStringLiteral("/opt"));
    registryWrite(QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion"),
                  QStringLiteral("ProgramFilesDir"), QStringLiteral("/usr/local"));
    EXPECT_EQ(PastaArquivosProgramas(), QStringLiteral("/usr/local"));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(Registry, ProgramsFolderReportsAnUnreadableStore)
{
    writeFile(QStringLiteral("registro.ini"), "[HKEY_LOCAL_MACHINE\nx=1\n");
    ScriptedMessages boxes;
    EXPECT_EQ(PastaArquivosProgramas(), QString());
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().icon, MessageIcon::Error);
    EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral(
        "Erro ao tentar localizar diretório dos programas instalados! Msg.Original: ")))
        << boxes.last().text.toStdString();
}

TEST_F(Registry, BrowserEmulationWritesTheThreeKeys)
{
    ScriptedMessages boxes;
    EXPECT_TRUE(ConfiguraEmulacaoNavegador(true));
    EXPECT_TRUE(boxes.empty());

    const QString exe = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    const QString tail =
        QStringLiteral("Microsoft/Internet Explorer/MAIN/FeatureControl/FEATURE_BROWSER_EMULATION/");
    QSettings ini(registryFilePath(), QSettings::IniFormat);
    for (const QString &prefix : {QStringLiteral("HKEY_CURRENT_USER/SOFTWARE/"),
                                  QStringLiteral("HKEY_LOCAL_MACHINE/SOFTWARE/"),
                                  QStringLiteral("HKEY_LOCAL_MACHINE/SOFTWARE/WOW6432Node/")})
        EXPECT_EQ(ini.value(prefix + tail + exe).toInt(), 11999) << prefix.toStdString();
}

TEST_F(Registry, BrowserEmulationFailureShowsTheFirstKeyOnlyWhenAsked)
{
    ASSERT_TRUE(QDir().mkpath(registryFilePath()));
    {
        ScriptedMessages boxes;
        EXPECT_FALSE(ConfiguraEmulacaoNavegador(false));
        EXPECT_TRUE(boxes.empty());
    }
    ScriptedMessages boxes;
    EXPECT_FALSE(ConfiguraEmulacaoNavegador(true));
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().icon, MessageIcon::Error);
    EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral(
        "Erro ao criar HKEY_CURRENT_USER\\SOFTWARE\\Microsoft\\Internet Explorer\\MAIN\\"
        "FeatureControl\\FEATURE_BROWSER_EMULATION. Msg. original: ")))
        << boxes.last().text.toStdString();
}

TEST_F(Environment, ComputerAndUserNamesAreCut)
{
    const QString computer = NomeComputador();
    EXPECT_LE(computer.size(), 15);
    EXPECT_TRUE(QSysInfo::machineHostName().startsWith(computer));

    const QByteArray saved = qgetenv("USER");
    qputenv("USER", QByteArray(60, 'u'));
    EXPECT_EQ(UsuarioWindows(), QString(49, QLatin1Char('u')));
    qputenv("USER", "maria");
    EXPECT_EQ(UsuarioWindows(), QStringLiteral("maria"));
    qunsetenv("USER");
    EXPECT_FALSE(UsuarioWindows().isEmpty()); // LOGNAME or the account name
    if (!saved.isNull())
        qputenv("USER", saved);
}

TEST_F(Environment, VersionHasFourPartsFromTheBuild)
{
    quint16 major = 9, minor = 9, release = 9, build = 9;
    LeVersaoExecutavel(major, minor, release, build);
    const QStringList built = QString::fromLatin1(TARVO_VERSION).split(QLatin1Char('.'));
    EXPECT_EQ(major, built.value(0).toUShort());
    EXPECT_EQ(minor, built.value(1).toUShort());
    EXPECT_EQ(release, built.value(2).toUShort());
    EXPECT_EQ(build, built.value(3).toUShort());
    EXPECT_EQ(VersaoExecutavel(),
              QStringLiteral("%1.%2.%3.%4").arg(major).arg(minor).arg(release).arg(build));
    EXPECT_EQ(VersaoExecutavel().count(QLatin1Char('.')), 3);
}

TEST_F(Environment, ListaArquivosOfMissingEmptyAndFilledFolders)
{
    EXPECT_EQ(ListaArquivos(home.filePath(QStringLiteral("nao_existe")), QStringLiteral("*.xml")),
              std::nullopt);

    QDir(home.path()).mkdir(QStringLiteral("vazia"));
    EXPECT_EQ(ListaArquivos(home.filePath(QStringLiteral("vazia")), QStringLiteral("*.xml")),
              QStringList{QString()});

    writeFile(QStringLiteral("nfe/b.xml"));
    writeFile(QStringLiteral("nfe/A.XML"));
    writeFile(QStringLiteral("nfe/c.txt"));
    writeFile(QStringLiteral("nfe/sub.xml/d.xml"));
    EXPECT_EQ(ListaArquivos(home.filePath(QStringLiteral("nfe")), QStringLiteral("*.xml")),
              (QStringList{QStringLiteral("A.XML"), QStringLiteral("b.xml")}));
    EXPECT_EQ(ListaArquivos(home.filePath(QStringLiteral("nfe")), QStringLiteral("*.pdf")),
              QStringList{QString()});
}

TEST_F(Environment, ContaArquivosSkipsSubFoldersNamedLikeThePattern)
{
    writeFile(QStringLiteral("lote/1.xml"));
    writeFile(QStringLiteral("lote/.2.xml"));
    writeFile(QStringLiteral("lote/3.txt"));
    writeFile(QStringLiteral("lote/pasta.xml/4.xml"));
    EXPECT_EQ(ContaArquivos(home.filePath(QStringLiteral("lote")), QStringLiteral("xml")), 2);
    EXPECT_EQ(ContaArquivos(home.filePath(QStringLiteral("lote")), QStringLiteral("pdf")), 0);
    EXPECT_EQ(ContaArquivos(home.filePath(QStringLiteral("nao_existe")), QStringLiteral("xml")), 0);
}

TEST_F(Environment, ApagaArquivosPastaDeletesFilesAndKeepsSubFolders)
{
    writeFile(QStringLiteral("tmp/a.xml"));
    writeFile(QStringLiteral("tmp/.oculto"));
    writeFile(QStringLiteral("tmp/sub/b.xml"));
    ApagaArquivosPasta(home.filePath(QStringLiteral("tmp")) + QLatin1Char('/'));
    const QDir dir(home.filePath(QStringLiteral("tmp")));
    EXPECT_TRUE(dir.entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("sub/b.xml"))));
    ApagaArquivosPasta(home.filePath(QStringLiteral("nao_existe/"))); // nothing to do
}

TEST_F(Environment, ApagaPastaAsksWhenToldAndDeletesEverything)
{
    const QString folder = home.filePath(QStringLiteral("atualizacao"));
    writeFile(QStringLiteral("atualizacao/a.zip"));
    writeFile(QStringLiteral("atualizacao/sub/b.txt"));

    {
        ScriptedMessages boxes;
        boxes.answerNo();
        ApagaPasta(folder, true);
        EXPECT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.last().icon, MessageIcon::Question);
        EXPECT_TRUE(boxes.last().text.contains(folder));
        EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/sub/b.txt")));
    }
    {
        ScriptedMessages boxes;
        boxes.answerYes();
        ApagaPasta(folder, true);
        EXPECT_FALSE(QFileInfo::exists(folder));
    }
    writeFile(QStringLiteral("outra/a.txt"));
    ScriptedMessages boxes;
    ApagaPasta(home.filePath(QStringLiteral("outra")), false);
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(QFileInfo::exists(home.filePath(QStringLiteral("outra"))));
}

TEST_F(Environment, TamanhoArquivoKBDividesBytesBy1024)
{
    writeFile(QStringLiteral("vazio.bin"), QByteArray());
    writeFile(QStringLiteral("meio.bin"), QByteArray(512, 'a'));
    writeFile(QStringLiteral("dois.bin"), QByteArray(2048 + 256, 'a'));
    EXPECT_DOUBLE_EQ(TamanhoArquivoKB(home.filePath(QStringLiteral("vazio.bin"))), 0.0);
    EXPECT_DOUBLE_EQ(TamanhoArquivoKB(home.filePath(QStringLiteral("meio.bin"))), 0.5);
    EXPECT_DOUBLE_EQ(TamanhoArquivoKB(home.filePath(QStringLiteral("dois.bin"))), 2.25);
}

TEST_F(Environment, TamanhoArquivoKBRaisesWhenTheFileCannotBeOpened)
{
    for (const QString &name : {home.filePath(QStringLiteral("nao_existe.bin")), home.path()}) {
        try {
            TamanhoArquivoKB(name);
            ADD_FAILURE() << "no error for " << name.toStdString();
        } catch (const Error &e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Não foi possível abrir o arquivo")))
                << e.message().toStdString();
        }
    }
}
