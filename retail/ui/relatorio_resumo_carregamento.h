#pragma once

// "Pronta Entrega - Resumo Carregamento": the loading's band print, as the summary of what was
// checked (the pre-sale's orders or batch products, then the ready-delivery products) or as
// the separation list (the ready-delivery products with an empty counting column).

#include "framework/report/page_model.h"

#include <QDate>
#include <QList>
#include <QString>

namespace tarvo::retail {

struct CabecalhoResumoCarregamento {
    QString usuario;
    QString filial;
    QDate data;
    int carregamento = 0;
};

// One printed line under its group's heading ("Pedido: … Cliente : …", "Pronta Entrega").
struct LinhaResumoCarregamento {
    QString grupo;
    QString codigo;
    QString descricao;
    QString unidade;
    double quantidade = 0;
};

// With `contagem` the quantity column is "Contagem", left blank for the count on the floor.
report::Document RelatorioResumoCarregamento(const CabecalhoResumoCarregamento &cabecalho,
                                             const QList<LinhaResumoCarregamento> &linhas,
                                             bool contagem);

} // namespace tarvo::retail
