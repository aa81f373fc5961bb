#include "pricing/ui/f_altera_preco.h"

#include "catalogue/catalogue_schema.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/ui/form_registry.h"
#include "inventory/inventory_schema.h"
#include "invoicing/invoicing_schema.h"
#include "logistics/logistics_schema.h"
#include "payables/payables_schema.h"
#include "pricing/pricing_routines.h"
#include "pricing/pricing_schema.h"
#include "pricing/ui/pricing_windows.h"
#include "purchasing/purchasing_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>

using namespace tarvo;
using namespace tarvo::pricing;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// Company 1. Entry 100 (invoice of CEREAIS, CFOP 1102) brings 10 ARROZ at 12.00 with ST
// (product 10: cost 10.00, price 12.00, class printing labels, master of ARROZ 5KG, cost 8.00,
// margin 25) and 5 FEIJAO at 9.00 (product 20: cost 8.00), both waiting.
struct Janela {
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    stock::registerStockSchema, inventory::registerInventorySchema,
                    purchasing::registerPurchasingSchema, sales::registerSalesSchema,
                    catalogue::registerCatalogueSchema, payables::registerPayablesSchema,
                    invoicing::registerInvoicingSchema, pricing::registerPricingSchema,
                    logistics::registerLogisticsSchema}};
    tarvo::testing::ScriptedMessages boxes;
    QStringList previas;
    QPointer<TF_alterapreco> w;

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
        report::setPreviewHook(
            [this](const report::Document &, const QString &titulo) { previas << titulo; });
        db.exec(u"INSERT INTO CE_PARAMETRO (TIPO_CALC_VR_VENDA, QTD_CASAS_DECIM_CUST_REPOS,"
                " HAB_DIG_DESCR_PRODUTO) VALUES (0, 2, 'S')"_s);
        db.exec(u"INSERT INTO CE_CLASSES (COD_EMP, COD_CLASSES, DESCRICAO, IMP_ETIQ) VALUES"
                " (1, 1, 'MERCEARIA', 'S')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, VR_COMPRA, LUCRO,"
                " VR_VENDA, ESTOQUE, PROD_MESTRE, CLASSE, INC_ICM) VALUES"
                " (1, 10, 'ARROZ TIPO 1', 'UN', 10, 20, 12, 25, NULL, 1, 'S'),"
                " (1, 11, 'ARROZ 5KG', 'FD', 8, 25, 10, 0, 10, 1, 'S'),"
                " (1, 20, 'FEIJAO CARIOCA', 'KG', 8, 25, 10, 5, NULL, 1, 'S')"_s);
        db.exec(u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, RAZAO_SOCIAL, FANTASIA) VALUES"
                " (1, 5, 'CEREAIS LTDA', 'CEREAIS')"_s);
        db.exec(u"INSERT INTO TCFO (COD_EMP, COD_CFO, COD_FISCAL, DESCRICAO, HAB_PRECIFICACAO,"
                " ESTORNO) VALUES (1, 1, '1102', 'COMPRA P/ COMERCIALIZACAO', 'S', 'N')"_s);
        db.exec(u"INSERT INTO CE_MOVIM (COD_EMP, LANC, DATA, COD_DIV, COD_FORN, DOC, CFOP, TIPO)"
                " VALUES (1, 100, ?, 1, 5, 5544, '1102', '1')"_s,
                {QDateTime(QDate(2026, 12, 10), QTime())});
        db.exec(
            u"INSERT INTO CE_MOVIM_ITEM (COD_EMP, LANC, ITEM, PRODUTO, QTD, FLAG, VRUNIT,"
            " VR_TOTAL, VR_LV_CONTABIL, VR_LV_ICMS, VR_ICMS_ST, ICMS, COD_FIL_EST_FISICO) VALUES"
            " (1, 100, 1, '10', 10, 'A', 11, 110, 120, 13.2, 10, 12, 1),"
            " (1, 100, 2, '20', 5, 'A', 9, 45, 45, 5.4, 0, 12, 1)"_s);
        w = new TF_alterapreco(db);
        w->show();
        QCoreApplication::processEvents();
    }
    ~Janela()
    {
        delete w.data();
        report::setPreviewHook({});
        db::TRyApplicationContext::ResetForTesting();
    }
    QString flag(int item)
    {
        return t.db()
            .scalar(u"SELECT FLAG FROM CE_MOVIM_ITEM WHERE LANC = 100 AND ITEM = ?"_s, {item})
            .toString()
            .trimmed();
    }
    double produto(const char *coluna, int cod)
    {
        return t.db()
            .scalar(u"SELECT %1 FROM CE_PRODUTOS WHERE COD_EMP = 1 AND COD_PROD = ?"_s.arg(
                        QLatin1String(coluna)),
                    {cod})
            .toDouble();
    }
    void item(const char *produto)
    {
        ASSERT_TRUE(w->itens().Locate(u"PRODUTO"_s, QString::fromLatin1(produto)));
        w->PosicionaProduto();
    }
};

