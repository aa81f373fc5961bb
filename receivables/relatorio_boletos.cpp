#include "receivables/relatorio_boletos.h"

#include "framework/db/database.h"
#include "framework/db/routines.h"
#include "framework/db/row_set.h"

#include <QDate>
#include <QSqlQuery>

namespace tarvo::receivables {

namespace {

using namespace Qt::StringLiterals;

// The period's ends as the day's first moment and the next day's: whole days on both engines.
QVariantList periodo(const db::RoutineContext &c)
{
    const QDate inicio =
        QDate::fromString(c.param(u"@PDT_INICIO"_s).toString().trimmed(), u"dd/MM/yyyy"_s);
    const QDate fim =
        QDate::fromString(c.param(u"@PDT_FINAL"_s).toString().trimmed(), u"dd/MM/yyyy"_s);
    return {QDateTime(inicio, QTime(0, 0)), QDateTime(fim.addDays(1), QTime(0, 0))};
}

bool todos(const QVariant &v, const QString &todosTexto = QString())
{
    return v.isNull() || v.toString().trimmed().isEmpty() ||
           (!todosTexto.isEmpty() && v.toString().trimmed() == todosTexto);
}

void boletosCancelados(db::RoutineContext &c)
{
    QString sql = u"SELECT B.SEUNUMERO, B.COD_CLI, B.CLI_RAZAOSOCIAL, B.DT_EMISSAO, B.DT_VENCTO,"
                  " B.VLR_BOLETO, B.DATA_CANCEL, B.USUARIO_CANCEL, B.TEXTO_DEMONSTRATIVO AS"
                  " TEXTO_DEMONS, B.MOTIVO_CANCEL, B.NOSSONUMERO FROM CB_BOLETOCOBRANCA B"
                  " WHERE B.COD_EMP = ? AND B.FLAG = '2'"_s;
    QVariantList v{c.param(u"@PCOD_EMP"_s).toInt()};
    if (c.param(u"@PCOD_FIL"_s).toInt() != 0) {
        sql += u" AND B.COD_FIL = ?"_s;
        v << c.param(u"@PCOD_FIL"_s).toInt();
    }
    if (!todos(c.param(u"@PCOD_BAN"_s), u"000"_s)) {
        sql += u" AND B.COD_BAN = ?"_s;
        v << c.param(u"@PCOD_BAN"_s).toString().trimmed();
    }
    if (!todos(c.param(u"@PCOD_CAR"_s), u"000"_s)) {
        sql += u" AND B.COD_CAR = ?"_s;
        v << c.param(u"@PCOD_CAR"_s).toString().trimmed();
    }
    const QString data = c.param(u"@PTIPO"_s).toInt() == 1 ? u"B.DATA_CANCEL"_s : u"B.DT_EMISSAO"_s;
    sql += u" AND "_s + data + u" >= ? AND "_s + data + u" < ? ORDER BY "_s + data +
           u", B.NOSSONUMERO"_s;
    v << periodo(c);
    QSqlQuery q = c.db().exec(sql, v);
    c.addResultSet(db::RowSet::fromQuery(q));
}

void boletosPorVencimento(db::RoutineContext &c)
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
    const int empresa = c.param(u"@PCOD_EMP"_s).toInt();
    QVariantList v{empresa, empresa};
    const auto filtro = [&](const char *parametro, const QString &condicao, const QVariant &valor) {
        if (!todos(c.param(QString::fromLatin1(parametro)))) {
            sql += condicao;
            v << valor;
        }
    };
    filtro("@PCOD_FIL", u" AND B.COD_FIL = ?"_s, c.param(u"@PCOD_FIL"_s).toInt());
    filtro("@PCOD_VEND", u" AND P.COD_VEND = ?"_s, c.param(u"@PCOD_VEND"_s).toInt());
    filtro("@PCOD_BAN", u" AND B.COD_BAN = ?"_s, c.param(u"@PCOD_BAN"_s).toString().trimmed());
    filtro("@PCOD_CAR", u" AND B.COD_CAR = ?"_s, c.param(u"@PCOD_CAR"_s).toString().trimmed());
    filtro("@POCORRENCIA", u" AND B.MOTIVO_OCO_RET = ?"_s, c.param(u"@POCORRENCIA"_s).toString());
    const QString situacao = c.param(u"@PSIT_BOL"_s).toString().trimmed();
    if (situacao == u"1"_s)
        sql += u" AND (B.FLAG = '1' OR COALESCE(B.VLR_PAGO, 0) > 0)"_s;
    else if (situacao == u"0"_s)
        sql += u" AND COALESCE(B.FLAG, '0') <> '1' AND COALESCE(B.VLR_PAGO, 0) = 0"_s;
    static const QString datas[] = {u"B.DT_EMISSAO"_s, u"B.DT_VENCTO"_s, u"P.DT_CMP_CAR"_s,
                                    u"P.DT_GER_ARQ_REM"_s};
    const int tipo = qBound(0, c.param(u"@PTIPO_EMISSAO"_s).toInt(), 3);
    sql += u" AND "_s + datas[tipo] + u" >= ? AND "_s + datas[tipo] +
           u" < ? ORDER BY B.DT_VENCTO, B.NOSSONUMERO"_s;
    v << periodo(c);
    QSqlQuery q = c.db().exec(sql, v);
    c.addResultSet(db::RowSet::fromQuery(q));
}

db::Routine rotina(const char *nome, QList<db::RoutineParameter> parametros,
                   std::function<void(db::RoutineContext &)> corpo)
{
    db::Routine r;
    r.name = QString::fromLatin1(nome);
    r.parameters = std::move(parametros);
    r.body = std::move(corpo);
    return r;
}

} // namespace

void registerRelatorioBoletosRoutines()
{
    constexpr QMetaType::Type I = QMetaType::Int, T = QMetaType::QString;
    db::registerRoutine(rotina("SP_ERP_CONSBOLCANCELADO",
                               {{u"@PCOD_EMP"_s, I},
                                {u"@PCOD_FIL"_s, I},
                                {u"@PCOD_BAN"_s, T},
                                {u"@PCOD_CAR"_s, T},
                                {u"@PDT_INICIO"_s, T},
                                {u"@PDT_FINAL"_s, T},
                                {u"@PTIPO"_s, I}},
                               boletosCancelados));
    db::registerRoutine(rotina("SP_ERP_CONSBOLPORVENCTO",
                               {{u"@PCOD_EMP"_s, I},
                                {u"@PCOD_FIL"_s, I},
                                {u"@PCOD_VEND"_s, I},
                                {u"@PCOD_BAN"_s, T},
                                {u"@PCOD_CAR"_s, T},
                                {u"@PDT_INICIO"_s, T},
                                {u"@PDT_FINAL"_s, T},
                                {u"@PSIT_BOL"_s, T},
                                {u"@PTIPO_EMISSAO"_s, I},
                                {u"@POCORRENCIA"_s, T}},
                               boletosPorVencimento));
}

} // namespace tarvo::receivables
