#pragma once

// The handheld (PDA) orders of each seller in a period.

#include "framework/db/row_set.h"
#include "framework/report/page_model.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::reports {

struct SP_ERP_CONS_VENDAS_POR_VENDEDOR_PDA_Args {
    int PCOD_EMP = 0;
    int PCOD_VEND = 0; // 0: every seller
    QDate PDT_INI;
    QDate PDT_FIM;
    int PTIPO_MOVTO = 0; // 0: every movement type
};
// Counted: the company's orders that came from a handheld (ID_PDA filled), not cancelled
// (SITUACAO 'C'), dated in the period (both days whole). One row per seller by name: NOME,
// QTD_PED.
db::RowSet SP_ERP_CONS_VENDAS_POR_VENDEDOR_PDA(db::Database &db,
                                               const SP_ERP_CONS_VENDAS_POR_VENDEDOR_PDA_Args &a);

struct CabecalhoPedidosPda {
    QString vendedor;
    QString dataInicial;
    QString dataFinal;
    QString tipoMovimento;
    QDateTime emissao;
};

// One line per seller; "Total de Pedidos:" with the running sum at the foot of every page.
report::Document DesenhaPedidosPdaPorVendedor(const db::RowSet &rows,
                                              const CabecalhoPedidosPda &cab);

} // namespace tarvo::reports
