#include "integrations/tracking_routines.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/dialect.h"
#include "framework/db/routines.h"

namespace tarvo::integrations {

using namespace Qt::StringLiterals;

namespace {

int inteiroObrigatorio(db::RoutineContext &ctx, const QString &nome)
{
    const QVariant valor = ctx.param(nome);
    if (valor.isNull())
        throw Error(u"Parâmetro não informado: "_s + nome);
    return valor.toInt();
}

void gravaPedidoTracking(db::RoutineContext &ctx)
{
    const int empresa = inteiroObrigatorio(ctx, u"@PCOD_EMP"_s);
    const int pedido = inteiroObrigatorio(ctx, u"@PCOD_PED"_s);
    const int tracking = inteiroObrigatorio(ctx, u"@PCOD_TRACKING"_s);
    db::Database &db = ctx.db();
    if (db.scalar(u"SELECT 1 FROM INFRACOMMERCE_PEDIDO WHERE COD_EMP = ? AND COD_PED = ?"_s,
                  {empresa, pedido})
            .isNull())
        return;
    const QStringList chave{u"COD_EMP"_s, u"COD_PED"_s, u"COD_TRACKING"_s};
    db.exec(db.dialect().upsertSql(u"PV_PEDIDO_TRACKING"_s, chave,
                                   chave + QStringList{u"DATA_HORA"_s, u"ENVIADO"_s}),
            {empresa, pedido, tracking, db.serverDateTime(), u"N"_s});
}

void solicitaTracking(db::RoutineContext &ctx)
{
    const int empresa = inteiroObrigatorio(ctx, u"@PCOD_EMP"_s);
    const int pedido = inteiroObrigatorio(ctx, u"@PCOD_PED"_s);
    QSqlQuery q = ctx.db().exec(u"SELECT SOLICITA_TRCK, COD_INTEGRADOR FROM"
                                " INTEGRADORES_PEDIDO_TRCK WHERE COD_EMP = ? AND COD_PED = ?"_s,
                                {empresa, pedido});
    db::RowSet linha;
    linha.columns << u"SOLICITATRCK"_s << u"INTEGRADOR"_s;
    if (q.next())
        linha.rows << QVariantList{q.value(0).toString().trimmed() == QLatin1String("S")
                                       ? u"S"_s
                                       : u"N"_s,
                                   q.value(1).toInt()};
    else
        linha.rows << QVariantList{u"N"_s, 0};
    ctx.addResultSet(linha);
}

void gravaTrackingIntegrador(db::RoutineContext &ctx)
{
    const int empresa = inteiroObrigatorio(ctx, u"@PCOD_EMP"_s);
    const int pedido = inteiroObrigatorio(ctx, u"@PCOD_PED"_s);
    const int tracking = inteiroObrigatorio(ctx, u"@PCOD_TRACKING"_s);
    const int integrador = inteiroObrigatorio(ctx, u"@PCOD_INTEGRADOR"_s);
    db::Database &db = ctx.db();
    const QStringList chave{u"COD_EMP"_s, u"COD_PED"_s, u"COD_TRACKING"_s, u"COD_INTEGRADOR"_s};
    db.exec(db.dialect().upsertSql(u"INTEGRADORES_TRCK"_s, chave,
                                   chave + QStringList{u"TIPO"_s, u"INTEGRADO"_s, u"DATA_HORA"_s}),
            {empresa, pedido, tracking, integrador, ctx.param(u"@PTIPO"_s).toString().left(1),
             ctx.param(u"@PINTEGRADO"_s).toString().left(1), db.serverDateTime()});
}

// An integrator's parameter of the company, branch and origin; empty when it is not set.
void solicitaParametro(db::RoutineContext &ctx)
{
    const QVariant valor = ctx.db().scalar(
        u"SELECT VALOR_PARAM FROM PARAM_INTEGRADORES WHERE COD_EMP = ? AND COD_DIV = ?"
        " AND COD_ORIGEM = ? AND NOME_PARAM = ?"_s,
        {ctx.param(u"@PCOD_EMP"_s).toInt(), ctx.param(u"@PCOD_DIV"_s).toInt(),
         ctx.param(u"@PCOD_ORIGEM"_s).toInt(), ctx.param(u"@PNOME_PARAM"_s).toString().trimmed()});
    ctx.setOutput(u"@PARAMETRO_OUTPUT"_s, valor.isNull() ? QString() : valor.toString().trimmed());
}

} // namespace

void registerTrackingRoutines()
{
    using db::RoutineParameter;
    db::registerRoutine({u"PRC_ERP_GRAVA_PED_TRACKING"_s,
                         {RoutineParameter{u"@PCOD_EMP"_s, QMetaType::Int},
                          RoutineParameter{u"@PCOD_PED"_s, QMetaType::Int},
                          RoutineParameter{u"@PCOD_TRACKING"_s, QMetaType::Int}},
                         gravaPedidoTracking});
    db::registerRoutine({u"PRC_INTEGRADORES_SOLICITA_TRCK"_s,
                         {RoutineParameter{u"@PCOD_EMP"_s, QMetaType::Int},
                          RoutineParameter{u"@PCOD_PED"_s, QMetaType::Int}},
                         solicitaTracking});
    db::registerRoutine({u"PRC_INTEGRADORES_GRAVA_TRCK"_s,
                         {RoutineParameter{u"@PCOD_EMP"_s, QMetaType::Int},
                          RoutineParameter{u"@PCOD_PED"_s, QMetaType::Int},
                          RoutineParameter{u"@PCOD_TRACKING"_s, QMetaType::Int},
                          RoutineParameter{u"@PINTEGRADO"_s, QMetaType::QString},
                          RoutineParameter{u"@PCOD_INTEGRADOR"_s, QMetaType::Int},
                          RoutineParameter{u"@PTIPO"_s, QMetaType::QString}},
                         gravaTrackingIntegrador});
    db::registerRoutine({u"PRC_INTEGRADORES_SOLICITA_PARAMETRO"_s,
                         {RoutineParameter{u"@PCOD_EMP"_s, QMetaType::Int},
                          RoutineParameter{u"@PNOME_PARAM"_s, QMetaType::QString},
                          RoutineParameter{u"@PCOD_DIV"_s, QMetaType::Int},
                          RoutineParameter{u"@PCOD_ORIGEM"_s, QMetaType::Int},
                          RoutineParameter{u"@PARAMETRO_OUTPUT"_s, QMetaType::QString, true}},
                         solicitaParametro});
}

} // namespace tarvo::integrations
