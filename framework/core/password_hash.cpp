#include "framework/core/password_hash.h"

#include "framework/core/errors.h"

#include <sodium.h>

#include <algorithm>
#include <mutex>

namespace tarvo {

namespace {

PasswordHashLimits &currentLimits()
{
    static PasswordHashLimits limits = defaultPasswordHashLimits();
    return limits;
}

void startSodium()
{
    static std::once_flag once;
    static bool started = false;
    std::call_once(once, [] { started = sodium_init() >= 0; });
    if (!started)
        throw Error(QStringLiteral("Não foi possível iniciar a biblioteca de criptografia."));
}

} // namespace

PasswordHashLimits defaultPasswordHashLimits()
{
    return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
}

PasswordHashLimits minimumPasswordHashLimits()
{
    return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN};
}

PasswordHashLimits passwordHashLimits()
{
    return currentLimits();
}

void setPasswordHashLimits(const PasswordHashLimits &limits)
{
    currentLimits() = limits;
}

QString hashPassword(const QString &password)
{
    startSodium();
    const QByteArray bytes = password.toUtf8();
    const PasswordHashLimits limits = currentLimits();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, bytes.constData(), static_cast<unsigned long long>(bytes.size()),
                          limits.opsLimit, limits.memLimit) != 0)
        throw Error(QStringLiteral("Não foi possível calcular o resumo da senha (memória "
                                   "insuficiente)."));
    return QString::fromLatin1(out);
}

bool verifyPassword(const QString &storedHash, const QString &password)
{
    if (storedHash.isEmpty())
        return false;
    startSodium();
    const QByteArray hash = storedHash.toLatin1(); // QByteArray keeps a terminating NUL
    const QByteArray bytes = password.toUtf8();
    return crypto_pwhash_str_verify(hash.constData(), bytes.constData(),
                                    static_cast<unsigned long long>(bytes.size())) == 0;
}

bool passwordHashNeedsRehash(const QString &storedHash)
{
    if (storedHash.isEmpty())
        return true;
    startSodium();
    const QByteArray hash = storedHash.toLatin1();
    const PasswordHashLimits limits = currentLimits();
    return crypto_pwhash_str_needs_rehash(hash.constData(), limits.opsLimit, limits.memLimit) != 0;
}

int passwordFailureDelayMs(int failures)
{
    if (failures <= 0)
        return 0;
    return std::min(1000 << std::min(failures - 1, 5), 30000);
}

} // namespace tarvo
