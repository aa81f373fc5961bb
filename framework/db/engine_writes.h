#pragma once

// The statements a connection keeps on SQLite's own handle (database_write.cpp) and the
// savepoints run there (transaction.cpp). Internal to the db layer.

#include "framework/db/database.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QSqlDriver>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <list>
#include <string>
#include <vector>

#include <sqlite3.h>

namespace tarvo::db {

// A value a statement holds from its last run: a number, a null or a text, so that an equal one
// is not bound again (a loop's rows share most of their values). A short text stays bound in
// place out of `text`, which lives as long as the statement; bytes, long texts and texts the
// engine converts itself are bound on every run and let go after it.
struct EngineBoundValue {
    enum Kind : quint8 { None, Null, Number, Text };
    Kind kind = None;
    int type = 0;
    quint64 bits = 0;
    std::string text; // a Text's UTF-8 bytes, which the statement reads
};

// A column's last text as read, and the value made of it: the same text again (a unit, a flag,
// a date, the same supplier on the next entry) shares that value instead of making another.
struct EngineLastText {
    std::string bytes;
    QVariant value;
};

// Savepoints run on the engine's handle with one name per nesting depth, so that each depth's
// three statements are prepared once. `serials` holds, for each open depth, the serial of the
// Savepoint that opened it: one kept past its end is not at its depth any more, and never acts
// on a later savepoint there.
struct EngineSavepoints {
    enum Statement { Open, Release, RollbackTo };
    std::vector<std::array<sqlite3_stmt *, 3>> statements; // by depth - 1, made when first run
    std::vector<int> serials;

    void finalize()
    {
        for (const auto &depth : statements)
            for (sqlite3_stmt *statement : depth)
                sqlite3_finalize(statement);
        statements.clear();
    }
};

// Write statements prepared on SQLite's own handle of the connection, most recently used
// first. They share the connection, and so its open transaction, with the Qt statements.
struct Database::EngineWrites {
    struct Kept {
        QString sql;
        sqlite3_stmt *statement = nullptr;
        std::vector<EngineBoundValue> bound;
        // The names of the rows it hands back, as the engine gives them and in upper case.
        std::vector<QByteArray> columnNames;
        QStringList upperNames;
        int namesPrepared = -1; // the engine's count of its preparations when they were taken
        std::vector<EngineLastText> lastTexts; // by column
        qsizetype lastRowCount = 0; // rows its last read handed back

        // Reads the rows its first step (`rc`) began into `rows`, with their names; the last
        // step's code.
        int readRows(int rc, RowSet &rows);
    };
    // Null once the statements are dropped: the next use takes the connection's handle again.
    sqlite3 *handle = nullptr;
    std::list<Kept> kept;
    QHash<QString, std::list<Kept>::iterator> bySql;
    // Texts that go through Qt: they return rows, name their values or hold more statements.
    QSet<QString> throughQt;
    EngineSavepoints savepoints;
    // A text of a run as UTF-8, before it is compared with the one its statement holds.
    std::string textScratch;

    ~EngineWrites() { forgetStatements(); }

    // Finalizes every statement; the open savepoints' serials stay, as the engine keeps them
    // over a change of schema (a new transaction clears them).
    void forgetStatements()
    {
        for (Kept &k : kept)
            sqlite3_finalize(k.statement);
        kept.clear();
        bySql.clear();
        throughQt.clear();
        savepoints.finalize();
        handle = nullptr;
    }

    // The connection's, with the engine's handle; null when it has none (another engine, a
    // lost or closed connection).
    static EngineWrites *of(const Database &db)
    {
        if (db.engine() != Engine::Sqlite || db.connectionLost())
            return nullptr;
        auto &slot = db.engineWrites_;
        if (slot && slot->handle)
            return slot.get();
        const QVariant h = db.qt().driver()->handle();
        sqlite3 *handle = qstrcmp(h.typeName(), "sqlite3*") == 0
                              ? *static_cast<sqlite3 *const *>(h.constData())
                              : nullptr;
        if (!handle)
            return nullptr;
        if (!slot)
            slot.reset(new EngineWrites);
        slot->handle = handle;
        return slot.get();
    }
};

} // namespace tarvo::db
