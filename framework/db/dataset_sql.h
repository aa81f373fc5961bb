#pragma once

// The SQL a Dataset runs: its parameter marks, the tables its text reads (to type the columns
// from the schema catalog), and the INSERT / UPDATE / DELETE by key that write a record back.

#include "framework/db/dataset_field.h"

#include <QHash>
#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

class QSqlField;

namespace tarvo::db {

class Database;

struct SqlMarks {
    struct Mark {
        int positional = -1; // index into the "?" values, or
        QString name;        // the upper-case name of a ":NAME" mark
    };
    QString sql;       // the text with every mark written "?"
    QList<Mark> marks; // in order of appearance
    QStringList names; // distinct names, as first written
};

// Finds "?" and ":NAME" marks outside literals and comments ("::" casts are left alone).
SqlMarks parseSqlMarks(const QString &sql);

// Upper-case names of the tables after FROM and JOIN (and in FROM lists), in order.
QStringList tablesOfQuery(const QString &sql);

// The field for a result column: typed from the schema catalog when one of `tables` declares
// the column (dates, NUMERIC scale, text length; trimmed: a CHAR(n) column), else from the
// driver's type.
FieldDef columnFieldDef(const QString &name, const QSqlField &column, const QStringList &tables,
                        bool &trimmed);

// The field for a column of assembled rows, typed as the schema catalog declares
// `table`.`column`; throws Error when it declares no such column.
FieldDef declaredFieldDef(const QString &name, const QString &table, const QString &column,
                          bool &trimmed);

struct WriteColumn {
    QString name; // column of the update table, checked against the schema catalog
    int slot;     // index of the field's value in a record
    int scale;    // NUMERIC scale (-1: none)
};

// Writes one record of a dataset to its update table; every value is bound. Throws DbError
// for a failed statement and Error when an UPDATE or DELETE finds no row by its key.
class RowWriter {
public:
    RowWriter(Database &db, QString table, QList<WriteColumn> columns, QList<WriteColumn> keys);
    // Columns with a value (nulls take the table's default).
    void insert(const QVariant *values);
    // Columns whose value differs from `old`; the key as `old` holds it. No statement when
    // nothing changed.
    void update(const QVariant *values, const QVariant *old);
    void remove(const QVariant *old);

private:
    QString whereByKey(const QVariant *old, QVariantList &params) const;
    void run(const QString &sql, const QVariantList &params, bool mustAffectRow);
    QVariant bound(const WriteColumn &column, const QVariant &value) const;

    Database &db_;
    QString table_;
    QList<WriteColumn> columns_;
    QList<WriteColumn> keys_;
};

} // namespace tarvo::db
