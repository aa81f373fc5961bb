#include "stock/stock_rules.h"

#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/transaction.h"
#include "framework/testing/test_database.h"
#include "inventory/inventory_schema.h"
#include "invoicing/invoicing_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_routines.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

#include <cmath>
#include <optional>

using namespace tarvo;
using namespace tarvo::stock;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// Entry 7 of branch 1 under operation 1102 (priced), entry 8 under 1202 (a reversal) and entry
// 9 under 1949 (not priced). Products 10 and 20 are entered by their bar-code text.
struct Fixture {
    TestDatabase t{{app::registerAppSchema, invoicing::registerInvoicingSchema,
                    sales::registerSalesSchema, inventory::registerInventorySchema,
                    registerStockSchema}};
    db::Database &db = t.db();

    Fixture()
    {
        db.exec(u"INSERT INTO TCFO (COD_EMP, COD_CFO, COD_FISCAL, HAB_PRECIFICACAO, ESTORNO)"
                " VALUES (1, 1, '1102', 'S', 'N'), (1, 2, '1202', 'S', 'S'),"
                " (1, 3, '1949', 'N', 'N')"_s);
        db.exec(u"INSERT INTO CE_MOVIM (COD_EMP, LANC, COD_DIV, CFOP) VALUES (1, 7, 1, '1102'),"
                " (1, 8, 1, '1202'), (1, 9, 1, '1949')"_s);
        db.exec(
            u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, CODBARRAS, ESTOQUE,"
            " VR_MEDIO_BASE_ST, VR_MEDIO_ST, VR_MEDIO_ICMS) VALUES"
            " (1, 10, '10', 12, 5, 1, 2), (1, 20, '20', -1, 9, 9, 9), (1, 30, '30', 4, 3, 3, 3)"_s);
    }

    void item(int entry, int number, const char *product, double quantity, const char *flag,
              bool priced = false, double baseSt = 0, double st = 0, double icms = 0)
    {
        db.exec(u"INSERT INTO CE_MOVIM_ITEM (COD_EMP, LANC, ITEM, PRODUTO, QTD, FLAG,"
                " DT_PRECIFICACAO, BC_ICMS_ST, VR_ICMS_ST, VR_ICMS_ORIGINAL, COD_FIL_EST_FISICO)"
                " VALUES (1, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1)"_s,
                {entry, number, QString::fromLatin1(product), quantity,
                 flag ? QVariant(QString::fromLatin1(flag)) : QVariant(),
                 priced ? QVariant(QDateTime(QDate(2026, 5, 2), QTime(9, 0))) : QVariant(), baseSt,
                 st, icms});
    }

    QString flag(int entry, int number)
    {
        return db
            .scalar(u"SELECT FLAG FROM CE_MOVIM_ITEM WHERE COD_EMP = 1 AND LANC = ? AND ITEM = ?"_s,
                    {entry, number})
            .toString()
            .trimmed();
    }
};

} // namespace

TEST(EntryFollowUp, TheEntrysItemsWaitForPricingWhenItsOperationPricesThem)
{
    Fixture f;
    f.item(7, 1, "10", 2, nullptr);
    f.item(7, 2, "20", 1, "");
    f.item(7, 3, "10", 1, "I");           // saved by the pricing window
    f.item(7, 4, "10", 1, nullptr, true); // already out of pricing
    f.item(7, 5, "10", 0, nullptr);       // nothing entered
    f.item(8, 1, "10", 3, nullptr);       // a reversal
    f.item(9, 1, "10", 3, nullptr);       // an operation without pricing
    AtualizaItensPrecificacao(f.db, 1, 1, 7, u"N"_s, u"S"_s);
    AtualizaItensPrecificacao(f.db, 1, 1, 8, u"N"_s, u"S"_s);
    AtualizaItensPrecificacao(f.db, 1, 1, 9, u"N"_s, u"S"_s);
    struct Expected {
        int entry, item;
        const char *flag;
    };
    for (const Expected &e :
         {Expected{7, 1, "A"}, Expected{7, 2, "A"}, Expected{7, 3, "I"}, Expected{7, 4, ""},
          Expected{7, 5, ""}, Expected{8, 1, ""}, Expected{9, 1, ""}}) {
        SCOPED_TRACE(::testing::Message() << e.entry << "/" << e.item);
        EXPECT_EQ(f.flag(e.entry, e.item), QString::fromLatin1(e.flag));
    }
    // Another branch's number names no item of this entry.
    f.db.exec(u"UPDATE CE_MOVIM_ITEM SET FLAG = NULL WHERE LANC = 7"_s);
    AtualizaItensPrecificacao(f.db, 1, 2, 7, u"N"_s, u"S"_s);
    EXPECT_EQ(f.flag(7, 1), QString());
}

