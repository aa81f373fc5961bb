#include "stock/inventory_item_selection.h"

#include "framework/app/sql_filters.h"
#include "framework/db/database.h"
#include "framework/db/like_pattern.h"
#include "framework/db/value_slices.h"
#include "stock/conferencia_inventario.h"
#include "stock/inventory_count_routines.h"

#include <QSet>
#include <QSqlQuery>

namespace tarvo::stock {

namespace {

// A combo's list, unless it is "all" ("(000)") or nothing ("()").
bool usable(const app::InListFilter &filter)
{
    return !filter.isEmpty() && !(filter.values.size() == 1 && filter.values.first().toInt() == 0);
}

void addSearchText(const PesquisaItensInventario &search, QString &sql, QVariantList &params)
{
    const QString text = search.text.trimmed();
    if (text.isEmpty())
        return;
    switch (search.mode) {
    case PesquisaItensInventario::Modo::Codigo:
        sql += QStringLiteral(" AND P.COD_PROD = ?");
        params << text.toLongLong();
        break;
    case PesquisaItensInventario::Modo::Descricao:
        if (search.similar) {
            sql += QStringLiteral(" AND UPPER(P.DESCRICAO)") + db::likeOperator();
            params << db::likeContains(text.toUpper());
        } else {
            sql += QStringLiteral(" AND P.DESCRICAO = ?");
            params << text;
        }
        break;
    case PesquisaItensInventario::Modo::CodigoEan:
        sql += QStringLiteral(" AND P.PROCODBAR = ?");
        params << text;
        break;
    }
}

} // namespace

QList<ProdutoParaInventario> TRyItensInventario::PesquisaProdutos(
    db::Database &db, const PesquisaItensInventario &search)
{
    const app::InListFilter suppliers = app::MontaFiltroFornecedores(search.suppliers);
    const bool bySupplier = !search.allRecords && usable(suppliers);
    // Another open partial inventory of the same company holds the product.
    QString sql = QStringLiteral(
        "SELECT DISTINCT P.COD_PROD, P.DESCRICAO, P.UNID, P.PROCODBAR AS COD_BARRAS,"
        " P.FATORUN AS UNID_FATOR, P.FATOR AS QTD_FATOR, P.PE_UNID AS UNID_PE, P.PE_QTD AS QTD_PE,"
        " CASE WHEN EXISTS (SELECT 1 FROM CE_TRANSACAO_AVULSA_ITEM I INNER JOIN"
        " CE_TRANSACAO_AVULSA T ON T.COD_EMP = I.COD_EMP AND T.COD_LANC = I.COD_LANC"
        " WHERE I.COD_EMP = P.COD_EMP AND I.COD_PROD = P.COD_PROD AND T.TIPO = 'C'"
        " AND T.CE_STATUS = '0' AND T.TIPO_CONTAGEM_COLETOR = 'P' AND T.COD_LANC <> ?)"
        " THEN 'S' ELSE 'N' END AS OUTRO_INVENTARIO"
        " FROM CE_PRODUTOS P INNER JOIN CE_ESTOQUEFILIAL E ON E.COD_EMP = P.COD_EMP"
        " AND E.COD_FIL = ? AND E.COD_PROD = P.COD_PROD");
    QVariantList params{search.number, search.branch};
    if (!search.zeroStock)
        sql += QStringLiteral(" AND E.ESTOQUE <> 0");
    if (bySupplier) {
        sql += QStringLiteral(" INNER JOIN CC_REL_PROD_FORN R ON R.COD_EMP = P.COD_EMP"
                              " AND R.COD_DIV = ? AND R.COD_PROD = P.COD_PROD");
        params << search.branch;
    }
    sql += QStringLiteral(" WHERE P.COD_EMP = ?");
    params << search.company;
    const auto addList = [&sql, &params](const QString &column, const app::InListFilter &filter) {
        sql += QStringLiteral(" AND ") + column + QStringLiteral(" IN ") + filter.sql;
        params << filter.values;
    };
    if (!search.allRecords) {
        addSearchText(search, sql, params);
        const app::InListFilter groups = app::MontaFiltroMercadorias(search.groups);
        const app::InListFilter classes = app::MontaFiltroClasses(search.classes);
        const app::InListFilter makers = app::MontaFiltroFabricantes(search.makers);
        if (usable(groups))
            addList(QStringLiteral("P.GRUPO"), groups);
        if (usable(classes))
            addList(QStringLiteral("P.CLASSE"), classes);
        if (usable(makers))
            addList(QStringLiteral("P.FABRICANTE"), makers);
        if (bySupplier)
            addList(QStringLiteral("COALESCE(R.COD_FORN, 0)"), suppliers);
    }
    // "Todos os Tipo de Mercadoria" has no code: ticked alone it sets no condition.
    QVariantList goods;
    for (const QString &key : search.goodsTypes)
        if (key != u"TT")
            goods << key;
    if (!goods.isEmpty())
        addList(QStringLiteral("P.TIPO_ITEM"),
                app::InListFilter{QStringLiteral("(") + db::placeholderList(goods.size()) +
                                      QStringLiteral(")"),
                                  goods});
    sql += QStringLiteral(" ORDER BY P.DESCRICAO, P.COD_PROD");

    const QSet<int> listed(search.listed.cbegin(), search.listed.cend());
    QList<ProdutoParaInventario> rows;
    QSqlQuery q = db.exec(sql, params);
    while (q.next()) {
        ProdutoParaInventario row;
        TRyInventProduct &p = row.product;
        p.COD_PROD = q.value(0).toInt();
        p.DESCRICAO = q.value(1).toString();
        p.UNID = q.value(2).toString();
        p.EAN = q.value(3).toString();
        p.UNID_FATOR = q.value(4).toString();
        p.FATOR = q.value(5).toDouble();
        p.UNID_PE = q.value(6).toString();
        p.FATOR_PE = q.value(7).toDouble();
        row.otherInventory = q.value(8).toString() == u"S";
        row.included = listed.contains(p.COD_PROD);
        rows << row;
    }
    return rows;
}

TRyInventProductList TRyItensInventario::ProdutosEscolhidos(const QList<ProdutoParaInventario> &rows,
                                                           int firstItem)
{
    TRyInventProductList picked;
    int item = firstItem;
    for (const ProdutoParaInventario &row : rows) {
        if (!row.selected || !row.tickable())
            continue;
        const TRyInventProduct &p = row.product;
        if (p.COD_PROD == 0 && p.DESCRICAO.isEmpty() && p.UNID.isEmpty())
            continue;
        TRyInventProduct chosen = p;
        chosen.ITEM = item++;
        picked << chosen;
    }
    return picked;
}

QList<ItemDaListaInventario> TRyItensInventario::CarregaItens(db::Database &db, int company,
                                                              int number, const QString &mode,
                                                              const QList<ItemContagem> &items)
{
    QHash<int, int> statusOfProduct;
    if (number > 0) {
        const ItensEStatusInventario read = LeItensEStatusInventario(db, company, number);
        QHash<int, int> productOfItem;
        for (qsizetype r = 0; r < read.itens.size(); ++r)
            productOfItem.insert(read.itens.value(r, QStringLiteral("ITEM")).toInt(),
                                 read.itens.value(r, QStringLiteral("COD_PROD")).toInt());
        const QString column =
            mode == u"D" ? QStringLiteral("STATUS_CICLO") : QStringLiteral("STATUS");
        for (qsizetype r = 0; r < read.status.size(); ++r) {
            const int item = read.status.value(r, QStringLiteral("ITEM")).toInt();
            if (productOfItem.contains(item))
                statusOfProduct.insert(productOfItem.value(item),
                                       read.status.value(r, column).toInt());
        }
    }
    QList<ItemDaListaInventario> rows;
    rows.reserve(items.size());
    for (const ItemContagem &item : items)
        rows << ItemDaListaInventario{false, item, statusOfProduct.value(item.product, 0)};
    return rows;
}

int TRyItensInventario::ProximoItem(const QList<ItemDaListaInventario> &rows)
{
    int last = 0;
    for (const ItemDaListaInventario &row : rows)
        last = qMax(last, row.item.item);
    return last + 1;
}

QList<int> TRyItensInventario::ListaCodigosProdutos(const QList<ItemDaListaInventario> &rows)
{
    QList<int> codes;
    for (const ItemDaListaInventario &row : rows)
        codes << row.item.product;
    return codes;
}

void TRyItensInventario::GravaItens(db::Database &db, int company, int branch,
                                    const QDate &entryDate,
                                    const QList<ItemDaListaInventario> &rows,
                                    QList<ItemContagem> &items)
{
    QHash<int, ItemContagem> former;
    for (const ItemContagem &item : items)
        former.insert(item.product, item);
    QList<ItemContagem> fresh;
    fresh.reserve(rows.size());
    for (const ItemDaListaInventario &row : rows) {
        ItemContagem item = row.item;
        if (const auto kept = former.constFind(item.product); kept != former.cend()) {
            item.previousFiscal = kept->previousFiscal;
            item.confirmedZero = kept->confirmedZero;
        }
        item.cost = TRyConferenciaInventario::CustoProduto(db, company, branch, entryDate,
                                                           item.product);
        fresh << item;
    }
    items = std::move(fresh);
}

} // namespace tarvo::stock
