#include "framework/db/schema.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/legacy_column_collation.h"
#include "framework/db/row_lock.h"
#include "framework/db/server_functions.h"
#include "framework/db/statistics.h"
#include "framework/db/transaction.h"
#include "framework/db/trigram_index.h"

#include <QCryptographicHash>
#include <QHash>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

namespace tarvo::db {

namespace {

struct IndexDef {
    QString name;
    QString statement;
};

struct ViewDef {
    QString name;
    QString statement;
};

struct Registry {
    QStringList areas;
    QList<TableDef> tables;
    QHash<QString, qsizetype> tableIndex;
    QList<IndexDef> indexes;
    QStringList retiredIndexes; // dropped where an older version made them
    QList<ViewDef> views;
    QList<TrigramIndexDef> trigramIndexes;
    QByteArray declared; // every area's name and text, in registration order
    QList<int> areaIds;  // the parsed texts of `declared`, in order
    QString version;     // of `declared`, once asked for
};

Registry &registry()
{
    static Registry r;
    return r;
}

QStringList splitTopLevel(const QString &body)
{
    QStringList parts;
    int depth = 0;
    QString current;
    for (QChar c : body) {
        if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')'))
            --depth;
        if (c == QLatin1Char(',') && depth == 0) {
            parts << current.trimmed();
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.trimmed().isEmpty())
        parts << current.trimmed();
    return parts;
}

ColumnDef parseColumn(const QString &line)
{
    static const QRegularExpression nameAndRest(QStringLiteral("^(\\w+)\\s+(.*)$"),
                                                QRegularExpression::DotMatchesEverythingOption);
    const auto m = nameAndRest.match(line);
    if (!m.hasMatch())
        throw Error(QStringLiteral("Coluna inválida no esquema: %1").arg(line));
    ColumnDef col;
    col.name = m.captured(1).toUpper();
    col.definition = m.captured(2).trimmed();
    static const QRegularExpression typeRe(
        QStringLiteral("^(DOUBLE\\s+PRECISION|\\w+(\\s*\\([^)]*\\))?)"),
        QRegularExpression::CaseInsensitiveOption);
    col.type = typeRe.match(col.definition).captured(1).toUpper();
    static const QRegularExpression args(
        QStringLiteral("\\(\\s*(\\d+)\\s*(?:,\\s*(\\d+)\\s*)?\\)"));
    const auto a = args.match(col.type);
    const QString base = col.type.section(QLatin1Char('('), 0, 0).trimmed();
    if (base == QLatin1String("INTEGER") || base == QLatin1String("BIGINT") ||
        base == QLatin1String("SMALLINT") || base == QLatin1String("IDENTITY")) {
        col.kind = ColumnKind::Integer;
    } else if (base == QLatin1String("NUMERIC") || base == QLatin1String("DECIMAL")) {
        col.kind = ColumnKind::Numeric;
        col.scale = a.hasMatch() && !a.captured(2).isEmpty() ? a.captured(2).toInt() : 0;
    } else if (base.startsWith(QLatin1String("DOUBLE")) || base == QLatin1String("REAL")) {
        col.kind = ColumnKind::Float;
    } else if (base == QLatin1String("DATE")) {
        col.kind = ColumnKind::Date;
    } else if (base == QLatin1String("TIMESTAMP")) {
        col.kind = ColumnKind::Timestamp;
    } else if (base == QLatin1String("BLOB")) {
        col.kind = ColumnKind::Blob;
    } else if (base == QLatin1String("VARCHAR") || base == QLatin1String("CHAR") ||
               base == QLatin1String("TEXT")) {
        col.kind = ColumnKind::Text;
        if (a.hasMatch())
            col.length = a.captured(1).toInt();
    } else {
        throw Error(QStringLiteral("Tipo de coluna não portável no esquema: %1").arg(line));
    }
    return col;
}

TableDef parseTable(const QString &statement)
{
    static const QRegularExpression re(
        QStringLiteral("^CREATE\\s+TABLE\\s+(\\w+)\\s*\\((.*)\\)\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const auto m = re.match(statement);
    if (!m.hasMatch())
        throw Error(QStringLiteral("CREATE TABLE inválido no esquema: %1").arg(statement.left(80)));
    TableDef table;
    table.name = m.captured(1).toUpper();
    static const QRegularExpression constraintStart(
        QStringLiteral("^(PRIMARY\\s+KEY|UNIQUE|CONSTRAINT|FOREIGN\\s+KEY|CHECK)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression pk(QStringLiteral("^PRIMARY\\s+KEY\\s*\\(([^)]*)\\)"),
                                       QRegularExpression::CaseInsensitiveOption);
    for (const QString &item : splitTopLevel(m.captured(2))) {
        if (constraintStart.match(item).hasMatch()) {
            table.constraints << item;
            const auto k = pk.match(item);
            if (k.hasMatch()) {
                for (const QString &c : k.captured(1).split(QLatin1Char(',')))
                    table.primaryKey << c.trimmed().toUpper();
            }
        } else {
            table.columns << parseColumn(item);
        }
    }
    return table;
}

QString ddlFor(const Dialect &dialect, const TableDef &table)
{
    QStringList items;
    for (const ColumnDef &c : table.columns) {
        QString def = c.definition;
        def.replace(0, c.type.size(), dialect.ddlType(c.type));
        items << c.name + QLatin1Char(' ') + def;
    }
    items << table.constraints;
    return QStringLiteral("CREATE TABLE %1 (\n  %2\n)")
        .arg(table.name, items.join(QStringLiteral(",\n  ")));
}

bool tableExists(Database &db, const QString &table)
{
    if (db.engine() == Engine::Sqlite)
        return !db.scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND "
                                         "upper(name) = ?"),
                          {table.toUpper()})
                    .isNull();
    return !db.scalar(QStringLiteral("SELECT 1 FROM information_schema.tables WHERE table_schema "
                                     "= current_schema() AND upper(table_name) = ?"),
                      {table.toUpper()})
                .isNull();
}

QStringList existingColumns(Database &db, const QString &table)
{
    QStringList names;
    // The table name comes from the registered schema, never from outside input.
    QSqlQuery q = db.exec(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(table));
    const QSqlRecord record = q.record();
    for (int i = 0; i < record.count(); ++i)
        names << record.fieldName(i).toUpper();
    return names;
}

// PostgreSQL keeps a column's declared precision and rounds or refuses what does not fit it, so
// a column a later version declares wider is widened there (SQLite keeps any value). Never
// narrowed: that could round stored values.
void widenNumericColumns(Database &db, const TableDef &table)
{
    if (db.engine() != Engine::Postgres)
        return;
    struct Stored {
        int precision;
        int scale;
    };
    QHash<QString, Stored> stored;
    QSqlQuery q = db.exec(QStringLiteral("SELECT upper(column_name), numeric_precision, "
                                         "numeric_scale FROM information_schema.columns WHERE "
                                         "table_schema = current_schema() AND upper(table_name) = ?"
                                         " AND data_type = 'numeric'"),
                          {table.name.toUpper()});
    while (q.next())
        if (!q.value(1).isNull()) // a NUMERIC without precision holds any value already
            stored.insert(q.value(0).toString(), {q.value(1).toInt(), q.value(2).toInt()});
    static const QRegularExpression args(
        QStringLiteral("\\(\\s*(\\d+)\\s*(?:,\\s*(\\d+)\\s*)?\\)"));
    for (const ColumnDef &c : table.columns) {
        if (c.kind != ColumnKind::Numeric || !stored.contains(c.name))
            continue;
        const auto a = args.match(c.type);
        if (!a.hasMatch())
            continue;
        const Stored old = stored.value(c.name);
        const int scale = std::max(old.scale, c.scale);
        // Keep the integer digits the stored column already had.
        const int precision =
            std::max(a.captured(1).toInt() - c.scale, old.precision - old.scale) + scale;
        if (precision == old.precision && scale == old.scale)
            continue;
        db.exec(QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE NUMERIC(%3,%4)")
                    .arg(table.name, c.name)
                    .arg(precision)
                    .arg(scale));
    }
}

// Every stored text column's length by table and column (upper case), read once per upgrade.
using TextLengths = QHash<QString, QHash<QString, int>>;
TextLengths storedTextLengths(Database &db)
{
    TextLengths lengths;
    if (db.engine() != Engine::Postgres)
        return lengths;
    QSqlQuery q = db.exec(QStringLiteral("SELECT upper(table_name), upper(column_name), "
                                         "character_maximum_length FROM information_schema.columns"
                                         " WHERE table_schema = current_schema() AND"
                                         " character_maximum_length IS NOT NULL"));
    while (q.next())
        lengths[q.value(0).toString()].insert(q.value(1).toString(), q.value(2).toInt());
    return lengths;
}

// The same as for numbers: a VARCHAR or CHAR a later version declares longer is lengthened on
// PostgreSQL, which refuses a longer value; never shortened, which would cut stored text.
void widenTextColumns(Database &db, const TableDef &table, const TextLengths &lengths)
{
    const QHash<QString, int> stored = lengths.value(table.name.toUpper());
    if (stored.isEmpty())
        return;
    static const QRegularExpression length(
        QStringLiteral("^\\s*(?:VAR)?CHAR\\s*\\(\\s*(\\d+)\\s*\\)"),
        QRegularExpression::CaseInsensitiveOption);
    for (const ColumnDef &c : table.columns) {
        if (c.kind != ColumnKind::Text || !stored.contains(c.name))
            continue;
        const auto m = length.match(c.type);
        if (!m.hasMatch() || m.captured(1).toInt() <= stored.value(c.name))
            continue;
        db.exec(QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE %3")
                    .arg(table.name, c.name, db.dialect().ddlType(c.type)));
    }
}

} // namespace

