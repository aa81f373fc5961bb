/*
 * Queries the finalised orders of one branch and draws each order with its items beneath it. The
 * rows come one per item, with the order's own fields repeated on each, and this shapes everything
 * else. The drawing takes a change of COD_PED between neighbouring rows as the edge of an order,
 * so it needs the query's sort. The grand total counts each order code once.
 */
#include "reports/invoiced_orders.h"

#include "framework/core/format_float.h"
#include "framework/core/rounding.h"
#include "framework/report/canvas.h"
#include "framework/report/standard_header.h"
#include "framework/db/database.h"
#include "reports/report_forms.h"

#include <QSet>
#include <QSqlQuery>

namespace tarvo::reports {

using namespace Qt::StringLiterals;

db::RowSet ConsultaPedidosFaturados(db::Database &db, const ParametrosPedidosFaturados &p)
{
    const LimitesPeriodo periodo = Limites(p.dtIni, p.dtFim);
    // The branch is a fixed condition here: a COD_DIV of 0 is compared like any other code, unlike
    // the seller and movement type below, where 0 drops the filter.
    QString sql = u"SELECT * FROM VW_ERP_RELPEDFAT WHERE COD_EMP = ? AND COD_DIV = ?"
                  " AND SITUACAO = 'F'"_s;
    // Both variants hold two placeholders, so the same value list fits either. Any tipoData other
    // than 1 filters by DATA.
    sql += p.tipoData == 1 ? u" AND DT_ENTREGA >= ? AND DT_ENTREGA < ?"_s
                           : u" AND DATA >= ? AND DATA < ?"_s;
    QVariantList values{p.COD_EMP, p.COD_DIV, periodo.inicio, periodo.fimAberto};
    if (p.COD_VEND != 0) {
        sql += u" AND COD_VEND = ?"_s;
        values << p.COD_VEND;
    }
    if (p.TIPO_MOVTO != 0) {
        sql += u" AND TIPO_MOVTO = ?"_s;
        values << p.TIPO_MOVTO;
    }
    sql += u" ORDER BY COD_PED, ITEM"_s;
    QSqlQuery q = db.exec(sql, values);
    return db::RowSet::fromQuery(q);
}

double TotalPedidosFaturados(const db::RowSet &rows)
{
    QSet<int> vistos;
    double total = 0;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const int pedido = rows.value(i, u"COD_PED"_s).toInt();
        if (vistos.contains(pedido))
            continue;
        vistos.insert(pedido);
        total += rows.value(i, u"VR_PEDIDO"_s).toDouble();
    }
    return ArredondaValor(total, 2);
}

