#pragma once

// Collects the statements a connection runs, for tests that check what the program asks of the
// database (their plans, how often each runs). A connection records only while a recorder is
// set on it; unset, the statement path pays one pointer test.

#include <QHash>
#include <QString>
#include <QVariantList>

#include <vector>

namespace tarvo::db {

struct RecordedStatement {
    QString sql;
    QVariantList firstValues; // the values of its first run
    int runs = 0;
};

class StatementRecorder {
public:
    void record(const QString &sql, const QVariantList &values);
    // In the order each text first ran.
    const std::vector<RecordedStatement> &statements() const { return statements_; }
    void clear();

private:
    std::vector<RecordedStatement> statements_;
    QHash<QString, qsizetype> bySql_;
};

} // namespace tarvo::db
