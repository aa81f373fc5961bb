#pragma once

// The password credential of buyers and authorisers: a salted one-way hash of the password, kept
// in SENHA of CC_COMPRADOR and CC_AUTORIZADOR. Their password edits upper-case letters as they are
// typed, so the credential is always made, and checked, over the upper-case form: a password
// typed "abc" is accepted later as "ABC" and as "abc".

#include <QString>

namespace tarvo::purchasing {

// The credential of the password (letters upper-cased first). Throws tarvo::Error when the
// hashing library cannot run.
QString GeraCredencialSenha(const QString &senha);

// Whether the typed password matches the stored credential; an empty credential never matches.
bool ConfereSenha(const QString &senhaDigitada, const QString &credencial);

} // namespace tarvo::purchasing
