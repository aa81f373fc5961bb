/*
 * Queries order items by product and draws the period's ones as a landscape report with a totals
 * line per product. Both queries build their SQL in steps: each optional filter appends its text
 * and its bound value together, so the value list keeps the order of the question marks. The
 * period query sorts by product code first, and the drawing depends on it, since it finds where a
 * group starts and ends by comparing neighbouring rows. The drawing helpers share the sheet's
 * vertical position, each moving it down by the height it used.
 */
#include "reports/orders_per_product.h"

#include "framework/core/format_float.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/dialect.h"
#include "framework/db/list_parameter.h"
#include "reports/report_forms.h"
#include "reports/report_sheet.h"

#include <QDateTime>
#include <QSqlQuery>

namespace tarvo::reports {

using namespace Qt::StringLiterals;

// The product's items first (its index), then each one's order by key.
db::RowSet SP_ERP_CONSPEDIDOSABERTOSPORCOD_PROD(db::Database &db,
                                                const SP_ERP_CONSPEDIDOSABERTOSPORCOD_PROD_Args &a)
{
    // Both flags must be "S" to narrow the list to committed orders; with either one different,
    // open orders are listed as well.
    const bool soEmpenhados =
        a.PHAB_EMPENHO.trimmed() == u"S"_s && a.PEMPENHO.trimmed() == u"S"_s;
    // The CASE can call everything but 'A' EMPENHADO because the situation filter appended below
    // lets through only 'A', 'S' and 'P'. A new letter in that filter would take this label too.
    // The LEFT JOINs keep an order whose customer or movement type has no row.
    QString sql =
        u"SELECT PD.DATA, PD.DT_ENTREGA, PD.COD_DIV, PD.COD_PED, T.APELIDO AS APELIDO_TIPO_MOVTO,"
        " PD.COD_CLI, C.NOME_FANTASIA, I.QTD, I.VR_UNIT, I.VR_TOTAL,"
        " CASE PD.SITUACAO WHEN 'A' THEN 'ABERTO' ELSE 'EMPENHADO' END AS SITUACAO"
        " FROM PV_PED_ITEM I CROSS JOIN PV_PEDIDO PD"
        " LEFT JOIN TCLIENTES C ON C.COD_EMP = PD.COD_EMP AND C.COD_CLI = PD.COD_CLI"
        " LEFT JOIN VD_TIPOMOVTO T ON T.COD_EMP = PD.COD_EMP AND T.COD_TIPO_OP = PD.TIPO_MOVTO"
        " WHERE I.COD_EMP = ? AND I.COD_PROD = ? AND COALESCE(I.CANCELADO, 'N') = 'N'"
        " AND PD.COD_EMP = I.COD_EMP AND PD.COD_PED = I.COD_PED"_s;
    QVariantList values{a.PCOD_EMP, a.PCOD_PROD.trimmed()};
    sql += soEmpenhados ? u" AND PD.SITUACAO IN ('S', 'P')"_s
                        : u" AND PD.SITUACAO IN ('A', 'S', 'P')"_s;
    if (a.PTIPO_MOVTO != 0) {
        sql += u" AND PD.TIPO_MOVTO = ?"_s;
        values << a.PTIPO_MOVTO;
    }
    sql += u" ORDER BY PD.DATA, PD.COD_PED, I.ITEM"_s;
    QSqlQuery q = db.exec(sql, values);
    return db::RowSet::fromQuery(q);
}

// Adds whole numbers and divides once at the end: 0.1 and 0.2 become 1000 and 2000, whose sum 3000
// gives back 0.3. Decimals beyond the fourth are rounded off row by row, and no rows give 0.
double TotalQuantidadePedidosAbertos(const db::RowSet &rows)
{
    // Whole ten-thousandths: no binary drift however many rows are added.
    qint64 total = 0;
    for (qsizetype i = 0; i < rows.size(); ++i)
        total += qRound64(rows.value(i, u"QTD"_s).toDouble() * 10000);
    return double(total) / 10000;
}

// The period's orders by the date index, then each one's items and product by key.
db::RowSet SP_ERP_CONS_PEDIDOS_POR_PRODUTO(db::Database &db,
                                           const SP_ERP_CONS_PEDIDOS_POR_PRODUTO_Args &a)
{
    // The end bound is exclusive, as the "<" in the query shows, so orders with a time of day on
    // the last day still count.
    const LimitesPeriodo periodo = Limites(a.PDT_INI, a.PDT_FIM);
    // A column name cannot be bound as a parameter, so it is picked from two fixed texts. The same
    // column filters the period and sorts the rows within a product.
    const QString data = a.PTIPO_DATA == 1 ? u"PD.DT_ENTREGA"_s : u"PD.DATA"_s;
    const QString codigo = db.dialect().integerCode(u"I.COD_PROD"_s);
    // The product is joined by key without LEFT, so an item whose code matches no product gives no
    // row, while a missing customer only leaves NOME_FANTASIA null. The shown code falls back to
    // the item's own code when the function returns null.
    QString sql =
        u"SELECT PD.COD_PED, PD.NF, PD.DATA, PD.DT_ENTREGA, C.NOME_FANTASIA, I.QTD, I.VR_UNIT,"
        " I.VR_TOTAL, P.COD_PROD,"
        " COALESCE(FN_CODIGO_PRODUTO(P.COD_EMP, P.COD_PROD), I.COD_PROD) AS COD_PROD_EXIBE,"
        " P.DESCRICAO, P.PE_QTD, P.PE_UNID AS PE_UND, PD.SITUACAO"
        " FROM PV_PEDIDO PD CROSS JOIN PV_PED_ITEM I CROSS JOIN CE_PRODUTOS P"
        " LEFT JOIN TCLIENTES C ON C.COD_EMP = PD.COD_EMP AND C.COD_CLI = PD.COD_CLI"
        " WHERE PD.COD_EMP = ? AND "_s +
        data + u" >= ? AND "_s + data +
        u" < ? AND I.COD_EMP = PD.COD_EMP AND I.COD_PED = PD.COD_PED"
        " AND COALESCE(I.CANCELADO, 'N') = 'N' AND P.COD_EMP = I.COD_EMP AND P.COD_PROD = "_s +
        codigo;
    QVariantList values{a.PCOD_EMP, periodo.inicio, periodo.fimAberto};
    if (a.PCOD_DIV != 0) {
        sql += u" AND PD.COD_DIV = ?"_s;
        values << a.PCOD_DIV;
    }
    const db::ListParameter tipos = db::parseListParameter(a.PTIPO_MOVTO, db::ListKind::Integers);
    // A list that holds the "all" mark and an empty list both mean no filter, so an IN with
    // nothing inside is never built.
    if (!tipos.holdsAll() && !tipos.isEmpty()) {
        sql += u" AND PD.TIPO_MOVTO IN "_s + tipos.sql;
        values << tipos.values;
    }
    if (a.PCOD_PROD != 0) {
        sql += u" AND P.COD_PROD = ?"_s;
        values << a.PCOD_PROD;
    }
    // Anything other than "T" is compared with the order's situation as it stands, so exactly one
    // letter can be asked for.
    if (a.PSITPED.trimmed() != u"T"_s) {
        sql += u" AND PD.SITUACAO = ?"_s;
        values << a.PSITPED.trimmed();
    }
    // COD_PROD must stay the first sort key: rows of one product that were not adjacent would
    // print as several groups, each with its own totals.
    sql += u" ORDER BY P.COD_PROD, "_s + data + u", PD.COD_PED, I.ITEM"_s;
    QSqlQuery q = db.exec(sql, values);
    return db::RowSet::fromQuery(q);
}

namespace {

QString qtdProduto(const QVariant &v)
{
    return formatFloat(u"#,###0.000"_s, v.toDouble());
}

QString valorProduto(double v)
{
    return formatFloat(u"#,##0.00"_s, v);
}

// Must run before anything is drawn on a page, as it opens the page and sets the position back to
// 10. It leaves the position at 27, where the first group begins. The page number is read after
// newPage, so it is that of the page just opened.
void cabecalhoPorProduto(FolhaRelatorio &f, const CabecalhoPedidosPorProduto &cab)
{
    f.canvas.newPage();
    f.y = 10;
    f.negrito(10, u"Relação de Pedidos Emitidos por Produto"_s);
    f.direita(287, 60,
              u"Emissão : "_s + QDateTime::currentDateTime().toString(u"dd/MM/yyyy hh:mm"_s));
    f.y += 5;
    f.texto(10, u"Filial    : "_s + cab.filial);
    f.direita(287, 40, u"Página : "_s + QString::number(f.canvas.pageNumber()));
    f.y += 5;
    f.texto(10, u"Período: "_s + cab.periodo);
    f.texto(120, u"Tipo Movto: "_s + cab.tipoMovto.left(60));
    f.y += 4;
    f.canvas.line(10, f.y, 287, f.y);
    f.y += 3;
}

// Only the left-aligned headings; the numeric ones are drawn by right edge in grupoPorProduto. The
// positions must match those in linhaPorProduto, or headings and values drift apart.
const QList<std::pair<double, QString>> &colunasPorProduto()
{
    static const QList<std::pair<double, QString>> c = {
        {10, u"Pedido"_s}, {30, u"NF"_s}, {50, u"Emissão"_s}, {72, u"Entrega"_s},
        {94, u"Cliente"_s}, {220, u"Unid"_s}};
    return c;
}

// Takes product code and description from row i, which may be a row of the group other than its
// first when the group continues on a new page. It uses 11 units of height.
void grupoPorProduto(FolhaRelatorio &f, const db::RowSet &rows, qsizetype i)
{
    f.negrito(10, u"Produto: "_s + rows.value(i, u"COD_PROD_EXIBE"_s).toString() + u" - "_s +
                      rows.value(i, u"DESCRICAO"_s).toString());
    f.y += 5;
    for (const auto &[x, t] : colunasPorProduto())
        f.texto(x, t);
    f.direita(190, 25, u"Qtd"_s);
    f.direita(215, 20, u"PE"_s);
    f.direita(255, 25, u"Vr. Unit"_s);
    f.direita(285, 28, u"Vr. Total"_s);
    f.canvas.line(10, f.y + 4, 287, f.y + 4);
    f.y += 6;
}

void linhaPorProduto(FolhaRelatorio &f, const db::RowSet &rows, qsizetype i)
{
    f.texto(10, rows.value(i, u"COD_PED"_s).toString());
    f.texto(30, rows.value(i, u"NF"_s).toString());
    f.texto(50, DiaRelatorio(rows.value(i, u"DATA"_s)));
    f.texto(72, DiaRelatorio(rows.value(i, u"DT_ENTREGA"_s)));
    f.texto(94, rows.value(i, u"NOME_FANTASIA"_s).toString().left(40));
    f.direita(190, 25, qtdProduto(rows.value(i, u"QTD"_s)));
    f.direita(215, 20, qtdProduto(rows.value(i, u"PE_QTD"_s)));
    f.texto(220, rows.value(i, u"PE_UND"_s).toString());
    f.direita(255, 25, valorProduto(rows.value(i, u"VR_UNIT"_s).toDouble()));
    f.direita(285, 28, valorProduto(rows.value(i, u"VR_TOTAL"_s).toDouble()));
    f.y += 4.5;
}

} // namespace

report::Document DesenhaPedidosPorProduto(const db::RowSet &rows,
                                          const CabecalhoPedidosPorProduto &cab)
{
    FolhaRelatorio f(report::Orientation::Landscape, 8);
    cabecalhoPorProduto(f, cab);
    double qtd = 0;
    double total = 0;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QVariant produto = rows.value(i, u"COD_PROD"_s);
        // The test for i == 0 comes first so that row -1 is never read.
        const bool novo = i == 0 || produto != rows.value(i - 1, u"COD_PROD"_s);
        // A new product starts a page when little room is left for its group.
        if (f.y > (novo ? 175 : 192)) {
            cabecalhoPorProduto(f, cab);
            // Only a continued product repeats its heading here; a new one gets it just below, so
            // it is not drawn twice. A new group starting at 175 has its heading down to 186 and
            // its first row down to 190.5.
            if (!novo)
                grupoPorProduto(f, rows, i);
        }
        if (novo)
            grupoPorProduto(f, rows, i);
        linhaPorProduto(f, rows, i);
        qtd += rows.value(i, u"QTD"_s).toDouble();
        total += rows.value(i, u"VR_TOTAL"_s).toDouble();
        // Closes the group on the last row or when the next row has another product. For products
        // 7, 7, 9 the totals follow the second and third rows. No room check is made here: a row
        // starts at 192 at the latest, so the totals text is at 197.5 at most.
        if (i + 1 == rows.size() || produto != rows.value(i + 1, u"COD_PROD"_s)) {
            f.canvas.line(150, f.y, 287, f.y);
            f.y += 1;
            f.negrito(150, u"Totais: "_s);
            f.direita(190, 25, formatFloat(u"#,###0.000"_s, ArredondaValor(qtd, 3)));
            f.direita(285, 28, valorProduto(ArredondaValor(total, 2)));
            f.y += 7;
            // The sums belong to one product, so they restart with the next group.
            qtd = 0;
            total = 0;
        }
    }
    return f.canvas.takeDocument();
}

} // namespace tarvo::reports
