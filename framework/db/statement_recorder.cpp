#include "framework/db/statement_recorder.h"

namespace tarvo::db {

void StatementRecorder::record(const QString &sql, const QVariantList &values)
{
    const auto found = bySql_.constFind(sql);
    if (found != bySql_.constEnd()) {
        ++statements_[size_t(*found)].runs;
        return;
    }
    bySql_.insert(sql, qsizetype(statements_.size()));
    statements_.push_back({sql, values, 1});
}

void StatementRecorder::clear()
{
    statements_.clear();
    bySql_.clear();
}

} // namespace tarvo::db
