#pragma once

// Sending one purchase order to its supplier by e-mail as a PDF, from the logged-in user's own
// mail account. The PDF goes to "Pedidos_de_Compra" in the home folder as "Pedido " + number +
// ".PDF" (a later send of the same order overwrites it; files stay). The mail password is read
// from the secret store only at send time and never kept.

#include "framework/core/ry_email.h"

#include <QString>

#include <functional>

namespace tarvo::db {
class Database;
}

namespace tarvo::purchasing {

// The supplier's EMAIL for the order of the company; empty when it has none.
QString EmailFornecedorPedido(db::Database &db, int empresa, int pedido);

// The folder (created when missing) and the file of the order's PDF.
QString ArquivoPdfPedidoCompra(int pedido);

struct EnvioPedidoCompra {
    int empresa = 0;
    int usuario = 0;
    int pedido = 0;
    QString destinatario;
    QString assunto = QStringLiteral("Pedido de compra");
    QString mensagem =
        QStringLiteral("Segue em anexo pedido para compra em formato PDF.\nObrigado.");
};

struct ResultadoEnvioPedidoCompra {
    bool enviado = false;
    QString mensagem; // the box to show
    QString tipo;     // its kind, "I" or "E"
    QString status;   // the status bar text
    QString arquivo;  // the PDF written, empty when none was
};

// Writes the order's PDF at the path: the print of purchasing/impressao_pedido_compra.h.
using GeraPdfPedidoCompra = std::function<void(int empresa, int pedido, const QString &caminho)>;
GeraPdfPedidoCompra PdfPedidoCompra(db::Database &db);

// The PDF, the user's mail settings ("Verifique os parâmetros de e-mail no cadastro de
// usuários!" when host, address or password is missing), the company's trade name as the
// sender's name, then TRyEmail::SendEmail (time-out 10000).
ResultadoEnvioPedidoCompra EnviaPedidoCompraPorEmail(db::Database &db,
                                                     const EnvioPedidoCompra &envio,
                                                     const GeraPdfPedidoCompra &pdf,
                                                     const EmailOptions &options = EmailOptions());

} // namespace tarvo::purchasing
