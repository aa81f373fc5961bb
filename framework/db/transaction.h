#pragma once

// A write scope. Begins a transaction unless one is already open on the connection, in which
// case it joins it and neither commits nor rolls back what it did not begin. Leaving the scope
// without commit() rolls back (only when this scope began the transaction).
//
//     Transaction tx(db);
//     … statements …
//     tx.commit();
//
// PostgreSQL aborts the whole transaction at any failed statement, so a step that may fail
// without spoiling the rest runs inside a Savepoint.

#include <QString>

#include <type_traits>

namespace tarvo::db {

class Database;

class Transaction {
public:
    // Throws Error "ERRO ao iniciar transação no banco de dados!" when it cannot begin.
    explicit Transaction(Database &db);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    // Throws "ERRO ao concluir transação no banco de dados!" (the transaction is rolled back).
    void commit();
    // Rolls back now; throws "ERRO ao desfazer transação no banco de dados!".
    void rollback();
    bool ownsTransaction() const { return owner_; }

private:
    Database &db_;
    bool owner_ = false;
    bool done_ = false;
};

class Savepoint {
public:
    // Requires an open transaction.
    explicit Savepoint(Database &db);
    ~Savepoint(); // rolls back to the savepoint unless released
    Savepoint(const Savepoint &) = delete;
    Savepoint &operator=(const Savepoint &) = delete;
    void release();
    void rollback();

private:
    Database &db_;
    QString name_;
    bool done_ = false;
};

// Runs `step` under a savepoint when a transaction is open, else as it is: a step that may fail
// (and is reported by its caller) never spoils the caller's transaction on PostgreSQL.
template <class Connection, class Step> auto emSavepoint(Connection &db, Step &&step)
{
    if (!db.inTransaction())
        return step();
    Savepoint savepoint(db);
    if constexpr (std::is_void_v<decltype(step())>) {
        step();
        savepoint.release();
    } else {
        auto result = step();
        savepoint.release();
        return result;
    }
}

} // namespace tarvo::db
