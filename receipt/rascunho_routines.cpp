#include "receipt/rascunho_routines.h"

#include "framework/app/ry_db_statements.h"
#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/routines.h"
#include "framework/db/schema.h"
#include "framework/db/transaction.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QStringList>

namespace tarvo::receipt {

namespace {

const QString kHeader = QStringLiteral("CE_MOVIM_RASCUNHO");
const QString kItems = QStringLiteral("CE_MOVIM_ITEM_RASCUNHO");
const QString kBatches = QStringLiteral("CE_LOTEVALIDADE_RASCUNHO");

bool blank(const QVariant &value)
{
    return value.isNull() ||
           (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty());
}

double number(const QString &column, const QVariant &value)
{
    if (value.typeId() != QMetaType::QString)
        return value.toDouble();
    bool ok = false;
    const double read = value.toString().trimmed().replace(QLatin1Char(','), QLatin1Char('.'))
                            .toDouble(&ok);
    if (!ok)
        throw ConversionError(QStringLiteral("Valor inválido para %1: \"%2\".")
                                  .arg(column, value.toString()));
    return read;
}

QVariant stored(const db::ColumnDef &column, const QVariant &value)
{
    if (blank(value))
        return column.kind == db::ColumnKind::Text && !value.isNull() ? QVariant(QString())
                                                                       : QVariant();
    switch (column.kind) {
    case db::ColumnKind::Integer:
        return qint64(number(column.name, value));
    case db::ColumnKind::Numeric:
    case db::ColumnKind::Float: {
        const double v = number(column.name, value);
        return column.scale >= 0 ? ArredondaValor(v, column.scale) : v;
    }
    case db::ColumnKind::Date:
    case db::ColumnKind::Timestamp:
        return db::toDateTime(value);
    case db::ColumnKind::Text:
        return column.length > 0 ? value.toString().trimmed().left(column.length)
                                 : value.toString().trimmed();
    case db::ColumnKind::Blob:
        return value;
    }
    return value;
}

QMetaType::Type typeOf(const db::ColumnDef &column)
{
    switch (column.kind) {
    case db::ColumnKind::Integer:
        return QMetaType::LongLong;
    case db::ColumnKind::Date:
    case db::ColumnKind::Timestamp:
        return QMetaType::QDateTime;
    default:
        return QMetaType::QVariant;
    }
}

// One row of `table` from the call's @P<column> parameters; `lanc` replaces @PLANC when set.
void insertFromParameters(db::RoutineContext &call, const QString &table, const QVariant &lanc)
{
    const db::TableDef *def = db::findTable(table);
    QStringList names;
    QStringList marks;
    QVariantList values;
    for (const db::ColumnDef &column : def->columns) {
        names << column.name;
        marks << QStringLiteral("?");
        const QVariant value = column.name == QLatin1String("LANC") && lanc.isValid()
                                   ? lanc
                                   : call.param(QStringLiteral("@P") + column.name);
        values << stored(column, value);
    }
    // The column names come from the declared schema.
    call.db().exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                       .arg(table, names.join(QStringLiteral(", ")),
                            marks.join(QStringLiteral(", "))),
                   values);
}

void requireHeader(db::RoutineContext &call)
{
    const QVariantList key{call.param(QStringLiteral("@PCOD_EMP")).toInt(),
                           call.param(QStringLiteral("@PLANC")).toInt()};
    if (call.db()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM CE_MOVIM_RASCUNHO WHERE COD_EMP = ? AND"
                                   " LANC = ?"),
                    key)
            .toInt() == 0)
        throw Error(QStringLiteral("Rascunho %1 não encontrado.").arg(key.value(1).toInt()));
}

void insertHeader(db::RoutineContext &call)
{
    if (call.param(QStringLiteral("@PCOD_EMP")).toInt() <= 0)
        throw Error(QStringLiteral("Empresa não informada."));
    db::Transaction tx(call.db());
    const int lanc = app::ProximoCodigo(call.db(), QStringLiteral("LANC"), kHeader);
    insertFromParameters(call, kHeader, lanc);
    tx.commit();
    call.setOutput(QStringLiteral("@PLANC"), lanc);
    call.setReturnValue(0);
}

void insertItem(db::RoutineContext &call)
{
    requireHeader(call);
    insertFromParameters(call, kItems, QVariant());
    call.setReturnValue(0);
}

void insertBatch(db::RoutineContext &call)
{
    requireHeader(call);
    insertFromParameters(call, kBatches, QVariant());
    call.setReturnValue(0);
}

QList<db::RoutineParameter> parametersOf(const QString &table)
{
    QList<db::RoutineParameter> list;
    const db::TableDef *def = db::findTable(table);
    if (!def)
        throw Error(QStringLiteral("Tabela %1 não declarada.").arg(table));
    for (const db::ColumnDef &column : def->columns)
        list << db::RoutineParameter{QStringLiteral("@P") + column.name, typeOf(column),
                                     table == kHeader && column.name == QLatin1String("LANC")};
    return list;
}

} // namespace

bool ExcluiRascunho(db::Database &db, int company, int lanc)
{
    const QVariantList key{company, lanc};
    db::Transaction tx(db);
    db.exec(QStringLiteral("DELETE FROM CE_LOTEVALIDADE_RASCUNHO WHERE COD_EMP = ? AND LANC = ?"),
            key);
    db.exec(QStringLiteral("DELETE FROM CE_MOVIM_ITEM_RASCUNHO WHERE COD_EMP = ? AND LANC = ?"),
            key);
    const int removed = db.write(
        QStringLiteral("DELETE FROM CE_MOVIM_RASCUNHO WHERE COD_EMP = ? AND LANC = ?"), key);
    tx.commit();
    return removed > 0;
}

void ExcluiRascunhosPorChave(db::Database &db, int company, const QString &chave)
{
    db::Transaction tx(db);
    QSqlQuery q = db.exec(QStringLiteral("SELECT LANC FROM CE_MOVIM_RASCUNHO WHERE COD_EMP = ? AND"
                                         " CHAVEACESSO = ?"),
                          {company, chave});
    QList<int> drafts;
    while (q.next())
        drafts << q.value(0).toInt();
    q.finish();
    for (const int lanc : drafts)
        ExcluiRascunho(db, company, lanc);
    tx.commit();
}

void registerRascunhoRoutines()
{
    db::registerRoutine({QStringLiteral("PRC_ERP_INSERE_CE_MOVIM_RASCUNHO"), parametersOf(kHeader),
                         insertHeader});
    db::registerRoutine({QStringLiteral("PRC_ERP_INSERE_CE_MOVIM_ITEM_RASCUNHO"),
                         parametersOf(kItems), insertItem});
    db::registerRoutine({QStringLiteral("PRC_ERP_INSERE_CE_LOTEVALIDADE_RASCUNHO"),
                         parametersOf(kBatches), insertBatch});
}

} // namespace tarvo::receipt
