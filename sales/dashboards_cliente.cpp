#include "sales/dashboards_cliente.h"

#include "framework/core/format_float.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/server_clock.h"
#include "sales/atendimento_cliente_pedido.h"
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

} // namespace

db::RowSet SP_ERP_CONS_CR_CLIENTE(db::Database &db, int PCOD_EMP, int, const QString &PDT_INI,
                                  int PCOD_CLI)
{
    const int empresa = PCOD_EMP;
    const int cliente = PCOD_CLI;
    QDate dia = QDate::fromString(PDT_INI, u"yyyy-MM-dd"_s);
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
    return rows;
}

db::RowSet PRC_ERP_TIT_TOT_ABERTO_LIQ(db::Database &db, const PRC_ERP_TIT_TOT_ABERTO_LIQ_Args &args)
{
    const int empresa = args.PCOD_EMP;
    const int filial = args.PCOD_DIV;
    const QDate inicio = args.PDT_INI.date();
    const QDate fim = args.PDT_FIM.date();
    QSqlQuery q = db.exec(
        u"SELECT P.DT_VECTO, P.DT_PAGTO FROM CR_PARCELAS P INNER JOIN CR_TITULO T ON"
        " (T.COD_EMP = P.COD_EMP AND T.COD_DIV = P.COD_DIV AND T.TITULO = P.TITULO AND"
        " T.TIPO = P.TIPO AND T.SERIE = P.SERIE) WHERE P.COD_EMP = ? AND T.COD_CLI = ?"
        " AND (? = 0 OR P.COD_DIV = ?) AND COALESCE(T.SITUACAO, 'A') <> 'C'"_s,
        {empresa, args.PCOD_CLI, filial, filial});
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
    return rows;
}

namespace {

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
    const db::RowSet atraso = PRC_ERP_TIT_TOT_ABERTO_LIQ(db, {.PCOD_EMP = company,
                                                              .PCOD_DIV = 0,
                                                              .PCOD_CLI = customer,
                                                              .PDT_INI = agora.addYears(-1),
                                                              .PDT_FIM = agora,
                                                              .PSITUACAO = u"L"_s});
    const int totAtrasoLiq = atraso.value(0, u"TOT_ATRASO_LIQ"_s).toInt();
    const db::RowSet cr =
        SP_ERP_CONS_CR_CLIENTE(db, company, 0, agora.date().toString(u"yyyy-MM-dd"_s), customer);
    CreditoCliente c;
    if (!cr.isEmpty()) {
        const db::RowSet &r = cr;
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
    const PRC_ERP_TOP_PROD_CLI_Result top = PRC_ERP_TOP_PROD_CLI(
        db, {.PCOD_EMP = company, .PCOD_USER = user, .PCOD_CLI = customer, .PDIAS_FAT = 365,
             .PTOP = 5});
    const db::RowSet &rows = top.rows;
    DashboardVendas d;
    for (qsizetype i = 0; i < rows.size(); ++i)
        d.produtos << LinhaGrafico{rows.value(i, u"DESCRICAO"_s).toString().trimmed(),
                                   {ArredondaValor(rows.value(i, u"VALOR"_s).toDouble(), 2)}};
    const auto plano = [](const std::optional<double> &v) {
        return !v ? QString() : floatToText(ArredondaValor(*v, 2));
    };
    d.media = plano(top.PMEDIA);
    d.totalFaturado = plano(top.PTOT_FAT);
    return d;
}

} // namespace tarvo::sales
