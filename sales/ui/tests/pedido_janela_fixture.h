/*
 * Builds an in-process company for tests of the order entry window and offers helpers that key an
 * order into it. The constructor opens a test database, points the global application context at
 * it, fixes the clock and inserts the base registers; the destructor undoes the global parts. A
 * test then creates a data module and a window, and either opens an order inserted by SQL or types
 * a new one through the window's enter and exit handlers. For typed orders the registers of
 * cadastrosPedido come on top, then the customer, the product and the item, in that order.
 */
#pragma once

// The order entry window over a small company: two branches, one user, a seller, two movement
// types and two customers (7 with an active delivery address in Paraná, 12 without one).

#include "sales/ui/f_pedido.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/app_home.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "invoicing/invoicing_schema.h"
#include "logistics/logistics_schema.h"
#include "payables/payables_schema.h"
#include "pricing/pricing_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/lista_pedidos.h"
#include "sales/pedido_entrada.h"
#include "sales/sales_schema.h"
#include "sales/tdm_venda.h"
#include "sales/tests/lista_pedidos_falsa.h"
#include "sales/ui/f_orcamentos.h"
#include "salesforce/salesforce_schema.h"
#include "stock/stock_schema.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace tarvo::sales::testing {

using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

using tarvo::sales::testing::FakeLista;

