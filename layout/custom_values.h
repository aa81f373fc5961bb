#pragma once

// The two custom properties' values as data: a grid's columns and a list's item labels.

#include "layout/ry_focus_rtti_property_types.h"

namespace tarvo::layout {

struct GridColumnEntry {
    QString fieldName;
    QString title;
    int width = 0;
    bool visible = true;
};

class GridColumnsValue : public CustomValue {
public:
    QList<GridColumnEntry> entries;

    QString text() const override { return QStringLiteral("[GridColumn]"); }
    QJsonValue toJson() const override;
    void readJson(const QJsonValue &value) override;
    std::unique_ptr<CustomValue> copy() const override;
    void assign(const CustomValue &other) override;
    // Width alone is no difference: the dialog cannot change it.
    bool sameAs(const CustomValue &other) const override;
    void clear() override { entries.clear(); }
};

class ItemLabelsValue : public CustomValue {
public:
    QStringList lines;

    QString text() const override { return QStringLiteral("[ Items ]"); }
    QJsonValue toJson() const override;
    void readJson(const QJsonValue &value) override;
    std::unique_ptr<CustomValue> copy() const override;
    void assign(const CustomValue &other) override;
    bool sameAs(const CustomValue &other) const override;
    void clear() override { lines.clear(); }
};

} // namespace tarvo::layout
