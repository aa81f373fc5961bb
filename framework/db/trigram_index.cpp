#include "framework/db/trigram_index.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/dialect.h"
#include "framework/db/like_pattern.h"
#include "framework/db/schema.h"
#include "framework/db/server_functions.h"

namespace tarvo::db {

namespace {

// The SQLite index's rowid for a key: the first column in the high half, the second (a 32-bit
// INTEGER on PostgreSQL, so never wider) in the low one. The table's own rowid cannot stand in:
// VACUUM may renumber it.
QString rowidOf(const QStringList &key, const QString &prefix)
{
    return key.size() == 1 ? prefix + key[0]
                           : prefix + key[0] + QStringLiteral(" * 4294967296 + ") + prefix + key[1];
}

QStringList integerKey(const TrigramIndexDef &index, const TableDef &table)
{
    bool integers = table.primaryKey.size() == 1 || table.primaryKey.size() == 2;
    for (const QString &name : table.primaryKey) {
        const ColumnDef *c = table.column(name);
        integers = integers && c && c->kind == ColumnKind::Integer;
    }
    if (!integers || !table.column(index.column))
        throw Error(QStringLiteral("O índice %1 precisa de uma coluna de texto e de uma chave de "
                                   "uma ou duas colunas inteiras em %2.")
                        .arg(index.name, index.table));
    return table.primaryKey;
}

void applySqlite(Database &db, const TrigramIndexDef &index, const QStringList &key)
{
    const QString &name = index.name;
    const QString keys = key.join(QStringLiteral(", "));
    const auto prefixed = [&](const QString &prefix) {
        QStringList out;
        for (const QString &k : key)
            out << prefix + k;
        return out.join(QStringLiteral(", "));
    };
    const auto insertOf = [&](const QString &prefix) {
        return QStringLiteral(
                   "INSERT INTO %1 (rowid, TEXTO, %2) VALUES (%3, tarvo_fold(%4%5), %6);")
            .arg(name, keys, rowidOf(key, prefix), prefix, index.column, prefixed(prefix));
    };
    const auto deleteOf = [&](const QString &prefix) {
        return QStringLiteral("DELETE FROM %1 WHERE rowid = %2;").arg(name, rowidOf(key, prefix));
    };
    for (const char *suffix : {"_AI", "_AU", "_AD"})
        db.exec(QStringLiteral("DROP TRIGGER IF EXISTS %1%2").arg(name, QLatin1String(suffix)));
    db.exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(name));
    QString columns;
    for (const QString &k : key)
        columns += QStringLiteral(", %1 UNINDEXED").arg(k);
    db.exec(QStringLiteral("CREATE VIRTUAL TABLE %1 USING fts5(TEXTO%2, tokenize = 'trigram')")
                .arg(name, columns));
    db.exec(
        QStringLiteral("INSERT INTO %1 (rowid, TEXTO, %2) SELECT %3, tarvo_fold(%4), %2 FROM %5")
            .arg(name, keys, rowidOf(key, QString()), index.column, index.table));
    // REPLACE deletes without delete triggers, so an insert first clears its key's row.
    db.exec(QStringLiteral("CREATE TRIGGER %1_AI AFTER INSERT ON %2 BEGIN %3 %4 END")
                .arg(name, index.table, deleteOf(QStringLiteral("NEW.")),
                     insertOf(QStringLiteral("NEW."))));
    db.exec(QStringLiteral("CREATE TRIGGER %1_AU AFTER UPDATE OF %2, %3 ON %4 BEGIN %5 %6 %7 END")
                .arg(name, index.column, keys, index.table, deleteOf(QStringLiteral("OLD.")),
                     deleteOf(QStringLiteral("NEW.")), insertOf(QStringLiteral("NEW."))));
    db.exec(QStringLiteral("CREATE TRIGGER %1_AD AFTER DELETE ON %2 BEGIN %3 END")
                .arg(name, index.table, deleteOf(QStringLiteral("OLD."))));
}

// The folding of tarvo_fold (server_functions.cpp), declared IMMUTABLE so that an index may
// hold it: tarvo_fold itself stays STABLE, which lets the planner inline it into a scan.
const char *const kPostgresIndexedFold = R"sql(
DO $do$ DECLARE s TEXT; BEGIN
SELECT n.nspname INTO s FROM pg_extension e
  JOIN pg_namespace n ON n.oid = e.extnamespace WHERE e.extname = 'unaccent';
IF s IS NOT NULL THEN
  EXECUTE format('CREATE OR REPLACE FUNCTION tarvo_fold_indexed(t TEXT) RETURNS TEXT AS '
    '$f$ SELECT upper(%1$I.unaccent(%2$L::regdictionary, t)) $f$ '
    'LANGUAGE SQL IMMUTABLE PARALLEL SAFE', s, quote_ident(s) || '.unaccent');
ELSE
  CREATE OR REPLACE FUNCTION tarvo_fold_indexed(t TEXT) RETURNS TEXT AS $f$
  SELECT upper(translate(t,
  'àáâãäåèéêëìíîïòóôõöùúûüçñýÿÀÁÂÃÄÅÈÉÊËÌÍÎÏÒÓÔÕÖÙÚÛÜÇÑÝ',
  'aaaaaaeeeeiiiiooooouuuucnyyAAAAAAEEEEIIIIOOOOOUUUUCNY'))
  $f$ LANGUAGE SQL IMMUTABLE PARALLEL SAFE;
END IF; END $do$)sql";

