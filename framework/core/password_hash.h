#pragma once

// User passwords are kept as salted slow hashes (libsodium crypto_pwhash_str, Argon2id), never
// in the clear nor scrambled. The hash text carries its own salt and cost, so a hash made with
// an older cost still verifies and can be renewed after a successful login.

#include <QString>

#include <cstddef>

namespace tarvo {

// The work a new hash costs. The defaults are libsodium's interactive limits; tests lower them
// so that hashing stays fast.
struct PasswordHashLimits {
    unsigned long long opsLimit = 0;
    std::size_t memLimit = 0;
};

PasswordHashLimits defaultPasswordHashLimits();
// The smallest limits libsodium accepts (tests only).
PasswordHashLimits minimumPasswordHashLimits();
PasswordHashLimits passwordHashLimits();
void setPasswordHashLimits(const PasswordHashLimits &limits);

// A new hash of the exact password text (UTF-8; nothing trimmed or upper-cased). Throws
// tarvo::Error when the library cannot be started or runs out of memory.
QString hashPassword(const QString &password);

// True when the password matches the stored hash; false for anything else, including an empty,
// legacy or damaged stored value.
bool verifyPassword(const QString &storedHash, const QString &password);

// True when the stored value was not made with the current limits (or is not a hash at all),
// so the login should store a new hash after a successful check.
bool passwordHashNeedsRehash(const QString &storedHash);

// The wait before the next try after this many refused passwords in a row: none before the
// first, then one second doubling up to thirty. The login and the release passwords share it.
int passwordFailureDelayMs(int failures);

} // namespace tarvo
