#include "collection/engine/ry_calc_digito.h"

namespace tarvo::collection::engine {

void TRyCalcDigito::Reset()
{
    PesoInicial = 2;
    PesoFinal = 9;
    PesoAtual = 0;
    FormulaDigito = 0;
    soma_ = resto_ = digito_ = 0;
}

void TRyCalcDigito::Calcular()
{
    const bool subindo = PesoFinal >= PesoInicial;
    const int menor = subindo ? PesoInicial : PesoFinal;
    const int maior = subindo ? PesoFinal : PesoInicial;
    int peso = (PesoAtual >= menor && PesoAtual <= maior) ? PesoAtual : PesoInicial;
    soma_ = 0;
    for (qsizetype i = Documento.size() - 1; i >= 0; --i) {
        const QChar c = Documento[i];
        const int d = (c >= u'0' && c <= u'9') ? c.unicode() - u'0' : 0;
        int produto = d * peso;
        if (FormulaDigito == 2 && produto > 9)
            produto = produto / 10 + produto % 10;
        soma_ += produto;
        peso += subindo ? 1 : -1;
        if (subindo ? peso > PesoFinal : peso < PesoFinal)
            peso = PesoInicial;
    }
    if (FormulaDigito == 2) {
        resto_ = soma_ % 10;
        digito_ = resto_ == 0 ? 0 : 10 - resto_;
    } else {
        resto_ = soma_ % 11;
        digito_ = (resto_ == 0 || resto_ == 1) ? 0 : 11 - resto_;
    }
}

} // namespace tarvo::collection::engine