TEST(EntryFollowUp, TheProductsAverageTaxesTakeInTheEntry)
{
    // The entry's items read back, or handed over as its posting wrote them: the same means.
    for (const bool handed : {false, true}) {
        SCOPED_TRACE(handed ? "handed over" : "read back");
        Fixture f;
        // Product 10: 12 in stock after entering 2 + 2 (8 before), averages 5 / 1 / 2.
        f.item(7, 1, "10", 2, nullptr, false, 20, 4, 6);
        f.item(7, 2, "10 ", 2, nullptr, false, 40, 8, 10);
        // Product 20: its stock before the entry was negative and counts as 0.
        f.item(7, 3, "20", 4, nullptr, false, 10, 2, 3);
        // Nothing entered: no share in the means.
        f.item(7, 4, "30", 0, nullptr, false, 99, 99, 99);
        if (handed)
            PRC_ERP_ATUALIZA_IMPOSTO_MEDIO_PRODUTO(
                f.db, 1,
                {{u"10"_s, 2, 20, 4, 6}, {u"10"_s, 2, 40, 8, 10}, {u"20"_s, 4, 10, 2, 3},
                 {u"30"_s, 0, 99, 99, 99}});
        else
            AtualizaImpostoMedioProduto(f.db, 1, 7);
        struct Expected {
            int product;
            double base, st, icms;
        };
        for (const Expected &e :
             {Expected{10, (5 * 8 + 60) / 12.0, (1 * 8 + 12) / 12.0, (2 * 8 + 16) / 12.0},
              Expected{20, 2.5, 0.5, 0.75}, Expected{30, 3, 3, 3}}) {
            SCOPED_TRACE(e.product);
            QSqlQuery q = f.db.exec(u"SELECT VR_MEDIO_BASE_ST, VR_MEDIO_ST, VR_MEDIO_ICMS FROM"
                                    " CE_PRODUTOS WHERE COD_EMP = 1 AND COD_PROD = ?"_s,
                                    {e.product});
            ASSERT_TRUE(q.next());
            EXPECT_DOUBLE_EQ(q.value(0).toDouble(), std::round(e.base * 100) / 100);
            EXPECT_DOUBLE_EQ(q.value(1).toDouble(), std::round(e.st * 100) / 100);
            EXPECT_DOUBLE_EQ(q.value(2).toDouble(), std::round(e.icms * 100) / 100);
        }
    }
}

