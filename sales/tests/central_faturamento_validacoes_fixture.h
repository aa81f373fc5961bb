/*
 * Sets up the order and item lists of CentralFaturamento next to the stored rows they mirror, so
 * that a rule can run on either side and its effects be read back. The constructor fills the
 * application context, the clock and the parameter and user rows before it creates the lists.
 * pedidoLista and itemLista write to the lists, pedidoBanco and itemBanco to the tables; neither
 * pair updates the other, so a test that needs both sides calls both with the same order number.
 * The list helpers share the cursor of cdsPedidos: an order is added before its items, and reading
 * a field also moves to that order.
 */
#pragma once

// The billing centre's lists on a fresh database for the order checks: company 1, user 1
// "ANA", salesperson 3, the server clock at Friday 18/12/2026 10:30. Orders go into the order
// list (and, where a rule reads or writes the database, into PV_PEDIDO / PV_PED_ITEM) with
// values that pass every rule unless a test says otherwise.

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "integrations/integrations_schema.h"
#include "logistics/logistics_schema.h"
#include "payables/payables_schema.h"
#include "pricing/pricing_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/central_faturamento_listas.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <QVariantMap>

#include <gtest/gtest.h>

namespace tarvo::sales::testing {

using namespace Qt::StringLiterals;

class CentralValidacoesTest : public ::testing::Test {
protected:
    tarvo::testing::TestDatabase t{
        {app::registerAppSchema, commercial::registerCommercialSchema, stock::registerStockSchema,
         sales::registerSalesSchema, pricing::registerPricingSchema,
         receivables::registerReceivablesSchema, payables::registerPayablesSchema,
         integrations::registerIntegrationsSchema, logistics::registerLogisticsSchema}};
    // db refers into t and central works on db, so the declaration order matters: members are
    // destroyed in reverse, and central goes before the database.
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages boxes;
    const QDate hoje{2026, 12, 18};
    std::unique_ptr<CentralFaturamento> central;

