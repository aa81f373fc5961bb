#include "framework/core/app_home.h"
#include "framework/core/errors.h"
#include "framework/core/secret_store.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace Qt::StringLiterals;

namespace {

int fileMode(const QString &path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 0777);
}

} // namespace

TEST(SecretStore, SealedValuesOpenOnlyWithTheirKey)
{
    QTemporaryDir dir;
    const SecretStore store = SecretStore::create(dir.filePath(u"SEGREDOS.KEY"_s));
    const SecretStore other = SecretStore::create(dir.filePath(u"OUTRA.KEY"_s));
    EXPECT_EQ(fileMode(dir.filePath(u"SEGREDOS.KEY"_s)), 0600);
    EXPECT_NE(store.keyId(), other.keyId());
    EXPECT_EQ(SecretStore::load(dir.filePath(u"SEGREDOS.KEY"_s))->keyId(), store.keyId());

    for (const QString &plain : {u"senha do certificado"_s, u"ção;=\\%_"_s, QString()}) {
        const QString sealed = store.seal(plain);
        EXPECT_TRUE(SecretStore::isSealed(sealed));
        EXPECT_FALSE(plain.isEmpty() ? false : sealed.contains(plain));
        EXPECT_NE(store.seal(plain), sealed) << "a fresh nonce each time";
        EXPECT_EQ(store.open(sealed), plain);
        EXPECT_THROW(other.open(sealed), Error);
    }
    QString tampered = store.seal(u"abc"_s);
    // A character inside the text: the last ones may only carry padding bits.
    const qsizetype at = tampered.size() / 2;
    tampered[at] = tampered[at] == u'A' ? u'B' : u'A';
    EXPECT_THROW(store.open(tampered), Error);
    EXPECT_THROW(store.open(u"texto comum"_s), Error);
}

// A derived key is the same for the same installation key and purpose, on every load, and
// tells purposes and installations apart.
TEST(SecretStore, DerivedKeysFollowTheKeyAndThePurpose)
{
    QTemporaryDir dir;
    const SecretStore store = SecretStore::create(dir.filePath(u"SEGREDOS.KEY"_s));
    const SecretStore other = SecretStore::create(dir.filePath(u"OUTRA.KEY"_s));
    const QByteArray key = store.derivedKey(u"contingência"_s);
    EXPECT_EQ(key.size(), 32);
    EXPECT_EQ(SecretStore::load(dir.filePath(u"SEGREDOS.KEY"_s))->derivedKey(u"contingência"_s),
              key);
    EXPECT_NE(store.derivedKey(u"outra finalidade"_s), key);
    EXPECT_NE(other.derivedKey(u"contingência"_s), key);
}

TEST(SecretStore, KeyFilesAreNeverOverwrittenAndDamageIsNamed)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"SEGREDOS.KEY"_s);
    EXPECT_FALSE(SecretStore::load(path).has_value());
    const QString id = SecretStore::create(path).keyId();
    EXPECT_THROW(SecretStore::create(path), Error);
    EXPECT_EQ(SecretStore::load(path)->keyId(), id);

    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("curta\n");
    f.close();
    try {
        SecretStore::load(path);
        FAIL() << "a damaged key was taken";
    } catch (const Error &e) {
        EXPECT_TRUE(e.message().contains(QDir::toNativeSeparators(path))) << e.what();
    }
}

TEST(SecretStore, TheKeyFileLivesInTheHomeFolder)
{
    EXPECT_EQ(SecretStore::keyFilePath(), homePath(u"SEGREDOS.KEY"_s));
}
