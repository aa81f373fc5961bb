/*
 * Selects cancelled orders and items and draws the results as landscape A4 reports. One path lists
 * them for a period, with a separate query totalling the same orders; the other lists wholly
 * cancelled orders by the user who cancelled them. The first path's queries share one filter
 * builder, which returns SQL text and appends the bound values, so both must grow in the same
 * order. The drawing functions run no query: they read a finished row set by column name and move
 * one shared vertical position down the page, opening a new page past a limit.
 */
#include "reports/cancelled_orders.h"

#include "framework/core/format_float.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/dialect.h"
#include "framework/report/canvas.h"
#include "reports/report_forms.h"

#include <QSqlQuery>

#include <algorithm>

namespace tarvo::reports {

using namespace Qt::StringLiterals;

namespace {

// The conditions both selections share, with their values appended to `values`.
QString condicoes(const ParametrosPedidosCancelados &p, QVariantList &values)
{
    // A column name cannot be bound as a value, so it is picked from this fixed list. The clamp
    // keeps the index inside it: 5 reads as 2, the cancellation stamp, and -1 as 0, the order
    // date.
    static const QString datas[] = {u"PD.DATA"_s, u"PD.DT_ENTREGA"_s, u"PD.DATA_HORA_CANCEL"_s};
    const QString data = datas[std::clamp(p.tipoData, 0, 2)];
    const LimitesPeriodo periodo = Limites(p.dtIni, p.dtFim);
    // The upper bound is exclusive so that stamps with a time on the last day still count: for 1
    // to 31 March the test is >= 1 March and < 1 April, which keeps 31 March 17:45.
    QString sql = u" AND PD.COD_EMP = ? AND "_s + data + u" >= ? AND "_s + data + u" < ?"_s;
    values << p.COD_EMP << periodo.inicio << periodo.fimAberto;
    if (p.COD_FIL != 0) {
        sql += u" AND PD.COD_DIV = ?"_s;
        values << p.COD_FIL;
    }
    // The placeholders are positional, so each filter appends its values right where it adds its
    // text. Moving one without the other would shift every later value.
    if (!SemRestricao(p.vendedores)) {
        sql += u" AND PD.COD_VEND IN "_s + p.vendedores.sql;
        values << p.vendedores.values;
    }
    // A subquery rather than joins: a seller seen through two supervisor links counts once.
    if (p.HABVISSUPER.trimmed() == u"S"_s) {
        sql += u" AND PD.COD_VEND IN (SELECT V2.COD_VEND FROM VD_VENDEDOR V2"
               " JOIN TUSUARIOS_VISSUPER S ON S.COD_EMP = V2.COD_EMP"
               " AND S.COD_SUPVDA = V2.COD_SUP_VDA WHERE V2.COD_EMP = ? AND S.COD_USER = ?)"_s;
        values << p.COD_EMP << p.COD_USER;
    }
    return sql;
}

} // namespace

// Joins two selections with UNION ALL: one row per cancelled item, then one row per wholly
// cancelled order without any cancelled item. An order in SITUACAO 'C' with two cancelled items
// gives two rows, with none it gives one, and it never appears in both halves.
db::RowSet ConsultaPedidosCancelados(db::Database &db, const ParametrosPedidosCancelados &p)
{
    QVariantList values;
    // The product is a LEFT JOIN on the dialect's integer form of the item's code, so an item
    // whose product is not found stays in the list with a null DESCRICAO.
    const QString produto = db.dialect().integerCode(u"IT.COD_PROD"_s);
    QString sql =
        // "+PD.COD_PED": sorting by it, SQLite would walk every order along the key.
        u"SELECT +PD.COD_PED AS COD_PED, PD.DATA, C.NOME_FANTASIA, PD.DT_ENTREGA, V.NOME,"
        " CASE WHEN PD.SITUACAO = 'C' THEN 'S' ELSE 'N' END AS SITUACAO, PD.MOTIVO_CANCEL,"
        " PR.DESCRICAO, IT.CANCELADO, IT.MOTIVO_DIVERGENCIA, IT.QTD_SOLIC, PD.COD_EMP,"
        " PD.COD_VEND, IT.ITEM AS ITEM_ORDEM"
        // CROSS JOIN keeps the orders first, read along the period's index.
        " FROM PV_PEDIDO PD CROSS JOIN PV_PED_ITEM IT"
        " LEFT JOIN TCLIENTES C ON C.COD_EMP = PD.COD_EMP AND C.COD_CLI = PD.COD_CLI"
        " LEFT JOIN VD_VENDEDOR V ON V.COD_EMP = PD.COD_EMP AND V.COD_VEND = PD.COD_VEND"
        " LEFT JOIN CE_PRODUTOS PR ON PR.COD_EMP = IT.COD_EMP AND PR.COD_PROD = "_s +
        produto +
        u" WHERE IT.COD_EMP = PD.COD_EMP AND IT.COD_PED = PD.COD_PED"
        " AND COALESCE(PD.SITUACAO, '') <> 'A' AND IT.CANCELADO = 'S'"_s + condicoes(p, values);
    // NOT EXISTS keeps this half apart from the first. Its columns must match the first half in
    // number and order; the four NULLs stand for the item columns, and the null CANCELADO later
    // tells the drawing code that there is no item line. The filters are built again because this
    // half has its own placeholders, so their values are bound twice.
    sql += u" UNION ALL SELECT +PD.COD_PED, PD.DATA, C.NOME_FANTASIA, PD.DT_ENTREGA, V.NOME, 'S',"
           " PD.MOTIVO_CANCEL, NULL, NULL, NULL, NULL, PD.COD_EMP, PD.COD_VEND, 0"
           " FROM PV_PEDIDO PD"
           " LEFT JOIN TCLIENTES C ON C.COD_EMP = PD.COD_EMP AND C.COD_CLI = PD.COD_CLI"
           " LEFT JOIN VD_VENDEDOR V ON V.COD_EMP = PD.COD_EMP AND V.COD_VEND = PD.COD_VEND"
           " WHERE PD.SITUACAO = 'C' AND NOT EXISTS (SELECT 1 FROM PV_PED_ITEM X"
           " WHERE X.COD_EMP = PD.COD_EMP AND X.COD_PED = PD.COD_PED AND X.CANCELADO = 'S')"_s +
           condicoes(p, values);
    // A UNION is sorted by result columns, here by position: 5 is the seller's name, 1 the order
    // code, 14 the item's place. Adding or moving a column in the SELECT lists means renumbering
    // these.
    sql += SemRestricao(p.vendedores) ? u" ORDER BY 5, 1, 14"_s : u" ORDER BY 1, 14"_s;
    QSqlQuery q = db.exec(sql, values);
    db::RowSet rows = db::RowSet::fromQuery(q);
    // The item's place only orders the rows.
    const qsizetype c = rows.columns.indexOf(u"ITEM_ORDEM"_s);
    // The heading and the cell at the same index go together, otherwise lookups by column name
    // would read the neighbouring value.
    if (c >= 0) {
        rows.columns.removeAt(c);
        for (QVariantList &r : rows.rows)
            r.removeAt(c);
    }
    return rows;
}

// Sums over P2 with the listed orders in an IN subquery, not a join, so an order with three
// cancelled items is added once. The order's whole value counts even when just one of its items
// was cancelled. The subquery's condition must stay equal to the union of both selections in
// ConsultaPedidosCancelados, or list and totals drift apart.
db::RowSet SP_ERP_CONSTOTALPEDCAN(db::Database &db, const SP_ERP_CONSTOTALPEDCAN_Args &a)
{
    const ParametrosPedidosCancelados p{.COD_EMP = a.PCOD_EMP,
                                        .COD_FIL = a.PCOD_FIL,
                                        .vendedores = app::MontaFiltroVendedores(a.PCOD_VEND),
                                        .tipoData = a.PTIPO_DATA,
                                        .dtIni = a.PDT_INI,
                                        .dtFim = a.PDT_FIM,
                                        .HABVISSUPER = a.PHAB_VIS_SUP,
                                        .COD_USER = a.PCOD_USER};
    // The outer query's company placeholder comes first in the text, so its value goes in before
    // condicoes appends the others.
    QVariantList values{a.PCOD_EMP};
    // The orders of both selections of the list, each once.
    const QString sql =
        u"SELECT SUM(P2.VR_PEDIDO), SUM(COALESCE(P2.VR_PEDIDO, 0) + COALESCE(P2.VR_DESC, 0))"
        " FROM PV_PEDIDO P2 WHERE P2.COD_EMP = ? AND P2.COD_PED IN (SELECT PD.COD_PED"
        " FROM PV_PEDIDO PD WHERE (PD.SITUACAO = 'C' OR (COALESCE(PD.SITUACAO, '') <> 'A'"
        " AND EXISTS (SELECT 1 FROM PV_PED_ITEM X WHERE X.COD_EMP = PD.COD_EMP"
        " AND X.COD_PED = PD.COD_PED AND X.CANCELADO = 'S')))"_s +
        condicoes(p, values) + u")"_s;
    QSqlQuery q = db.exec(sql, values);
    const bool lido = q.next();
    db::RowSet r;
    r.columns = {u"TOTAL_LIQ"_s, u"TOTAL_BRUTO"_s};
    r.rows.append({ArredondaValor(lido ? q.value(0).toDouble() : 0.0, 2),
                   ArredondaValor(lido ? q.value(1).toDouble() : 0.0, 2)});
    return r;
}

namespace {

// The drawing state both reports pass around: canvas, current font and vertical position. Writing
// text does not move y; the callers advance it, so several texts can share a line.
struct FolhaCancelados {
    report::Canvas canvas{report::PageSetup::a4(report::Orientation::Landscape)};
    report::Font fonte = report::fixedFont(8);
    double y = 0;
    void texto(double x, const QString &t, double largura = 0, bool direita = false)
    {
        // For right-aligned text x is the right edge, and the box starts largura before it: x 287
        // with width 50 covers 237 to 287. Without a width it would start at the edge itself.
        canvas.text(direita ? x - largura : x, y, t, fonte,
                    direita ? report::Align::Right : report::Align::Left, largura);
    }
};

// A null date prints as an empty cell.
QString dataDoPedido(const QVariant &v)
{
    return v.isNull() ? QString() : v.toDate().toString(u"dd/MM/yy"_s);
}

// Opens a page and leaves y at 36, where the first row goes. The page number is read after newPage
// so that it belongs to the new page, and bold is switched off again because the font carries over
// to the rows.
void cabecalhoCancelados(FolhaCancelados &f, const ParametrosRelPedCan &p)
{
    f.canvas.newPage();
    f.y = 10;
    f.fonte.bold = true;
    f.texto(10, u"Pedidos Cancelados"_s);
    f.fonte.bold = false;
    f.texto(287, u"Página : "_s + QString::number(f.canvas.pageNumber()), 50, true);
    f.y += 5;
    f.texto(10, u"Filial: "_s + p.Filial);
    f.texto(150, u"Período: "_s + p.DatIni + u" a "_s + p.DatFim);
    f.y += 5;
    f.texto(10, u"Vendedor: "_s + p.Vendedor);
    f.y += 6;
    const QList<std::pair<double, QString>> titulos = {
        {10, u"Pedido"_s}, {25, u"Data"_s}, {42, u"Entrega"_s}, {59, u"Cliente"_s},
        {113, u"Vendedor"_s}, {158, u"Canc."_s}, {170, u"Motivo do Cancelamento"_s}};
    for (const auto &[x, t] : titulos)
        f.texto(x, t);
    f.y += 4;
    const QList<std::pair<double, QString>> itens = {
        {20, u"Produto"_s}, {125, u"Motivo do Item"_s}};
    for (const auto &[x, t] : itens)
        f.texto(x, t);
    f.texto(287, u"Qtd. Solic."_s, 25, true);
    f.canvas.line(10, f.y + 4, 287, f.y + 4);
    f.y += 6;
}

// Takes 4 units of height for an order without an item and 8 with one; the page limit in
// DesenhaPedidosCancelados relies on that. Names are cut by character count to fit their columns,
// such as 30 characters between 59 and 113.
void linhaCancelado(FolhaCancelados &f, const db::RowSet &rows, qsizetype i)
{
    f.texto(10, rows.value(i, u"COD_PED"_s).toString());
    f.texto(25, dataDoPedido(rows.value(i, u"DATA"_s)));
    f.texto(42, dataDoPedido(rows.value(i, u"DT_ENTREGA"_s)));
    f.texto(59, rows.value(i, u"NOME_FANTASIA"_s).toString().left(30));
    f.texto(113, rows.value(i, u"NOME"_s).toString().left(26));
    f.texto(158, rows.value(i, u"SITUACAO"_s).toString());
    f.texto(170, rows.value(i, u"MOTIVO_CANCEL"_s).toString());
    f.y += 4;
    // The whole-order rows have no item columns.
    if (rows.value(i, u"CANCELADO"_s).isNull())
        return;
    f.texto(20, rows.value(i, u"DESCRICAO"_s).toString().left(60));
    f.texto(125, rows.value(i, u"MOTIVO_DIVERGENCIA"_s).toString());
    f.texto(287, formatFloat(u"#,##0.000"_s, rows.value(i, u"QTD_SOLIC"_s).toDouble()), 25,
            true);
    f.y += 4;
}

} // namespace

report::Document DesenhaPedidosCancelados(const db::RowSet &rows, const ParametrosRelPedCan &p)
{
    FolhaCancelados f;
    cabecalhoCancelados(f, p);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // A row starting at 188 puts its item line at 192 and ends at 196, so a row is not split
        // between pages.
        if (f.y > 188)
            cabecalhoCancelados(f, p);
        linhaCancelado(f, rows, i);
    }
    // The closing rule and two total lines reach 8 units further down, so they move to a new page
    // together. With no rows the report still has its header and totals.
    if (f.y > 185)
        cabecalhoCancelados(f, p);
    f.canvas.line(10, f.y, 287, f.y);
    f.y += 3;
    f.fonte.bold = true;
    f.texto(200, u"Total Líquido:"_s);
    f.texto(287, p.PESO_LIQ, 40, true);
    f.y += 5;
    f.texto(200, u"Total Bruto:"_s);
    f.texto(287, p.PESO_BRUTO, 40, true);
    return f.canvas.takeDocument();
}

