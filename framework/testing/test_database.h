#pragma once

// A fresh database for one test: a temporary SQLite file, or, when TARVO_TEST_ENGINE=postgres,
// a database of its own on the PostgreSQL server named by the usual PG* variables. The framework
// schema and the test's own DDL are registered and applied (copied from a template built once
// for the same declarations); the database is dropped at the end.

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
    // Settings that open another connection to the same database.
    const db::ConnectionSettings &settings() const { return settings_; }
    std::unique_ptr<db::Database> openAnother(const QString &purpose = QString()) const;

    static db::Engine engine();
    static bool onPostgres() { return engine() == db::Engine::Postgres; }

private:
    QTemporaryDir dir_;
    db::ConnectionSettings settings_;
    std::unique_ptr<db::Database> admin_;
    QString database_;
    std::unique_ptr<db::Database> db_;
};

} // namespace tarvo::testing
