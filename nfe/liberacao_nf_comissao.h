#pragma once

// Commission of a released invoice's receivable title: where it comes from (the invoice's
// orders or its segregation rows), the seller fallback, and its share per instalment, so that
// the shares add up to the title's commission. Every statement joins the caller's transaction.

#include <QList>
#include <QString>

namespace tarvo::db {
class Database;
}
namespace tarvo::invoicing {
struct PedidoNotaNF;
}

namespace tarvo::nfe {

struct ComissaoNF {
    double valor = 0; // the title's commission
    double base = 0;  // BC_COMISSAO
    int vendedor = 0; // 0: none
};

// The sums of VR_COMISSAO and VR_PEDIDO over the orders linked to the invoice by NF_PEDIDO
// (company, branch, COD_LANC), a null counting as 0; the seller of one of them (the lowest
// order number). Zeros without a linked order.
ComissaoNF RetornaComissaoPedidosNF(db::Database &db, int company, int codLanc, int branch);
// The same over the invoice's orders already read, in order number.
ComissaoNF ComissaoPedidosNF(const QList<invoicing::PedidoNotaNF> &pedidos);
// The first NF_SEGREGACAO row of the invoice at the invoicing branch; zeros without one.
ComissaoNF RetornaComissaoSegregacaoNF(db::Database &db, int company, int codLanc, int branch);
// VENDEDOR of the customer; 0 without a row.
int RetornaVendedorCliente(db::Database &db, int company, int customer);
// The instalment's share: the commission times the instalment's percentage of the invoice,
// each rounded to 2 decimals; 0 when the commission is not above 0 or the invoice value is 0.
double CalculaComissaoParcela(double instalmentValue, double commission, double invoiceValue);
// Adds what the shares left out (commission − shares) to the instalment's VR_COMISSAO;
// nothing when the commission is 0 or the shares already add up to it. A negative commission
// thus lands whole on the instalment.
void AjustaComissaoParcela(db::Database &db, int company, int branch, int title, int instalment,
                           const QString &series, const QString &type, double commission,
                           double sharesSum);

} // namespace tarvo::nfe
