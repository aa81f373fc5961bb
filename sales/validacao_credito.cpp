#include "sales/validacao_credito.h"

#include "framework/core/format_float.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/routines.h"
#include "framework/db/server_clock.h"

#include <QSqlQuery>

#include <cmath>

namespace tarvo::sales {

namespace {

// Instalments of the customer's open titles; `comparacao` splits overdue from not yet due.
QString sqlParcelas(const char *comparacao)
{
    return QStringLiteral(
               "SELECT CAST(P.TITULO AS VARCHAR(40)) AS TITULO, CAST(P.TIPO AS VARCHAR(6)) AS "
               "TIPO, T.DATA AS DATA, P.DT_VECTO AS DT_VECTO, P.VR_PAR AS VR_PAR, P.PARCELA AS "
               "PARCELA, C.CLIQTDTITVCDBLQ AS CLIQTDTITVCDBLQ, C.CLIQTDTITABEBLQ AS "
               "CLIQTDTITABEBLQ FROM CR_PARCELAS P "
               "INNER JOIN CR_TITULO T ON T.COD_EMP = P.COD_EMP AND T.COD_DIV = P.COD_DIV "
               "AND T.TITULO = P.TITULO AND T.TIPO = P.TIPO AND T.SERIE = P.SERIE "
               "INNER JOIN TCLIENTES C ON C.COD_EMP = T.COD_EMP AND C.COD_CLI = T.COD_CLI "
               "WHERE P.COD_EMP = :EMPRESA AND C.COD_CLI = :pCliCod AND P.DT_PAGTO IS NULL "
               "AND T.SITUACAO = 'A' AND P.DT_VECTO %1 :HOJE")
        .arg(QLatin1String(comparacao));
}

// The customer's cheques in the given states, each once whatever it pays.
QString sqlCheques(const char *status)
{
    return QStringLiteral(
               "SELECT CAST(CHE.NUM_CHEQ AS VARCHAR(40)) AS TITULO, CAST('CHEQUE' AS "
               "VARCHAR(6)) AS TIPO, CHE.DATA_MOVTO AS DATA, CHE.DATA_PAGTO AS DT_VECTO, "
               "CHE.VALOR_CHEQ AS VR_PAR, 0 AS PARCELA, CLI2.CLIQTDTITVCDBLQ AS "
               "CLIQTDTITVCDBLQ, CLI2.CLIQTDTITABEBLQ AS CLIQTDTITABEBLQ "
               "FROM CR_PARCELAS PAR2 "
               "INNER JOIN CR_TITULO TIT2 ON TIT2.COD_EMP = PAR2.COD_EMP AND TIT2.TITULO = "
               "PAR2.TITULO AND TIT2.TIPO = PAR2.TIPO AND TIT2.SERIE = PAR2.SERIE AND "
               "TIT2.COD_DIV = PAR2.COD_DIV "
               "INNER JOIN TCLIENTES CLI2 ON TIT2.COD_EMP = CLI2.COD_EMP AND TIT2.COD_CLI = "
               "CLI2.COD_CLI "
               "INNER JOIN TS_CHEQUE_TITULO_CR CHEPAR ON CHEPAR.COD_EMP = PAR2.COD_EMP AND "
               "CHEPAR.COD_FIL = PAR2.COD_DIV AND CHEPAR.TITULO_CR = PAR2.TITULO AND "
               "CHEPAR.TIPO = PAR2.TIPO AND CHEPAR.PARCELA = PAR2.PARCELA AND CHEPAR.SERIE = "
               "PAR2.SERIE "
               "INNER JOIN TS_CHEQUE CHE ON CHEPAR.COD_EMP = CHE.COD_EMP AND "
               "CHEPAR.CHEQUE_ID = CHE.CHEQUE_ID "
               "WHERE PAR2.COD_EMP = :EMPRESA AND TIT2.COD_CLI = :pCliCod AND CHE.STATUS IN (%1)")
        .arg(QLatin1String(status));
}

QString sqlLista(bool vencidos, bool cheques)
{
    QString sql = sqlParcelas(vencidos ? "<" : ">=");
    if (cheques)
        sql += QStringLiteral(" UNION ") + sqlCheques(vencidos ? "'4'" : "'0', '3'");
    return sql + QStringLiteral(" ORDER BY DT_VECTO, TITULO, PARCELA");
}

void preparaLista(db::Dataset &d, bool vencidos, bool cheques, int company, int customer,
                  const QDateTime &hoje)
{
    d.Close();
    d.setSql(sqlLista(vencidos, cheques));
    d.ParamByName(QStringLiteral("EMPRESA")).SetValue(company);
    d.ParamByName(QStringLiteral("pCliCod")).SetValue(customer);
    d.ParamByName(QStringLiteral("HOJE")).SetValue(hoje);
}

// A DATE column as either engine hands it back through a plain query.
QDate data(const QVariant &v)
{
    if (v.isNull())
        return {};
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate();
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().date();
    return QDate::fromString(v.toString().left(10), Qt::ISODate);
}

qint64 centavos(const QVariant &v)
{
    return v.isNull() ? 0 : std::llround(v.toDouble() * 100.0);
}

QString moeda(qint64 centavos)
{
    return formatFloat(double(centavos) / 100.0, 2);
}

struct Lista {
    int quantidade = 0;
    qint64 total = 0;
};

Lista somaLista(db::Database &db, bool vencidos, bool cheques, int company, int customer,
                const QDateTime &hoje)
{
    db::Dataset d(db);
    preparaLista(d, vencidos, cheques, company, customer, hoje);
    d.Open();
    Lista l;
    for (d.First(); !d.Eof(); d.Next()) {
        ++l.quantidade;
        l.total += centavos(d.FieldByName(QStringLiteral("VR_PAR")).Value());
    }
    return l;
}

} // namespace

bool ChequesRegraCredito(db::Database &db)
{
    const QVariant v = db.scalar(QStringLiteral("SELECT DT_LIQ_REGRA_CREDITO FROM CR_PARAMETROS"));
    return !v.isNull() && v.toInt() != 0;
}

void AbreTitulosCliente(db::Dataset &vencidos, db::Dataset &abertos, int company, int customer)
{
    db::Database &db = *vencidos.database();
    const bool cheques = ChequesRegraCredito(db);
    const QDateTime hoje = db::DataServidor(db);
    preparaLista(vencidos, true, cheques, company, customer, hoje);
    preparaLista(abertos, false, cheques, company, customer, hoje);
    vencidos.Open();
    abertos.Open();
}

ResultadoCredito ValidaCredito(db::Database &db, int company, int customer, double valorPedido)
{
    QSqlQuery c = db.exec(QStringLiteral("SELECT FLAG, CLIQTDTITVCDBLQ, CLIQTDTITABEBLQ, "
                                         "CLIVLRLIMCRD, CLIDATVLDLIMCRD FROM TCLIENTES "
                                         "WHERE COD_EMP = ? AND COD_CLI = ?"),
                          {company, customer});
    if (!c.next() || c.value(0).toString().trimmed() != QLatin1String("S"))
        return {};
    const int blqVencidos = c.value(1).toInt();
    const int blqAbertos = c.value(2).toInt();
    const qint64 limite = centavos(c.value(3));
    const QDate validade = data(c.value(4));

    const QDateTime hoje = db::DataServidor(db);
    const bool cheques = ChequesRegraCredito(db);
    const Lista vencidos = somaLista(db, true, cheques, company, customer, hoje);
    const Lista abertos = somaLista(db, false, cheques, company, customer, hoje);

    if (blqVencidos > 0 && vencidos.quantidade >= blqVencidos)
        return {false, QStringLiteral("Cliente possui %1 título(s) vencido(s); a venda é "
                                      "bloqueada a partir de %2.")
                           .arg(vencidos.quantidade)
                           .arg(blqVencidos)};
    if (blqAbertos > 0 && abertos.quantidade >= blqAbertos)
        return {false, QStringLiteral("Cliente possui %1 título(s) em aberto; a venda é "
                                      "bloqueada a partir de %2.")
                           .arg(abertos.quantidade)
                           .arg(blqAbertos)};
    if (limite > 0 && (!validade.isValid() || validade >= hoje.date())) {
        const qint64 saldo = vencidos.total + abertos.total;
        const qint64 pedido = std::llround(valorPedido * 100.0);
        if (saldo + pedido > limite)
            return {false, QStringLiteral("Limite de crédito excedido: títulos em aberto R$ %1 "
                                          "mais o pedido R$ %2 ultrapassam o limite de R$ %3.")
                               .arg(moeda(saldo), moeda(pedido), moeda(limite))};
    }
    return {};
}

ResultadoCredito ExecutaValidacaoCredito(db::Database &db, int company, int customer,
                                         double valorPedido)
{
    const db::RoutineResult r = db::callRoutine(db, QStringLiteral("sp_ERP_ValidarCredito"),
                                                {{QStringLiteral("@PCOD_EMP"), company},
                                                 {QStringLiteral("@PCOD_CLI"), customer},
                                                 {QStringLiteral("@PVR_PEDIDO"), valorPedido}});
    ResultadoCredito resultado;
    resultado.aprovado =
        r.parameters.value(QStringLiteral("@PAPROVADO")).toString() != QLatin1String("N");
    resultado.motivo = r.parameters.value(QStringLiteral("@PMOTIVO")).toString();
    return resultado;
}

void registerValidacaoCreditoRoutines()
{
    db::registerRoutine({QStringLiteral("SP_ERP_VALIDARCREDITO"),
                         {{QStringLiteral("@PCOD_EMP"), QMetaType::Int},
                          {QStringLiteral("@PCOD_CLI"), QMetaType::Int},
                          {QStringLiteral("@PVR_PEDIDO"), QMetaType::Double},
                          {QStringLiteral("@PAPROVADO"), QMetaType::QString, true},
                          {QStringLiteral("@PMOTIVO"), QMetaType::QString, true}},
                         [](db::RoutineContext &ctx) {
                             const ResultadoCredito r = ValidaCredito(
                                 ctx.db(), ctx.param(QStringLiteral("@PCOD_EMP")).toInt(),
                                 ctx.param(QStringLiteral("@PCOD_CLI")).toInt(),
                                 ctx.param(QStringLiteral("@PVR_PEDIDO")).toDouble());
                             ctx.setOutput(QStringLiteral("@PAPROVADO"),
                                           r.aprovado ? QStringLiteral("S") : QStringLiteral("N"));
                             ctx.setOutput(QStringLiteral("@PMOTIVO"), r.motivo);
                         }});
}

} // namespace tarvo::sales
