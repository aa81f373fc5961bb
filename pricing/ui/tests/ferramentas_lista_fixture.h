/*
 * Builds a complete small database for the list-tool window tests, together with the program-wide
 * context the windows read the company and user from. The constructor creates the schemas, sets
 * the context, inserts the rows and only then makes the data module dm, which the windows receive.
 * Tests act through a window, script its message boxes with boxes, and compare the tables before
 * and after through valor and linhas. The destructor undoes this in reverse, with windows first
 * and the database last.
 */
#pragma once

// The database the list-tool windows are tested on. Company 1: lists "L1" (LISTA VAREJO, two
// items and a range) and "L2" (LISTA ATACADO, one item); customers 10 MERCADO BOM PRECO and
// 11 PADARIA PAO QUENTE on "L1", 12 EMPORIO CENTRAL on "L2"; cities 1 MACEIO/AL and
// 2 ARAPIRACA/AL; products 1 ARROZ and 2 FEIJAO, 5 CESTA BASICA (a tree of both) and
// 6 KIT CAFE (a tree of ARROZ). Customer 10 already buys CESTA BASICA. Company 2 has list
// "L1" and a customer on it. The demo user holds every right of the three registers.

#include "catalogue/catalogue_schema.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/app/usage_log.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "inventory/inventory_schema.h"
#include "payables/payables_schema.h"
#include "pricing/pricing_schema.h"
#include "purchasing/purchasing_schema.h"
#include "sales/sales_schema.h"
#include "sales/tdm_venda.h"
#include "stock/stock_schema.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace tarvo::pricing::testing {

// Meant as a base for a test's own struct. The member order matters: t comes first, so the
// database outlives the message script and dm.
struct FerramentasLista {
    tarvo::testing::TestDatabase t{
        {app::registerAppSchema, commercial::registerCommercialSchema, stock::registerStockSchema,
         inventory::registerInventorySchema, purchasing::registerPurchasingSchema,
         sales::registerSalesSchema, catalogue::registerCatalogueSchema,
         payables::registerPayablesSchema, pricing::registerPricingSchema}};
    tarvo::testing::ScriptedMessages boxes;
    // A pointer, so that it can be made at the end of the constructor and released at a chosen
    // moment in the destructor.
    std::unique_ptr<sales::Tdm_venda> dm;

