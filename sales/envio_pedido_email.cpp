/*
 * Looks up one sales order for e-mailing, then builds its PDF and sends it from the user's own
 * mail account. ConsultaPedidoParaEnvio fills recipients and subject without writing anything;
 * EnviaPedidoPorEmail later does the work from the values in its EnvioPedidoEmail. The send goes
 * in a fixed order: order context, PDF, mail account, sender name, message. The first step that
 * fails ends it through falha, whose result carries the PDF path once the file has been written.
 * The PDF step is a callable, PdfLayoutPedido by default, so a caller can supply another
 * generator.
 */
#include "sales/envio_pedido_email.h"

#include "framework/app/address_lookups.h"
#include "framework/app/email_footer.h"
#include "framework/app/email_usuario.h"
#include "framework/core/app_home.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/db_error.h"
#include "framework/report/pdf_output.h"
#include "sales/impressao_pedido.h"
#include "sales/impressao_pedido_relatorio.h"

#include <QDir>
#include <QSqlQuery>

namespace tarvo::sales {

using namespace Qt::StringLiterals;

ConsultaEnvioPedido ConsultaPedidoParaEnvio(db::Database &db, int company, int order)
{
    ConsultaEnvioPedido c;
    QSqlQuery q = db.exec(u"SELECT SITUACAO, COD_CLI FROM PV_PEDIDO WHERE COD_EMP = ? AND"
                          " COD_PED = ?"_s,
                          {company, order});
    if (!q.next()) {
        c.mensagem = u"Pedido não encontrado!"_s;
        return c;
    }
    if (q.value(0).toString().trimmed() == u"C"_s) {
        c.mensagem = u"Não é possível enviar um pedido cancelado por e-mail!"_s;
        return c;
    }
    // Set before the addresses are checked: an order without any address still returns encontrado
    // true and a subject, along with a message. A missing or cancelled order returns encontrado
    // false.
    c.encontrado = true;
    c.emails = app::RetornaEmailsCliente(company, q.value(1).toInt(), false, true, false, db);
    c.assunto = u"Pedido de venda - "_s + QString::number(order);
    if (c.emails.trimmed().isEmpty())
        c.mensagem = u"Não foi encontrado nenhum endereço de e-mail relacionado ao pedido."_s;
    return c;
}

QString PastaPedidosVenda()
{
    const QString pasta = homePath(u"Pedidos_de_Venda"_s);
    QDir().mkpath(pasta);
    return pasta;
}

QString ArquivoPdfPedido(int order)
{
    return PastaPedidosVenda() + u"/Pedido_"_s + QString::number(order) + u".PDF"_s;
}

void PdfLayoutPedido(const ContextoImpressaoPedido &ctx, const QString &path)
{
    static const QStringList relatorios = {u"15"_s, u"16"_s, u"17"_s, u"19"_s, u"21"_s};
    // The code is compared as trimmed text, so " 15 " selects 15, while "18" or an empty parameter
    // falls back to 21.
    QString codigo = ctx.parametros.TIPO_IMP_PED_VDA.trimmed();
    if (!relatorios.contains(codigo))
        codigo = u"21"_s;
    // Must exist before the routine runs: the routine returns nothing, and its report is picked up
    // from captura.documento afterwards.
    CapturaRelatorioPedido captura;
    if (const RotinaLayoutPedido rotina = RotinaDoLayoutPedido(codigo))
        rotina(ctx);
    // Reached both when no routine exists for the code and when the routine ran without leaving a
    // document.
    if (!captura.documento)
        throw Error(u"O layout "_s + codigo + u" não gerou o relatório do pedido."_s);
    report::writePdf(*captura.documento, path, u"Pedido_"_s + QString::number(ctx.pedido.COD_PED));
}

namespace {

ResultadoEnvioPedido falha(const QString &mensagem, const QString &tipo, const QString &arquivo,
                           const QString &status = u"E-mail não enviado!"_s)
{
    // enviado keeps its default of false, so each result built here counts as not sent.
    ResultadoEnvioPedido r;
    r.mensagem = mensagem;
    r.tipo = tipo;
    r.status = status;
    r.arquivo = arquivo;
    return r;
}

} // namespace

ResultadoEnvioPedido EnviaPedidoPorEmail(db::Database &db, const EnvioPedidoEmail &envio,
                                         const GeraPdfPedido &pdf, const EmailOptions &options)
{
    const auto ctx = ContextoImpressaoDoPedido(db, envio.company, envio.order, envio.user);
    if (!ctx)
        return falha(u"Pedido não encontrado!"_s, u"I"_s, QString());
    const QString arquivo = ArquivoPdfPedido(envio.order);
    try {
        pdf(*ctx, arquivo);
    } catch (const std::exception &e) {
        // The path is left empty here, since no finished PDF can be offered to the user.
        return falha(u"ERRO ao gerar o arquivo PDF do pedido de venda!\rMsg.Original: "_s +
                         errorMessage(e),
                     u"E"_s, QString());
    }

    // Read after the PDF is written, so incomplete mail settings still return the path of a usable
    // file.
    const app::ContaEmailUsuario conta = app::LeContaEmailUsuario(db, envio.company, envio.user);
    if (!conta.completa())
        return falha(u"Verifique os parâmetros de e-mail no cadastro de usuários!"_s, u"I"_s,
                     arquivo);

    QString remetente;
    try {
        remetente = db.scalar(u"SELECT RAZAO_SOCIAL FROM TDIVISAO WHERE COD_EMP = ? AND"
                              " COD_DIV = ?"_s,
                              {envio.company, ctx->pedido.COD_DIV})
                        .toString()
                        .trimmed();
    } catch (const std::exception &e) {
        return falha(u"ERRO ao pesquisar razão social da filial do pedido de venda!\r"
                     "Msg.Original: "_s +
                         db::originalMessage(e),
                     u"E"_s, arquivo);
    }

    app::EmailDoUsuario email;
    email.remetente = remetente;
    email.assunto = envio.assunto;
    email.corpo = app::CorpoEmailComRodape(envio.mensagem, u"\r\n"_s);
    email.destinatarios = envio.emails;
    email.anexos = arquivo;
    // The send reports failure in two ways, an exception or a text left in erro, and both have to
    // be checked before the result may say it was sent.
    QString erro;
    try {
        app::EnviaEmailDoUsuario(db, envio.company, envio.user, conta, email, erro, options);
    } catch (const std::exception &e) {
        return falha(errorMessage(e), u"E"_s, arquivo);
    }
    if (!erro.isEmpty())
        return falha(u"Problemas no processo de envio do e-mail!\r"_s + erro +
                         u"\rFalha ao realizar envio, tente novamente!"_s,
                     u"E"_s, arquivo, u"E-mail não enviado!!"_s);
    ResultadoEnvioPedido r;
    r.enviado = true;
    r.status = u"E-mail enviado com sucesso!"_s;
    r.arquivo = arquivo;
    return r;
}

} // namespace tarvo::sales
