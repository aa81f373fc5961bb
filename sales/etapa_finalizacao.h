#pragma once

// What the finalisation's steps share: each step answers false with its coded text instead of
// raising, so the caller rolls back and shows that text.

#include "framework/db/db_error.h"

#include <QString>
#include <QVariant>

namespace tarvo::sales::etapa {

// Runs `body`; a failure leaves `prefix` + its text in `texto` and answers false. A lost
// connection leaves the one clear message alone. A race lost to another desk (a deadlock, a
// serialization failure) goes on up, so that whoever began the transaction runs it again.
template <typename Body> bool step(QString &texto, const QString &prefix, Body body)
{
    try {
        body();
        return true;
    } catch (const db::DbError &e) {
        if (db::isTransientConflict(e))
            throw;
        texto = e.connectionLost() ? e.message() : prefix + e.originalMessage();
        return false;
    } catch (const std::exception &e) {
        texto = prefix + db::originalMessage(e);
        return false;
    }
}

// A flag column as compared: trimmed, upper case.
inline QString flag(const QVariant &value)
{
    return value.toString().trimmed().toUpper();
}

} // namespace tarvo::sales::etapa
