#include "nfe/liberacao_nf_comissao.h"

#include "framework/core/rounding.h"
#include "framework/db/customer_key.h"
#include "framework/db/database.h"
#include "invoicing/invoice_discounts.h"
#include "receivables/titulo_pedido.h"

#include <QSqlQuery>

namespace tarvo::nfe {

ComissaoNF ComissaoPedidosNF(const QList<invoicing::PedidoNotaNF> &pedidos)
{
    ComissaoNF c;
    double comissao = 0;
    double base = 0;
    for (const invoicing::PedidoNotaNF &p : pedidos) {
        comissao += p.vrComissao;
        base += p.vrPedido;
    }
    if (!pedidos.isEmpty())
        c.vendedor = pedidos.first().codVend;
    c.valor = ArredondaValor(comissao, 2);
    c.base = ArredondaValor(base, 2);
    return c;
}

ComissaoNF RetornaComissaoPedidosNF(db::Database &db, int company, int codLanc, int branch)
{
    return ComissaoPedidosNF(invoicing::LePedidosNotaNF(db, company, branch, codLanc));
}

ComissaoNF RetornaComissaoSegregacaoNF(db::Database &db, int company, int codLanc, int branch)
{
    ComissaoNF c;
    QSqlQuery q = db.exec(QStringLiteral("SELECT VR_COMISSAO, BC_COMISSAO, COD_VEND FROM"
                                         " NF_SEGREGACAO WHERE COD_EMP = ? AND COD_DIV_NF = ? AND"
                                         " COD_LANC = ? ORDER BY COD_DIV_PED, COD_PED LIMIT 1"),
                          {company, branch, codLanc});
    if (q.next()) {
        c.valor = ArredondaValor(q.value(0).toDouble(), 2);
        c.base = ArredondaValor(q.value(1).toDouble(), 2);
        c.vendedor = q.value(2).toInt();
    }
    return c;
}

int RetornaVendedorCliente(db::Database &db, int company, int customer)
{
    return db
        .scalar(QStringLiteral("SELECT VENDEDOR FROM TCLIENTES WHERE ") + db::customerByKey(db),
                {company, customer})
        .toInt();
}

double CalculaComissaoParcela(double instalmentValue, double commission, double invoiceValue)
{
    if (ArredondaValor(commission, 2) <= 0 || ArredondaValor(invoiceValue, 2) == 0)
        return 0;
    const double percentual = ArredondaValor(instalmentValue * 100 / invoiceValue, 2);
    return ArredondaValor(commission * percentual / 100, 2);
}

void AjustaComissaoParcela(db::Database &db, int company, int branch, int title, int instalment,
                           const QString &series, const QString &type, double commission,
                           double sharesSum)
{
    // The order's adjustment with a plan of 100 %: the whole difference on the one instalment.
    receivables::AjustaComissaoTitulo(db, company, branch, title, instalment, series, type,
                                      commission, sharesSum, 100);
}

} // namespace tarvo::nfe
