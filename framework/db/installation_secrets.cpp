/*
 * Seals and opens stored credentials with the workstation's key file, whose id the database
 * records in one row. Sealing and opening both go through installationSecrets, which compares file
 * and row on each call. The reveal functions also accept values not yet sealed and pass a sealed
 * form to the caller's callback, which does the storing.
 */
#include "framework/db/installation_secrets.h"

#include "framework/core/errors.h"
#include "framework/core/text_scrambler.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"

#include <QDir>
#include <QFileInfo>

namespace tarvo::db {

namespace {

QString recordedKeyId(Database &db)
{
    return db.scalar(QStringLiteral("SELECT ID_CHAVE FROM TARVO_CHAVE_SEGREDOS WHERE ID = 1"))
        .toString();
}

} // namespace

QString keyFileAdvice(bool otherKey)
{
    const QString file = QDir::toNativeSeparators(SecretStore::keyFilePath());
    return (otherKey ? QStringLiteral("O arquivo de chave dos segredos desta estação (%1) não é o "
                                      "desta instalação.")
                     : QStringLiteral("Esta estação não tem o arquivo de chave dos segredos (%1)."))
               .arg(file) +
           QStringLiteral(" Copie o arquivo SEGREDOS.KEY da pasta do programa da primeira "
                          "estação para %1 (somente o dono pode lê-lo). Até lá, senhas de "
                          "certificados e serviços não podem ser lidas nem gravadas nesta estação.")
               .arg(QDir::toNativeSeparators(QFileInfo(file).absolutePath()));
}

SecretStore installationSecrets(Database &db)
{
    const QString recorded = recordedKeyId(db);
    std::optional<SecretStore> store = SecretStore::load();
    if (!store) {
        // A new key could not open what the recorded one sealed, so a key is created only while no
        // id is recorded.
        if (!recorded.isEmpty())
            throw Error(keyFileAdvice(false));
        store = SecretStore::create();
    }
    // The first station to get here records its key's id, whether the key was loaded or just
    // created; later stations must match it.
    if (recorded.isEmpty()) {
        Transaction tx(db);
        db.exec(QStringLiteral("INSERT INTO TARVO_CHAVE_SEGREDOS (ID, ID_CHAVE) VALUES (1, ?)"),
                {store->keyId()});
        tx.commit();
    } else if (recorded != store->keyId()) {
        throw Error(keyFileAdvice(true));
    }
    return *store;
}

QString prepareInstallationSecrets(Database &db)
{
    // An empty result means the key is ready; an Error becomes its message instead of reaching the
    // caller.
    try {
        installationSecrets(db);
        return QString();
    } catch (const Error &e) {
        return e.message();
    }
}

QString sealCredential(Database &db, const QString &plain)
{
    // An empty credential stays empty and needs no key.
    return plain.isEmpty() ? QString() : installationSecrets(db).seal(plain);
}

QString revealCredential(Database &db, const QString &stored,
                         const std::function<void(const QString &sealed)> &storeSealed)
{
    if (stored.isEmpty())
        return QString();
    // A sealed value cannot be read without the key, so here the Error reaches the caller.
    if (SecretStore::isSealed(stored))
        return installationSecrets(db).open(stored);
    const QString plain = CriptografaTexto(stored, QStringLiteral("D"));
    std::optional<SecretStore> store;
    // Only the key lookup is covered: an error from sealing or from storeSealed below still
    // reaches the caller.
    try {
        store = installationSecrets(db);
    } catch (const Error &) {
        return plain; // no key here: the scrambled value stays until a workstation with it reads it
    }
    if (storeSealed)
        storeSealed(store->seal(plain));
    return plain;
}

QString revealClearCredential(Database &db, const QString &stored,
                              const std::function<void(const QString &sealed)> &storeSealed)
{
    if (stored.isEmpty())
        return QString();
    if (SecretStore::isSealed(stored))
        return installationSecrets(db).open(stored);
    QString sealed;
    try {
        sealed = sealCredential(db, stored);
    } catch (const Error &) {
        return stored; // no key here: the value stays until a workstation with it reads it
    }
    // Outside the try, so a failure to store is not mistaken for a missing key.
    if (storeSealed)
        storeSealed(sealed);
    return stored;
}

} // namespace tarvo::db
