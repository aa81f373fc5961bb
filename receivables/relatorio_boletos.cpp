#include "receivables/relatorio_boletos.h"

#include "framework/db/database.h"
#include "framework/db/row_set.h"

#include <QDate>
#include <QSqlQuery>

namespace tarvo::receivables {

namespace {

using namespace Qt::StringLiterals;

// The period's ends as the day's first moment and the next day's: whole days on both engines.
QVariantList periodo(const QDate &inicio, const QDate &fim)
{
    return {QDateTime(inicio, QTime(0, 0)), QDateTime(fim.addDays(1), QTime(0, 0))};
}

bool todos(const QString &v, const QString &todosTexto = QString())
{
    return v.trimmed().isEmpty() || (!todosTexto.isEmpty() && v.trimmed() == todosTexto);
}

} // namespace

db::RowSet SP_ERP_CONSBOLCANCELADO(db::Database &db, const SP_ERP_CONSBOLCANCELADO_Args &args)
{
    QString sql = u"SELECT B.SEUNUMERO, B.COD_CLI, B.CLI_RAZAOSOCIAL, B.DT_EMISSAO, B.DT_VENCTO,"
                  " B.VLR_BOLETO, B.DATA_CANCEL, B.USUARIO_CANCEL, B.TEXTO_DEMONSTRATIVO AS"
                  " TEXTO_DEMONS, B.MOTIVO_CANCEL, B.NOSSONUMERO FROM CB_BOLETOCOBRANCA B"
                  " WHERE B.COD_EMP = ? AND B.FLAG = '2'"_s;
    QVariantList v{args.PCOD_EMP};
    if (args.PCOD_FIL != 0) {
        sql += u" AND B.COD_FIL = ?"_s;
        v << args.PCOD_FIL;
    }
    if (!todos(args.PCOD_BAN, u"000"_s)) {
        sql += u" AND B.COD_BAN = ?"_s;
        v << args.PCOD_BAN.trimmed();
    }
    if (!todos(args.PCOD_CAR, u"000"_s)) {
        sql += u" AND B.COD_CAR = ?"_s;
        v << args.PCOD_CAR.trimmed();
    }
    const QString data = args.PTIPO == 1 ? u"B.DATA_CANCEL"_s : u"B.DT_EMISSAO"_s;
    sql += u" AND "_s + data + u" >= ? AND "_s + data + u" < ? ORDER BY "_s + data +
           u", B.NOSSONUMERO"_s;
    v << periodo(args.PDT_INICIO, args.PDT_FINAL);
    QSqlQuery q = db.exec(sql, v);
    return db::RowSet::fromQuery(q);
}

db::RowSet SP_ERP_CONSBOLPORVENCTO(db::Database &db, const SP_ERP_CONSBOLPORVENCTO_Args &args)
{
    // the instalments' dates and seller, one row per boleto
    QString sql =
        u"SELECT B.NOSSONUMERO, B.COD_CLI, B.CLI_RAZAOSOCIAL, B.DT_EMISSAO, B.DT_VENCTO,"
        " B.VLR_BOLETO, B.VLR_PAGO, B.VLR_DESCONTO, B.VLR_JUROSMORA AS JUROS, B.DT_CREDITO,"
        " P.COD_VEND, P.DT_CMP_CAR, P.DT_GER_ARQ_REM, B.TEXTO_DEMONSTRATIVO AS TEXTO_DEMONS,"
        " CASE WHEN B.FLAG = '1' OR COALESCE(B.VLR_PAGO, 0) > 0 THEN 'LIQUIDADO' ELSE 'ABERTO'"
        " END AS SITUACAO, B.SEUNUMERO, B.COD_BAN || ' / ' || B.COD_CAR AS CARTEIRA,"
        " CAST(B.COD_CLI AS VARCHAR(10)) || '-' || COALESCE(B.CLI_RAZAOSOCIAL, '') AS CLIENTE"
        " FROM CB_BOLETOCOBRANCA B"
        " LEFT JOIN (SELECT PAR.COD_EMP, PAR.BOLID, MIN(PAR.DT_CMP_CAR) AS DT_CMP_CAR,"
        " MIN(PAR.DT_GER_ARQ_REM) AS DT_GER_ARQ_REM, MIN(TIT.COD_VEND) AS COD_VEND"
        " FROM CR_PARCELAS PAR JOIN CR_TITULO TIT ON (TIT.COD_EMP = PAR.COD_EMP"
        " AND TIT.COD_DIV = PAR.COD_DIV AND TIT.TITULO = PAR.TITULO AND TIT.TIPO = PAR.TIPO"
        " AND TIT.SERIE = PAR.SERIE) WHERE PAR.COD_EMP = ? AND COALESCE(PAR.BOLID, 0) <> 0"
        " GROUP BY PAR.COD_EMP, PAR.BOLID) P ON (P.COD_EMP = B.COD_EMP"
        " AND P.BOLID = B.NOSSONUMERO)"
        " WHERE B.COD_EMP = ? AND COALESCE(B.FLAG, '0') <> '2'"_s;
    const int empresa = args.PCOD_EMP;
    QVariantList v{empresa, empresa};
    const auto filtro = [&](bool todosOs, const QString &condicao, const QVariant &valor) {
        if (!todosOs) {
            sql += condicao;
            v << valor;
        }
    };
    filtro(!args.PCOD_FIL, u" AND B.COD_FIL = ?"_s, args.PCOD_FIL.value_or(0));
    filtro(!args.PCOD_VEND, u" AND P.COD_VEND = ?"_s, args.PCOD_VEND.value_or(0));
    filtro(todos(args.PCOD_BAN), u" AND B.COD_BAN = ?"_s, args.PCOD_BAN.trimmed());
    filtro(todos(args.PCOD_CAR), u" AND B.COD_CAR = ?"_s, args.PCOD_CAR.trimmed());
    filtro(todos(args.POCORRENCIA), u" AND B.MOTIVO_OCO_RET = ?"_s, args.POCORRENCIA);
    const QString situacao = args.PSIT_BOL.trimmed();
    if (situacao == u"1"_s)
        sql += u" AND (B.FLAG = '1' OR COALESCE(B.VLR_PAGO, 0) > 0)"_s;
    else if (situacao == u"0"_s)
        sql += u" AND COALESCE(B.FLAG, '0') <> '1' AND COALESCE(B.VLR_PAGO, 0) = 0"_s;
    static const QString datas[] = {u"B.DT_EMISSAO"_s, u"B.DT_VENCTO"_s, u"P.DT_CMP_CAR"_s,
                                    u"P.DT_GER_ARQ_REM"_s};
    const int tipo = qBound(0, args.PTIPO_EMISSAO, 3);
    sql += u" AND "_s + datas[tipo] + u" >= ? AND "_s + datas[tipo] +
           u" < ? ORDER BY B.DT_VENCTO, B.NOSSONUMERO"_s;
    v << periodo(args.PDT_INICIO, args.PDT_FINAL);
    QSqlQuery q = db.exec(sql, v);
    return db::RowSet::fromQuery(q);
}

} // namespace tarvo::receivables
