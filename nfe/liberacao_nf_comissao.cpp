#include "nfe/liberacao_nf_comissao.h"

#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "receivables/titulo_pedido.h"

#include <QSqlQuery>

namespace tarvo::nfe {

ComissaoNF RetornaComissaoPedidosNF(db::Database &db, int company, int codLanc, int branch)
{
    // A join, not IN (SELECT …): an invoice names each order once (the links' key), and SQLite
    // would build a throw-away index of the invoice's orders for every invoice released.
    const QString pedidos = QStringLiteral(
        " FROM NF_PEDIDO N JOIN PV_PEDIDO P ON P.COD_EMP = N.COD_EMP AND P.COD_PED = N.COD_PED"
        " WHERE N.COD_EMP = ? AND N.COD_DIV = ? AND N.COD_LANC = ?");
    const QVariantList chave{company, branch, codLanc};
    ComissaoNF c;
    QSqlQuery soma = db.exec(QStringLiteral("SELECT COALESCE(SUM(P.VR_COMISSAO), 0),"
                                            " COALESCE(SUM(P.VR_PEDIDO), 0)") +
                                 pedidos,
                             chave);
    if (soma.next()) {
        c.valor = ArredondaValor(soma.value(0).toDouble(), 2);
        c.base = ArredondaValor(soma.value(1).toDouble(), 2);
    }
    c.vendedor = db.scalar(QStringLiteral("SELECT P.COD_VEND") + pedidos +
                               QStringLiteral(" ORDER BY N.COD_PED LIMIT 1"),
                           chave)
                     .toInt();
    return c;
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
        .scalar(QStringLiteral("SELECT VENDEDOR FROM TCLIENTES WHERE COD_EMP = ? AND"
                               " COD_CLI = ?"),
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
