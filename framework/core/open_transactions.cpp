#include "framework/core/open_transactions.h"

namespace tarvo {

namespace {

thread_local int abertas = 0;

} // namespace

int transacoesAbertasNaThread() { return abertas; }

void mudaProfundidadeTransacao(int &profundidade, int nova)
{
    if ((profundidade > 0) != (nova > 0))
        abertas += nova > 0 ? 1 : -1;
    profundidade = nova;
}

} // namespace tarvo
