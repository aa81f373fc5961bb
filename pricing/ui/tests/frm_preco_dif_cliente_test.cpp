#include "pricing/ui/frm_preco_dif_cliente.h"

#include "catalogue/catalogue_schema.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/app/usage_log.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/ui/form_registry.h"
#include "inventory/inventory_schema.h"
#include "payables/payables_schema.h"
#include "pricing/pricing_schema.h"
#include "pricing/ui/pricing_windows.h"
#include "purchasing/purchasing_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTest>

using namespace tarvo;
using namespace tarvo::pricing;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// Company 1: customers 10 MERCADO SOL (seller JOAO), 11 PADARIA LUA and 12 BAR DO ZE; products
// 1 ARROZ TIPO 1 5KG (cost 10,00) and 2 SAL REFINADO 1KG (cost 0). Own prices 10/ARROZ 12,35
// and 11/ARROZ 20,00; network 7 holds customer 12 and ARROZ (11,00).
struct Janela {
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    stock::registerStockSchema, inventory::registerInventorySchema,
                    purchasing::registerPurchasingSchema, sales::registerSalesSchema,
                    catalogue::registerCatalogueSchema, payables::registerPayablesSchema,
                    pricing::registerPricingSchema}};
    tarvo::testing::ScriptedMessages boxes;
    QPointer<TfrmPrecoDifCliente> w;

    Janela()
    {
        db::Database &db = t.db();
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 1;
        user.name = u"MARIA"_s;
        db::TRyApplicationContext::SetUserData(user);
        app::registerUsageLogRoutines();
        db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO) VALUES ('Vendas', 7, 2,"
                " 'Preço Dif. por Cliente')"_s);
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 1, 'Vendas', 7, 2, 'S', 'S', 'S')"_s);
        db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME) VALUES (1, 3, 'JOAO')"_s);
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, NOME_FANTASIA, VENDEDOR)"
                " VALUES (1, 10, 'SOL COMERCIO LTDA', 'MERCADO SOL', 3), (1, 11, 'LUA PAES ME',"
                " 'PADARIA LUA', NULL), (1, 12, 'ZE BEBIDAS', 'BAR DO ZE', NULL)"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, VR_COMPRA, VR_VENDA,"
                " COMISSAO, LUCRO) VALUES (1, 1, 'ARROZ TIPO 1 5KG', 10, 13, 2, 30),"
                " (1, 2, 'SAL REFINADO 1KG', 0, 2, 1, 0)"_s);
        db.exec(u"INSERT INTO VD_CLIENTEPRECO (COD_EMP, COD_CLI, COD_PROD, VALOR_VENDA, LUCRO,"
                " COMISSAO, COD_REDE) VALUES (1, 10, 1, 12.35, 23.5, 2, NULL),"
                " (1, 11, 1, 20, 100, 2, 0), (1, 12, 1, 11, 10, 2, 7)"_s);
        db.exec(u"INSERT INTO VD_NEGOCPRECO_REDE (COD_EMP, COD_REDE) VALUES (1, 7)"_s);
        db.exec(u"INSERT INTO VD_NEGOCPRECO_REDE_CLIENTE (COD_EMP, COD_REDE, COD_CLI) VALUES"
                " (1, 7, 12)"_s);
        db.exec(u"INSERT INTO VD_NEGOCPRECO_REDE_PRODUTO (COD_EMP, COD_REDE, COD_PROD,"
                " VR_VENDA) VALUES (1, 7, 1, 11)"_s);
        w = new TfrmPrecoDifCliente(db, nullptr);
        w->resize(1280, 720);
        w->show();
    }
    ~Janela()
    {
        delete w.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        db::TRyApplicationContext::ResetForTesting();
    }
    double valor(const QString &sql) { return t.db().scalar(sql).toDouble(); }
    void foto(const QString &nome)
    {
        QCoreApplication::processEvents();
        tarvo::testing::expectFitsClerkScreens(w, nome);
    }
    void novo(int cliente, int produto, double venda)
    {
        w->actNovoExecute();
        ASSERT_EQ(w->precos.State(), db::DatasetState::Insert);
        w->dbeCodCli->setText(QString::number(cliente));
        w->precos.FieldByName(u"COD_CLI"_s).SetValue(cliente);
        w->dbeCodCliExit();
        w->precos.FieldByName(u"COD_PROD"_s).SetValue(produto);
        w->dbeCodProd->setText(QString::number(produto));
        w->dbeCodProdExit(); // asks whether to take the product's values
        w->precos.FieldByName(u"VALOR_VENDA"_s).SetValue(venda);
        w->dbeValorExit();
    }
};

} // namespace

TEST(TfrmPrecoDifCliente, ListsOwnPricesOnlyAndOpensFromItsMenuClass)
{
    Janela j;
    EXPECT_EQ(j.w->precos.RecordCount(), 2); // the network's row is not listed
    registerPricingWindows();
    ASSERT_TRUE(isFormClassRegistered(u"TfrmPrecoDifCliente"_s));
    std::unique_ptr<QWidget> outra(CriaFormPorNome(u"TfrmPrecoDifCliente"_s));
    ASSERT_TRUE(outra);
    EXPECT_EQ(outra->windowTitle(), u":: Preço Diferenciado por Cliente ::"_s);
}

