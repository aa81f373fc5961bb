/*
 * Checks two actions on a product list, resetting the stock and switching the product between
 * active and inactive, with plain buttons connected to the handlers. The actions work on the
 * current record of the dataset lista, write to the database and then bring the list back to the
 * same record. Every test first calls aplicaPermissao, since the handlers do nothing without that
 * right.
 */
#include "catalogue/ui/product_stock_reset_actions.h"

#include "catalogue/catalogue_schema.h"
#include "catalogue/product_stock_reset.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QPushButton>

using namespace tarvo;
using namespace tarvo::catalogue;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

// Company 1: products 10 and 11 in the list, 11 (the second) with branch stocks 12 and −3.
struct Fixture {
    TestDatabase t{{app::registerAppSchema, stock::registerStockSchema, registerCatalogueSchema}};
    db::Database &db = t.db();
    db::Dataset lista{db};
    // Has its SQL but is not opened by the fixture, so the reset test can tell that the action
    // opened it.
    db::Dataset estoque{db};
    QPushButton reiniciar{u"&Reiniciar Estoque"_s};
    QPushButton tabela{u"&Tabela (S/N)"_s};
    ProductStockResetActions acoes{db, lista, &estoque};
    int ajustes = 0;

    Fixture()
    {
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, 'MATRIZ'),"
                " (1, 2, 'LOJA DOIS')"_s);
        // The stock of 9 for product 11 is the sum of its branch stocks, 12 and -3.
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, INC_ICM,"
                " ESTOQUE) VALUES (1, 10, 'A', 'UN', 'S', 0), (1, 11, 'B', 'UN', 'S', 9)"_s);
        db.exec(u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE) VALUES"
                " (1, 1, 11, 12), (1, 2, 11, -3)"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS_FILIAL (COD_EMP, COD_FIL, COD_PROD, SITUACAO) VALUES"
                " (1, 1, 11, 'S')"_s);
        db.exec(u"INSERT INTO CE_PARAMETRO (HAB_EMPENHO) VALUES ('N')"_s);
        lista.setSql(u"SELECT * FROM CE_PRODUTOS WHERE COD_EMP = 1 ORDER BY COD_PROD"_s);
        lista.Open();
        // Record numbers start at 1, so this is product 11. Standing on the second record shows up
        // a reload that falls back to the first one.
        lista.SetRecNo(2);
        // The two parameters are left open here; the test does not fill them.
        estoque.setSql(u"SELECT COD_FIL, ESTOQUE FROM CE_ESTOQUEFILIAL WHERE COD_EMP = :pcod_emp"
                       " AND COD_PROD = :pCOD_PROD ORDER BY COD_FIL"_s);
        acoes.empresa = 1;
        acoes.apelido = u"MARIA"_s;
        // A fixed clock keeps the time used by the actions independent of the day the test runs.
        acoes.agora = [] { return QDateTime(QDate(2026, 3, 9), QTime(9, 5, 33)); };
        // Counts how often the actions ask for the code column to be adjusted.
        acoes.ajustaColunaCodigo = [this] { ++ajustes; };
        QObject::connect(&reiniciar, &QPushButton::clicked, &acoes,
                         &ProductStockResetActions::btnReiniciarEstoqueClick);
        QObject::connect(&tabela, &QPushButton::clicked, &acoes,
                         &ProductStockResetActions::btnTabelaClick);
    }

    // Stock movements over the whole table, which starts empty, so the number is what the actions
    // have written.
    int movimentos() { return db.scalar(u"SELECT COUNT(*) FROM CE_MOVIMENTO_ESTOQUE"_s).toInt(); }
};

} // namespace

TEST(ProductStockResetActions, WithoutTheRightTheButtonsAreHiddenDisabledAndInert)
{
    Fixture f;
    ScriptedMessages boxes;
    f.acoes.aplicaPermissao(false, &f.reiniciar, &f.tabela);
    EXPECT_TRUE(f.reiniciar.isHidden());
    EXPECT_FALSE(f.reiniciar.isEnabled());
    EXPECT_FALSE(f.tabela.isEnabled());

    // Even a direct call does nothing.
    f.acoes.btnReiniciarEstoqueClick();
    f.acoes.btnTabelaClick();
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(f.movimentos(), 0);
    EXPECT_EQ(f.db.scalar(u"SELECT INC_ICM FROM CE_PRODUTOS WHERE COD_PROD = 11"_s).toString(),
              u"S"_s);
}

TEST(ProductStockResetActions, ResetAsksFirstThenZeroesEveryBranchAndKeepsTheRecord)
{
    Fixture f;
    ScriptedMessages boxes;
    f.acoes.aplicaPermissao(true, &f.reiniciar, &f.tabela);
    EXPECT_TRUE(f.reiniciar.isEnabled());

    // Refusing must leave no trace, neither a movement nor a user stamp on the product. No is also
    // the default button, so pressing Enter by habit does not reset the stock.
    boxes.answerNo();
    f.reiniciar.click();
    EXPECT_EQ(boxes.texts(), QStringList{perguntaReinicioEstoque()});
    EXPECT_EQ(boxes.last().defaultButton, MessageButton::No);
    EXPECT_EQ(f.movimentos(), 0);
    EXPECT_TRUE(
        f.db.scalar(u"SELECT USUARIO_ULT_INV FROM CE_PRODUTOS WHERE COD_PROD = 11"_s).isNull());

    boxes.answerYes();
    f.reiniciar.click();
    // One movement for each branch with stock, the negative one included: 12 and -3 both go to 0.
    EXPECT_EQ(f.movimentos(), 2);
    // The new stamp is read through the list, so it was refreshed, and it still stands on product
    // 11.
    EXPECT_EQ(f.lista.RecNo(), 2);
    EXPECT_EQ(f.lista.FieldByName(u"USUARIO_ULT_INV"_s).AsString(), u"MARIA"_s);
    ASSERT_TRUE(f.estoque.Active());
    for (f.estoque.First(); !f.estoque.Eof(); f.estoque.Next())
        EXPECT_DOUBLE_EQ(f.estoque.FieldByName(u"ESTOQUE"_s).AsFloat(), 0);
    // Exactly one adjustment, although the button was clicked twice: the refused reset did not ask
    // for it.
    EXPECT_EQ(f.ajustes, 1);
}

TEST(ProductStockResetActions, SituationSwitchChangesProductAndBranchRows)
{
    Fixture f;
    ScriptedMessages boxes;
    f.acoes.aplicaPermissao(true, &f.reiniciar, &f.tabela);
    f.tabela.click();
    EXPECT_TRUE(boxes.empty()); // no question
    EXPECT_EQ(f.lista.RecNo(), 2);
    EXPECT_EQ(f.lista.FieldByName(u"INC_ICM"_s).AsString(), u"N"_s);
    // The branch row must follow the product, otherwise the two would disagree about the
    // situation.
    EXPECT_EQ(
        f.db.scalar(u"SELECT SITUACAO FROM CE_PRODUTOS_FILIAL WHERE COD_PROD = 11"_s).toString(),
        u"N"_s);
    EXPECT_FALSE(f.acoes.marcaFiliais());
    // The action is a toggle: "S" became "N" on the first click and returns to "S" on the second.
    f.tabela.click();
    EXPECT_EQ(f.lista.FieldByName(u"INC_ICM"_s).AsString(), u"S"_s);
    EXPECT_GE(f.ajustes, 2);
}
