/*
 * Checks the grid of fiscal lines of a product: adding, deleting, duplicates, the double click and
 * the tax calculator. The tab shows the dataset linhas, which the fixture prepares and opens
 * before the tab is built. Whether a line can be added depends on two settings made in the tests,
 * product in edit and detailed model. Windows that the tab would open are callbacks, so the tests
 * can count the calls or look at the argument.
 */
#include "catalogue/ui/product_fiscal_lines_tab.h"

#include "catalogue/catalogue_menu.h"
#include "catalogue/catalogue_schema.h"
#include "catalogue/product_fiscal_lines.h"
#include "framework/app/app_schema.h"
#include "framework/db/dataset.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTableView>

using namespace tarvo;
using namespace tarvo::catalogue;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

// Product 10 of company 1 with lines 5102/SP and 6102/RJ; user 5 holds the fiscal texts.
struct Fixture {
    TestDatabase t{{app::registerAppSchema, stock::registerStockSchema, registerCatalogueSchema}};
    db::Database &db = t.db();
    // Declared ahead of linhas because the lines and the tab both receive a pointer to this list.
    db::Dataset fiscal{db};
    db::Dataset linhas{db};
    std::unique_ptr<ProductFiscalLinesTab> tab;

    Fixture()
    {
        seedCatalogueMenu(db);
        // User 5 gets a menu row with all three rights at "N", yet the double click test opens the
        // fiscal texts for that user. Having the row is what counts there, not its flags.
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, INCLUIR,"
                " ALTERAR, EXCLUIR) VALUES (1, 5, 'Estoques', 1, 14, 'N', 'N', 'N')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS_TRIB (COD_EMP, COD_PROD, CFOP, UF, ALIQ_ICMS)"
                " VALUES (1, 10, '5102', 'SP', 18), (1, 10, '6102', 'RJ', 12)"_s);
        // The order is needed: the list of fiscal texts is opened, the lines are then prepared
        // with a pointer to it, and after that they are opened for company 1 and product 10.
        abreListaTextosFiscais(fiscal);
        preparaLinhasFiscais(linhas, &fiscal, {[] { return 1; }, [] { return 10; }});
        abreLinhasFiscais(linhas, 1, 10);
        tab = std::make_unique<ProductFiscalLinesTab>(db, linhas, &fiscal);
        tab->empresa = 1;
        tab->usuario = 5;
    }

    // Makes a column current in the first row, found by its heading, so the tests do not depend on
    // column positions. An unknown heading gives -1, and the assertion then names it; it ends this
    // helper, not the calling test.
    void selectColumn(const char *field)
    {
        const int column = [&] {
            for (int c = 0; c < tab->wwdbgFiscal->model()->columnCount(); ++c) {
                if (tab->wwdbgFiscal->model()->headerData(c, Qt::Horizontal).toString() ==
                    QString::fromUtf8(field))
                    return c;
            }
            return -1;
        }();
        ASSERT_GE(column, 0) << field;
        tab->wwdbgFiscal->setCurrentIndex(tab->wwdbgFiscal->model()->index(0, column));
    }
};

TEST(ProductFiscalLinesTab, AddsOnlyWhileEditingTheDetailedModel)
{
    Fixture f;
    EXPECT_EQ(f.tab->wwdbgFiscal->model()->rowCount(), 2);
    EXPECT_FALSE(f.tab->wwdbgFiscal->isEnabled()); // summary until told

    // The first argument stands for the detailed model and the second for the summary. This click
    // fails on the other condition, since the product is not being edited yet.
    f.tab->setModelo(true, false);
    f.tab->btnAdicionarRegistroFiscal->click(); // browsing
    EXPECT_EQ(f.linhas.State(), db::DatasetState::Browse);

    // Now the product is in edit but the model is the summary, so the click must again leave the
    // dataset in Browse.
    f.tab->setProdutoEditando(true);
    f.tab->setModelo(false, true);
    f.tab->btnAdicionarRegistroFiscal->click(); // summary
    EXPECT_EQ(f.linhas.State(), db::DatasetState::Browse);

    f.tab->setModelo(true, false);
    EXPECT_TRUE(f.tab->wwdbgFiscal->isEnabled());
    f.tab->btnAdicionarRegistroFiscal->click();
    EXPECT_EQ(f.linhas.State(), db::DatasetState::Insert);
    // The new line is already in the grid while it is still unposted, which makes two seeded lines
    // plus one.
    EXPECT_EQ(f.tab->wwdbgFiscal->model()->rowCount(), 3);
}

