/*
 * These tests drive the linking of a customer's open returns to an order, from the search to the
 * written link. A query finds the returns, a client dataset holds them with an S or N mark in
 * VINCULA, and the dialog's save checks the marked sum against the order value. Only
 * GravaDevolucoesVinculadasPedido then writes to PV_PED_DESCTO, so it has to run after the marks
 * are saved or discarded. The last test repeats the path over two connections.
 */
#include "sales/vinculo_devolucoes_pedido.h"

#include "framework/db/dataset.h"
#include "sales/devolucoes_vinculadas.h"
#include "sales/tests/pedido_fixture.h"

using namespace tarvo;
using namespace tarvo::sales;
using namespace Qt::StringLiterals;

namespace {

// Customer 9 of branch 1 has two open returns, titles 500 (−30,00) and 501 (−20,00), to set
// against order 10; customer 8 has none.
class VinculoDevolucoes : public tarvo::sales::testing::PedidoTest {
protected:
    db::Dataset query{db};
    // Built without a connection, so marks posted here stay in memory until the order's save reads
    // them.
    db::Dataset table{nullptr, db::Dataset::Kind::Client};
    double total = 0;

    VinculoDevolucoes()
    {
        for (const auto &[title, amount] : {std::pair{500, -30.00}, std::pair{501, -20.00}}) {
            db.exec(u"INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, COD_CLI, "
                    "DATA) VALUES (1, 1, ?, 'PD', '1', 9, ?)"_s,
                    {title, QDateTime(QDate(2026, 12, 1), QTime())});
            db.exec(u"INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA, "
                    "VR_PAR) VALUES (1, 1, ?, 'PD', '1', 1, ?)"_s,
                    {title, amount});
        }
    }
    // The dialog's rows, marked in title order.
    void load(QStringList marks)
    {
        // Needs one mark per loaded row, since takeFirst() must not run on an empty list. {"S",
        // "N"} marks title 500 and leaves 501 out.
        ConsultaDevolucoesVinculaveis(query, 1, 1, 9, 10);
        CarregaDevolucoesVinculaveis(table, query, total);
        for (table.First(); !table.Eof(); table.Next()) {
            table.Edit();
            table.FieldByName(u"VINCULA"_s).SetValue(marks.takeFirst());
            table.Post();
        }
    }
    int links()
    {
        return db.scalar(u"SELECT COUNT(*) FROM PV_PED_DESCTO WHERE COD_EMP = 1 AND COD_PED = 10"_s)
            .toInt();
    }
};

} // namespace

TEST_F(VinculoDevolucoes, WarnsOnlyForACustomerWithOpenReturns)
{
    EXPECT_TRUE(AlertaDevolucao(query, 1, 1, 9, 10));
    EXPECT_FALSE(AlertaDevolucao(query, 1, 1, 8, 10));
    // Same customer, other branch: the titles belong to branch 1, so there is nothing to warn
    // about.
    EXPECT_FALSE(AlertaDevolucao(query, 2, 1, 9, 10));
}

TEST_F(VinculoDevolucoes, TotalAboveTheOrderKeepsTheDialogOpen)
{
    // The two characters of marks go to titles 500 and 501. The limit is inclusive: 30 + 20 = 50
    // is refused against 40,00 but saved against 50,00.
    const struct {
        const char *marks;
        double order;
        bool saved;
        const char *shown;
    } cases[] = {
        {"SS", 40.00, false, "-50,00"},
        {"SN", 40.00, true, "-30,00"},
        {"SS", 50.00, true, "-50,00"},
        {"NN", 0.00, true, "0,00"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.marks) + " against " + std::to_string(c.order));
        boxes.clear();
        load({QString(QChar::fromLatin1(c.marks[0])), QString(QChar::fromLatin1(c.marks[1]))});
        EXPECT_EQ(SalvaDevolucoesVinculadas(table, c.order, total), c.saved);
        // The total stays readable after a refusal too. It is held as a positive number and shown
        // with a minus sign, except for zero.
        EXPECT_EQ(TextoTotalDevolucao(total), QString::fromLatin1(c.shown));
        if (c.saved) {
            EXPECT_TRUE(boxes.empty());
        } else {
            // Has to be an ASSERT, because last() below needs at least one box.
            ASSERT_EQ(boxes.count(), 1);
            EXPECT_EQ(boxes.last().text, u"O total da devolução é maior que o Pedido Faturado"_s);
            EXPECT_EQ(boxes.last().icon, MessageIcon::Information);
        }
    }
}

