#include "stock/ui/frm_arvore_produtos.h"

#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/ui/window_opener.h"
#include "invoicing/invoicing_schema.h"
#include "stock/sale_kits.h"
#include "stock/stock_schema.h"
#include "stock/tdm_est.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace tarvo;
using namespace tarvo::stock;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

// Company 1, user 5 (ANA PAULA) with every right of the kit routine. Products: kit 100, 10
// (cost 10,00, margin 30), 11 (cost 4,00, margin 25), 12 (no cost). Kit 200 exists with
// component 11 (qty 3, readjustment 25, sent to the POS).
struct FrmArvoreProdutos : ::testing::Test {
    TestDatabase t{
        {app::registerAppSchema, invoicing::registerInvoicingSchema, registerStockSchema}};
    db::Database &db = t.db();
    ScriptedMessages boxes;
    std::unique_ptr<Tdm_est> est;
    QPointer<TfrmArvoreProdutos> w;

    FrmArvoreProdutos()
    {
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 5;
        user.nickname = u"ANA"_s;
        user.name = u"ANA PAULA"_s;
        db::TRyApplicationContext::SetUserData(user);
        db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP,"
                " PRODUTO) VALUES ('Estoques', 1, 16, 'Kits para venda', 'S', 'S', 1)"_s);
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 5, 'Estoques', 1, 16, 'S', 'S', 'S')"_s);
        db.exec(u"INSERT INTO CE_SETORESTOQUE (COD_EMP, COD_SET, COD_FIL, DESCRICAO) VALUES"
                " (1, 1, 1, 'MATRIZ'), (1, 2, 2, 'SUL')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, LUCRO, VR_COMPRA,"
                " VR_VENDA, COD_SET) VALUES (1, 100, 'CESTA BASICA', 'UN', 0, 0, 0, 1),"
                " (1, 200, 'KIT FEIJOADA', 'UN', 0, 0, 0, 1),"
                " (1, 10, 'ARROZ 5KG', 'PC', 30, 10, 13, 1),"
                " (1, 11, 'FEIJAO 1KG', 'PC', 25, 4, 5, 2),"
                " (1, 12, 'BRINDE', 'UN', 0, 0, 0, 1)"_s);
        db.exec(u"INSERT INTO CE_ARVOREPRODUTOS (COD_EMP, COD_PROD, COD_COMPONENTE,"
                " QTD_COMPONENTE, REAJUSTE, VR_COMPRA, VR_VENDA, ENVIA_PDV) VALUES"
                " (1, 200, 11, 3, 25, 4, 5, 'S')"_s);
        db.exec(u"INSERT INTO CE_PARAMETRO (ATUALIZA_KIT_PRECIFICACAO) VALUES ('N')"_s);
        db.exec(u"INSERT INTO NF_PARAMETROS (COD_EMP, SEGREGA_PED_FILIAL) VALUES (1, 'N')"_s);
        est = std::make_unique<Tdm_est>(db);
    }
    ~FrmArvoreProdutos() override
    {
        delete w.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        est.reset();
        db::TRyApplicationContext::SetCompanyData({});
        db::TRyApplicationContext::SetUserData({});
        db::TRyApplicationContext::SetConnections(nullptr);
    }

    TfrmArvoreProdutos &open()
    {
        w = new TfrmArvoreProdutos(est.get());
        w->show();
        return *w;
    }

    int count(const QString &sql) { return db.scalar(sql).toInt(); }

    // Types the kit code and leaves the edit (by focus when it has it).
    void keyKit(const QString &code)
    {
        w->dbedtCodMestre->setText(code);
        if (w->dbedtCodMestre->hasFocus())
            w->dbedtCodMestre->clearFocus();
        else
            w->dbedtCodMestreExit();
    }

    // Keys a component through the code edit, then the quantity editor and Enter.
    void keyComponent(int code, const QString &qtd)
    {
        w->sbtMaisClick();
        w->dbedtCod->setText(QString::number(code));
        w->dbedtCodExit();
        w->edtQtd->clear();
        QTest::keyClicks(w->edtQtd, qtd);
        w->edtQtdKeyPress(Qt::Key_Return);
    }

    // A new kit 100 with component 10 at quantity 2.
    void newKit()
    {
        w->actNovoExecute();
        keyKit(u"100"_s);
        keyComponent(10, u"2"_s);
    }
};

