#include "logistics/pesos_pedido.h"

#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/index_lead.h"

#include <QSqlQuery>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;

namespace {

// COD_PROD of an order item and PRODUTO of an invoice item are the keyed text: the product is
// joined on its decimal text.
const QString somaPesos = u"SELECT COALESCE(SUM(I.QTD * COALESCE(P.PESO_LIQ, 0)), 0),"
                          " COALESCE(SUM(I.QTD * COALESCE(P.PESO_BRUTO, 0)), 0),"
                          " COALESCE(SUM(I.QTD * COALESCE(P.PESO_CUBADO, 0)), 0)"_s;

db::RowSet consultaPesos(db::Database &db, int company, int branch, int order,
                         const QString &PESPECIE, const QString &PSERIE)
{
    const QString species = PESPECIE.trimmed().toUpper();
    QSqlQuery q;
    if (species == u"PD"_s) {
        q = db.exec(somaPesos +
                        u" FROM PV_PED_ITEM I INNER JOIN CE_PRODUTOS P ON P.COD_EMP = I.COD_EMP"
                        " AND P.COD_PROD = "_s +
                        db.dialect().integerCode(u"TRIM(I.COD_PROD)"_s) +
                        u""
                        " WHERE I.COD_EMP = ? AND I.COD_PED = ?"
                        " AND COALESCE(I.CANCELADO, 'N') <> 'S'"_s,
                    {company, order});
    } else {
        // The invoice is found first, by its number, and its items by their key: joined
        // instead, SQLite without statistics walks the branch's items to each one's invoice.
        // A numbered invoice by the numbered invoices' index, the company as an expression:
        // never analysed, PostgreSQL reads the branch's invoices through a shallower index
        // led by the company.
        const bool numerada = order > 0;
        q = db.exec(somaPesos +
                        u" FROM NF_LANC_ITEM I INNER JOIN CE_PRODUTOS P ON P.COD_EMP = I.COD_EMP"
                        " AND P.COD_PROD = "_s +
                        db.dialect().integerCode(u"TRIM(I.PRODUTO)"_s) +
                        u" WHERE I.COD_EMP = ? AND I.COD_DIV = ? AND I.COD_LANC IN"
                        " (SELECT N.COD_LANC FROM NF_LANC N WHERE "_s +
                        (numerada ? db::columnLeadingNoIndex(db, u"N.COD_EMP"_s)
                                  : u"N.COD_EMP"_s) +
                        u" = ? AND N.COD_DIV = ? AND N.NF = ?"
                        " AND TRIM(COALESCE(N.SERIE, '')) = ?"_s +
                        (numerada ? u" AND N.NF > 0"_s : QString()) + u")"_s,
                    {company, branch, company, branch, order,
                     PSERIE.trimmed()});
    }
    db::RowSet rows;
    rows.columns = {u"PESO_LIQUIDO"_s, u"PESO_BRUTO"_s, u"PESO_CUBADO"_s};
    QVariantList row{0.0, 0.0, 0.0};
    if (q.next())
        for (int i = 0; i < 3; ++i)
            row[i] = ArredondaValor(q.value(i).toDouble(), 4);
    rows.rows.append(row);
    return rows;
}

PesosPedido pesosDaLinha(const db::RowSet &rows)
{
    PesosPedido p;
    if (!rows.isEmpty()) {
        p.PESO_LIQUIDO = rows.value(0, u"PESO_LIQUIDO"_s).toDouble();
        p.PESO_BRUTO = rows.value(0, u"PESO_BRUTO"_s).toDouble();
        p.PESO_CUBADO = rows.value(0, u"PESO_CUBADO"_s).toDouble();
    }
    return p;
}

} // namespace

db::RowSet SP_ERP_CONSULTA_PESO_LIQ_BRUTO_PEDIDO_NF(
    db::Database &db, const SP_ERP_CONSULTA_PESO_LIQ_BRUTO_PEDIDO_NF_Args &args)
{
    return consultaPesos(db, args.PCOD_EMP, args.PCOD_FIL, args.PCOD_PED, args.PESPECIE,
                         args.PSERIE);
}

db::RowSet SP_ERP_CONSPESOLIQ_E_BRUTO_POR_PEDIDO_OU_NF(
    db::Database &db, const SP_ERP_CONSPESOLIQ_E_BRUTO_POR_PEDIDO_OU_NF_Args &args)
{
    return consultaPesos(db, args.PCOD_EMP, args.PCOD_FIL, args.PCOD_PED, args.PESPECIE,
                         QString::number(args.PSERIE));
}

PesosPedido ConsultaPesosPedido(db::Database &db, int company, int branch, int order,
                                const QString &species, const QString &series)
{
    return pesosDaLinha(SP_ERP_CONSULTA_PESO_LIQ_BRUTO_PEDIDO_NF(
        db, {.PCOD_EMP = company,
             .PCOD_FIL = branch,
             .PCOD_PED = order,
             .PESPECIE = species.trimmed(),
             .PSERIE = series.trimmed()}));
}

PesosPedido ConsultaPesoLiqEBrutoPorPedidoOuNF(db::Database &db, int company, int branch,
                                               int order, const QString &species, int series)
{
    return pesosDaLinha(SP_ERP_CONSPESOLIQ_E_BRUTO_POR_PEDIDO_OU_NF(db, {.PCOD_EMP = company,
                                                                        .PCOD_FIL = branch,
                                                                        .PCOD_PED = order,
                                                                        .PESPECIE = species.trimmed(),
                                                                        .PSERIE = series}));
}

} // namespace tarvo::logistics
