#pragma once

// The invoicing report ("Faturamento"): the value of the orders paid in a period, per order,
// per customer or per seller, drawn line by line. Cancelled orders and orders marked
// 'SEMGERVDA' never count.

#include "framework/db/row_set.h"
#include "framework/report/page_model.h"

#include <QDate>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::reports {

enum class TipoFaturamento { Pedido, Vendedor, Cliente };

struct ParametrosRelFaturamento {
    int COD_EMP = 0;
    int COD_DIV = 0;  // 0: every branch
    int COD_VEND = 0; // 0: every seller
    QDate dtIni;      // DT_PG, both days whole
    QDate dtFim;
    TipoFaturamento tipo = TipoFaturamento::Pedido;
};

// Columns: Pedido COD_PED, DATA, DT_PG, VR_PEDIDO, NOME_FANTASIA (by order code); Cliente
// COD_CLI, NOME_FANTASIA, VR; Vendedor COD_VEND, NOME, VR.
db::RowSet ConsultaFaturamento(db::Database &db, const ParametrosRelFaturamento &p);

struct CabecalhoFaturamento {
    QString filial;  // the branch combo's text (order report)
    QString empresa; // the company's trade name (customer and seller reports)
    QDate dtIni;
    QDate dtFim;
};

report::Document DesenhaFaturamento(TipoFaturamento tipo, const db::RowSet &rows,
                                    const CabecalhoFaturamento &cab);

} // namespace tarvo::reports
