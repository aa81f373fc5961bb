#include "logistics/regras/envio_analise_logistica.h"

#include "framework/app/email_footer.h"
#include "framework/app/email_usuario.h"
#include "framework/core/app_home.h"
#include "framework/report/pivot_export.h"

#include <QFile>
#include <QFileInfo>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;

void TotaisAnaliseLogistica(report::PivotModel &model)
{
    model.setGrandTotals(u"Total"_s, u"Total Geral"_s);
}

QString ArquivoAnaliseLogistica()
{
    return homePath(u"Relatorios_Logistica/Analise_Logistica.xlsx"_s);
}

void ExportaAnaliseLogistica(const report::PivotModel &model, const db::RowSet &rows,
                             const QString &file)
{
    report::ExportaTabelaDinamica(report::buildPivotTable(model, rows.columns, rows.rows),
                                  u"Analise_Logistica"_s, file);
}

ResultadoEnvioAnaliseLogistica EnviaAnaliseLogisticaEmail(
    db::Database &db, int company, int user, const report::PivotModel &model,
    const db::RowSet &rows, const EnvioAnaliseLogistica &envio, const QString &file,
    const EmailOptions &options)
{
    ResultadoEnvioAnaliseLogistica out;
    const QString naoEnviado = u"E-mail não enviado!!"_s;
    try {
        ExportaAnaliseLogistica(model, rows, file);
    } catch (const std::exception &e) {
        out.mensagem = u"Não foi possível criar o arquivo Excel com o grid de análises!\rMsg Orig:"_s +
                       QString::fromUtf8(e.what()) + u"\rEntre em contato com o suporte técnico!"_s;
        out.tipo = u"E"_s;
        out.status = naoEnviado;
        return out;
    }
    const app::ContaEmailUsuario conta = app::LeContaEmailUsuario(db, company, user);
    if (!conta.completa()) {
        out.mensagem = u"Verifique os parâmetros de e-mail no cadastro de usuários!"_s;
        out.tipo = u"I"_s;
        out.status = naoEnviado;
        return out;
    }
    app::EmailDoUsuario email;
    email.remetente = envio.remetenteNome;
    email.assunto = envio.assunto;
    email.corpo = app::CorpoEmailComRodape(envio.mensagem, u"\r\n"_s);
    email.destinatarios = envio.destinatarios.trimmed();
    email.anexos = file;
    email.timeoutMs = 10000;
    QString erro;
    try {
        app::EnviaEmailDoUsuario(db, company, user, conta, email, erro, options);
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

} // namespace tarvo::logistics
