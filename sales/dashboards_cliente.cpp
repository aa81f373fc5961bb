#include "sales/dashboards_cliente.h"

#include "framework/core/format_float.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/routines.h"
#include "framework/db/server_clock.h"
#include "sales/validacao_credito.h"

#include <QSqlQuery>

#include <cmath>

namespace tarvo::sales {

using namespace Qt::StringLiterals;

namespace {

double reais(qint64 centavos)
{
    return double(centavos) / 100.0;
}

QDate diaDe(const QVariant &v)
{
    return db::toDateTime(v).date();
}

void consultaCreditoCliente(db::RoutineContext &ctx)
{
    db::Database &db = ctx.db();
    const int empresa = ctx.param(u"@PCOD_EMP"_s).toInt();
    const int cliente = ctx.param(u"@PCOD_CLI"_s).toInt();
    QDate dia = QDate::fromString(ctx.param(u"@PDT_INI"_s).toString(), u"yyyy-MM-dd"_s);
    if (!dia.isValid())
        dia = db::DataServidor(db).date();
    const FigurasCredito f = LeFigurasCredito(db, empresa, cliente, QDateTime(dia, QTime(0, 0)));
    db::RowSet rows;
    rows.columns = QStringList{u"COD_CLI"_s,           u"TOTAL_ABERTO"_s,
                               u"TOTAL_VENCIDOS"_s,    u"TOTAL_NVENCIDOS"_s,
                               u"VLR_LIM_CRED_PERM"_s, u"VLR_LIM_CRED_DISP"_s,
                               u"QTD_TIT_ABER_PERM"_s, u"QTD_TIT_VENC_PERM"_s,
                               u"QTD_TIT_ABER_UTIL"_s, u"QTD_TIT_VENC_UTIL"_s,
                               u"QTD_TIT_ABER_DISP"_s, u"QTD_TIT_VENC_DISP"_s,
                               u"CPG_DESC"_s};
    if (f.cliente) {
        const qint64 aberto = f.totalVencidos + f.totalAbertos;
        const QVariant cpg = db.scalar(
            u"SELECT P.DESCRICAO FROM TCLIENTES C INNER JOIN TCPG P ON (P.COD_EMP = C.COD_EMP"
            " AND P.COD_PAGTO = C.CPG) WHERE C.COD_EMP = ? AND C.COD_CLI = ?"_s,
            {empresa, cliente});
        rows.rows << QVariantList{cliente,
                                  reais(aberto),
                                  reais(f.totalVencidos),
                                  reais(f.totalAbertos),
                                  reais(f.limite),
                                  reais(f.limite - aberto),
                                  f.blqAbertos,
                                  f.blqVencidos,
                                  f.qtdAbertos,
                                  f.qtdVencidos,
                                  f.blqAbertos - f.qtdAbertos,
                                  f.blqVencidos - f.qtdVencidos,
                                  cpg.toString().trimmed()};
    }
    ctx.addResultSet(std::move(rows));
}

void titulosAtrasoCliente(db::RoutineContext &ctx)
{
    db::Database &db = ctx.db();
    const int empresa = ctx.param(u"@PCOD_EMP"_s).toInt();
    const int filial = ctx.param(u"@PCOD_DIV"_s).toInt();
    const QDate inicio = diaDe(ctx.param(u"@PDT_INI"_s));
    const QDate fim = diaDe(ctx.param(u"@PDT_FIM"_s));
    QSqlQuery q = db.exec(
        u"SELECT P.DT_VECTO, P.DT_PAGTO FROM CR_PARCELAS P INNER JOIN CR_TITULO T ON"
        " (T.COD_EMP = P.COD_EMP AND T.COD_DIV = P.COD_DIV AND T.TITULO = P.TITULO AND"
        " T.TIPO = P.TIPO AND T.SERIE = P.SERIE) WHERE P.COD_EMP = ? AND T.COD_CLI = ?"
        " AND (? = 0 OR P.COD_DIV = ?) AND COALESCE(T.SITUACAO, 'A') <> 'C'"_s,
        {empresa, ctx.param(u"@PCOD_CLI"_s).toInt(), filial, filial});
    qint64 diasAberto = 0, qtdAberto = 0, diasLiq = 0, qtdLiq = 0;
    while (q.next()) {
        const QDate vecto = diaDe(q.value(0));
        if (!vecto.isValid())
            continue;
        if (q.value(1).isNull()) {
            if (vecto < fim) {
                diasAberto += vecto.daysTo(fim);
                ++qtdAberto;
            }
            continue;
        }
        const QDate pagto = diaDe(q.value(1));
        if (pagto < inicio || pagto > fim)
            continue;
        diasLiq += std::max<qint64>(0, vecto.daysTo(pagto));
        ++qtdLiq;
    }
    const auto media = [](qint64 dias, qint64 qtd) {
        return qtd == 0 ? 0 : int(std::llround(double(dias) / double(qtd)));
    };
    db::RowSet rows;
    rows.columns = QStringList{u"TOT_ATRASO_ABERTO"_s, u"TOT_ATRASO_LIQ"_s};
    rows.rows << QVariantList{media(diasAberto, qtdAberto), media(diasLiq, qtdLiq)};
    ctx.addResultSet(std::move(rows));
}

// "0" for a count below 1, else the count.
QString legendaQuantidade(int disponivel)
{
    return disponivel < 1 ? u"0"_s : QString::number(disponivel);
}

} // namespace

DashboardCredito MontaDashboardCredito(const CreditoCliente &c, int totAtrasoLiq)
{
    DashboardCredito d;
    const auto resto = [](int permitido, int usado) {
        const int r = permitido - usado;
        return r < 1 ? 0 : r;
    };
    d.cdsQtdTitLimCred = {
        {u"Aberto"_s,
         {double(c.QTD_TIT_ABER_UTIL), double(resto(c.QTD_TIT_ABER_PERM, c.QTD_TIT_ABER_UTIL))}},
        {u"Vencido"_s,
         {double(c.QTD_TIT_VENC_UTIL), double(resto(c.QTD_TIT_VENC_PERM, c.QTD_TIT_VENC_UTIL))}}};
    const double sobra = ArredondaValor(c.VLR_LIM_CRED_PERM - c.TOTAL_ABERTO, 2);
    d.cdsVlrLimCred = {{u"Valor Limite"_s, {c.TOTAL_ABERTO, sobra > 0 ? sobra : 0.0}}};
    d.cdsFinancAberto = {{u"Vencido"_s, {std::max(0.0, c.TOTAL_VENCIDOS)}},
                         {u"Não Vencido"_s, {std::max(0.0, c.TOTAL_NVENCIDOS)}}};
    d.cdsDiasAtraso = {{u"Média"_s, {double(std::max(0, totAtrasoLiq))}}};
    d.legendaVencido = legendaQuantidade(c.QTD_TIT_VENC_DISP);
    d.legendaAberto = legendaQuantidade(c.QTD_TIT_ABER_DISP);
    // Below 1 as a whole number: "0,00".
    d.legendaValor = std::trunc(c.VLR_LIM_CRED_DISP) < 1 ? u"0,00"_s
                                                          : floatToText(c.VLR_LIM_CRED_DISP);
    return d;
}

DashboardCredito CarregaFinanceiroCliente(db::Database &db, int company, int customer)
{
    const QDateTime agora = db::DataHoraServidor(db);
    const db::RoutineResult atraso =
        db::callRoutine(db, u"PRC_ERP_TIT_TOT_ABERTO_LIQ"_s,
                        {{u"@PCOD_EMP"_s, company},
                         {u"@PCOD_DIV"_s, 0},
                         {u"@PCOD_CLI"_s, customer},
                         {u"@PDT_INI"_s, agora.addYears(-1)},
                         {u"@PDT_FIM"_s, agora},
                         {u"@PSITUACAO"_s, u"L"_s}});
    const int totAtrasoLiq =
        atraso.resultSets.isEmpty() ? 0 : atraso.resultSets[0].value(0, u"TOT_ATRASO_LIQ"_s).toInt();
    const db::RoutineResult cr =
        db::callRoutine(db, u"SP_ERP_CONS_CR_CLIENTE"_s,
                        {{u"@PCOD_EMP"_s, company},
                         {u"@PCOD_DIV"_s, 0},
                         {u"@PDT_INI"_s, agora.date().toString(u"yyyy-MM-dd"_s)},
                         {u"@PCOD_CLI"_s, customer}});
    CreditoCliente c;
    if (!cr.resultSets.isEmpty() && !cr.resultSets[0].isEmpty()) {
        const db::RowSet &r = cr.resultSets[0];
        const auto valor = [&](const QString &col) {
            return ArredondaValor(r.value(0, col).toDouble(), 2);
        };
        const auto qtd = [&](const QString &col) { return r.value(0, col).toInt(); };
        c.TOTAL_ABERTO = valor(u"TOTAL_ABERTO"_s);
        c.TOTAL_VENCIDOS = valor(u"TOTAL_VENCIDOS"_s);
        c.TOTAL_NVENCIDOS = valor(u"TOTAL_NVENCIDOS"_s);
        c.VLR_LIM_CRED_PERM = valor(u"VLR_LIM_CRED_PERM"_s);
        c.VLR_LIM_CRED_DISP = valor(u"VLR_LIM_CRED_DISP"_s);
        c.QTD_TIT_ABER_PERM = qtd(u"QTD_TIT_ABER_PERM"_s);
        c.QTD_TIT_VENC_PERM = qtd(u"QTD_TIT_VENC_PERM"_s);
        c.QTD_TIT_ABER_UTIL = qtd(u"QTD_TIT_ABER_UTIL"_s);
        c.QTD_TIT_VENC_UTIL = qtd(u"QTD_TIT_VENC_UTIL"_s);
        c.QTD_TIT_ABER_DISP = qtd(u"QTD_TIT_ABER_DISP"_s);
        c.QTD_TIT_VENC_DISP = qtd(u"QTD_TIT_VENC_DISP"_s);
        c.CPG_DESC = r.value(0, u"CPG_DESC"_s).toString();
    }
    return MontaDashboardCredito(c, totAtrasoLiq);
}

DashboardVendas CarregaVendasCliente(db::Database &db, int company, int user, int customer)
{
    db::StoredProc sp(db, u"PRC_ERP_TOP_PROD_CLI"_s);
    sp.setParam(u"@PCOD_EMP"_s, company);
    sp.setParam(u"@PCOD_USER"_s, user);
    sp.setParam(u"@PCOD_CLI"_s, customer);
    sp.setParam(u"@PDIAS_FAT"_s, 365);
    sp.setParam(u"@PTOP"_s, 5);
    const db::RowSet rows = sp.Open();
    DashboardVendas d;
    for (qsizetype i = 0; i < rows.size(); ++i)
        d.produtos << LinhaGrafico{rows.value(i, u"DESCRICAO"_s).toString().trimmed(),
                                   {ArredondaValor(rows.value(i, u"VALOR"_s).toDouble(), 2)}};
    const auto plano = [](const QVariant &v) {
        return v.isNull() ? QString() : floatToText(ArredondaValor(v.toDouble(), 2));
    };
    d.media = plano(sp.param(u"@PMEDIA"_s));
    d.totalFaturado = plano(sp.param(u"@PTOT_FAT"_s));
    return d;
}

void registerDashboardsClienteRoutines()
{
    db::registerRoutine({u"SP_ERP_CONS_CR_CLIENTE"_s,
                         {{u"@PCOD_EMP"_s, QMetaType::Int},
                          {u"@PCOD_DIV"_s, QMetaType::Int},
                          {u"@PDT_INI"_s, QMetaType::QString},
                          {u"@PCOD_CLI"_s, QMetaType::Int}},
                         consultaCreditoCliente});
    db::registerRoutine({u"PRC_ERP_TIT_TOT_ABERTO_LIQ"_s,
                         {{u"@PCOD_EMP"_s, QMetaType::Int},
                          {u"@PCOD_DIV"_s, QMetaType::Int},
                          {u"@PCOD_CLI"_s, QMetaType::Int},
                          {u"@PDT_INI"_s, QMetaType::QDateTime},
                          {u"@PDT_FIM"_s, QMetaType::QDateTime},
                          {u"@PSITUACAO"_s, QMetaType::QString}},
                         titulosAtrasoCliente});
}

} // namespace tarvo::sales
