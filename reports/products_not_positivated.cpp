/*
 * Finds what did not sell by difference. One query lists the products and removes those with an
 * item in the period's orders; the other groups a longer stretch of orders by customer and product
 * and keeps the pairs bought before the period but not in it. Both start from lePedidos(), whose
 * order codes drive the item read. Each result has its own drawing, which takes the rows in the
 * order given and starts a new page when the height runs out.
 */
#include "reports/products_not_positivated.h"

#include "framework/core/format_float.h"
#include "framework/db/database.h"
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

// Both members are filled from the same rows: codigos goes to the item read, and clienteEData then
// gives each item its customer and date.
struct PedidosLidos {
    QList<int> codigos;
    QHash<int, std::pair<int, QDateTime>> clienteEData;
};

// The orders along the date index: not cancelled, of the branch, seller and movement type.
PedidosLidos lePedidos(db::Database &db, int emp, int div, int vend, int tipo, bool entrega,
                       const QDate &ini, const QDate &fim)
{
    // The chosen column is filtered on and also selected, so the date kept per order is the one
    // the period was tested against.
    const QString data = entrega ? u"DT_ENTREGA"_s : u"DATA"_s;
    QString sql = u"SELECT COD_PED, COD_CLI, "_s + data +
                  u" FROM PV_PEDIDO WHERE COD_EMP = ? AND "_s + data + u" >= ? AND "_s + data +
                  u" < ? AND COALESCE(SITUACAO, '') <> 'C'"_s;
    const LimitesPeriodo l = Limites(ini, fim);
    QVariantList values{emp, l.inicio, l.fimAberto};
    // 0 means no condition. With div 0, vend 7 and tipo 0 only the seller condition is added, and
    // 7 becomes the fourth value after company, start and end. Text and value are appended in the
    // same step to keep that match.
    const std::pair<int, const char *> codigos[] = {
        {div, " AND COD_DIV = ?"}, {vend, " AND COD_VEND = ?"}, {tipo, " AND TIPO_MOVTO = ?"}};
    for (const auto &[codigo, condicao] : codigos)
        if (codigo != 0) {
            sql += QLatin1String(condicao);
            values << codigo;
        }
    QSqlQuery q = db.exec(sql, values);
    PedidosLidos p;
    while (q.next()) {
        p.codigos << q.value(0).toInt();
        p.clienteEData.insert(q.value(0).toInt(), {q.value(1).toInt(), q.value(2).toDateTime()});
    }
    return p;
}

} // namespace

