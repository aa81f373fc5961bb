#pragma once

// A routine's writes: its own transaction, or a savepoint inside the caller's one, so that a
// failure (or leaving without conclui()) undoes them without ending what the caller began.

#include "framework/db/transaction.h"

#include <optional>

namespace tarvo::sales {

class EscopoEscrita {
public:
    explicit EscopoEscrita(db::Database &db) : tx_(db)
    {
        if (!tx_.ownsTransaction())
            savepoint_.emplace(db);
    }
    void conclui()
    {
        if (savepoint_)
            savepoint_->release();
        tx_.commit();
    }

private:
    db::Transaction tx_;
    std::optional<db::Savepoint> savepoint_;
};

} // namespace tarvo::sales
