/*
 * Checks how a stock count is created, loaded, edited and saved, by comparing the object in memory
 * with the rows in the tables. A test either builds a count with newCount or has the fixture store
 * one and reads it with Carrega, then changes its header, items or locations and calls Grava.
 * Grava brings the tables in line with the object: it inserts, updates and deletes. When it
 * refuses, it returns false with a message, and the tests then check that the stored data is
 * unchanged.
 */
#include "stock/counting_transaction.h"

#include "stock/counting_rules.h"
#include "stock/tests/counting_app_fixture.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

using namespace tarvo;
using namespace tarvo::stock;
using namespace Qt::StringLiterals;
using counting_test::CountingFixture;
using counting_test::Inventario;

namespace {

// A number of 0 stands for an item not yet stored, which receives its number when the count is
// saved.
ItemContagem item(int product, double quantity, int number = 0)
{
    ItemContagem i;
    i.item = number;
    i.product = product;
    i.description = u" PRODUTO %1 "_s.arg(product);
    i.unit = u"UN"_s;
    i.quantity = quantity;
    i.cost = 2.5;
    return i;
}

// Builds an unsaved count dated 15 March 2026; the closed-month test depends on that date. The
// locations are loaded for count number 0, as none exists yet, and this yields the single default
// location.
TRyTransacaoContagem newCount(db::Database &db, const char *type)
{
    TRyTransacaoContagem count;
    count.header = NovaContagem(db);
    count.header.insert(u"COD_DIV"_s, 1);
    count.header.insert(u"DATA"_s, QDateTime(QDate(2026, 3, 15), QTime(0, 0)));
    count.header.insert(u"APELIDO_INVENTARIO"_s, u"GERAL"_s);
    count.header.insert(u"TIPO_CONTAGEM_COLETOR"_s, QString::fromLatin1(type));
    count.CarregaLocais(db, 1, 0);
    return count;
}

TEST(CountingTransaction, NewCountIsNumberedOverTheWholeTableAndStoresTheDefaultLocation)
{
    CountingFixture f;
    f.count(40, 1, QDate(2026, 3, 1), {}, "2", 2); // company 2 holds 40
    TRyTransacaoContagem count = newCount(f.db(), "P");
    ASSERT_EQ(count.locais.size(), 1);
    EXPECT_EQ(count.locais.first().name, u"Local padrão"_s);
    count.items << item(10, 3) << item(11, 0);
    QString error;
    ASSERT_TRUE(count.Grava(f.db(), error)) << error.toStdString();
    EXPECT_EQ(count.number(), 41);
    EXPECT_EQ(f.header(41, "FILTRO_TIPO_MERCADORIA").toString(), u";1"_s);
    EXPECT_EQ(f.header(41, "USU_CRIACAO").toString(), u"MARIA"_s);
    EXPECT_EQ(f.header(41, "CICLO_CONTAGEM_APP_CONF").toInt(), 1);
    // Product 11 is stored although its quantity is 0, since this count is of type P.
    EXPECT_EQ(f.rows("CE_TRANSACAO_AVULSA_ITEM", 41), 2);
    EXPECT_EQ(f.db()
                  .scalar(u"SELECT NOME_LOCAL FROM CE_TRANSACAO_AVULSA_LOCAIS_INVENTARIO"
                          " WHERE COD_EMP = 1 AND COD_LANC = 41"_s)
                  .toString(),
              u"Local padrão"_s);
    // The save also writes the new number back into the locations held in memory.
    EXPECT_EQ(count.locais.first().number, 41);

    // Mode stays what it was at creation when the parameter changes.
    f.db().exec(u"UPDATE CE_PARAMETRO SET MODO_OPER_INVENTARIO_APP_CONF = 'S'"_s);
    TRyTransacaoContagem again;
    ASSERT_TRUE(again.Carrega(f.db(), 1, 41));
    EXPECT_EQ(again.mode(), u"D"_s);
    ASSERT_TRUE(again.Grava(f.db(), error)) << error.toStdString();
    EXPECT_EQ(f.header(41, "MODO_OPER_INVENTARIO_APP_CONF").toString(), u"D"_s);
    EXPECT_EQ(f.header(41, "USU_ALTERACAO").toString(), u"MARIA"_s);
}

TEST(CountingTransaction, TotalInventoryStoresOnlyCountedItemsAPartialOneKeepsThem)
{
    CountingFixture f;
    for (const char *type : {"T", "P"}) {
        const int number = *type == 'T' ? 1 : 2;
        f.inventario({.number = number, .type = type}, {10, 11});
        // Only item 1 is counted. Saving the T count therefore drops item 2 and leaves one row,
        // while the P count keeps both.
        f.appCount(number, 1, 1, 4);
        TRyTransacaoContagem count;
        ASSERT_TRUE(count.Carrega(f.db(), 1, number));
        QString error;
        ASSERT_TRUE(count.Grava(f.db(), error)) << error.toStdString();
        EXPECT_EQ(f.rows("CE_TRANSACAO_AVULSA_ITEM", number), *type == 'T' ? 1 : 2) << type;
        EXPECT_EQ(f.rows("CE_TRANSACAO_AVULSA_ITEM_CONTAGEM", number), 1) << type;
    }
}

TEST(CountingTransaction, ItemTakenOffGoesWithItsCountsAndTheOthersKeepTheirs)
{
    CountingFixture f;
    f.inventario({.number = 1}, {10, 11, 12});
    f.appCount(1, 1, 1, 4);
    f.appCount(1, 2, 1, 5);
    f.appReading(1, 1, 1, 4);
    f.appReading(1, 2, 1, 5);
    TRyTransacaoContagem count;
    ASSERT_TRUE(count.Carrega(f.db(), 1, 1));
    // Index 1 is item 2, product 11. Its item row, count and reading must all go, so one row stays
    // in each count table. The added product gets number 4: the freed 2 is not used again, and
    // items 1 and 3 keep theirs, to which their counts are tied.
    count.items.removeAt(1);
    count.items << item(13, 1);
    QString error;
    ASSERT_TRUE(count.Grava(f.db(), error)) << error.toStdString();
    QSqlQuery q = f.db().exec(u"SELECT ITEM, COD_PROD FROM CE_TRANSACAO_AVULSA_ITEM"
                              " WHERE COD_EMP = 1 AND COD_LANC = 1 ORDER BY ITEM"_s);
    QList<QPair<int, int>> stored;
    while (q.next())
        stored << qMakePair(q.value(0).toInt(), q.value(1).toInt());
    EXPECT_EQ(stored, (QList<QPair<int, int>>{{1, 10}, {3, 12}, {4, 13}}));
    EXPECT_EQ(f.rows("CE_TRANSACAO_AVULSA_ITEM_CONTAGEM", 1), 1);
    EXPECT_EQ(f.rows("CE_TRANSACAO_AVULSA_ITEM_CONTAGEM_USUARIO", 1), 1);
}

TEST(CountingTransaction, ZeroQuantityItemWithACountIsInCounting)
{
    CountingFixture f;
    f.inventario({.number = 1, .mode = "S"}, {10, 11});
    // The count of 0 belongs to item 2. That the count exists is what matters, not its quantity.
    f.appCount(1, 2, 1, 0);
    TRyTransacaoContagem count;
    ASSERT_TRUE(count.Carrega(f.db(), 1, 1));
    EXPECT_TRUE(count.ExisteItemEmContagem());
    EXPECT_TRUE(count.locais.isEmpty()); // simple mode has no locations
}

TEST(CountingTransaction, AnItemsQuantityAndCostAreEditedOnlyToAQuantityAboveZero)
{
    struct Case {
        int index;
        double quantity;
        double cost;
        bool accepted;
        double quantityAfter;
        double costAfter;
    };
    // Quantities are rounded to three places and costs to four, so 1.23456 becomes 1.235 and
    // 1.234567 becomes 1.2346. The check for zero comes after the rounding, which is why 0.0004 is
    // refused. A refusal leaves both values as they were, even where the cost alone would do.
    const QList<Case> cases{
        {0, 7.5, 3.25, true, 7.5, 3.25},
        {0, 1.23456, 1.234567, true, 1.235, 1.2346}, // the columns' places
        {0, 0, 9, false, 3, 2.5},
        {0, 0.0004, 9, false, 3, 2.5}, // 0 once rounded to its places
        {0, -2, 9, false, 3, 2.5},
        {1, 4, 9, false, 3, 2.5}, // no such item
        {-1, 4, 9, false, 3, 2.5},
    };
    CountingFixture f;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.quantity);
        // Each case starts from a new count that is never saved, so an accepted edit cannot affect
        // the next case.
        TRyTransacaoContagem count = newCount(f.db(), "P");
        count.items << item(10, 3);
        EXPECT_EQ(count.AlteraItem(c.index, c.quantity, c.cost), c.accepted);
        EXPECT_DOUBLE_EQ(count.items.at(0).quantity, c.quantityAfter);
        EXPECT_DOUBLE_EQ(count.items.at(0).cost, c.costAfter);
    }
    // The save stores what was edited.
    f.count(6, 1, QDate(2026, 3, 10), {{10, 9}, {11, 3}});
    TRyTransacaoContagem count;
    ASSERT_TRUE(count.Carrega(f.db(), 1, 6));
    // Index 1 is the second item, product 11. The first must come out of the save with its own 9
    // and 2.5.
    ASSERT_TRUE(count.AlteraItem(1, 7.5, 3.25));
    QString error;
    ASSERT_TRUE(count.Grava(f.db(), error)) << error.toStdString();
    QSqlQuery q = f.db().exec(u"SELECT QTD, VAL_CUSTO FROM CE_TRANSACAO_AVULSA_ITEM WHERE COD_EMP = 1"
                              " AND COD_LANC = 6 ORDER BY ITEM"_s);
    ASSERT_TRUE(q.next());
    EXPECT_DOUBLE_EQ(q.value(0).toDouble(), 9);
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 2.5);
    ASSERT_TRUE(q.next());
    EXPECT_DOUBLE_EQ(q.value(0).toDouble(), 7.5);
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 3.25);
}