// Unlike the period list, this one always filters on the cancellation stamp and does not look at
// items.
db::RowSet SP_ERP_CONS_PD_CANC_POR_USUARIO(db::Database &db,
                                           const SP_ERP_CONS_PD_CANC_POR_USUARIO_Args &a)
{
    const LimitesPeriodo periodo = Limites(a.PDT_INI, a.PDT_FIM);
    QString sql = u"SELECT PD.USUARIO_CANCEL, PD.DATA_HORA_CANCEL, PD.MOTIVO_CANCEL, PD.DATA,"
                  " PD.DT_ENTREGA, PD.COD_PED, PD.COD_CLI, C.NOME_FANTASIA, C.RAZAO_SOCIAL"
                  " FROM PV_PEDIDO PD"
                  " LEFT JOIN TCLIENTES C ON C.COD_EMP = PD.COD_EMP AND C.COD_CLI = PD.COD_CLI"
                  " WHERE PD.COD_EMP = ? AND PD.SITUACAO = 'C'"
                  " AND PD.DATA_HORA_CANCEL >= ? AND PD.DATA_HORA_CANCEL < ?"_s;
    QVariantList values{a.PCOD_EMP, periodo.inicio, periodo.fimAberto};
    if (a.PCOD_DIV != 0) {
        sql += u" AND PD.COD_DIV = ?"_s;
        values << a.PCOD_DIV;
    }
    const QString usuario = a.PUSUARIO.trimmed();
    // The users' list shows orders without a user as "NÃO DEFINIDO".
    if (usuario == u"NÃO DEFINIDO"_s) {
        // An equality test never matches NULL, so orders without a user need their own condition.
        sql += u" AND PD.USUARIO_CANCEL IS NULL"_s;
    } else if (!usuario.isEmpty() && usuario != u"TODOS"_s) {
        sql += u" AND PD.USUARIO_CANCEL = ?"_s;
        values << usuario;
    }
    // Any PORDEM other than 2 sorts by user, the order the grouped report needs. COALESCE places
    // the orders without a user first, whatever the database's own rule for sorting NULL.
    sql += a.PORDEM == 2 ? u" ORDER BY PD.DATA_HORA_CANCEL, PD.COD_PED"_s
                         : u" ORDER BY COALESCE(PD.USUARIO_CANCEL, ''), PD.DATA_HORA_CANCEL,"
                           " PD.COD_PED"_s;
    QSqlQuery q = db.exec(sql, values);
    return db::RowSet::fromQuery(q);
}