    FerramentasLista()
    {
        using namespace Qt::StringLiterals;
        db::Database &db = t.db();
        // The context is shared by the whole test program, so whatever an earlier test left is
        // dropped before this one's connection, company and user are set.
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData company;
        // The tests work as company 1. Company 2's rows are there to show that nothing outside the
        // current company is touched.
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 1;
        user.name = u"MARIA"_s;
        db::TRyApplicationContext::SetUserData(user);
        app::registerUsageLogRoutines();
        db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO) VALUES"
                " ('Vendas', 1, 15, 'Múltiplas Listas por Cidade'),"
                " ('Estoques', 1, 12, 'Vínculo Cliente x Produto')"_s);
        // The rights match the menu rows above by system, menu and item, and the user set in the
        // context by company and code. A change to one has to be made in the others too.
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 1, 'Vendas', 1, 15, 'S', 'S', 'S'),"
                " (1, 1, 'Estoques', 1, 12, 'S', 'S', 'S')"_s);
        db.exec(u"INSERT INTO CE_PARAMETRO (TIPO_CALC_VR_VENDA, HAB_CUSTOPORFILIAL) VALUES"
                " (0, 'N')"_s);
        db.exec(
            u"INSERT INTO VD_LISTAPRECO (COD_EMP, COD_LSTPRC, DESCRICAO, ABREVIACAO, ATIVO)"
            " VALUES (1, 'L1', 'LISTA VAREJO', 'VAREJO', 'S'),"
            " (1, 'L2', 'LISTA ATACADO', 'ATAC', 'S'), (2, 'L1', 'OUTRA EMPRESA', 'OE', 'S')"_s);
        // LUCRO is the margin over the purchase price and has to agree with the two prices: 15 to
        // 20 is 33.33 percent, 8 to 10 is 25, 40 to 52.9 is 32.25.
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, VR_COMPRA,"
                " VR_VENDA, LUCRO) VALUES (1, 1, 'ARROZ TIPO 1 5KG', 'FD', 15, 20, 33.33),"
                " (1, 2, 'FEIJAO CARIOCA 1KG', 'KG', 8, 10, 25),"
                " (1, 5, 'CESTA BASICA FAMILIA', 'UN', 1234.5, 1500, 21.51),"
                " (1, 6, 'KIT CAFE DA MANHA', 'UN', 40, 52.9, 32.25)"_s);
        // Product 5 takes 2 of product 1 and 1.5 of product 2; product 6 takes 1 of product 1.
        db.exec(u"INSERT INTO CE_ARVOREPRODUTOS (COD_EMP, COD_PROD, COD_COMPONENTE,"
                " QTD_COMPONENTE) VALUES (1, 5, 1, 2), (1, 5, 2, 1.5), (1, 6, 1, 1)"_s);
        // PERC_LUCRO follows from price and cost: 22 over 20 gives 10, and 1450 under 1500 gives
        // -3.33, a list that sells below cost.
        db.exec(u"INSERT INTO VD_LISTAPRECO_ITEM (COD_EMP, COD_LSTPRC, COD_PROD, VR_VENDA, ATIVO,"
                " VR_CUSTO_ATUAL, PERC_LUCRO) VALUES (1, 'L1', 1, 22, 'S', 20, 10),"
                " (1, 'L1', 2, 11, 'S', 10, 10), (1, 'L2', 5, 1450, 'S', 1500, -3.33),"
                " (2, 'L1', 1, 30, 'S', 20, 50)"_s);
        // The figures fit together: 5 percent on the cost of 20 gives 21, which is 4.55 percent
        // below the item's price of 22.
        db.exec(u"INSERT INTO VD_LISTAPRECO_ITEMQTD (SEQ, COD_EMP, COD_LSTPRC, COD_PROD, QTD_MIN,"
                " QTD_MAX, PERC_REAJUSTE, VLR_VENDA, PERC_DESCONTO) VALUES"
                " (1, 1, 'L1', 1, 10, 50, 5, 21, 4.55)"_s);
        db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO, UF) VALUES"
                " (1, 1, 'MACEIO', 'AL'), (1, 2, 'ARAPIRACA', 'AL'), (2, 9, 'NATAL', 'RN')"_s);
        // Customer 10 and list L1 exist in both companies, so a statement that leaves out the
        // company would change company 2's row and be noticed.
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, NOME_FANTASIA, BAIRRO, CIDADE,"
                " COD_LSTPRC) VALUES (1, 10, 'MERCADO BOM PRECO', 'CENTRO', 1, 'L1'),"
                " (1, 11, 'PADARIA PAO QUENTE', 'PONTA VERDE', 1, 'L1'),"
                " (1, 12, 'EMPORIO CENTRAL', 'BAIXA GRANDE', 2, 'L2'),"
                " (2, 10, 'OUTRA EMPRESA', 'CENTRO', 9, 'L1')"_s);
        db.exec(u"INSERT INTO VD_CLIENTEXPRODUTO (COD_EMP, COD_CLI, COD_PROD) VALUES"
                " (1, 10, 5), (2, 10, 5)"_s);
        // Made last, so anything it reads on creation finds the rows in place.
        dm = std::make_unique<sales::Tdm_venda>(db);
    }
    ~FerramentasLista()
    {
        // Windows waiting for deletion go first, while dm and the context still exist. The context
        // is reset before t is destroyed, because it holds a pointer to that database.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        dm.reset();
        db::TRyApplicationContext::ResetForTesting();
    }

    db::Database &db() { return t.db(); }
    QVariant valor(const QString &sql, const QVariantList &params = {})
    {
        return db().scalar(sql, params);
    }
    // One text per row with the columns joined by colons, such as "1:10:L2", so a whole table can
    // be compared at once. A null reads as empty text, and the order is only as firm as the
    // query's ORDER BY.
    QStringList linhas(const QString &sql)
    {
        QStringList out;
        QSqlQuery q = db().exec(sql);
        while (q.next()) {
            QStringList cols;
            for (int i = 0; i < q.record().count(); ++i)
                cols << q.value(i).toString();
            out << cols.join(QLatin1Char(':'));
        }
        return out;
    }
    // The window fits a clerk's screens (its pictures saved where TARVO_PICTURES says).
    static void foto(QWidget &widget, const QString &nome)
    {
        // Pending layout and paint events are handled first, so the check measures the finished
        // window.
        QCoreApplication::processEvents();
        tarvo::testing::expectFitsClerkScreens(&widget, nome);
    }
};

} // namespace tarvo::pricing::testing
