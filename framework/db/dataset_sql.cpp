/*
 * Rewrites SQL text so that its parameter marks are all "?", works out the type of each result
 * column, and builds the statements that write one record back. One scanner, walkSql, serves both
 * text functions: parseSqlMarks rewrites marks through its callback, and tablesOfQuery uses it to
 * blank out text that must not be searched. columnFieldDef takes such a table list and asks the
 * catalog first, the driver second. RowWriter keeps only its table and column lists between calls;
 * each call gathers its values in the order of the "?" in the statement, because they are bound by
 * position.
 */
#include "framework/db/dataset_sql.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/schema.h"

#include <QRegularExpression>
#include <QSqlField>
#include <QSqlQuery>

namespace tarvo::db {

namespace {

// Digits are refused here but accepted by isNameChar, so ":1" is no mark while ":P1" is one.
bool isNameStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}
bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Calls code(i) for every character outside literals and comments; code() returns how many
// characters it consumed and wrote to `out` (0: copy this one). Literals and comments are
// copied unchanged, or as blanks when `blank` is set.
template <typename Code> void walkSql(const QString &sql, QString &out, bool blank, Code code)
{
    // Each turn of the loop either copies a whole literal or comment or hands one position to
    // code(), so code() never sees a quote that opens a literal. With `blank` set the output keeps
    // the input's length, since every skipped character becomes one space.
    const qsizetype n = sql.size();
    qsizetype i = 0;
    auto copy = [&](qsizetype end) {
        if (blank)
            out += QString(end - i, QLatin1Char(' '));
        else
            out += QStringView(sql).mid(i, end - i);
        i = end;
    };
    while (i < n) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // A doubled quote needs no special case: 'it''s' is read as the two adjacent literals
            // 'it' and 's', and both are copied. A literal left open runs to the end of the text.
            const qsizetype end = sql.indexOf(c, i + 1);
            copy(end < 0 ? n : end + 1);
        } else if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            // The newline is left for the next turn, so it survives blanking and still separates
            // the words around the comment.
            const qsizetype end = sql.indexOf(QLatin1Char('\n'), i);
            copy(end < 0 ? n : end);
        } else if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
            copy(end < 0 ? n : end + 2);
        } else {
            // When code() returns more than 0 it must have written its own replacement to `out`,
            // because only the input position moves here.
            const qsizetype used = code(i);
            if (used == 0) {
                out += c;
                ++i;
            } else {
                i += used;
            }
        }
    }
}

} // namespace

// "a = :id AND b = ? OR c = :ID" becomes "a = ? AND b = ? OR c = ?", with the marks {-1, "ID"},
// {0, ""}, {-1, "ID"} and the single name "id". There is one entry in `marks` for each "?"
// written, so a name used twice is bound twice.
SqlMarks parseSqlMarks(const QString &sql)
{
    SqlMarks result;
    int positional = 0;
    result.sql.reserve(sql.size());
    walkSql(sql, result.sql, false, [&](qsizetype i) -> qsizetype {
        const QChar c = sql[i];
        if (c == QLatin1Char('?')) {
            result.marks.append({positional++, QString()});
            result.sql += QLatin1Char('?');
            return 1;
        }
        if (c != QLatin1Char(':'))
            return 0;
        // Both colons are consumed at once; taken singly, the second one in "x::date" would start
        // a mark called DATE.
        if (i + 1 < sql.size() && sql[i + 1] == QLatin1Char(':')) {
            result.sql += QLatin1String("::");
            return 2;
        }
        // A colon with no name after it is copied as ordinary text.
        if (i + 1 >= sql.size() || !isNameStart(sql[i + 1]))
            return 0;
        qsizetype end = i + 1;
        while (end < sql.size() && isNameChar(sql[end]))
            ++end;
        const QString name = sql.mid(i + 1, end - i - 1);
        const QString upper = name.toUpper();
        result.marks.append({-1, upper});
        bool known = false;
        // Names are compared in upper case but kept as first spelled, so ":id" and ":ID" add one
        // entry.
        for (const QString &n : std::as_const(result.names))
            known = known || n.toUpper() == upper;
        if (!known)
            result.names << name;
        result.sql += QLatin1Char('?');
        return end - i;
    });
    return result;
}

