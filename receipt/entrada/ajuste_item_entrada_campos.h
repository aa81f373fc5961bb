#pragma once

// How the adjustment's edits read and show their numbers (decimal comma, "0.00" unless told).
// Shared by the adjustment's source files only.

#include "framework/core/format_float.h"
#include "framework/core/number_text.h"
#include "receipt/entrada/nfe_entrada_dados.h"

#include <QString>

namespace tarvo::receipt {

inline double numCampo(const QString &texto)
{
    const QString t = texto.trimmed();
    return t.isEmpty() ? 0 : TextoParaValor(t);
}

inline QString txtCampo(double v, int casas = 2)
{
    return formatFloat(v, casas, false);
}

inline QString txtCampo(const Valor &v)
{
    return txtCampo(v.value_or(0));
}

// The item's ICMS CST as the pickers key it: "0" is "00".
inline QString cstDoPicker(const QString &cst)
{
    return cst.trimmed() == QLatin1String("0") ? QStringLiteral("00") : cst.trimmed();
}

} // namespace tarvo::receipt