TEST(TF_alterapreco, OpensWithThePendingItemsAndIsRegistered)
{
    Janela j;
    EXPECT_EQ(j.w->windowTitle(), u":: Precificação ::"_s);
    EXPECT_EQ(j.w->itens().RecordCount(), 2);
    const QStringList esperados{u"Produto"_s,     u"Dt.Entrada"_s, u"Vr.Entrada"_s,
                                u"Custo Total"_s, u"CMV"_s,        u"Fornecedor"_s};
    for (int i = 0; i < esperados.size(); ++i)
        EXPECT_EQ(j.w->DBGrid1->model()->headerData(i, Qt::Horizontal).toString(), esperados[i]);
    EXPECT_EQ(j.w->lblMargem->text(), u"Lucro %"_s);
    EXPECT_FALSE(j.w->bbsalvar->isEnabled());
    EXPECT_TRUE(j.w->pnlMestre->isHidden());
    EXPECT_FALSE(j.w->edtDescProd->text().isEmpty());

    QCoreApplication::processEvents();
    tarvo::testing::expectFitsClerkScreens(j.w, u"f_altera_preco"_s);

    registerPricingWindows();
    QWidget *aberta = CriaFormPorNome(u"TF_alterapreco"_s);
    EXPECT_EQ(aberta, j.w.data()); // the open window is shown again
}

TEST(TF_alterapreco, PricesTheMasterThenItsChildAndFinishes)
{
    Janela j;
    j.item("10");
    j.boxes.answerYes();
    j.w->PrepararAlterarCusto();
    ASSERT_TRUE(j.w->emEdicao());
    EXPECT_EQ(j.w->CodProdutoMestre(), 10);
    EXPECT_DOUBLE_EQ(j.w->produto().FieldByName(u"VR_COMPRA"_s).AsFloat(), 12.0); // with ST
    j.w->DBEdit3->setText(u"50"_s);
    j.w->DBEdit3Exit();
    EXPECT_EQ(j.w->DBEdit4->text(), u"18,00"_s);
    j.w->bbsalvarClick();
    EXPECT_EQ(j.flag(1), u"I"_s);
    EXPECT_DOUBLE_EQ(j.produto("VR_COMPRA", 10), 12.0);
    EXPECT_DOUBLE_EQ(j.produto("LUCRO", 10), 50.0);

    // The master panel: the child takes the master's cost with ST.
    ASSERT_FALSE(j.w->pnlMestre->isHidden());
    EXPECT_DOUBLE_EQ(j.w->CustoMestreComST(), 12.0);
    ASSERT_EQ(j.w->filhos().RecordCount(), 1);
    QCoreApplication::processEvents();
    tarvo::testing::expectFitsClerkScreens(j.w, u"f_altera_preco_mestre"_s);
    j.boxes.answerYes();
    j.w->PrepararAlterarCusto();
    ASSERT_TRUE(j.w->emEdicao());
    EXPECT_DOUBLE_EQ(j.w->produto().FieldByName(u"VR_COMPRA"_s).AsFloat(), 12.0);
    j.boxes.answerYes(); // its price 10.00 is below the new cost
    j.w->bbsalvarClick();
    EXPECT_EQ(j.boxes.last().text,
              u"Valor de venda PADRÃO inferior ao valor de compra do produto ! Deseja continuar "
              "mesmo assim ?"_s);
    EXPECT_DOUBLE_EQ(j.produto("VR_COMPRA", 11), 12.0);
    j.w->SaiPainelMestre();
    EXPECT_TRUE(j.w->pnlMestre->isHidden());
    EXPECT_EQ(j.w->CodProdutoMestre(), 0);

    j.w->bbFinalizarClick();
    EXPECT_DOUBLE_EQ(j.produto("VR_VENDA", 10), 18.0);
    EXPECT_DOUBLE_EQ(j.produto("VR_VENDA", 11), 15.0);
    EXPECT_EQ(j.flag(1), u""_s);
    EXPECT_EQ(j.previas, QStringList{u":: Precificação ::"_s})
        << j.boxes.texts().join(u'|').toStdString(); // the labels; no report rows
    EXPECT_EQ(j.w->itens().RecordCount(), 1);
}

