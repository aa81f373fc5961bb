/*
 * Reads an order's figures for display and changes nothing in the database. Totals and
 * profitability fetch the stored amounts and do the arithmetic in C++, rounding to two decimals.
 * The boleto and load search first decides which document stands for the order, the order itself
 * or its invoice, and then uses that same number, branch and type in each later query. A query
 * that is followed by another is finished once its values have been copied out.
 */
#include "sales/consulta_pedido_venda.h"

#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "invoicing/nota_por_numero.h"

#include <QSqlQuery>

namespace tarvo::sales {

using namespace Qt::StringLiterals;

TotaisConsultaPedido TotaisPedidoConsulta(db::Database &db, int company, int order)
{
    TotaisConsultaPedido t;
    QSqlQuery q = db.exec(u"SELECT VR_PEDIDO, VR_DESC, VLR_FRETE, COD_DIV FROM PV_PEDIDO"
                          " WHERE COD_EMP = ? AND COD_PED = ?"_s,
                          {company, order});
    if (!q.next())
        return t;
    // Kept unrounded, so that rounding happens once, on each finished sum.
    const double pedido = q.value(0).toDouble();
    t.desconto = ArredondaValor(q.value(1).toDouble(), 2);
    t.frete = q.value(2).toDouble() > 0 ? ArredondaValor(q.value(2).toDouble(), 2) : 0;
    // The return orders are looked up in the order's own branch, so it has to be read before
    // finish() discards the row.
    const int branch = q.value(3).toInt();
    q.finish();
    // PV_PED_DESCTO links the order to its return orders. The sum is null when there are none, and
    // COALESCE makes that 0.
    t.devolucao = ArredondaValor(
        db.scalar(u"SELECT COALESCE(SUM(P.VR_PEDIDO), 0) FROM PV_PEDIDO P WHERE P.COD_EMP = ? AND"
                  " P.COD_DIV = ? AND P.COD_PED IN (SELECT D.COD_PED_DEV FROM PV_PED_DESCTO D"
                  " WHERE D.COD_EMP = ? AND D.COD_FIL = ? AND D.COD_PED = ?)"_s,
                  {company, branch, company, branch, order})
            .toDouble(),
        2);
    // With VR_PEDIDO 950, VR_DESC 50, freight 20 and returns of -100, the total is 1020 and the
    // net 850: the net leaves out both discount and freight.
    t.total = ArredondaValor(pedido + t.desconto + t.frete, 2);
    t.liquido = ArredondaValor(pedido + t.devolucao, 2);
    return t;
}

std::optional<double> RentabilidadePedido(db::Database &db, int company, int order)
{
    // Computed here rather than divided in SQL, where a zero cost fails the statement.
    QSqlQuery q = db.exec(u"SELECT VR_PEDIDO, VR_CUSTO FROM PV_PEDIDO WHERE COD_EMP = ? AND"
                          " COD_PED = ?"_s,
                          {company, order});
    // A missing order, a null cost and a zero cost all give no value, which the caller can tell
    // apart from a real 0 percent.
    if (!q.next() || q.value(1).isNull() || q.value(1).toDouble() == 0)
        return std::nullopt;
    // Markup over cost: 150 sold at a cost of 120 gives 25; a sale below cost comes out negative.
    return ArredondaValor((q.value(0).toDouble() / q.value(1).toDouble() - 1) * 100, 2);
}

BoletoRomaneioPedido ConsultaBolRom(db::Database &db, int company, int order, int branch)
{
    BoletoRomaneioPedido out;
    // The invoice link of the order in its own company, its invoice read by the link's key
    // (invoicing::ValorDaNotaDoVinculo): joined, never analysed PostgreSQL read the company's
    // invoices through an index of theirs for each link.
    const auto daNota = [&db](const QString &expressao) {
        // Yields SQL text, not a value: an expression over the linked invoice, to be embedded in
        // the query on NF_PEDIDO, whose alias must therefore stay N.
        return invoicing::ValorDaNotaDoVinculo(db, u"N"_s, u"COD_DIV"_s, expressao);
    };
    // Asking for the constant 1 tests whether the link leads to an invoice; links without one are
    // skipped, and the lowest COD_LANC among the rest comes first.
    QSqlQuery nf = db.exec(u"SELECT N.COD_DIV, "_s + daNota(u"L.NF"_s) +
                               u" FROM NF_PEDIDO N WHERE N.COD_EMP = ? AND N.COD_PED = ? AND "_s +
                               daNota(u"1"_s) + u" IS NOT NULL ORDER BY N.COD_LANC"_s,
                           {company, order});
    // Number, branch and type identify the document together. They start as the order itself, type
    // PD, and are replaced as a set when an invoice is found.
    int documento = order;
    int filial = branch;
    QString tipo = u"PD"_s;
    if (nf.next()) {
        filial = nf.value(0).toInt();
        documento = nf.value(1).toInt();
        tipo = u"NF"_s;
    }
    nf.finish();
    // Descending ROMID puts the newest load first, and PARCELA picks its first instalment. Driver,
    // instalment and boleto are left joins, so a load lacking them is still found.
    QSqlQuery carga = db.exec(
        u"SELECT I.ROMID, M.NOME, B.SEUNUMERO FROM LG_ROMANEIO_ITENS I"
        " JOIN LG_ROMANEIO R ON R.COD_EMP = I.COD_EMP AND R.ROMID = I.ROMID"
        " LEFT JOIN LG_MOTORISTA M ON M.COD_EMP = R.COD_EMP AND M.COD_MOT = R.COD_MOT"
        " LEFT JOIN CR_PARCELAS P ON P.COD_EMP = I.COD_EMP AND P.COD_DIV = I.COD_FIL AND"
        " P.TITULO = I.COD_PED AND P.TIPO = I.TIPO_DOCTO AND P.SERIE = I.SERIE"
        " LEFT JOIN CB_BOLETOCOBRANCA B ON B.COD_EMP = P.COD_EMP AND B.NOSSONUMERO = P.BOLID"
        " WHERE I.COD_EMP = ? AND I.COD_PED = ? AND I.COD_FIL = ? AND I.TIPO_DOCTO = ?"
        " ORDER BY I.ROMID DESC, P.PARCELA"_s,
        {company, documento, filial, tipo});
    // A load ends the search even when it brought no boleto number; the instalment query below is
    // for documents on no load.
    if (carga.next()) {
        out.romId = carga.value(0);
        out.motorista = carga.value(1).toString().trimmed();
        out.seuNumero = carga.value(2).toString().trimmed();
        return out;
    }
    carga.finish();
    // Reached only without a load, so romId stays an invalid QVariant and the driver stays empty.
    QSqlQuery parcela = db.exec(
        u"SELECT B.SEUNUMERO FROM CR_PARCELAS P LEFT JOIN CB_BOLETOCOBRANCA B ON"
        " B.COD_EMP = P.COD_EMP AND B.NOSSONUMERO = P.BOLID"
        " WHERE P.COD_EMP = ? AND P.COD_DIV = ? AND P.TITULO = ? AND P.TIPO = ?"
        " ORDER BY P.PARCELA"_s,
        {company, filial, documento, tipo});
    // Only the first instalment is looked at; without a boleto its number is left empty.
    if (parcela.next())
        out.seuNumero = parcela.value(0).toString().trimmed();
    return out;
}

// The system name is compared in upper case on both sides, so "Vendas" and "VENDAS" name the same
// routine. The rights row's mere presence grants it.
bool UsuarioTemItemMenu(db::Database &db, int company, int user, const QString &system, int menu,
                        int item)
{
    return db.scalar(u"SELECT COUNT(*) FROM TUSUARIOS_MENU WHERE COD_EMPRESA = ? AND COD_USER = ?"
                     " AND UPPER(SISTEMA) = ? AND MENU = ? AND ITEM = ?"_s,
                     {company, user, system.toUpper(), menu, item})
               .toInt() > 0;
}

} // namespace tarvo::sales