// A transaction that holds its stock totals keeps the product rows the means read and its own
// writes of them; an undone savepoint and a write of the totals make it read them again. The
// rows end as the same steps leave them with the totals written at once.
TEST(EntryFollowUp, MeansOfATransactionHoldingItsTotalsEndAsWithTheTotalsWritten)
{
    const auto run = [](bool holding) {
        Fixture f;
        db::Transaction tx(f.db);
        std::optional<TotaisAdiados> held;
        if (holding)
            held.emplace(f.db);
        const auto means = [&f](double quantity, double st) {
            PRC_ERP_ATUALIZA_IMPOSTO_MEDIO_PRODUTO(
                f.db, 1, {{u"10"_s, quantity, 3 * st, st, 0.7}, {u"20"_s, 1, st, 0.1, 0.3}});
        };
        // Product 10's stock takes 3 more: held, or written at once.
        if (holding)
            held->adiciona(1, 10, 3, 0);
        else
            f.db.exec(u"UPDATE CE_PRODUTOS SET ESTOQUE = ESTOQUE + 3 WHERE COD_EMP = 1 AND"
                      " COD_PROD = 10"_s);
        means(2, 1.37);
        means(0.5, 2.11);
        const qsizetype marca = holding ? held->marca() : 0;
        const qsizetype gravados = holding ? held->gravados() : 0;
        {
            db::Savepoint sp(f.db);
            means(7, 9.99);
            sp.rollback();
        }
        if (holding)
            held->desfaz(marca, gravados);
        means(1.25, 0.4);
        if (holding)
            held->grava();
        means(3, 0.05);
        // The averages are held like the totals: what is held is written before the commit.
        if (holding)
            held->grava();
        held.reset();
        tx.commit();
        QStringList rows;
        QSqlQuery q = f.db.exec(u"SELECT COD_PROD, ESTOQUE, VR_MEDIO_BASE_ST, VR_MEDIO_ST,"
                                " VR_MEDIO_ICMS FROM CE_PRODUTOS WHERE COD_EMP = 1"
                                " ORDER BY COD_PROD"_s);
        while (q.next()) {
            QStringList row;
            for (int c = 0; c < 5; ++c)
                row << QString::number(q.value(c).toDouble(), 'g', 17);
            rows << row.join(u' ');
        }
        return rows;
    };
    const QStringList atOnce = run(false);
    EXPECT_EQ(run(true), atOnce);
    // The undone step left no trace: product 10 went from 15 in stock, averages 5 / 1 / 2.
    ASSERT_EQ(atOnce.size(), 3);
    EXPECT_TRUE(atOnce[0].startsWith(u"10 15 "_s)) << atOnce[0].toStdString();
}

TEST(EntryFollowUp, AnEntryWithoutStLeavesHeldMeansAndFillsMissingOnes)
{
    Fixture f;
    // Product 40 has never had averages; 30's already are what the entry gives.
    f.db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, CODBARRAS, ESTOQUE) VALUES"
              " (1, 40, '40', 5)"_s);
    f.db.exec(u"UPDATE CE_PRODUTOS SET VR_MEDIO_BASE_ST = 0, VR_MEDIO_ST = 0,"
              " VR_MEDIO_ICMS = NULL WHERE COD_PROD = 10"_s);
    f.item(7, 1, "40", 5, nullptr);
    f.item(7, 2, "30", 1, nullptr, false, 3, 3, 3);
    f.item(7, 3, "10", 2, nullptr);
    AtualizaImpostoMedioProduto(f.db, 1, 7);
    QSqlQuery q = f.db.exec(u"SELECT COD_PROD, VR_MEDIO_BASE_ST, VR_MEDIO_ST, VR_MEDIO_ICMS FROM"
                            " CE_PRODUTOS WHERE COD_EMP = 1 ORDER BY COD_PROD"_s);
    QStringList rows;
    while (q.next()) {
        QStringList row{q.value(0).toString()};
        for (int c = 1; c <= 3; ++c)
            row << (q.value(c).isNull() ? u"-"_s : QString::number(q.value(c).toDouble()));
        rows << row.join(u'|');
    }
    EXPECT_EQ(rows, (QStringList{u"10|0|0|0"_s, u"20|9|9|9"_s, u"30|3|3|3"_s, u"40|0|0|0"_s}));
}

TEST(EntryFollowUp, AMissingEntryNumberIsRefused)
{
    Fixture f;
    EXPECT_THROW(AtualizaItensPrecificacao(f.db, 1, 1, 0, u"N"_s, u"S"_s), Error);
    EXPECT_THROW(AtualizaImpostoMedioProduto(f.db, 1, 0), Error);
    EXPECT_THROW(AtualizaImpostoMedioProduto(f.db, 0, 7), Error);
}
