#include "sales/saldo_verba_vendedor.h"

#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/routines.h"

#include <QSqlQuery>

namespace tarvo::sales {

using namespace Qt::StringLiterals;

namespace {

constexpr auto kRotina = "SP_ERP_CONSVBCOMERCIAL_SINT_ULTFECHTO";

void consultaSinteticoUltimoFechamento(db::RoutineContext &ctx)
{
    const QVariant company = ctx.param(u"@PCOD_EMP"_s);
    const QVariant seller = ctx.param(u"@PCOD_VEND"_s);
    if (company.isNull() || seller.isNull())
        throw Error(u"Informe a empresa e o vendedor."_s);
    QSqlQuery q =
        ctx.db().exec(u"SELECT COALESCE(SUM(CASE WHEN TIPO = 'C' THEN VLR_MOVTO ELSE 0 END), 0),"
                      " COALESCE(SUM(CASE WHEN TIPO = 'D' THEN VLR_MOVTO ELSE 0 END), 0)"
                      " FROM VD_VBEXTRATO WHERE COD_EMP = ? AND COD_VEND = ? AND STATUS <> 'C'"_s,
                      {company.toInt(), seller.toInt()});
    const bool row = q.next();
    const double credits = row ? ArredondaValor(q.value(0).toDouble(), 4) : 0.0;
    const double debits = row ? ArredondaValor(q.value(1).toDouble(), 4) : 0.0;
    db::RowSet result;
    result.columns << u"VLR_SALDO"_s << u"VLR_ENTRADA"_s << u"VLR_SAIDA"_s;
    result.rows << QVariantList{0.0, credits, -debits};
    ctx.addResultSet(result);
}

} // namespace

double ConsultaSaldoVerbaVendedor(db::Database &db, int company, int seller)
{
    const db::RoutineResult r = db::callRoutine(
        db, QString::fromLatin1(kRotina), {{u"@PCOD_EMP"_s, company}, {u"@PCOD_VEND"_s, seller}});
    double saldo = 0;
    for (const db::RowSet &rows : r.resultSets)
        for (qsizetype i = 0; i < rows.size(); ++i)
            saldo += rows.value(i, u"VLR_SALDO"_s).toDouble() +
                     rows.value(i, u"VLR_ENTRADA"_s).toDouble() +
                     rows.value(i, u"VLR_SAIDA"_s).toDouble();
    return ArredondaValor(saldo, 2);
}

void registerSaldoVerbaVendedorRoutines()
{
    using db::RoutineParameter;
    db::registerRoutine({QString::fromLatin1(kRotina),
                         {RoutineParameter{u"@PCOD_EMP"_s, QMetaType::Int},
                          RoutineParameter{u"@PCOD_VEND"_s, QMetaType::Int}},
                         consultaSinteticoUltimoFechamento});
}

} // namespace tarvo::sales
