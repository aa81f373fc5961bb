#include "receivables/titulos_abertos_cliente.h"

#include "framework/core/rounding.h"

namespace tarvo::receivables {

SomaTitulosAbertos SomaTitulos(const QList<ParcelaAberta> &linhas, const QList<bool> &marcadas,
                               bool porParcelas)
{
    SomaTitulosAbertos s;
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        if (porParcelas && !(i < marcadas.size() && marcadas[i]))
            continue;
        s.total = ArredondaValor(s.total + linhas[i].valor, 2);
        ++s.quantidade;
    }
    s.valorTotalMarcado = porParcelas ? s.total : 0;
    return s;
}

} // namespace tarvo::receivables
