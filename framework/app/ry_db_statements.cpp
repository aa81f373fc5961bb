#include "framework/app/ry_db_statements.h"

#include "framework/core/errors.h"
#include "framework/db/counters.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/row_set.h"
#include "framework/db/schema.h"
#include "framework/db/transaction.h"

#include <QHash>
#include <QSqlQuery>
#include <QTime>

#include <optional>
#include <utility>

namespace tarvo::app {

namespace {

// Names become SQL text, so only what the schema catalog declares is accepted, and the
// statement is written with the catalog's own spelling.
const db::TableDef &declaredTable(const QString &table)
{
    const db::TableDef *t = db::findTable(table.trimmed());
    if (!t)
        throw Error(
            QStringLiteral("A tabela \"%1\" não está declarada no esquema do banco de dados.")
                .arg(table));
    return *t;
}

const db::ColumnDef &declaredColumn(const db::TableDef &table, const QString &column)
{
    const db::ColumnDef *c = table.column(column.trimmed());
    if (!c)
        throw Error(
            QStringLiteral("A coluna \"%1\" não existe na tabela %2.").arg(column, table.name));
    return *c;
}

QVariant toScale(const db::ColumnDef &column, double value)
{
    // Every decimal keeps the scale its column declares: prices and percentages of three to
    // five places would lose digits if everything were cut to two.
    if (column.kind == db::ColumnKind::Numeric && column.scale >= 0)
        return db::roundToScale(value, column.scale);
    return value;
}

// The value of a non-null field as the statement binds it, by the class of its type.
QVariant valueToWrite(const db::Field &field, const db::ColumnDef &column)
{
    switch (field.DataType()) {
    case db::FieldType::Float:
    case db::FieldType::Numeric:
        return toScale(column, field.AsFloat());
    case db::FieldType::Date: {
        const QDate date = field.AsDate();
        return column.kind == db::ColumnKind::Timestamp ? QVariant(date.startOfDay())
                                                        : QVariant(date);
    }
    case db::FieldType::DateTime: {
        // To the whole second: fractions are dropped, a midnight value is the date alone.
        QDateTime when = field.AsDateTime();
        const QTime t = when.time();
        when.setTime(QTime(t.hour(), t.minute(), t.second()));
        return column.kind == db::ColumnKind::Date ? QVariant(when.date()) : QVariant(when);
    }
    default:
        // Text and integers as they are; other types (large integers, flags, blobs) too.
        return field.Value();
    }
}

QVariant keyValueToBind(const db::ColumnDef &column, const QVariant &value)
{
    if (value.typeId() == QMetaType::Double)
        return toScale(column, value.toDouble());
    return value;
}

QString whereClause(const db::TableDef &table, const RecordKey &key, QVariantList &params)
{
    QStringList conditions;
    for (const KeyValue &k : key) {
        const db::ColumnDef &c = declaredColumn(table, k.column);
        if (k.value.isNull()) {
            conditions << c.name + QStringLiteral(" IS NULL");
        } else {
            conditions << c.name + QStringLiteral(" = ?");
            params << keyValueToBind(c, k.value);
        }
    }
    return conditions.isEmpty()
               ? QString()
               : QStringLiteral("\nWHERE ") + conditions.join(QStringLiteral(" AND "));
}

} // namespace

void InsereRegistroSQL(db::Dataset &dataset, db::Database &db, const QString &table)
{
    const db::TableDef &t = declaredTable(table);
    QStringList names;
    QStringList marks;
    QVariantList values;
    for (int i = 0; i < dataset.FieldCount(); ++i) {
        const db::Field &f = dataset.Fields(i);
        if (f.Calculated())
            continue;
        const db::ColumnDef &c = declaredColumn(t, f.FieldName());
        if (f.IsNull())
            continue;
        names << c.name;
        marks << QStringLiteral("?");
        values << valueToWrite(f, c);
    }
    if (names.isEmpty())
        throw Error(QStringLiteral("Não há valores para incluir na tabela %1.").arg(t.name));
    db.exec(QStringLiteral("INSERT INTO %1 (%2)\nVALUES (%3)")
                .arg(t.name, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
            values);
}

int AtualizaRegistroSQL(db::Dataset &dataset, db::Database &db, const QString &table,
                        const RecordKey &key)
{
    const db::TableDef &t = declaredTable(table);
    QStringList assignments;
    QVariantList values;
    for (int i = 0; i < dataset.FieldCount(); ++i) {
        const db::Field &f = dataset.Fields(i);
        if (f.Calculated())
            continue;
        const db::ColumnDef &c = declaredColumn(t, f.FieldName());
        if (f.IsNull()) {
            assignments << c.name + QStringLiteral(" = NULL");
        } else {
            assignments << c.name + QStringLiteral(" = ?");
            values << valueToWrite(f, c);
        }
    }
    if (assignments.isEmpty())
        throw Error(QStringLiteral("Não há valores para gravar na tabela %1.").arg(t.name));
    const QString where = whereClause(t, key, values);
    QSqlQuery q = db.exec(
        QStringLiteral("UPDATE %1 SET %2").arg(t.name, assignments.join(QStringLiteral(", "))) +
            where,
        values);
    const int changed = q.numRowsAffected();
    // The row the record was read from is gone (deleted on another workstation): the edit
    // must not look saved.
    if (changed == 0 && !key.isEmpty())
        throw Error(QStringLiteral("O registro não foi encontrado na tabela %1: ele pode ter sido "
                                   "excluído por outro usuário. Pesquise novamente.")
                        .arg(t.name));
    return changed;
}

int ExcluiRegistroSQL(db::Database &db, const QString &table, const RecordKey &key)
{
    const db::TableDef &t = declaredTable(table);
    if (key.isEmpty())
        throw Error(
            QStringLiteral("Exclusão sem condição na tabela %1 não é permitida.").arg(t.name));
    QVariantList values;
    const QString where = whereClause(t, key, values);
    QSqlQuery q = db.exec(QStringLiteral("DELETE FROM %1").arg(t.name) + where, values);
    return q.numRowsAffected();
}

namespace {

// Both numberings of one column take the same lock before they read the largest code, so a
// table numbered across companies by one window and per company by another never hands one code
// to two workstations.
QString chaveCodigo(const db::TableDef &t, const db::ColumnDef &c)
{
    return t.name + QLatin1Char('.') + c.name;
}

const QString &nomeContadorTabela()
{
    static const QString name = QStringLiteral("ProximoCodigo");
    return name;
}

} // namespace

int ProximoCodigo(db::Database &db, const QString &column, const QString &table)
{
    const db::TableDef &t = declaredTable(table);
    const db::ColumnDef &c = declaredColumn(t, column);
    // The largest code is only where the counter starts: the counter row, locked before the
    // largest code is read (inside the increment's statement), is what keeps two workstations
    // from receiving the same code.
    db::Transaction tx(db);
    db::lockCounter(db, nomeContadorTabela(), chaveCodigo(t, c));
    const QString maior = QStringLiteral("SELECT MAX(%1) FROM %2").arg(c.name, t.name);
    qint64 next = 0;
    if (c.kind == db::ColumnKind::Integer) {
        next = db::nextCounterValueAboveQuery(db, nomeContadorTabela(), chaveCodigo(t, c), maior);
    } else {
        // A code kept in another type is read as the number it holds.
        const QVariant largest = db.scalar(maior);
        next = db::nextCounterValue(db, nomeContadorTabela(), chaveCodigo(t, c),
                                    largest.isNull() ? 0 : largest.toLongLong());
    }
    tx.commit();
    return int(next);
}

namespace {

qint64 maiorCodigo(db::Database &db, const db::TableDef &t, const db::ColumnDef &c)
{
    const QVariant largest = db.scalar(QStringLiteral("SELECT MAX(%1) FROM %2").arg(c.name, t.name));
    return largest.isNull() ? 0 : largest.toLongLong();
}

} // namespace

int UltimoCodigo(db::Database &db, const QString &column, const QString &table)
{
    const db::TableDef &t = declaredTable(table);
    const db::ColumnDef &c = declaredColumn(t, column);
    return int(db::counterValue(db, nomeContadorTabela(), chaveCodigo(t, c), maiorCodigo(db, t, c)));
}

int ElevaUltimoCodigo(db::Database &db, const QString &column, const QString &table, int codigo)
{
    const db::TableDef &t = declaredTable(table);
    const db::ColumnDef &c = declaredColumn(t, column);
    db::lockCounter(db, nomeContadorTabela(), chaveCodigo(t, c));
    return int(db::raiseCounter(db, nomeContadorTabela(), chaveCodigo(t, c), codigo,
                                maiorCodigo(db, t, c)));
}

int ProximosCodigos(db::Database &db, const QString &column, const QString &table, int count)
{
    const db::TableDef &t = declaredTable(table);
    const db::ColumnDef &c = declaredColumn(t, column);
    db::Transaction tx(db);
    db::lockCounter(db, nomeContadorTabela(), chaveCodigo(t, c));
    const QVariant largest =
        db.scalar(QStringLiteral("SELECT MAX(%1) FROM %2").arg(c.name, t.name));
    const qint64 first = db::nextCounterValues(db, nomeContadorTabela(), chaveCodigo(t, c), count,
                                               largest.isNull() ? 0 : largest.toLongLong());
    tx.commit();
    return int(first);
}

int ProximoCodigoEmpresa(db::Database &db, const QString &column, const QString &table, int company)
{
    const db::TableDef &t = declaredTable(table);
    const db::ColumnDef &c = declaredColumn(t, column);
    // A transaction that holds the database and drew the company's code already: the next one
    // follows it, the counter row locked since that draw.
    CodigosEmpresaRetidos *const held =
        db.inTransaction() ? CodigosEmpresaRetidos::de(db, c.name, t.name) : nullptr;
    if (held)
        if (const auto it = held->contadores_.find(company); it != held->contadores_.end())
            return int(++it->second.ultimo);
    db::Transaction tx(db);
    db::lockCounter(db, nomeContadorTabela(), chaveCodigo(t, c));
    const db::RowSet max = db.rows(
        QStringLiteral("SELECT MAX(%1) FROM %2 WHERE COD_EMP = ?").arg(c.name, t.name), {company});
    const QVariant largest = max.rows.isEmpty() ? QVariant() : max.rows.front().value(0);
    const qint64 next =
        db::nextCounterValue(db, chaveCodigo(t, c), QString::number(company),
                             largest.isNull() ? 0 : qMax<qint64>(0, largest.toLongLong()));
    tx.commit();
    if (held)
        held->contadores_[company] = {next, next};
    return int(next);
}

namespace {

thread_local QHash<const db::Database *, CodigosEmpresaRetidos *> codigosRetidos;

} // namespace

CodigosEmpresaRetidos::CodigosEmpresaRetidos(db::Database &db, const QString &column,
                                             const QString &table)
    : db_(db)
{
    const db::TableDef &t = declaredTable(table);
    const db::ColumnDef &c = declaredColumn(t, column);
    coluna_ = c.name;
    tabela_ = t.name;
    chave_ = chaveCodigo(t, c);
    if (codigosRetidos.contains(&db))
        throw Error(QStringLiteral("Os códigos de %1 já estão retidos nesta conexão.").arg(chave_));
    codigosRetidos.insert(&db, this);
}

CodigosEmpresaRetidos::~CodigosEmpresaRetidos()
{
    codigosRetidos.remove(&db_);
}

CodigosEmpresaRetidos *CodigosEmpresaRetidos::de(const db::Database &db, const QString &column,
                                                 const QString &table)
{
    CodigosEmpresaRetidos *held = codigosRetidos.value(&db, nullptr);
    return held && held->coluna_ == column && held->tabela_ == table ? held : nullptr;
}

void CodigosEmpresaRetidos::grava()
{
    // The counter never goes back: raised to the last code, under the lock the draws take.
    const Marca held = std::exchange(contadores_, {});
    for (const auto &[company, c] : held)
        if (c.ultimo > c.gravado)
            db::raiseCounter(db_, chave_, QString::number(company), c.ultimo);
}

QVariant VariantDeCampoString(const db::Field &field)
{
    return field.IsNull() ? QVariant() : QVariant(field.Value().toString().trimmed());
}

QVariant VariantDeCampoInteiro(const db::Field &field)
{
    return field.IsNull() ? QVariant() : QVariant(field.AsInteger());
}

QVariant VariantDeCampoBCD(const db::Field &field)
{
    return field.IsNull() ? QVariant() : QVariant(field.AsFloat());
}

QVariant VariantDeCampoDataHora(const db::Field &field)
{
    return field.IsNull() ? QVariant() : QVariant(field.AsDateTime());
}

QVariant VariantDeCampoMemo(const db::Field &field)
{
    return field.IsNull() ? QVariant() : QVariant(field.Value().toString());
}

void TrocaOrdemRegistro(const QString &direction, const QString &orderColumn, db::Dataset &dataset)
{
    const bool down = direction == QLatin1String("B");
    const bool up = direction == QLatin1String("C");
    if (!down && !up)
        return;
    db::Field &order = dataset.FieldByName(orderColumn);
    if (!dataset.updateTable().isEmpty())
        declaredColumn(declaredTable(dataset.updateTable()), orderColumn);
    dataset.CheckBrowseMode();
    const int recNo = dataset.RecNo();
    if (recNo < 1 || (down && recNo >= dataset.RecordCount()) || (up && recNo <= 1))
        return;

    const db::Bookmark start = dataset.GetBookmark();
    std::optional<db::Transaction> tx;
    if (dataset.database())
        tx.emplace(*dataset.database());
    try {
        const QVariant mine = order.Value();
        if (down)
            dataset.Next();
        else
            dataset.Prior();
        const QVariant theirs = order.Value();
        dataset.Edit();
        order.SetValue(mine);
        dataset.Post();
        dataset.GotoBookmark(start);
        dataset.Edit();
        order.SetValue(theirs);
        dataset.Post();
        if (tx)
            tx->commit();
    } catch (...) {
        // Both rows go back as they were: in the database by the rollback, in the dataset by
        // reading it again from where it started (the neighbour may already hold the new value).
        try {
            dataset.Cancel();
            if (tx)
                tx->rollback();
            if (dataset.BookmarkValid(start))
                dataset.GotoBookmark(start);
            if (!dataset.sql().isEmpty())
                dataset.Refresh();
        } catch (const std::exception &) {
            // the original failure is the one the caller must see
        }
        throw;
    }
}

void AbreCondicaoPagamento(int company, int code, db::Dataset &paymentTerms,
                           db::Dataset &instalments)
{
    paymentTerms.Close();
    paymentTerms.setSql(
        QStringLiteral("SELECT * FROM TCPG WHERE COD_EMP = :COD_EMP AND COD_PAGTO = :COD_PAGTO"));
    paymentTerms.ParamByName(QStringLiteral("COD_EMP")).SetValue(company);
    paymentTerms.ParamByName(QStringLiteral("COD_PAGTO")).SetValue(code);
    paymentTerms.Open();
    instalments.Open();
}

} // namespace tarvo::app