TEST_F(FrmArvoreProdutos, OpensOnTheCompanysKits)
{
    TfrmArvoreProdutos &f = open();
    EXPECT_EQ(f.windowTitle(), u" :: Kits para Venda ::"_s);
    EXPECT_EQ(f.lblUnidade->text(), u"UF_frmArvoreProdutos"_s);
    EXPECT_TRUE(f.rdbOpc2->isChecked());
    EXPECT_EQ(f.mestre().RecordCount(), 1);
    EXPECT_EQ(f.mestre().FieldByName(u"MESTRE_DESCRICAO"_s).AsString(), u"KIT FEIJOADA"_s);
    EXPECT_TRUE(f.actNovo->isEnabled());
    EXPECT_FALSE(f.spbAtualizarCusto->isHidden());
    EXPECT_EQ(ui::instanciaUnica(u"TfrmArvoreProdutos"_s), &f);
}

TEST_F(FrmArvoreProdutos, UpdateCostButtonAbsentWhenKitsFollowPricing)
{
    db.exec(u"UPDATE CE_PARAMETRO SET ATUALIZA_KIT_PRECIFICACAO = 'S'"_s);
    TfrmArvoreProdutos &f = open();
    EXPECT_TRUE(f.spbAtualizarCusto->isHidden());
}

TEST_F(FrmArvoreProdutos, NewKitShowsTotalsAndSavesWithTheSendFlag)
{
    TfrmArvoreProdutos &f = open();
    newKit();
    EXPECT_EQ(f.componentes().State(), db::DatasetState::Browse);
    EXPECT_DOUBLE_EQ(f.componentes().FieldByName(u"REAJUSTE"_s).AsFloat(), 30.0);
    EXPECT_DOUBLE_EQ(f.componentes().FieldByName(u"VR_VENDA"_s).AsFloat(), 13.0);
    EXPECT_DOUBLE_EQ(f.componentes().FieldByName(u"CALC_VR_TOTAL"_s).AsFloat(), 26.0);
    EXPECT_EQ(f.edtVrCusto->text(), u"20,00"_s);
    EXPECT_EQ(f.edtLucro->text(), u"30,00"_s);
    EXPECT_EQ(f.edtVrVenda->text(), u"26,00"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM CE_ARVOREPRODUTOS WHERE COD_PROD = 100"_s), 0);

    f.rdbEnviaSim->setChecked(true);
    f.actSalvarExecute();
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(f.statusText(), u"Salvo"_s);
    EXPECT_EQ(f.pgcPrincipal->currentWidget(), f.tbsPesquisa);
    EXPECT_TRUE(f.actNovo->isEnabled());
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM CE_ARVOREPRODUTOS WHERE COD_EMP = 1 AND"
                    " COD_PROD = 100 AND ENVIA_PDV = 'S' AND VR_VENDA = 13"_s),
              1);
    EXPECT_EQ(f.mestre().RecordCount(), 2);
}

TEST_F(FrmArvoreProdutos, NewKitWithoutComponentsIsRefused)
{
    TfrmArvoreProdutos &f = open();
    f.actNovoExecute();
    keyKit(u"100"_s);
    f.actSalvarExecute();
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_EQ(boxes.last().text,
              QString::fromUtf8("É necessário incluir no mínimo um sub-produto para o produto "
                                "mestre!"));
    EXPECT_EQ(f.mestre().State(), db::DatasetState::Insert);
}