TEST(TfrmPrecoDifCliente, SearchRunsOnKeyReleaseWithTheCurrentText)
{
    Janela j;
    j.w->rdbOpc2->setChecked(true);
    j.w->ckbPorSemelhanca->setChecked(false);
    j.w->edtTxtPesquisa->setFocus();
    j.w->edtTxtPesquisa->setText(u"PADARIA LUA"_s);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, u"A"_s);
    QCoreApplication::sendEvent(j.w->edtTxtPesquisa, &release);
    ASSERT_EQ(j.w->precos.RecordCount(), 1);
    EXPECT_EQ(j.w->precos.FieldByName(u"COD_CLI"_s).AsInteger(), 11);
}

TEST(TfrmPrecoDifCliente, InsertOverAnEarlierPriceAsksAndReplacesIt)
{
    Janela j;
    j.boxes.answerNo(); // not the product's values
    j.novo(10, 1, 14);
    EXPECT_DOUBLE_EQ(j.w->precos.FieldByName(u"LUCRO"_s).AsFloat(), 40.0);
    // No: the earlier price stays and the new one is discarded.
    j.boxes.answerNo();
    j.w->actSalvarExecute();
    EXPECT_EQ(j.w->precos.State(), db::DatasetState::Browse);
    EXPECT_DOUBLE_EQ(j.valor(u"SELECT VALOR_VENDA FROM VD_CLIENTEPRECO WHERE COD_CLI = 10"_s),
                     12.35);
    EXPECT_TRUE(j.boxes.texts().last().startsWith(
        u"Preço diferenciado já cadastrado para o cliente e produto selecionados."_s));
    // Yes: replaced.
    j.boxes.answerNo();
    j.novo(10, 1, 14);
    j.boxes.answerYes();
    j.w->actSalvarExecute();
    EXPECT_EQ(j.w->statusText(), u"Gravado"_s);
    EXPECT_DOUBLE_EQ(j.valor(u"SELECT VALOR_VENDA FROM VD_CLIENTEPRECO WHERE COD_CLI = 10"_s),
                     14.0);
    EXPECT_DOUBLE_EQ(j.valor(u"SELECT COUNT(*) FROM VD_CLIENTEPRECO WHERE COD_CLI = 10"_s), 1);
}

TEST(TfrmPrecoDifCliente, NetworkPairIsRefusedAndZeroCostLeavesTheMarginEmpty)
{
    Janela j;
    j.boxes.answerNo();
    j.novo(12, 1, 15);
    j.w->actSalvarExecute();
    EXPECT_TRUE(j.boxes.texts().last().startsWith(
        u"Negociação de Preços por Rede já criada com: \n* Cliente: 12 - BAR DO ZE"_s));
    EXPECT_EQ(j.w->precos.State(), db::DatasetState::Browse);
    EXPECT_DOUBLE_EQ(j.valor(u"SELECT VALOR_VENDA FROM VD_CLIENTEPRECO WHERE COD_CLI = 12"_s),
                     11.0);

    j.boxes.clear();
    j.boxes.answerNo();
    j.novo(11, 2, 3);
    EXPECT_TRUE(j.w->precos.FieldByName(u"LUCRO"_s).IsNull());
    j.w->actSalvarExecute();
    EXPECT_EQ(j.boxes.texts().last(), u"Lucro deve ser preenchido(a) !"_s);
    EXPECT_EQ(j.w->precos.State(), db::DatasetState::Insert);
}

TEST(TfrmPrecoDifCliente, ReadjustmentPanel)
{
    Janela j;
    j.w->actReajustarExecute();
    j.w->tlbReajustaClick();
    EXPECT_EQ(j.boxes.texts().last(), u"Produto deve ser informado!"_s);
    j.w->edtCodProd->setText(u"1"_s);
    j.w->BuscaProdutoPrecoDif(u"1"_s, true);
    EXPECT_EQ(j.w->edtDescProd->text(), u"ARROZ TIPO 1 5KG"_s);
    for (const char *p : {"0,00", "-5"}) {
        j.w->edtPercReajuste->setText(QString::fromLatin1(p));
        j.w->tlbReajustaClick();
        EXPECT_EQ(j.boxes.texts().last(), u"Percentual de reajuste deve ser maior que zero!"_s);
    }
    j.w->edtPercReajuste->setText(u"10.0"_s);
    j.w->edtPercReajusteExit();
    EXPECT_EQ(j.w->edtPercReajuste->text(), u"10,00"_s);
    j.w->tlbReajustaClick();
    EXPECT_EQ(j.boxes.texts().last(), u"Reajuste efetuado com sucesso!"_s);
    EXPECT_DOUBLE_EQ(j.valor(u"SELECT VALOR_VENDA FROM VD_CLIENTEPRECO WHERE COD_CLI = 10"_s),
                     13.59);
    EXPECT_DOUBLE_EQ(j.valor(u"SELECT VALOR_VENDA FROM VD_CLIENTEPRECO WHERE COD_CLI = 12"_s),
                     11.0);
    EXPECT_FALSE(j.w->pnlReajuste->isVisible());
}

TEST(TfrmPrecoDifCliente, Picture)
{
    Janela j;
    j.w->actReajustarExecute();
    j.w->edtCodProd->setText(u"1"_s);
    j.w->BuscaProdutoPrecoDif(u"1"_s, true);
    j.w->edtPercReajuste->setText(u"10,00"_s);
    j.foto(u"frm_preco_dif_cliente_lista"_s);
    j.w->actFecharReajusteExecute();
    j.w->precos.First();
    j.w->actAlterarExecute();
    j.foto(u"frm_preco_dif_cliente_detalhe"_s);
}
