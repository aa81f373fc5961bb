/*
 * Both functions fold the password with the same toUpper call before hashing or verifying, so
 * changing one alone would invalidate stored credentials.
 */
#include "purchasing/credencial_senha.h"

#include "framework/core/password_hash.h"

namespace tarvo::purchasing {

QString GeraCredencialSenha(const QString &senha)
{
    return hashPassword(senha.toUpper());
}

bool ConfereSenha(const QString &senhaDigitada, const QString &credencial)
{
    if (credencial.trimmed().isEmpty())
        return false;
    return verifyPassword(credencial, senhaDigitada.toUpper());
}

} // namespace tarvo::purchasing