TEST_F(FrmArvoreProdutos, UnknownProductsAndMissingKitAreReported)
{
    TfrmArvoreProdutos &f = open();
    f.actNovoExecute();
    f.sbtMaisClick(); // no kit product yet
    keyKit(u"999"_s);
    ASSERT_EQ(boxes.texts().size(), 2) << boxes.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(boxes.texts().at(0), u"Favor selecionar um produto mestre!"_s);
    EXPECT_EQ(boxes.texts().at(1), QString::fromUtf8("Produto não encontrado!"));
    EXPECT_TRUE(f.componentes().IsEmpty());
}

TEST_F(FrmArvoreProdutos, TypedSaleValueBackComputesTheReadjustment)
{
    TfrmArvoreProdutos &f = open();
    newKit();
    f.edtVrVendaItem->clear();
    QTest::keyClicks(f.edtVrVendaItem, u"15,00"_s);
    EXPECT_EQ(f.componentes().State(), db::DatasetState::Edit);
    f.edtVrVendaExit();
    EXPECT_DOUBLE_EQ(f.componentes().FieldByName(u"REAJUSTE"_s).AsFloat(), 50.0);
    EXPECT_EQ(f.edtReajuste->text(), u"50,00"_s);
    EXPECT_EQ(f.edtVrVendaItem->text(), u"15,00"_s);
    f.edtQtdKeyPress(Qt::Key_Return);
    EXPECT_EQ(f.edtVrVenda->text(), u"30,00"_s);
    EXPECT_EQ(f.edtLucro->text(), u"50,00"_s);
    EXPECT_TRUE(boxes.texts().isEmpty());
}

TEST_F(FrmArvoreProdutos, ZeroCostRefusesTheBackComputationAndShowsNoMargin)
{
    TfrmArvoreProdutos &f = open();
    f.actNovoExecute();
    keyKit(u"100"_s);
    keyComponent(12, u"1"_s);
    EXPECT_EQ(f.edtVrCusto->text(), u"0,00"_s);
    EXPECT_EQ(f.edtLucro->text(), u"0,00"_s);

    QTest::keyClicks(f.edtVrVendaItem, u"5"_s);
    f.edtVrVendaExit();
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_EQ(boxes.last().text, MensagemCustoZeroKit());
    EXPECT_DOUBLE_EQ(f.componentes().FieldByName(u"REAJUSTE"_s).AsFloat(), 0.0);
}

