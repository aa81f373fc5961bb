#include "shell/acesso_usuario.h"

#include "framework/core/password_hash.h"
#include "framework/db/database.h"

namespace tarvo::shell {

bool ConfereSenhaAcesso(db::Database &db, int company, int user, const QString &password)
{
    const QString stored =
        db.scalar(QStringLiteral("SELECT SENHA FROM TUSUARIOS WHERE COD_EMPRESA = ? AND "
                                 "COD_USER = ? AND ATIVO = 'S'"),
                  {company, user})
            .toString();
    if (!verifyPassword(stored, password))
        return false;
    if (passwordHashNeedsRehash(stored))
        db.exec(QStringLiteral("UPDATE TUSUARIOS SET SENHA = ? WHERE COD_EMPRESA = ? AND "
                               "COD_USER = ?"),
                {hashPassword(password), company, user});
    return true;
}

} // namespace tarvo::shell
