/*
 * Builds the rows of the product report in memory, from one SQL statement whose joins, filters and
 * order depend on the filter. A branch other than 0 adds the branch's stock and price columns at
 * the end of the SELECT. The rows are read by position into a raw list, the query is finished, and
 * a second pass picks the prices, converts the quantity and rounds. The SELECT order, the column
 * count and the indexes in that second pass must therefore change together.
 */
#include "catalogue/products_report.h"

#include "framework/core/format_float.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/text_collation.h"

#include <QSqlQuery>

#include <cmath>

namespace tarvo::catalogue {

namespace {

// A null column converts to 0.0 before rounding, so it appears as zero in the report.
double rounded(const QVariant &value, int places)
{
    return ArredondaValor(value.toDouble(), places);
}

// Whole packs in a stock: the quotient rounded down (a tiny tolerance keeps 2,4 / 0,8 at 3).
double packs(double stock, double size)
{
    // A pack size that is null, zero or negative gives 0 packs and avoids the division. Otherwise
    // only full packs count: 7 in packs of 2 gives 3.5, so 3.
    if (!(size > 0))
        return 0.0;
    return std::floor(stock / size + 1e-9);
}

QString trimmed(const QVariant &value)
{
    return value.toString().trimmed();
}

} // namespace

db::RowSet consultaRelProdutos(db::Database &db, const FiltroRelProdutos &f)
{
    const bool branch = f.filial != 0;
    const bool branchPrices =
        branch && db.scalar(QStringLiteral("SELECT HAB_CUSTOPORFILIAL FROM CE_PARAMETRO"))
                          .toString()
                          .trimmed() == QLatin1String("S");

    // Fixed fragments only; every value is bound.
    QString sql = QStringLiteral(
        "SELECT P.FABRICANTE, P.INC_ICM, P.CLASSE, FN_CODIGO_PRODUTO(P.COD_EMP, P.COD_PROD),"
        " P.DESCRICAO, C.DESCRICAO, F.DESCRICAO, P.VR_VENDA, P.LUCRO, P.VR_COMPRA, P.ESTOQUE,"
        " P.UNID, P.FATOR, P.FATORUN, P.PE_QTD, P.PE_UNID");
    // These five land at indexes 16 to 20, after the sixteen fixed columns 0 to 15. Placing them
    // earlier would shift the indexes used below.
    if (branch)
        sql += QStringLiteral(", E.ESTOQUE, PF.VR_VENDA, PF.LUCRO, PF.VR_COMPRA, PF.SITUACAO");
    sql += QStringLiteral(
        " FROM CE_PRODUTOS P"
        " INNER JOIN CE_CLASSES C ON (C.COD_EMP = P.COD_EMP AND C.COD_CLASSES = P.CLASSE)"
        " INNER JOIN CE_FABRICANTE F ON (F.COD_EMP = P.COD_EMP AND F.COD_FABRIC = P.FABRICANTE)");
    QVariantList params;
    if (branch) {
        // The inner join drops products with no stock row for the branch, while the left join
        // keeps those with no price row there. Their placeholders precede the WHERE clause, so the
        // branch is bound twice before the company.
        sql += QStringLiteral(
            " INNER JOIN CE_ESTOQUEFILIAL E ON (E.COD_EMP = P.COD_EMP AND E.COD_PROD = P.COD_PROD"
            " AND E.COD_FIL = ?)"
            " LEFT JOIN CE_PRODUTOS_FILIAL PF ON (PF.COD_EMP = P.COD_EMP"
            " AND PF.COD_PROD = P.COD_PROD AND PF.COD_FIL = ?)");
        params << f.filial << f.filial;
    }
    sql += QStringLiteral(" WHERE P.COD_EMP = ?");
    params << f.company;

    // A null or blank branch situation falls back to the product's: blank at the branch and S on
    // the product counts as S. The row loop repeats this choice so that the printed situation
    // agrees with the filter. A situacao other than 0 or 1 adds no condition.
    const QString situation =
        branch ? QStringLiteral("COALESCE(NULLIF(TRIM(PF.SITUACAO), ''), P.INC_ICM)")
               : QStringLiteral("P.INC_ICM");
    if (f.situacao == 0)
        sql += QStringLiteral(" AND ") + situation + QStringLiteral(" = 'S'");
    else if (f.situacao == 1)
        sql += QStringLiteral(" AND ") + situation + QStringLiteral(" = 'N'");

    // The manufacturer filter applies only when grouping by manufacturer, as the class filter does
    // for classes; a null value lists every group.
    if (f.agrupamento == AgrupamentoRelProdutos::Fabricante && !f.fabricante.isNull()) {
        sql += QStringLiteral(" AND P.FABRICANTE = ?");
        params << f.fabricante.toInt();
    }
    if (f.agrupamento == AgrupamentoRelProdutos::Classe && !f.classe.isNull()) {
        sql += QStringLiteral(" AND P.CLASSE = ?");
        params << f.classe.toInt();
    }

    const QString collate = db::textCollationClause(db.engine());
    // The code breaks ties between equal descriptions, which keeps the order of the products
    // stable from run to run.
    const QString product =
        f.ordem == 1 ? QStringLiteral("P.COD_PROD")
                     : QStringLiteral("P.DESCRICAO") + collate + QStringLiteral(", P.COD_PROD");
    switch (f.agrupamento) {
    case AgrupamentoRelProdutos::Fabricante:
        // The group's code follows its description, so two manufacturers with the same name are
        // not interleaved and each group stays in one block.
        sql += QStringLiteral(" ORDER BY F.DESCRICAO") + collate +
               QStringLiteral(", P.FABRICANTE, ") + product;
        break;
    case AgrupamentoRelProdutos::Classe:
        sql += QStringLiteral(" ORDER BY C.DESCRICAO") + collate + QStringLiteral(", P.CLASSE, ") +
               product;
        break;
    case AgrupamentoRelProdutos::Produto:
        sql += QStringLiteral(" ORDER BY ") + product;
        break;
    }

    db::RowSet rows;
    // Names the output cells by position; the append at the end of the loop must list its values
    // in this same order.
    rows.columns = {
        QStringLiteral("FABRICANTE"),  QStringLiteral("INC_ICM"),    QStringLiteral("CLASSE"),
        QStringLiteral("COD_PROD"),    QStringLiteral("DESCRICAO"),  QStringLiteral("DCLASSE"),
        QStringLiteral("DFABRICANTE"), QStringLiteral("VR_VENDA"),   QStringLiteral("LUCRO"),
        QStringLiteral("VR_COMPRA"),   QStringLiteral("ESTOQUE"),    QStringLiteral("UNID"),
        QStringLiteral("TOTAL_VENDA"), QStringLiteral("TOTAL_CUSTO")};

    // Read whole before computing: nothing else runs on the connection meanwhile.
    QSqlQuery q = db.exec(sql, params);
    QList<QVariantList> raw;
    while (q.next()) {
        QVariantList v;
        for (int i = 0; i < (branch ? 21 : 16); ++i)
            v.append(q.value(i));
        raw.append(v);
    }
    q.finish();

    for (const QVariantList &v : raw) {
        const double productSale = rounded(v[7], 3);
        const double productCost = rounded(v[9], 4);
        const double productStock = rounded(v[10], 3);
        const double stock = branch ? rounded(v[16], 3) : productStock;
        double sale = productSale;
        double margin = rounded(v[8], 2);
        double cost = productCost;
        if (branchPrices) {
            sale = rounded(v[17], 3);
            margin = rounded(v[18], 2);
            cost = rounded(v[19], 4);
        }
        // Situation as it was filtered: the branch's own when it has one.
        QString situacao = trimmed(v[1]);
        if (branch && !trimmed(v[20]).isEmpty())
            situacao = trimmed(v[20]);

        double quantity = stock;
        QString unit = trimmed(v[11]);
        switch (f.quantidade) {
        case QuantidadeRelProdutos::FatorConv:
            // Divides by the stored factor; rounding to three places affects only the label. A
            // stock of 25 with a factor of 12 gives 2, and the unit text carries the factor in
            // parentheses.
            quantity = packs(stock, v[12].toDouble());
            unit = trimmed(v[13]) + QLatin1Char('(') + floatToText(rounded(v[12], 3)) +
                   QLatin1Char(')');
            break;
        case QuantidadeRelProdutos::PE:
            quantity = packs(stock, v[14].toDouble());
            unit = trimmed(v[15]) + QLatin1Char('(') + floatToText(rounded(v[14], 2)) +
                   QLatin1Char(')');
            break;
        case QuantidadeRelProdutos::UnidPadrao:
            break;
        }

        rows.rows.append({v[0].isNull() ? QVariant() : QVariant(v[0].toInt()), situacao,
                          v[2].isNull() ? QVariant() : QVariant(v[2].toInt()), trimmed(v[3]),
                          trimmed(v[4]), trimmed(v[5]), trimmed(v[6]), sale, margin, cost, quantity,
                          unit, rounded(productSale * productStock, 2),
                          rounded(productCost * productStock, 2)});
    }
    return rows;
}

} // namespace tarvo::catalogue
