#include "framework/app/email_usuario.h"

#include "framework/db/database.h"
#include "framework/db/installation_secrets.h"
#include "framework/db/transaction.h"

#include <QSqlQuery>

namespace tarvo::app {

using namespace Qt::StringLiterals;

bool ContaEmailUsuario::completa() const
{
    return !host.isEmpty() && !endereco.isEmpty() && !senhaGuardada.trimmed().isEmpty();
}

ContaEmailUsuario LeContaEmailUsuario(db::Database &db, int empresa, int usuario)
{
    ContaEmailUsuario c;
    QSqlQuery q = db.exec(u"SELECT EMAIL_HOST, EMAIL_ENDERECO, EMAIL_SENHA, EMAIL_PORTA,"
                          " EMAIL_CRIPTOGRAFIA FROM TUSUARIOS WHERE COD_EMPRESA = ? AND"
                          " COD_USER = ?"_s,
                          {empresa, usuario});
    if (q.next()) {
        c.host = q.value(0).toString().trimmed();
        c.endereco = q.value(1).toString().trimmed();
        c.senhaGuardada = q.value(2).toString();
        c.porta = q.value(3).toInt();
        c.criptografia = q.value(4).toString().trimmed();
    }
    return c;
}

void EnviaEmailDoUsuario(db::Database &db, int empresa, int usuario, const ContaEmailUsuario &conta,
                         const EmailDoUsuario &email, QString &erro, const EmailOptions &options)
{
    erro.clear();
    QString senha = db::revealCredential(db, conta.senhaGuardada, [&](const QString &selada) {
        // Only over the value read: another workstation may have stored a new one meanwhile.
        db::Transaction tx(db);
        db.exec(u"UPDATE TUSUARIOS SET EMAIL_SENHA = ? WHERE COD_EMPRESA = ? AND"
                " COD_USER = ? AND EMAIL_SENHA = ?"_s,
                {selada, empresa, usuario, conta.senhaGuardada});
        tx.commit();
    });
    TRyEmail::SendEmail(conta.host, conta.endereco, senha, conta.porta, conta.criptografia,
                        email.remetente, email.assunto, email.corpo, email.prioridadeAlta,
                        email.destinatarios,
                        email.anexos, email.timeoutMs, erro, options);
    senha.fill(u' ');
}

} // namespace tarvo::app
