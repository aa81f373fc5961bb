#pragma once

// The titles-per-customer print: the rows of the list as the window shows them.

#include "framework/report/page_model.h"
#include "receivables/movimentacao_cliente.h"
#include "receivables/titulos_cliente.h"

namespace tarvo::receivables {

struct CabecalhoTitulosCliente {
    QDateTime emissao;
    QString filial, cliente, situacao, periodo; // empty period: not shown
    QString legendaTotal, total;                // "Total Aberto :" or "Total Liquidado R$ :"
    QString totalAberto;                        // the "Total Aberto R$ :" pair; empty: hidden
    int mediaDiasAtraso = 0;
};

report::Document ImprimeTitulosCliente(const QList<LinhaTituloCliente> &linhas,
                                       const CabecalhoTitulosCliente &cab);

struct CabecalhoMovimentacaoCliente {
    QDateTime emissao;
    QString filial, cliente, periodo;
};

report::Document ImprimeMovimentacaoCliente(const QList<MovimentoCliente> &linhas,
                                            const CabecalhoMovimentacaoCliente &cab);

} // namespace tarvo::receivables
