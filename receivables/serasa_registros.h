#pragma once

// The 129-character records of the credit bureau's reciprocity file, as field tables: the
// writer's four records, and the few positions the conciliation reader takes from the bureau's
// answer.

#include "framework/records/record_layout.h"

namespace tarvo::receivables::serasa {

inline constexpr int kTamanhoRegistro = 129;

const records::RecordLayout &Header();
const records::RecordLayout &Relacionamento();
const records::RecordLayout &Titulo();
const records::RecordLayout &Trailer();

// The conciliation's reading: the header's branch and final date, a later line's bureau
// payment date and title key.
const records::RecordLayout &LeituraHeader();
const records::RecordLayout &LeituraDetalhe();

} // namespace tarvo::receivables::serasa
