#pragma once

// Small product and tax-code rules many windows share: the CST map between a supplier's
// document and the company's own entry (CE_DE_PARA_CST), the internal and display codes of a
// product, the SQL list of a product check-list, the sale price and margin arithmetic of the
// product record, the kit test and the WMS return check.
//
// The display code is COD_PROD_STRING when filled, else the internal code in decimal; the
// server functions FN_CODIGO_PRODUTO(company, product) and FN_CODIGO_PRODUTO_STRING(company,
// text) translate both ways inside SQL on both engines (registered by registerProductFunctions).

#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

namespace tarvo::stock {

class Tdm_est;

// The display mask of replacement costs by QTD_CASAS_DECIM_CUST_REPOS of CE_PARAMETRO: 2, 3 or
// 4 decimals; one for anything else.
QString FormatoCustoReposicao(db::Database &db);

// Registers FN_CODIGO_PRODUTO and FN_CODIGO_PRODUTO_STRING (SQLite functions on every new
// connection, PostgreSQL functions at the schema update).
void registerProductFunctions();

// --- CST map. `imposto` is "IPI" or "PIS/COFINS" as the callers pass it.
// CST_PARA of the row with that tax and CST_DE; the issuer's code unchanged when there is none.
QString RetornaCSTPara(db::Database &db, const QString &imposto, const QString &cstDe);
// CST_DE of the row with that tax and CST_PARA; the own code unchanged when there is none.
QString RetornaCSTDe(db::Database &db, const QString &imposto, const QString &cstPara);
// False when a taxed code ('S') carries a value of exactly 0, or an untaxed one ('N') a value
// above 0; a code missing from the map always passes.
bool ValidaImpostoCSTPara(db::Database &db, const QString &imposto, const QString &cstPara,
                          double valorImposto);
bool ValidaImpostoCSTDe(db::Database &db, const QString &imposto, const QString &cstDe,
                        double valorImposto);

// --- Product codes of the company.
// The display code; the internal code in decimal when the product does not exist.
QString RetornaCodigoProdutoExibicao(db::Database &db, int company, int product);
// The internal code of a display code; a text no product carries but which reads as an integer
// gives that integer; anything else (or an empty text) 0.
int RetornaCodigoProdutoInterno(db::Database &db, int company, const QString &displayCode);

// "(code,code,…)" of a multi-choice product list ("display code-description;…"): each item
// translated to its internal code, "000-TODOS" kept as 000; "()" for an empty list. Only
// integers reach the text.
QString MontaListaProdutosSQL(db::Database &db, int company, const QString &checkList);

// --- Sale price and margin. Types of TIPO_CALC_VR_VENDA (CE_PARAMETRO): 0 margin on cost in
// percent, 1 cost as a percentage of the price, 2 margin as an amount. Money is kept with four
// decimals. nullopt: nothing changes (a value not above 0, or an unknown type).
std::optional<double> precoVendaCalculado(int tipo, double vrCompra, double lucro);
std::optional<double> percentualLucroCalculado(int tipo, double vrVenda, double vrCompra);
// The company's price formula type (TIPO_CALC_VR_VENDA of CE_PARAMETRO; 0 when unset).
int tipoCalculoVrVenda(db::Database &db);

// Sets VR_VENDA from VR_COMPRA and LUCRO of the dataset's current record (in edit or insert).
void CalculaPrecoVenda(db::Dataset &produto, int tipo);
// Sets LUCRO from VR_VENDA and VR_COMPRA of the dataset's current record.
void CalculaPercentualLucro(db::Dataset &produto, int tipo);
// The module's forms: True works on adodtsProdutos, False on tbProd, with the stored type.
void CalculaPrecoVenda(Tdm_est &est, bool adoProdutos);
void CalculaPercentualLucro(Tdm_est &est, bool adoProdutos);

// --- True when the product heads a product tree (kit) of the company; product 0 is never one.
bool ProdutoPossuiArvore(db::Database &db, int company, int product);

// True when the partner warehouse has returned the document (exit flag "S": documents going
// out). A database error is shown ("ERRO ao realizar consulta de retorno WMS …", kind "E") and
// gives False.
bool DocumentoIntegradoWMS(db::Database &db, const QString &integrationId, const QString &exitFlag);

// The same, the error handed back in `falha` instead of shown (empty otherwise), for a caller
// inside its transaction to show once it has closed.
bool DocumentoIntegradoWMS(db::Database &db, const QString &integrationId, const QString &exitFlag,
                           QString &falha);

} // namespace tarvo::stock