// pg_trgm is a trusted extension: a database owner creates it without being a superuser. Where
// it cannot be created the search reads every row, with the same results.
const char *const kPostgresIndex = R"sql(
DO $do$ DECLARE s TEXT; BEGIN
BEGIN CREATE SCHEMA IF NOT EXISTS tarvo_ext;
  CREATE EXTENSION IF NOT EXISTS pg_trgm SCHEMA tarvo_ext;
EXCEPTION WHEN OTHERS THEN NULL; END;
SELECT n.nspname INTO s FROM pg_extension e
  JOIN pg_namespace n ON n.oid = e.extnamespace WHERE e.extname = 'pg_trgm';
IF s IS NOT NULL THEN
  EXECUTE 'CREATE INDEX %1 ON %2 USING gin (tarvo_fold_indexed(%3) '
    || quote_ident(s) || '.gin_trgm_ops)';
END IF; END $do$)sql";

void applyPostgres(Database &db, const TrigramIndexDef &index)
{
    db.exec(QString::fromUtf8(kPostgresIndexedFold));
    // Built again, as on SQLite: the folding it holds may have changed with the extensions.
    db.exec(QStringLiteral("DROP INDEX IF EXISTS %1").arg(index.name));
    db.exec(QString::fromUtf8(kPostgresIndex).arg(index.name, index.table, index.column));
}

} // namespace

void applyTrigramIndex(Database &db, const TrigramIndexDef &index, const TableDef &table)
{
    const QStringList key = integerKey(index, table);
    if (db.engine() == Engine::Postgres)
        applyPostgres(db, index);
    else
        applySqlite(db, index, key);
}

namespace {

// The words of the pattern's literal runs as typed, once each: what every text it matches holds.
// Trigrams across a blank (" DE", "A D") are in most descriptions and only lengthen the lists an
// index walks; the LIKE that follows puts the words back in their order.
QStringList literalWords(const QString &pattern)
{
    QStringList words;
    QString run;
    const auto endRun = [&] {
        // Three characters as folded, not UTF-16 units: a shorter word is no trigram.
        if (foldText(run).toUcs4().size() >= 3 && !words.contains(run))
            words << run;
        run.clear();
    };
    for (QChar c : pattern) {
        if (c == u'%' || c == u'_' || c.isSpace())
            endRun();
        else
            run += c;
    }
    endRun();
    return words;
}

} // namespace

QString trigramMatchQuery(const QString &foldedPattern)
{
    QStringList phrases;
    for (QString word : literalWords(foldedPattern))
        phrases << u'"' + word.replace(u'"', QStringLiteral("\"\"")) + u'"';
    return phrases.join(u' ');
}

QString trigramLike(const Dialect &dialect, const QString &index, const QString &alias,
                    const QString &column, const QStringList &key, const QString &pattern,
                    QVariantList &params)
{
    const QString qualified = alias + u'.' + column;
    QString sql;
    if (dialect.engine() == Engine::Postgres) {
        // Each word through the index's own expression; the whole pattern is checked after, as
        // before. A backslash is PostgreSQL's LIKE escape: such a word is left to that check.
        for (const QString &word : literalWords(pattern)) {
            if (word.contains(u'\\'))
                continue;
            sql += QStringLiteral("tarvo_fold_indexed(%1) LIKE %2 AND ")
                       .arg(qualified, dialect.foldExpression(QStringLiteral("?")));
            params << u'%' + word + u'%';
        }
    } else if (const QString match = trigramMatchQuery(foldText(pattern)); !match.isEmpty()) {
        QStringList keys;
        for (const QString &k : key)
            keys << alias + u'.' + k;
        sql = QStringLiteral("(%1) IN (SELECT %2 FROM %3 WHERE %3 MATCH ?) AND ")
                  .arg(keys.join(QStringLiteral(", ")), key.join(QStringLiteral(", ")), index);
        params << match;
    }
    sql += QStringLiteral("UPPER(") + qualified + QStringLiteral(") LIKE ? AND ") +
           dialect.foldExpression(qualified) + QStringLiteral(" LIKE ") +
           dialect.foldExpression(QStringLiteral("?"));
    params << likeSkeleton(pattern) << pattern;
    return sql;
}

} // namespace tarvo::db
