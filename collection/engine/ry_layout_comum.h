#pragma once

// Small pieces several bank layouts write or read the same way.

#include "collection/engine/ry_boleto_tipos.h"
#include "collection/engine/ry_titulo.h"

#include "framework/records/record_reader.h"

#include <QString>

#include <string_view>

namespace tarvo::collection::engine {

// The payer kind of the 400-position records: "01" person, "02" company, "99" other.
QString CodigoPessoa400(TRyPessoa pessoa);
// The payer's CEP as the eight digits of the remittance field (fewer as stored); more digits
// are refused naming the field: cut, the CEP would send the title to another address.
QString CepSacado(const TRySacado &sacado);
// The instruction code of a two-position field, trimmed; a longer code is refused naming the
// field: cut, it would ask the bank for another instruction.
QString CodigoInstrucao(const QString &campo, const QString &instrucao);
// A kind of document the layout has no code for, written as given in its two positions; a
// longer one is refused: cut, "DMI" would go as "DM", another kind.
QString EspecieSemCodigo(const QString &especie);
// The title's NF-e access key for a field of 44 positions; a longer text is refused naming the
// field: cut, the key would name no invoice.
QString ChaveNFeTitulo(const TRyTitulo &titulo, const QString &campo);
// A money field of a return record (cents in the file) as Currency.
Currency ValorRetorno(const records::RecordReader &r, std::string_view campo);

} // namespace tarvo::collection::engine
