#pragma once

// The U segment of a CNAB 240 return (values paid and dates), the same for every bank.

#include "framework/records/record_layout.h"
#include "framework/records/record_reader.h"

namespace tarvo::collection::engine {

class TRyTitulo;

const records::RecordLayout &RetornoSegmentoU240();
// Interest, discount, rebate, IOF, amount received, other costs and credits, occurrence and
// credit dates.
void LerSegmentoU240(const records::RecordReader &u, TRyTitulo &t);

} // namespace tarvo::collection::engine
