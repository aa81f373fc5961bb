/*
 * Produces the PDF of a purchase order and mails it from the user's own account.
 * EnviaPedidoCompraPorEmail runs the steps in a fixed order: write the file, read the account,
 * compose the message, send. Each step that fails ends the run with a result holding the text and
 * kind of the box to show, so the failures caught here reach the caller as data and not as
 * exceptions. The PDF writer is passed in as a function, and PdfPedidoCompra supplies the one that
 * uses the real print.
 */
#include "purchasing/envio_pedido_compra_email.h"

#include "framework/app/email_footer.h"
#include "framework/app/email_usuario.h"
#include "framework/core/app_home.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/report/pdf_output.h"
#include "purchasing/impressao_pedido_compra.h"
#include "purchasing/leitura_por_chaves.h"

#include <QDir>

namespace tarvo::purchasing {

namespace {

using namespace Qt::StringLiterals;

// Shared by the failures that set the status bar text; `enviado` keeps its default of false.
// `arquivo` is empty when no PDF was written.
ResultadoEnvioPedidoCompra naoEnviado(const QString &mensagem, const QString &tipo,
                                      const QString &arquivo)
{
    ResultadoEnvioPedidoCompra r;
    r.mensagem = mensagem;
    r.tipo = tipo;
    r.status = u"E-mail não enviado!!"_s;
    r.arquivo = arquivo;
    return r;
}

} // namespace

// A missing order, a missing supplier and a null or blank address all end up as an empty string.
QString EmailFornecedorPedido(db::Database &db, int empresa, int pedido)
{
    // The supplier by its code's index (FornecedorDaLinha).
    return db
        .scalar(u"SELECT F.EMAIL FROM CC_PEDIDO P JOIN TFORNECEDOR F ON "_s +
                    FornecedorDaLinha(db, u"P"_s) +
                    u" "
                    "WHERE P.COD_EMP = ? AND P.COD_PED = ?"_s,
                {empresa, pedido})
        .toString()
        .trimmed();
}

// Order 123 gives "Pedido 123.PDF". mkpath also succeeds when the folder is already there, so it
// can run on each call.
QString ArquivoPdfPedidoCompra(int pedido)
{
    const QString pasta = homePath(u"Pedidos_de_Compra"_s);
    QDir().mkpath(pasta);
    return pasta + u"/Pedido "_s + QString::number(pedido) + u".PDF"_s;
}

GeraPdfPedidoCompra PdfPedidoCompra(db::Database &db)
{
    // The connection is captured by reference, so the returned function must not be called after
    // `db` is gone.
    return [&db](int empresa, int pedido, const QString &caminho) {
        report::writePdf(ImprimePedidoCompra(db, empresa, pedido), caminho,
                         u"Pedido de Compra "_s + QString::number(pedido));
    };
}

ResultadoEnvioPedidoCompra EnviaPedidoCompraPorEmail(db::Database &db,
                                                     const EnvioPedidoCompra &envio,
                                                     const GeraPdfPedidoCompra &pdf,
                                                     const EmailOptions &options)
{
    const QString arquivo = ArquivoPdfPedidoCompra(envio.pedido);
    try {
        // The file is written before the account is looked at, so a PDF is already on disk when
        // the settings turn out to be incomplete.
        pdf(envio.empresa, envio.pedido, arquivo);
    } catch (const ErroImpressaoPedidoCompra &e) {
        // The print's own refusals keep their text unwrapped, and the status bar text and file
        // stay empty, unlike the other failures.
        ResultadoEnvioPedidoCompra r;
        r.mensagem = e.message();
        // The kind is chosen by how the message begins: "Não é possível fazer" makes it
        // information, and other texts are errors. Rewording that message in the print changes the
        // kind here.
        r.tipo = e.message().startsWith(u"Não é possível fazer"_s) ? u"I"_s : u"E"_s;
        return r;
    } catch (const std::exception &e) {
        return naoEnviado(u"Não foi possível criar o arquivo PDF com o pedido de compra!\n"
                          "Msg Orig:"_s +
                              errorMessage(e) + u"\nEntre em contato com o suporte técnico!"_s,
                          u"E"_s, QString());
    }
    const app::ContaEmailUsuario conta = app::LeContaEmailUsuario(db, envio.empresa, envio.usuario);
    if (!conta.completa())
        return naoEnviado(u"Verifique os parâmetros de e-mail no cadastro de usuários!"_s, u"I"_s,
                          arquivo);
    const QString remetente =
        db.scalar(u"SELECT FANTASIA FROM TEMPRESA WHERE COD_EMP = ?"_s, {envio.empresa})
            .toString()
            .trimmed();
    app::EmailDoUsuario email;
    email.remetente = remetente;
    email.assunto = envio.assunto;
    email.corpo = app::CorpoEmailComRodape(envio.mensagem, u"\n"_s);
    email.destinatarios = envio.destinatario;
    email.anexos = arquivo;
    // Sending can fail in two ways, by an exception or by a text left in `erro`, and both have to
    // be checked before success is reported.
    QString erro;
    try {
        app::EnviaEmailDoUsuario(db, envio.empresa, envio.usuario, conta, email, erro, options);
    } catch (const std::exception &e) {
        return naoEnviado(errorMessage(e), u"E"_s, arquivo);
    }
    if (!erro.isEmpty())
        return naoEnviado(u"Problemas no processo de envio do e-mail!\n"_s + erro +
                              u"\nFalha ao realizar envio, tente novamente!"_s,
                          u"E"_s, arquivo);
    ResultadoEnvioPedidoCompra r;
    r.enviado = true;
    r.status = u"E-mail enviado com sucesso!"_s;
    // The box names the order and the recipient as given in `envio`, which need not be the
    // supplier's registered address.
    r.mensagem = u"Pedido "_s + QString::number(envio.pedido) + u" enviado para "_s +
                 envio.destinatario + u" com sucesso!"_s;
    r.tipo = u"I"_s;
    r.arquivo = arquivo;
    return r;
}

} // namespace tarvo::purchasing
