/*
 * Checks how folder settings written with Windows or Unix separators become usable local paths.
 * Relative folders are resolved under the home folder, drive letters and network shares are
 * refused, and file names are matched against the disk without regard to case. The lookup test
 * creates real folders and files first, because its expected results depend on the spelling found
 * on disk.
 */
#include "framework/core/app_home.h"
#include "framework/core/caminhos.h"
#include "framework/core/errors.h"
#include "framework/core/pasta_gravada.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace Qt::StringLiterals;

namespace {

// Relative folders land under the test's own home folder.
QString home(const QString &relative = QString())
{
    return QDir::cleanPath(QDir(homeFolder()).filePath(relative));
}

TEST(PastaGravada, TakesEitherSeparatorAndPutsRelativeFoldersUnderTheHomeFolder)
{
    struct Case {
        QString gravada;
        QString esperada;
    };
    const Case cases[] = {
        {u""_s, u""_s},
        {u"   "_s, u""_s},
        {u"PDAS\\001\\"_s, home(u"PDAS/001"_s)},
        {u"PDAS/001/"_s, home(u"PDAS/001"_s)},
        {u"PDAS\\001"_s, home(u"PDAS/001"_s)},
        {u" logs\\captura\\ "_s, home(u"logs/captura"_s)},
        {u"/srv/afv\\pdb\\"_s, u"/srv/afv/pdb"_s},
        {u"/srv//afv/"_s, u"/srv/afv"_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PastaGravada(c.gravada, u"ORIGEM_ARQUIVO"_s), c.esperada) << c.gravada.toStdString();
}

TEST(PastaGravada, RefusesAFolderOfAnotherSystemNamingItsSetting)
{
    // Covers a drive letter in either case, a bare drive, and a share with either slash. A double
    // slash is refused at the start, while "/srv//afv/" above is merely collapsed.
    for (const QString &gravada : {u"C:\\AFV\\"_s, u"c:/afv"_s, u"D:"_s, u"\\\\servidor\\afv\\"_s,
                                   u"//servidor/afv"_s}) {
        try {
            PastaGravada(gravada, u"ORIGEM_ARQUIVO"_s);
            ADD_FAILURE() << "accepted " << gravada.toStdString();
        } catch (const Error &e) {
            // The message must carry both the setting's name and the rejected value, so that a
            // user can find what to correct.
            EXPECT_TRUE(e.message().contains(u"ORIGEM_ARQUIVO"_s)) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(gravada.trimmed())) << e.message().toStdString();
        }
        // The existence check answers false for the same values that make PastaGravada throw.
        EXPECT_FALSE(PastaGravadaExiste(gravada));
    }
}

TEST(PastaGravada, FindsNamesWithoutRegardToCase)
{
    // Created as "Captura" but looked up below as "captura\", so the folder part is matched
    // without regard to case too.
    const QString pasta = home(u"Captura"_s);
    ASSERT_TRUE(QDir().mkpath(pasta + u"/Dados"_s));
    for (const QString &nome : {u"PED_SYNC.pdb"_s, u"PED_SYNC_ITEM.PDB"_s, u"Dados/ret.xml"_s}) {
        QFile f(pasta + u'/' + nome);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    struct Case {
        QString nome;
        QString esperado;
    };
    const Case cases[] = {
        {u"PED_SYNC.PDB"_s, pasta + u"/PED_SYNC.pdb"_s},
        {u"ped_sync_item.pdb"_s, pasta + u"/PED_SYNC_ITEM.PDB"_s},
        {u"DADOS\\RET.XML"_s, pasta + u"/Dados/ret.xml"_s},
        // A name that is not there keeps its own case, ready to be written.
        {u"Novo.XML"_s, pasta + u"/Novo.XML"_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CaminhoPastaGravada(u"captura\\"_s, c.nome, u"ARQUIVO_PDB"_s), c.esperado)
            << c.nome.toStdString();
    EXPECT_TRUE(PastaGravadaExiste(u"Captura\\"_s));
    EXPECT_FALSE(PastaGravadaExiste(u"Captura\\Falta\\"_s));
    // An empty setting counts as no folder, although PastaGravada accepts it.
    EXPECT_FALSE(PastaGravadaExiste(u""_s));
}

TEST(PastaGravada, LastSeparatorIsEitherOne)
{
    EXPECT_EQ(UltimoSeparador(u"a\\b/c"_s), 3);
    EXPECT_EQ(UltimoSeparador(u"a/b\\c"_s), 3);
    EXPECT_EQ(UltimoSeparador(u"abc"_s), -1);
    // The directory keeps its trailing separator, so joining the two pieces gives back the
    // original path.
    EXPECT_EQ(SeparaDiretorioArquivo(u"PDAS/001\\PED.XML"_s),
              (QStringList{u"PDAS/001\\"_s, u"PED.XML"_s}));
}

} // namespace
