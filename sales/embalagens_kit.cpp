/*
 * Runs one query for the packagings that fit a kit's weight and turns each record into a row of
 * six columns. The price list join is an inner one, so a packaging whose product has no price in
 * that list drops out. Stock comes from the `estoque` callback, not from SQL.
 */
#include "sales/embalagens_kit.h"

#include "framework/db/database.h"

#include <QSqlQuery>

namespace tarvo::sales {

db::RowSet PesquisaEmbalagensKit(db::Database &db, const FiltroEmbalagensKit &f,
                                 const std::function<double(int product)> &estoque)
{
    QString sql = QStringLiteral(
        "SELECT E.COD_EMB, E.DESCRICAO, E.COD_PROD, P.DESCRICAO, LI.VR_VENDA"
        " FROM CE_EMBALAGEM E"
        " INNER JOIN CE_PRODUTOS P ON P.COD_EMP = E.COD_EMP AND P.COD_PROD = E.COD_PROD"
        " INNER JOIN VD_LISTAPRECO_ITEM LI ON LI.COD_EMP = E.COD_EMP AND LI.COD_PROD = E.COD_PROD"
        " AND LI.COD_LSTPRC = ?"
        " LEFT JOIN CE_PRODUTOS_FILIAL PF ON PF.COD_EMP = E.COD_EMP AND PF.COD_PROD = E.COD_PROD"
        " AND PF.COD_FIL = ?"
        " WHERE E.COD_EMP = ? AND E.COD_PROD IS NOT NULL AND ? BETWEEN E.PESO_MIN AND E.PESO_MAX");
    // The values follow the question marks in textual order: list, branch, company, weight. A new
    // placeholder must keep both in step.
    QVariantList params{f.priceList.trimmed(), f.branch, f.company, f.pesoKit};
    if (f.somenteAtivos)
        sql += QStringLiteral(" AND COALESCE(PF.SITUACAO, P.INC_ICM) = 'S'");
    sql += QStringLiteral(" ORDER BY E.COD_EMB");
    QSqlQuery q = db.exec(sql, params);
    db::RowSet rows;
    rows.columns = {QStringLiteral("COD_EMB"),  QStringLiteral("DESCRICAO_EMB"),
                    QStringLiteral("COD_PROD"), QStringLiteral("DESCRICAO_PROD"),
                    QStringLiteral("VR_VENDA"), QStringLiteral("SALDO_ESTOQUE")};
    while (q.next()) {
        const int produto = q.value(2).toInt();
        // An empty `estoque` gives 0 stock, since calling an empty std::function would throw.
        rows.rows.append(QVariantList{q.value(0), q.value(1).toString().trimmed(), produto,
                                      q.value(3).toString().trimmed(), q.value(4).toDouble(),
                                      estoque ? estoque(produto) : 0.0});
    }
    return rows;
}

} // namespace tarvo::sales
