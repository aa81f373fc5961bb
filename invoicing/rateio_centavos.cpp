#include "invoicing/rateio_centavos.h"

#include "framework/core/rounding.h"

namespace tarvo::invoicing {

std::vector<double> RateiaCentavos(double total, const std::vector<double> &partes)
{
    const double inteiro = ArredondaValor(total, 2);
    std::vector<double> out;
    out.reserve(partes.size());
    double soma = 0;
    for (std::size_t i = 0; i < partes.size(); ++i) {
        const double parte = i + 1 == partes.size() ? ArredondaValor(inteiro - soma, 2)
                                                    : ArredondaValor(partes[i], 2);
        out.push_back(parte);
        soma = ArredondaValor(soma + parte, 2);
    }
    return out;
}

} // namespace tarvo::invoicing
