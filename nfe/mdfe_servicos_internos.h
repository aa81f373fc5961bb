#pragma once

// Small helpers shared by the two halves of ServicosMDFe (documents, service operations).

#include "framework/db/dataset.h"

#include <QMetaType>
#include <QString>
#include <QVariant>

namespace tarvo::nfe::mdfe_interno {

// Typed nulls, so that both engines bind the column's own type.
inline QVariant nulo() { return QVariant(QMetaType(QMetaType::QString)); }
inline QVariant nuloDataHora() { return QVariant(QMetaType(QMetaType::QDateTime)); }

// A column of a dataset's current row, trimmed; "" when closed or empty.
inline QString campo(const db::Dataset &d, const char *column)
{
    if (!d.Active() || d.IsEmpty())
        return {};
    const db::Field *f = d.FindField(QLatin1String(column));
    return f ? f->AsString().trimmed() : QString();
}

} // namespace tarvo::nfe::mdfe_interno