TEST(TF_alterapreco, StOutsideThePriceSplitsCostAndTax)
{
    Janela j;
    j.item("10");
    j.boxes.answerYes();
    j.w->PrepararAlterarCusto();
    ASSERT_TRUE(j.w->emEdicao());
    EXPECT_TRUE(j.w->edtCustoSST->isHidden());
    j.w->rdgTipoSTItens->button(1)->click(); // "Por Fora"
    EXPECT_FALSE(j.w->edtCustoSST->isHidden());
    EXPECT_EQ(j.w->edtCustoSST->text(), u"11,00"_s);
    EXPECT_EQ(j.w->edtValorST->text(), u"1,00"_s);
    // The margin applies to the cost without ST; the ST is added on top.
    EXPECT_EQ(j.w->DBEdit4->text(), u"14,20"_s);
    j.w->DBEdit4->setText(u"15,00"_s);
    j.w->DBEdit4Exit();
    EXPECT_EQ(j.w->DBEdit3->text(), u"27,27"_s);
    EXPECT_EQ(j.w->DBEdit1->text(), u"12,00"_s);

    j.w->chkAtualizacaoII->setChecked(true);
    j.w->bbsalvarClick();
    EXPECT_DOUBLE_EQ(j.produto("VR_COMPRA", 10), 11.0); // the cost without ST
    EXPECT_DOUBLE_EQ(j.produto("VR_ST_CUSTO", 10), 1.0);
    EXPECT_DOUBLE_EQ(j.produto("LUCRO", 10), 27.27);
    EXPECT_DOUBLE_EQ(
        j.t.db()
            .scalar(u"SELECT VR_VENDA FROM CE_MOVIM_ITEM WHERE LANC = 100 AND ITEM = 1"_s)
            .toDouble(),
        15.0);
    EXPECT_EQ(j.w->rdgTipoSTItens->checkedId(), 0);
    EXPECT_FALSE(j.w->rdgTipoST->isEnabled());
    j.w->SaiPainelMestre();
}

TEST(TF_alterapreco, AnswerNoRegistersThePurchaseOnly)
{
    Janela j;
    j.item("20");
    j.boxes.answerNo();
    j.w->PrepararAlterarCusto();
    EXPECT_FALSE(j.w->emEdicao());
    EXPECT_EQ(j.flag(2), u""_s);
    EXPECT_DOUBLE_EQ(j.produto("VR_COMPRA", 20), 8.0);
    EXPECT_DOUBLE_EQ(j.produto("LUCRO", 20), 25.0);
    EXPECT_EQ(j.w->itens().RecordCount(), 1);
    EXPECT_TRUE(j.w->Edit1->text().isEmpty());
}

} // namespace