TEST(ProductFiscalLinesTab, DeleteAsksFirst)
{
    Fixture f;
    ScriptedMessages boxes;
    f.tab->setProdutoEditando(true);
    f.tab->setModelo(true, false);
    // Deletion works on the current line, so the position is fixed first: 5102/SP is the one named
    // in the question.
    f.linhas.First();
    boxes.answerYes();
    f.tab->btnExcluirRegistroFiscal->click();
    EXPECT_EQ(boxes.last().text,
              u"CFOP: 5102UF: SP\n Tem certeza que deseja excluir este registro?"_s);
    EXPECT_EQ(f.linhas.RecordCount(), 1);
}

TEST(ProductFiscalLinesTab, DuplicateTypedInTheGridIsShownAndKeptForCorrection)
{
    Fixture f;
    ScriptedMessages boxes;
    f.tab->setProdutoEditando(true);
    f.tab->setModelo(true, false);
    f.tab->btnAdicionarRegistroFiscal->click();
    f.linhas.FieldByName(u"CFOP"_s).SetValue(u"6102"_s);
    f.linhas.FieldByName(u"UF"_s).SetValue(u"RJ"_s);
    f.linhas.FieldByName(u"ALIQ_ICMS"_s).SetValue(12.0);
    f.tab->btnAdicionarRegistroFiscalClick(); // appending again posts the typed line first
    EXPECT_EQ(boxes.texts(), QStringList{msgLinhaFiscalDuplicada(u"6102"_s, u"RJ"_s)});
    // Nothing typed is lost: the refused line stays in Insert, where CFOP or UF can be changed.
    EXPECT_EQ(f.linhas.State(), db::DatasetState::Insert);
}

TEST(ProductFiscalLinesTab, DoubleClickOpensFiscalTextsOrAutoFillByColumn)
{
    Fixture f;
    ScriptedMessages boxes;
    // The trailing underscore is needed because register is a reserved word in C++. The two
    // counters show which callback a double click reached.
    int register_ = 0, autoFill = 0;
    f.tab->abreJanelaTextosFiscais = [&] { ++register_; };
    f.tab->preenchimentoAutomatico = [&] { ++autoFill; };

    f.selectColumn("Texto Fiscal");
    EXPECT_EQ(f.tab->wwdbgFiscal->toolTip(),
              u"Duplo clique para abrir o cadastro de texto fiscal"_s);
    // The column is right, but the product is not in edit, so the window does not open.
    f.tab->wwdbgFiscalDblClick(); // browsing: nothing
    EXPECT_EQ(register_, 0);

    f.tab->setProdutoEditando(true);
    f.tab->setModelo(true, false);
    f.tab->wwdbgFiscalDblClick();
    EXPECT_EQ(register_, 1);

    // Same handler, other column: here the double click goes to the automatic filling, and the
    // hint about fiscal texts must be gone.
    f.selectColumn("Auto");
    EXPECT_EQ(f.tab->wwdbgFiscal->toolTip(), QString());
    f.tab->wwdbgFiscalDblClick();
    EXPECT_EQ(autoFill, 1);

    // This column leads to the fiscal texts as well, so the access check applies. User 6 has no
    // menu row: the counter stays at 1 and a message explains why.
    f.selectColumn("Código");
    f.tab->usuario = 6; // without the right
    f.tab->wwdbgFiscalDblClick();
    EXPECT_EQ(register_, 1);
    EXPECT_EQ(boxes.texts(), QStringList{u"Usuário sem acesso a rotina de Textos Fiscais!"_s});
}

TEST(ProductFiscalLinesTab, TaxCalculatorTakesTheProductCodeWhenThereIsOne)
{
    Fixture f;
    ScriptedMessages boxes;
    // With no callback set the button reports that the routine is not available.
    f.tab->SpeedButton1->click();
    EXPECT_EQ(boxes.texts(), QStringList{u"Rotina ainda não disponível"_s});

    QList<int> codes;
    f.tab->abreCalculadoraImpostos = [&](int code) { codes.append(code); };
    // codProduto has not been set yet, so the calculator opens with 0. After the assignment the
    // same button passes 10.
    f.tab->SpeedButton1->click(); // a new product without a code
    f.tab->codProduto = 10;
    f.tab->SpeedButton1->click();
    EXPECT_EQ(codes, (QList<int>{0, 10}));
}

} // namespace
