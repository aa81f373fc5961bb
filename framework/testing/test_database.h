#pragma once

// A fresh database for one test: a temporary SQLite file, or, when TARVO_TEST_ENGINE=postgres,
// a database of its own on the PostgreSQL server named by the usual PG* variables. The framework
// schema and the test's own DDL are registered and applied (copied from a template built once
// for the same declarations); the database is dropped at the end. On PostgreSQL the database of
// a finished test is emptied and handed to the process's next test over the same template
// instead, when nothing but rows of empty tables changed in it; that test sees it as fresh.

#include "framework/db/database.h"

#include <QTemporaryDir>

#include <memory>

namespace tarvo::testing {

class TestDatabase {
public:
    explicit TestDatabase(const QString &testSchemaSql = QString());
    // Registers the areas' schemas (in order, after the framework's), then the test's own DDL.
    explicit TestDatabase(std::initializer_list<void (*)()> registrars,
                          const QString &testSchemaSql = QString());
    ~TestDatabase();

    db::Database &db() { return *db_; }
    const db::Database &db() const { return *db_; }
    // Settings that open another connection to the same database.
    const db::ConnectionSettings &settings() const { return settings_; }
    std::unique_ptr<db::Database> openAnother(const QString &purpose = QString()) const;

    static db::Engine engine();
    static bool onPostgres() { return engine() == db::Engine::Postgres; }

private:
    void open(std::initializer_list<void (*)()> registrars, const QString &testSchemaSql);
    // Closes the connection and drops or hands on the database; once.
    void finish();
    // At the application's end, while Qt's connections still work: a test database kept in a
    // static (a benchmark's) is destroyed only after they are gone.
    static void finishLive();

    QTemporaryDir dir_;
    db::ConnectionSettings settings_;
    std::unique_ptr<db::Database> ownAdmin_; // when not on the thread of the process's one
    db::Database *admin_ = nullptr;
    QString template_;
    QString database_;
    std::unique_ptr<db::Database> db_;
    bool live_ = false; // in the list finishLive() ends
};

} // namespace tarvo::testing
