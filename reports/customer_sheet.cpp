/*
 * Turns a customer's purchases of a period into row sets and lays them out, either as text for
 * continuous forms or as drawn pages. Each row-set function calls leCompras once and then works in
 * memory: produtosEmOrdem fixes the product order and porProduto groups the purchases in it.
 * ImprimeFichaClienteII joins two of these results, the product list and the latest purchases, by
 * product code. DesenhaFichaClienteII takes the full list of purchases and starts a group where
 * the code changes, so it needs the rows in the order they were built.
 */
#include "reports/customer_sheet.h"

#include "framework/core/fixed_width.h"
#include "framework/core/format_float.h"
#include "framework/db/database.h"
#include "framework/db/text_collation.h"
#include "reports/order_items_read.h"
#include "reports/report_forms.h"
#include "reports/report_sheet.h"

#include <QHash>
#include <QSqlQuery>

#include <algorithm>
#include <tuple>
#include <vector>

namespace tarvo::reports {

using namespace Qt::StringLiterals;

namespace {

struct CompraLida {
    std::size_t item = 0; // in itens.itens
    QDateTime data;       // its order's
};

// `compras` holds positions in `itens.itens`, so the two stay together and the items must not be
// sorted or removed once `compras` is filled.
struct ComprasDoCliente {
    ItensLidos itens;
    std::vector<CompraLida> compras; // the counted items naming a product code
    // Three entries even for a customer not found, then all NULL, so callers index 0 to 2 without
    // a check.
    QVariantList cliente;            // CLIENTE, TELEFONES, DESC_CPG
};

// The customer's orders of the period along its index, then their items and products by keyed
// lists, and the customer: a fixed number of reads whatever the number of products.
ComprasDoCliente leCompras(db::Database &db, const SP_ERP_PRODUTOS_FICHA_DO_CLIENTE_II_Args &a)
{
    // Only "S" brings the cancelled ones in; an empty or other text leaves them out. The same flag
    // filters the orders here and is handed on for the items.
    const bool cancelados = a.PCONS_CANCELADO == u"S"_s;
    const LimitesPeriodo l = Limites(a.PDT_INICIAL, a.PDT_FINAL);
    QString sql = u"SELECT COD_PED, DATA FROM PV_PEDIDO WHERE COD_EMP = ? AND COD_CLI = ?"
                  " AND DATA >= ? AND DATA < ?"_s;
    // Without COALESCE a NULL SITUACAO would make the comparison NULL and drop an order that is
    // not cancelled.
    if (!cancelados)
        sql += u" AND COALESCE(SITUACAO, '') <> 'C'"_s;
    QSqlQuery q = db.exec(sql, {a.PCOD_EMP, a.PCOD_CLI, l.inicio, l.fimAberto});
    QHash<int, QDateTime> datas;
    QList<int> pedidos;
    while (q.next()) {
        pedidos << q.value(0).toInt();
        datas.insert(q.value(0).toInt(), q.value(1).toDateTime());
    }
    ComprasDoCliente c;
    c.itens = LeItensDosPedidos(db, a.PCOD_EMP, pedidos, cancelados);
    // An item without a product code stays in `itens` but gets no entry in `compras`, so it
    // reaches none of the results.
    for (std::size_t i = 0; i < c.itens.itens.size(); ++i)
        if (!c.itens.itens[i].codigo.isNull())
            c.compras.push_back({i, datas.value(c.itens.itens[i].pedido)});
    // The left join keeps a customer whose payment condition is not found, and COALESCE keeps the
    // code when the corporate name is NULL, since joining text with NULL gives NULL.
    QSqlQuery cli =
        db.exec(u"SELECT CAST(C.COD_CLI AS VARCHAR(10)) || ' - ' || COALESCE(C.RAZAO_SOCIAL, ''),"
                " C.TELEFONES, CP.DESCRICAO FROM TCLIENTES C"
                " LEFT JOIN TCPG CP ON CP.COD_EMP = C.COD_EMP AND CP.COD_PAGTO = C.CPG"
                " WHERE C.COD_EMP = ? AND C.COD_CLI = ?"_s,
                {a.PCOD_EMP, a.PCOD_CLI});
    c.cliente = cli.next() ? QVariantList{cli.value(0), cli.value(1), cli.value(2)}
                           : QVariantList{QVariant(), QVariant(), QVariant()};
    return c;
}

const ItemLido &itemDe(const ComprasDoCliente &c, const CompraLida &compra)
{
    return c.itens.itens[compra.item];
}

QString descricaoDe(const ComprasDoCliente &c, int codigo)
{
    return c.itens.produtos.value(codigo).descricao;
}

// The print order: by description, then code.
QList<int> produtosEmOrdem(const ComprasDoCliente &c)
{
    QList<int> codigos;
    for (const CompraLida &compra : c.compras)
        if (!codigos.contains(itemDe(c, compra).codigo.toInt()))
            codigos << itemDe(c, compra).codigo.toInt();
    // Two products may share a description; the code then decides, so separate calls over the same
    // data give the same order.
    std::sort(codigos.begin(), codigos.end(), [&](int x, int y) {
        const int d = db::compareTexts(descricaoDe(c, x), descricaoDe(c, y));
        return d != 0 ? d < 0 : x < y;
    });
    return codigos;
}

// Newest first: the order's date, then order and item.
bool maisRecente(const ComprasDoCliente &c, const CompraLida &x, const CompraLida &y)
{
    // Order and item break ties between equal dates: of order 120 items 1 and 2 and order 119 item
    // 5, all dated alike, 120/2 comes first, then 120/1, then 119/5. The strict `>` is needed, as
    // std::sort requires false for two equal purchases.
    const ItemLido &a = itemDe(c, x);
    const ItemLido &b = itemDe(c, y);
    return std::tuple(x.data, a.pedido, a.item) > std::tuple(y.data, b.pedido, b.item);
}

// Each product's purchases, newest first, in the print order.
std::vector<std::vector<CompraLida>> porProduto(const ComprasDoCliente &c)
{
    // Group n belongs to product n of `ordem`. Both come from the same `compras`, so indexOf finds
    // each code and no group stays empty; SP_ERP_FICHA_DO_CLIENTE_II relies on that when it takes
    // front().
    const QList<int> ordem = produtosEmOrdem(c);
    std::vector<std::vector<CompraLida>> grupos(ordem.size());
    for (const CompraLida &compra : c.compras)
        grupos[ordem.indexOf(itemDe(c, compra).codigo.toInt())].push_back(compra);
    for (auto &g : grupos)
        std::sort(g.begin(), g.end(),
                  [&](const CompraLida &x, const CompraLida &y) { return maisRecente(c, x, y); });
    return grupos;
}

} // namespace

db::RowSet SP_ERP_PRODUTOS_FICHA_DO_CLIENTE_II(db::Database &db,
                                               const SP_ERP_PRODUTOS_FICHA_DO_CLIENTE_II_Args &a)
{
    db::RowSet rows;
    rows.columns = QStringList{u"COD_PROD"_s};
    for (int codigo : produtosEmOrdem(leCompras(db, a)))
        rows.rows << QVariantList{codigo};
    return rows;
}

db::RowSet SP_ERP_FICHA_DO_CLIENTE_II(db::Database &db, const SP_ERP_FICHA_DO_CLIENTE_II_Args &a)
{
    // The fields are filled by position, company before customer; both are int, so a swap would
    // still compile and read another customer.
    const ComprasDoCliente c =
        leCompras(db, {a.PCOD_EMP, a.PCOD_CLI, a.PDT_INICIAL, a.PDT_FINAL, a.PCONS_CANCELADO});
    db::RowSet rows;
    rows.columns =
        QStringList{u"COD_PED"_s,   u"COD_PROD"_s, u"DESCRICAO"_s, u"DATA"_s,      u"QTD"_s,
                    u"FATOR_QTD"_s, u"VR_UNIT"_s,  u"CLIENTE"_s,   u"TELEFONES"_s, u"DESC_CPG"_s};
    for (const auto &grupo : porProduto(c)) {
        const ItemLido &i = itemDe(c, grupo.front());
        if (a.PCOD_PROD != 0 && i.codigo.toInt() != a.PCOD_PROD)
            continue;
        const QVariant descricao = c.itens.produtos.contains(i.codigo.toInt())
                                       ? QVariant(descricaoDe(c, i.codigo.toInt()))
                                       : QVariant();
        rows.rows << QVariantList{i.pedido,     i.codProd,   descricao, grupo.front().data,
                                  i.qtd,        i.fatorQtd,  i.vrUnit,  c.cliente[0],
                                  c.cliente[1], c.cliente[2]};
    }
    return rows;
}

db::RowSet
SP_ERP_CONS_FICHA_CLIENTE_II_VISUALIZA(db::Database &db,
                                       const SP_ERP_CONS_FICHA_CLIENTE_II_VISUALIZA_Args &a)
{
    const ComprasDoCliente c = leCompras(db, a);
    db::RowSet rows;
    rows.columns =
        QStringList{u"COD_PROD"_s, u"DESC_PROD"_s, u"DATA"_s,     u"QTD"_s,       u"FATOR_QTD"_s,
                    u"VR_UNIT"_s,  u"CLIENTE"_s,   u"TELEFONE"_s, u"COND_PAGTO"_s};
    for (const auto &grupo : porProduto(c))
        for (const CompraLida &compra : grupo) {
            const ItemLido &i = itemDe(c, compra);
            rows.rows << QVariantList{i.codigo,     descricaoDe(c, i.codigo.toInt()),
                                      compra.data,  i.qtd,
                                      i.fatorQtd,   i.vrUnit,
                                      c.cliente[0], c.cliente[1],
                                      c.cliente[2]};
        }
    return rows;
}

namespace {

// Control characters that take no part in the 131 columns of the layout. Each product line opens
// and closes its own stretch; the heading opens on its first line and closes on its last.
const QChar kCondensado(15);
const QChar kNormal(18);

// `texto` written over `linha` from the 1-based column.
void escreveEm(QString &linha, int coluna, const QString &texto)
{
    // Overwrites without moving what follows: PEDIDO at column 117 fills indexes 116 to 121 of the
    // 131. The line must already be filled with blanks that far, because replace does nothing past
    // the end.
    linha.replace(coluna - 1, texto.size(), texto);
}

QString numeroFicha(const QVariant &v, int largura)
{
    return CompletaEspacos(formatFloat(u"#,##0.00"_s, v.toDouble()), largura, u"E"_s);
}

void cabecalhoFolha(report::TextPrint &p, const db::RowSet &u, qsizetype i, const QString &ini,
                    const QString &fim)
{
    const auto v = [&](const char *c) { return u.value(i, QString::fromLatin1(c)); };
    p.line(kCondensado + u":: ERP TARVO :: FICHA DO CLIENTE II"_s);
    p.line(u"CLIENTE     : "_s + CompletaEspacos(v("CLIENTE"), 66, u"D"_s));
    p.line(u"TELEFONES   : "_s + CompletaEspacos(v("TELEFONES"), 66, u"D"_s));
    p.line(u"COND. PAGTO : "_s + CompletaEspacos(v("DESC_CPG"), 35, u"D"_s) + u"PERIODO : "_s +
           ini + u" à "_s + fim);
    p.line(QString(131, u'-'));
    QString titulo(131, u' ');
    escreveEm(titulo, 75, u"ULTIMAS COMPRAS"_s);
    escreveEm(titulo, 117, u"PEDIDO"_s);
    p.line(titulo);
    QString colunas(131, u' ');
    const std::pair<int, QString> nomes[] = {
        {1, u"PRODUTO"_s}, {71, u"|"_s},  {75, u"DATA"_s},    {84, u"QTDADE"_s}, {93, u"PECAS"_s},
        {100, u"VALOR"_s}, {107, u"|"_s}, {109, u"QTDADE"_s}, {120, u"PESO"_s},  {125, u"VALOR"_s}};
    for (const auto &[coluna, texto] : nomes)
        escreveEm(colunas, coluna, texto);
    p.line(colunas);
    p.line(u"------- "_s + QString(61, u'-') +
           u" | -------- ---------- ----- ------- | ---------- ---- -------"_s + kNormal);
}

QString linhaProduto(const db::RowSet &u, qsizetype i)
{
    const auto v = [&](const char *c) { return u.value(i, QString::fromLatin1(c)); };
    // The widths add up to the columns of the heading: 6 + 1 + 62 takes 69 places, so the bar
    // falls on column 71, the date on 73 to 80, QTD up to 91, FATOR_QTD on 93 to 97, VR_UNIT up to
    // 105 and the second bar on 107. Change a width here and the positions and dashes in
    // cabecalhoFolha must follow.
    return kCondensado + CompletaEspacos(v("COD_PROD"), 6, u"D"_s) + u" "_s +
           CompletaEspacos(v("DESCRICAO"), 62, u"D"_s) + u" | "_s +
           CompletaEspacos(v("DATA").toDateTime().toString(u"dd/MM/yy"_s), 8, u"D"_s) + u" "_s +
           numeroFicha(v("QTD"), 10) + u" "_s + numeroFicha(v("FATOR_QTD"), 5) + u" "_s +
           numeroFicha(v("VR_UNIT"), 7) + u" | __________ ____ _______ "_s + kNormal;
}

} // namespace

report::TextPrint ImprimeFichaClienteII(const db::RowSet &produtos, const db::RowSet &ultimas,
                                        const QString &dataInicial, const QString &dataFinal)
{
    QHash<int, qsizetype> linhaDe;
    const qsizetype codigo = ultimas.requireColumn(u"COD_PROD"_s);
    for (qsizetype i = 0; i < ultimas.size(); ++i)
        linhaDe.insert(ultimas.rows[i].value(codigo).toInt(), i);
    report::TextPrint p;
    // Continuous forms: each page ends with its filler lines, not a form feed.
    p.setFormFeed(false);
    // Products left from the current page on: 30 products, all with a row in `ultimas`, start at
    // 30 and drop to 8 after the first page, so the filler is printed when `contador` reaches 8.
    qsizetype restantes = produtos.size();
    int contador = 0;
    bool topo = true;
    for (qsizetype n = 0; n < produtos.size(); ++n) {
        const auto achada = linhaDe.constFind(produtos.value(n, u"COD_PROD"_s).toInt());
        if (achada == linhaDe.constEnd())
            continue;
        // The heading waits for a product to print, so a full last page is not followed by a page
        // with a heading alone, and an empty list prints nothing.
        if (topo) {
            cabecalhoFolha(p, ultimas, *achada, dataInicial, dataFinal);
            p.line(linhaProduto(ultimas, *achada));
            contador = 1;
            topo = false;
        } else {
            p.line(linhaProduto(ultimas, *achada));
            ++contador;
        }
        // Fills a short last page to the length of a full one: 5 products give 8 heading lines + 5
        // + 18 blanks + 2 = 33, the same as 8 + 22 + 3 for a page with more to follow. With no
        // form feed, the paper position depends on these counts.
        if (contador == restantes) {
            for (int c = contador; c <= kProdutosPorFolha; ++c)
                p.line(u" "_s);
            p.line(u" "_s);
            p.line(u" "_s);
        }
        if (contador == kProdutosPorFolha) {
            for (int c = 0; c < 3; ++c)
                p.line(u" "_s);
            restantes -= kProdutosPorFolha;
            topo = true;
        }
    }
    return p;
}

namespace {

void cabecalhoVisualiza(FolhaRelatorio &f, const db::RowSet &rows, qsizetype i, const QString &ini,
                        const QString &fim, const QDateTime &emissao)
{
    f.canvas.newPage();
    f.y = 8;
    f.texto(10, u":: ERP - Tarvo ::"_s);
    f.direita(287, 60, u"Emissão : "_s + emissao.toString(u"dd/MM/yyyy hh:mm"_s));
    f.y += 5;
    f.negrito(110, u":: FICHA DO CLIENTE II ::"_s);
    f.direita(287, 40, u"Página : "_s + QString::number(f.canvas.pageNumber()));
    f.y += 6;
    f.texto(10, u"CLIENTE      : "_s + rows.value(i, u"CLIENTE"_s).toString());
    f.y += 4;
    f.texto(10, u"TELEFONES    : "_s + rows.value(i, u"TELEFONE"_s).toString());
    f.y += 4;
    f.texto(10, u"COND. PAGTO. : "_s + rows.value(i, u"COND_PAGTO"_s).toString());
    f.texto(150, u"PERIODO : "_s + ini + u" A "_s + fim);
    f.canvas.line(10, f.y + 4, 287, f.y + 4);
    f.y += 6;
    f.texto(150, u"ULTIMAS COMPRAS"_s);
    f.texto(240, u"PEDIDO"_s);
    f.y += 4;
    const std::pair<double, QString> titulos[] = {
        {10, u"PRODUTO"_s},    {150, u"DATA"_s},   {170, u"QTDADE"_s}, {190, u"PECAS"_s},
        {205, u"VR. UNIT."_s}, {230, u"QTDADE"_s}, {250, u"PESO"_s},   {265, u"VALOR"_s}};
    for (const auto &[x, t] : titulos)
        f.texto(x, t);
    f.canvas.line(10, f.y + 4, 287, f.y + 4);
    f.y += 6;
}

} // namespace

report::Document DesenhaFichaClienteII(const db::RowSet &rows, const QString &dataInicial,
                                       const QString &dataFinal, const QDateTime &emissao)
{
    FolhaRelatorio f(report::Orientation::Landscape, 7);
    cabecalhoVisualiza(f, rows, 0, dataInicial, dataFinal, emissao);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QVariant produto = rows.value(i, u"COD_PROD"_s);
        if (i > 0 && produto != rows.value(i - 1, u"COD_PROD"_s)) {
            // A product's purchases kept together on a page.
            qsizetype fim = i;
            // Counts the purchases ahead, at 4 units a row. At y 150, 12 rows end at 150 + 48 + 2
            // = 200 and stay; 13 give 204 and go to a new page. A product too long for one page
            // also starts on a new one and is then broken by the check on 196.
            while (fim < rows.size() && rows.value(fim, u"COD_PROD"_s) == produto)
                ++fim;
            if (f.y + 4.0 * double(fim - i) + 2 > 200)
                cabecalhoVisualiza(f, rows, i, dataInicial, dataFinal, emissao);
            else
                f.canvas.line(10, f.y - 1, 287, f.y - 1);
        } else if (f.y > 196) {
            cabecalhoVisualiza(f, rows, i, dataInicial, dataFinal, emissao);
        }
        const auto v = [&](const char *c) { return rows.value(i, QString::fromLatin1(c)); };
        f.texto(10, v("COD_PROD").toString());
        f.texto(25, v("DESC_PROD").toString());
        f.texto(150, DiaRelatorio(v("DATA")));
        f.direita(185, 20, formatFloat(u"#,##0.00"_s, v("QTD").toDouble()));
        f.direita(200, 15, formatFloat(u"#,##0.00"_s, v("FATOR_QTD").toDouble()));
        f.direita(222, 20, formatFloat(u"#,##0.00"_s, v("VR_UNIT").toDouble()));
        f.y += 4;
    }
    return f.canvas.takeDocument();
}

} // namespace tarvo::reports
