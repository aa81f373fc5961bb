#include "receivables/titulos_abertos_cliente.h"

#include <gtest/gtest.h>

using namespace tarvo::receivables;

namespace {

ParcelaAberta parcela(int titulo, double valor)
{
    ParcelaAberta p;
    p.titulo = titulo;
    p.valor = valor;
    return p;
}

TEST(SomaTitulos, MarkedRowsOrEveryRowByTheSettlementMode)
{
    const QList<ParcelaAberta> linhas{parcela(1, 10.10), parcela(2, 20.20), parcela(3, 0.05)};
    const struct {
        QList<bool> marcadas;
        bool porParcelas;
        double total;
        int quantidade;
        double marcado;
    } casos[] = {
        {{true, false, true}, true, 10.15, 2, 10.15},
        {{true, false, true}, false, 30.35, 3, 0},
        {{}, true, 0, 0, 0},
        {{}, false, 30.35, 3, 0},
        {{true}, true, 10.10, 1, 10.10}, // fewer marks than rows: the rest unmarked
    };
    for (const auto &c : casos) {
        const SomaTitulosAbertos s = SomaTitulos(linhas, c.marcadas, c.porParcelas);
        EXPECT_DOUBLE_EQ(s.total, c.total);
        EXPECT_EQ(s.quantidade, c.quantidade);
        EXPECT_DOUBLE_EQ(s.valorTotalMarcado, c.marcado);
    }
    EXPECT_EQ(SomaTitulos({}, {}, false).quantidade, 0);
}

} // namespace
