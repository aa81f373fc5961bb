#include "framework/app/envio_planilha_usuario.h"

#include "framework/app/email_footer.h"
#include "framework/app/email_usuario.h"

#include <QFile>
#include <QFileInfo>

namespace tarvo::app {

using namespace Qt::StringLiterals;

ResultadoEnvioPlanilha EnviaPlanilhaDoUsuario(db::Database &db, int company, int user,
                                              const EnvioPlanilha &envio, const QString &file,
                                              const std::function<void(const QString &)> &escreve,
                                              const EmailOptions &options)
{
    ResultadoEnvioPlanilha out;
    const QString naoEnviado = u"E-mail não enviado!!"_s;
    try {
        escreve(file);
    } catch (const std::exception &e) {
        out.mensagem = u"Não foi possível criar o arquivo Excel com o grid de análises!\rMsg Orig:"_s +
                       QString::fromUtf8(e.what()) + u"\rEntre em contato com o suporte técnico!"_s;
        out.tipo = u"E"_s;
        out.status = naoEnviado;
        return out;
    }
    const ContaEmailUsuario conta = LeContaEmailUsuario(db, company, user);
    if (!conta.completa()) {
        out.mensagem = u"Verifique os parâmetros de e-mail no cadastro de usuários!"_s;
        out.tipo = u"I"_s;
        out.status = naoEnviado;
        return out;
    }
    EmailDoUsuario email;
    email.remetente = envio.remetenteNome;
    email.assunto = envio.assunto;
    email.corpo = CorpoEmailComRodape(envio.mensagem, u"\r\n"_s);
    email.destinatarios = envio.destinatarios.trimmed();
    email.anexos = file;
    email.timeoutMs = 10000;
    QString erro;
    try {
        EnviaEmailDoUsuario(db, company, user, conta, email, erro, options);
    } catch (const std::exception &e) {
        erro = QString::fromUtf8(e.what());
    }
    if (!erro.isEmpty()) {
        out.mensagem = u"Problemas no processo de envio do e-mail!\r"_s + erro +
                       u"\rFalha ao realizar envio, tente novamente!"_s;
        out.tipo = u"E"_s;
        out.status = naoEnviado;
        return out;
    }
    out.enviado = true;
    if (!QFile::remove(file)) {
        out.mensagem = u"Erro ao tentar excluir arquivo excel enviado por e-mail salvo na pasta "_s +
                       QFileInfo(file).absolutePath() + u"/"_s +
                       QFileInfo(file).completeBaseName() + u" !\r"_s +
                       u"Msg.Original: "_s + QFile(file).errorString();
        out.tipo = u"E"_s;
        return out;
    }
    out.fechaJanela = true;
    out.mensagem = u"E-mail enviado com sucesso!"_s;
    out.tipo = u"I"_s;
    return out;
}

} // namespace tarvo::app
