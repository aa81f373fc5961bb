/*
 * Formats a result set as delimited text or as a spreadsheet, and mails a file already exported.
 * Both exports take their text from TextoValorApoio, so a date looks the same in either, while the
 * spreadsheet receives numbers unformatted. Mailing does not export anything: the caller writes
 * the file first and passes its path in the attachment field. Refusals and sending errors come
 * back in EnvioApoio, but an exception while the account is being read goes on to the caller.
 */
#include "admin/apoio_browser.h"

#include "admin/cadastro_usuario.h"
#include "framework/app/email_usuario.h"
#include "framework/core/errors.h"
#include "framework/core/xlsx_writer.h"
#include "framework/records/delimited_record.h"

#include <QDate>
#include <QDateTime>

namespace tarvo::admin {

QString TextoValorApoio(const QVariant &valor)
{
    // Tested before the type, because a null can still carry one: a null Double would otherwise be
    // written as "0".
    if (valor.isNull())
        return {};
    switch (valor.typeId()) {
    case QMetaType::QDate:
        return valor.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime: {
        const QDateTime t = valor.toDateTime();
        // Midnight is taken as "no time": 2024-03-05 00:00:00 gives 05/03/2024, and 08:30 the same
        // day gives 05/03/2024 08:30:00.
        return t.time() == QTime(0, 0) ? t.date().toString(QStringLiteral("dd/MM/yyyy"))
                                        : t.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    }
    case QMetaType::Double:
    case QMetaType::Float:
        // Fifteen significant digits hide binary rounding, so 0.1 + 0.2 gives "0,3" and not
        // 0,30000000000000004. No thousands separator is written.
        return QString::number(valor.toDouble(), 'g', 15).replace(QLatin1Char('.'),
                                                                   QLatin1Char(','));
    default:
        return valor.toString();
    }
}

QByteArray TextoExportacaoApoio(const QStringList &titulos, const db::RowSet &linhas)
{
    records::DelimitedRecord cabecalho(QLatin1Char(';'), true);
    for (const QString &t : titulos)
        cabecalho.asIs(t);
    QString texto = cabecalho.line();
    for (const QVariantList &linha : linhas.rows) {
        records::DelimitedRecord r(QLatin1Char(';'), true);
        for (const QVariant &v : linha)
            r.asIs(TextoValorApoio(v));
        // The break is put before each row, which is why none follows the last. With no rows the
        // text is the title line alone.
        texto += QStringLiteral("\r\n") + r.line();
    }
    return texto.toUtf8();
}

void ExportaTextoApoio(const QString &arquivo, const QStringList &titulos,
                       const db::RowSet &linhas)
{
    records::gravaArquivoCompleto(arquivo, TextoExportacaoApoio(titulos, linhas));
}

void ExportaPlanilhaApoio(const QString &arquivo, const QStringList &titulos,
                          const db::RowSet &linhas)
{
    XlsxWriter planilha(QStringLiteral("Plan1"));
    for (int c = 0; c < titulos.size(); ++c)
        planilha.set(1, c + 1, titulos[c]);
    // Cells count from 1 and the lists from 0; row 1 holds the titles, so list row 0 goes to sheet
    // row 2.
    for (int r = 0; r < linhas.rows.size(); ++r) {
        const QVariantList &linha = linhas.rows[r];
        for (int c = 0; c < linha.size(); ++c) {
            const QVariant &v = linha[c];
            // Only these four types stay numeric in the sheet. The rest, dates included, go in as
            // the text TextoValorApoio gives.
            const bool numero = v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong ||
                                v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float;
            planilha.set(r + 2, c + 1, numero ? v : QVariant(TextoValorApoio(v)));
        }
    }
    planilha.save(arquivo);
}

EnvioApoio EnviaEmailApoio(db::Database &db, int empresa, int usuario, const EmailApoio &email,
                           const EmailOptions &options)
{
    const QString semDados = QStringLiteral("Ausência de informações para envio.");
    const QString naoEnviado = QStringLiteral("E-mail não enviado!!");
    // The recipient and the attachment are checked before the account is read, so an incomplete
    // request costs no database access.
    if (email.destinatario.trimmed().isEmpty())
        return {false, QStringLiteral("Informe o email do destinatário."), QStringLiteral("I"),
                semDados};
    if (email.anexo.trimmed().isEmpty())
        return {false, QStringLiteral("Informe o arquivo, para anexar ao email."),
                QStringLiteral("I"), semDados};
    const app::ContaEmailUsuario conta = app::LeContaEmailUsuario(db, empresa, usuario);
    if (!conta.completa())
        return {false,
                QStringLiteral("Verifique os parâmetros de envio de e-mail do usuário!\rEm caso de"
                               " dúvidas verifique a configuração de e-mail no cadastro de"
                               " usuários."),
                QStringLiteral("I"), naoEnviado};
    app::EmailDoUsuario m;
    m.remetente = email.remetente;
    m.assunto = email.assunto;
    m.corpo = email.mensagem + QStringLiteral("\r\rPowered by Tarvo - ") + enderecoWebFabricante();
    m.destinatarios = email.destinatario;
    m.anexos = email.anexo.trimmed();
    m.timeoutMs = 10000;
    m.prioridadeAlta = true;
    // Sending can fail in two ways, by filling erro or by throwing Error. Both end up in erro, so
    // the single test below covers them.
    QString erro;
    try {
        app::EnviaEmailDoUsuario(db, empresa, usuario, conta, m, erro, options);
    } catch (const Error &e) {
        erro = e.message();
    }
    if (!erro.trimmed().isEmpty())
        return {false,
                QStringLiteral("Problemas no processo de envio do e-mail!\r") + erro +
                    QStringLiteral("\rFalha ao realizar envio, tente novamente!"),
                QStringLiteral("E"), naoEnviado};
    return {true, QStringLiteral("E-mail enviado com sucesso!"), QStringLiteral("I"),
            QStringLiteral("E-mail enviado com sucesso!")};
}

} // namespace tarvo::admin
