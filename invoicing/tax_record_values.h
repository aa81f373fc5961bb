#pragma once

// How the tax computations read and write a record's columns: a null or missing number reads
// as 0, texts are trimmed, money rounds half away from zero.

#include "framework/core/rounding.h"
#include "invoicing/invoice_draft.h"

namespace tarvo::invoicing::valores {

inline double num(const RegistroNf &r, const char *column)
{
    return r.value(QLatin1String(column)).toDouble();
}
inline QString txt(const RegistroNf &r, const char *column)
{
    return r.value(QLatin1String(column)).toString().trimmed();
}
inline void put(RegistroNf &r, const char *column, const QVariant &value)
{
    r.set(QLatin1String(column), value);
}
inline double round2(double v)
{
    return ArredondaValor(v, 2);
}

} // namespace tarvo::invoicing::valores