// −30,00 and −20,00 against 40,00 are refused; −30,00 alone is saved and linked by the order's
// save.
TEST_F(VinculoDevolucoes, UnmarkingTheSecondReturnLetsTheFirstBeLinked)
{
    load({u"S"_s, u"S"_s});
    ASSERT_FALSE(SalvaDevolucoesVinculadas(table, 40.00, total));
    ASSERT_TRUE(table.Locate(u"TITULO"_s, 501));
    table.Edit();
    table.FieldByName(u"VINCULA"_s).SetValue(u"N"_s);
    // The pending edit is posted by the save itself, and the current row stays.
    ASSERT_TRUE(SalvaDevolucoesVinculadas(table, 40.00, total));
    EXPECT_DOUBLE_EQ(total, 30.00);
    EXPECT_EQ(table.FieldByName(u"TITULO"_s).AsInteger(), 501);
    db::Dataset linksTable(db);
    // The sign turns here: the dialog's total is 30.00, while the order's save returns the sum as
    // the titles carry it, -30.00.
    EXPECT_DOUBLE_EQ(GravaDevolucoesVinculadasPedido(10, table, linksTable), -30.00);
    EXPECT_EQ(db.scalar(u"SELECT COD_PED_DEV FROM PV_PED_DESCTO WHERE COD_EMP = 1 AND "
                        "COD_PED = 10"_s)
                  .toInt(),
              500);
}

TEST_F(VinculoDevolucoes, BlankGridRowIsDroppedOnSave)
{
    load({u"S"_s, u"N"_s});
    table.Append(); // a row started from the grid, no branch
    ASSERT_TRUE(SalvaDevolucoesVinculadas(table, 40.00, total));
    // The two loaded rows remain, the appended one is gone, and the dataset is no longer in insert
    // state.
    EXPECT_EQ(table.RecordCount(), 2);
    EXPECT_EQ(table.State(), db::DatasetState::Browse);
    EXPECT_DOUBLE_EQ(total, 30.00);
}

TEST_F(VinculoDevolucoes, ClosingWithoutSavingLinksNothing)
{
    load({u"S"_s, u"S"_s});
    // The order's save may still run after a discard; it then finds no marked return, although
    // both were marked S.
    DescartaDevolucoesVinculadas(table);
    db::Dataset linksTable(db);
    EXPECT_DOUBLE_EQ(GravaDevolucoesVinculadasPedido(10, table, linksTable), 0.0);
    EXPECT_EQ(links(), 0);
}

// Uses a suite name of its own because GoogleTest does not allow TEST and TEST_F to share one.
TEST(VinculoDevolucoesTeclas, OnlySAndNReachTheGrid)
{
    // Lower case is raised to upper case and other characters are swallowed as nullopt, but
    // backspace has to pass unchanged so the cell can still be edited.
    const struct {
        char16_t typed;
        std::optional<QChar> passed;
    } cases[] = {{u's', QChar(u'S')},  {u'S', QChar(u'S')},  {u'n', QChar(u'N')},
                 {u'x', std::nullopt}, {u'1', std::nullopt}, {u'\b', QChar(u'\b')}};
    for (const auto &c : cases)
        EXPECT_EQ(TeclaVinculaDevolucao(QChar(c.typed)), c.passed) << int(c.typed);
}

// Two workstations setting the same return against two orders at once: one link is written,
// the other save fails whole and links nothing.
TEST_F(VinculoDevolucoes, TwoConnectionsLinkAReturnToOneOrderOnly)
{
    if (!tarvo::testing::TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    load({u"S"_s, u"N"_s});
    auto second = t.openAnother(u"segunda estação"_s);
    db::Dataset otherQuery(*second);
    db::Dataset otherTable(nullptr, db::Dataset::Kind::Client);
    double otherTotal = 0;
    // Loaded before either order is saved, so both datasets offer title 500 as open.
    ConsultaDevolucoesVinculaveis(otherQuery, 1, 1, 9, 11);
    CarregaDevolucoesVinculaveis(otherTable, otherQuery, otherTotal);
    for (otherTable.First(); !otherTable.Eof(); otherTable.Next()) {
        otherTable.Edit();
        otherTable.FieldByName(u"VINCULA"_s)
            .SetValue(otherTable.FieldByName(u"TITULO"_s).AsInteger() == 500 ? u"S"_s : u"N"_s);
        otherTable.Post();
    }
    db::Dataset links(db);
    db::Dataset otherLinks(*second);
    EXPECT_DOUBLE_EQ(GravaDevolucoesVinculadasPedido(10, table, links), -30.00);
    // The saves run one after the other in this thread; the conflict comes from the second one
    // working on rows read before the first link existed.
    EXPECT_ANY_THROW(GravaDevolucoesVinculadasPedido(11, otherTable, otherLinks));
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM PV_PED_DESCTO WHERE COD_PED_DEV = 500"_s).toInt(),
              1);
    EXPECT_EQ(db.scalar(u"SELECT COD_PED FROM PV_PED_DESCTO WHERE COD_PED_DEV = 500"_s).toInt(),
              10);
}