    CentralValidacoesTest()
    {
        // The context is static and outlives a single test, so it is emptied before company 1 and
        // user 1 are set.
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 1;
        user.name = u"ANA SOUZA"_s;
        user.nickname = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(user);
        db.setFixedClock(QDateTime(hoje, QTime(10, 30)));
        // The rows inserted here must exist before a test starts, because parametro and
        // direitoUsuario are UPDATE statements and change nothing in an empty table.
        db.exec(u"INSERT INTO VD_PARAMETRO (BLOQ_DT_ENTREGA) VALUES ('S')"_s);
        db.exec(u"INSERT INTO TPARAMETROS (COD_EMP) VALUES (1)"_s);
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO, ATIVO) VALUES"
                " (1, 1, 'ANA SOUZA', 'ANA', 'S')"_s);
        db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME, ATIVO) VALUES"
                " (1, 3, 'CARLA', 'S')"_s);
        central = std::make_unique<CentralFaturamento>(db, 1, user);
        // Comes before the first list helper, since those append straight to cdsPedidos and
        // cdsItens.
        central->CriaListas();
    }
    ~CentralValidacoesTest() override { db::TRyApplicationContext::ResetForTesting(); }

    // The column name is joined into the SQL because a placeholder can stand only for a value.
    // Without a WHERE the change reaches every row of VD_PARAMETRO.
    void parametro(const char *coluna, const QVariant &valor)
    {
        db.exec(u"UPDATE VD_PARAMETRO SET "_s + QString::fromLatin1(coluna) + u" = ?"_s, {valor});
    }
    // Sets the column for every user in the table, so a second user added by a test gets the same
    // value as ANA.
    void direitoUsuario(const char *coluna, const char *valor)
    {
        db.exec(u"UPDATE TUSUARIOS SET "_s + QString::fromLatin1(coluna) + u" = ?"_s,
                {QString::fromLatin1(valor)});
    }

    // The dataset must already be in insert or edit state, and the caller posts it. QVariantMap
    // runs in key order, so the fields are set alphabetically and not in the order written at the
    // call.
    static void poe(db::Dataset &d, const QVariantMap &campos)
    {
        for (auto it = campos.cbegin(); it != campos.cend(); ++it)
            d.FieldByName(it.key()).SetValue(it.value());
    }

    // An order row of the list, current afterwards; `campos` override the defaults.
    void pedidoLista(int order, const QVariantMap &campos = {})
    {
        db::Dataset &p = central->cdsPedidos;
        p.Append();
        // Order 5 gets ORDEM 5, a value of 100 and delivery on 20/12/2026. The second poe call
        // runs last, so passing VR_PEDIDO 50 in `campos` leaves 50.
        poe(p, {{u"COD_EMP"_s, 1},
                {u"COD_DIV"_s, 1},
                {u"COD_PED"_s, order},
                {u"COD_CLI"_s, 7},
                {u"COD_VEND"_s, 3},
                {u"COD_PAGTO"_s, 10},
                {u"TIPO_MOVTO"_s, 1},
                {u"APELIDO_TIPO_MOVTO"_s, u"VENDA"_s},
                {u"ORDEM"_s, order},
                {u"SELECIONA"_s, u"S"_s},
                {u"VALIDACAO_FINANCEIRO"_s, u"OK"_s},
                {u"VR_PEDIDO"_s, 100.0},
                {u"DATA"_s, QDateTime(hoje, QTime(0, 0))},
                {u"DT_ENTREGA"_s, QDateTime(hoje.addDays(2), QTime(0, 0))},
                {u"CLI_ATIVO"_s, u"S"_s}});
        poe(p, campos);
        p.Post();
    }
    // ASSERT_TRUE compiles only in a function that returns void, so the lookup sits here and not
    // inside campoPedido or campoItem, which return values.
    void vaiPedido(int order) { ASSERT_TRUE(central->cdsPedidos.Locate(u"COD_PED"_s, order)); }
    // An item of the order in the list (the order becomes current).
    void itemLista(int order, int item, const QVariantMap &campos = {})
    {
        vaiPedido(order);
        db::Dataset &i = central->cdsItens;
        i.Append();
        // Item 1 is product 101 with 10 x 10.00 = 100.00, which equals the default VR_PEDIDO. The
        // order's value is not recalculated here when other amounts or more items are given.
        poe(i, {{u"COD_EMP"_s, 1},
                {u"COD_PED"_s, order},
                {u"ITEM"_s, item},
                {u"COD_PROD"_s, QString::number(100 + item)},
                {u"UNID"_s, u"UN"_s},
                {u"QTD"_s, 10.0},
                {u"QTD_SOLIC"_s, 10.0},
                {u"QTDCONF_FAT"_s, 10.0},
                {u"VR_UNIT"_s, 10.0},
                {u"VR_VENDA_ORIG"_s, 10.0},
                {u"VR_TOTAL"_s, 100.0},
                {u"CANCELADO"_s, u"N"_s},
                {u"FAT_OBRGMULTUNDSAUX"_s, u"N"_s}});
        poe(i, campos);
        i.Post();
    }
    // The stored order and item the rules read and write.
    void pedidoBanco(int order, const char *situacao = "A", int customer = 7)
    {
        // Same company, division, salesperson, dates and value as the defaults of pedidoLista.
        // VR_PEDIDO stays 100 whatever itemBanco adds later.
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, COD_VEND, COD_PAGTO,"
                " SITUACAO, TIPO_MOVTO, DATA, DT_ENTREGA, VR_PEDIDO) VALUES (1, ?, 1, ?, 3, 10, ?,"
                " 1, ?, ?, 100)"_s,
                {order, customer, QString::fromLatin1(situacao), QDateTime(hoje, QTime(0, 0)),
                 QDateTime(hoje.addDays(2), QTime(0, 0))});
    }
    // The total follows the arguments: 5 units at 8.00 store 40.00. QTD_SOLIC repeats QTD and
    // VR_VENDA_ORIG repeats VR_UNIT, so the item starts with nothing cut and no price change.
    void itemBanco(int order, int item, double qtd = 10, double unit = 10)
    {
        db.exec(
            u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, UNID, QTD, QTD_SOLIC,"
            " VR_UNIT, VR_VENDA_ORIG, VR_TOTAL, CANCELADO) VALUES (1, ?, ?, ?, 'UN', ?, ?, ?, ?,"
            " ?, 'N')"_s,
            {order, item, QString::number(100 + item), qtd, qtd, unit, unit, qtd * unit});
    }

    // A field of the order's row, or of one of its items, in the list.
    QVariant campoPedido(int order, const char *campo)
    {
        vaiPedido(order);
        return central->cdsPedidos.FieldByName(QString::fromLatin1(campo)).Value();
    }
    QVariant campoItem(int order, int item, const char *campo)
    {
        vaiPedido(order);
        db::Dataset &i = central->cdsItens;
        // Compares ITEM alone, which relies on cdsItens holding the items of the current order. On
        // a match the item cursor stays on that row.
        for (i.First(); !i.Eof(); i.Next())
            if (i.FieldByName(u"ITEM"_s).AsInteger() == item)
                return i.FieldByName(QString::fromLatin1(campo)).Value();
        // ADD_FAILURE marks the test as failed yet is allowed in a function with a result; the
        // empty value lets the test run on to its other checks.
        ADD_FAILURE() << "no item " << item;
        return {};
    }
    // The current item of the order in the list.
    void vaiItem(int order, int item)
    {
        vaiPedido(order);
        ASSERT_TRUE(central->cdsItens.Locate(u"ITEM"_s, item));
    }
};

} // namespace tarvo::sales::testing
