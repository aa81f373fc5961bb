#include "receipt/unprocessed_entry_routines.h"

#include "framework/core/errors.h"
#include "framework/db/routines.h"
#include "framework/testing/test_database.h"
#include "receipt/receipt_schema.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

using namespace tarvo;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

struct Entries {
    TestDatabase t{receipt::registerReceiptSchema};

    qint64 header(int company, const QVariantMap &values = {})
    {
        QVariantMap params = values;
        params.insert(u"@PCOD_EMP"_s, company);
        const db::RoutineResult r = db::callRoutine(t.db(), u"SP_ERP_INCCE_MOVIM_NPROC"_s, params);
        return r.parameters.value(u"@PLANC"_s).toLongLong();
    }
};

TEST(UnprocessedEntryRoutines, HeaderNumbersAboveTheHighestAndUniqueAcrossCompanies)
{
    Entries e;
    e.t.db().exec(u"INSERT INTO CE_MOVIM_NPROC (COD_EMP, LANC) VALUES (7, 41)"_s);
    const qint64 first = e.header(1, {{u"@PDATA"_s, u"2024-03-15"_s},
                                      {u"@PCOD_DIV"_s, 2},
                                      {u"@PDOC"_s, u"123"_s},
                                      {u"@PCFOP"_s, u"1102"_s},
                                      {u"@PVLR_TOT_PRODUTOS"_s, u"10,456"_s},
                                      {u"@PEXIGE_CONFERENCIA"_s, u"S"_s},
                                      {u"@POBS_TITULO_FINANC"_s, u""_s}});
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
    const qint64 entry = e.header(1);
    db::callRoutine(e.t.db(), u"SP_ERP_INCCE_MOVIM_ITEM_NPROC"_s,
                    {{u"@PCOD_EMP"_s, 1},
                     {u"@PLANC"_s, entry},
                     {u"@PITEM"_s, 1},
                     {u"@PPRODUTO"_s, u"15"_s},
                     {u"@PQTD"_s, 2.5},
                     {u"@PVRUNIT"_s, 3.123456}});
    db::callRoutine(e.t.db(), u"SP_ERP_ALTCE_MOVIM_NPROC"_s,
                    {{u"@PCOD_EMP"_s, 1},
                     {u"@PLANC"_s, entry},
                     {u"@PVR_PRODUTOS"_s, 7.8},
                     {u"@PVLR_TOT_PRODUTOS"_s, 7.8},
                     {u"@PDT_VENCTO"_s, u"2024-04-15"_s},
                     {u"@POBS_TITULO_FINANC"_s, u"Boleto anexo"_s},
                     {u"@PNUM_TITULO_FINANC"_s, u"A-77"_s}});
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
    EXPECT_THROW(db::callRoutine(e.t.db(), u"SP_ERP_INCCE_MOVIM_ITEM_NPROC"_s,
                                 {{u"@PCOD_EMP"_s, 2}, {u"@PLANC"_s, entry}, {u"@PITEM"_s, 1}}),
                 Error);
    EXPECT_THROW(db::callRoutine(e.t.db(), u"SP_ERP_ALTCE_MOVIM_NPROC"_s,
                                 {{u"@PCOD_EMP"_s, 1}, {u"@PLANC"_s, entry + 1}}),
                 Error);
}

TEST(UnprocessedEntryRoutines, RefusesValuesThatDoNotFitTheirColumn)
{
    Entries e;
    const struct {
        const char16_t *parameter;
        QVariant value;
    } cases[] = {
        {u"@PDOC", u"12a"_s},
        {u"@PVR_ICMS", u"abc"_s},
        {u"@PDT_SAIDA", u"2024-13-40"_s},
        {u"@PSERIE", u"0001"_s},
    };
    for (const auto &c : cases) {
        EXPECT_THROW(e.header(1, {{QString::fromUtf16(c.parameter), c.value}}), Error)
            << QString::fromUtf16(c.parameter).toStdString();
    }
    EXPECT_THROW(e.header(0), Error);
    EXPECT_EQ(e.t.db().scalar(u"SELECT COUNT(*) FROM CE_MOVIM_NPROC"_s).toInt(), 0);
}

} // namespace
