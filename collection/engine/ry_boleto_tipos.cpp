/*
 * Rounds doubles into ten-thousandths and Currency into cents; llround only clears the residue of
 * the binary multiplication.
 */
#include "collection/engine/ry_boleto_tipos.h"

#include "framework/core/rounding.h"

#include <cmath>

namespace tarvo::collection::engine {

Currency Currency::fromDouble(double value)
{
    return Currency{std::llround(ArredondaValor(value, 4) * 10000.0)};
}

qint64 Currency::cents() const
{
    return EmCentavos(toDouble());
}

} // namespace tarvo::collection::engine
