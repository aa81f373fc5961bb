#pragma once

// Modulo-11 and modulo-10 check digits with configurable weights, as the bank layouts use them.
// Digits are taken from the right, each times the current weight (a non-digit counts as 0);
// the weight then moves one step towards the end weight and wraps back to the start weight.
// Formulas 0 and 1: modulo 11, digit 11 − remainder (0 for remainders 0 and 1). Formula 2:
// modulo 10 with products above 9 replaced by the sum of their digits, digit 10 − remainder
// (0 for remainder 0).

#include <QString>

namespace tarvo::collection::engine {

class TRyCalcDigito {
public:
    QString Documento;
    int PesoInicial = 2;
    int PesoFinal = 9;
    int PesoAtual = 0;
    int FormulaDigito = 0;

    void Reset();
    void Calcular();

    int SomaDigitos() const { return soma_; }
    int ModuloFinal() const { return resto_; }
    int DigitoFinal() const { return digito_; }

private:
    int soma_ = 0;
    int resto_ = 0;
    int digito_ = 0;
};

} // namespace tarvo::collection::engine
