/*
 * Holds the process-wide pointer to the recorder for new connections, and counts runs by exact SQL
 * text. bySql_ maps a text to its index in statements_, so both change together under one lock.
 */
#include "framework/db/statement_recorder.h"

#include "framework/db/new_connection_recorder.h"

#include <QMutex>

#include <atomic>

namespace tarvo::db {

namespace {

std::atomic<StatementRecorder *> g_newConnections{nullptr};
// Connections of several threads may share one recorder.
QMutex g_recording;

} // namespace

void setRecorderOfNewConnections(StatementRecorder *recorder)
{
    g_newConnections.store(recorder);
}

StatementRecorder *recorderOfNewConnections()
{
    return g_newConnections.load();
}

void StatementRecorder::record(const QString &sql, const QVariantList &values)
{
    const QMutexLocker lock(&g_recording);
    const auto found = bySql_.constFind(sql);
    if (found != bySql_.constEnd()) {
        ++statements_[size_t(*found)].runs;
        return;
    }
    // The size before push_back is the new entry's index: A, B, A leaves A at 0 with two runs.
    bySql_.insert(sql, qsizetype(statements_.size()));
    statements_.push_back({sql, values, 1});
}

void StatementRecorder::clear()
{
    const QMutexLocker lock(&g_recording);
    statements_.clear();
    bySql_.clear();
}

} // namespace tarvo::db
