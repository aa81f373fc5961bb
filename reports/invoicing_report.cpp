/*
 * Lists or sums the orders paid in a period, in one of three layouts: by order, by customer or by
 * seller. The same tipo has to go to the query and to the drawing, since each layout reads columns
 * that its own SELECT yields. The query is built in two switches around a shared WHERE. The
 * drawing breaks pages by counting rows and keeps the height in a local variable, which it hands
 * to the sheet's methods on each call.
 */
#include "reports/invoicing_report.h"

#include "framework/core/format_float.h"
#include "framework/db/database.h"
#include "framework/report/canvas.h"
#include "framework/report/standard_header.h"
#include "reports/report_forms.h"

#include <QSqlQuery>

#include <algorithm>

namespace tarvo::reports {

using namespace Qt::StringLiterals;

db::RowSet ConsultaFaturamento(db::Database &db, const ParametrosRelFaturamento &p)
{
    // Each variant names PV_PEDIDO as PD, so the shared conditions below fit all three. The LEFT
    // JOINs keep the value of orders whose customer or seller record is missing.
    QString sql;
    switch (p.tipo) {
    case TipoFaturamento::Pedido:
        sql = u"SELECT PD.COD_PED, PD.DATA, PD.DT_PG, PD.VR_PEDIDO, C.NOME_FANTASIA"
              " FROM PV_PEDIDO PD LEFT JOIN TCLIENTES C ON C.COD_EMP = PD.COD_EMP"
              " AND C.COD_CLI = PD.COD_CLI"_s;
        break;
    case TipoFaturamento::Cliente:
        sql = u"SELECT PD.COD_CLI, C.NOME_FANTASIA, SUM(PD.VR_PEDIDO) AS VR"
              " FROM PV_PEDIDO PD LEFT JOIN TCLIENTES C ON C.COD_EMP = PD.COD_EMP"
              " AND C.COD_CLI = PD.COD_CLI"_s;
        break;
    case TipoFaturamento::Vendedor:
        sql = u"SELECT PD.COD_VEND, V.NOME, SUM(PD.VR_PEDIDO) AS VR"
              " FROM PV_PEDIDO PD LEFT JOIN VD_VENDEDOR V ON V.COD_EMP = PD.COD_EMP"
              " AND V.COD_VEND = PD.COD_VEND"_s;
        break;
    }
    const LimitesPeriodo periodo = Limites(p.dtIni, p.dtFim);
    // The range on DT_PG also leaves out unpaid orders, because a comparison with NULL is not
    // true. For the same reason the COALESCE calls are needed: they keep orders with a null
    // SITUACAO or AUTORIZACAO.
    sql += u" WHERE PD.COD_EMP = ? AND PD.DT_PG >= ? AND PD.DT_PG < ?"
           " AND COALESCE(PD.SITUACAO, '') <> 'C' AND COALESCE(PD.AUTORIZACAO, '') <> 'SEMGERVDA'"_s;
    QVariantList values{p.COD_EMP, periodo.inicio, periodo.fimAberto};
    if (p.COD_DIV != 0) {
        sql += u" AND PD.COD_DIV = ?"_s;
        values << p.COD_DIV;
    }
    if (p.COD_VEND != 0) {
        sql += u" AND PD.COD_VEND = ?"_s;
        values << p.COD_VEND;
    }
    // A second switch, because GROUP BY and ORDER BY must come after the last optional condition.
    switch (p.tipo) {
    case TipoFaturamento::Pedido:
        // The order's code in place of the server's own order, so pages come out alike.
        sql += u" ORDER BY PD.COD_PED"_s;
        break;
    case TipoFaturamento::Cliente:
        // Grouping by code as well as name keeps two customers with the same name apart, and the
        // code settles their order.
        sql += u" GROUP BY PD.COD_CLI, C.NOME_FANTASIA ORDER BY C.NOME_FANTASIA, PD.COD_CLI"_s;
        break;
    case TipoFaturamento::Vendedor:
        sql += u" GROUP BY PD.COD_VEND, V.NOME ORDER BY V.NOME, PD.COD_VEND"_s;
        break;
    }
    QSqlQuery q = db.exec(sql, values);
    return db::RowSet::fromQuery(q);
}

namespace {

// Holds the canvas and font but no height: the caller passes y each time.
struct Pagina {
    report::Canvas canvas{report::PageSetup::a4()};
    report::Font fonte = report::fixedFont(10);
    void esquerda(double x, double y, const QString &t) { canvas.text(x, y, t, fonte); }
    void direita(double x, double y, const QString &t)
    {
        // x is the right edge. The width is limited to x so the box does not start left of the
        // page: x 17 gives a box from 0 to 17, x 200 one from 120 to 200.
        const double largura = std::min(80.0, x);
        canvas.text(x - largura, y, t, fonte, report::Align::Right, largura);
    }
};

// A null date prints as blank.
QString data(const QVariant &v)
{
    return v.isNull() ? QString() : v.toDate().toString(u"dd/MM/yyyy"_s);
}

// Opens the page, and switches to the title font and back to the fixed one of 10 points that the
// rows use. It does not touch the caller's row counter or y, so each call must be followed by
// resetting both.
void cabecalho(Pagina &f, TipoFaturamento tipo, const CabecalhoFaturamento &cab)
{
    f.canvas.newPage();
    // The 12-point title line in the proportional face: fixed-width it runs into the page number.
    f.fonte = report::reportFont(12);
    const QString periodo = cab.dtIni.toString(u"dd/MM/yy"_s) + u" até "_s +
                            cab.dtFim.toString(u"dd/MM/yy"_s);
    const QString pagina = u"Pagina : "_s + QString::number(f.canvas.pageNumber());
    if (tipo == TipoFaturamento::Pedido) {
        f.esquerda(7, 10, cab.filial);
        f.esquerda(60, 10, u"Faturamento - De "_s + periodo);
        f.direita(200, 10, pagina);
    } else if (tipo == TipoFaturamento::Cliente) {
        f.esquerda(10, 10, cab.empresa);
        f.esquerda(60, 10, u"Faturamento Por Cliente - De "_s + periodo);
        f.direita(200, 10, pagina);
    } else {
        f.esquerda(10, 10, cab.empresa);
        f.esquerda(80, 10, u"Faturamento Por Vendedor - De "_s + periodo);
    }
    f.fonte = report::fixedFont(10);
    if (tipo == TipoFaturamento::Pedido) {
        const QList<std::pair<double, QString>> titulos = {{1, u"NUMERO"_s}, {25, u"EMISSAO"_s},
            {45, u"CLIENTE"_s}, {120, u"PAGTO"_s}, {185, u"VR.TOTAL"_s}};
        for (const auto &[x, t] : titulos)
            f.esquerda(x, 18, t);
    } else {
        f.esquerda(10, 18, tipo == TipoFaturamento::Cliente ? u"CLIENTE"_s : u"VENDEDOR"_s);
        f.esquerda(185, 18, u"VR.TOTAL"_s);
    }
    f.canvas.line(1, 22, 200, 22);
}

} // namespace

report::Document DesenhaFaturamento(TipoFaturamento tipo, const db::RowSet &rows,
                                    const CabecalhoFaturamento &cab)
{
    Pagina f;
    // The row counter a header restarts at: 53 orders or 51 customers a page.
    const int reinicio = tipo == TipoFaturamento::Cliente ? 10 : 8;
    // Starts above the limit of 60, so the first row of the order and customer layouts opens the
    // first page.
    int contador = 61;
    double y = 0;
    double total = 0;
    // The seller layout opens its page here, before the loop, and sets the counter to 8 so that
    // the first row does not open a second one.
    if (tipo == TipoFaturamento::Vendedor) {
        cabecalho(f, tipo, cab);
        contador = reinicio;
        y = 20;
    }
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // Counting from 8, the 53rd row brings the counter to 61 and the next row goes to a new
        // page. With 5 units a row from y 20, that last row stands at 285.
        if (contador > 60) {
            cabecalho(f, tipo, cab);
            contador = reinicio;
            y = 20;
        }
        // y moves before the row is drawn, so the first row of a page stands at 25 and y is left
        // on the last row drawn.
        y += 5;
        ++contador;
        if (tipo == TipoFaturamento::Pedido) {
            const double vr = rows.value(i, u"VR_PEDIDO"_s).toDouble();
            total += vr;
            f.direita(17, y, rows.value(i, u"COD_PED"_s).toString());
            f.esquerda(25, y, data(rows.value(i, u"DATA"_s)));
            f.esquerda(45, y, rows.value(i, u"NOME_FANTASIA"_s).toString());
            f.esquerda(120, y, data(rows.value(i, u"DT_PG"_s)));
            f.direita(200, y, formatFloat(u"###,##0.00"_s, vr));
        } else {
            const double vr = rows.value(i, u"VR"_s).toDouble();
            total += vr;
            // Seller rows, name and value alike, are drawn at 6 points. The size goes back to 10
            // after each row, which the total line below relies on.
            f.fonte.pointSize = tipo == TipoFaturamento::Vendedor ? 6 : 10;
            f.esquerda(10, y, rows.value(i, tipo == TipoFaturamento::Cliente ? u"NOME_FANTASIA"_s
                                                                               : u"NOME"_s)
                                   .toString());
            f.direita(200, y, formatFloat(u"###,##0.00"_s, vr));
            f.fonte.pointSize = 10;
        }
    }
    // The count is of rows: orders in the order layout, but customers or sellers in the grouped
    // ones. It stands 10 units below the last row.
    f.esquerda(40, y + 10, u"Total de Registros "_s + QString::number(rows.size()) +
                               u"       Valor Total "_s + formatFloat(u"#,###,##0.00"_s, total));
    return f.canvas.takeDocument();
}

} // namespace tarvo::reports
