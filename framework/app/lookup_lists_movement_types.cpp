/*
 * Turns the filter into one select on VD_TIPOMOVTO, then either hands it to a caller's dataset or
 * reads the rows at once into list items. Both list fillers share one routine and differ in the
 * function they pass for writing the code. Nothing sorts the rows, so their order is the
 * database's.
 */
#include "framework/app/lookup_lists_movement_types.h"

#include "framework/app/lookup_query.h"
#include "framework/core/fixed_width.h"
#include "framework/db/dataset.h"

namespace tarvo::app {

namespace {

LookupQuery movementTypes(const QString &columns, const LookupScope &scope,
                          const TiposMovimentoFiltro &filter)
{
    LookupQuery query(QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM VD_TIPOMOVTO"));
    query.where(QStringLiteral("COD_EMP = ?"), {scope.company});
    if (filter.tipo == QLatin1String("E") || filter.tipo == QLatin1String("S"))
        query.where(QStringLiteral("TIPO = ?"), {filter.tipo});
    const std::pair<const char *, const QString *> flags[] = {
        {"ATIVO", &filter.ativo},
        {"HAB_VENDA", &filter.habVenda},
        {"HAB_ESTOQUE", &filter.habEstoque},
        {"HAB_FINANCEIRO", &filter.habFinanceiro},
        {"DEVOLUCAO", &filter.devolucao},
        {"DESCONTO", &filter.desconto},
        {"EXIGE_LIB_FAT", &filter.exigeLibFat},
    };
    // Values are compared as they come, without trimming or case folding, so "s" or "S " adds no
    // condition. With only ativo "S" and devolucao "N" set, the conditions are COD_EMP = ? AND
    // ATIVO = ? AND DEVOLUCAO = ?.
    for (const auto &[column, value] : flags)
        if (*value == QLatin1String("S") || *value == QLatin1String("N"))
            query.where(QString::fromLatin1(column) + QStringLiteral(" = ?"), {*value});
    return query;
}

LookupItems movementTypeItems(db::Database &db, const LookupScope &scope,
                              const TiposMovimentoFiltro &filter, bool addAll, bool withCode,
                              QString (*code)(const QVariant &))
{
    const db::RowSet rows =
        movementTypes(QStringLiteral("COD_TIPO_OP, APELIDO"), scope, filter).open(db);
    LookupItems items;
    addAllItem(items, addAll, withCode ? QStringLiteral("000-TODOS") : QStringLiteral("TODOS"));
    for (const QVariantList &row : rows.rows) {
        const QString nickname = storedText(row.value(1));
        // The item's value stays the whole code even when its text is cut. Code 7 with nickname
        // VENDA reads "007-VENDA" through zeroCut3 and "7-VENDA" through storedText.
        items.append({row.value(0), withCode ? codeItem(code(row.value(0)), nickname) : nickname});
    }
    return items;
}

QString zeroCut3(const QVariant &code)
{
    return CompletaCaracter(code, 3, QStringLiteral("E"), QStringLiteral("0"));
}

} // namespace

void FiltraTiposMovimento(db::Dataset &dataset, const LookupScope &scope,
                          const TiposMovimentoFiltro &filter)
{
    const LookupQuery query = movementTypes(QStringLiteral("*"), scope, filter);
    dataset.Close();
    // Text and values come from the same query object, which keeps marks and values equal in
    // number and order.
    dataset.setSql(query.sql());
    dataset.setParams(query.params());
    dataset.Open();
}

LookupItems ComboTiposMovimento(db::Database &db, const LookupScope &scope,
                                const TiposMovimentoFiltro &filter, bool addAll, bool withCode)
{
    return movementTypeItems(db, scope, filter, addAll, withCode, zeroCut3);
}

LookupItems CheckComboTiposMovimento(db::Database &db, const LookupScope &scope,
                                     const TiposMovimentoFiltro &filter, bool addAll, bool withCode)
{
    return movementTypeItems(db, scope, filter, addAll, withCode, storedText);
}

} // namespace tarvo::app