TEST(CountingTransaction, ProcessedCountIsNeverSavedAgain)
{
    CountingFixture f;
    f.inventario({.number = 1}, {10});
    TRyTransacaoContagem count;
    ASSERT_TRUE(count.Carrega(f.db(), 1, 1));
    // The status changes in the table after the count was loaded, so the object still holds the
    // old one. Grava can only refuse by looking at the stored row.
    f.db().exec(u"UPDATE CE_TRANSACAO_AVULSA SET CE_STATUS = '1' WHERE COD_LANC = 1"_s);
    count.items.first().quantity = 9;
    QString error;
    EXPECT_FALSE(count.Grava(f.db(), error));
    EXPECT_TRUE(error.startsWith(u"Erro ao gravar a transação.\r\n\r\nMensagem: "_s));
    // The refused save keeps the user's edit in memory, while the table still has the 0 it held
    // before.
    EXPECT_DOUBLE_EQ(count.items.first().quantity, 9);
    EXPECT_EQ(f.db()
                  .scalar(u"SELECT QTD FROM CE_TRANSACAO_AVULSA_ITEM WHERE COD_LANC = 1"_s)
                  .toDouble(),
              0);
}

// A count dated in a month whose average-cost closing of the branch is closed is not stored,
// new or changed, whichever road saves it; another branch's closing does not hold it back.
TEST(CountingTransaction, AClosedMonthRefusesTheSaveWithNothingWritten)
{
    CountingFixture f;
    // March 2026 is closed for branch 1 and April for branch 2, while newCount uses branch 1.
    f.db().exec(u"INSERT INTO NF_FECHTO_CUSTOMEDIO (COD_EMP, COD_DIV, MES, ANO, STATUS_FECHADO)"
                " VALUES (1, 1, 3, 2026, 'Fechado'), (1, 2, 4, 2026, 'Fechado')"_s);
    const QString recusa =
        u"MARIA, período do lançamento com status FECHADO!\rInserção não permitida."_s;
    // Packs two row counts into one number, headers times 1000 plus items, so that one comparison
    // covers both tables. With 2 headers and 5 items it gives 2005.
    const auto linhas = [&] {
        return f.db().scalar(u"SELECT COUNT(*) FROM CE_TRANSACAO_AVULSA"_s).toInt() * 1000 +
               f.db().scalar(u"SELECT COUNT(*) FROM CE_TRANSACAO_AVULSA_ITEM"_s).toInt();
    };
    const int antes = linhas();
    TRyTransacaoContagem fechado = newCount(f.db(), "P");
    fechado.items << item(10, 3);
    QString error;
    EXPECT_FALSE(fechado.Grava(f.db(), error));
    EXPECT_EQ(error, recusa);
    // A refused new count stays without a number.
    EXPECT_EQ(fechado.number(), 0);
    EXPECT_EQ(linhas(), antes);

    // April is closed only for branch 2: branch 1 stores it; once March's count is moved
    // into the closed month, its change is refused and the stored row keeps its date.
    TRyTransacaoContagem aberto = newCount(f.db(), "P");
    aberto.header.insert(u"DATA"_s, QDateTime(QDate(2026, 4, 2), QTime(0, 0)));
    aberto.items << item(10, 3);
    ASSERT_TRUE(aberto.Grava(f.db(), error)) << error.toStdString();
    aberto.header.insert(u"DATA"_s, QDateTime(QDate(2026, 3, 31), QTime(0, 0)));
    EXPECT_FALSE(aberto.Grava(f.db(), error));
    EXPECT_EQ(error, recusa);
    EXPECT_EQ(f.header(aberto.number(), "DATA").toDate(), QDate(2026, 4, 2));
}