QStringList tablesOfQuery(const QString &sql)
{
    // Literals and comments blanked, so that their words are not taken for tables.
    QString blanked;
    blanked.reserve(sql.size());
    walkSql(sql, blanked, true, [](qsizetype) { return qsizetype(0); });
    // Finds the name right after each FROM or JOIN. The later tables of a comma list do not follow
    // either word, so the second expression captures the whole list up to the next clause, across
    // line breaks.
    static const QRegularExpression fromOrJoin(
        QStringLiteral("\\b(FROM|JOIN)\\s+([A-Za-z_][\\w.]*)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression listed(
        QStringLiteral("\\bFROM\\s+(.*?)(?=\\bWHERE\\b|\\bGROUP\\b|\\bORDER\\b|\\bHAVING\\b|"
                       "\\bLIMIT\\b|\\bUNION\\b|\\bJOIN\\b|\\bLEFT\\b|\\bRIGHT\\b|\\bINNER\\b|"
                       "\\bFULL\\b|\\bCROSS\\b|\\)|$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    QStringList tables;
    auto add = [&](QString name) {
        // Keeps the part after the last dot, so "public.clientes" gives "CLIENTES", and drops
        // repeats: the first table of a list is found by both passes.
        name = name.section(QLatin1Char('.'), -1).toUpper();
        if (!name.isEmpty() && !tables.contains(name))
            tables << name;
    };
    for (auto it = fromOrJoin.globalMatch(blanked); it.hasNext();)
        add(it.next().captured(2));
    for (auto it = listed.globalMatch(blanked); it.hasNext();) {
        const QString list = it.next().captured(1);
        for (const QString &item : list.split(QLatin1Char(','))) {
            // The first word of an item is the table and the rest is its alias: "itens i" gives
            // "itens". An item that opens with a parenthesis, a subquery, fails the isNameStart
            // test and is skipped.
            const QString t =
                item.trimmed().section(QRegularExpression(QStringLiteral("\\s+")), 0, 0);
            if (!t.isEmpty() && isNameStart(t[0]))
                add(t);
        }
    }
    return tables;
}

namespace {

// Sets `trimmed` only for text columns and leaves it alone otherwise, so both callers set it to
// false first.
FieldDef defFromCatalog(const QString &name, const ColumnDef &column, bool &trimmed)
{
    FieldDef def;
    def.name = name;
    switch (column.kind) {
    case ColumnKind::Integer:
        def.type = column.type.startsWith(QLatin1String("BIGINT")) ? FieldType::LargeInt
                                                                   : FieldType::Integer;
        break;
    case ColumnKind::Numeric: {
        def.type = FieldType::Numeric;
        def.scale = column.scale;
        // The precision is the number before the comma: "NUMERIC(15,2)" gives "15,2)", then "15",
        // then 15. Removing the parenthesis serves the form without a scale, "NUMERIC(15)".
        const qsizetype open = column.type.indexOf(QLatin1Char('('));
        if (open >= 0)
            def.size = column.type.mid(open + 1)
                           .section(QLatin1Char(','), 0, 0)
                           .remove(QLatin1Char(')'))
                           .trimmed()
                           .toInt();
        break;
    }
    case ColumnKind::Float:
        def.type = FieldType::Float;
        break;
    case ColumnKind::Date:
        def.type = FieldType::Date;
        break;
    case ColumnKind::Timestamp:
        def.type = FieldType::DateTime;
        break;
    case ColumnKind::Blob:
        def.type = FieldType::Blob;
        break;
    case ColumnKind::Text:
        def.type = FieldType::String;
        def.size = std::max(0, column.length);
        // PostgreSQL pads CHAR(n) with blanks and SQLite does not; both read back unpadded.
        trimmed = column.type.startsWith(QLatin1String("CHAR"));
        break;
    }
    return def;
}

// Used for columns no listed table declares, such as a count under its own alias. Types not named
// below become text.
FieldDef defFromDriver(const QString &name, const QSqlField &field)
{
    FieldDef def;
    def.name = name;
    switch (field.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        def.type = FieldType::Integer;
        break;
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        def.type = FieldType::LargeInt;
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        def.type = FieldType::Float;
        break;
    case QMetaType::QDate:
        def.type = FieldType::Date;
        break;
    case QMetaType::QDateTime:
        def.type = FieldType::DateTime;
        break;
    case QMetaType::Bool:
        def.type = FieldType::Boolean;
        break;
    case QMetaType::QByteArray:
        def.type = FieldType::Blob;
        break;
    default:
        def.type = FieldType::String;
        def.size = std::max(0, field.length());
        break;
    }
    return def;
}

} // namespace

FieldDef columnFieldDef(const QString &name, const QSqlField &column, const QStringList &tables,
                        bool &trimmed)
{
    trimmed = false;
    // The first table that declares the name wins, so the order of `tables` decides when two of
    // them share a column name. The match is on the result column's name, which means that an
    // alias equal to a declared column takes that column's type.
    for (const QString &t : tables) {
        const TableDef *table = findTable(t);
        if (const ColumnDef *c = table ? table->column(name) : nullptr)
            return defFromCatalog(name, *c, trimmed);
    }
    return defFromDriver(name, column);
}

FieldDef declaredFieldDef(const QString &name, const QString &table, const QString &column,
                          bool &trimmed)
{
    trimmed = false;
    const TableDef *declared = findTable(table);
    const ColumnDef *c = declared ? declared->column(column) : nullptr;
    if (!c)
        throw Error(
            QStringLiteral("Campo '%1' não encontrado.").arg(table + QLatin1Char('.') + column));
    return defFromCatalog(name, *c, trimmed);
}

// Holds `db` by reference, so the Database must outlive the writer. Table and column names go into
// the statement text as they are; only values are bound.
RowWriter::RowWriter(Database &db, QString table, QList<WriteColumn> columns,
                     QList<WriteColumn> keys)
    : db_(db), table_(std::move(table)), columns_(std::move(columns)), keys_(std::move(keys))
{
}

QVariant RowWriter::bound(const WriteColumn &column, const QVariant &value) const
{
    if (value.isNull())
        return QVariant();
    // Only doubles are rounded; an integer or a text passes unchanged even when the column has a
    // scale. Key values pass through here too, so a key is looked up with the same rounding it was
    // written with.
    if (column.scale >= 0 && (value.typeId() == QMetaType::Double))
        return roundToScale(value.toDouble(), column.scale);
    return value;
}

// Appends to `params`, so it must run after the values that come earlier in the statement have
// been added. Needs at least one key column.
QString RowWriter::whereByKey(const QVariant *old, QVariantList &params) const
{
    QStringList conditions;
    for (const WriteColumn &k : keys_) {
        // "= NULL" matches no row in SQL, so a null key part is written as IS NULL and adds no
        // parameter.
        if (old[k.slot].isNull()) {
            conditions << k.name + QStringLiteral(" IS NULL");
        } else {
            conditions << k.name + QStringLiteral(" = ?");
            params << bound(k, old[k.slot]);
        }
    }
    return QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
}

void RowWriter::run(const QString &sql, const QVariantList &params, bool mustAffectRow)
{
    const QSqlQuery q = db_.exec(sql, params);
    // Zero rows means that no row has this key any more. A driver that cannot tell the count
    // reports -1, which passes.
    if (mustAffectRow && q.numRowsAffected() == 0)
        throw Error(QStringLiteral("O registro não foi encontrado na tabela %1 para gravação; ele "
                                   "pode ter sido alterado ou excluído por outro usuário.")
                        .arg(table_));
}

void RowWriter::insert(const QVariant *values)
{
    QStringList names;
    QStringList marks;
    QVariantList params;
    for (const WriteColumn &c : columns_) {
        if (values[c.slot].isNull())
            continue;
        names << c.name;
        marks << QStringLiteral("?");
        params << bound(c, values[c.slot]);
    }
    if (names.isEmpty())
        throw Error(QStringLiteral("Não há valores para incluir na tabela %1.").arg(table_));
    run(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(table_, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
        params, false);
}

void RowWriter::update(const QVariant *values, const QVariant *old)
{
    QStringList sets;
    QVariantList params;
    for (const WriteColumn &c : columns_) {
        const QVariant &now = values[c.slot];
        const QVariant &before = old[c.slot];
        // Unchanged means both null, or both set and equal. A change from null to 0 is therefore
        // written, while null to null is not.
        if (now.isNull() == before.isNull() && (now.isNull() || now == before))
            continue;
        sets << c.name + QStringLiteral(" = ?");
        params << bound(c, now);
    }
    if (sets.isEmpty())
        return;
    // The SET values are already in `params`, so the key values land after them, as their marks
    // do. The key comes from `old`, which lets an edit of a key column still find its row:
    // changing 7 to 8 gives SET ID = 8 WHERE ID = 7.
    const QString where = whereByKey(old, params);
    run(QStringLiteral("UPDATE %1 SET %2").arg(table_, sets.join(QStringLiteral(", "))) + where,
        params, true);
}

void RowWriter::remove(const QVariant *old)
{
    QVariantList params;
    const QString where = whereByKey(old, params);
    run(QStringLiteral("DELETE FROM %1").arg(table_) + where, params, true);
}

} // namespace tarvo::db
