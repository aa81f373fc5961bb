#pragma once

// What the finalisation's steps share: each step answers false with its coded text instead of
// raising, so the caller rolls back and shows that text.

#include "framework/db/db_error.h"

#include <QString>
#include <QVariant>

namespace tarvo::sales::etapa {

// Runs `body`; a failure leaves `prefix` + its text in `texto` and answers false.
template <typename Body> bool step(QString &texto, const QString &prefix, Body body)
{
    try {
        body();
        return true;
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
