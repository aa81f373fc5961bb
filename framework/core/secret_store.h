#pragma once

// Credentials the program must send (certificate passwords, the tracker's and mail passwords)
// are kept encrypted with libsodium's secretbox (XSalsa20-Poly1305) under one key per
// installation. The key lives in an owner-only file of the home folder; every workstation of a
// shared database holds a copy of the first workstation's file. A sealed value never leaves
// this class in the clear except to the caller that sends it.

#include <QByteArray>
#include <QString>

#include <optional>

namespace tarvo {

class SecretStore {
public:
    // SEGREDOS.KEY in the home folder.
    static QString keyFilePath();

    // The key of the file; nullopt when the file does not exist. Throws Error when it exists
    // but cannot be read or holds no key.
    static std::optional<SecretStore> load(const QString &keyFile = keyFilePath());
    // A new random key written to the file (mode 0600, written whole or not at all). Throws
    // Error when the file exists already or cannot be written.
    static SecretStore create(const QString &keyFile = keyFilePath());

    // Tells two keys apart without revealing either (a keyed hash, hexadecimal).
    QString keyId() const;
    // A 32-byte key for one purpose, derived from the installation's key (a keyed hash of the
    // purpose): the same on every workstation that holds the key file, never stored.
    QByteArray derivedKey(const QString &purpose) const;

    // The text encrypted with a fresh nonce, as stored text ("SB1:" and base64).
    QString seal(const QString &plain) const;
    // The text of a sealed value. Throws Error when it was sealed with another key or damaged.
    QString open(const QString &sealed) const;
    // Whether a stored value is sealed (rather than scrambled by an older version, or clear).
    static bool isSealed(const QString &stored);

private:
    explicit SecretStore(QByteArray key) : key_(std::move(key)) {}
    QByteArray key_;
};

} // namespace tarvo
