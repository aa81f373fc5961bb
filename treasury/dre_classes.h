#pragma once

// The result by product class and expenses: per class of the branch's products the opening
// stock, entries, exits and closing stock in quantity, weight and value; the discounts and
// interest granted and received; the average-cost closing's status of a month.
//
// Rules, company and branch scoped, dates bound, money rounded to cents:
// - the opening stock is each product's stock closing (CE_FECHTO_ESTOQUE) of the month before
//   the start: its quantity and value;
// - entries are the stock movements of the period that raised the physical stock, valued at
//   their cost (CE_MOVIMENTO_ESTOQUE.CUSTO_PRODUTO);
// - exits are the items of the finished orders (PV_PEDIDO.SITUACAO 'F') of the branch, by the
//   order's date (tipoDataSaida 0) or its delivery date (1), valued at their sale price: so that
//   closing − (opening + entries − exits) is the gross profit;
// - the closing stock is opening + entries − exits in quantity, valued at the average cost of
//   the opening and the entries (the purchase price without either);
// - weights are quantities at the product's net weight;
// - PTIPO 1 gives one row of the totals (the balance sheet reads it).

#include "framework/db/row_set.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::treasury {

struct PRC_ERP_CONS_DRE_PRODUTOS_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    QDate PDATA_INI;
    QDate PDATA_FIM;
    int PTIPO = 0;
    int PTIPO_DATA_SAIDA = 1; // 0 order date, 1 delivery date
};
// CLASSE and the twelve figures ESTOQUE_INICIAL_, ENTRADAS_, SAIDAS_, ESTOQUE_FINAL_ each
// _UNIDADE, _PESO and _VALOR; by class name.
db::RowSet PRC_ERP_CONS_DRE_PRODUTOS(db::Database &db, const PRC_ERP_CONS_DRE_PRODUTOS_Args &a);

// One row: DESCONTO_CLIENTE, JUROS_CLIENTE (receivable instalments paid in the period),
// DESCONTO_FORNECEDOR, JUROS_FORNECEDOR (payable instalments paid in it) and SALDO = interest
// received − discounts granted + discounts obtained − interest paid.
db::RowSet PRC_ERP_CONS_DRE_JUROS_DESCONTOS(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                                            const QDate &PDATA_INI, const QDate &PDATA_FIM);

// "Sem dados", or STATUS_FECHADO + ", último processamento em dd/mm/yyyy hh:mm:ss, por " + user
// of the latest average-cost closing run of the branch's month.
QString StatusCustoMedio(db::Database &db, int codEmp, int codDiv, int mes, int ano);

} // namespace tarvo::treasury
