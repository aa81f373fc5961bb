/*
 * Sums the production records, plans and appropriated costs of one company into the figures of the
 * production dashboard. Each routine takes the month from the database server's clock, turns it
 * into a half-open interval with mesDe, runs its statements with that interval bound and rounds
 * the sums only at the end. The routines share no state and can be called in any order. The box
 * texts follow what MontaCaixasResumo expects in mode "PCP", and the donut rows are percentages,
 * as MontaGraficoDonut needs.
 */
#include "reports/dashboard_pcp.h"

#include "framework/core/rounding.h"
#include "framework/db/database.h"

#include <QDate>
#include <QMap>
#include <QSqlQuery>

namespace tarvo::reports {

using namespace Qt::StringLiterals;

namespace {

// `fim` is the first instant of the next month and lies outside the period, so the statements
// compare with >= inicio and < fim.
struct Mes {
    QDateTime inicio, fim;
};

// Any day of the month gives the same result: 15/02/2024 yields 01/02/2024 00:00 to 01/03/2024
// 00:00. A record of the last day at 23:59 is therefore still counted.
Mes mesDe(const QDate &dia)
{
    const QDate primeiro(dia.year(), dia.month(), 1);
    return {QDateTime(primeiro, QTime(0, 0)), QDateTime(primeiro.addMonths(1), QTime(0, 0))};
}

// Steps one day back from the exclusive end, so that the caption shows the month's real last day,
// such as 29/02/2024 and not 01/03/2024.
QString periodo(const Mes &m)
{
    return u"Período: %1 a %2"_s.arg(m.inicio.date().toString(u"dd/MM/yyyy"_s),
                                     m.fim.date().addDays(-1).toString(u"dd/MM/yyyy"_s));
}

// The month's records' items: net made and lost.
std::pair<double, double> producaoMes(db::Database &db, int empresa, const Mes &m)
{
    // The sums have no GROUP BY, so one row comes back even for a month without records; COALESCE
    // then turns its NULL sums into 0.
    QSqlQuery q = db.exec(u"SELECT COALESCE(SUM(I.QTD_PROD_LIQ), 0), COALESCE(SUM(I.QTD_PERDA), 0)"
                          " FROM PCP_APONTAMENTO_PRODUCAO A CROSS JOIN PCP_APONTAMENTO_PRODUCAO_ITENS I"
                          " WHERE A.COD_EMP = ? AND A.DT_HR_APONT >= ? AND A.DT_HR_APONT < ?"
                          " AND I.COD_EMP = A.COD_EMP AND I.COD_APONT = A.COD_APONT"_s,
                          {empresa, m.inicio, m.fim});
    return q.next() ? std::pair{q.value(0).toDouble(), q.value(1).toDouble()}
                    : std::pair{0.0, 0.0};
}

// Writes fixed decimals with "." and no thousands separator, so 1234.5 with 3 decimals becomes
// "1234.500". Grouping is left to MontaCaixasResumo, which parses the text again.
QString texto(double v, int decimais)
{
    return QString::number(ArredondaValor(v, decimais), 'f', decimais);
}

} // namespace

ResumoDash PRC_ERP_DASH_PCP_SMALLBOX(db::Database &db, int empresa, int usuario)
{
    Q_UNUSED(usuario);
    const Mes m = mesDe(db.serverDateTime().date());
    const auto [feito, perda] = producaoMes(db, empresa, m);
    // The loss is measured against net plus lost quantity: 950 made and 50 lost give 5 percent. A
    // month with neither gives 0 instead of a division by zero.
    const double indice = feito + perda > 0 ? perda / (feito + perda) * 100.0 : 0.0;
    // Branch by branch, so that the month is read along the cost key.
    QSqlQuery q = db.exec(u"SELECT COALESCE(SUM(C.PROD_LIQ_PRC_MED), 0) FROM TDIVISAO D"
                          " CROSS JOIN CT_CUSTO_APROP_DOC C WHERE D.COD_EMP = ?"
                          " AND C.COD_EMP = D.COD_EMP AND C.COD_DIV = D.COD_DIV AND C.MES_ANO = ?"_s,
                          {empresa, m.inicio.date().toString(u"MM/yyyy"_s)});
    // MES_ANO is matched as text, so the bound month must keep the "MM/yyyy" form with its leading
    // zero.
    const double custo = q.next() ? q.value(0).toDouble() : 0.0;
    ResumoDash r;
    // The order of the boxes is fixed by MontaCaixasResumo. In mode "PCP" it shows the third as it
    // comes, which is why only the loss index gets its decimal comma here; the other three are
    // parsed and formatted there.
    r.caixas = {texto(feito, 3), texto(perda, 3), texto(indice, 2).replace(u'.', u','),
                texto(custo, 2)};
    r.legendasCaixas = {u"Produção líquida do mês"_s, u"Perda do mês"_s, u"Índice de perda"_s,
                        u"Custo de produção do mês"_s};
    r.legendas[u"PCAPTION"_s] = u"Resumo do mês - "_s + periodo(m);
    return r;
}

SeriesDash PRC_ERP_DASH_PCP_LINE_1(db::Database &db, int empresa)
{
    static const char16_t *meses[] = {u"Jan", u"Fev", u"Mar", u"Abr", u"Mai", u"Jun",
                                      u"Jul", u"Ago", u"Set", u"Out", u"Nov", u"Dez"};
    const QDate hoje = db.serverDateTime().date();
    SeriesDash s;
    // Counts down so that the oldest month comes first and the current one last. addMonths moves a
    // day that does not exist to the month's end (31 March less one month is 28 or 29 February),
    // so no month is skipped or repeated.
    for (int k = 11; k >= 0; --k) {
        const Mes m = mesDe(hoje.addMonths(-k));
        const auto [feito, perda] = producaoMes(db, empresa, m);
        const QDate d = m.inicio.date();
        // The series order is loss first, then net production; a chart that names the series must
        // follow it. A month without records still gets its point, with two zeros.
        s.linhas.append({QString::fromUtf16(meses[d.month() - 1]) + u"/"_s +
                             QString::number(d.year() % 100).rightJustified(2, u'0'),
                         {ArredondaValor(perda, 3), ArredondaValor(feito, 3)}});
    }
    s.legendas[u"PCAPTION"_s] = u"Produzido x perda por mês"_s;
    s.legendas[u"PCAPTION_PERIODO"_s] = u"Últimos 12 meses"_s;
    return s;
}

ResultadoDash PRC_ERP_DASH_PCP_DONUT_1(db::Database &db, int empresa)
{
    const Mes m = mesDe(db.serverDateTime().date());
    // The divisor covers all the products of the month, not just the 25 listed, so the shares may
    // add up to less than 100. The difference shows up in "Outros" when the donut is built with
    // its flag on.
    const double total = producaoMes(db, empresa, m).first;
    QSqlQuery q = db.exec(
        u"SELECT COALESCE(P.DESCRICAO, ''), SUM(I.QTD_PROD_LIQ) FROM PCP_APONTAMENTO_PRODUCAO A"
        " CROSS JOIN PCP_APONTAMENTO_PRODUCAO_ITENS I"
        " LEFT JOIN CE_PRODUTOS P ON P.COD_EMP = I.COD_EMP AND P.COD_PROD = I.COD_PROD"
        " WHERE A.COD_EMP = ? AND A.DT_HR_APONT >= ? AND A.DT_HR_APONT < ?"
        " AND I.COD_EMP = A.COD_EMP AND I.COD_APONT = A.COD_APONT"
        " GROUP BY I.COD_PROD, P.DESCRICAO ORDER BY 2 DESC, 1 LIMIT 25"_s,
        {empresa, m.inicio, m.fim});
    ResultadoDash r;
    // With a total of 0 no row is added and the donut stays empty. Otherwise 250 kg out of 1000
    // becomes 25.
    while (q.next())
        if (total > 0)
            r.linhas.append({q.value(0).toString().trimmed(),
                             ArredondaValor(q.value(1).toDouble() / total * 100.0, 2)});
    r.legendas[u"PCAPTION"_s] = u"Índice de produção por produto (%)"_s;
    r.legendas[u"PCAPTION_PERIODO"_s] = periodo(m);
    return r;
}

SeriesDash PRC_ERP_DASH_PCP_BARSTACKED_1(db::Database &db, int empresa)
{
    const Mes m = mesDe(db.serverDateTime().date());
    // The second column is the loss and the third the consumption, matching `a` and `b` of
    // LinhaDashDupla and the two legends below. The inputs with the highest consumption come
    // first, and equal ones go by description.
    QSqlQuery q = db.exec(
        u"SELECT COALESCE(P.DESCRICAO, ''), COALESCE(SUM(N.PERDA), 0), COALESCE(SUM(N.QTD), 0)"
        " FROM PCP_APONTAMENTO_PRODUCAO A CROSS JOIN PCP_APONTAMENTO_PRODUCAO_INSUMOS N"
        " LEFT JOIN CE_PRODUTOS P ON P.COD_EMP = N.COD_EMP AND P.COD_PROD = N.COD_PROD"
        " WHERE A.COD_EMP = ? AND A.DT_HR_APONT >= ? AND A.DT_HR_APONT < ?"
        " AND N.COD_EMP = A.COD_EMP AND N.COD_APONT = A.COD_APONT"
        " GROUP BY N.COD_PROD, P.DESCRICAO ORDER BY 3 DESC, 1"_s,
        {empresa, m.inicio, m.fim});
    SeriesDash s;
    while (q.next())
        s.duplas.append({q.value(0).toString().trimmed(), ArredondaValor(q.value(1).toDouble(), 3),
                         ArredondaValor(q.value(2).toDouble(), 3)});
    s.legendas[u"PCAPTION"_s] = u"Insumos - consumo x perda"_s;
    s.legendas[u"PCAPTION_PERIODO"_s] = periodo(m);
    s.legendas[u"PLEGENDA_1"_s] = u"Perda"_s;
    s.legendas[u"PLEGENDA_2"_s] = u"Consumo"_s;
    return s;
}

SeriesDash PRC_ERP_DASH_PCP_BAR_1(db::Database &db, int empresa)
{
    const Mes m = mesDe(db.serverDateTime().date());
    // Keyed by product code, which joins the two statements below and also sets the order of the
    // bars.
    QMap<int, LinhaDashDupla> porProduto;
    // A plan counts when its period overlaps the month at any point: one from 25/01 to 05/02
    // appears in both months, each time with its full planned quantity, not a share of it. Items
    // marked as intermediate are left out.
    QSqlQuery plano = db.exec(
        u"SELECT I.COD_PROD, COALESCE(P.DESCRICAO, ''), COALESCE(SUM(I.QTD_PRODUCAO), 0)"
        " FROM PCP_PLANO_PRODUCAO L CROSS JOIN PCP_PLANO_PRODUCAO_ITENS I"
        " LEFT JOIN CE_PRODUTOS P ON P.COD_EMP = I.COD_EMP AND P.COD_PROD = I.COD_PROD"
        " WHERE L.COD_EMP = ? AND L.DATA_INI < ? AND L.DATA_FIM >= ?"
        " AND I.COD_EMP = L.COD_EMP AND I.COD_PLANO_PROD = L.COD_PLANO_PROD"
        " AND I.INTERMEDIARIO = ? GROUP BY I.COD_PROD, P.DESCRICAO"_s,
        {empresa, m.fim, m.inicio, u"N"_s});
    while (plano.next())
        porProduto[plano.value(0).toInt()] = {plano.value(1).toString().trimmed(),
                                              ArredondaValor(plano.value(2).toDouble(), 3), 0};
    QSqlQuery feito = db.exec(
        u"SELECT I.COD_PROD, COALESCE(SUM(I.QTD_PROD_LIQ), 0) FROM PCP_APONTAMENTO_PRODUCAO A"
        " CROSS JOIN PCP_APONTAMENTO_PRODUCAO_ITENS I"
        " WHERE A.COD_EMP = ? AND A.DT_HR_APONT >= ? AND A.DT_HR_APONT < ?"
        " AND A.COD_PLANO_PROD IS NOT NULL"
        " AND I.COD_EMP = A.COD_EMP AND I.COD_APONT = A.COD_APONT GROUP BY I.COD_PROD"_s,
        {empresa, m.inicio, m.fim});
    // Only products already in the map receive a produced quantity, so production without a
    // matching planned item is ignored. A planned product with nothing made keeps its 0.
    while (feito.next()) {
        const auto it = porProduto.find(feito.value(0).toInt());
        if (it != porProduto.end())
            it->b = ArredondaValor(feito.value(1).toDouble(), 3);
    }
    SeriesDash s;
    for (const LinhaDashDupla &l : porProduto)
        s.duplas.append(l);
    s.legendas[u"PCAPTION"_s] = u"Plano de produção x produzido"_s;
    s.legendas[u"PSUBCAPTION"_s] = periodo(m);
    s.legendas[u"PLEGENDA_1"_s] = u"Planejado"_s;
    s.legendas[u"PLEGENDA_2"_s] = u"Produzido"_s;
    return s;
}

} // namespace tarvo::reports
