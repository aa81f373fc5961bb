#include "collection/homologacao_email.h"

#include "framework/app/email_footer.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/core/validators.h"
#include "framework/db/database.h"
#include "framework/db/installation_secrets.h"
#include "framework/db/transaction.h"

#include <QFileInfo>
#include <QSqlQuery>
#include <QStringList>

namespace tarvo::receivables {

namespace {

using namespace Qt::StringLiterals;

struct EmailUsuario {
    QString host, endereco, senhaGuardada, criptografia;
    int porta = 0;
    bool completo() const
    {
        return !host.isEmpty() && !endereco.isEmpty() && !senhaGuardada.trimmed().isEmpty();
    }
};

EmailUsuario emailUsuario(db::Database &db, const EmailHomologacao &e)
{
    EmailUsuario u;
    QSqlQuery q = db.exec(u"SELECT EMAIL_HOST, EMAIL_ENDERECO, EMAIL_SENHA, EMAIL_PORTA,"
                          " EMAIL_CRIPTOGRAFIA FROM TUSUARIOS WHERE COD_EMPRESA = ? AND"
                          " COD_USER = ?"_s,
                          {e.empresa, e.usuario});
    if (q.next()) {
        u.host = q.value(0).toString().trimmed();
        u.endereco = q.value(1).toString().trimmed();
        u.senhaGuardada = q.value(2).toString();
        u.porta = q.value(3).toInt();
        u.criptografia = q.value(4).toString().trimmed();
    }
    return u;
}

CampoEmail recusa(const QString &texto, CampoEmail campo)
{
    MensagemSistema(texto, u"I"_s);
    return campo;
}

} // namespace

QString CaminhoArquivoRemessa(const QString &dirRemessa)
{
    const QString pasta = dirRemessa.trimmed();
    if (pasta.endsWith(u'/') || pasta.endsWith(u'\\'))
        return pasta + u"REMESSA.TXT"_s;
    // a folder written with backslashes keeps them
    const QChar separador = pasta.contains(u'\\') && !pasta.contains(u'/') ? u'\\' : u'/';
    return pasta + separador + u"REMESSA.TXT"_s;
}

CampoEmail ValidaDadosEmail(db::Database &db, const EmailHomologacao &e)
{
    if (!emailUsuario(db, e).completo())
        return recusa(u"Informações de e-mail incompletas no cadastro do usuário, verifique!"_s,
                      CampoEmail::Usuario);
    if (e.remetente.trimmed().isEmpty())
        return recusa(u"Informe o nome do remetente!"_s, CampoEmail::Remetente);
    if (e.destinatarios.trimmed().isEmpty())
        return recusa(u"Informe o e-mail do destinatário!"_s, CampoEmail::Destinatarios);
    if (!ValidaEmail(e.destinatarios.trimmed()))
        return CampoEmail::Destinatarios;
    if (e.assunto.trimmed().isEmpty())
        return recusa(u"Informe o assunto!"_s, CampoEmail::Assunto);
    if (e.mensagem.trimmed().isEmpty())
        return recusa(u"Informe uma mensagem!"_s, CampoEmail::Mensagem);
    if (!e.enviaBoletos && !e.enviaRemessa)
        return recusa(u"Escolha ao menos um arquivo para enviar!"_s, CampoEmail::Opcoes);
    if (e.enviaBoletos && e.arquivoBoletos.trimmed().isEmpty())
        return recusa(u"Informe o arquivo de boleto para envio!"_s, CampoEmail::ArquivoBoletos);
    if (e.enviaRemessa && e.arquivoRemessa.trimmed().isEmpty())
        return recusa(u"Informe o arquivo de remessa para envio!"_s, CampoEmail::ArquivoRemessa);
    if (e.enviaBoletos && !QFileInfo(e.arquivoBoletos.trimmed()).isFile())
        return recusa(u"Arquivo de boleto não encontrado no caminho especificado!"_s,
                      CampoEmail::ArquivoBoletos);
    if (e.enviaRemessa && !QFileInfo(e.arquivoRemessa.trimmed()).isFile())
        return recusa(u"Arquivo de remessa não encontrado no caminho especificado!"_s,
                      CampoEmail::ArquivoRemessa);
    return CampoEmail::Nenhum;
}

QString CorpoEmailHomologacao(const QString &mensagem)
{
    return app::CorpoEmailComRodape(mensagem, u"\r\n"_s);
}

bool EnviaEmailHomologacao(db::Database &db, const EmailHomologacao &e, QString &status,
                           const EmailOptions &options)
{
    status = u"Aguarde, enviando e-mail..."_s;
    const EmailUsuario u = emailUsuario(db, e);
    QString senha;
    try {
        // read only for the send; an older scrambled value is sealed in its place
        senha = db::revealCredential(db, u.senhaGuardada, [&](const QString &sealed) {
            db::Transaction tx(db);
            db.exec(u"UPDATE TUSUARIOS SET EMAIL_SENHA = ? WHERE COD_EMPRESA = ? AND"
                    " COD_USER = ? AND EMAIL_SENHA = ?"_s,
                    {sealed, e.empresa, e.usuario, u.senhaGuardada});
            tx.commit();
        });
    } catch (const std::exception &ex) {
        MensagemSistema(errorMessage(ex), u"E"_s);
        status = u"E-mail não enviado!!"_s;
        return false;
    }
    QStringList anexos;
    if (e.enviaBoletos)
        anexos << e.arquivoBoletos.trimmed();
    if (e.enviaRemessa)
        anexos << e.arquivoRemessa.trimmed();
    QString erro;
    TRyEmail::SendEmail(u.host, u.endereco, senha, u.porta, u.criptografia, e.remetente, e.assunto,
                        CorpoEmailHomologacao(e.mensagem), false, e.destinatarios,
                        anexos.join(u'|'), 10000, erro, options);
    senha.fill(u' ');
    if (!erro.isEmpty()) {
        MensagemSistema(u"Problemas no processo de envio do e-mail!\r"_s + erro +
                            u"\rFalha ao realizar envio, tente novamente!"_s,
                        u"E"_s);
        status = u"E-mail não enviado!!"_s;
        return false;
    }
    MensagemSistema(u"E-mail enviado com sucesso!"_s, u"I"_s);
    status.clear();
    return true;
}

} // namespace tarvo::receivables
