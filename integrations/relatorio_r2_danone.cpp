/*
 * Computes goal against realised sales per product class and renders the result either as workbook
 * sheets or as a printed document. The database is read in small keyed queries and joined in
 * memory: orders give items, items give products, products give classes. Both outputs take the
 * same computed rows and the same totals function, so their figures agree apart from rounding in
 * the number masks. The workbook path runs the whole computation again for each seller, while the
 * printed path receives rows that are already computed and reads nothing.
 */
#include "integrations/relatorio_r2_danone.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/format_float.h"
#include "framework/db/database.h"
#include "framework/report/band_report.h"
#include "framework/report/standard_header.h"

#include <QMap>
#include <QSet>
#include <QSqlQuery>

#include <algorithm>
#include <functional>

namespace tarvo::integrations {

namespace {

using namespace Qt::StringLiterals;

// Bounds the number of placeholders in one statement, however many orders or products the period
// has.
constexpr qsizetype kLote = 32;

// Runs the statement once per batch of keys, with %1 replaced by a list of placeholders: 70 keys
// make three statements of 32, 32 and 6. The fixed values are bound first, so their placeholders
// must stand before %1 in the text. Without keys no statement runs, which avoids an empty IN list.
void porChaves(db::Database &db, const QString &sql, const QVariantList &fixos,
               const QList<int> &chaves, const std::function<void(const QSqlQuery &)> &linha)
{
    for (qsizetype i = 0; i < chaves.size(); i += kLote) {
        QVariantList valores = fixos;
        QStringList marcas;
        for (int c : chaves.mid(i, kLote)) {
            marcas << u"?"_s;
            valores << c;
        }
        QSqlQuery q = db.exec(sql.arg(u"("_s + marcas.join(u',') + u")"_s), valores);
        while (q.next())
            linha(q);
    }
}

// A QSet has no defined order; sorting makes the batches, the report rows and the sheets come out
// the same way on each run.
QList<int> ordenados(const QSet<int> &codigos)
{
    QList<int> out(codigos.begin(), codigos.end());
    std::sort(out.begin(), out.end());
    return out;
}

// The item's product code is read as text and must match a numeric key. Only the plain spelling of
// a number passes: "10" gives 10, while "010" and "+10" fail the comparison with the number
// written back, and "A1" fails the conversion.
std::optional<int> codigoProduto(const QString &valor)
{
    const QString t = valor.trimmed();
    bool ok = false;
    const int v = t.toInt(&ok);
    if (!ok || QString::number(v) != t)
        return std::nullopt;
    return v;
}

// Holidays are not taken out. March 2026 has 31 days less 4 Saturdays and 5 Sundays, so 22.
int diasUteis(const QDate &dia)
{
    int n = 0;
    for (int d = 1; d <= dia.daysInMonth(); ++d)
        if (QDate(dia.year(), dia.month(), d).dayOfWeek() <= 5)
            ++n;
    return n;
}

// For 500 of 2000 this is 500 / 20 = 25. The test for zero keeps a class without a goal from
// dividing by zero.
double percentual(double parte, double todo)
{
    return todo == 0 ? 0 : parte / (todo / 100);
}

// The realised value per class: the branch's finalised orders of the period (of the seller),
// their items and products read by their keys.
QMap<int, double> realizadoPorClasse(db::Database &db, const PRC_ERP_R2_DANONE_Args &a)
{
    QString sql = u"SELECT COD_PED, COD_DIV, SITUACAO FROM PV_PEDIDO WHERE COD_EMP = ?"
                  " AND DATA >= ? AND DATA < ?"_s;
    // The upper bound is the day after the end date, exclusive, so orders with a time of day on
    // the last date still count.
    QVariantList valores{a.PCOD_EMP, a.PDT_INI, a.PDT_FIM.addDays(1)};
    if (a.PVENDEDOR != 0) {
        sql = u"SELECT COD_PED, COD_DIV, SITUACAO FROM PV_PEDIDO WHERE COD_EMP = ?"
              " AND COD_VEND = ? AND DATA >= ? AND DATA < ?"_s;
        valores = {a.PCOD_EMP, a.PVENDEDOR, a.PDT_INI, a.PDT_FIM.addDays(1)};
    }
    QSet<int> pedidos;
    QSqlQuery o = db.exec(sql, valores);
    // Division and status are tested on the rows read, not in the statement; the status is trimmed
    // first, so padding blanks do not hide an "F".
    while (o.next())
        if (o.value(1).toInt() == a.PCOD_DIV && o.value(2).toString().trimmed() == u"F")
            pedidos.insert(o.value(0).toInt());
    // The items stay a list because a product sold in several orders must add its value each time,
    // while the set asks for its class just once.
    QList<QPair<int, double>> itens;
    QSet<int> produtos;
    porChaves(db, u"SELECT COD_PROD, VR_TOTAL FROM PV_PED_ITEM WHERE COD_EMP = ? AND COD_PED IN %1"_s,
              {a.PCOD_EMP}, ordenados(pedidos), [&](const QSqlQuery &q) {
                  if (const auto p = codigoProduto(q.value(0).toString())) {
                      itens.append({*p, q.value(1).toDouble()});
                      produtos.insert(*p);
                  }
              });
    QHash<int, int> classeDe;
    porChaves(db, u"SELECT COD_PROD, CLASSE FROM CE_PRODUTOS WHERE COD_EMP = ? AND COD_PROD IN %1"_s,
              {a.PCOD_EMP}, ordenados(produtos), [&](const QSqlQuery &q) {
                  // A product with a null class is left out here; toInt() would turn the null into
                  // class 0 and open a row for it.
                  if (!q.value(1).isNull())
                      classeDe.insert(q.value(0).toInt(), q.value(1).toInt());
              });
    QMap<int, double> out;
    // Items whose product has no class, or was not found, drop out of the realised value. A class
    // starts at 0 on its first access.
    for (const auto &[produto, total] : std::as_const(itens))
        if (const auto c = classeDe.constFind(produto); c != classeDe.constEnd())
            out[*c] += total;
    return out;
}

} // namespace

QList<LinhaR2Danone> PRC_ERP_R2_DANONE(db::Database &db, const PRC_ERP_R2_DANONE_Args &a)
{
    QMap<int, double> metas;
    QSqlQuery m =
        a.PVENDEDOR != 0
            ? db.exec(u"SELECT COD_CLASSE, SUM(META_VLR) FROM VD_METAS_DANONE"
                      " WHERE COD_EMP = ? AND COD_VEND = ? GROUP BY COD_CLASSE"_s,
                      {a.PCOD_EMP, a.PVENDEDOR})
            : db.exec(u"SELECT COD_CLASSE, SUM(META_VLR) FROM VD_METAS_DANONE"
                      " WHERE COD_EMP = ? GROUP BY COD_CLASSE"_s,
                      {a.PCOD_EMP});
    while (m.next())
        metas.insert(m.value(0).toInt(), m.value(1).toDouble());
    const QMap<int, double> realizado = realizadoPorClasse(db, a);
    QMap<int, QString> nomes;
    QSqlQuery c = db.exec(u"SELECT COD_CLASSES, DESCRICAO FROM CE_CLASSES WHERE COD_EMP = ?"_s,
                          {a.PCOD_EMP});
    while (c.next())
        nomes.insert(c.value(0).toInt(), c.value(1).toString().trimmed());
    // An unknown seller gets an empty name rather than stopping the report.
    const QString vendedor =
        a.PVENDEDOR == 0 ? u"TODOS"_s
                         : app::NomeVendedor(db, a.PCOD_EMP, a.PVENDEDOR).value_or(QString());
    const int uteis = diasUteis(a.PDT_FIM);
    const int decorridos = a.PDCORRIDOS;
    // Elapsed days are typed by the user and may exceed the month's working days; 25 of 22 gives 0
    // remaining, not -3.
    const int restantes = std::max(0, uteis - decorridos);
    // The union keeps classes that were sold without a goal as well as goals with nothing sold;
    // value() then supplies 0 or an empty name for whatever is missing.
    QSet<int> classes(metas.keyBegin(), metas.keyEnd());
    for (auto it = realizado.keyBegin(); it != realizado.keyEnd(); ++it)
        classes.insert(*it);
    QList<LinhaR2Danone> out;
    for (int classe : ordenados(classes)) {
        LinhaR2Danone l;
        l.codClasses = classe;
        l.classe = nomes.value(classe);
        l.metaRs = metas.value(classe);
        l.realizado = realizado.value(classe);
        l.percAtingido = percentual(l.realizado, l.metaRs);
        // With a goal of 2200, 500 realised and 10 of 22 days elapsed, the projection is 500 / 10
        // * 22 = 1100, or 50 % of the goal. The daily need is 1700 / 12 = 141.67 and the speed
        // 45.45 %.
        l.rsTendencia = decorridos > 0 ? l.realizado / decorridos * uteis : 0;
        l.percTendencia = percentual(l.rsTendencia, l.metaRs);
        l.rafDiario = restantes > 0 && l.metaRs > l.realizado
                          ? (l.metaRs - l.realizado) / restantes
                          : 0;
        // The 100.0 comes first so that the division is done in floating point; both day counts
        // are integers.
        l.velocidade = uteis > 0 ? 100.0 * decorridos / uteis : 0;
        l.diasDecorridos = decorridos;
        l.diasUteis = uteis;
        l.diasRestantes = restantes;
        l.nomeVend = vendedor;
        out << l;
    }
    return out;
}

// Goals of 100 and 300 with 100 and 50 realised give 150 / 4 = 37.5 %, although the rows show 100
// % and 16.67 %. The daily need is a plain sum: a class beyond its goal adds 0 and does not reduce
// what the others still need.
TotalR2Danone TotalR2(const QList<LinhaR2Danone> &linhas)
{
    TotalR2Danone t;
    for (const LinhaR2Danone &l : linhas) {
        t.metaRs += l.metaRs;
        t.realizado += l.realizado;
        t.rsTendencia += l.rsTendencia;
        t.rafDiario += l.rafDiario;
    }
    t.percAtingido = percentual(t.realizado, t.metaRs);
    t.percTendencia = percentual(t.rsTendencia, t.metaRs);
    return t;
}

// The checks run in this order and the first failure is the one reported. Text that is not a
// number converts to 0 and gets the same message as an empty field.
std::optional<QString> ConfereR2Danone(const QDate &inicio, const QDate &fim,
                                       std::optional<int> filial, const QString &diasCorridos)
{
    if (inicio > fim)
        return u"Data final menor que inicial"_s;
    if (!filial)
        return u"Selecione pelo menos uma Filial!"_s;
    if (diasCorridos.trimmed().isEmpty() || diasCorridos.trimmed().toInt() == 0)
        return u"Informe os dias corridos."_s;
    return std::nullopt;
}

namespace {

constexpr quint32 kBranco = 0xFFFFFF;
constexpr quint32 kCinza = 0x808080;
constexpr quint32 kPrata = 0xC0C0C0;

// The look of a cell: the area A1:V100 white, rows 1, 7 and 9 grey to K, the detail rows framed
// to K, the total row framed on silver.
XlsxCellStyle aparencia(int row, int column, int total, bool bold)
{
    XlsxCellStyle s;
    s.bold = bold;
    // The fills overwrite one another, so the order matters: white first, then grey, and silver
    // last for the total row. Beyond row 100 there is no white, but detail rows keep their frame.
    if (row <= 100 && column <= 22)
        s.fill = kBranco;
    if ((row == 1 || row == 7 || row == 9) && column <= 11)
        s.fill = kCinza;
    if (row >= 10 && row <= total && column <= 11)
        s.thinBorders = true;
    if (row == total && column <= 11)
        s.fill = kPrata;
    return s;
}

// The day counts and the speed are equal on all rows of a result, so any row can serve as `p`; the
// caller passes the first.
void cabecalhoR2(XlsxWriter &x, const LinhaR2Danone &p, const PRC_ERP_R2_DANONE_Args &a,
                 const CabecalhoR2Danone &cab, int total)
{
    // Each text is set with the style of its position, so the bold headings keep the same fill as
    // the empty cells around them.
    const auto negrito = [&](int row, int column, const QString &texto) {
        x.set(row, column, texto, aparencia(row, column, total, true));
    };
    negrito(1, 4, u"RELATORIO R2 - VENDEDOR - (REFRIGERADOS)"_s);
    negrito(3, 1, u"Mês: "_s + a.PDT_FIM.toString(u"MM/yyyy"_s));
    negrito(4, 1, u"Dias úteis : "_s + QString::number(p.diasUteis));
    negrito(5, 1, u"Dias decorridos : "_s + QString::number(p.diasDecorridos));
    negrito(3, 5, u"Data de hoje: "_s + cab.hoje.toString(u"dd/MM/yyyy"_s));
    negrito(4, 5, u"Velocidade: "_s + formatFloat(u"0.000"_s, p.velocidade) + u" %"_s);
    negrito(5, 5, u"Dias restantes : "_s + QString::number(p.diasRestantes));
    negrito(3, 9,
            u"Periodo: "_s + a.PDT_INI.toString(u"dd/MM"_s) + u" à "_s +
                a.PDT_FIM.toString(u"dd/MM"_s));
    negrito(4, 9, u"Distribuidor: "_s + cab.distribuidor);
    negrito(7, 1, u"Faturamento Sell-Out"_s);
    const QList<QPair<int, QString>> titulos = {{1, u"Linha / Família"_s}, {6, u"Meta"_s},
                                                {7, u"Realizado"_s},       {8, u"% Atingido"_s},
                                                {9, u"R$ Tend"_s},         {10, u"% Tend"_s},
                                                {11, u"R.A.F Diario"_s}};
    for (const auto &[coluna, titulo] : titulos)
        negrito(9, coluna, titulo);
    x.merge(1, 4, 1, 11);
    for (int row : {3, 4, 5, 6, 7, 9})
        x.merge(row, 1, row, 4);
    for (int row : {3, 4, 5, 6}) {
        x.merge(row, 5, row, 8);
        x.merge(row, 9, row, 11);
    }
}

// Needs at least one line, since the heading is taken from front(); the caller checks this before
// both calls.
XlsxWriter folha(const QString &nome, const QList<LinhaR2Danone> &linhas,
                 const PRC_ERP_R2_DANONE_Args &a, const CabecalhoR2Danone &cab)
{
    XlsxWriter x(nome);
    // Details start at row 10, so three lines fill rows 10 to 12 and the total goes to row 13.
    const int total = 10 + int(linhas.size());
    // Styles the empty area before any text is set. The range grows past 100 when the lines do, so
    // that the last rows and the total are framed too.
    for (int row = 1; row <= std::max(100, total); ++row)
        for (int column = 1; column <= 22; ++column)
            if (const XlsxCellStyle s = aparencia(row, column, total, false); s != XlsxCellStyle())
                x.setStyle(row, column, s);
    cabecalhoR2(x, linhas.front(), a, cab, total);
    const auto valor = [&](int row, int column, const QString &texto, bool bold = false) {
        x.set(row, column, texto, aparencia(row, column, total, bold));
    };
    int row = 10;
    for (const LinhaR2Danone &l : linhas) {
        valor(row, 1, QString::number(l.codClasses) + u" "_s + l.classe);
        // The order must follow the headings of columns 6 to 11 in cabecalhoR2.
        const double valores[] = {l.metaRs,      l.realizado,     l.percAtingido,
                                  l.rsTendencia, l.percTendencia, l.rafDiario};
        for (int i = 0; i < 6; ++i)
            valor(row, 6 + i, formatFloat(u"#,##0.00"_s, valores[i]));
        x.merge(row, 1, row, 5);
        ++row;
    }
    // The total's percentages come from the sums, never from adding the rows' percentages.
    const TotalR2Danone t = TotalR2(linhas);
    // After the loop `row` equals `total`, so these cells get the silver style.
    valor(row, 1, u"TOTAL GERAL : "_s, true);
    valor(row, 6, formatFloat(u"#,##0.00"_s, t.metaRs));
    valor(row, 7, formatFloat(u"#,##0.00"_s, t.realizado));
    valor(row, 8, formatFloat(u"#,##0.00"_s, t.percAtingido) + u"%"_s);
    valor(row, 9, formatFloat(u"#,##0.00"_s, t.rsTendencia));
    valor(row, 10, formatFloat(u"#,##0.00"_s, t.percTendencia) + u"%"_s);
    valor(row, 11, formatFloat(u"#,##0.00"_s, t.rafDiario));
    x.merge(row, 1, row, 5);
    return x;
}

} // namespace

QList<XlsxWriter> PlanilhasR2Danone(db::Database &db, const PRC_ERP_R2_DANONE_Args &a,
                                    const CabecalhoR2Danone &cabecalho)
{
    // The seller in `a` is ignored: the first sheet always covers all of them, and the later ones
    // set their own.
    PRC_ERP_R2_DANONE_Args todos = a;
    todos.PVENDEDOR = 0;
    const QList<LinhaR2Danone> geral = PRC_ERP_R2_DANONE(db, todos);
    if (geral.isEmpty())
        return {};
    QList<XlsxWriter> out{folha(u"Relatório R2 - Total Geral"_s, geral, a, cabecalho)};
    // The active sellers with orders in the period.
    QSet<int> vendedores;
    // This picks sellers by any order in the period, whatever its division or status, so one with
    // only cancelled orders and no goals can appear here. The check for an empty result below then
    // drops that sheet. A seller with goals but no orders gets none.
    QSqlQuery v = db.exec(u"SELECT DISTINCT V.COD_VEND FROM VD_VENDEDOR V JOIN PV_PEDIDO P"
                          " ON P.COD_EMP = V.COD_EMP AND P.COD_VEND = V.COD_VEND"
                          " WHERE V.COD_EMP = ? AND V.ATIVO = 'S' AND P.DATA >= ?"
                          " AND P.DATA < ?"_s,
                          {a.PCOD_EMP, a.PDT_INI, a.PDT_FIM.addDays(1)});
    while (v.next())
        vendedores.insert(v.value(0).toInt());
    for (int vendedor : ordenados(vendedores)) {
        PRC_ERP_R2_DANONE_Args doVendedor = a;
        doVendedor.PVENDEDOR = vendedor;
        const QList<LinhaR2Danone> linhas = PRC_ERP_R2_DANONE(db, doVendedor);
        if (!linhas.isEmpty())
            out << folha(u"Relatório R2 - "_s + linhas.front().nomeVend, linhas, a, cabecalho);
    }
    return out;
}

namespace {

// `x` is the left edge of a column, `campo` the field name under which addRow supplies the value,
// and `mascara` the format of the detail rows, which puts negative values in parentheses.
struct ColunaR2 {
    double x;
    const char *campo;
    const char *titulo;
    const char *mascara;
};

const ColunaR2 kColunasR2[] = {
    {70, "META_RS", "Meta", "#,0.00;(#,0.00)"},
    {90, "REALIZADO", "Realizado", "#,0.00;(#,0.00)"},
    {110, "PERC_ATINGIDO", "% Ating", "#,0.000;(#,0.000)"},
    {130, "RS_TENDENCIA", "R$ Tend", "#,0.00;(#,0.00)"},
    {150, "PERC_TENDENCIA", "% Tend", "#,0.000;(#,0.000)"},
    {170, "RAF_DIARIO", "R.A.F Diário", "#,0.000;(#,0.000)"},
};
// The last column starts at 170 and is 20 wide, so it ends exactly at this width; moving or adding
// columns must keep that.
constexpr double kLarguraR2 = 190;
constexpr double kColunaR2 = 20;

} // namespace

report::Document DesenhaR2Danone(const QList<LinhaR2Danone> &linhas,
                                 const CabecalhoImpressaoR2 &cab)
{
    report::BandReport r(report::PageSetup::a4());
    const report::Font fonte = report::fixedFont(8);
    const report::Font negrito = report::fixedFont(8, true);
    report::Band &h = r.pageHeader();
    double y = report::putStandardHeader(
        h, kLarguraR2, {cab.empresa, u":: Relatório R2 - Danone::"_s, QString(), cab.emissao});
    // An empty result still prints a page heading, with zeros for the speed and the day counts.
    const LinhaR2Danone primeira = linhas.isEmpty() ? LinhaR2Danone() : linhas.front();
    h.text(0, y, u"Periodo : "_s + cab.inicio.toString(u"dd/MM/yyyy"_s) + u" à "_s +
                     cab.fim.toString(u"dd/MM/yyyy"_s),
           fonte)
        .text(0, y + 4, u"Velocidade : "_s + formatFloat(u"#,0.000"_s, primeira.velocidade), fonte)
        .text(120, y, u"Dias corridos : "_s + QString::number(primeira.diasDecorridos), fonte)
        .text(120, y + 4, u"Dias úteis : "_s + QString::number(primeira.diasUteis), fonte)
        .text(120, y + 8, u"Dias restantes : "_s + QString::number(primeira.diasRestantes),
              fonte);
    // Clears the three text lines above, the last of which sits at y + 8.
    y += 13;
    h.text(0, y, u"Linha / Família"_s, negrito);
    for (const ColunaR2 &c : kColunasR2)
        h.text(c.x, y, QString::fromUtf8(c.titulo), negrito, report::Align::Right, kColunaR2);
    h.line(0, y + 4.5, kLarguraR2, y + 4.5);
    h.height(y + 5);
    r.detail().height(4.5).field(0, 0, 10, u"COD_CLASSES"_s, QString(), report::Align::Left, fonte)
        .field(10, 0, 58, u"CLASSE"_s, QString(), report::Align::Left, fonte);
    for (const ColunaR2 &c : kColunasR2)
        r.detail().field(c.x, 0, kColunaR2, QString::fromLatin1(c.campo),
                         QString::fromLatin1(c.mascara), report::Align::Right, fonte);
    // The totals' percentages from the sums, not the rows' percentages added up.
    const TotalR2Danone t = TotalR2(linhas);
    // Same order as kColunasR2, because the loop below uses one index for both.
    const double totais[] = {t.metaRs,      t.realizado,     t.percAtingido,
                             t.rsTendencia, t.percTendencia, t.rafDiario};
    report::Band &s = r.summary();
    s.height(6).line(0, 0.5, kLarguraR2, 0.5).text(0, 1.5, u"TOTAL GERAL:"_s, negrito);
    for (int i = 0; i < 6; ++i)
        s.text(kColunasR2[i].x, 1.5, formatFloat(u"#,0.00;(#,0.00)"_s, totais[i]), negrito,
               report::Align::Right, kColunaR2);
    report::ReportRun run(r);
    // The keys must match the field names given to the detail band and the table of columns.
    for (const LinhaR2Danone &l : linhas)
        run.addRow({{u"COD_CLASSES"_s, l.codClasses},
                    {u"CLASSE"_s, l.classe},
                    {u"META_RS"_s, l.metaRs},
                    {u"REALIZADO"_s, l.realizado},
                    {u"PERC_ATINGIDO"_s, l.percAtingido},
                    {u"RS_TENDENCIA"_s, l.rsTendencia},
                    {u"PERC_TENDENCIA"_s, l.percTendencia},
                    {u"RAF_DIARIO"_s, l.rafDiario}});
    return run.finish();
}

} // namespace tarvo::integrations
