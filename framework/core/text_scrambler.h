#pragma once

// Reversible scrambler for short texts kept in settings values and parameter tables, and for
// the summary of audit records. It is obfuscation, not security: anyone holding this code can
// read every value. User passwords are never stored with it; they are kept as salted slow
// hashes (libsodium crypto_pwhash_str).
//
// The shift, the key range and the fixed keys must never change: stored values are read back
// with the same routine.

#include <QString>

namespace tarvo {

// mode "E" scrambles, "D" unscrambles. key: one character; blank or control counts as none
// (E: a random key; D: the text's first character).
QString CriptografaTexto(const QString &text, const QString &mode, const QString &key = QString());

} // namespace tarvo
