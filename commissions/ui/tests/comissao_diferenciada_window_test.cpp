/*
 * Exercises the differentiated commission window in its two modes, by product and by class, over
 * one fixture. The fixture seeds a seller, products and classes, sets the global context to
 * company 1, user 1, and opens the window in the mode a test asks for. The tests then fill the
 * fields, run the window's actions directly and compare the captured message texts, the list and
 * the stored rows. Message texts accumulate in boxes, so a test clears them before checking for
 * the next one.
 */
#include "commercial/commercial_schema.h"
#include "commissions/commissions_schema.h"
#include "commissions/ui/frm_com_dif_vend.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <memory>

using namespace tarvo;
using namespace tarvo::commissions;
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
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 1;
        db::TRyApplicationContext::SetUserData(user);
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO, ATIVO, HABVISFIL,"
                " HABVISSUPER) VALUES (1, 1, 'Administrador', 'ADMIN', 'S', 'N', 'N')"_s);
        // Two menu items are granted because the same fixture opens the window in both modes.
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, INCLUIR,"
                " ALTERAR, EXCLUIR) VALUES (1, 1, 'Vendas', 11, 1, 'S', 'S', 'S'),"
                " (1, 1, 'Vendas', 11, 2, 'S', 'S', 'S')"_s);
        db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME, ATIVO) VALUES"
                " (1, 1, 'ANA VENDAS', 'S')"_s);
        // Product 102 exists, but under company 2. Since the context is company 1, the window has
        // to treat it as not registered.
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO) VALUES (1, 100, 'ARROZ'),"
                " (1, 101, 'FEIJAO'), (2, 102, 'DE OUTRA')"_s);
        db.exec(u"INSERT INTO CE_CLASSES (COD_EMP, COD_CLASSES, DESCRICAO) VALUES"
                " (1, 3, 'MERCEARIA'), (1, 4, 'BEBIDAS')"_s);
    }
    std::unique_ptr<TfrmComDifVend> abre(ComissaoDiferenciadaPor por)
    {
        auto w = std::make_unique<TfrmComDifVend>(db, por, nullptr);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        return w;
    }
};

} // namespace

// Covers the two refusals of the product mode: a code that the current company lacks, reported
// when the field is left, and a key that another row already holds, reported on saving.
TEST_F(Fixture, TheProductWindowRefusesAnUnknownProductAndASecondRowOnEdit)
{
    auto w = abre(ComissaoDiferenciadaPor::Produto);
    EXPECT_EQ(w->windowTitle(), u":: Comissão Diferenciada ::"_s);
    for (int produto : {100, 101}) {
        w->actNovoExecute();
        w->cbbVendedor->setCurrentIndex(w->cbbVendedor->findData(1));
        w->edtCodProd->setText(QString::number(produto));
        // Setting the text from code moves no focus, so the exit handler that looks the product up
        // is called by hand.
        w->edtCodProdExit();
        w->edtValor->setText(u"0,50"_s);
        w->actSalvarExecute();
    }
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(w->dbGridMain->rowCount(), 2);
    w->actNovoExecute();
    w->edtCodProd->setText(u"102"_s);
    w->edtCodProdExit();
    EXPECT_EQ(boxes.texts(), QStringList{u"Produto não cadastrado !"_s});
    // Leaves the unfinished insertion; the alteration that follows starts from the list again.
    w->actCancelarExecute();
    boxes.clear();
    w->dbGridMain->selectRow(1); // FEIJAO, moved onto ARROZ's key
    w->actAlterarExecute();
    w->edtCodProd->setText(u"100"_s);
    w->edtCodProdExit();
    w->actSalvarExecute();
    // Seller 1 with product 100 is the first row saved by the loop, so changing 101 to 100 would
    // give two rows for one seller and product.
    EXPECT_EQ(boxes.texts(),
              QStringList{u"Comissão diferenciada de vendedor por produto já registrada!"_s});
    tarvo::testing::expectFitsClerkScreens(w.get(), u"comissao-dif-produto"_s);
}

