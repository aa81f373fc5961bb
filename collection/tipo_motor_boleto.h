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

// A portfolio's engine and the road its boletos are issued by, read once with the portfolio.
struct MotorCarteira {
    TipoMotorBoleto tipo = TipoMotorBoleto::Nenhum;
    // The engines' fillings, their batches printed after the commit: NOVA_GERACAO "S" and every
    // portfolio printed by ACBr or Ry. Otherwise the older CobreBem account is filled directly.
    bool novaGeracao = false;

    // The engine an issue fills: the portfolio's on the new generation, else CobreBem.
    TipoMotorBoleto motorDaEmissao() const
    {
        return novaGeracao ? tipo : TipoMotorBoleto::CobreBem;
    }
};

// From CB_CARCOB's TIPO_IMPRESSAO and NOVA_GERACAO as stored (both trimmed).
MotorCarteira LeMotorCarteira(const QString &tipoImpressao, const QString &novaGeracao);

} // namespace tarvo::collection
