#pragma once

// The commission rules of an order item: by price band of the price list, by the order's
// profit margin, by the item's discount, and the bonus order that cancels the discount
// commission. Each joins the caller's transaction; values are bound.
//
// The band commission is the invoicing's PRC_ERP_CONS_COMISSAO_FAIXA_VALOR
// (invoicing/comissao_lista_preco.h).

#include "framework/db/row_set.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

namespace tarvo::sales {

class Tdm_venda;

// The band commission of a product sold from a price list at a unit price; 0 when no band
// applies. Database errors are raised.
double ConsultaComissaoFaixaValor(db::Database &db, int company, int product,
                                  const QString &priceList, double unitPrice);

// VR_COMPRA of the current company's product; 0 when the product is missing or has no cost.
// A failing query is raised: a guessed cost would skew the margin rules.
double RetornaValorCompraProduto(db::Database &db, int product);

// VR_COMPRA (4 decimals, null as 0) of each of the company's products among `products`, read in
// one statement per 500; a missing product has no entry. A failing query is raised.
QHash<int, double> RetornaValoresCompraProdutos(db::Database &db, int company,
                                                const QList<int> &products);

// The margin-band commission: `commission` is 0, then PERC_COMISSAO when a range applies.
// Database errors are raised.
void ConsultaComissaoFaixaMargem(db::Database &db, int company, int seller, int customer,
                                 const QVariant &margin, QVariant &commission);

// The commission percentage of the whole order by its margin over the cost of tbPed_item's
// rows (cancelled ones included); 0 when HAB_NEGOCCMS_VDRMRGLUCRO is not "S" or no range
// applies. Database errors are raised.
double CalculaComissaoMargemLucro(Tdm_venda &dm, int seller, int customer, double orderValue);

// The discount-band commission of an item: `order` supplies COD_EMP, COD_VEND, DATA and FLAG
// ("S": less TPARAMETROS.DESC_COMISSAO, never below 0). `commission` stays as it was when no
// band holds the discount. False with `error` set when the query fails.
bool ConsultaComissaoDescontoItem(Tdm_venda &dm, db::Dataset &order, db::Dataset &item,
                                  const QVariant &discount, QVariant &commission, QString &error);

// The bonus order linked to a sales order (0 when none); with a product > 0 only a bonus
// order holding that product counts. False with `error` set when the query fails.
bool RetornaPedidoBonificadoVinculado(Tdm_venda &dm, int company, int order, int product,
                                      int &bonusOrder, QString &error);
// The same on a connection, for callers without the sales data module.
bool RetornaPedidoBonificadoVinculado(db::Database &db, int company, int order, int product,
                                      int &bonusOrder, QString &error);

// PRC_ERP_GET_COMISSAO_FAIXA_MARGEMLUCRO: the seller PCOD_VEND's active rule set of company
// PCOD_EMP (the current company when none is given) in force on the server's date (the latest
// start, then the highest code, when several are); within it the range of the customer
// PCOD_CLI's class holding the margin PMARGEM_LUCRO (both ends included), else the range of
// "TODAS"; one row PERC_COMISSAO, or none (always none without a margin).
db::RowSet PRC_ERP_GET_COMISSAO_FAIXA_MARGEMLUCRO(db::Database &db, std::optional<int> PCOD_EMP,
                                                  int PCOD_VEND, int PCOD_CLI,
                                                  std::optional<double> PMARGEM_LUCRO);


} // namespace tarvo::sales
