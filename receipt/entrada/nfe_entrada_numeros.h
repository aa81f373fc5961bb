#pragma once

// The numbers of a received NF-e: texts with a decimal point ("1.234" is one and a bit), read
// after the point becomes a comma, as the document's fields always were.

#include "framework/core/number_text.h"
#include "framework/core/rounding.h"

#include <QString>

#include <optional>

namespace tarvo::receipt {

// Empty when the element is missing or blank; throws ConversionError on a text that is no
// number (the schema lets none through).
inline std::optional<double> numeroDoDocumento(const QString &texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    return TextoParaValor(PontoParaVirgula(t));
}

// The value with `decimais` digits, half away from zero; 0 for an empty text.
inline double numeroComCasas(const QString &texto, int decimais)
{
    return ArredondaValor(numeroDoDocumento(texto).value_or(0), decimais);
}

} // namespace tarvo::receipt
