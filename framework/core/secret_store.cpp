/*
 * Creates and loads the installation's key file and uses the key to seal and open texts and to
 * derive other values. An instance comes from load or create, both of which hand over a key of
 * full secretbox length, and the other methods rely on that length. Operations that call into
 * libsodium first pass through startSodium.
 */
#include "framework/core/secret_store.h"

#include "framework/core/app_home.h"
#include "framework/core/errors.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <sodium.h>

#include <mutex>

namespace tarvo {

namespace {

const QString sealedPrefix = QStringLiteral("SB1:");

// Initializes libsodium once, even when several threads arrive together. The result is remembered,
// so after a failed start every later call throws as well.
void startSodium()
{
    static std::once_flag once;
    static bool started = false;
    std::call_once(once, [] { started = sodium_init() >= 0; });
    if (!started)
        throw Error(QStringLiteral("Não foi possível iniciar a biblioteca de criptografia."));
}

QString fileName(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

QString SecretStore::keyFilePath()
{
    return homePath(QStringLiteral("SEGREDOS.KEY"));
}

std::optional<SecretStore> SecretStore::load(const QString &keyFile)
{
    QFile file(keyFile);
    if (!file.exists())
        return std::nullopt;
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Não foi possível ler o arquivo de chave %1: %2")
                        .arg(fileName(keyFile), file.errorString()));
    // Trimming removes the newline that create appends. The base64 decoder skips characters it
    // does not know, so the length check that follows is what rejects a damaged or empty file.
    const QByteArray key = QByteArray::fromBase64(file.readAll().trimmed());
    if (key.size() != crypto_secretbox_KEYBYTES)
        throw Error(
            QStringLiteral("O arquivo de chave %1 está danificado.").arg(fileName(keyFile)));
    return SecretStore(key);
}

SecretStore SecretStore::create(const QString &keyFile)
{
    startSodium();
    // Replacing a key would make every value sealed with it unreadable, so an existing file is
    // never overwritten.
    if (QFile::exists(keyFile))
        throw Error(QStringLiteral("O arquivo de chave %1 já existe.").arg(fileName(keyFile)));
    QByteArray key(crypto_secretbox_KEYBYTES, Qt::Uninitialized);
    crypto_secretbox_keygen(reinterpret_cast<unsigned char *>(key.data()));
    // QSaveFile writes to a temporary file and renames it on commit; leaving early through fail()
    // discards it, and no partial key file appears.
    QSaveFile file(keyFile);
    const auto fail = [&] {
        throw Error(QStringLiteral("Não foi possível gravar o arquivo de chave %1: %2")
                        .arg(fileName(keyFile), file.errorString()));
    };
    if (!file.open(QIODevice::WriteOnly))
        fail();
    // Owner-only before the key is written into it.
    if (!file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        fail();
    file.write(key.toBase64() + '\n');
    // Commit also fails when the write before it failed, so this one check covers both.
    if (!file.commit())
        fail();
    return SecretStore(key);
}

QString SecretStore::keyId() const
{
    startSodium();
    // The hash is keyed with the secret and this text is its message. Changing the text would
    // change the id of every existing key. The 16 bytes become 32 hexadecimal characters.
    static const QByteArray context("tarvo: identificador da chave dos segredos");
    unsigned char out[16];
    crypto_generichash(out, sizeof out, reinterpret_cast<const unsigned char *>(context.data()),
                       context.size(), reinterpret_cast<const unsigned char *>(key_.data()),
                       key_.size());
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(out), sizeof out).toHex());
}

QByteArray SecretStore::derivedKey(const QString &purpose) const
{
    startSodium();
    // The prefix differs from the text used by keyId, so no purpose can reproduce the message
    // hashed there. A changed prefix or purpose yields a different key, and whatever depended on
    // the old one no longer matches.
    const QByteArray context = QByteArrayLiteral("tarvo: chave derivada: ") + purpose.toUtf8();
    QByteArray out(32, '\0');
    crypto_generichash(reinterpret_cast<unsigned char *>(out.data()), out.size(),
                       reinterpret_cast<const unsigned char *>(context.data()), context.size(),
                       reinterpret_cast<const unsigned char *>(key_.data()), key_.size());
    return out;
}

QString SecretStore::seal(const QString &plain) const
{
    startSodium();
    const QByteArray message = plain.toUtf8();
    // Layout of the box: nonce, then authentication tag, then ciphertext as long as the UTF-8
    // text. With 24 and 16 bytes for the first two, an empty text still gives 40 bytes, which is
    // 56 base64 characters after the prefix.
    QByteArray box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + message.size(),
                   Qt::Uninitialized);
    auto *nonce = reinterpret_cast<unsigned char *>(box.data());
    // A nonce must not repeat under the same key. A random one per call also means that sealing
    // the same text twice gives different results, so sealed values cannot be compared for
    // equality.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char *>(message.constData()),
                          message.size(), nonce,
                          reinterpret_cast<const unsigned char *>(key_.constData()));
    return sealedPrefix + QString::fromLatin1(box.toBase64());
}

QString SecretStore::open(const QString &sealed) const
{
    startSodium();
    const auto damaged = [] {
        return Error(QStringLiteral("Uma senha guardada não pode ser lida com a chave desta "
                                    "estação (%1): a chave é de outra instalação ou o valor "
                                    "está danificado.")
                         .arg(fileName(keyFilePath())));
    };
    if (!isSealed(sealed))
        throw damaged();
    const QByteArray box = QByteArray::fromBase64(sealed.mid(sealedPrefix.size()).toLatin1());
    const qsizetype overhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    // Guards the subtraction below from giving a negative size. A box of exactly the overhead is
    // valid and opens to an empty text.
    if (box.size() < overhead)
        throw damaged();
    const auto *nonce = reinterpret_cast<const unsigned char *>(box.constData());
    QByteArray message(box.size() - overhead, Qt::Uninitialized);
    // The tag is verified before anything is decrypted, so a wrong key and an altered value fail
    // in the same way and no partial text is returned.
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char *>(message.data()),
                                   nonce + crypto_secretbox_NONCEBYTES,
                                   box.size() - crypto_secretbox_NONCEBYTES, nonce,
                                   reinterpret_cast<const unsigned char *>(key_.constData())) != 0)
        throw damaged();
    return QString::fromUtf8(message);
}

bool SecretStore::isSealed(const QString &stored)
{
    // Looks at the prefix only; whether the rest can be opened is known only after open.
    return stored.startsWith(sealedPrefix);
}

} // namespace tarvo