namespace {

void cabecalhoPorUsuario(FolhaCancelados &f, const CabecalhoCanceladosPorUsuario &cab,
                         bool porData)
{
    f.canvas.newPage();
    f.y = 10;
    f.fonte.bold = true;
    f.texto(10, u"Pedidos Cancelados por Usuário"_s);
    f.fonte.bold = false;
    f.texto(287, u"Página : "_s + QString::number(f.canvas.pageNumber()), 50, true);
    f.y += 5;
    f.texto(10, u"Filial : "_s + cab.filial);
    f.texto(150, u"Período de: "_s + cab.dtIni + u" à "_s + cab.dtFim);
    f.y += 5;
    // The user line is left out just for the report by date with one user chosen; y then ends at
    // 21 instead of 26.
    if (!porData || !cab.umUsuario) {
        f.texto(10, u"Usuário: "_s + cab.usuario);
        f.y += 5;
    }
    f.y += 1;
}

// Column heads: by date in the page header, by user under each user's name.
void titulosPorUsuario(FolhaCancelados &f, bool porData)
{
    const QList<std::pair<double, QString>> titulos =
        porData ? QList<std::pair<double, QString>>{{10, u"Dt/Hr de Cancelamento"_s},
                                                    {48, u"Motivo"_s}, {125, u"Cód. Cli."_s},
                                                    {142, u"Nome Fantasia"_s},
                                                    {185, u"Razão Social"_s},
                                                    {235, u"Cód. Pedido"_s}, {252, u"Data"_s},
                                                    {266, u"Dt. Entrega"_s}}
                : QList<std::pair<double, QString>>{{10, u"Data/Hora de Cancelamento"_s},
                                                    {55, u"Motivo do Cancelamento"_s},
                                                    {140, u"Cód. Cli."_s},
                                                    {157, u"Nome Fantasia"_s},
                                                    {205, u"Razão Social"_s},
                                                    {245, u"Cód. Pedido"_s}};
    for (const auto &[x, t] : titulos)
        f.texto(x, t);
    if (porData) {
        f.y += 4;
        f.texto(10, u"Usuário"_s);
    } else {
        f.y += 4;
        f.texto(245, u"Data"_s);
        f.texto(266, u"Dt. Entrega"_s);
    }
    f.canvas.line(10, f.y + 4, 287, f.y + 4);
    f.y += 6;
}

QString dataHoraCancel(const QVariant &v)
{
    return v.isNull() ? QString() : v.toDateTime().toString(u"dd/MM/yyyy hh:mm:ss"_s);
}

// Prints one order on two lines, 9 units high. The x positions repeat those in titulosPorUsuario
// for the same porData, so a column has to be moved in both places.
void linhaPorUsuario(FolhaCancelados &f, const db::RowSet &rows, qsizetype i, bool porData)
{
    const double x0 = porData ? 48 : 55;
    f.texto(10, dataHoraCancel(rows.value(i, u"DATA_HORA_CANCEL"_s)));
    f.texto(x0, rows.value(i, u"MOTIVO_CANCEL"_s).toString());
    f.texto(porData ? 125 : 140, rows.value(i, u"COD_CLI"_s).toString());
    f.texto(porData ? 142 : 157, rows.value(i, u"NOME_FANTASIA"_s).toString().left(24));
    f.texto(porData ? 185 : 205, rows.value(i, u"RAZAO_SOCIAL"_s).toString().left(28));
    f.texto(porData ? 235 : 245, rows.value(i, u"COD_PED"_s).toString());
    f.y += 4;
    f.texto(porData ? 252 : 245, dataDoPedido(rows.value(i, u"DATA"_s)));
    f.texto(266, dataDoPedido(rows.value(i, u"DT_ENTREGA"_s)));
    if (porData)
        f.texto(10, rows.value(i, u"USUARIO_CANCEL"_s).toString());
    f.y += 5;
}

} // namespace

