#include "stock/entrada_estoque.h"

#include "framework/app/ry_db_statements.h"
#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/schema.h"

#include <QDateTime>
#include <QStringList>

namespace tarvo::stock {

namespace {

bool blank(const QVariant &value)
{
    return value.isNull() ||
           (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty());
}

// The value as the column keeps it on both engines.
QVariant asColumnStores(const db::ColumnDef &column, const QVariant &value)
{
    switch (column.kind) {
    case db::ColumnKind::Integer: {
        if (blank(value))
            return QVariant();
        bool ok = false;
        const qint64 number = value.toString().trimmed().toLongLong(&ok);
        if (!ok)
            throw ConversionError(QStringLiteral("Valor inválido para a coluna %1: \"%2\".")
                                      .arg(column.name, value.toString()));
        return number;
    }
    case db::ColumnKind::Numeric:
    case db::ColumnKind::Float:
        if (blank(value))
            return QVariant();
        return column.scale >= 0 ? ArredondaValor(value.toDouble(), column.scale)
                                 : value.toDouble();
    case db::ColumnKind::Date:
    case db::ColumnKind::Timestamp: {
        if (blank(value))
            return QVariant();
        const QDateTime when = db::toDateTime(value);
        return when.isValid() ? QVariant(when) : QVariant();
    }
    case db::ColumnKind::Text:
        if (value.isNull())
            return QVariant();
        return column.length > 0 ? value.toString().left(column.length) : value.toString();
    case db::ColumnKind::Blob:
        return value;
    }
    return value;
}

void insertRow(db::Database &db, const QString &table, const QVariantMap &columns)
{
    const db::TableDef *def = db::findTable(table);
    if (!def)
        throw Error(QStringLiteral("Tabela %1 não declarada.").arg(table));
    QStringList names;
    QStringList marks;
    QVariantList values;
    for (auto it = columns.cbegin(); it != columns.cend(); ++it) {
        const db::ColumnDef *column = def->column(it.key().toUpper());
        if (!column)
            throw Error(QStringLiteral("Coluna %1 não declarada em %2.").arg(it.key(), table));
        names << column->name;
        marks << QStringLiteral("?");
        values << asColumnStores(*column, it.value());
    }
    // The names come from the declared schema only.
    db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(table, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
            values);
}

} // namespace

int ProximoLancamentoEntrada(db::Database &db)
{
    return app::ProximoCodigo(db, QStringLiteral("LANC"), QStringLiteral("CE_MOVIM"));
}

void GravaCabecalhoEntrada(db::Database &db, const QVariantMap &colunas)
{
    insertRow(db, QStringLiteral("CE_MOVIM"), colunas);
}

void GravaItemEntrada(db::Database &db, const QVariantMap &colunas)
{
    insertRow(db, QStringLiteral("CE_MOVIM_ITEM"), colunas);
}

} // namespace tarvo::stock