// The active flag has to be chosen on insertion, and on alteration it has to come from the row
// being altered, not from whatever the combo last showed.
TEST_F(Fixture, TheClassWindowShowsAndSavesTheRowsOwnFlag)
{
    auto w = abre(ComissaoDiferenciadaPor::Classe);
    w->actNovoExecute();
    w->cbbVendedor->setCurrentIndex(w->cbbVendedor->findData(1));
    w->cbbClasse->setCurrentIndex(w->cbbClasse->findData(3));
    w->edtValor->setText(u"2,5"_s);
    w->actSalvarExecute();
    // The flag was left unchosen. The refusal keeps the typed data, so choosing it below is enough
    // for the next save to pass.
    EXPECT_EQ(boxes.texts(), QStringList{u"Informe a opção Ativo"_s});
    boxes.clear();
    // Index 1 is "Não" and index 0 the active choice. Class 3 is therefore stored inactive and
    // class 4 active.
    w->cbbAtivo->setCurrentIndex(1);
    w->actSalvarExecute();
    w->actNovoExecute();
    w->cbbVendedor->setCurrentIndex(w->cbbVendedor->findData(1));
    w->cbbClasse->setCurrentIndex(w->cbbClasse->findData(4));
    w->edtValor->setText(u"3"_s);
    w->cbbAtivo->setCurrentIndex(0);
    w->actSalvarExecute();
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u'|').toStdString();
    ASSERT_EQ(w->dbGridMain->rowCount(), 2);
    // BEBIDAS (active) listed first, then MERCEARIA (inactive) altered: its own "Não" is saved.
    w->dbGridMain->selectRow(1);
    // The last insertion left the combo on index 0. If the alteration did not load the row's own
    // flag, saving at once would turn class 3 active.
    w->actAlterarExecute();
    EXPECT_EQ(w->cbbAtivo->currentText(), u"Não"_s);
    w->actSalvarExecute();
    EXPECT_EQ(db.scalar(u"SELECT ATIVO FROM VD_NEGOCCMS_VDRCLAS WHERE COD_CLASSE = 3"_s).toString(),
              u"N"_s);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"comissao-dif-classe"_s);
}

// At the size it opens beside the main tree, the list shows a salesman's and a product's whole
// names; the amount and the flag keep only the width they need.
TEST_F(Fixture, TheListShowsWholeNamesBesideTheAmount)
{
    // The longer names are written before the window is opened, so its lists are loaded with them.
    db.exec(u"UPDATE VD_VENDEDOR SET NOME = 'VENDEDOR CARLOS DEMONSTRACAO' WHERE COD_VEND = 1"_s);
    db.exec(u"UPDATE CE_PRODUTOS SET DESCRICAO = 'ARROZ TIPO 1 DEMONSTRACAO 5KG' WHERE"
            " COD_PROD = 100"_s);
    auto w = abre(ComissaoDiferenciadaPor::Produto);
    w->actNovoExecute();
    w->cbbVendedor->setCurrentIndex(w->cbbVendedor->findData(1));
    w->edtCodProd->setText(u"100"_s);
    w->edtCodProdExit();
    w->edtValor->setText(u"0,50"_s);
    w->actSalvarExecute();
    ASSERT_EQ(w->dbGridMain->rowCount(), 1);
    // The size is set and the list's tab brought forward before events are processed, so the
    // columns are laid out at the width being tested.
    w->resize(620, 420);
    w->pgcPrincipal->setCurrentIndex(0);
    QCoreApplication::processEvents();
    const QHeaderView *header = w->dbGridMain->horizontalHeader();
    for (int c : {0, 1}) {
        const QString name = w->dbGridMain->item(0, c)->text();
        // Asks for 8 pixels beyond the bare text, as a cell does not draw its text edge to edge: a
        // name 200 pixels wide needs a column of at least 208.
        EXPECT_GE(header->sectionSize(c),
                  w->dbGridMain->fontMetrics().horizontalAdvance(name) + 8)
            << name.toStdString();
    }
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u" | "_s).toStdString();
}