const ColumnDef *TableDef::column(const QString &name) const
{
    const QString upper = name.toUpper();
    for (const ColumnDef &c : columns) {
        if (c.name == upper)
            return &c;
    }
    return nullptr;
}

QStringList splitStatements(const QString &sql)
{
    QString clean;
    for (const QString &line : sql.split(QLatin1Char('\n'))) {
        const qsizetype comment = line.indexOf(QLatin1String("--"));
        clean += (comment >= 0 ? line.left(comment) : line) + QLatin1Char('\n');
    }
    QStringList statements;
    for (const QString &s : clean.split(QLatin1Char(';'))) {
        if (!s.trimmed().isEmpty())
            statements << s.trimmed();
    }
    return statements;
}

namespace {

struct ParsedArea {
    QList<TableDef> tables;
    QList<ViewDef> views;
    QList<IndexDef> indexes;
    QStringList retiredIndexes;
    QList<TrigramIndexDef> trigramIndexes;
    QByteArray declared;
    int id = 0; // which area text, within this process
};

ParsedArea parseArea(const QString &area, const QString &sql)
{
    static const QRegularExpression kind(
        QStringLiteral("^CREATE\\s+(TABLE|UNIQUE\\s+INDEX|TRIGRAM\\s+INDEX|INDEX|VIEW)\\s+(\\w+)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression trigram(
        QStringLiteral("^CREATE\\s+TRIGRAM\\s+INDEX\\s+(\\w+)\\s+ON\\s+(\\w+)"
                       "\\s*\\(\\s*(\\w+)\\s*\\)$"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression retired(QStringLiteral("^DROP\\s+INDEX\\s+(\\w+)$"),
                                            QRegularExpression::CaseInsensitiveOption);
    ParsedArea parsed;
    for (const QString &statement : splitStatements(sql)) {
        if (const auto d = retired.match(statement); d.hasMatch()) {
            parsed.retiredIndexes << d.captured(1).toUpper();
            continue;
        }
        const auto m = kind.match(statement);
        if (!m.hasMatch())
            throw Error(QStringLiteral("Comando não aceito no esquema de %1: %2")
                            .arg(area, statement.left(80)));
        const QString what = m.captured(1).toUpper();
        if (what == QLatin1String("TABLE")) {
            parsed.tables << parseTable(statement);
        } else if (what == QLatin1String("VIEW")) {
            parsed.views << ViewDef{m.captured(2).toUpper(), statement};
        } else if (what.startsWith(QLatin1String("TRIGRAM"))) {
            const auto t = trigram.match(statement.trimmed());
            if (!t.hasMatch())
                throw Error(QStringLiteral("Comando não aceito no esquema de %1: %2")
                                .arg(area, statement.left(80)));
            parsed.trigramIndexes << TrigramIndexDef{t.captured(1).toUpper(),
                                                     t.captured(2).toUpper(),
                                                     t.captured(3).toUpper()};
        } else {
            QString s = statement;
            s.replace(QRegularExpression(QStringLiteral("^CREATE\\s+(UNIQUE\\s+)?INDEX\\s+"),
                                         QRegularExpression::CaseInsensitiveOption),
                      QStringLiteral("CREATE \\1INDEX IF NOT EXISTS "));
            parsed.indexes << IndexDef{m.captured(2).toUpper(), s};
        }
    }
    parsed.declared = area.toUtf8() + '\n' + sql.toUtf8() + '\n';
    return parsed;
}

// The tests register the same areas again for every fresh database: each area's text is
// parsed once per process.
const ParsedArea &parsedArea(const QString &area, const QString &sql)
{
    static QHash<QString, ParsedArea> parsed;
    const QString key = area + QLatin1Char('\n') + sql;
    auto it = parsed.constFind(key);
    if (it == parsed.constEnd()) {
        ParsedArea made = parseArea(area, sql);
        made.id = int(parsed.size()) + 1;
        it = parsed.insert(key, made);
    }
    return *it;
}

} // namespace

void registerSchema(const QString &area, const QString &sql)
{
    Registry &r = registry();
    if (r.areas.contains(area))
        return;
    const ParsedArea &parsed = parsedArea(area, sql);
    for (const TableDef &table : parsed.tables) {
        if (r.tableIndex.contains(table.name))
            throw Error(
                QStringLiteral("Tabela %1 declarada duas vezes no esquema.").arg(table.name));
        r.tableIndex.insert(table.name, r.tables.size());
        r.tables << table;
    }
    r.views << parsed.views;
    r.indexes << parsed.indexes;
    r.retiredIndexes << parsed.retiredIndexes;
    r.trigramIndexes << parsed.trigramIndexes;
    r.areas << area;
    r.declared += parsed.declared;
    r.areaIds << parsed.id;
    r.version.clear();
}

void clearSchemas()
{
    registry() = Registry();
}

QStringList declaredTableNames()
{
    QStringList names;
    for (const TableDef &t : registry().tables)
        names << t.name;
    names.sort();
    return names;
}

QStringList declaredViewNames()
{
    QStringList names;
    for (const ViewDef &v : registry().views)
        names << v.name;
    names.sort();
    names.removeDuplicates();
    return names;
}

const TableDef *findTable(const QString &name)
{
    const Registry &r = registry();
    const auto it = r.tableIndex.constFind(name.toUpper());
    return it == r.tableIndex.constEnd() ? nullptr : &r.tables[*it];
}

bool hasColumn(const QString &table, const QString &column)
{
    const TableDef *t = findTable(table);
    return t && t->column(column);
}

std::optional<int> columnScale(const QString &table, const QString &column)
{
    const TableDef *t = findTable(table);
    const ColumnDef *c = t ? t->column(column) : nullptr;
    if (!c || c->kind != ColumnKind::Numeric)
        return std::nullopt;
    return c->scale;
}

std::optional<int> columnLength(const QString &table, const QString &column)
{
    const TableDef *t = findTable(table);
    const ColumnDef *c = t ? t->column(column) : nullptr;
    if (!c || c->kind != ColumnKind::Text || c->length <= 0)
        return std::nullopt;
    return c->length;
}

void requireFitsColumn(const QString &table, const QString &column, const QString &value,
                       const QString &field)
{
    const std::optional<int> length = columnLength(table, column);
    if (length && value.size() > *length)
        throw Error(QStringLiteral("O campo %1 aceita até %2 %3 (informados %4).")
                        .arg(field)
                        .arg(*length)
                        .arg(*length == 1 ? QStringLiteral("caractere")
                                          : QStringLiteral("caracteres"))
                        .arg(value.size()));
}

namespace {

// A view is created only over tables (or views) the registered schemas declare: an area may be
// set up without the areas a cross-area view also reads, as a test database is. A view over a
// view waits for what that view reads.
bool viewTablesDeclared(const Registry &r, const ViewDef &view, int depth = 0)
{
    static const QRegularExpression source(
        QStringLiteral("\\b(?:FROM|JOIN)\\s+([A-Za-z_][A-Za-z0-9_]*)"),
        QRegularExpression::CaseInsensitiveOption);
    for (auto it = source.globalMatch(view.statement); it.hasNext();) {
        const QString name = it.next().captured(1).toUpper();
        if (r.tableIndex.contains(name))
            continue;
        const auto inner = std::find_if(r.views.begin(), r.views.end(),
                                        [&](const ViewDef &v) { return v.name == name; });
        if (inner == r.views.end() || inner->name == view.name || depth > 16 ||
            !viewTablesDeclared(r, *inner, depth + 1))
            return false;
    }
    return true;
}

} // namespace

namespace {

// Raised when what bringing a database up to date does changes without a schema text changing:
// the server functions or the reference rows the areas seed. A new program version brings the
// database up to date once as well. 2: text columns declared without a collation.
constexpr int schemaRevision = 2;

const QString versionTable = QStringLiteral("TARVO_ESQUEMA");

void storeSchemaVersion(Database &db)
{
    if (!findTable(versionTable))
        return; // a database set up without the framework's tables keeps no version
    // Written over the row in place: a workstation waiting on the row's lock then holds it.
    if (db.write(QStringLiteral("UPDATE TARVO_ESQUEMA SET VERSAO = ?"), {schemaVersion()}) == 0)
        db.exec(QStringLiteral("INSERT INTO TARVO_ESQUEMA (VERSAO) VALUES (?)"), {schemaVersion()});
}

// The version row is what two workstations starting a new version at once queue on, so it must
// exist before either changes anything: a new database gets its version table first, alone.
void prepareVersionRow(Database &db)
{
    const TableDef *table = findTable(versionTable);
    if (!table)
        return;
    if (!tableExists(db, versionTable)) {
        try {
            Transaction tx(db);
            db.exec(ddlFor(db.dialect(), *table));
            tx.commit();
        } catch (const Error &) {
            // Another workstation created it at the same moment.
            if (!tableExists(db, versionTable))
                throw;
        }
    }
    db.exec(QStringLiteral("INSERT INTO TARVO_ESQUEMA (VERSAO) SELECT '' WHERE NOT EXISTS "
                           "(SELECT 1 FROM TARVO_ESQUEMA)"));
}

} // namespace

QString schemaVersion()
{
    Registry &r = registry();
    if (r.version.isEmpty()) {
        // The same areas are registered again for every test database: one hash per sequence.
        static QHash<QList<int>, QString> known;
        auto it = known.constFind(r.areaIds);
        if (it == known.constEnd()) {
            QCryptographicHash hash(QCryptographicHash::Sha256);
            hash.addData(QByteArray(TARVO_VERSION) + '\n' + QByteArray::number(schemaRevision) +
                         '\n');
            hash.addData(r.declared);
            it = known.insert(r.areaIds, QString::fromLatin1(hash.result().toHex()));
        }
        r.version = *it;
    }
    return r.version;
}

QString storedSchemaVersion(Database &db)
{
    if (!tableExists(db, versionTable))
        return QString();
    return db.scalar(QStringLiteral("SELECT MAX(VERSAO) FROM TARVO_ESQUEMA")).toString();
}

void applySchema(Database &db)
{
    Transaction tx(db);
    const Registry &r = registry();
    // The latest first: a view over another goes before the one it reads.
    for (auto v = r.views.crbegin(); v != r.views.crend(); ++v)
        db.exec(QStringLiteral("DROP VIEW IF EXISTS %1").arg(v->name));
    dropLegacyColumnCollations(db);
    const TextLengths textLengths = storedTextLengths(db);
    for (const TableDef &table : r.tables) {
        if (!tableExists(db, table.name)) {
            db.exec(ddlFor(db.dialect(), table));
            continue;
        }
        widenNumericColumns(db, table);
        widenTextColumns(db, table, textLengths);
        const QStringList present = existingColumns(db, table.name);
        for (const ColumnDef &c : table.columns) {
            if (present.contains(c.name))
                continue;
            QString def = c.definition;
            def.replace(0, c.type.size(), db.dialect().ddlType(c.type));
            db.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(table.name, c.name, def));
        }
    }
    // A retired index goes first: one that a declared index replaces would compete with it.
    for (const QString &name : r.retiredIndexes)
        db.exec(QStringLiteral("DROP INDEX IF EXISTS %1").arg(name));
    for (const IndexDef &i : r.indexes)
        db.exec(i.statement);
    if (db.engine() == Engine::Postgres)
        createPostgresFunctions(db);
    for (const TrigramIndexDef &i : r.trigramIndexes)
        if (const TableDef *table = findTable(i.table))
            applyTrigramIndex(db, i, *table);
    for (const ViewDef &v : r.views)
        if (viewTablesDeclared(r, v))
            db.exec(v.statement);
    storeSchemaVersion(db);
    tx.commit();
}

bool bringSchemaUpToDate(Database &db, const std::function<void(Database &)> &seed)
{
    // Only read when nothing changed: no transaction, so a start never waits on another
    // workstation's open one.
    const QString current = schemaVersion();
    if (storedSchemaVersion(db) == current)
        return false;
    prepareVersionRow(db);
    Transaction tx(db);
    // Two workstations starting a new version at once: the second waits on the version row and
    // then finds the work done.
    if (findTable(versionTable))
        lockRows(db, QStringLiteral("SELECT VERSAO FROM TARVO_ESQUEMA")).finish();
    if (storedSchemaVersion(db) == current) {
        tx.commit();
        return false;
    }
    applySchema(db);
    if (seed)
        seed(db);
    tx.commit();
    // New tables and indexes, or a database of another version: plans start from what it holds.
    // The upgrade is committed: statistics that cannot be gathered now are only logged.
    try {
        updateStatistics(db);
    } catch (const std::exception &e) {
        qWarning("Estatísticas do banco não atualizadas após a atualização do esquema: %s",
                 qUtf8Printable(errorMessage(e)));
    }
    return true;
}

} // namespace tarvo::db
