#include "stock/entrada_nproc_routines.h"

#include "framework/core/errors.h"
#include "framework/testing/test_database.h"
#include "receipt/receipt_schema.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

#include <functional>

using namespace tarvo;
using namespace tarvo::stock;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

struct Entries {
    TestDatabase t{receipt::registerReceiptSchema};

    qint64 header(int company, SP_ERP_INCCE_MOVIM_NPROC_Args values = {})
    {
        values.PCOD_EMP = company;
        return SP_ERP_INCCE_MOVIM_NPROC(t.db(), values).PLANC;
    }
};

TEST(UnprocessedEntryRoutines, HeaderNumbersAboveTheHighestAndUniqueAcrossCompanies)
{
    Entries e;
    e.t.db().exec(u"INSERT INTO CE_MOVIM_NPROC (COD_EMP, LANC) VALUES (7, 41)"_s);
    const qint64 first = e.header(1, {.PDATA = u"2024-03-15"_s,
                                      .PCOD_DIV = 2,
                                      .PDOC = u"123"_s,
                                      .PCFOP = u"1102"_s,
                                      .PVLR_TOT_PRODUTOS = u"10,456"_s,
                                      .PEXIGE_CONFERENCIA = u"S"_s,
                                      .POBS_TITULO_FINANC = u""_s});
    const qint64 second = e.header(2);
    EXPECT_EQ(first, 42);
    EXPECT_EQ(second, 43);

    QSqlQuery q = e.t.db().exec(
        u"SELECT COD_DIV, DOC, CFOP, VLR_TOT_PRODUTOS, DOC_EXIGE_CONFERENCIA, FLAG, DATA,"
        " OBS_TITULO_FINANC, COD_FORN FROM CE_MOVIM_NPROC WHERE COD_EMP = 1 AND LANC = ?"_s,
        {first});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 2);
    EXPECT_EQ(q.value(1).toInt(), 123);
    EXPECT_EQ(q.value(2).toString(), u"1102"_s);
    EXPECT_DOUBLE_EQ(q.value(3).toDouble(), 10.46);
    EXPECT_EQ(q.value(4).toString(), u"S"_s);
    EXPECT_EQ(q.value(5).toString(), u"0"_s);
    EXPECT_EQ(db::toDate(q.value(6)), QDate(2024, 3, 15));
    EXPECT_EQ(q.value(7).toString(), QString());
    EXPECT_FALSE(q.value(7).isNull());
    EXPECT_TRUE(q.value(8).isNull());
}

TEST(UnprocessedEntryRoutines, ItemsAndTotalsNeedTheirHeader)
{
    Entries e;
    const int entry = int(e.header(1));
    SP_ERP_INCCE_MOVIM_ITEM_NPROC(e.t.db(), {.PCOD_EMP = 1,
                                             .PLANC = entry,
                                             .PITEM = 1,
                                             .PPRODUTO = u"15"_s,
                                             .PQTD = 2.5,
                                             .PVRUNIT = 3.123456});
    SP_ERP_ALTCE_MOVIM_NPROC(e.t.db(), {.PCOD_EMP = 1,
                                        .PLANC = entry,
                                        .PVR_PRODUTOS = 7.8,
                                        .PVLR_TOT_PRODUTOS = 7.8,
                                        .PDT_VENCTO = u"2024-04-15"_s,
                                        .POBS_TITULO_FINANC = u"Boleto anexo"_s,
                                        .PNUM_TITULO_FINANC = u"A-77"_s});
    QSqlQuery item = e.t.db().exec(
        u"SELECT PRODUTO, QTD, VRUNIT FROM CE_MOVIM_ITEM_NPROC WHERE COD_EMP = 1 AND LANC = ?"
        " AND ITEM = 1"_s,
        {entry});
    ASSERT_TRUE(item.next());
    EXPECT_EQ(item.value(0).toString(), u"15"_s);
    EXPECT_DOUBLE_EQ(item.value(1).toDouble(), 2.5);
    EXPECT_DOUBLE_EQ(item.value(2).toDouble(), 3.12346);
    QSqlQuery bill =
        e.t.db().exec(u"SELECT VR_PRODUTOS, DT_VENCTO, OBS_TITULO_FINANC, NUM_TITULO_FINANC FROM"
                      " CE_MOVIM_NPROC WHERE COD_EMP = 1 AND LANC = ?"_s,
                      {entry});
    ASSERT_TRUE(bill.next());
    EXPECT_DOUBLE_EQ(bill.value(0).toDouble(), 7.8);
    EXPECT_EQ(db::toDate(bill.value(1)), QDate(2024, 4, 15));
    EXPECT_EQ(bill.value(2).toString(), u"Boleto anexo"_s);
    EXPECT_EQ(bill.value(3).toString(), u"A-77"_s);

    // Another company's number is not this company's entry.
    EXPECT_THROW(
        SP_ERP_INCCE_MOVIM_ITEM_NPROC(e.t.db(), {.PCOD_EMP = 2, .PLANC = entry, .PITEM = 1}),
        Error);
    EXPECT_THROW(SP_ERP_ALTCE_MOVIM_NPROC(e.t.db(), {.PCOD_EMP = 1, .PLANC = entry + 1}), Error);
}

TEST(UnprocessedEntryRoutines, RefusesValuesThatDoNotFitTheirColumn)
{
    Entries e;
    const struct {
        const char *parameter; // named in the message after an "@"
        std::function<void(SP_ERP_INCCE_MOVIM_NPROC_Args &)> set;
    } cases[] = {
        {"PDOC", [](auto &a) { a.PDOC = u"12a"_s; }},
        {"PVR_ICMS", [](auto &a) { a.PVR_ICMS = u"abc"_s; }},
        {"PDT_SAIDA", [](auto &a) { a.PDT_SAIDA = u"2024-13-40"_s; }},
        {"PSERIE", [](auto &a) { a.PSERIE = u"0001"_s; }},
    };
    for (const auto &c : cases) {
        SP_ERP_INCCE_MOVIM_NPROC_Args args;
        c.set(args);
        try {
            e.header(1, args);
            ADD_FAILURE() << c.parameter << " was taken";
        } catch (const Error &error) {
            // The message names the parameter as the routine does.
            EXPECT_TRUE(error.message().contains(u"@"_s + QLatin1String(c.parameter)))
                << error.message().toStdString();
        }
    }
    EXPECT_THROW(e.header(0), Error);
    EXPECT_EQ(e.t.db().scalar(u"SELECT COUNT(*) FROM CE_MOVIM_NPROC"_s).toInt(), 0);
}

} // namespace