TEST_F(FrmArvoreProdutos, RemovingAndCancellingLeavesTheKitAsItWas)
{
    TfrmArvoreProdutos &f = open();
    ASSERT_TRUE(f.mestre().Locate(u"COD_PROD"_s, 200));
    f.actAlterarExecute();
    ASSERT_EQ(f.mestre().State(), db::DatasetState::Edit);
    EXPECT_FALSE(f.dbedtCodMestre->isEnabled());
    EXPECT_TRUE(f.rdbEnviaSim->isChecked());
    EXPECT_EQ(f.edtVrVenda->text(), u"15,00"_s);
    f.sbtMenosClick();
    EXPECT_TRUE(f.componentes().IsEmpty());
    EXPECT_EQ(f.edtVrVenda->text(), u"0,00"_s);
    f.actCancelarExecute();
    EXPECT_EQ(f.statusText(), u"Cancelado"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM CE_ARVOREPRODUTOS WHERE COD_PROD = 200"_s), 1);
    EXPECT_FALSE(f.componentes().Active());
}

TEST_F(FrmArvoreProdutos, UpdateCostTakesTheRegisteredCost)
{
    db.exec(u"UPDATE CE_PRODUTOS SET VR_COMPRA = 6 WHERE COD_PROD = 11"_s);
    TfrmArvoreProdutos &f = open();
    f.actAlterarExecute();
    boxes.answerYes();
    f.spbAtualizarCustoClick();
    EXPECT_EQ(boxes.last().text,
              QString::fromUtf8("ANA PAULA, deseja realmente atualizar o valor de custo do "
                                "produto FEIJAO 1KG?"));
    EXPECT_DOUBLE_EQ(f.componentes().FieldByName(u"VR_COMPRA"_s).AsFloat(), 6.0);
    EXPECT_DOUBLE_EQ(f.componentes().FieldByName(u"VR_VENDA"_s).AsFloat(), 7.5);
    EXPECT_EQ(f.edtVrCusto->text(), u"18,00"_s);
    f.actSalvarExecute();
    EXPECT_DOUBLE_EQ(
        db.scalar(u"SELECT VR_COMPRA FROM CE_ARVOREPRODUTOS WHERE COD_PROD = 200"_s).toDouble(),
        6.0);
}

TEST_F(FrmArvoreProdutos, BranchParameterStopsTheSave)
{
    db.exec(u"UPDATE NF_PARAMETROS SET SEGREGA_PED_FILIAL = 'S'"_s);
    TfrmArvoreProdutos &f = open();
    f.actNovoExecute();
    keyKit(u"100"_s);
    keyComponent(11, u"1"_s); // sector of branch 2, kit in branch 1
    f.actSalvarExecute();
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_EQ(boxes.last().text, MensagemFilialComponentes());
    EXPECT_EQ(f.mestre().State(), db::DatasetState::Insert);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM CE_ARVOREPRODUTOS WHERE COD_PROD = 100"_s), 0);
}

TEST_F(FrmArvoreProdutos, DeleteAsksAndRemovesEveryRow)
{
    TfrmArvoreProdutos &f = open();
    boxes.answerNo();
    f.actExcluirExecute();
    EXPECT_EQ(f.statusText(), u"Cancelado"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM CE_ARVOREPRODUTOS WHERE COD_PROD = 200"_s), 1);

    boxes.answerYes();
    f.actExcluirExecute();
    EXPECT_EQ(boxes.last().text, u"Deseja realmente excluir este registro?"_s);
    EXPECT_EQ(f.statusText(), u"Excluido"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM CE_ARVOREPRODUTOS WHERE COD_PROD = 200"_s), 0);
    EXPECT_TRUE(f.mestre().IsEmpty());
    EXPECT_TRUE(f.dbGridMain->isEnabled());
}

TEST_F(FrmArvoreProdutos, LookupChoiceFillsTheFocusedEdit)
{
    TfrmArvoreProdutos &f = open();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.actNovoExecute();
    f.edtDescMestre->setFocus(); // as the kit lookup button leaves it
    f.ProdutoEscolhidoNaConsulta(100, 0);
    f.FormActivate();
    EXPECT_EQ(f.dbedtCodMestre->text(), u"100"_s);
    EXPECT_EQ(f.edtDescMestre->text(), u"CESTA BASICA"_s);

    f.sbtMaisClick();
    f.edtDescComponente->setFocus(); // as the component lookup button leaves it
    f.ProdutoEscolhidoNaConsulta(11, 4);
    f.FormActivate();
    EXPECT_EQ(f.componentes().FieldByName(u"COD_COMPONENTE"_s).AsInteger(), 11);
    EXPECT_DOUBLE_EQ(f.componentes().FieldByName(u"VR_COMPRA"_s).AsFloat(), 4.0);
    EXPECT_EQ(f.edtDescComponente->text(), u"FEIJAO 1KG"_s);
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u" | "_s).toStdString();
}

TEST_F(FrmArvoreProdutos, SearchRestrictsTheList)
{
    TfrmArvoreProdutos &f = open();
    const auto search = [&](const QString &text) {
        f.edtTxtPesquisa->setText(text);
        QTest::keyClick(f.edtTxtPesquisa, Qt::Key_Shift); // a key released runs the search
        return f.mestre().RecordCount();
    };
    f.ckbPorSemelhanca->setChecked(true);
    EXPECT_EQ(search(u"feijo"_s), 1);
    EXPECT_EQ(search(u"cesta"_s), 0);
    f.ckbPorSemelhanca->setChecked(false);
    EXPECT_EQ(search(u"kit feijoada"_s), 1);
    f.rdbOpc1->setChecked(true);
    EXPECT_EQ(search(u"100"_s), 0);
    EXPECT_EQ(search(u"200"_s), 1);
    f.ckbTodosRegistros->click();
    EXPECT_EQ(f.mestre().RecordCount(), 1);
}

} // namespace
