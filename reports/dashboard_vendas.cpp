/*
 * Reads one company's sales orders into rankings, a twelve-month series and a summary of the
 * current month. Each routine dates itself by the database server's clock, and `mes` turns that
 * date into the interval bound in the statements. totalMes is the shared measure of a month's
 * sales: the rankings divide by it and the monthly series plots it, so a change to its filter
 * moves both. The summary computes its total in its own statement and must keep the same rule on
 * cancelled orders.
 */
#include "reports/dashboard_vendas.h"

#include "framework/core/rounding.h"
#include "framework/db/database.h"

#include <QDate>
#include <QSqlQuery>

namespace tarvo::reports {

using namespace Qt::StringLiterals;

namespace {

struct Periodo {
    QDateTime inicio, fim; // [inicio, fim)
};

// Builds the whole month around any day, with the end exclusive: 10/12/2024 gives 01/12/2024 00:00
// up to, but not including, 01/01/2025 00:00. The year turns over by itself through addMonths.
Periodo mes(const QDate &dia)
{
    const QDate primeiro(dia.year(), dia.month(), 1);
    return {QDateTime(primeiro, QTime(0, 0)), QDateTime(primeiro.addMonths(1), QTime(0, 0))};
}

// The exclusive end is moved back one day for display, so December reads "01/12/2024 a
// 31/12/2024".
QString textoPeriodo(const Periodo &p)
{
    return u"Período: %1 a %2"_s.arg(p.inicio.date().toString(u"dd/MM/yyyy"_s),
                                     p.fim.date().addDays(-1).toString(u"dd/MM/yyyy"_s));
}

// Sums the value of the orders themselves, without joining their items, so each order counts once.
// A month without orders gives 0 through COALESCE.
double totalMes(db::Database &db, int empresa, const Periodo &p)
{
    QSqlQuery q = db.exec(u"SELECT COALESCE(SUM(VR_PEDIDO), 0) FROM PV_PEDIDO WHERE COD_EMP = ?"
                          " AND DATA >= ? AND DATA < ? AND SITUACAO <> ?"_s,
                          {empresa, p.inicio, p.fim, u"C"_s});
    return q.next() ? q.value(0).toDouble() : 0.0;
}

// The ranking's statement: a description and the value it sums, over the month's orders.
QString sqlRanking(db::Database &db, RankingDash tipo)
{
    const QString pedidos = u" FROM PV_PEDIDO P"_s;
    // These four placeholders are the only ones in the ranking statements, and PRC_ERP_DASH_TOP
    // binds its values in this order. A placeholder added to one ranking would shift or break that
    // binding.
    const QString filtro =
        u" WHERE P.COD_EMP = ? AND P.DATA >= ? AND P.DATA < ? AND P.SITUACAO <> ?"_s;
    // CROSS JOIN keeps SQLite on the month's orders first, read along the date index.
    const QString itens = u" AND I.COD_EMP = P.COD_EMP AND I.COD_PED = P.COD_PED"
                          " AND R.COD_EMP = I.COD_EMP AND R.COD_PROD = "_s +
                          db.dialect().integerCode(u"I.COD_PROD"_s);
    // Every case selects the description first and the summed value second, because the caller
    // sorts and reads by position. The LEFT JOINs keep orders whose city, manufacturer, customer
    // or seller is not found, under a "SEM ..." description.
    switch (tipo) {
    case RankingDash::Cidades:
        // Grouping is by the city's description, so cities registered under the same name share
        // one row, and all orders without a city fall into "SEM CIDADE".
        return u"SELECT COALESCE(C.DESCRICAO, 'SEM CIDADE') AS DESCRICAO, SUM(P.VR_PEDIDO)"_s +
               pedidos +
               u" LEFT JOIN TCLIENTES L ON L.COD_EMP = P.COD_EMP AND L.COD_CLI = P.COD_CLI"
               " LEFT JOIN TCIDADES C ON C.COD_EMP = L.COD_EMP AND C.COD_CID = L.CIDADE"_s +
               filtro + u" GROUP BY C.DESCRICAO"_s;
    case RankingDash::Produtos:
        return u"SELECT R.DESCRICAO, SUM(I.VR_TOTAL)"_s + pedidos +
               u" CROSS JOIN PV_PED_ITEM I CROSS JOIN CE_PRODUTOS R"_s + filtro + itens +
               u" GROUP BY R.COD_PROD, R.DESCRICAO"_s;
    case RankingDash::Fabricantes:
        return u"SELECT COALESCE(F.DESCRICAO, 'SEM FABRICANTE'), SUM(I.VR_TOTAL)"_s + pedidos +
               u" CROSS JOIN PV_PED_ITEM I CROSS JOIN CE_PRODUTOS R"
               " LEFT JOIN CE_FABRICANTE F ON F.COD_EMP = R.COD_EMP AND"
               " F.COD_FABRIC = R.FABRICANTE"_s +
               filtro + itens + u" GROUP BY F.COD_FABRIC, F.DESCRICAO"_s;
    case RankingDash::Clientes:
        // Grouping includes the customer code, so two customers with the same name stay apart; the
        // sellers below work the same way.
        return u"SELECT COALESCE(L.RAZAO_SOCIAL, 'SEM CLIENTE'), SUM(P.VR_PEDIDO)"_s + pedidos +
               u" LEFT JOIN TCLIENTES L ON L.COD_EMP = P.COD_EMP AND L.COD_CLI = P.COD_CLI"_s +
               filtro + u" GROUP BY P.COD_CLI, L.RAZAO_SOCIAL"_s;
    case RankingDash::Vendedores:
        return u"SELECT COALESCE(V.NOME, 'SEM VENDEDOR'), SUM(P.VR_PEDIDO)"_s + pedidos +
               u" LEFT JOIN VD_VENDEDOR V ON V.COD_EMP = P.COD_EMP AND V.COD_VEND = P.COD_VEND"_s +
               filtro + u" GROUP BY P.COD_VEND, V.NOME"_s;
    }
    return {};
}

} // namespace

ResultadoDash PRC_ERP_DASH_TOP(db::Database &db, int empresa, int usuario, RankingDash tipo)
{
    Q_UNUSED(usuario);
    const Periodo p = mes(db.serverDateTime().date());
    // The seller limit is higher than the 20 slices MontaGraficoDonut keeps; the five knob rows
    // match the five dials of MontaGrupoKnobs.
    const int limite = tipo == RankingDash::Cidades     ? 10
                       : tipo == RankingDash::Vendedores ? 25
                                                         : 5;
    // Equal values are ordered by description, which keeps the cut at the limit from depending on
    // the order in which rows are read.
    QSqlQuery q = db.exec(sqlRanking(db, tipo) + u" ORDER BY 2 DESC, 1 LIMIT %1"_s.arg(limite),
                          {empresa, p.inicio, p.fim, u"C"_s});
    ResultadoDash r;
    QList<LinhaDash> brutas;
    while (q.next())
        brutas.append({q.value(0).toString().trimmed(), q.value(1).toDouble()});
    // Cities are shown in reais and need no divisor, so the extra read is skipped for them.
    const double total = tipo == RankingDash::Cidades ? 0.0 : totalMes(db, empresa, p);
    for (LinhaDash l : brutas) {
        // The share is of the whole month, not of the rows listed: 12,345 out of 50,000 becomes
        // 24.69. With a total of 0 the rows stay, each with 0.
        if (tipo != RankingDash::Cidades)
            l.valor = total > 0 ? ArredondaValor(l.valor / total * 100.0, 2) : 0.0;
        else
            l.valor = ArredondaValor(l.valor, 2);
        r.linhas.append(l);
    }
    // Each ranking fills only its own captions, so a screen showing all of them has to combine the
    // results of the five calls. The period and the title of the knob group come with the cities.
    switch (tipo) {
    case RankingDash::Cidades:
        r.legendas[u"PCAPTION_PERIODO"_s] = textoPeriodo(p);
        r.legendas[u"PCAPTION_BARRAS_1"_s] = u"Top 10 cidades (R$)"_s;
        r.legendas[u"CAPTION_GRUPO_KNOB_RANKING"_s] = u"Ranking do mês (% do faturamento)"_s;
        break;
    case RankingDash::Produtos:
        r.legendas[u"PCAPTION_KNOB_1"_s] = u"Produtos"_s;
        break;
    case RankingDash::Fabricantes:
        r.legendas[u"PCAPTION_KNOB_2"_s] = u"Fabricantes"_s;
        break;
    case RankingDash::Clientes:
        r.legendas[u"PCAPTION_KNOB_3"_s] = u"Clientes"_s;
        break;
    case RankingDash::Vendedores:
        r.legendas[u"PCAPTION_DONUT_1"_s] = u"Vendas por vendedor (%)"_s;
        break;
    }
    return r;
}

FaturamentoDash PRC_ERP_DASH_VDA_PESO_CUSTO(db::Database &db, int empresa, int usuario)
{
    Q_UNUSED(usuario);
    const QDate hoje = db.serverDateTime().date();
    FaturamentoDash f;
    // Runs from eleven months ago to the current month, oldest first. `mes` goes back to day 1, so
    // the day on which the dashboard is opened does not matter.
    for (int k = 11; k >= 0; --k) {
        const Periodo p = mes(hoje.addMonths(-k));
        MesFaturamento m;
        m.MES_ANO = p.inicio.date().toString(u"MM/yyyy"_s);
        m.VR_FATURAMENTO = totalMes(db, empresa, p);
        // Weight and cost are read apart from the order value, since joining the items would
        // repeat VR_PEDIDO for each one: an order with three items would count three times. An
        // item whose product is not found adds no weight but still adds its cost.
        QSqlQuery q = db.exec(
            u"SELECT COALESCE(SUM(I.QTD * COALESCE(R.PESO_LIQ, 0)), 0),"
            " COALESCE(SUM(I.VR_CUSTO), 0) FROM PV_PEDIDO P CROSS JOIN PV_PED_ITEM I"
            " LEFT JOIN CE_PRODUTOS R ON R.COD_EMP = I.COD_EMP AND R.COD_PROD = "_s +
                db.dialect().integerCode(u"I.COD_PROD"_s) +
            u" WHERE P.COD_EMP = ? AND P.DATA >= ? AND P.DATA < ? AND P.SITUACAO <> ?"
            " AND I.COD_EMP = P.COD_EMP AND I.COD_PED = P.COD_PED"_s,
            {empresa, p.inicio, p.fim, u"C"_s});
        if (q.next()) {
            m.PESO_LIQUIDO = ArredondaValor(q.value(0).toDouble(), 3);
            m.VR_CUSTO = ArredondaValor(q.value(1).toDouble(), 2);
        }
        f.meses.append(m);
    }
    f.legendas[u"PCAPTION_AREA"_s] = u"Faturamento, peso e custo por mês"_s;
    // first() and last() need a filled list; the loop above guarantees it by adding a month on
    // every pass, even one without orders.
    f.legendas[u"PCAPTION_PERIODO"_s] =
        u"Últimos 12 meses: %1 a %2"_s.arg(f.meses.first().MES_ANO, f.meses.last().MES_ANO);
    f.legendas[u"PLEGENDA_1"_s] = u"Custo"_s;
    f.legendas[u"PLEGENDA_2"_s] = u"Peso(kg)"_s;
    f.legendas[u"PLEGENDA_3"_s] = u"Venda R$"_s;
    return f;
}

ResumoDash PRC_ERP_DASH_TOT_FATURAMENTO(db::Database &db, int empresa, int usuario)
{
    Q_UNUSED(usuario);
    const Periodo p = mes(db.serverDateTime().date());
    // One pass over the month fills all the boxes and bars. The situation is tested inside each
    // sum and not in WHERE, because the last column needs the cancelled orders. The CASE without
    // ELSE gives NULL for those, which COUNT(DISTINCT) ignores, so a customer with only cancelled
    // orders is not counted.
    QSqlQuery q = db.exec(
        u"SELECT COALESCE(SUM(CASE WHEN SITUACAO <> ? THEN VR_PEDIDO ELSE 0 END), 0),"
        " SUM(CASE WHEN SITUACAO <> ? THEN 1 ELSE 0 END),"
        " COUNT(DISTINCT CASE WHEN SITUACAO <> ? THEN COD_CLI END),"
        " COALESCE(SUM(CASE WHEN SITUACAO NOT IN (?, ?) THEN VR_PEDIDO ELSE 0 END), 0),"
        " COALESCE(SUM(CASE WHEN SITUACAO = ? THEN VR_PEDIDO ELSE 0 END), 0),"
        " COALESCE(SUM(CASE WHEN SITUACAO = ? THEN VR_PEDIDO ELSE 0 END), 0)"
        " FROM PV_PEDIDO WHERE COD_EMP = ? AND DATA >= ? AND DATA < ?"_s,
        {u"C"_s, u"C"_s, u"C"_s, u"C"_s, u"F"_s, u"F"_s, u"C"_s, empresa, p.inicio, p.fim});
    double total = 0, abertos = 0, concluidos = 0, cancelados = 0;
    qint64 pedidos = 0, clientes = 0;
    // In a month without orders the count of orders comes back NULL, and toLongLong reads it as 0.
    if (q.next()) {
        total = q.value(0).toDouble();
        pedidos = q.value(1).toLongLong();
        clientes = q.value(2).toLongLong();
        abertos = q.value(3).toDouble();
        concluidos = q.value(4).toDouble();
        cancelados = q.value(5).toDouble();
    }
    // The average leaves cancelled orders out of both terms: 1000 over 3 orders gives 333.33.
    // Without valid orders it is 0 and nothing is divided.
    const double media = pedidos > 0 ? ArredondaValor(total / double(pedidos), 2) : 0.0;
    const auto texto = [](double v) { return QString::number(v, 'f', 2); };
    ResumoDash r;
    // This is the order MontaCaixasResumo expects in mode "VENDAS": the first two texts are parsed
    // and grouped there, while the two counts are shown as they are.
    r.caixas = {texto(total), texto(media), QString::number(pedidos), QString::number(clientes)};
    r.legendasCaixas = {u"Vendas do mês"_s, u"Pedido médio"_s, u"Pedidos no mês"_s,
                        u"Clientes atendidos"_s};
    // Rounded to whole reais, the form MontaBarrasProgresso takes. Its percentages are therefore
    // shares of open, concluded and cancelled together, a sum larger than the total in the first
    // box whenever something was cancelled.
    r.barras = {QString::number(qRound64(abertos)), QString::number(qRound64(concluidos)),
                QString::number(qRound64(cancelados))};
    r.legendasBarras = {u"Em aberto"_s, u"Concluídos"_s, u"Cancelados"_s};
    r.legendas[u"PCAPTION_BARRAS"_s] = u"Resumo do mês - "_s + textoPeriodo(p);
    r.legendas[u"PCAPTION_PROGRESSBAR"_s] = u"Pedidos do mês por situação"_s;
    return r;
}

} // namespace tarvo::reports
