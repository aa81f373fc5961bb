#pragma once

// Small pieces several bank layouts write or read the same way.

#include "collection/engine/ry_boleto_tipos.h"

#include "framework/records/record_reader.h"

#include <QString>

#include <string_view>

namespace tarvo::collection::engine {

// The payer kind of the 400-position records: "01" person, "02" company, "99" other.
QString CodigoPessoa400(TRyPessoa pessoa);
// A money field of a return record (cents in the file) as Currency.
Currency ValorRetorno(const records::RecordReader &r, std::string_view campo);

} // namespace tarvo::collection::engine
