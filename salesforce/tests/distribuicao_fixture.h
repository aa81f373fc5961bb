/*
 * Creates the tables and offers small inserters, so that a test states only the values it checks
 * while constants fill the other columns. Construction inserts no rows; each test calls the
 * helpers it needs, giving the company first. The rows are tied together by the numbers the caller
 * repeats: a product code links produto(), precoLista() and estoqueFilial(), a customer code links
 * cliente() and parcela(), and a seller number links cliente() and pda().
 */
#pragma once

// A database with the tables the handheld files are read from: products and stock, price
// lists, customers and their titles, orders, fiscal rates and the handheld tables. Company 1
// is the one distributed; company 2's rows must never reach its handhelds.

#include "catalogue/catalogue_schema.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/test_database.h"
#include "invoicing/invoicing_schema.h"
#include "payables/payables_schema.h"
#include "pricing/pricing_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "salesforce/salesforce_schema.h"
#include "stock/stock_schema.h"

namespace tarvo::salesforce::testing {

using namespace Qt::StringLiterals;

struct DistribuicaoDb {
    tarvo::testing::TestDatabase t{
        {app::registerAppSchema, commercial::registerCommercialSchema, stock::registerStockSchema,
         pricing::registerPricingSchema, receivables::registerReceivablesSchema,
         invoicing::registerInvoicingSchema, sales::registerSalesSchema,
         registerSalesforceSchema, catalogue::registerCatalogueSchema,
         payables::registerPayablesSchema}};

    // The application context is static state that outlives a test, so it is reset at both ends.
    // The destructor body runs before t is destroyed, so the reset happens while the database
    // still exists.
    DistribuicaoDb() { db::TRyApplicationContext::ResetForTesting(); }
    ~DistribuicaoDb() { db::TRyApplicationContext::ResetForTesting(); }

    db::Database &db() { return t.db(); }

    // ABREV is the first three characters of the description, and the sale and purchase prices are
    // fixed at 9.5 and 4.25. The default `desativado` binds NULL, which leaves the product without
    // a deactivation date.
    void produto(int company, int code, const QString &descricao, double estoque,
                 const QVariant &desativado = QVariant())
    {
        db().exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, ABREV, UNID, CLASSE,"
                  " ESTOQUE, VR_VENDA, VR_COMPRA, DT_DESATIVACAO) VALUES (?, ?, ?, ?, 'UN', 3, ?,"
                  " 9.5, 4.25, ?)"_s,
                  {company, code, descricao, descricao.left(3), estoque, desativado});
    }

    // The list's code doubles as its description.
    void lista(int company, const QString &lista, const QString &pda = u"S"_s)
    {
        db().exec(u"INSERT INTO VD_LISTAPRECO (COD_EMP, COD_LSTPRC, DESCRICAO, ATIVO, HAB_LST_PDA)"
                  " VALUES (?, ?, ?, 'S', ?)"_s,
                  {company, lista, lista, pda});
    }

    // Writes only the item, with a DESCONTO_MAXIMO of 5; the list's own row comes from lista().
    void precoLista(int company, const QString &lista, int produto, double preco)
    {
        db().exec(u"INSERT INTO VD_LISTAPRECO_ITEM (COD_EMP, COD_LSTPRC, COD_PROD, VR_VENDA, ATIVO,"
                  " DESCONTO_MAXIMO) VALUES (?, ?, ?, ?, 'S', 5)"_s,
                  {company, lista, produto, preco});
    }

    // Independent of the ESTOQUE that produto() writes: neither helper updates the other's figure.
    void estoqueFilial(int company, int filial, int produto, double estoque, double empenho)
    {
        db().exec(u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE, QTD_EMPENHO)"
                  " VALUES (?, ?, ?, ?, ?)"_s,
                  {company, filial, produto, estoque, empenho});
    }

    // SEQ_ENTREGA takes the customer's code, so the delivery sequence follows the codes. Customers
    // share city 7 and a CLIVLRLIMCRD of 1000.
    void cliente(int company, int code, const QString &nome, int vendedor)
    {
        db().exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, VENDEDOR, CIDADE,"
                  " CLIVLRLIMCRD, VISITA, SEQ_ENTREGA) VALUES (?, ?, ?, ?, 7, 1000, 'SEGUNDA', ?)"_s,
                  {company, code, nome, vendedor, code});
    }

    // Writes the handheld and its seller. The link is the seller's ID_PDA, so cliente() must be
    // given the same seller number for its customers to belong to this handheld.
    void pda(int company, const QString &id, int vendedor)
    {
        db().exec(u"INSERT INTO PDAS_PDA (COD_EMP, ID_PDA, MODELO, ATIVO) VALUES (?, ?, 'PALM', 'S')"_s,
                  {company, id});
        db().exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME, ATIVO, ID_PDA)"
                  " VALUES (?, ?, 'VENDEDOR', 'S', ?)"_s,
                  {company, vendedor, id});
    }

    // An instalment of a title of the customer, unpaid when `pago` is false.
    void parcela(int company, int titulo, int cliente, const QDate &vencimento, double valor,
                 bool pago = false)
    {
        // The title is dated 30 days before the due date: due on 2024-03-31, it is dated
        // 2024-03-01. Each call writes a title of its own, whose single instalment is number 1 for
        // the full value.
        db().exec(u"INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, COD_CLI, DATA,"
                  " VALOR) VALUES (?, 1, ?, 'DM', '1', ?, ?, ?)"_s,
                  {company, titulo, cliente, QDateTime(vencimento.addDays(-30), QTime(0, 0)),
                   valor});
        // A paid instalment is paid on its due date; an unpaid one binds NULL in DT_PAGTO.
        db().exec(u"INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA,"
                  " DT_VECTO, VR_PAR, DT_PAGTO) VALUES (?, 1, ?, 'DM', '1', 1, ?, ?, ?)"_s,
                  {company, titulo, QDateTime(vencimento, QTime(0, 0)), valor,
                   pago ? QVariant(QDateTime(vencimento, QTime(0, 0))) : QVariant()});
    }
};

} // namespace tarvo::salesforce::testing
