/*
 * Builds the cost-centre report rows and the data of its three charts from payable titles and
 * their instalments. Each routine goes through le, which queries costs per centre and day for the
 * period and, when asked, the comparison, and has soma add them up by centre and by month. Months
 * are handled as offsets from the start of their own period, which lets two periods of different
 * dates be matched. Sums stay unrounded until a row is written. The chart functions at the end
 * touch no database: they turn the finished rows into series, finding columns by name.
 */
#include "payables/gerencial_centro_custo.h"

#include "framework/core/dates.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/list_parameter.h"

#include <QSqlQuery>

#include <algorithm>
#include <map>
#include <tuple>

namespace tarvo::payables {

using namespace Qt::StringLiterals;

// Every date is derived from the start day alone. The index is cast without a prior range check: a
// number outside the enum matches no case and reaches the nullopt at the end.
std::optional<PeriodoComparacao> PeriodoComparativo(const QDate &inicio, int periodo)
{
    switch (static_cast<PeriodoFixo>(periodo)) {
    case PeriodoFixo::AnoAnterior: {
        // Goes through the day before the start, so the range ends there and covers a year. A
        // start of 2024-03-01 gives the eve 2024-02-29, a year earlier 2023-02-28, plus one day
        // 2023-03-01: the range is 2023-03-01 to 2024-02-29.
        const QDate vespera = inicio.addDays(-1);
        return PeriodoComparacao{vespera.addYears(-1).addDays(1), vespera};
    }
    case PeriodoFixo::MesAnterior: {
        // addMonths clamps to the last day of a shorter month: a start of 2024-03-31 gives
        // 2024-02-29, here both start and end. A start of 2024-03-01 gives the whole of February.
        const QDate de = inicio.addMonths(-1);
        return PeriodoComparacao{de, QDate(de.year(), de.month(), de.daysInMonth())};
    }
    case PeriodoFixo::QuinzenaAnterior:
        // Both ends count: a start of 16 March gives 1 to 15 March, fifteen days.
        return PeriodoComparacao{inicio.addDays(-15), inicio.addDays(-1)};
    case PeriodoFixo::SemanaAnterior:
        return PeriodoComparacao{inicio.addDays(-7), inicio.addDays(-1)};
    }
    return std::nullopt;
}

namespace {

// One summed result row: a centre's cost on one day, with the centre's texts repeated on each row.
struct Custo {
    int centro = 0;
    QString descricao;
    QString apelido;
    QDate data;
    double valor = 0;
};

// The date and value columns of the regime: fixed texts, never the caller's.
std::pair<QString, QString> colunasDoRegime(const PRC_ERP_GERENCIAL_CENTRODECUSTO_Args &a)
{
    // On a cash basis an unpaid instalment drops out by itself, because its null payment date
    // fails the BETWEEN in custos. Any PREGIME other than 0 is read as accrual.
    if (a.PREGIME == 0)
        return {u"P.DT_PAGTO"_s, u"COALESCE(P.VR_PAGO, 0)"_s};
    return {a.PTIPO_DATA_COMPET == 1 ? u"T.DT_EMISSAO"_s : u"P.DT_VENCTO"_s, u"P.VR_PARCELA"_s};
}

// The chosen centres' costs of the days from `de` to `ate`, summed per centre and day.
std::vector<Custo> custos(db::Database &db, const PRC_ERP_GERENCIAL_CENTRODECUSTO_Args &a,
                          const QDate &de, const QDate &ate)
{
    const db::ListParameter centros =
        db::parseListParameter(a.PCENTROCUSTO, db::ListKind::Integers);
    // An empty list means no centre, so the answer is empty without a query. It must not be
    // confused with holdsAll below, which drops the centre filter.
    if (centros.isEmpty())
        return {};
    const auto [data, valor] = colunasDoRegime(a);
    const QString flag = a.PTIPO == 1 ? u"F"_s : a.PTIPO == 2 ? u"D"_s : QString();
    // Values follow the order of the question marks. Branch and flag each bind a switch before the
    // value compared: with 0 the condition holds for every title, so PTIPO 0 sends 0 and an unused
    // empty flag.
    QVariantList params{a.PCOD_EMP, a.PCOD_DIV, a.PCOD_DIV, int(!flag.isEmpty()), flag, de, ate};
    QString sql =
        u"SELECT T.COD_CUSTOS, C.DESCRICAO, C.APELIDO, "_s + data + u", SUM("_s + valor +
        u") FROM CP_TITULOS T JOIN CP_PARCELAS P ON (P.COD_EMPR = T.COD_EMP"
        " AND P.COD_FORN = T.COD_FORN AND P.COD_TITULO = T.TITULO AND P.TIPO = T.TIPO_TITULO)"
        " JOIN CP_CUSTOS C ON (C.COD_EMPR = T.COD_EMP AND C.COD_CUSTOS = T.COD_CUSTOS)"
        " WHERE T.COD_EMP = ? AND (? = 0 OR T.COD_DIV = ?) AND (? = 0 OR T.FLAG = ?) AND "_s +
        data + u" BETWEEN ? AND ?"_s;
    // The centre condition is appended last, after the two dates, so its values must also be added
    // at the end of params.
    if (!centros.holdsAll()) {
        sql += u" AND T.COD_CUSTOS IN "_s + centros.sql;
        params += centros.values;
    }
    sql += u" GROUP BY T.COD_CUSTOS, C.DESCRICAO, C.APELIDO, "_s + data;
    QSqlQuery q = db.exec(sql, params);
    std::vector<Custo> out;
    while (q.next())
        out.push_back({q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(),
                       db::toDate(q.value(3)), q.value(4).toDouble()});
    return out;
}

bool compara(const PRC_ERP_GERENCIAL_CENTRODECUSTO_Args &a)
{
    return a.PCOMPARA == u"S"_s;
}

bool periodoLivre(const PRC_ERP_GERENCIAL_CENTRODECUSTO_Args &a)
{
    return a.PPERIODOFIXO == u"N"_s;
}

// Months counted from the month of `base` (0 for that month).
int mesDesde(const QDate &base, const QDate &d)
{
    // The day of the month plays no part: from 2023-11-15 to 2024-02-03 is 12 + 2 - 11 = 3,
    // although fewer than three full months have passed.
    return (d.year() - base.year()) * 12 + d.month() - base.month();
}

double arredonda(double v)
{
    return ArredondaValor(v, 2);
}

double percentual(double parte, double todo)
{
    // A zero base would divide by zero, so it yields 0 instead. A part of 30 in a whole of 120
    // gives 25.
    return todo == 0 ? 0.0 : arredonda(parte * 100.0 / todo);
}

struct Centro {
    QString descricao;
    QString apelido;
};

// The costs of a period by centre and month from its start, and each centre's whole total.
struct Somas {
    // Keyed by centre, then by month offset; the offset and not the calendar month is what pairs a
    // period with its comparison.
    std::map<std::pair<int, int>, double> porCentroMes;
    std::map<int, double> porMes;
    std::map<int, double> porCentro;
    double total = 0;
};

// Fills all four sums in one pass and records each centre met. The map of centres is shared
// between calls: try_emplace keeps the texts found first, and every centre in the sums is sure to
// have an entry, which the later at() lookups rely on.
Somas soma(const std::vector<Custo> &custos, const QDate &base, std::map<int, Centro> &centros)
{
    Somas s;
    for (const Custo &c : custos) {
        const int mes = mesDesde(base, c.data);
        s.porCentroMes[{c.centro, mes}] += c.valor;
        s.porMes[mes] += c.valor;
        s.porCentro[c.centro] += c.valor;
        s.total += c.valor;
        centros.try_emplace(c.centro, Centro{c.descricao, c.apelido});
    }
    return s;
}

// A key without costs counts as 0; find is used because the map is const and must not gain
// entries.
double valorDe(const std::map<int, double> &m, int chave)
{
    const auto it = m.find(chave);
    return it == m.end() ? 0.0 : it->second;
}

struct Leitura {
    std::map<int, Centro> centros;
    Somas periodo;
    Somas comparacao;
};

// The period is read first, so its texts win over the comparison's for the same centre. Each read
// is counted from its own start date: with starts in March 2024 and March 2023, May of either year
// has offset 2. Without comparison those sums stay empty and lookups give 0.
Leitura le(db::Database &db, const PRC_ERP_GERENCIAL_CENTRODECUSTO_Args &a, bool comComparacao)
{
    Leitura l;
    l.periodo = soma(custos(db, a, a.PDATA_INI, a.PDATA_FIM), a.PDATA_INI, l.centros);
    if (comComparacao)
        l.comparacao =
            soma(custos(db, a, a.PDATA_INI_COMP, a.PDATA_FIM_COMP), a.PDATA_INI_COMP, l.centros);
    return l;
}

// The reverse of mesDesde: a start of 2023-11-15 and offset 3 give 2024-02-01.
QDate mesDoPeriodo(const QDate &inicio, int mes)
{
    return QDate(inicio.year(), inicio.month(), 1).addMonths(mes);
}

QString nomeDoMes(const QDate &d)
{
    // NomeMes is handed the month as two digits, "03" for March.
    return NomeMes(u"%1"_s.arg(d.month(), 2, 10, QLatin1Char('0')));
}

QString mesAbreviado(const QDate &d)
{
    return MesAnoAbreviado(d).left(3);
}

} // namespace

db::RowSet PRC_ERP_GERENCIAL_CENTRODECUSTO(db::Database &db,
                                           const PRC_ERP_GERENCIAL_CENTRODECUSTO_Args &a)
{
    const Leitura l = le(db, a, compara(a));
    struct Linha {
        QString descricao;
        int centro;
        int mes;
        double total;
    };
    std::vector<Linha> linhas;
    // Rows come from the period's sums only, so a centre and month with costs just in the
    // comparison gets no row here.
    for (const auto &[chave, total] : l.periodo.porCentroMes)
        linhas.push_back({l.centros.at(chave.first).descricao, chave.first, chave.second, total});
    // The centre's code is part of both sort keys so that two centres sharing a description are
    // not interleaved when grouped by centre, and the order is fully determined.
    std::sort(linhas.begin(), linhas.end(), [&a](const Linha &x, const Linha &y) {
        return a.PAGRUPAMENTO == 1
                   ? std::tie(x.mes, x.descricao, x.centro) < std::tie(y.mes, y.descricao, y.centro)
                   : std::tie(x.descricao, x.centro, x.mes) <
                         std::tie(y.descricao, y.centro, y.mes);
    });
    db::RowSet out;
    out.columns = {u"ANO"_s,      u"MES"_s,          u"NUMMES"_s,
                   u"PERIODO"_s,  u"CENTRO_CUSTO"_s, u"APELIDO"_s,
                   u"VR_TOTAL"_s, u"VR_COMPARADO"_s, u"PERC_COMPARATIVO"_s,
                   u"PERC_REP"_s, u"MESAB"_s};
    for (const Linha &x : linhas) {
        const QDate mes = mesDoPeriodo(a.PDATA_INI, x.mes);
        double comparado = 0;
        if (compara(a)) {
            const auto it = l.comparacao.porCentroMes.find({x.centro, x.mes});
            // A free comparison repeats the centre's whole comparison total on each of its months;
            // a fixed one takes the same offset, or 0 when nothing was spent then.
            comparado = periodoLivre(a) ? valorDe(l.comparacao.porCentro, x.centro)
                        : it == l.comparacao.porCentroMes.end() ? 0.0
                                                                : it->second;
        }
        // Both amounts are rounded before the variation is computed, so the percentage agrees with
        // the figures in the row: 120 against 100 gives 20, and 80 against 100 gives -20. The
        // share of the month uses the unrounded sums.
        const double total = arredonda(x.total);
        comparado = arredonda(comparado);
        out.rows.append(QVariantList{
            QString::number(mes.year()), nomeDoMes(mes), mes.month(), mes.toString(u"yyyy-MM"_s),
            x.descricao, l.centros.at(x.centro).apelido, total, comparado,
            comparado == 0 ? 0.0 : percentual(total - comparado, comparado),
            percentual(x.total, valorDe(l.periodo.porMes, x.mes)), mesAbreviado(mes)});
    }
    return out;
}

db::RowSet PRC_ERP_GRAFICO_GERCENTRODECUSTO_TOTAISPORMES(
    db::Database &db, const PRC_ERP_GRAFICO_GERCENTRODECUSTO_TOTAISPORMES_Args &a)
{
    const Leitura l = le(db, a, compara(a));
    db::RowSet out;
    out.columns = {u"ANO"_s, u"MES"_s, u"NUMMES"_s, u"VR_TOTAL"_s, u"VR_COMPARADO"_s};
    // An end before the start gives -1 and thus no rows; the offset alone would be 0 when both
    // dates fall in one month. From 15 January to 3 March gives 2, hence three rows, including
    // months without costs.
    const int meses = a.PDATA_FIM < a.PDATA_INI ? -1 : mesDesde(a.PDATA_INI, a.PDATA_FIM);
    for (int m = 0; m <= meses; ++m) {
        const QDate mes = mesDoPeriodo(a.PDATA_INI, m);
        const double comparado = !compara(a)       ? 0.0
                                 : periodoLivre(a) ? l.comparacao.total
                                                   : valorDe(l.comparacao.porMes, m);
        out.rows.append(QVariantList{QString::number(mes.year()), mesAbreviado(mes), mes.month(),
                                     arredonda(valorDe(l.periodo.porMes, m)),
                                     arredonda(comparado)});
    }
    return out;
}

db::RowSet PRC_ERP_GRAFICO_GERCENTRODECUSTO_TOTCENTROCUSTO(
    db::Database &db, const PRC_ERP_GRAFICO_GERCENTRODECUSTO_TOTCENTROCUSTO_Args &a)
{
    // Passing false saves the comparison query, whatever PCOMPARA holds.
    const Leitura l = le(db, a, false);
    std::vector<std::pair<QString, double>> linhas;
    for (const auto &[centro, total] : l.periodo.porCentro)
        linhas.emplace_back(l.centros.at(centro).descricao, arredonda(total));
    // Sorts by description, then by value. Centres sharing a description keep separate rows, since
    // totals were summed by code.
    std::sort(linhas.begin(), linhas.end());
    db::RowSet out;
    out.columns = {u"DESCRICAO"_s, u"VR_TOTAL"_s};
    for (const auto &[descricao, total] : linhas)
        out.rows.append(QVariantList{descricao, total});
    return out;
}

db::RowSet PRC_ERP_GRAFICO_GERCENTRODECUSTO_ANALISECENTROCUSTO(
    db::Database &db, const PRC_ERP_GRAFICO_GERCENTRODECUSTO_ANALISECENTROCUSTO_Args &a)
{
    const Leitura l = le(db, a, compara(a));
    std::vector<std::pair<QString, int>> ordem;
    // Walks the centres of both reads, so one with costs only in the comparison appears with
    // VR_TOTAL 0. PPERIODOFIXO is not consulted: whole totals are compared either way.
    for (const auto &[centro, dados] : l.centros)
        ordem.emplace_back(dados.descricao, centro);
    std::sort(ordem.begin(), ordem.end());
    db::RowSet out;
    out.columns = {u"COD_CUSTO"_s, u"CENTRO_CUSTO"_s, u"APELIDO"_s, u"VR_TOTAL"_s,
                   u"VR_COMPARADO"_s};
    for (const auto &[descricao, centro] : ordem)
        out.rows.append(QVariantList{centro, descricao, l.centros.at(centro).apelido,
                                     arredonda(valorDe(l.periodo.porCentro, centro)),
                                     arredonda(valorDe(l.comparacao.porCentro, centro))});
    return out;
}

namespace {

QList<double> valores(const db::RowSet &linhas, const QString &coluna)
{
    const qsizetype c = linhas.requireColumn(coluna);
    QList<double> out;
    for (const QVariantList &l : linhas.rows)
        out << l[c].toDouble();
    return out;
}

QStringList textos(const db::RowSet &linhas, const QString &coluna)
{
    const qsizetype c = linhas.requireColumn(coluna);
    QStringList out;
    for (const QVariantList &l : linhas.rows)
        out << l[c].toString();
    return out;
}

// Labels and both series come from the same rows in the same order, so they match by position. The
// rows need VR_TOTAL and VR_COMPARADO columns.
report::Chart duasSeries(report::ChartKind tipo, const QString &titulo, const QStringList &rotulos,
                         const db::RowSet &linhas)
{
    report::Chart c;
    c.kind = tipo;
    c.title = titulo;
    c.categories = rotulos;
    c.decimals = 2;
    c.series = {{u"Vr.Total"_s, QColor(Qt::red), valores(linhas, u"VR_TOTAL"_s)},
                {u"Vr.Comparado"_s, QColor(Qt::green), valores(linhas, u"VR_COMPARADO"_s)}};
    return c;
}

} // namespace

report::Chart GraficoTotalPorPeriodo(const db::RowSet &porMes)
{
    const QStringList meses = textos(porMes, u"MES"_s);
    const QStringList anos = textos(porMes, u"ANO"_s);
    QStringList rotulos;
    // The year is joined to the month, as in "Mar/2024", so that a period longer than a year does
    // not repeat labels.
    for (qsizetype i = 0; i < meses.size(); ++i)
        rotulos << meses[i] + u"/"_s + anos[i];
    return duasSeries(report::ChartKind::Lines, u"Total por Período"_s, rotulos, porMes);
}

report::Chart GraficoTotalPorCentroCusto(const db::RowSet &porCentro)
{
    // Built apart from duasSeries because these rows carry no VR_COMPARADO column.
    report::Chart c;
    c.kind = report::ChartKind::Pie;
    c.title = u"Total por Centro de Custo"_s;
    c.categories = textos(porCentro, u"DESCRICAO"_s);
    c.percentMarks = true;
    c.series = {{u"Vr.Total"_s, QColor(), valores(porCentro, u"VR_TOTAL"_s)}};
    return c;
}

report::Chart GraficoComparacaoCentroCusto(const db::RowSet &comparacao)
{
    return duasSeries(report::ChartKind::Bars, u"Comparação por Centro de Custo"_s,
                      textos(comparacao, u"CENTRO_CUSTO"_s), comparacao);
}

} // namespace tarvo::payables
