/*
 * Counts sales and distinct customers per product, type, group and manufacturer in memory, from
 * orders, items and registers read in separate queries, and draws the result as a page report.
 * Both query routines go through vendas(), so the rows and the overall customer total rest on the
 * same items. The customer sets are complete before the first row is built, because each row
 * carries the finished counts of its levels. The drawing finds where a level begins and ends by
 * comparing neighbouring rows, so it needs the order the sort gives, and it takes the overall
 * customer count from its caller.
 */
#include "reports/product_positivation.h"

#include "framework/core/format_float.h"
#include "framework/db/database.h"
#include "framework/db/list_parameter.h"
#include "framework/db/text_collation.h"
#include "reports/order_items_read.h"
#include "reports/report_forms.h"
#include "reports/report_sheet.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>

#include <algorithm>
#include <map>

namespace tarvo::reports {

using namespace Qt::StringLiterals;

namespace {

// A NULL manufacturer, group or type is read as 0, so such products share level 0, whose name is
// empty unless the register holds a code 0.
struct ProdutoPositivado {
    QString exibe, descricao, aux;
    int fabricante = 0, grupo = 0, tipo = 0;
};

// The seller is the one on the order, not one taken from the customer's register.
struct PedidoContado {
    int cliente = 0;
    int vendedor = 0;
};

// Adds "AND <coluna> IN (?,…)" for a list that does not hold the item for all.
void filtraLista(QString &sql, QVariantList &values, const QString &coluna, const QString &texto)
{
    const db::ListParameter lista = db::parseListParameter(texto, db::ListKind::Integers);
    if (lista.holdsAll())
        return;
    // The condition and its values are appended together, so placeholders and bound values stay in
    // step. coluna enters the text as it is and has to be a column name written in the code.
    sql += u" AND "_s + coluna + u" IN "_s + lista.sql;
    values << lista.values;
}

// The counted orders along the date index, with their customer and seller.
QHash<int, PedidoContado> lePedidos(db::Database &db, const PRC_ERP_POSITIVACAOPRODUTO_Args &a)
{
    // Any PTIPO_DATA other than 1 reads by the order date. A column name cannot be bound, so it is
    // picked from two literals.
    const QString data = a.PTIPO_DATA == 1 ? u"DT_ENTREGA"_s : u"DATA"_s;
    // COALESCE keeps the orders whose SITUACAO is NULL; a bare <> would compare to unknown and
    // drop them.
    QString sql = u"SELECT COD_PED, COD_CLI, COD_VEND FROM PV_PEDIDO WHERE COD_EMP = ? AND "_s +
                  data + u" >= ? AND "_s + data + u" < ? AND COALESCE(SITUACAO, '') <> 'C'"_s;
    // The end is compared with <, so an order stamped exactly at fimAberto is already outside the
    // period.
    const LimitesPeriodo l = Limites(a.PDT_INI, a.PDT_FIM);
    QVariantList values{a.PCOD_EMP, l.inicio, l.fimAberto};
    filtraLista(sql, values, u"COD_DIV"_s, a.PCOD_DIV);
    filtraLista(sql, values, u"COD_VEND"_s, a.PCOD_VEND);
    // This narrows the seller list further: a seller must pass both conditions. IN rather than a
    // join keeps an order single even if its seller matches several supervisor rows. The two
    // values are bound last because their placeholders come last.
    if (a.PHAB_VIS_SUP.trimmed() == u"S"_s) {
        sql += u" AND COD_VEND IN (SELECT V.COD_VEND FROM VD_VENDEDOR V"
               " JOIN TUSUARIOS_VISSUPER S ON S.COD_EMP = V.COD_EMP"
               " AND S.COD_SUPVDA = V.COD_SUP_VDA WHERE V.COD_EMP = ? AND S.COD_USER = ?)"_s;
        values << a.PCOD_EMP << a.PCOD_USER;
    }
    QSqlQuery q = db.exec(sql, values);
    QHash<int, PedidoContado> pedidos;
    while (q.next())
        pedidos.insert(q.value(0).toInt(), {q.value(1).toInt(), q.value(2).toInt()});
    return pedidos;
}

// The company's names of one small register, by code.
QHash<int, QString> nomes(db::Database &db, const QString &sql, int empresa)
{
    // The query must select the code first and the name second and hold one placeholder, the
    // company.
    QSqlQuery q = db.exec(sql, {empresa});
    QHash<int, QString> out;
    while (q.next())
        out.insert(q.value(0).toInt(), q.value(1).toString());
    return out;
}

// The listed manufacturers' products of the company, read once for the result.
QHash<int, ProdutoPositivado> leProdutos(db::Database &db, int empresa, const QString &fabricantes)
{
    QString sql = u"SELECT COD_PROD, FN_CODIGO_PRODUTO(COD_EMP, COD_PROD), DESCRICAO, COD_AUX,"
                  " FABRICANTE, GRUPO, COD_TIPO FROM CE_PRODUTOS WHERE COD_EMP = ?"_s;
    QVariantList values{empresa};
    filtraLista(sql, values, u"FABRICANTE"_s, fabricantes);
    // The reads below go by position, 0 to 6 in the order of the SELECT, so a column added in the
    // middle shifts them.
    QSqlQuery q = db.exec(sql, values);
    QHash<int, ProdutoPositivado> out;
    while (q.next())
        out.insert(q.value(0).toInt(),
                   {q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                    q.value(4).toInt(), q.value(5).toInt(), q.value(6).toInt()});
    return out;
}

// One sold item, not yet summed: the same product twice in an order gives two of these.
struct Venda {
    int produto = 0, vendedor = 0, cliente = 0;
    double qtd = 0, valor = 0;
};

// Joins items to their orders and products in memory. The manufacturer filter takes effect here,
// through the products passed in, since the order query knows nothing of products.
std::vector<Venda> vendas(db::Database &db, const PRC_ERP_POSITIVACAOPRODUTO_Args &a,
                          const QHash<int, ProdutoPositivado> &produtos)
{
    const QHash<int, PedidoContado> pedidos = lePedidos(db, a);
    const ItensLidos itens = LeItensDosPedidos(db, a.PCOD_EMP, pedidos.keys(), false);
    std::vector<Venda> out;
    for (const ItemLido &i : itens.itens) {
        // A NULL code would turn into product 0 under toInt(), so it is dropped first. The second
        // test guarantees that each product returned has an entry in produtos, which the callers
        // rely on.
        if (i.codigo.isNull() || !produtos.contains(i.codigo.toInt()))
            continue;
        const PedidoContado p = pedidos.value(i.pedido);
        out.push_back({i.codigo.toInt(), p.vendedor, p.cliente, i.qtd.toDouble(), i.vrTotal});
    }
    return out;
}

} // namespace

db::RowSet PRC_ERP_POSITIVACAOPRODUTO(db::Database &db, const PRC_ERP_POSITIVACAOPRODUTO_Args &a)
{
    const QHash<int, ProdutoPositivado> produtos = leProdutos(db, a.PCOD_EMP, a.PCOD_FABRIC);
    const std::vector<Venda> vs = vendas(db, a, produtos);
    // Distinct customers per level over the whole result.
    QHash<int, QSet<int>> porProduto, porTipo, porGrupo, porFabricante;
    // Keyed by the seller's code, so two sellers of one name keep separate rows.
    std::map<std::pair<int, int>, std::pair<double, double>> somas; // (product, seller)
    for (const Venda &v : vs) {
        // The hash is const, so [] returns a copy and inserts nothing; the reference keeps that
        // copy alive for this turn of the loop.
        const ProdutoPositivado &p = produtos[v.produto];
        // Sets, because the counts of one level cannot be added to give the next. If customers 1
        // and 2 bought one product and 2 and 3 another of the same type, CP is 2 for each product
        // and CT is 3, not 4. The keys are bare codes, so a type found under two manufacturers has
        // one count, shown under both.
        porProduto[v.produto].insert(v.cliente);
        porTipo[p.tipo].insert(v.cliente);
        porGrupo[p.grupo].insert(v.cliente);
        porFabricante[p.fabricante].insert(v.cliente);
        // The first access creates the pair with both sums at 0.
        auto &s = somas[{v.produto, v.vendedor}];
        s.first += v.qtd;
        s.second += v.valor;
    }
    const QHash<int, QString> vendedores =
        nomes(db, u"SELECT COD_VEND, NOME FROM VD_VENDEDOR WHERE COD_EMP = ?"_s, a.PCOD_EMP);
    const QHash<int, QString> fabricantes = nomes(
        db, u"SELECT COD_FABRIC, DESCRICAO FROM CE_FABRICANTE WHERE COD_EMP = ?"_s, a.PCOD_EMP);
    const QHash<int, QString> grupos =
        nomes(db, u"SELECT COD_GRUPO, DESCRICAO FROM CE_GRUPOS WHERE COD_EMP = ?"_s, a.PCOD_EMP);
    const QHash<int, QString> tipos =
        nomes(db, u"SELECT COD_TIPO, DESCRICAO FROM CE_TIPOS WHERE COD_EMP = ?"_s, a.PCOD_EMP);
    db::RowSet rows;
    // The order matters: linha fills the values by position and the sort below addresses them by
    // index.
    rows.columns = QStringList{u"VEND"_s, u"CODP"_s, u"COD_PROD_EXIBE"_s, u"PROD"_s, u"CODF"_s,
                               u"FAB"_s,  u"CODM"_s, u"MERC"_s,           u"CODT"_s, u"TIP"_s,
                               u"AUX"_s,  u"QTD"_s,  u"VR"_s,             u"CP"_s,   u"CT"_s,
                               u"CM"_s,   u"CF"_s};
    // A product without a sale gets CP 0 but still carries the counts of its type, group and
    // manufacturer. The drawing reads a level's count from the last row of that level, whichever
    // product that is.
    const auto linha = [&](int produto, const QString &vendedor, double qtd, double valor) {
        const ProdutoPositivado &p = produtos[produto];
        rows.rows << QVariantList{vendedor,
                                  produto,
                                  p.exibe,
                                  p.descricao,
                                  p.fabricante,
                                  fabricantes.value(p.fabricante),
                                  p.grupo,
                                  grupos.value(p.grupo),
                                  p.tipo,
                                  tipos.value(p.tipo),
                                  p.aux,
                                  qtd,
                                  valor,
                                  int(porProduto.value(produto).size()),
                                  int(porTipo.value(p.tipo).size()),
                                  int(porGrupo.value(p.grupo).size()),
                                  int(porFabricante.value(p.fabricante).size())};
    };
    for (const auto &[chave, s] : somas)
        linha(chave.first, vendedores.value(chave.second), s.first, s.second);
    // Tests the customer sets, not the sums, so a product whose quantities add up to 0 is not
    // listed a second time as unsold.
    if (a.PTODOS == 0)
        for (auto it = produtos.cbegin(); it != produtos.cend(); ++it)
            if (!porProduto.contains(it.key()))
                linha(it.key(), QString(), 0, 0);
    std::sort(rows.rows.begin(), rows.rows.end(), [](const QVariantList &x, const QVariantList &y) {
        // Each level by name, then code, so two of one name never interleave.
        const std::pair<int, int> niveis[] = {{5, 4}, {7, 6}, {9, 8}, {3, 1}, {0, 0}};
        for (const auto &[nome, codigo] : niveis) {
            const int d = db::compareTexts(x[nome].toString(), y[nome].toString());
            if (d != 0)
                return d < 0;
            if (x[codigo].toInt() != y[codigo].toInt())
                return x[codigo].toInt() < y[codigo].toInt();
        }
        // Reached when all levels tie. Equal rows must give false both ways, as std::sort requires
        // a strict order.
        return false;
    });
    return rows;
}

// Collects the customers of all items into one set, since one who bought from two manufacturers is
// in both CF counts and adding those would count it twice. PTODOS has no effect here: unsold
// products bring no customer.
db::RowSet PRC_ERP_POSITIVACAOPRODTOTAL(db::Database &db,
                                        const PRC_ERP_POSITIVACAOPRODUTO_Args &a)
{
    QSet<int> clientes;
    for (const Venda &v : vendas(db, a, leProdutos(db, a.PCOD_EMP, a.PCOD_FABRIC)))
        clientes.insert(v.cliente);
    db::RowSet rows;
    rows.columns = QStringList{u"TOT_CLIENTES"_s};
    // The row is there even without a sale, with 0.
    rows.rows << QVariantList{int(clientes.size())};
    return rows;
}

namespace {

const QString kValorPositivacao = QStringLiteral("#,##0.00");

// Running sums of an open level. Customers are left out because their counts come ready in the
// rows.
struct SomaNivel {
    double qtd = 0, valor = 0;
};

void cabecalhoPositivacaoProduto(FolhaRelatorio &f, const CabecalhoPositivacaoProduto &cab)
{
    f.canvas.newPage();
    f.y = 10;
    f.texto(10, u":: ERP - Tarvo ::"_s);
    f.direita(200, 60, u"Emissão : "_s + cab.emissao.toString(u"dd/MM/yyyy hh:mm"_s));
    f.y += 5;
    f.negrito(60, u"Positivação de Vendas por Produto"_s);
    f.direita(200, 40, u"Página : "_s + QString::number(f.canvas.pageNumber()));
    f.y += 6;
    // Cut so that a long seller list stays on its line.
    f.texto(10, u"Vendedor   : "_s + cab.vendedores.left(100));
    f.y += 4;
    f.texto(10, u"Filial     : "_s + cab.filiais.left(100));
    f.y += 4;
    f.texto(10, u"Período    : "_s + cab.ini.toString(u"dd/MM/yyyy"_s) + u" à "_s +
                    cab.fim.toString(u"dd/MM/yyyy"_s));
    f.y += 4;
    f.canvas.line(10, f.y, 200, f.y);
    f.y += 3;
}

// A level's footer: the sums of its lines and its own distinct customer count.
void rodapeNivel(FolhaRelatorio &f, double x, const QString &rotulo, const SomaNivel &s,
                 const QVariant &clientes)
{
    // Bold is switched off again at the end, because the product lines that follow use the same
    // font state.
    f.fonte.bold = true;
    f.texto(x, rotulo);
    f.direita(128, 25, formatFloat(kValorPositivacao, s.qtd));
    f.direita(160, 28, formatFloat(kValorPositivacao, s.valor));
    f.direita(200, 36, clientes.toString());
    f.fonte.bold = false;
    f.y += 5;
}

} // namespace

report::Document DesenhaPositivacaoProduto(const db::RowSet &rows, int totalClientes,
                                           const CabecalhoPositivacaoProduto &cab)
{
    FolhaRelatorio f(report::Orientation::Portrait, 8);
    cabecalhoPositivacaoProduto(f, cab);
    SomaNivel fab, merc, tipo, geral;
    // Compares with the row before; the first row counts as a change, which also keeps i - 1 from
    // going below 0. For CODF 1, 1, 2 mudou holds on rows 0 and 2, and fim on rows 1 and 2.
    const auto mudou = [&](qsizetype i, const char *col) {
        return i == 0 || rows.value(i, QString::fromLatin1(col)) !=
                             rows.value(i - 1, QString::fromLatin1(col));
    };
    const auto fim = [&](qsizetype i, const char *col) {
        return i + 1 == rows.size() || rows.value(i, QString::fromLatin1(col)) !=
                                           rows.value(i + 1, QString::fromLatin1(col));
    };
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const auto v = [&](const char *c) { return rows.value(i, QString::fromLatin1(c)); };
        // A change passes down to the inner levels. When manufacturer 1 with group 4 is followed
        // by manufacturer 2 with group 4, CODM stays the same but the group heading is needed
        // again.
        const bool novoFab = mudou(i, "CODF");
        const bool novaMerc = novoFab || mudou(i, "CODM");
        const bool novoTipo = novaMerc || mudou(i, "CODT");
        // A new type needs room for its headings: up to four steps of 5, so from 255 the product
        // line starts at 275 at the latest, the limit of a plain line.
        if (f.y > (novoTipo ? 255 : 275))
            cabecalhoPositivacaoProduto(f, cab);
        if (novoFab) {
            f.negrito(10, u"Fabricante: "_s + v("CODF").toString() + u"-"_s + v("FAB").toString());
            f.y += 5;
        }
        if (novaMerc) {
            f.negrito(14, u"Mercadoria: "_s + v("CODM").toString() + u"-"_s + v("MERC").toString());
            f.y += 5;
        }
        if (novoTipo) {
            f.negrito(18, u"Tipo      : "_s + v("CODT").toString() + u"-"_s + v("TIP").toString());
            f.y += 5;
            f.fonte.bold = true;
            f.texto(22, u"Produto"_s);
            f.texto(85, u"Cód.Aux."_s);
            f.direita(128, 25, u"Total Qtd."_s);
            f.direita(160, 28, u"Total R$"_s);
            f.direita(200, 36, u"Clientes Positivados"_s);
            f.fonte.bold = false;
            f.y += 5;
        }
        // Code and description are cut as one text, so it ends before the column at 85.
        f.texto(22, (v("COD_PROD_EXIBE").toString() + u"-"_s + v("PROD").toString()).left(36));
        f.texto(85, v("AUX").toString().left(10));
        f.direita(128, 25, formatFloat(kValorPositivacao, v("QTD").toDouble()));
        f.direita(160, 28, formatFloat(kValorPositivacao, v("VR").toDouble()));
        // The count belongs to the product, so its lines for two sellers show the same number.
        f.direita(200, 36, v("CP").toString());
        f.y += 4;
        // Each line goes into all four sums at once; a level is cleared at its own end without
        // touching the outer ones.
        for (SomaNivel *s : {&fab, &merc, &tipo, &geral}) {
            s->qtd += v("QTD").toDouble();
            s->valor += v("VR").toDouble();
        }
        // The ends pass down like the beginnings, but the footers print from the inside out: type,
        // group, manufacturer.
        const bool fimFab = fim(i, "CODF");
        const bool fimMerc = fimFab || fim(i, "CODM");
        if (fimMerc || fim(i, "CODT")) {
            rodapeNivel(f, 18, u"Total Tipo:"_s, tipo, v("CT"));
            tipo = {};
        }
        if (fimMerc) {
            rodapeNivel(f, 14, u"Total Mercadoria:"_s, merc, v("CM"));
            merc = {};
        }
        if (fimFab) {
            rodapeNivel(f, 10, u"Total Fabricante:"_s, fab, v("CF"));
            fab = {};
        }
    }
    f.y += 2;
    f.canvas.line(10, f.y, 200, f.y);
    f.y += 2;
    // With no rows the report still has its page header and this line, with zero sums.
    rodapeNivel(f, 10, u"Total Geral:"_s, geral, totalClientes);
    return f.canvas.takeDocument();
}

} // namespace tarvo::reports
