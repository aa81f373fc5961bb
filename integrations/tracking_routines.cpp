#include "integrations/tracking_routines.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/dialect.h"
#include "framework/db/transaction.h"

namespace tarvo::integrations {

using namespace Qt::StringLiterals;

namespace {

int inteiroObrigatorio(const std::optional<int> &valor, const QString &nome)
{
    if (!valor)
        throw Error(u"Parâmetro não informado: "_s + nome);
    return *valor;
}

} // namespace

void PRC_ERP_GRAVA_PED_TRACKING(db::Database &db, int PCOD_EMP, int PCOD_PED, int PCOD_TRACKING)
{
    db::Transaction tx(db);
    if (db.scalar(u"SELECT 1 FROM INFRACOMMERCE_PEDIDO WHERE COD_EMP = ? AND COD_PED = ?"_s,
                  {PCOD_EMP, PCOD_PED})
            .isNull())
        return;
    const QStringList chave{u"COD_EMP"_s, u"COD_PED"_s, u"COD_TRACKING"_s};
    db.exec(db.dialect().upsertSql(u"PV_PEDIDO_TRACKING"_s, chave,
                                   chave + QStringList{u"DATA_HORA"_s, u"ENVIADO"_s}),
            {PCOD_EMP, PCOD_PED, PCOD_TRACKING, db.serverDateTime(), u"N"_s});
    tx.commit();
}

db::RowSet PRC_INTEGRADORES_SOLICITA_TRCK(db::Database &db, int PCOD_EMP, int PCOD_PED)
{
    QSqlQuery q = db.exec(u"SELECT SOLICITA_TRCK, COD_INTEGRADOR FROM"
                          " INTEGRADORES_PEDIDO_TRCK WHERE COD_EMP = ? AND COD_PED = ?"_s,
                          {PCOD_EMP, PCOD_PED});
    db::RowSet linha;
    linha.columns << u"SOLICITATRCK"_s << u"INTEGRADOR"_s;
    if (q.next())
        linha.rows << QVariantList{q.value(0).toString().trimmed() == QLatin1String("S")
                                       ? u"S"_s
                                       : u"N"_s,
                                   q.value(1).toInt()};
    else
        linha.rows << QVariantList{u"N"_s, 0};
    return linha;
}

void PRC_INTEGRADORES_GRAVA_TRCK(db::Database &db, const PRC_INTEGRADORES_GRAVA_TRCK_Args &args)
{
    const int empresa = inteiroObrigatorio(args.PCOD_EMP, u"PCOD_EMP"_s);
    const int pedido = inteiroObrigatorio(args.PCOD_PED, u"PCOD_PED"_s);
    const int tracking = inteiroObrigatorio(args.PCOD_TRACKING, u"PCOD_TRACKING"_s);
    const int integrador = inteiroObrigatorio(args.PCOD_INTEGRADOR, u"PCOD_INTEGRADOR"_s);
    db::Transaction tx(db);
    const QStringList chave{u"COD_EMP"_s, u"COD_PED"_s, u"COD_TRACKING"_s, u"COD_INTEGRADOR"_s};
    db.exec(db.dialect().upsertSql(u"INTEGRADORES_TRCK"_s, chave,
                                   chave + QStringList{u"TIPO"_s, u"INTEGRADO"_s, u"DATA_HORA"_s}),
            {empresa, pedido, tracking, integrador, args.PTIPO.left(1), args.PINTEGRADO.left(1),
             db.serverDateTime()});
    tx.commit();
}

PRC_INTEGRADORES_SOLICITA_PARAMETRO_Result
PRC_INTEGRADORES_SOLICITA_PARAMETRO(db::Database &db, int PCOD_EMP, const QString &PNOME_PARAM,
                                    int PCOD_DIV, int PCOD_ORIGEM)
{
    const QVariant valor = db.scalar(
        u"SELECT VALOR_PARAM FROM PARAM_INTEGRADORES WHERE COD_EMP = ? AND COD_DIV = ?"
        " AND COD_ORIGEM = ? AND NOME_PARAM = ?"_s,
        {PCOD_EMP, PCOD_DIV, PCOD_ORIGEM, PNOME_PARAM.trimmed()});
    PRC_INTEGRADORES_SOLICITA_PARAMETRO_Result result;
    result.PARAMETRO_OUTPUT = valor.isNull() ? QString() : valor.toString().trimmed();
    return result;
}

} // namespace tarvo::integrations