namespace {

// The sheet being drawn: y is the height of the next line, and the font stays as last set.
struct FolhaFaturados {
    report::Canvas canvas{report::PageSetup::a4(report::Orientation::Landscape)};
    report::Font fonte = report::fixedFont(8);
    double y = 0;
    // Right-aligned texts end at x.
    void texto(double x, const QString &t, double largura = 0, bool direita = false)
    {
        canvas.text(direita ? x - largura : x, y, t, fonte,
                    direita ? report::Align::Right : report::Align::Left, largura);
    }
};

// A null date prints as blank.
QString curta(const QVariant &v)
{
    return v.isNull() ? QString() : v.toDate().toString(u"dd/MM/yy"_s);
}

// Opens a page and leaves y at 32 (10 + 5 + 5 + 6 + 6), below the order titles, so rows can follow
// straight away.
void cabecalhoFaturados(FolhaFaturados &f, const CabecalhoPedidosFaturados &cab)
{
    f.canvas.newPage();
    f.y = 10;
    f.fonte.bold = true;
    f.texto(10, u"[ Pedidos Faturados ]"_s);
    f.fonte.bold = false;
    f.texto(287, u"Página : "_s + QString::number(f.canvas.pageNumber()), 50, true);
    f.y += 5;
    f.texto(10, cab.filial);
    f.texto(150, cab.periodo);
    f.y += 5;
    f.texto(10, cab.vendedor);
    f.texto(150, cab.tipoMovimento);
    f.y += 6;
    const QList<std::pair<double, QString>> titulos = {
        {10, u"Pedido"_s}, {28, u"Dt. Ped."_s}, {45, u"Dt. Ent."_s}, {62, u"Cliente"_s},
        {140, u"Cond. Pgto"_s}, {185, u"Vendedor"_s}, {240, u"NF"_s}, {262, u"Vlr. Liq."_s}};
    for (const auto &[x, t] : titulos)
        f.texto(x, t);
    f.canvas.line(10, f.y + 4, 287, f.y + 4);
    f.y += 6;
}

// Draws the order's line and then the titles for its items, 8 units in all. It reads the order's
// fields from row i, the first of that order. The long names are cut so that they end before the
// next column.
void linhaPedido(FolhaFaturados &f, const db::RowSet &rows, qsizetype i)
{
    f.texto(10, rows.value(i, u"COD_PED"_s).toString());
    f.texto(28, curta(rows.value(i, u"DATA"_s)));
    f.texto(45, curta(rows.value(i, u"DT_ENTREGA"_s)));
    f.texto(62, rows.value(i, u"CLIENTE"_s).toString().left(40));
    f.texto(140, rows.value(i, u"CPG"_s).toString().left(22));
    f.texto(185, rows.value(i, u"VENDEDOR"_s).toString().left(27));
    f.texto(240, rows.value(i, u"NF"_s).toString());
    f.texto(287, formatFloat(u"#,##0.00"_s, rows.value(i, u"VR_PEDIDO"_s).toDouble()), 30, true);
    f.y += 4;
    const QList<std::pair<double, QString>> titulos = {
        {20, u"Produto"_s}, {130, u"Und."_s}, {145, u"Qtd. Sol."_s}, {170, u"Qtd Fat."_s},
        {195, u"Vr. Un."_s}, {220, u"Vr. Total"_s}, {250, u"Lista"_s}};
    for (const auto &[x, t] : titulos)
        f.texto(x, t);
    f.y += 4;
}

void linhaItem(FolhaFaturados &f, const db::RowSet &rows, qsizetype i)
{
    // A row without an item draws nothing and leaves y alone, so such an order shows just its own
    // line and the item titles.
    if (rows.value(i, u"ITEM"_s).isNull())
        return;
    f.texto(20, rows.value(i, u"DESCRICAO"_s).toString());
    f.texto(130, rows.value(i, u"UNID"_s).toString());
    // The number boxes begin where their titles do: ending at 165 with a width of 20, this one
    // starts at 145, under "Qtd. Sol.". The next three follow the same rule at 170, 195 and 220.
    f.texto(165, formatFloat(u"#,###0.000"_s, rows.value(i, u"QTD_SOLIC"_s).toDouble()), 20, true);
    f.texto(190, formatFloat(u"#,###0.000"_s, rows.value(i, u"QTD"_s).toDouble()), 20, true);
    f.texto(215, formatFloat(u"#,##0.00"_s, rows.value(i, u"VR_UNIT"_s).toDouble()), 20, true);
    f.texto(240, formatFloat(u"#,##0.00"_s, rows.value(i, u"VR_TOTAL"_s).toDouble()), 20, true);
    f.texto(250, rows.value(i, u"COD_LSTPRC"_s).toString());
    f.y += 4;
}

} // namespace

report::Document DesenhaPedidosFaturados(const db::RowSet &rows,
                                         const CabecalhoPedidosFaturados &cab)
{
    FolhaFaturados f;
    cabecalhoFaturados(f, cab);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const bool novoPedido =
            i == 0 || rows.value(i, u"COD_PED"_s) != rows.value(i - 1, u"COD_PED"_s);
        // Both limits lead to the same lowest point: a new order takes 8 units plus 4 for its
        // first item, 185 + 12 = 197, and a further item 193 + 4 = 197. When an order runs over to
        // a new page, its own line is not repeated there.
        if (f.y > (novoPedido ? 185 : 193))
            cabecalhoFaturados(f, cab);
        if (novoPedido)
            linhaPedido(f, rows, i);
        linhaItem(f, rows, i);
        // The size test comes first, so the row after the last is not read.
        const bool fimPedido =
            i + 1 == rows.size() || rows.value(i, u"COD_PED"_s) != rows.value(i + 1, u"COD_PED"_s);
        if (fimPedido) {
            f.canvas.line(10, f.y, 287, f.y);
            f.y += 2;
        }
    }
    // No page test is needed: after the last order y is at most 197 + 2, so the total stands at
    // 202 or higher up the page. With no rows the page still shows its header and a total of zero.
    f.y += 3;
    f.fonte.bold = true;
    f.texto(230, u"Total:"_s);
    f.texto(287, formatFloat(u"#,##0.00"_s, TotalPedidosFaturados(rows)), 40, true);
    return f.canvas.takeDocument();
}

} // namespace tarvo::reports