db::RowSet SP_ERP_CONSPRODNPOSITIV(db::Database &db, const SP_ERP_CONSPRODNPOSITIV_Args &a)
{
    const PedidosLidos pedidos = lePedidos(db, a.PCOD_EMP, a.PCOD_DIV, a.PCOD_VEND, a.PTIPO_MOVTO,
                                           a.PDT_VDA == u"1"_s, a.PDT_INI, a.PDT_FIM);
    // Presence is enough: the quantity of an item is not looked at here.
    QSet<int> vendidos;
    for (const ItemLido &i : LeItensDosPedidos(db, a.PCOD_EMP, pedidos.codigos, false).itens)
        if (!i.codigo.isNull())
            vendidos.insert(i.codigo.toInt());
    // The branch's entries of the period, summed per product.
    QString repo = u"SELECT COD_PROD, SUM(QTD_MOVTO) FROM CE_MOVIMENTO_ESTOQUE WHERE COD_EMP = ?"
                   " AND DT_MOVIMENTO >= ? AND DT_MOVIMENTO < ? AND TIPO_MOVTO = 'E'"_s;
    // The same bounds as for the orders, but on the movement date, whichever order date PDT_VDA
    // picks.
    const LimitesPeriodo l = Limites(a.PDT_INI, a.PDT_FIM);
    QVariantList valoresRepo{a.PCOD_EMP, l.inicio, l.fimAberto};
    // The branch is COD_FIL in the stock movements and COD_DIV in the orders; one parameter serves
    // both.
    if (a.PCOD_DIV != 0) {
        repo += u" AND COD_FIL = ?"_s;
        valoresRepo << a.PCOD_DIV;
    }
    // The grouping is joined on last, since the optional branch condition must still fall within
    // the WHERE.
    QSqlQuery r = db.exec(repo + u" GROUP BY COD_PROD"_s, valoresRepo);
    QHash<int, double> reposicao;
    while (r.next())
        reposicao.insert(r.value(0).toInt(), r.value(1).toDouble());

    // TOT_REPO_PERIODO is selected as a typed 0 to reserve its column in the row set; the sums
    // replace it further down.
    QString sql = u"SELECT COD_PROD, FN_CODIGO_PRODUTO(COD_EMP, COD_PROD) AS COD_PROD_EXIBE,"
                  " DESCRICAO, UNID, COALESCE(ESTOQUE, 0) AS ESTOQUE, DT_COMPRA,"
                  " CAST(0 AS NUMERIC(15,3)) AS TOT_REPO_PERIODO FROM CE_PRODUTOS"
                  " WHERE COD_EMP = ?"_s;
    QVariantList values{a.PCOD_EMP};
    const std::pair<int, const char *> codigos[] = {{a.PCOD_CLASSE, " AND CLASSE = ?"},
                                                    {a.PCOD_FABRIC, " AND FABRICANTE = ?"}};
    for (const auto &[codigo, condicao] : codigos)
        if (codigo != 0) {
            sql += QLatin1String(condicao);
            values << codigo;
        }
    // A NULL INC_ICM counts as not active. Any value besides S and N adds no condition.
    if (a.PINC_NCM == u"S"_s)
        sql += u" AND INC_ICM = 'S'"_s;
    else if (a.PINC_NCM == u"N"_s)
        sql += u" AND COALESCE(INC_ICM, 'N') <> 'S'"_s;
    // A NULL stock fails the first test and passes the second, where it is read as 0, so the two
    // choices split the products without gap or overlap.
    if (a.PPROD_ESTOQUE == u"0"_s)
        sql += u" AND ESTOQUE > 0"_s;
    else if (a.PPROD_ESTOQUE == u"1"_s)
        sql += u" AND COALESCE(ESTOQUE, 0) <= 0"_s;
    // The numbers are positions in the SELECT: 5 is ESTOQUE with NULL already read as 0, 1 is
    // COD_PROD. A column inserted before them changes the sort. DESC applies to the stock alone;
    // codes stay ascending.
    sql += u" ORDER BY 5"_s + (a.PORDENACAO == u"1"_s ? u" DESC"_s : QString()) + u", 1"_s;
    QSqlQuery q = db.exec(sql, values);
    db::RowSet rows = db::RowSet::fromQuery(q);
    const qsizetype codigo = rows.requireColumn(u"COD_PROD"_s);
    const qsizetype total = rows.requireColumn(u"TOT_REPO_PERIODO"_s);
    // Removing in memory leaves the remaining rows in the order of the query, so no second sort is
    // needed.
    rows.rows.removeIf([&](const QVariantList &p) { return vendidos.contains(p[codigo].toInt()); });
    // Runs on the rows that are left; a product without entries is missing from the hash and gets
    // 0.
    for (QVariantList &p : rows.rows)
        p[total] = reposicao.value(p[codigo].toInt());
    return rows;
}

