#pragma once

#include <QString>

namespace tarvo::collection {

// The boleto engine a portfolio names in CB_CARCOB.TIPO_IMPRESSAO. It is read once, with the
// portfolio; nothing else compares the column's text.
enum class TipoMotorBoleto { Nenhum, CobreBem, ACBr, Ry };

// The column's text, compared exactly as it is stored: "COBREBEM", "ACBR" or "Ry"; any other
// text (blank included) is Nenhum.
TipoMotorBoleto LeTipoMotorBoleto(const QString &tipoImpressao);

// What the column stores for the engine ("COBREBEM", "ACBR", "Ry"; empty for Nenhum).
QString TipoImpressaoDoMotor(TipoMotorBoleto tipo);

// The engine's name in messages: "CobreBem", "ACBr", "Ry" (empty for Nenhum).
QString NomeMotorBoleto(TipoMotorBoleto tipo);

} // namespace tarvo::collection
