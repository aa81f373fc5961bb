#pragma once

// The production data module (dm_PCP): one per program, made at start on the main connection.
// Its datasets are opened by the windows that use them: the free query, the work-post search's
// dataset and the parameter sets still current (their final date after the server's day).

#include "framework/db/dataset.h"

class QObject;

namespace tarvo::db {
class Database;
}

namespace tarvo::production {

class Tdm_PCP {
public:
    explicit Tdm_PCP(db::Database &connection);
    Tdm_PCP(const Tdm_PCP &) = delete;
    Tdm_PCP &operator=(const Tdm_PCP &) = delete;
    ~Tdm_PCP();

    db::Database &Connection() const { return db_; }

    db::Dataset adoqrySelect;
    // Empty until a search runs it again with its own condition.
    db::Dataset adodtsPesqPT;
    db::Dataset adodtsLckParamPCP;

private:
    db::Database &db_;
};

// Makes the program's module on the connection and keeps it with `owner` (the main window).
Tdm_PCP &CriaDmPCP(db::Database &connection, QObject &owner);
// The program's module; nullptr before it is made and after it is destroyed.
Tdm_PCP *dmPCP();

} // namespace tarvo::production
