/*
 * Prepares and sends the homologation e-mail. ValidaDadosEmail checks the filled-in fields and
 * names the first one at fault, and EnviaEmailHomologacao then builds the attachments and body and
 * sends with the account of the given company and user. Sending repeats none of those checks, so
 * the validation has to pass first. Both read the account from the database again, so nothing is
 * kept between the two calls.
 */
#include "collection/homologacao_email.h"

#include "framework/app/email_footer.h"
#include "framework/app/email_usuario.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/core/validators.h"
#include "framework/db/database.h"

#include <QFileInfo>
#include <QStringList>

namespace tarvo::receivables {

namespace {

using namespace Qt::StringLiterals;

// Shows the message and hands the field straight back, so that a check can refuse in one return
// statement.
CampoEmail recusa(const QString &texto, CampoEmail campo)
{
    MensagemSistema(texto, u"I"_s);
    return campo;
}

} // namespace

QString CaminhoArquivoRemessa(const QString &dirRemessa)
{
    // "C:\rem" gives "C:\rem\REMESSA.TXT" and "/srv/rem/" gives "/srv/rem/REMESSA.TXT". A path
    // that mixes both separators and ends in neither is joined with "/".
    const QString pasta = dirRemessa.trimmed();
    if (pasta.endsWith(u'/') || pasta.endsWith(u'\\'))
        return pasta + u"REMESSA.TXT"_s;
    // a folder written with backslashes keeps them
    const QChar separador = pasta.contains(u'\\') && !pasta.contains(u'/') ? u'\\' : u'/';
    return pasta + separador + u"REMESSA.TXT"_s;
}

CampoEmail ValidaDadosEmail(db::Database &db, const EmailHomologacao &e)
{
    // The first failing check returns, so the user sees one message at a time and the order here
    // is the order of the refusals. The account comes first: without it no correction of the
    // fields could make the send work.
    if (!app::LeContaEmailUsuario(db, e.empresa, e.usuario).completa())
        return recusa(u"Informações de e-mail incompletas no cadastro do usuário, verifique!"_s,
                      CampoEmail::Usuario);
    if (e.remetente.trimmed().isEmpty())
        return recusa(u"Informe o nome do remetente!"_s, CampoEmail::Remetente);
    if (e.destinatarios.trimmed().isEmpty())
        return recusa(u"Informe o e-mail do destinatário!"_s, CampoEmail::Destinatarios);
    // This refusal does not go through recusa, so any message about a malformed address has to
    // come from ValidaEmail itself.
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
    // isFile also refuses a path that names a folder. The path is trimmed just as it is when
    // attached, so the file checked is the file sent.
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
    QStringList anexos;
    if (e.enviaBoletos)
        anexos << e.arquivoBoletos.trimmed();
    if (e.enviaRemessa)
        anexos << e.arquivoRemessa.trimmed();
    app::EmailDoUsuario email;
    email.remetente = e.remetente;
    email.assunto = e.assunto;
    email.corpo = CorpoEmailHomologacao(e.mensagem);
    email.destinatarios = e.destinatarios;
    // The attachments travel as one string, "a.pdf|REMESSA.TXT" for two files and an empty string
    // for none.
    email.anexos = anexos.join(u'|');
    QString erro;
    // A send can fail in two ways, by an exception or by a text left in `erro`. Both must end with
    // the failure status and false.
    try {
        app::EnviaEmailDoUsuario(db, e.empresa, e.usuario,
                                 app::LeContaEmailUsuario(db, e.empresa, e.usuario), email, erro,
                                 options);
    } catch (const std::exception &ex) {
        MensagemSistema(errorMessage(ex), u"E"_s);
        status = u"E-mail não enviado!!"_s;
        return false;
    }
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
