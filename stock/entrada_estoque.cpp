#include "stock/entrada_estoque.h"

#include "framework/app/ry_db_statements.h"
#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/schema.h"

#include <QDateTime>
#include <QSqlQuery>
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
    case db::ColumnKind::Float: {
        if (blank(value))
            return QVariant();
        // A text that is no number is refused, never stored as 0.
        bool ok = false;
        const double number = value.toDouble(&ok);
        if (!ok)
            throw ConversionError(QStringLiteral("Valor inválido para a coluna %1: \"%2\".")
                                      .arg(column.name, value.toString()));
        return column.scale >= 0 ? ArredondaValor(number, column.scale) : number;
    }
    case db::ColumnKind::Date:
    case db::ColumnKind::Timestamp: {
        if (blank(value))
            return QVariant();
        const QDateTime when = db::toDateTime(value);
        if (!when.isValid())
            throw ConversionError(QStringLiteral("Data inválida para a coluna %1: \"%2\".")
                                      .arg(column.name, value.toString()));
        return when;
    }
    case db::ColumnKind::Text:
        if (value.isNull())
            return QVariant();
        if (column.length > 0 && value.toString().size() > column.length)
            throw ConversionError(
                QStringLiteral("Valor longo demais para a coluna %1: %2 caracteres, o máximo é %3.")
                    .arg(column.name)
                    .arg(value.toString().size())
                    .arg(column.length));
        return value.toString();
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

// UPDATE by the key columns, which the map must hold; 0 rows is a fault of the caller.
void updateRow(db::Database &db, const QString &table, const QVariantMap &columns,
               const QStringList &key)
{
    const db::TableDef *def = db::findTable(table);
    if (!def)
        throw Error(QStringLiteral("Tabela %1 não declarada.").arg(table));
    QStringList sets;
    QVariantList values;
    QStringList where;
    QVariantList keyValues;
    for (auto it = columns.cbegin(); it != columns.cend(); ++it) {
        const db::ColumnDef *column = def->column(it.key().toUpper());
        if (!column)
            throw Error(QStringLiteral("Coluna %1 não declarada em %2.").arg(it.key(), table));
        if (key.contains(column->name)) {
            where << column->name + QStringLiteral(" = ?");
            keyValues << asColumnStores(*column, it.value());
        } else {
            sets << column->name + QStringLiteral(" = ?");
            values << asColumnStores(*column, it.value());
        }
    }
    if (where.size() != key.size())
        throw Error(QStringLiteral("Chave incompleta para alterar %1.").arg(table));
    if (sets.isEmpty())
        return;
    QSqlQuery q = db.exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                              .arg(table, sets.join(QStringLiteral(", ")),
                                   where.join(QStringLiteral(" AND "))),
                          values + keyValues);
    if (q.numRowsAffected() == 0)
        throw Error(QStringLiteral("Registro de %1 não encontrado para alteração.").arg(table));
}

} // namespace

int ProximoLancamentoEntrada(db::Database &db, int empresa)
{
    return app::ProximoCodigoEmpresa(db, QStringLiteral("LANC"), QStringLiteral("CE_MOVIM"),
                                     empresa);
}

void AtualizaCabecalhoEntrada(db::Database &db, const QVariantMap &colunas)
{
    updateRow(db, QStringLiteral("CE_MOVIM"), colunas,
              {QStringLiteral("COD_EMP"), QStringLiteral("LANC")});
}

void AtualizaItemEntrada(db::Database &db, const QVariantMap &colunas)
{
    updateRow(db, QStringLiteral("CE_MOVIM_ITEM"), colunas,
              {QStringLiteral("COD_EMP"), QStringLiteral("LANC"), QStringLiteral("ITEM")});
}

void GravaCabecalhoEntrada(db::Database &db, const QVariantMap &colunas)
{
    insertRow(db, QStringLiteral("CE_MOVIM"), colunas);
}

void GravaItemEntrada(db::Database &db, const QVariantMap &colunas)
{
    insertRow(db, QStringLiteral("CE_MOVIM_ITEM"), colunas);
}

QString SaldoMovidoEntrada(db::Database &db, int empresa, const QString &cfop, bool usoConsumo,
                           bool apenasEstoqueNF, bool fiscal)
{
    if (usoConsumo)
        return QString();
    QSqlQuery cfo = db.exec(QStringLiteral("SELECT MOV_ESTOQUE FROM TCFO WHERE COD_EMP = ? AND"
                                           " COD_FISCAL = ?"),
                            {empresa, cfop.trimmed()});
    const bool movimenta = !cfo.next() || cfo.value(0).toString().trimmed() != QLatin1String("N");
    cfo.finish();
    if (!movimenta)
        return QString();
    if (apenasEstoqueNF)
        return QStringLiteral("1");
    return fiscal ? QStringLiteral("2") : QStringLiteral("0");
}

} // namespace tarvo::stock