class PedidoJanelaTest : public ::testing::Test {
protected:
    // Declared first because db refers into it; members die in reverse order, so the database
    // outlives the other members here.
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    stock::registerStockSchema, sales::registerSalesSchema,
                    receivables::registerReceivablesSchema, logistics::registerLogisticsSchema,
                    pricing::registerPricingSchema, salesforce::registerSalesforceSchema,
                    invoicing::registerInvoicingSchema, payables::registerPayablesSchema}};
    db::Database &db = t.db();
    // Collects the message texts the window raises; the item helper prints them when a step is
    // refused, which tells why.
    tarvo::testing::ScriptedMessages boxes;
    QTemporaryDir home;
    // This initializer runs before the constructor body, so it still reads the folder in force
    // before the temporary one is set.
    QString previousHome = homeFolder();

    PedidoJanelaTest()
    {
        setHomeFolder(home.path());
        // The context is global to the process: resetting it first keeps a company or user set by
        // an earlier test from leaking into this one.
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 1;
        user.name = u"ANA SOUZA"_s;
        db::TRyApplicationContext::SetUserData(user);
        // Any "now" taken from the database is 18/12/2026 10:30, one day after the date order()
        // gives its orders.
        db.setFixedClock(QDateTime(QDate(2026, 12, 18), QTime(10, 30)));
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, 'MATRIZ'),"
                " (1, 10, 'LOJA DEZ')"_s);
        // The user's default movement type is 5, which has HAB_VENDA 'N'. Tests that need type 1
        // set it themselves, as cliente7 does.
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, ATIVO, TIPO_MOVTO_PADRAO)"
                " VALUES (1, 1, 'ANA SOUZA', 'S', 5)"_s);
        db.exec(u"INSERT INTO VD_PARAMETRO (HABALTVENDEDORVDA) VALUES ('S')"_s);
        db.exec(u"INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, APELIDO, TIPO, ATIVO, HAB_VENDA,"
                " DEVOLUCAO) VALUES (1, 1, 'VENDA', 'S', 'S', 'S', 'N'),"
                " (1, 5, 'BONIFICACAO', 'S', 'S', 'N', 'N')"_s);
        db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME, ATIVO) VALUES"
                " (1, 3, 'CARLA', 'S')"_s);
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, NOME_FANTASIA, CLIGERVDA,"
                " CLIGERCR) VALUES (1, 7, 'MERCADO SETE LTDA', 'MERCADO SETE', 'S', 'S'),"
                " (1, 12, 'BAR DOZE ME', 'BAR DOZE', 'S', 'S')"_s);
        db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO, UF) VALUES"
                " (1, 1, 'CURITIBA', 'PR')"_s);
        // The order list shows an order with its customer's city.
        db.exec(u"UPDATE TCLIENTES SET CIDADE = 1, BAIRRO = 'CENTRO'"_s);
        db.exec(
            u"INSERT INTO T_ESTADOS (SIGLA, DESCRICAO, VR_FRETE) VALUES ('PR', 'PARANÁ', 12)"_s);
        // Customer 12 does have an address row, with ATIVO 'N'. A lookup that skipped the ATIVO
        // test would find RUA VELHA, so the row separates "no active address" from "no address at
        // all".
        db.exec(
            u"INSERT INTO TCLIENTES_ENDERECOS (COD_EMP, COD_CLI, COD_ENDERECO, ENDERECO, NUMERO,"
            " BAIRRO, COD_CID, UF, TIPO, PADRAO, ATIVO) VALUES"
            " (1, 7, 1, 'RUA XV', '100', 'CENTRO', 1, 'PR', 'E', 'S', 'S'),"
            " (1, 12, 1, 'RUA VELHA', '1', 'CENTRO', 1, 'PR', 'E', 'S', 'N')"_s);
    }
    ~PedidoJanelaTest() override
    {
        // The context holds a plain pointer to db. It is cleared here because t is destroyed only
        // after this body ends, and the pointer would dangle from then on.
        db::TRyApplicationContext::SetConnections(nullptr);
        db::TRyApplicationContext::ResetForTesting();
        // Restored while the temporary folder still exists; QTemporaryDir removes it afterwards,
        // when the members are destroyed.
        setHomeFolder(previousHome);
    }

    // Inserts an order straight into the tables, without items and without going through the
    // window: branch 1, seller 3, movement type 1. The address row holds RUA XV for whichever
    // customer is passed.
    void order(int number, const char *status, double total, double discount, int customer = 7)
    {
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, COD_VEND, SITUACAO,"
                " STATUS_PED, TIPO_MOVTO, VR_PEDIDO, VR_DESC, COD_ENDERECO, DATA) VALUES"
                " (1, ?, 1, ?, 3, 'A', ?, 1, ?, ?, 1, ?)"_s,
                {number, customer, QString::fromLatin1(status), total, discount,
                 QDateTime(QDate(2026, 12, 17), QTime(0, 0))});
        // Its delivery address, as a save writes it.
        db.exec(u"INSERT INTO PV_PEDIDO_ENDERECO (COD_EMP, COD_PED, ENDERECO, NUMERO, BAIRRO,"
                " CIDADE, UF) VALUES (1, ?, 'RUA XV', '100', 'CENTRO', 1, 'PR')"_s,
                {number});
    }
    // The registers an order is keyed against: the stock parameters, the unit "UN", the term
    // 10 ("30 DIAS"), customer 7's default term and seller; the user may change prices.
    void cadastrosPedido()
    {
        // The constructor does not call this, so a test that keys items calls it before opening
        // the window. The two updates at the end change rows the constructor inserted.
        db.exec(u"INSERT INTO CE_PARAMETRO (HAB_CUSTOPORFILIAL, HAB_EMPENHO) VALUES ('N', 'N')"_s);
        db.exec(u"INSERT INTO CE_UNIDADES (COD_EMP, COD_UNID, DESCRICAO, EXIGE_VASILHAME) VALUES"
                " (1, 'UN', 'UNIDADE', 'N')"_s);
        db.exec(u"INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO, TIPO_VENCIMENTO) VALUES"
                " (1, 10, '30 DIAS', 0)"_s);
        db.exec(u"INSERT INTO TCPG_ITENS (COD_EMP, COD_PAGTO, PARCELA, INTERVALO) VALUES"
                " (1, 10, 1, 30)"_s);
        db.exec(u"UPDATE TCLIENTES SET CPG = 10, VENDEDOR = 3 WHERE COD_CLI = 7"_s);
        db.exec(u"UPDATE TUSUARIOS SET EDIT_PRECO_PEDVENDA = 'S'"_s);
    }
    // Types into the edit as the clerk does, over what it shows.
    static void digita(QLineEdit *edit, const QString &texto)
    {
        // Selecting first makes the keys replace the old value; otherwise "5" typed over "10"
        // could end as "105". Real key events also pass through the edit's validator and input
        // mask, which setText would not do in the same way.
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, texto);
    }
    // Customer 7 keyed, with seller 3 and movement type 1.
    static void cliente7(TF_pedido &w, Tdm_venda &dm)
    {
        // The exit handler is called directly, so the test does not depend on the window really
        // getting focus. Seller and movement type are written after it, so they replace whatever
        // it filled in.
        QTest::keyClicks(w.dbcod_cli, u"7"_s);
        w.dbcod_cliExit();
        dm.tbPedido.FieldByName(u"COD_VEND"_s).SetValue(3);
        dm.tbPedido.FieldByName(u"TIPO_MOVTO"_s).SetValue(1);
    }
    // The product code keyed in a new item, and its description entered.
    static void produtoDigitado(TF_pedido &w, const QString &codigo)
    {
        // A failed ASSERT leaves only this helper, not the calling test. A caller that must stop
        // there checks HasFatalFailure or wraps the call in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(w.DBEdit3Enter());
        w.DBEdit3->selectAll();
        QTest::keyClicks(w.DBEdit3, codigo);
        w.DBEdit3Exit();
        w.DBEdit4Enter();
    }
    // Quantity and price of the current item keyed and the item saved.
    void itemSalvo(TF_pedido &w, Tdm_venda &dm, const QString &qtd, const QString &preco)
    {
        // Works on the item produtoDigitado has begun. The count is taken before the save, so the
        // last check proves that exactly one record was added: with 2 items before, 3 must be
        // there after.
        const int antes = dm.tbPed_item.RecordCount();
        w.DBEdit5Enter();
        digita(w.DBEdit5, qtd);
        // The exit handler returns false when it refuses the value, and the collected messages
        // then become the failure text.
        ASSERT_TRUE(w.DBEdit5Exit()) << boxes.texts().join(u" | "_s).toStdString();
        w.DBEdit6Enter();
        digita(w.DBEdit6, preco);
        ASSERT_TRUE(w.DBEdit6Exit()) << boxes.texts().join(u" | "_s).toStdString();
        w.BitBtn1Click();
        ASSERT_EQ(dm.tbPed_item.RecordCount(), antes + 1)
            << boxes.texts().join(u" | "_s).toStdString();
    }
    QString status(int number)
    {
        // Asks the table and not the dataset, so a change still pending in the window does not
        // count as saved.
        return db.scalar(u"SELECT STATUS_PED FROM PV_PEDIDO WHERE COD_PED = ?"_s, {number})
            .toString()
            .trimmed();
    }
    // Freed by the test, before the data module it works on.
    static std::unique_ptr<TF_pedido> window(Tdm_venda &dm, ListaPedidos &lista)
    {
        auto w = std::make_unique<TF_pedido>(dm, lista);
        // With this attribute on, closing the window would delete it and the unique_ptr would
        // delete it a second time.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        return w;
    }
    void openExisting(Tdm_venda &dm, int number)
    {
        // Both parameters are set before Open because the query runs with the values it finds
        // then. Edit follows, so the order is ready to be changed; the row itself must exist
        // already, for instance from order().
        dm.tbPedido.ParamByName(u"COD_EMP"_s).SetValue(1);
        dm.tbPedido.ParamByName(u"COD_PED"_s).SetValue(number);
        dm.tbPedido.Open();
        dm.tbPedido.Edit();
    }
};

} // namespace tarvo::sales::testing