// Reads the orders of history and period together and sorts each item into one or the other by
// date. A single purchase in the period rules out the pair of customer and product, whatever came
// before.
db::RowSet SP_ERP_CONSPRODUTOSEMMOVIMENTACAOPORCLIENTE(
    db::Database &db, const SP_ERP_CONSPRODUTOSEMMOVIMENTACAOPORCLIENTE_Args &a)
{
    // With PDT_INI on 1 March the read starts on 1 March of the year before; from 29 February it
    // starts on the 28th.
    const QDate inicioHistorico = a.PDT_INI.addMonths(-12);
    // The seller is passed as 0 on purpose: PCOD_VEND means the customer's own seller and is
    // applied to the customers below. Filtering here would miss purchases made through another
    // seller.
    const PedidosLidos pedidos =
        lePedidos(db, a.PCOD_EMP, a.PCOD_FIL, 0, a.PTIPO_MOVTO, false, inicioHistorico, a.PDT_FIM);
    const ItensLidos itens = LeItensDosPedidos(db, a.PCOD_EMP, pedidos.codigos, false);
    // vezes counts items, not orders, so a product on two lines of one order adds 2.
    struct Compras {
        int vezes = 0;
        double qtd = 0;
        QDateTime ultima;
        bool noPeriodo = false;
    };
    std::map<std::pair<int, int>, Compras> porClienteProduto;
    // Midnight at the start of the period. The order query has already cut off the end, so a date
    // from here on lies in the period.
    const QDateTime inicio(a.PDT_INI, QTime(0, 0));
    for (const ItemLido &i : itens.itens) {
        if (i.codigo.isNull())
            continue;
        const int produto = i.codigo.toInt();
        const ProdutoLido p = itens.produtos.value(produto);
        // Skipping before the map is touched keeps unwanted products from creating entries.
        if ((a.PCOD_PROD != 0 && produto != a.PCOD_PROD) ||
            (a.PCOD_FABRIC != 0 && p.fabricante != a.PCOD_FABRIC) ||
            (a.PCOD_CLASSE != 0 && p.classe != a.PCOD_CLASSE))
            continue;
        const auto [cliente, data] = pedidos.clienteEData.value(i.pedido);
        // Creates the entry on first sight, also for a purchase in the period. The flag stays set
        // once raised, so the order in which items arrive does not matter.
        Compras &c = porClienteProduto[{cliente, produto}];
        if (data >= inicio) {
            c.noPeriodo = true;
            // A purchase in the period stays out of the count, quantity and last date, which
            // describe the history.
            continue;
        }
        ++c.vezes;
        c.qtd += i.qtd.toDouble();
        // The orders are read without a sort, so the latest date has to be sought.
        c.ultima = std::max(c.ultima, data);
    }
    // The LEFT JOIN keeps customers whose seller is not in the register; their NOME is NULL.
    QString sql = u"SELECT C.COD_CLI, C.NOME_FANTASIA, C.RAZAO_SOCIAL, C.VENDEDOR, V.NOME"
                  " FROM TCLIENTES C LEFT JOIN VD_VENDEDOR V ON V.COD_EMP = C.COD_EMP"
                  " AND V.COD_VEND = C.VENDEDOR WHERE C.COD_EMP = ?"_s;
    QVariantList values{a.PCOD_EMP};
    if (a.PCOD_VEND != 0) {
        sql += u" AND C.VENDEDOR = ?"_s;
        values << a.PCOD_VEND;
    }
    QSqlQuery q = db.exec(sql, values);
    // Values by position: 0 NOME_FANTASIA, 1 RAZAO_SOCIAL, 2 VENDEDOR, 3 the seller's name. The
    // rows below pick them by these numbers.
    QHash<int, QVariantList> clientes;
    while (q.next())
        clientes.insert(q.value(0).toInt(),
                        {q.value(1), q.value(2), q.value(3).toInt(), q.value(4)});
    db::RowSet rows;
    rows.columns = QStringList{
        u"COD_EMP"_s,        u"COD_VEND"_s,       u"COD_CLI"_s,   u"NOME_FANTASIA"_s, u"COD_PROD"_s,
        u"COD_PROD_EXIBE"_s, u"DESCRICAO"_s,      u"UNID"_s,      u"FABRICANTE"_s,    u"CLASSE"_s,
        u"ULT_COMPRA_DT"_s,  u"MED_COMPRA_QTD"_s, u"NOME_VEND"_s, u"RAZAO_SOCIAL"_s};
    for (const auto &[chave, c] : porClienteProduto) {
        const auto cli = clientes.constFind(chave.first);
        // A customer missing from the hash belongs to another seller or is not registered for the
        // company. Past this test vezes is at least 1, so the average can be divided: quantities
        // 10, 20 and 6 give 36 / 3 = 12.
        if (c.noPeriodo || c.vezes == 0 || cli == clientes.constEnd())
            continue;
        const ProdutoLido p = itens.produtos.value(chave.second);
        rows.rows << QVariantList{a.PCOD_EMP,   (*cli)[2],        chave.first,     (*cli)[0],
                                  chave.second, p.codigoExibicao, p.descricao,     p.unid,
                                  p.fabricante, p.classe,         c.ultima.date(), c.qtd / c.vezes,
                                  (*cli)[3],    (*cli)[1]};
    }
    const auto texto = [&](const QVariantList &r, int col) { return r[col].toString(); };
    std::sort(
        rows.rows.begin(), rows.rows.end(), [&](const QVariantList &x, const QVariantList &y) {
            // The columns are NOME_VEND, NOME_FANTASIA and DESCRICAO; they have to follow any
            // change to the column list above.
            for (int col : {12, 3, 6}) {
                const int d = db::compareTexts(texto(x, col), texto(y, col));
                if (d != 0)
                    return d < 0;
            }
            // Customer and product code settle the ties. The pair occurs once in the result, so
            // the order is fully determined.
            return std::pair(x[2].toInt(), x[4].toInt()) < std::pair(y[2].toInt(), y[4].toInt());
        });
    return rows;
}

