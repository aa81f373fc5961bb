#include "framework/db/routines.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"

#include <QHash>
#include <QStringList>

#include <memory>
#include <mutex>

namespace tarvo::db {

namespace {

// A routine as registered, with its parameters' names at hand: a call in a loop checks the
// names it passes against them once per name.
struct Registered {
    Routine routine;
    QStringList declared; // sorted
};

// Data modules register their routines when they are made, and workstations on threads make
// theirs at once while others call: every access takes the lock, and a call runs its own
// reference to the routine, which a registration of the same name meanwhile leaves alive.
struct Registry {
    std::mutex mutex;
    QHash<QString, std::shared_ptr<const Registered>> routines;
};

Registry &registry()
{
    static Registry r;
    return r;
}

std::shared_ptr<const Registered> routineNamed(const QString &name)
{
    Registry &r = registry();
    const std::lock_guard<std::mutex> lock(r.mutex);
    // Names are kept upper case, and callers mostly write them so.
    auto it = r.routines.constFind(name);
    if (it == r.routines.constEnd())
        it = r.routines.constFind(name.toUpper());
    return it == r.routines.constEnd() ? nullptr : *it;
}

} // namespace

void registerRoutine(Routine routine)
{
    routine.name = routine.name.toUpper();
    for (RoutineParameter &p : routine.parameters)
        p.name = p.name.toUpper();
    const QString key = routine.name;
    auto registered = std::make_shared<Registered>();
    for (const RoutineParameter &p : routine.parameters)
        registered->declared << p.name;
    registered->declared.sort();
    registered->routine = std::move(routine);
    std::shared_ptr<const Registered> shared = std::move(registered);
    Registry &r = registry();
    const std::lock_guard<std::mutex> lock(r.mutex);
    r.routines.insert(key, std::move(shared));
}

const Routine *findRoutine(const QString &name)
{
    const std::shared_ptr<const Registered> found = routineNamed(name);
    return found ? &found->routine : nullptr;
}

namespace {

// Every declared parameter, null where not passed. A call that names its parameters as they
// are declared takes its own map as it stands (routines in loops are called so).
QVariantMap routineValues(const Registered &registered, const QVariantMap &parameters)
{
    const Routine &routine = registered.routine;
    // Both in name order: one walk over the two.
    bool asDeclared = true;
    auto name = registered.declared.cbegin();
    for (auto it = parameters.cbegin(); it != parameters.cend() && asDeclared; ++it) {
        while (name != registered.declared.cend() && *name < it.key())
            ++name;
        asDeclared = name != registered.declared.cend() && *name == it.key();
    }
    QVariantMap values;
    if (asDeclared) {
        values = parameters;
        if (values.size() != routine.parameters.size()) {
            for (const RoutineParameter &p : routine.parameters) {
                if (!values.contains(p.name))
                    values.insert(p.name, QVariant());
            }
        }
        return values;
    }
    for (const RoutineParameter &p : routine.parameters)
        values.insert(p.name, QVariant());
    for (auto it = parameters.cbegin(); it != parameters.cend(); ++it) {
        const QString key = it.key().toUpper();
        if (!values.contains(key))
            throw Error(QStringLiteral("Parâmetro %1 não existe no procedimento %2.")
                            .arg(it.key(), routine.name));
        values[key] = it.value();
    }
    return values;
}

} // namespace

bool RoutineContext::given(const QString &name) const
{
    if (given_.contains(name) || given_.contains(name.toUpper()))
        return true;
    for (auto it = given_.cbegin(); it != given_.cend(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

RoutineResult callRoutine(Database &db, const QString &name, const QVariantMap &parameters)
{
    const std::shared_ptr<const Registered> routine = routineNamed(name);
    if (!routine)
        throw Error(QStringLiteral("Procedimento %1 não encontrado no banco de dados.").arg(name));
    RoutineContext context(db, routineValues(*routine, parameters), parameters);
    Transaction tx(db);
    routine->routine.body(context);
    tx.commit();
    RoutineResult result;
    result.parameters = context.values();
    result.returnValue = context.returnValue();
    result.resultSets = std::move(context.resultSets());
    return result;
}

StoredProc::StoredProc(Database &db, const QString &procedureName) : db_(db)
{
    const std::shared_ptr<const Registered> found = routineNamed(procedureName);
    if (!found)
        throw Error(
            QStringLiteral("Procedimento %1 não encontrado no banco de dados.").arg(procedureName));
    routine_ = found->routine;
    for (const RoutineParameter &p : routine_.parameters)
        values_.insert(p.name, QVariant());
}

QStringList StoredProc::parameterNames() const
{
    QStringList names;
    for (const RoutineParameter &p : routine_.parameters)
        names << p.name;
    return names;
}

void StoredProc::setParam(const QString &name, const QVariant &value)
{
    const QString key = name.toUpper();
    if (!values_.contains(key))
        throw Error(QStringLiteral("Parâmetro %1 não existe no procedimento %2.")
                        .arg(name, routine_.name));
    values_[key] = value;
}

QVariant StoredProc::param(const QString &name) const { return values_.value(name.toUpper()); }

void StoredProc::ExecProc()
{
    result_ = callRoutine(db_, routine_.name, values_);
    values_ = result_.parameters;
}

RowSet StoredProc::Open()
{
    ExecProc();
    return result_.resultSets.isEmpty() ? RowSet() : result_.resultSets.first();
}

} // namespace tarvo::db
