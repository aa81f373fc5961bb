#pragma once

// For tests that follow the program through every connection it opens (a window's own, a job's
// on its worker thread): while a recorder is set here, each connection opened records to it.
// One recorder may then take statements from several threads.

namespace tarvo::db {

class StatementRecorder;

void setRecorderOfNewConnections(StatementRecorder *recorder);
StatementRecorder *recorderOfNewConnections();

} // namespace tarvo::db