namespace {

const QString kQtdNaoPositivados = QStringLiteral("#,0.000;-#,0.000");

// Opens a page and leaves f.y below the rule, at a height that depends on the captions: three
// lines give 21 + 12 + 3 = 36.
void cabecalhoNaoPositivados(FolhaRelatorio &f, const QString &titulo,
                             const CabecalhoNaoPositivados &cab)
{
    f.canvas.newPage();
    f.y = 10;
    f.texto(10, u":: ERP - Tarvo ::"_s);
    f.direita(200, 60, u"Emissão : "_s + cab.emissao.toString(u"dd/MM/yyyy hh:mm"_s));
    f.y += 5;
    f.negrito(30, titulo);
    f.direita(200, 40, u"Página : "_s + QString::number(f.canvas.pageNumber()));
    f.y += 6;
    for (const QString &l : cab.linhas) {
        f.texto(10, l.left(110));
        f.y += 4;
    }
    f.canvas.line(10, f.y, 200, f.y);
    f.y += 3;
}

} // namespace

report::Document DesenhaProdutosNaoPositivados(const db::RowSet &rows,
                                               const CabecalhoNaoPositivados &cab)
{
    const QString titulo = u" :: Produtos Sem Movimentação (Não Positivados) ::"_s;
    FolhaRelatorio f(report::Orientation::Portrait, 8);
    // The column captions belong to the page top here, so each new page repeats them. It also runs
    // once before the loop, so an empty result still has a headed page to carry its total.
    const auto topo = [&] {
        cabecalhoNaoPositivados(f, titulo, cab);
        f.fonte.bold = true;
        f.texto(10, u"Código"_s);
        f.texto(35, u"Descrição"_s);
        f.texto(110, u"Unid."_s);
        f.texto(125, u"Últ.Compra"_s);
        f.direita(165, 25, u"Reposição"_s);
        f.direita(200, 20, u"Estoque Atual"_s);
        f.fonte.bold = false;
        f.y += 5;
    };
    topo();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // Tested before the line is drawn, so no line starts below 280.
        if (f.y > 280)
            topo();
        const auto v = [&](const char *c) { return rows.value(i, QString::fromLatin1(c)); };
        f.texto(10, v("COD_PROD_EXIBE").toString());
        // Cut to stay clear of the unit column at 110.
        f.texto(35, v("DESCRICAO").toString().left(42));
        f.texto(110, v("UNID").toString());
        f.texto(125, DiaRelatorio(v("DT_COMPRA")));
        f.direita(165, 25, formatFloat(kQtdNaoPositivados, v("TOT_REPO_PERIODO").toDouble()));
        f.direita(200, 20, formatFloat(kQtdNaoPositivados, v("ESTOQUE").toDouble()));
        f.y += 4;
    }
    f.y += 2;
    f.negrito(10, u"Total de Registros: "_s + QString::number(rows.size()));
    return f.canvas.takeDocument();
}

