/*
 * Follows one shared database through workstations that hold its key file, lack it or hold a
 * different one. Each Workstation object points the home folder at an empty temporary folder, and
 * preparing, sealing and revealing look for SEGREDOS.KEY there. The last one constructed is
 * therefore the current one, and leaving its scope brings back the one before.
 */
#include "framework/core/app_home.h"
#include "framework/core/errors.h"
#include "framework/core/secret_store.h"
#include "framework/core/text_scrambler.h"
#include "framework/db/installation_secrets.h"
#include "framework/testing/test_database.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::db;
using tarvo::testing::TestDatabase;
using namespace Qt::StringLiterals;

namespace {

// Each workstation has a home folder of its own; the database is shared.
class Workstation {
public:
    // The old home is read before the body changes it, because members are initialised first.
    // Nested workstations unwind in reverse order, each restoring what it found.
    Workstation() : previous_(homeFolder()) { setHomeFolder(dir_.path()); }
    ~Workstation() { setHomeFolder(previous_); }
    QString keyFile() const { return dir_.filePath(u"SEGREDOS.KEY"_s); }

private:
    QString previous_;
    QTemporaryDir dir_;
};

// Gives an empty text when nothing is thrown, so comparing it with a non-empty advice also fails
// if the call went through.
QString messageOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const Error &e) {
        return e.message();
    }
    return QString();
}

} // namespace

TEST(InstallationSecrets, TheFirstStartMakesTheKeyAndOtherWorkstationsMustCopyIt)
{
    TestDatabase t;
    Database &db = t.db();
    QString sealed;
    QString firstKey;
    {
        Workstation first;
        EXPECT_TRUE(prepareInstallationSecrets(db).isEmpty());
        ASSERT_TRUE(QFile::exists(first.keyFile()));
        firstKey = first.keyFile();
        sealed = sealCredential(db, u"segredo"_s);
        EXPECT_EQ(installationSecrets(db).open(sealed), u"segredo"_s);
        EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM TARVO_CHAVE_SEGREDOS"_s).toInt(), 1);

        // A second workstation without the file: told what to copy, nothing sealed.
        Workstation second;
        const QString advice = prepareInstallationSecrets(db);
        EXPECT_TRUE(advice.contains(QDir::toNativeSeparators(second.keyFile())))
            << advice.toStdString();
        EXPECT_TRUE(advice.contains(u"Copie o arquivo SEGREDOS.KEY"_s)) << advice.toStdString();
        EXPECT_FALSE(QFile::exists(second.keyFile())) << "no key of its own is made";
        EXPECT_EQ(messageOf([&] { sealCredential(db, u"outro"_s); }), advice);
        EXPECT_EQ(messageOf([&] { revealCredential(db, sealed, {}); }), advice);

        // With another installation's key it is told so.
        SecretStore::create(second.keyFile());
        const QString other = prepareInstallationSecrets(db);
        EXPECT_TRUE(other.contains(u"não é o desta instalação"_s)) << other.toStdString();
        EXPECT_THROW(sealCredential(db, u"outro"_s), Error);

        // With a copy of the first workstation's file it reads and stores.
        QFile::remove(second.keyFile());
        // QFile::copy does not overwrite, so the other key has to be removed first for this to
        // succeed.
        ASSERT_TRUE(QFile::copy(firstKey, second.keyFile()));
        EXPECT_TRUE(prepareInstallationSecrets(db).isEmpty());
        EXPECT_EQ(revealCredential(db, sealed, {}), u"segredo"_s);
    }
    // Still one row: neither the refused key nor the copied one registered a second key in the
    // database.
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM TARVO_CHAVE_SEGREDOS"_s).toInt(), 1);
}

TEST(InstallationSecrets, AScrambledValueIsSealedOnceWhenAWorkstationWithTheKeyReadsIt)
{
    TestDatabase t;
    Database &db = t.db();
    const QString scrambled = CriptografaTexto(u"senha antiga"_s, u"E"_s);
    {
        Workstation first;
        prepareInstallationSecrets(db);
        // From here the home folder is an empty one, while the database already belongs to the key
        // of the first workstation. The old scrambled text can still be read, but there is no key
        // to seal it with.
        Workstation without;
        int stores = 0;
        EXPECT_EQ(revealCredential(db, scrambled, [&](const QString &) { ++stores; }),
                  u"senha antiga"_s);
        EXPECT_EQ(stores, 0) << "nothing is stored without the key";
    }
    // A database of its own: this workstation's key becomes its installation's.
    Workstation later;
    TestDatabase fresh;
    QString stored;
    // Nothing prepared this database beforehand, so the reveal itself has to end up with a key and
    // hand the sealed text to the callback.
    EXPECT_EQ(revealCredential(fresh.db(), scrambled, [&](const QString &s) { stored = s; }),
              u"senha antiga"_s);
    EXPECT_TRUE(SecretStore::isSealed(stored));
    EXPECT_FALSE(stored.contains(u"senha"_s));
    // A value already sealed must not be stored again, so the callback fails the test if it is
    // called.
    EXPECT_EQ(revealCredential(fresh.db(), stored, [](const QString &) { FAIL(); }),
              u"senha antiga"_s);
    EXPECT_TRUE(revealCredential(fresh.db(), QString(), {}).isEmpty());
}
