#pragma once

// Small lookups on invoices that other areas call: a value grossed up by tax rates, the sales
// order behind an invoice, and the DIFAL model of an invoice's fiscal treatment.

#include <QString>

namespace tarvo::db {
class Database;
} // namespace tarvo::db

namespace tarvo::invoicing {

// (value − value × deductionRate / 100) / (1 − (rate1 + rate2) / 100), not rounded; the value
// itself when the two rates add up to 100 (there is nothing to gross up by).
double CalculaValorComTributosInclusos(double value, double deductionRate, double rate1,
                                       double rate2);

// COD_PED of the order linked (NF_PEDIDO) to the company's invoice of that branch, number and
// series; 0 when none. A failure shows "Ocorreu um erro ao Consultar o Código do Pedido!" and
// gives 0.
int RetornaPedidoDaNF(db::Database &db, int company, int branch, int nf, int serie);

// The same for the company's invoice with that NF-e access key.
int RetornaPedidoPelaChaveNFe(db::Database &db, int company, const QString &chaveAcesso);

// True when the treatment's CALC_DIFAL is 3 ("3 - Cálculo Modelo 2").
bool TratamentoDifalModelo2(db::Database &db, int company, int treatment);

} // namespace tarvo::invoicing
