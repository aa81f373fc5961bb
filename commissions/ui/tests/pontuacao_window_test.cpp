/*
 * Checks the product scoring window through one product: factor points are refused when the
 * product has no conversion factor, unit points are saved, and a second record of the same product
 * is turned away. The fixture prepares the database, the application context and a recorder for
 * message boxes, and the test then calls the window's own action methods in the order a clerk
 * would trigger them.
 */
#include "commercial/commercial_schema.h"
#include "commissions/commissions_schema.h"
#include "commissions/ui/frm_pontuacao_produtos.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <QLineEdit>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <memory>

using namespace tarvo;
using namespace tarvo::commissions::ui;
using namespace Qt::StringLiterals;

namespace {

struct Fixture : ::testing::Test {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    sales::registerSalesSchema, stock::registerStockSchema,
                                    commissions::registerCommissionsSchema}};
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages boxes;

    Fixture()
    {
        // The context is filled before any window is built, with the same company 1 and user 1
        // that receive the rights below.
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 1;
        db::TRyApplicationContext::SetUserData(user);
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, INCLUIR,"
                " ALTERAR, EXCLUIR) VALUES (1, 1, 'Vendas', 15, 1, 'S', 'S', 'S')"_s);
        // The empty FATOR is what gets factor points refused, while PE_QTD is filled so that
        // points on it have a quantity behind them.
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, FATOR, FATORUN,"
                " PE_QTD, PE_UNID) VALUES (1, 100, 'ARROZ DEMO 5KG', 'FD', NULL, NULL, 6, 'CX')"_s);
    }
};

} // namespace

TEST_F(Fixture, AProductIsScoredOnceAndWithoutAFactorGetsNoFactorPoints)
{
    auto w = std::make_unique<TfrmPontuacaoProdutos>(db, nullptr);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
    EXPECT_EQ(w->windowTitle(), u":: Pontuação de Produtos ::"_s);
    w->actNovoExecute();
    w->edtCodProd->setText(u"100"_s);
    // Setting the text does not move the focus, so the exit handler that looks the product up is
    // called by hand.
    w->edtCodProdExit();
    EXPECT_EQ(w->edtDescricao->text(), u"ARROZ DEMO 5KG"_s);
    w->edtPontosFator->setText(u"2"_s);
    w->actSalvarExecute();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_TRUE(boxes.texts().first().startsWith(u"Quantidade do fator de conversão inválida."_s));
    boxes.clear();
    w->edtPontosFator->clear();
    // Typed with a decimal comma. With the factor points cleared, the same record now saves
    // without any message.
    w->edtPontosUnid->setText(u"1,5"_s);
    w->actSalvarExecute();
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(w->dbGridMain->rowCount(), 1);
    w->actNovoExecute();
    w->edtCodProd->setText(u"100"_s);
    w->edtCodProdExit();
    // These points alone raise no objection, as PE_QTD is 6, so the repeated product is the one
    // reason left for the refusal.
    w->edtPontosPe->setText(u"3"_s);
    w->actSalvarExecute();
    EXPECT_EQ(boxes.texts(), QStringList{u"Produto já está cadastrado! Inclusão não permitida!"_s});
    w->actCancelarExecute();
    tarvo::testing::expectFitsClerkScreens(w.get(), u"pontuacao-produtos"_s);
}