// When porData is false, rows must come sorted by user: a group ends where the next row's user
// differs, so a user whose rows are scattered would get several groups and partial counts.
report::Document DesenhaCanceladosPorUsuario(const db::RowSet &rows,
                                             const CabecalhoCanceladosPorUsuario &cab,
                                             bool porData)
{
    FolhaCancelados f;
    cabecalhoPorUsuario(f, cab, porData);
    if (porData)
        titulosPorUsuario(f, true);
    int noGrupo = 0;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QVariant usuario = rows.value(i, u"USUARIO_CANCEL"_s);
        const bool novoUsuario = !porData && (i == 0 || usuario != rows.value(i - 1, u"USUARIO_CANCEL"_s));
        // A new group needs 15 more units for the user's name and column heads, hence the lower
        // limit. Starting at 178, its first row lands at 193, with the second line at 197.
        if (f.y > (novoUsuario ? 178 : 190)) {
            cabecalhoPorUsuario(f, cab, porData);
            // A group continued on a new page gets its column heads again. A new user skips them
            // here because they are drawn below the name, and would otherwise appear twice.
            if (porData || !novoUsuario)
                titulosPorUsuario(f, porData);
        }
        if (novoUsuario) {
            f.fonte.bold = true;
            f.texto(10, u"Usuário: "_s + usuario.toString());
            f.fonte.bold = false;
            f.y += 5;
            titulosPorUsuario(f, false);
        }
        linhaPorUsuario(f, rows, i, porData);
        ++noGrupo;
        // The last row closes its group too; testing the index first avoids reading past the end.
        // A page break leaves noGrupo alone, so the count covers the whole group.
        const bool fimGrupo = !porData && (i + 1 == rows.size() ||
                                           usuario != rows.value(i + 1, u"USUARIO_CANCEL"_s));
        if (fimGrupo) {
            f.texto(200, u"Total: "_s + QString::number(noGrupo));
            noGrupo = 0;
            f.y += 6;
        }
    }
    f.canvas.line(10, f.y, 287, f.y);
    f.y += 3;
    f.fonte.bold = true;
    // By user with one user chosen there is no general total, as the group's count already equals
    // it.
    if (porData)
        f.texto(200, u"Total: "_s + QString::number(rows.size()));
    else if (!cab.umUsuario)
        f.texto(200, u"Total Geral: "_s + QString::number(rows.size()));
    return f.canvas.takeDocument();
}

} // namespace tarvo::reports
