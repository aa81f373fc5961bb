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
    const qint64 first =
        e.header(1, {.PDATA = DataNproc(u"2024-03-15"_s, "PDATA"),
                     .PCOD_DIV = 2,
                     .PDOC = InteiroNproc(u"123"_s, "PDOC"),
                     .PCFOP = u"1102"_s,
                     .PEXIGE_CONFERENCIA = u"S"_s,
                     .PVLR_TOT_PRODUTOS = NumeroNproc(u"10,456"_s, "PVLR_TOT_PRODUTOS"),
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
                                        .PDT_VENCTO = DataNproc(u"2024-04-15"_s, "PDT_VENCTO"),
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
    item.finish();
    QSqlQuery bill =
        e.t.db().exec(u"SELECT VR_PRODUTOS, DT_VENCTO, OBS_TITULO_FINANC, NUM_TITULO_FINANC FROM"
                      " CE_MOVIM_NPROC WHERE COD_EMP = 1 AND LANC = ?"_s,
                      {entry});
    ASSERT_TRUE(bill.next());
    EXPECT_DOUBLE_EQ(bill.value(0).toDouble(), 7.8);
    EXPECT_EQ(db::toDate(bill.value(1)), QDate(2024, 4, 15));
    EXPECT_EQ(bill.value(2).toString(), u"Boleto anexo"_s);
    EXPECT_EQ(bill.value(3).toString(), u"A-77"_s);
    bill.finish();

    // Another company's number is not this company's entry.
    EXPECT_THROW(
        SP_ERP_INCCE_MOVIM_ITEM_NPROC(e.t.db(), {.PCOD_EMP = 2, .PLANC = entry, .PITEM = 1}),
        Error);
    EXPECT_THROW(SP_ERP_ALTCE_MOVIM_NPROC(e.t.db(), {.PCOD_EMP = 1, .PLANC = entry + 1}), Error);
}

TEST(UnprocessedEntryRoutines, RefusesValuesThatDoNotReadOrFitTheirColumn)
{
    Entries e;
    // The readers refuse a value that does not read; the writer one longer than its column.
    const struct {
        std::function<void(SP_ERP_INCCE_MOVIM_NPROC_Args &)> set;
        QString message;
    } cases[] = {
        {[](auto &a) { a.PDOC = InteiroNproc(u"12a"_s, "PDOC"); },
         u"Valor inválido para o parâmetro @PDOC: \"12a\"."_s},
        {[](auto &a) { a.PDOC = InteiroNproc(u"3000000000"_s, "PDOC"); },
         u"Valor inválido para o parâmetro @PDOC: \"3000000000\"."_s},
        {[](auto &a) { a.PVR_ICMS = NumeroNproc(u"abc"_s, "PVR_ICMS"); },
         u"Valor inválido para o parâmetro @PVR_ICMS: \"abc\"."_s},
        {[](auto &a) { a.PDT_SAIDA = DataNproc(u"2024-13-40"_s, "PDT_SAIDA"); },
         u"Valor inválido para o parâmetro @PDT_SAIDA: \"2024-13-40\"."_s},
        {[](auto &a) { a.PDT_SAIDA = DataNproc(QDate(), "PDT_SAIDA"); },
         u"Valor inválido para o parâmetro @PDT_SAIDA: \"\"."_s},
        {[](auto &a) { a.PSERIE = u"0001"_s; },
         u"O valor do parâmetro @PSERIE excede 3 caracteres: \"0001\"."_s},
        {[](auto &a) { a.PCOD_BARRAS = QString(51, u'1'); },
         u"O valor do parâmetro @PCOD_BARRAS excede 50 caracteres: \""_s + QString(51, u'1') +
             u"\"."_s},
    };
    for (const auto &c : cases) {
        try {
            SP_ERP_INCCE_MOVIM_NPROC_Args args;
            c.set(args);
            e.header(1, args);
            ADD_FAILURE() << c.message.toStdString() << " was not refused";
        } catch (const Error &error) {
            EXPECT_EQ(error.message(), c.message);
        }
    }
    EXPECT_THROW(e.header(0), Error);
    EXPECT_EQ(e.t.db().scalar(u"SELECT COUNT(*) FROM CE_MOVIM_NPROC"_s).toInt(), 0);
}

// Row values, valor() results and imported texts read the same way.
TEST(UnprocessedEntryRoutines, ReadersTakeTextsAndRowValues)
{
    const struct {
        QVariant value;
        std::optional<int> integer;
        std::optional<double> number;
    } numbers[] = {
        {QVariant(), std::nullopt, std::nullopt},
        {u"  "_s, std::nullopt, std::nullopt},
        {u" 12 "_s, 12, 12},
        {u"10,5"_s, std::nullopt, 10.5},
        {u"10.5"_s, std::nullopt, 10.5},
        {QVariant(qlonglong(7)), 7, 7},
        {QVariant(2.25), std::nullopt, 2.25},
    };
    for (const auto &c : numbers) {
        const std::string label = c.value.toString().toStdString();
        EXPECT_EQ(NumeroNproc(c.value, "PQTD"), c.number) << label;
        if (c.integer || !c.number)
            EXPECT_EQ(InteiroNproc(c.value, "PCPG"), c.integer) << label;
        else
            EXPECT_THROW(InteiroNproc(c.value, "PCPG"), ConversionError) << label;
    }

    const QDateTime day(QDate(2024, 3, 15), QTime(0, 0));
    const struct {
        QVariant value;
        QDateTime when;
    } dates[] = {
        {QVariant(), QDateTime()},
        {u""_s, QDateTime()},
        {u"2024-03-15"_s, day},
        {QDate(2024, 3, 15), day},
        {QDateTime(QDate(2024, 3, 15), QTime(10, 30)),
         QDateTime(QDate(2024, 3, 15), QTime(10, 30))},
    };
    for (const auto &c : dates)
        EXPECT_EQ(DataNproc(c.value, "PDATA"), c.when) << c.value.toString().toStdString();

    EXPECT_TRUE(TextoNproc(QVariant()).isNull());
    EXPECT_FALSE(TextoNproc(u""_s).isNull());
    EXPECT_EQ(TextoNproc(1), u"1"_s);
}

} // namespace
