/*
 * Builds one SELECT over the count headers from optional parts and leaves the caller's dataset
 * open on it; the item loader does the same for a single count. Each condition added to the text
 * appends its values to the parameter list at the same point, so the placeholders and the values
 * stay in one order. Both functions close the dataset before they give it new SQL.
 */
#include "inventory/count_transaction_search.h"

#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/like_pattern.h"

namespace tarvo::inventory {

void PesquisaContagens(db::Dataset &header, int company, int user, const CriterioContagem *criterio)
{
    db::Database &db = *header.database();
    const bool restricted =
        db.scalar(QStringLiteral("SELECT HABVISFIL FROM TUSUARIOS WHERE COD_EMPRESA = ? AND "
                                 "COD_USER = ?"),
                  {company, user})
            .toString()
            .trimmed() == QLatin1String("S");
    QString sql = QStringLiteral("SELECT * FROM CE_TRANSACAO_AVULSA WHERE COD_EMP = ? AND "
                                 "TIPO = 'C'");
    QVariantList params{company};
    if (restricted) {
        sql += QStringLiteral(" AND COD_DIV IN (SELECT COD_DIV FROM TUSUARIOS_VISFILIAL WHERE "
                              "COD_EMP = ? AND COD_USER = ?)");
        params << company << user;
    }
    // One column serves both the condition and the ORDER BY; without a criterion it is COD_LANC. A
    // column name cannot be bound, so it goes into the text, and only from these two literals.
    const QString column =
        !criterio || criterio->porCodigo ? QStringLiteral("COD_LANC") : QStringLiteral("COD_DIV");
    if (criterio) {
        const QString text = criterio->texto.trimmed();
        if (criterio->semelhanca) {
            // The number is cast to text so that a part of it can match: "12" finds 12, 120 and
            // 512.
            sql += QStringLiteral(" AND CAST(%1 AS VARCHAR(12))").arg(column) + db::likeOperator();
            params << db::likeContains(text);
        } else {
            bool numeric = false;
            const int value = text.toInt(&numeric);
            sql += QStringLiteral(" AND %1 = ?").arg(column);
            // A text that is no number finds nothing.
            params << (numeric ? value : -1);
        }
    }
    sql += QStringLiteral(" ORDER BY %1").arg(column);
    header.Close();
    header.setSql(sql);
    header.setParams(params);
    header.Open();
}

void CarregaItensContagem(db::Dataset &items, int company, int codLanc)
{
    items.Close();
    items.setSql(QStringLiteral("SELECT * FROM CE_TRANSACAO_AVULSA_ITEM WHERE COD_EMP = ? AND "
                                "COD_LANC = ? ORDER BY ITEM"));
    items.setParams({company, codLanc});
    items.Open();
}

} // namespace tarvo::inventory
