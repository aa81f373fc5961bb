/*
 * Keeps one process-wide list of SQL functions, seeded with tarvo_fold, and puts it into either
 * engine. On SQLite, every entry is registered on a connection behind the same C callback, which
 * turns the arguments into QVariants, runs the entry's C++ body and turns the result back. On
 * PostgreSQL the entries' definitions are run as statements. A connection gets the entries listed
 * when installSqliteFunctions runs on it, so later registrations do not reach it.
 */
#include "framework/db/server_functions.h"

#include "framework/db/column_scale_writes.h"
#include "framework/db/database.h"
#include "framework/db/db_error.h"

#include <QSqlDriver>

#include <sqlite3.h>

namespace tarvo::db {

namespace {

QList<ServerFunction> &registry()
{
    static QList<ServerFunction> functions = [] {
        QList<ServerFunction> builtIn;
        // In the PostgreSQL text, the inner block's EXCEPTION undoes a failed creation without
        // aborting the transaction around it. The catalogue is then asked where unaccent lives,
        // because IF NOT EXISTS leaves an extension already installed in its own schema. With s =
        // tarvo_ext, the body calls tarvo_ext.unaccent('tarvo_ext.unaccent'::regdictionary, t).
        ServerFunction fold;
        fold.name = QStringLiteral("tarvo_fold");
        fold.argumentCount = 1;
        fold.sqliteBody = [](const QVariantList &args) -> QVariant {
            if (args.value(0).isNull())
                return QVariant();
            return foldText(args.value(0).toString());
        };
        // The unaccent extension folds about eight times faster than translate() (a search
        // scans the whole catalogue); translate() stands in where the extension cannot be
        // created. It lives in a schema of its own, which nothing drops with a company's or a
        // test's schema; its schema and dictionary are named, since a connection's search path
        // may not hold them.
        fold.postgresDefinition = QStringLiteral(
            "DO $do$ DECLARE s TEXT; BEGIN "
            "BEGIN CREATE SCHEMA IF NOT EXISTS tarvo_ext; "
            "CREATE EXTENSION IF NOT EXISTS unaccent SCHEMA tarvo_ext; "
            "EXCEPTION WHEN OTHERS THEN NULL; END; "
            "SELECT n.nspname INTO s FROM pg_extension e "
            "JOIN pg_namespace n ON n.oid = e.extnamespace WHERE e.extname = 'unaccent'; "
            "IF s IS NOT NULL THEN "
            "EXECUTE format('CREATE OR REPLACE FUNCTION tarvo_fold(t TEXT) RETURNS TEXT AS "
            "$f$ SELECT upper(%1$I.unaccent(%2$L::regdictionary, t)) $f$ LANGUAGE SQL STABLE', "
            "s, quote_ident(s) || '.unaccent'); "
            "ELSE "
            "CREATE OR REPLACE FUNCTION tarvo_fold(t TEXT) RETURNS TEXT AS $f$ "
            "SELECT upper(translate(t, "
            "'àáâãäåèéêëìíîïòóôõöùúûüçñýÿÀÁÂÃÄÅÈÉÊËÌÍÎÏÒÓÔÕÖÙÚÛÜÇÑÝ', "
            "'aaaaaaeeeeiiiiooooouuuucnyyAAAAAAEEEEIIIIOOOOOUUUUCNY')) "
            "$f$ LANGUAGE SQL IMMUTABLE; "
            "END IF; END $do$");
        builtIn << fold;
        return builtIn;
    }();
    return functions;
}

QVariant fromSqlite(sqlite3_value *v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: return QVariant(qlonglong(sqlite3_value_int64(v)));
    case SQLITE_FLOAT: return QVariant(sqlite3_value_double(v));
    case SQLITE_NULL: return QVariant();
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char *>(sqlite3_value_blob(v)), sqlite3_value_bytes(v));
    default:
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(v)),
                                 sqlite3_value_bytes(v));
    }
}