// Both layouts share one loop: with umProduto a line is a customer under its seller, otherwise a
// product under its customer. Only neighbouring rows are compared, so the rows must come grouped
// by seller and customer.
report::Document DesenhaNaoPositivadosPorCliente(const db::RowSet &rows, bool umProduto,
                                                 const CabecalhoNaoPositivados &cab)
{
    const QString titulo = umProduto
                               ? u" :: Produto Sem Movimentação (Não Positivado) por Cliente ::"_s
                               : u" :: Produtos Sem Movimentação (Não Positivados)::"_s;
    FolhaRelatorio f(report::Orientation::Portrait, 8);
    cabecalhoNaoPositivados(f, titulo, cab);
    qsizetype doCliente = 0;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const auto v = [&](const char *c) { return rows.value(i, QString::fromLatin1(c)); };
        const bool novoVendedor = i == 0 || v("COD_VEND") != rows.value(i - 1, u"COD_VEND"_s);
        // A new seller forces a new customer heading, even if the customer code were the same as
        // on the row before.
        const bool novoCliente = novoVendedor || v("COD_CLI") != rows.value(i - 1, u"COD_CLI"_s);
        // The limit leaves room for headings: seller, customer and captions take up to 15, so a
        // line starts at 285 at the latest.
        if (f.y > 270)
            cabecalhoNaoPositivados(f, titulo, cab);
        if (novoVendedor) {
            f.negrito(10, u"Vendedor: "_s + v("COD_VEND").toString() + u"-"_s +
                              v("NOME_VEND").toString());
            f.y += 5;
            if (umProduto) {
                f.fonte.bold = true;
                f.texto(10, u"Cliente"_s);
                f.texto(75, u"Nome Fantasia"_s);
                f.texto(120, u"Razão Social"_s);
                f.texto(150, u"Dt.Últ. Compra"_s);
                f.direita(200, 20, u"Qtd. Média"_s);
                f.fonte.bold = false;
                f.y += 5;
            }
        }
        if (umProduto) {
            f.texto(10, v("COD_CLI").toString() + u"-"_s + v("RAZAO_SOCIAL").toString().left(30));
            f.texto(75, v("NOME_FANTASIA").toString().left(24));
        } else {
            if (novoCliente) {
                f.negrito(14, u"Cliente : "_s + v("COD_CLI").toString() + u"  "_s +
                                  v("NOME_FANTASIA").toString() + u"-"_s +
                                  v("RAZAO_SOCIAL").toString());
                f.y += 5;
                f.fonte.bold = true;
                f.texto(14, u"Produto"_s);
                f.texto(120, u"Unidade"_s);
                f.texto(150, u"Dt.Últ. Compra"_s);
                f.direita(200, 20, u"Qtd. Média"_s);
                f.fonte.bold = false;
                f.y += 5;
                // Restarts the count at each customer heading; the footer further down prints it.
                doCliente = 0;
            }
            f.texto(14,
                    v("COD_PROD_EXIBE").toString() + u"-"_s + v("DESCRICAO").toString().left(55));
            f.texto(120, v("UNID").toString());
        }
        // Last purchase and average sit at the same place in both layouts, so they are drawn once
        // after the branch.
        f.texto(150, DiaRelatorio(v("ULT_COMPRA_DT")));
        f.direita(200, 20, formatFloat(u"#,0.000;#,0.000"_s, v("MED_COMPRA_QTD").toDouble()));
        f.y += 4;
        ++doCliente;
        // Looks ahead on the same two codes that open a customer, so each heading gets one footer.
        // The size test comes first, which keeps i + 1 within the rows.
        const bool fimCliente = i + 1 == rows.size() ||
                                rows.value(i + 1, u"COD_CLI"_s) != v("COD_CLI") ||
                                rows.value(i + 1, u"COD_VEND"_s) != v("COD_VEND");
        if (!umProduto && fimCliente) {
            f.texto(14, u"Total de Registros: "_s + QString::number(doCliente));
            f.y += 6;
        }
    }
    if (umProduto) {
        f.y += 2;
        // Rows stand for customers here: the query gives one row per customer and product, and
        // this layout expects a single product.
        f.negrito(10, u"Total de Clientes: "_s + QString::number(rows.size()));
    }
    return f.canvas.takeDocument();
}

} // namespace tarvo::reports
