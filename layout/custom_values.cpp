/*
 * Implements two layout values, a list of grid columns and a list of item labels, on the shared
 * CustomValue interface. toJson and readJson carry them to and from the layout file, where both
 * are arrays whose order is kept. copy, assign and sameAs handle a value through the base type;
 * assign and sameAs use dynamic_cast to find out whether the other value is of the same kind.
 */
#include "layout/custom_values.h"

#include "framework/core/errors.h"

#include <QJsonArray>
#include <QJsonObject>

namespace tarvo::layout {

QJsonValue GridColumnsValue::toJson() const
{
    QJsonArray array;
    for (const GridColumnEntry &entry : entries) {
        QJsonObject column;
        column.insert(QStringLiteral("FieldName"), entry.fieldName);
        column.insert(QStringLiteral("Title"), entry.title);
        column.insert(QStringLiteral("Width"), entry.width);
        column.insert(QStringLiteral("Visible"), entry.visible);
        array.append(column);
    }
    return array;
}

void GridColumnsValue::readJson(const QJsonValue &value)
{
    // Tested before clear(), so a value that is not an array leaves the current columns in place.
    if (!value.isArray())
        throw Error(QStringLiteral("Colunas do Grid: valor inválido no arquivo de layout."));
    entries.clear();
    for (const QJsonValue &item : value.toArray()) {
        const QJsonObject column = item.toObject();
        if (!item.isObject() || !column.value(QStringLiteral("FieldName")).isString())
            throw Error(QStringLiteral("Colunas do Grid: coluna inválida no arquivo de layout."));
        // Only FieldName is required. A column holding just that gets an empty title, width 0 and
        // is visible, because toBool falls back to true.
        entries.append({column.value(QStringLiteral("FieldName")).toString(),
                        column.value(QStringLiteral("Title")).toString(),
                        column.value(QStringLiteral("Width")).toInt(),
                        column.value(QStringLiteral("Visible")).toBool(true)});
    }
}

std::unique_ptr<CustomValue> GridColumnsValue::copy() const
{
    auto result = std::make_unique<GridColumnsValue>();
    result->entries = entries;
    return result;
}

// A value of another kind is ignored without an error, and the columns stay as they were.
void GridColumnsValue::assign(const CustomValue &other)
{
    if (const auto *grid = dynamic_cast<const GridColumnsValue *>(&other))
        entries = grid->entries;
}

// Columns are compared by position, so the same ones in another order count as different. A value
// of another kind is never equal.
bool GridColumnsValue::sameAs(const CustomValue &other) const
{
    const auto *grid = dynamic_cast<const GridColumnsValue *>(&other);
    if (!grid || grid->entries.size() != entries.size())
        return false;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const GridColumnEntry &a = entries[i];
        const GridColumnEntry &b = grid->entries[i];
        if (a.fieldName != b.fieldName || a.title != b.title || a.visible != b.visible)
            return false;
    }
    return true;
}

QJsonValue ItemLabelsValue::toJson() const
{
    return QJsonArray::fromStringList(lines);
}

void ItemLabelsValue::readJson(const QJsonValue &value)
{
    if (!value.isArray())
        throw Error(QStringLiteral("Itens: valor inválido no arquivo de layout."));
    lines.clear();
    // An entry that is not text becomes an empty label instead of being skipped, so later labels
    // keep their positions: "A", 5, "B" gives "A", "", "B".
    for (const QJsonValue &item : value.toArray())
        lines.append(item.toString());
}

std::unique_ptr<CustomValue> ItemLabelsValue::copy() const
{
    auto result = std::make_unique<ItemLabelsValue>();
    result->lines = lines;
    return result;
}

void ItemLabelsValue::assign(const CustomValue &other)
{
    if (const auto *items = dynamic_cast<const ItemLabelsValue *>(&other))
        lines = items->lines;
}

// Labels must match in number, order and letter case.
bool ItemLabelsValue::sameAs(const CustomValue &other) const
{
    const auto *items = dynamic_cast<const ItemLabelsValue *>(&other);
    return items && items->lines == lines;
}

} // namespace tarvo::layout
