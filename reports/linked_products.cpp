/*
 * Finds which customers have linked products, which of those products are baskets, and what the
 * baskets contain, then draws the contents with a total per basket. VD_CLIENTEXPRODUTO links
 * customer to product and CE_ARVOREPRODUTOS splits the product into components. The codes in the
 * two lookup lists are the kind of values that ConsultaCestaCliente takes as cliente and cesta.
 * The drawing detects a new basket by comparing neighbouring rows, so it needs that query's sort.
 */
#include "reports/linked_products.h"

#include "framework/core/format_float.h"
#include "framework/db/database.h"
#include "framework/db/text_collation.h"
#include "reports/report_sheet.h"

#include <QSqlQuery>

namespace tarvo::reports {

using namespace Qt::StringLiterals;

namespace {

// Expects the code in the first column and the text in the second, and reads the query through to
// its end.
app::LookupItems itensDe(QSqlQuery &q)
{
    app::LookupItems itens;
    while (q.next())
        itens.push_back({q.value(0), q.value(1).toString()});
    return itens;
}

} // namespace

// EXISTS in place of a join gives a customer with several linked products one entry. The tree is
// not consulted here, so a customer whose linked products have no components is listed too.
app::LookupItems ClientesComCesta(db::Database &db, int empresa)
{
    // The collation clause has to follow the name directly in the ORDER BY, which is why the text
    // is joined in pieces. The code after it gives equal names a fixed order.
    QSqlQuery q = db.exec(u"SELECT C.COD_CLI, C.NOME_FANTASIA FROM TCLIENTES C"
                          " WHERE C.COD_EMP = ? AND EXISTS (SELECT 1 FROM VD_CLIENTEXPRODUTO X"
                          " WHERE X.COD_EMP = C.COD_EMP AND X.COD_CLI = C.COD_CLI)"
                          " ORDER BY C.NOME_FANTASIA"_s +
                              db::textCollationClause(db.engine()) + u", C.COD_CLI"_s,
                          {empresa});
    return itensDe(q);
}

// Here EXISTS keeps the products that have at least one component, each once per link however many
// components it has.
app::LookupItems CestasDoCliente(db::Database &db, int empresa, int cliente)
{
    QSqlQuery q = db.exec(u"SELECT P.COD_PROD, P.DESCRICAO FROM VD_CLIENTEXPRODUTO X"
                          " JOIN CE_PRODUTOS P ON P.COD_EMP = X.COD_EMP AND P.COD_PROD = X.COD_PROD"
                          " WHERE X.COD_EMP = ? AND X.COD_CLI = ? AND EXISTS (SELECT 1"
                          " FROM CE_ARVOREPRODUTOS A WHERE A.COD_EMP = X.COD_EMP"
                          " AND A.COD_PROD = X.COD_PROD) ORDER BY P.DESCRICAO"_s +
                              db::textCollationClause(db.engine()) + u", P.COD_PROD"_s,
                          {empresa, cliente});
    return itensDe(q);
}

// A linked product without components gives no row, because the tree is joined with an inner join.
// A component without a product record still gives one, with a null description. VR_VENDA is the
// value of the whole line: 2 units at 3.50 give 7.00.
db::RowSet ConsultaCestaCliente(db::Database &db, int empresa, int cliente, int cesta)
{
    QString sql = u"SELECT A.COD_PROD AS CESTA_CODIGO, PC.DESCRICAO AS CESTA_DESCRICAO,"
                  " A.COD_COMPONENTE AS COD_PROD,"
                  " FN_CODIGO_PRODUTO(A.COD_EMP, A.COD_COMPONENTE) AS COD_PROD_EXIBE,"
                  " P.DESCRICAO, A.QTD_COMPONENTE * A.VR_VENDA AS VR_VENDA, A.QTD_COMPONENTE"
                  " FROM VD_CLIENTEXPRODUTO X"
                  " JOIN CE_ARVOREPRODUTOS A ON A.COD_EMP = X.COD_EMP AND A.COD_PROD = X.COD_PROD"
                  " JOIN CE_PRODUTOS PC ON PC.COD_EMP = A.COD_EMP AND PC.COD_PROD = A.COD_PROD"
                  " LEFT JOIN CE_PRODUTOS P ON P.COD_EMP = A.COD_EMP"
                  " AND P.COD_PROD = A.COD_COMPONENTE"
                  " WHERE X.COD_EMP = ? AND X.COD_CLI = ?"_s;
    QVariantList values{empresa, cliente};
    // The value is appended together with its condition, keeping the positional placeholders in
    // step.
    if (cesta != 0) {
        sql += u" AND X.COD_PROD = ?"_s;
        values << cesta;
    }
    // Keeps each basket's components together, as the drawing requires.
    sql += u" ORDER BY A.COD_PROD, A.COD_COMPONENTE"_s;
    QSqlQuery q = db.exec(sql, values);
    return db::RowSet::fromQuery(q);
}

namespace {

// Opens a page and leaves y at 28 (10 + 5 + 6 + 7). Basket headings and column titles belong to
// the drawing loop.
void cabecalhoCesta(FolhaRelatorio &f, const CabecalhoCestaCliente &cab)
{
    f.canvas.newPage();
    f.y = 10;
    f.texto(10, u":: ERP - Tarvo ::"_s);
    f.direita(200, 60, u"Emissão : "_s + cab.emissao.toString(u"dd/MM/yyyy hh:mm"_s));
    f.y += 5;
    f.negrito(70, u"[ Produtos Vinculados ao Cliente ]"_s);
    f.direita(200, 40, u"Página  : "_s + QString::number(f.canvas.pageNumber()));
    f.y += 6;
    f.texto(10, u"Cliente: "_s + cab.cliente);
    f.canvas.line(10, f.y + 4, 200, f.y + 4);
    f.y += 7;
}

} // namespace

report::Document DesenhaProdutosVinculados(const db::RowSet &rows, const CabecalhoCestaCliente &cab)
{
    FolhaRelatorio f(report::Orientation::Portrait, 8);
    cabecalhoCesta(f, cab);
    double qtd = 0;
    double valor = 0;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // Reads a column of the current row; the neighbouring rows are read through rows directly.
        const auto v = [&](const char *c) { return rows.value(i, QString::fromLatin1(c)); };
        // A new basket moves to the next page from 250 on, earlier than the 275 for a further
        // component, so that its heading and titles (10 units) do not stand at the foot without
        // components. A basket that runs over to a new page continues without repeating them.
        if (i == 0 || v("CESTA_CODIGO") != rows.value(i - 1, u"CESTA_CODIGO"_s)) {
            if (f.y > 250)
                cabecalhoCesta(f, cab);
            f.negrito(10, v("CESTA_CODIGO").toString() + u"  "_s + v("CESTA_DESCRICAO").toString());
            f.y += 5;
            f.texto(10, u"Código"_s);
            f.texto(40, u"Descrição"_s);
            f.direita(165, 25, u"Qtde"_s);
            f.direita(200, 30, u"Valor"_s);
            f.y += 5;
        } else if (f.y > 275) {
            cabecalhoCesta(f, cab);
        }
        f.texto(10, v("COD_PROD_EXIBE").toString());
        f.texto(40, v("DESCRICAO").toString().left(60));
        f.direita(165, 25, formatFloat(u"#,###0.000"_s, v("QTD_COMPONENTE").toDouble()));
        if (cab.exibeValores)
            f.direita(200, 30, formatFloat(u"#,##0.00"_s, v("VR_VENDA").toDouble()));
        f.y += 4;
        // Added up outside the exibeValores test, so the total is right even when the line values
        // are hidden.
        qtd += v("QTD_COMPONENTE").toDouble();
        valor += v("VR_VENDA").toDouble();
        if (i + 1 == rows.size() || rows.value(i + 1, u"CESTA_CODIGO"_s) != v("CESTA_CODIGO")) {
            f.negrito(110, u"Total:"_s);
            f.direita(165, 25, formatFloat(u"#,###0.000"_s, qtd));
            f.direita(200, 30, formatFloat(u"#,##0.00"_s, valor));
            f.y += 7;
            // Without this reset the next basket would start from this one's totals.
            qtd = valor = 0;
        }
    }
    return f.canvas.takeDocument();
}

} // namespace tarvo::reports
