#include "logistics/pesos_pedido.h"

#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/routines.h"

#include <QSqlQuery>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;

namespace {

const QString rotina = u"SP_ERP_CONSULTA_PESO_LIQ_BRUTO_PEDIDO_NF"_s;
// The same weights under the name the order prints call, with the series as a number.
const QString rotinaSerieNumerica = u"SP_ERP_CONSPESOLIQ_E_BRUTO_POR_PEDIDO_OU_NF"_s;

// COD_PROD of an order item and PRODUTO of an invoice item are the keyed text: the product is
// joined on its decimal text.
const QString somaPesos = u"SELECT COALESCE(SUM(I.QTD * COALESCE(P.PESO_LIQ, 0)), 0),"
                          " COALESCE(SUM(I.QTD * COALESCE(P.PESO_BRUTO, 0)), 0),"
                          " COALESCE(SUM(I.QTD * COALESCE(P.PESO_CUBADO, 0)), 0)"_s;

void consultaPesos(db::RoutineContext &call)
{
    db::Database &db = call.db();
    const QVariant company = call.param(u"@PCOD_EMP"_s);
    const QVariant order = call.param(u"@PCOD_PED"_s);
    const QString species = call.param(u"@PESPECIE"_s).toString().trimmed().toUpper();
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
        const QVariant branch = call.param(u"@PCOD_FIL"_s);
        q = db.exec(somaPesos +
                        u" FROM NF_LANC_ITEM I INNER JOIN CE_PRODUTOS P ON P.COD_EMP = I.COD_EMP"
                        " AND P.COD_PROD = "_s +
                        db.dialect().integerCode(u"TRIM(I.PRODUTO)"_s) +
                        u" WHERE I.COD_EMP = ? AND I.COD_DIV = ? AND I.COD_LANC IN"
                        " (SELECT N.COD_LANC FROM NF_LANC N WHERE N.COD_EMP = ? AND N.COD_DIV = ?"
                        " AND N.NF = ? AND TRIM(COALESCE(N.SERIE, '')) = ?)"_s,
                    {company, branch, company, branch, order,
                     call.param(u"@PSERIE"_s).toString().trimmed()});
    }
    db::RowSet rows;
    rows.columns = {u"PESO_LIQUIDO"_s, u"PESO_BRUTO"_s, u"PESO_CUBADO"_s};
    QVariantList row{0.0, 0.0, 0.0};
    if (q.next())
        for (int i = 0; i < 3; ++i)
            row[i] = ArredondaValor(q.value(i).toDouble(), 4);
    rows.rows.append(row);
    call.addResultSet(std::move(rows));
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

PesosPedido executaPesos(db::Database &db, const QString &nome, int company, int branch,
                         int order, const QString &species, const QVariant &series)
{
    db::StoredProc sp(db, nome);
    sp.setParam(u"@PCOD_EMP"_s, company);
    sp.setParam(u"@PCOD_FIL"_s, branch);
    sp.setParam(u"@PCOD_PED"_s, order);
    sp.setParam(u"@PESPECIE"_s, species.trimmed());
    sp.setParam(u"@PSERIE"_s, series);
    return pesosDaLinha(sp.Open());
}

} // namespace

PesosPedido ConsultaPesosPedido(db::Database &db, int company, int branch, int order,
                                const QString &species, const QString &series)
{
    return executaPesos(db, rotina, company, branch, order, species, series.trimmed());
}

PesosPedido ConsultaPesoLiqEBrutoPorPedidoOuNF(db::Database &db, int company, int branch,
                                               int order, const QString &species, int series)
{
    return executaPesos(db, rotinaSerieNumerica, company, branch, order, species, series);
}

void registerPesosPedidoRoutines()
{
    for (const auto &[nome, tipoSerie] : {std::pair{rotina, QMetaType::QString},
                                          std::pair{rotinaSerieNumerica, QMetaType::Int}})
        db::registerRoutine({nome,
                             {{u"@PCOD_EMP"_s, QMetaType::Int},
                              {u"@PCOD_FIL"_s, QMetaType::Int},
                              {u"@PCOD_PED"_s, QMetaType::Int},
                              {u"@PESPECIE"_s, QMetaType::QString},
                              {u"@PSERIE"_s, tipoSerie}},
                             consultaPesos});
}

} // namespace tarvo::logistics