TEST(CountingTransaction, LocationsAreRenamedAddedAndDroppedWithTheSave)
{
    CountingFixture f;
    f.inventario({.number = 1}, {10});
    f.db().exec(u"INSERT INTO CE_TRANSACAO_AVULSA_LOCAIS_INVENTARIO (COD_EMP, COD_LANC,"
                " NOME_LOCAL) VALUES (1, 1, 'Depósito'), (1, 1, 'Loja')"_s);
    TRyTransacaoContagem count;
    ASSERT_TRUE(count.Carrega(f.db(), 1, 1));
    ASSERT_EQ(count.locais.size(), 2);
    // A reading made at the first location marks it as used. The locations are loaded again
    // afterwards because the flag in memory dates from before the reading.
    f.appReading(1, 1, 1, 2, count.locais.at(0).code);
    count.CarregaLocais(f.db(), 1, 1);
    EXPECT_TRUE(count.locais.at(0).used);
    EXPECT_FALSE(count.locais.at(1).used);
    count.locais[0].name = u"Depósito 1"_s;
    count.locais.removeAt(1);
    // The -1 values mark a location that has no row yet, so the save inserts it.
    count.locais << TRyInventLocalCount{-1, -1, -1, u"Câmara fria"_s, false};
    QString error;
    ASSERT_TRUE(count.Grava(f.db(), error)) << error.toStdString();
    QStringList names;
    for (const TRyInventLocalCount &local : count.locais)
        names << local.name;
    EXPECT_EQ(names, (QStringList{u"Depósito 1"_s, u"Câmara fria"_s}));
    // The renamed row was updated in place, Loja was deleted and Câmara fria inserted, which again
    // makes two.
    EXPECT_EQ(f.rows("CE_TRANSACAO_AVULSA_LOCAIS_INVENTARIO", 1), 2);
}

} // namespace
