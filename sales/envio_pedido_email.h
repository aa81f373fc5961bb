#pragma once

// Sending one sales order by e-mail as a PDF: the lookup that fills the recipients and the
// subject, and the send, from the logged-in user's own mail account. The PDF goes to
// "Pedidos_de_Venda" in the home folder as "Pedido_" + number + ".PDF" (a later send of the same
// order overwrites it; files stay). The mail password is read from the secret store only at send
// time and never kept.

#include "framework/core/ry_email.h"

#include <QString>

#include <functional>

namespace tarvo::db {
class Database;
}

namespace tarvo::sales {

struct ContextoImpressaoPedido;

// What the lookup found. `mensagem` (kind "I") is set when the order cannot be sent or has no
// address; `emails` and `assunto` are set when the order can be sent.
struct ConsultaEnvioPedido {
    bool encontrado = false;
    QString mensagem;
    QString emails;
    QString assunto;
};

// "Pedido não encontrado!", "Não é possível enviar um pedido cancelado por e-mail!", else the
// customer's commercial addresses and "Pedido de venda - " + number ("Não foi encontrado nenhum
// endereço de e-mail relacionado ao pedido." when there is none).
ConsultaEnvioPedido ConsultaPedidoParaEnvio(db::Database &db, int company, int order);

// The folder (created when missing) and the file of the order's PDF.
QString PastaPedidosVenda();
QString ArquivoPdfPedido(int order);

// Writes the order's PDF at `path`.
using GeraPdfPedido = std::function<void(const ContextoImpressaoPedido &ctx, const QString &path)>;
// The order in its report layout as the order list prints it: the company's TIPO_IMP_PED_VDA
// when it is 15, 16, 17, 19 or 21, else 21. Throws when the layout gives no report.
void PdfLayoutPedido(const ContextoImpressaoPedido &ctx, const QString &path);

struct EnvioPedidoEmail {
    int company = 0;
    int user = 0;
    int order = 0;
    QString emails; // several separated by ","
    QString assunto;
    QString mensagem;
};

struct ResultadoEnvioPedido {
    bool enviado = false;
    QString mensagem; // the box to show, empty when none
    QString tipo;     // its kind, "I" or "E"
    QString status;   // the status bar text
    QString arquivo;  // the PDF written, empty when none was
};

// The send, steps after the field checks: the PDF, the user's mail settings ("Verifique os
// parâmetros de e-mail no cadastro de usuários!" when host, address or password is missing), the
// branch's corporate name as the sender's name, then TRyEmail::SendEmail (time-out 10000).
ResultadoEnvioPedido EnviaPedidoPorEmail(db::Database &db, const EnvioPedidoEmail &envio,
                                         const GeraPdfPedido &pdf = PdfLayoutPedido,
                                         const EmailOptions &options = EmailOptions());

} // namespace tarvo::sales
