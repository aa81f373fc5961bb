#pragma once

// Server routines: the stored procedures (SP_ERP_*, PRC_ERP_*) are C++ bodies registered by
// name with their @P… parameters, run on the caller's connection inside the caller's
// transaction (or in one of their own when none is open), one implementation for both engines.

#include "framework/db/row_set.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariant>

#include <functional>

namespace tarvo::db {

class Database;

struct RoutineParameter {
    QString name;            // "@PCOD_EMP"
    QMetaType::Type type = QMetaType::QVariant;
    bool output = false;     // in/out: the body may set it
};

class RoutineContext {
public:
    RoutineContext(Database &db, QVariantMap values, QVariantMap given = {})
        : db_(db), values_(std::move(values)), given_(std::move(given))
    {
    }
    Database &db() { return db_; }
    // Parameter value by name ("@PCOD_EMP"); null when not passed.
    QVariant param(const QString &name) const
    {
        // The names are kept upper case; most bodies ask in upper case already.
        const auto it = values_.constFind(name);
        return it != values_.constEnd() ? *it : values_.value(name.toUpper());
    }
    // Whether the caller passed the parameter (null included), as against one left out: a
    // writer that must keep what it was not given asks this.
    bool given(const QString &name) const;
    void setOutput(const QString &name, const QVariant &value) { values_[name.toUpper()] = value; }
    void setReturnValue(const QVariant &value) { returnValue_ = value; }
    void addResultSet(RowSet rows) { resultSets_.append(std::move(rows)); }

    const QVariantMap &values() const { return values_; }
    const QVariant &returnValue() const { return returnValue_; }
    QList<RowSet> &resultSets() { return resultSets_; }

private:
    Database &db_;
    QVariantMap values_;
    QVariantMap given_; // the caller's own map, shared
    QVariant returnValue_;
    QList<RowSet> resultSets_;
};

struct Routine {
    QString name;            // upper case: "SP_ERP_GETPROXNUMPEDVENDA"
    QList<RoutineParameter> parameters;
    std::function<void(RoutineContext &)> body;
};

struct RoutineResult {
    QVariantMap parameters;  // every parameter after the call, outputs set by the body
    QVariant returnValue;
    QList<RowSet> resultSets;
};

void registerRoutine(Routine routine);
// nullptr when no routine of that name is registered.
const Routine *findRoutine(const QString &name);

// Runs the routine; throws Error when it is not registered or a passed parameter is unknown,
// and whatever the body throws.
RoutineResult callRoutine(Database &db, const QString &name, const QVariantMap &parameters);

// A stored-procedure object as the windows use it: parameters by name, ExecProc, Open.
class StoredProc {
public:
    // Throws Error when the routine is not registered (the parameter fetch fails).
    StoredProc(Database &db, const QString &procedureName);
    const QString &procedureName() const { return routine_.name; }
    QStringList parameterNames() const;
    void setParam(const QString &name, const QVariant &value);
    QVariant param(const QString &name) const;
    void ExecProc();
    // Runs it and returns its first result set (empty when it returns none).
    RowSet Open();
    const RoutineResult &lastResult() const { return result_; }

private:
    Database &db_;
    Routine routine_; // a copy: registering more routines must not leave it dangling
    QVariantMap values_;
    RoutineResult result_;
};

} // namespace tarvo::db
