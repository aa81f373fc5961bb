#include "framework/app/senha_usuario.h"

#include "framework/core/password_hash.h"
#include "framework/db/database.h"

namespace tarvo::app {

QString FormaSenhaUsuario(const QString &digitada)
{
    return digitada;
}

QString HashSenhaUsuario(const QString &digitada)
{
    return hashPassword(FormaSenhaUsuario(digitada));
}

bool SenhaUsuarioConfere(const QString &guardada, const QString &digitada)
{
    return verifyPassword(guardada, FormaSenhaUsuario(digitada));
}

bool ConfereSenhaAcesso(db::Database &db, int company, int user, const QString &password)
{
    const QString stored =
        db.scalar(QStringLiteral("SELECT SENHA FROM TUSUARIOS WHERE COD_EMPRESA = ? AND "
                                 "COD_USER = ? AND ATIVO = 'S'"),
                  {company, user})
            .toString();
    if (!SenhaUsuarioConfere(stored, password))
        return false;
    if (passwordHashNeedsRehash(stored))
        db.exec(QStringLiteral("UPDATE TUSUARIOS SET SENHA = ? WHERE COD_EMPRESA = ? AND "
                               "COD_USER = ?"),
                {HashSenhaUsuario(password), company, user});
    return true;
}

} // namespace tarvo::app