// A type without a case of its own goes through toString() and reaches SQL as text.
// SQLITE_TRANSIENT has SQLite copy the bytes, since utf8 is gone when the block ends.
void toSqlite(sqlite3_context *ctx, const QVariant &value)
{
    if (value.isNull()) {
        sqlite3_result_null(ctx);
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::Bool:
        sqlite3_result_int64(ctx, value.toLongLong());
        return;
    case QMetaType::Double:
        sqlite3_result_double(ctx, value.toDouble());
        return;
    default: {
        const QByteArray utf8 = value.toString().toUtf8();
        sqlite3_result_text(ctx, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }
    }
}

thread_local sqlite3 *runningOn = nullptr;

void callFunction(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    // The member initialiser saves the old handle before the constructor body overwrites it. Calls
    // can therefore nest, and the destructor restores the outer connection even when a body
    // throws.
    struct RunningOn {
        sqlite3 *previous = runningOn;
        explicit RunningOn(sqlite3 *db) { runningOn = db; }
        ~RunningOn() { runningOn = previous; }
    } running(sqlite3_context_db_handle(ctx));
    const auto *function = static_cast<const ServerFunction *>(sqlite3_user_data(ctx));
    QVariantList args;
    for (int i = 0; i < argc; ++i)
        args << fromSqlite(argv[i]);
    // An exception must not unwind through SQLite's C frames, so it becomes an SQL error that
    // fails the calling statement.
    try {
        toSqlite(ctx, function->sqliteBody(args));
    } catch (const std::exception &e) {
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

} // namespace

void registerServerFunction(ServerFunction function)
{
    // Only the name is compared, not the argument count: a second registration replaces the first,
    // in its place in the list.
    for (ServerFunction &existing : registry()) {
        if (existing.name == function.name) {
            existing = std::move(function);
            return;
        }
    }
    registry().append(std::move(function));
}

const QList<ServerFunction> &serverFunctions() { return registry(); }

sqlite3 *currentSqliteConnection() { return runningOn; }

void installSqliteFunctions(const QSqlDatabase &db)
{
    // The type name must be checked before the cast below: another driver's handle holds a
    // different type, and such a connection is left alone.
    const QVariant handle = db.driver()->handle();
    if (qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return;
    auto *sqlite = *static_cast<sqlite3 *const *>(handle.data());
    if (!sqlite)
        return;
    installScaleFunction(sqlite);
    for (const ServerFunction &f : registry()) {
        const QByteArray name = f.name.toUtf8();
        // The flag lets SQLite evaluate a call with constant arguments once and accept the
        // function in an index. A body whose result can change for the same arguments must be
        // registered with deterministic set to false.
        int flags = SQLITE_UTF8;
        if (f.deterministic)
            flags |= SQLITE_DETERMINISTIC;
        // Each connection owns a copy: the registry may grow while connections are open.
        sqlite3_create_function_v2(
            sqlite, name.constData(), f.argumentCount, flags, new ServerFunction(f), callFunction,
            nullptr, nullptr, [](void *p) { delete static_cast<ServerFunction *>(p); });
    }
}

void createPostgresFunctions(Database &db)
{
    // A function may read a table of an area this database does not hold (a test's database
    // holds only some areas); its body is checked when it runs, not when it is made.
    db.exec(QStringLiteral("SET check_function_bodies = false"));
    for (const ServerFunction &f : registry()) {
        // An entry without a PostgreSQL text exists on SQLite only.
        if (!f.postgresDefinition.isEmpty())
            db.exec(f.postgresDefinition);
    }
    db.exec(QStringLiteral("RESET check_function_bodies"));
}

QString foldText(const QString &text)
{
    // Decomposition splits "ã" into "a" and a combining tilde, which the loop drops: "São" becomes
    // four characters, then "Sao", then "SAO". A letter that does not decompose, such as "ø", only
    // changes case.
    QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString out;
    out.reserve(decomposed.size());
    for (QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing)
            out += c;
    }
    return out.toUpper();
}

} // namespace tarvo::db
