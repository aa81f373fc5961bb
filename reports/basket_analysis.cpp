/*
 * Works out how much each product weighs in one manufacturer's sales, month by month, and draws
 * the result as a landscape report. The query side picks the orders, reads their items, adds them
 * into twelve month slots per branch and seller, and flattens the sums into sorted rows. The
 * drawing side groups those rows by COD_DIV, COD_VEND and DESCRICAO, so it relies on the column
 * names and on the order the query side leaves them in. Percentages are taken against the
 * manufacturer's whole sales, not against the chosen products alone.
 */
#include "reports/basket_analysis.h"

#include "framework/db/database.h"
#include "framework/db/list_parameter.h"
#include "framework/db/text_collation.h"
#include "framework/report/band_report.h"
#include "framework/report/standard_header.h"
#include "reports/order_items_read.h"
#include "reports/report_forms.h"

#include <QHash>
#include <QSqlQuery>

#include <algorithm>
#include <array>
#include <map>

namespace tarvo::reports {

using namespace Qt::StringLiterals;

namespace {

using Meses = std::array<double, 12>;

// What an item needs from its order; mes is 1 to 12, taken from the date the period was tested on.
struct PedidoCesta {
    int filial = 0, vendedor = 0, mes = 0;
};

// The key the sums are kept under. A break that is not asked for leaves its member 0, which
// gathers all branches or all sellers in one scope. The comparison orders the maps by branch, then
// seller.
struct Escopo {
    int filial = 0, vendedor = 0;
    auto operator<=>(const Escopo &) const = default;
};

// Slot 0 is January. The braces start every month at zero, so a month without sales prints as 0.
struct Figuras {
    Meses valor{}, qtd{};
};

// Gives the orders that pass the filters, by order code. Conditions and values are appended
// together, because the values are bound in the order of the question marks.
QHash<int, PedidoCesta> lePedidos(db::Database &db, const PRC_ERP_ANALISECESTAITENS_Args &a)
{
    // A column name cannot be bound as a value, so it is joined into the text; it is one of these
    // two literals.
    const QString data = a.PTIPO_DATA == 1 ? u"DT_ENTREGA"_s : u"DATA"_s;
    // The end of the period is exclusive, and COALESCE keeps orders with a null situation, which a
    // bare comparison with 'C' would drop.
    QString sql = u"SELECT COD_PED, COD_DIV, COD_VEND, "_s + data +
                  u" FROM PV_PEDIDO WHERE COD_EMP = ? AND "_s + data + u" >= ? AND "_s + data +
                  u" < ? AND COALESCE(SITUACAO, '') <> 'C'"_s;
    const LimitesPeriodo l = Limites(a.PDT_INI, a.PDT_FIM);
    QVariantList values{a.PCOD_EMP, l.inicio, l.fimAberto};
    if (a.PCOD_FIL != 0) {
        sql += u" AND COD_DIV = ?"_s;
        values << a.PCOD_FIL;
    }
    // Sellers and movement types follow one rule: an empty list selects nothing and returns before
    // any query, a list holding all adds no condition, and any other becomes an IN.
    for (const auto &[coluna, texto] : {std::pair(u"COD_VEND"_s, a.PCOD_VEND),
                                        std::pair(u"TIPO_MOVTO"_s, a.PTIPO_MOVTO)}) {
        const db::ListParameter lista = db::parseListParameter(texto, db::ListKind::Integers);
        if (lista.isEmpty())
            return {};
        if (!lista.holdsAll()) {
            sql += u" AND "_s + coluna + u" IN "_s + lista.sql;
            values << lista.values;
        }
    }
    // Narrows the orders to sellers whose supervisor is linked to this user in TUSUARIOS_VISSUPER.
    // It adds to the seller list above and does not replace it.
    if (a.PHAB_VIS_SUP.trimmed() == u"S"_s) {
        sql += u" AND COD_VEND IN (SELECT V.COD_VEND FROM VD_VENDEDOR V"
               " JOIN TUSUARIOS_VISSUPER S ON S.COD_EMP = V.COD_EMP"
               " AND S.COD_SUPVDA = V.COD_SUP_VDA WHERE V.COD_EMP = ? AND S.COD_USER = ?)"_s;
        values << a.PCOD_EMP << a.PCOD_USER;
    }
    QSqlQuery q = db.exec(sql, values);
    QHash<int, PedidoCesta> out;
    while (q.next())
        out.insert(q.value(0).toInt(), {q.value(1).toInt(), q.value(2).toInt(),
                                        q.value(3).toDateTime().date().month()});
    return out;
}

// Expects a query of code and name with the company as its one parameter. A code not found later
// reads as an empty name.
QHash<int, QString> nomes(db::Database &db, const QString &sql, int empresa)
{
    QSqlQuery q = db.exec(sql, {empresa});
    QHash<int, QString> out;
    while (q.next())
        out.insert(q.value(0).toInt(), q.value(1).toString());
    return out;
}

// A share in percent: 25 of 200 gives 12.5. A total of zero gives 0, so a month without sales does
// not divide by zero.
double parte(double x, double todo)
{
    return todo == 0 ? 0.0 : x / todo * 100;
}

double soma(const Meses &m)
{
    double s = 0;
    for (double v : m)
        s += v;
    return s;
}

// Builds the 34 cells in the order of the columns: 8 that identify the line, 12 figures, 12
// shares, the total and its share. The last share comes from the sums, not from averaging the
// months: 10 of 100 and 90 of 300 are 10% and 30%, but 25% in total.
QVariantList linha(int ordem, int ordem2, const Escopo &e, const QString &filial,
                   const QString &vendedor, const QString &descricao, const QString &titulo,
                   const Meses &figura, const Meses &todo)
{
    QVariantList r{ordem, ordem2, e.filial, filial, e.vendedor, vendedor, descricao, titulo};
    for (double v : figura)
        r << v;
    for (int m = 0; m < 12; ++m)
        r << parte(figura[m], todo[m]);
    r << soma(figura) << parte(soma(figura), soma(todo));
    return r;
}

} // namespace

db::RowSet PRC_ERP_ANALISECESTAITENS(db::Database &db, const PRC_ERP_ANALISECESTAITENS_Args &a)
{
    const bool porFilial = a.PQUEBRA_FILIAL == u"S"_s;
    const bool porVendedor = a.PQUEBRA_VENDEDOR == u"S"_s;
    const QHash<int, PedidoCesta> pedidos = lePedidos(db, a);
    const ItensLidos itens = LeItensDosPedidos(db, a.PCOD_EMP, pedidos.keys(), false);
    const QList<int> cesta = db::parseListParameter(a.PPRODUTOS, db::ListKind::Integers).codes();
    std::map<Escopo, std::map<int, Figuras>> porProduto;
    std::map<Escopo, Figuras> doFabricante;
    std::map<int, Meses> daFilial; // the branches' own lines
    Meses todasFiliais{};
    for (const ItemLido &i : itens.itens) {
        // An item without a product code has no manufacturer to compare, so it enters no sum.
        if (i.codigo.isNull())
            continue;
        const int produto = i.codigo.toInt();
        if (itens.produtos.value(produto).fabricante != a.PFABRICANTE)
            continue;
        const PedidoCesta p = pedidos.value(i.pedido);
        const Escopo e{porFilial ? p.filial : 0, porVendedor ? p.vendedor : 0};
        const int m = p.mes - 1;
        // The totals are added before the basket is tested, so they cover all the manufacturer's
        // products. If a basket product sold 50 and the others 150, its share is 25%, not 100%.
        doFabricante[e].valor[m] += i.vrTotal;
        doFabricante[e].qtd[m] += i.qtd.toDouble();
        // Kept by real branch whatever the breaks, and by value only; a new map entry starts with
        // zeros.
        daFilial[p.filial][m] += i.vrTotal;
        todasFiliais[m] += i.vrTotal;
        // An empty basket takes every product of the manufacturer.
        if (cesta.isEmpty() || cesta.contains(produto)) {
            Figuras &f = porProduto[e][produto];
            f.valor[m] += i.vrTotal;
            f.qtd[m] += i.qtd.toDouble();
        }
    }
    const QHash<int, QString> filiais =
        nomes(db, u"SELECT COD_DIV, RAZAO_SOCIAL FROM TDIVISAO WHERE COD_EMP = ?"_s, a.PCOD_EMP);
    const QHash<int, QString> vendedores =
        nomes(db, u"SELECT COD_VEND, NOME FROM VD_VENDEDOR WHERE COD_EMP = ?"_s, a.PCOD_EMP);
    db::RowSet rows;
    rows.columns = QStringList{u"ORDEM"_s,    u"ORDEM2"_s,   u"COD_DIV"_s,   u"FILIAL"_s,
                               u"COD_VEND"_s, u"VENDEDOR"_s, u"DESCRICAO"_s, u"TITULO"_s};
    // Gives VR_M1 to VR_M12, then PERC_M1 to PERC_M12, the order linha fills and the names the
    // drawing looks up.
    for (const char *p : {"VR_M", "PERC_M"})
        for (int m = 1; m <= 12; ++m)
            rows.columns << QString::fromLatin1(p) + QString::number(m);
    rows.columns << u"TOTAL"_s << u"PERC_TOTAL"_s;
    // With the branch break, each branch gets a line with its weight among all branches: 300 of
    // 1200 is 25%. ORDEM 0 and seller 0 mark it, and its description is written as code and name
    // so the drawing can recognise it.
    if (porFilial)
        for (const auto &[filial, meses] : daFilial) {
            const Escopo e{filial, 0};
            const QString nome = filiais.value(filial);
            rows.rows << linha(0, 1, e, nome, QString(), QString::number(filial) + u" - "_s + nome,
                               u"Total Fabricante"_s, meses, todasFiliais);
        }
    for (const auto &[e, produtos] : porProduto) {
        const Figuras &todo = doFabricante[e];
        for (const auto &[produto, f] : produtos) {
            const ProdutoLido &p = itens.produtos[produto];
            const QString descricao = p.codigoExibicao + u" - "_s + p.descricao;
            const QString filial = porFilial ? filiais.value(e.filial) : QString();
            const QString vendedor = porVendedor ? vendedores.value(e.vendedor) : QString();
            // Each product gives a value row and a quantity row, each measured against the
            // manufacturer's total of its own kind. ORDEM2 tells the drawing which number format
            // to use.
            rows.rows << linha(1, 1, e, filial, vendedor, descricao, u"Valor"_s, f.valor,
                               todo.valor);
            rows.rows << linha(2, 2, e, filial, vendedor, descricao, u"Quantidade"_s, f.qtd,
                               todo.qtd);
        }
    }
    std::stable_sort(rows.rows.begin(), rows.rows.end(), [](const QVariantList &x,
                                                            const QVariantList &y) {
        // Branch comes first because it is the outermost group of the report.
        if (x[2].toInt() != y[2].toInt())
            return x[2].toInt() < y[2].toInt();
        if (const int d = db::compareTexts(x[5].toString(), y[5].toString()); d != 0)
            return d < 0;
        // Sellers are listed by name; the code then separates two of the same name, so their rows
        // do not mix within a group.
        if (x[4].toInt() != y[4].toInt())
            return x[4].toInt() < y[4].toInt();
        // A branch's own line goes ahead of the products that share its branch and seller.
        if ((x[0].toInt() == 0) != (y[0].toInt() == 0))
            return x[0].toInt() == 0;
        // Compares what follows the first " - ", so "15 - Arroz" sorts as "Arroz" and the code
        // does not decide the order.
        if (const int d = db::compareTexts(x[6].toString().section(u" - "_s, 1),
                                           y[6].toString().section(u" - "_s, 1));
            d != 0)
            return d < 0;
        return x[0].toInt() < y[0].toInt();
    });
    return rows;
}

namespace {

// The slash is part of the text because the year is appended to it, as in "JAN/2024".
const char *const kMeses[] = {"JAN/", "FEV/", "MAR/", "ABR/", "MAI/", "JUN/",
                              "JUL/", "AGO/", "SET/", "OUT/", "NOV/", "DEZ/"};
constexpr double kRotulo = 32;   // the line titles' width
constexpr double kColuna = 18.5; // each month's and the total's width

// Left edge in millimetres: January (0) at 32, December (11) at 235.5 and the total (12) at 254.
// That last column ends at 272.5, which must stay within the printable width.
double xColuna(int c)
{
    return kRotulo + c * kColuna;
}

// Each line moves y on from where the standard header ended, and the band's height is set from it
// last, so an added line makes the header grow by itself.
void cabecalhoCesta(report::BandReport &r, const CabecalhoCestaItens &cab, double largura)
{
    report::Band &h = r.pageHeader();
    double y = report::putStandardHeader(
        h, largura, {.empresa = cab.empresa, .titulo = u":: Análise Cesta de Itens ::"_s,
                     .emissao = cab.emissao});
    const report::Font f = report::fixedFont(7);
    const QString ano = QString::number(cab.ano);
    // Cut to 80 characters so that a long list of names stays clear of the texts starting at 150
    // mm.
    h.text(0, y, u"Vendedor     : "_s + cab.vendedores.left(80), f);
    h.text(150, y, u"Período : 01/01/"_s + ano + u" à 31/12/"_s + ano, f);
    y += 3.5;
    h.text(0, y, u"Tipo de Movto: "_s + cab.tiposMovto.left(80), f);
    h.text(150, y, u"Filial  : "_s + cab.filial.left(50), f);
    y += 4.5;
    const report::Font negrito = report::fixedFont(7, true);
    for (int m = 0; m < 12; ++m)
        h.text(xColuna(m), y, QString::fromLatin1(kMeses[m]) + ano, negrito, report::Align::Right,
               kColuna);
    h.text(xColuna(12), y, u"TOTAL/"_s + ano, negrito, report::Align::Right, kColuna);
    y += 4;
    h.line(0, y, largura, y);
    h.height(y + 1);
}

} // namespace

// Expects the rows as PRC_ERP_ANALISECESTAITENS sorts them, with the break flags in cab matching
// those of the query.
report::Document DesenhaAnaliseCestaItens(const db::RowSet &rows, const CabecalhoCestaItens &cab)
{
    report::BandReport r(report::PageSetup::a4(report::Orientation::Landscape));
    const double largura = r.setup().widthMm - r.setup().leftMm - r.setup().rightMm;
    cabecalhoCesta(r, cab, largura);
    const report::Font f = report::fixedFont(7);
    const report::Font negrito = report::fixedFont(7, true);
    // The group exists even without a branch break: COD_DIV is then 0 on every row, which makes a
    // single group, and no header is set up for it. The seller group below works the same way.
    r.setGroup(u"COD_DIV"_s).newPagePerGroup = true;
    if (cab.quebraFilial)
        r.groupHeader().height(5).text(0, 1, u"Filial:"_s, negrito).field(14, 1, 120, u"ROTULO_FILIAL"_s, {}, report::Align::Left, negrito);
    report::GroupLevel &vend = r.addGroup(u"COD_VEND"_s);
    vend.grouping.newPagePerGroup = true;
    if (cab.quebraVendedor)
        vend.header.height(5).text(0, 1, u"Vendedor:"_s, negrito).field(18, 1, 120, u"ROTULO_VENDEDOR"_s, {}, report::Align::Left, negrito);
    report::GroupLevel &desc = r.addGroup(u"DESCRICAO"_s);
    // Holds a product's value and quantity rows on the same page as their heading.
    desc.grouping.keepTogether = true;
    desc.header.height(4)
        .shadeByField(0, 0, largura, 4, u"DESCRICAO"_s)
        .field(1, 0.5, 150, u"DESCRICAO"_s, {}, report::Align::Left, negrito);
    // The branch's own lines carry no description header.
    desc.header.beforePrint([](report::Band &b, const report::Row &row) {
        // Matches because the branch line's description and ROTULO_FILIAL are both written as
        // code, " - " and name; changing the separator in one place would bring the heading back.
        if (row.value(u"DESCRICAO"_s).toString() == row.value(u"ROTULO_FILIAL"_s).toString()) {
            b.height(0);
            for (report::BandItem &i : b.elements())
                i.visible = false;
        }
    });
    report::Band &d = r.detail();
    d.height(7.5).shadeByField(0, 0, largura, 7.5, u"DESCRICAO"_s);
    d.field(1, 0.3, kRotulo - 1, u"TITULO"_s, {}, report::Align::Left, f);
    d.text(1, 3.8, u"Representatividade%"_s, f);
    // Twelve months plus the total, each with its figure above and its share below. The names v0
    // to v12 let the hook further down find the figures again.
    for (int c = 0; c < 13; ++c) {
        const QString n = c < 12 ? QString::number(c + 1) : QString();
        d.field(xColuna(c), 0.3, kColuna, c < 12 ? u"VR_M"_s + n : u"TOTAL"_s, {},
                report::Align::Right, f)
            .named(u"v"_s + QString::number(c));
        d.field(xColuna(c), 3.8, kColuna, c < 12 ? u"PERC_M"_s + n : u"PERC_TOTAL"_s,
                u"#,0.0000;-#,0.0000"_s, report::Align::Right, f);
    }
    // Quantities keep three decimals whatever the money format.
    const QString valor = cab.semCentavos ? u"#,0;-#,0"_s : u"#,0.00;-#,0.00"_s;
    // The mask is set on every row, since the same band prints values and quantities in turn and
    // would otherwise keep the format of the row before.
    d.beforePrint([valor](report::Band &b, const report::Row &row) {
        const QString mascara = row.value(u"ORDEM2"_s).toInt() == 2 ? u"#,0.000;-#,0.000"_s : valor;
        for (int c = 0; c < 13; ++c)
            b.item(u"v"_s + QString::number(c))->mask = mascara;
    });
    report::ReportRun run(r);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        report::Row row;
        for (qsizetype c = 0; c < rows.columns.size(); ++c)
            row.insert(rows.columns[c], rows.rows[i][c]);
        // The two labels are not columns of the query; they are added here for the group headers
        // to print, and the branch one also for the comparison above.
        row.insert(u"ROTULO_FILIAL"_s, row.value(u"COD_DIV"_s).toString() + u" - "_s +
                                           row.value(u"FILIAL"_s).toString());
        row.insert(u"ROTULO_VENDEDOR"_s, row.value(u"COD_VEND"_s).toString() + u"-"_s +
                                             row.value(u"VENDEDOR"_s).toString());
        run.addRow(row);
    }
    return run.finish();
}

} // namespace tarvo::reports
