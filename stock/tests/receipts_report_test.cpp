#include "stock/receipts_report.h"

#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/testing/test_database.h"
#include "inventory/inventory_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

QDateTime at(int day, int month, int hour = 0, int minute = 0)
{
    return QDateTime(QDate(2026, month, day), QTime(hour, minute));
}

struct Receipts {
    TestDatabase t{
        {app::registerAppSchema, stock::registerStockSchema, inventory::registerInventorySchema}};

    Receipts()
    {
        db::Database &db = t.db();
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, PESO_BRUTO) VALUES"
                " (1, 1, 'ARROZ TIPO 1', 'KG', 1.02), (1, 2, 'FEIJÃO CARIOCA', 'UN', 0.5),"
                " (1, 10, 'ÓLEO DE SOJA', 'CX', NULL), (2, 1, 'OUTRA EMPRESA', 'UN', 9)"_s);
        // Company 1, branch 1, supplier 10 unless said otherwise.
        movement(1, 1, 1, 10, u"F"_s, u"1102"_s, at(1, 3, 8), u"1"_s, 501);
        item(1, 1, 1, u"2"_s, 3, 4.5, 13.5);
        item(1, 1, 2, u"1"_s, 10, 5, 50);
        movement(1, 2, 1, 10, u"F"_s, u"2102"_s, at(31, 3, 23, 30), u"2"_s, 502);
        item(1, 2, 1, u"1"_s, 2.5, 6, 15);
        item(1, 2, 2, u"10"_s, 1, 80.12345, 80.12);
        item(1, 2, 3, u"0"_s, 1, 1, 1);                                   // no product
        movement(1, 10, 1, 10, u"F"_s, u"1102"_s, at(1, 3), u"1"_s, 510); // first instant
        item(1, 10, 1, u"1"_s, 1, 4, 4);
        movement(1, 3, 1, 11, u"F"_s, u"1102"_s, at(2, 3), u"1"_s, 503);          // other supplier
        movement(1, 4, 2, 10, u"F"_s, u"1102"_s, at(2, 3), u"1"_s, 504);          // other branch
        movement(2, 1, 1, 10, u"F"_s, u"1102"_s, at(2, 3), u"1"_s, 505);          // other company
        movement(1, 6, 1, 10, u"F"_s, u"1102"_s, at(28, 2, 23, 59), u"1"_s, 506); // before
        movement(1, 7, 1, 10, u"F"_s, u"1102"_s, at(1, 4), u"1"_s, 507);          // after
        movement(1, 8, 1, 10, u"F"_s, u"5202"_s, at(2, 3), u"1"_s, 508);          // return to it
        movement(1, 9, 1, 10, u"C"_s, u"1202"_s, at(2, 3), u"1"_s, 509);          // customer 10
        for (int lanc : {3, 4, 6, 7, 8, 9})
            item(1, lanc, 1, u"2"_s, 99, 1, 99);
        item(2, 1, 1, u"1"_s, 99, 1, 99);
    }

    void movement(int company, int lanc, int branch, int partner, const QString &flag,
                  const QString &cfop, const QDateTime &date, const QString &kind, int doc)
    {
        t.db().exec(u"INSERT INTO CE_MOVIM (COD_EMP, LANC, COD_DIV, COD_FORN, FLAG, CFOP, DATA,"
                    " TIPO, DOC) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                    {company, lanc, branch, partner, flag, cfop, date, kind, doc});
    }
    void item(int company, int lanc, int item, const QString &product, double quantity,
              double unitPrice, double total)
    {
        t.db().exec(u"INSERT INTO CE_MOVIM_ITEM (COD_EMP, LANC, ITEM, PRODUTO, QTD, VRUNIT,"
                    " VR_TOTAL, COD_FIL_EST_FISICO) VALUES (?, ?, ?, ?, ?, ?, ?, 1)"_s,
                    {company, lanc, item, product, quantity, unitPrice, total});
    }

    db::RowSet run(const QDate &first, const QDate &last, int branch = 1, int supplier = 10)
    {
        return stock::SP_ERP_CONS_RECBTO_POR_FORNEC(t.db(), {.PCOD_EMP = 1,
                                                             .PCOD_DIV = branch,
                                                             .PDT_INI = first,
                                                             .PDT_FIM = last,
                                                             .PCOD_FORN = supplier});
    }
};

// "LANC/COD_PROD" of each row, in order.
QStringList keys(const db::RowSet &rows)
{
    QStringList out;
    for (qsizetype r = 0; r < rows.size(); ++r)
        out << rows.value(r, u"LANC"_s).toString() + u'/' + rows.value(r, u"COD_PROD"_s).toString();
    return out;
}

} // namespace

TEST(ReceiptsReport, ListsTheSuppliersReceiptsOfTheBranchInThePeriodByProductDateAndEntry)
{
    Receipts f;
    const db::RowSet rows = f.run(QDate(2026, 3, 1), QDate(2026, 3, 31));
    EXPECT_EQ(rows.columns, (QStringList{u"DESCRICAO"_s, u"COD_PROD"_s, u"UNID"_s, u"DATA"_s,
                                         u"LANC"_s, u"TIPO"_s, u"DOC"_s, u"QTD"_s, u"VRUNIT"_s,
                                         u"VR_TOTAL"_s, u"PESO_BRUTO"_s}));
    // Product 10 after product 2; on 1 March the midnight entry before the 8 o'clock one.
    EXPECT_EQ(keys(rows), (QStringList{u"10/1"_s, u"1/1"_s, u"2/1"_s, u"1/2"_s, u"2/10"_s}));

    EXPECT_EQ(rows.value(1, u"DESCRICAO"_s).toString(), u"ARROZ TIPO 1"_s);
    EXPECT_EQ(rows.value(1, u"UNID"_s).toString(), u"KG"_s);
    EXPECT_EQ(rows.value(1, u"DATA"_s).toDateTime(), at(1, 3, 8));
    EXPECT_EQ(rows.value(1, u"TIPO"_s).toString(), u"NF"_s);
    EXPECT_EQ(rows.value(1, u"DOC"_s).toInt(), 501);
    EXPECT_DOUBLE_EQ(rows.value(1, u"QTD"_s).toDouble(), 10.0);
    EXPECT_DOUBLE_EQ(rows.value(1, u"VRUNIT"_s).toDouble(), 5.0);
    EXPECT_DOUBLE_EQ(rows.value(1, u"VR_TOTAL"_s).toDouble(), 50.0);
    EXPECT_DOUBLE_EQ(rows.value(1, u"PESO_BRUTO"_s).toDouble(), 10.2);

    EXPECT_EQ(rows.value(2, u"TIPO"_s).toString(), u"PD"_s);
    EXPECT_DOUBLE_EQ(rows.value(2, u"PESO_BRUTO"_s).toDouble(), 2.55);
    EXPECT_DOUBLE_EQ(rows.value(4, u"VRUNIT"_s).toDouble(), 80.12345);
    EXPECT_EQ(rows.value(4, u"DESCRICAO"_s).toString(), u"ÓLEO DE SOJA"_s);
    // A product without a gross weight weighs nothing.
    EXPECT_DOUBLE_EQ(rows.value(4, u"PESO_BRUTO"_s).toDouble(), 0.0);
}

TEST(ReceiptsReport, PeriodBoundsAreWholeDays)
{
    const struct {
        QDate first, last;
        QStringList expected;
    } cases[] = {
        // Equal dates: the whole day, up to 23:30.
        {QDate(2026, 3, 31), QDate(2026, 3, 31), {u"2/1"_s, u"2/10"_s}},
        {QDate(2026, 3, 1), QDate(2026, 3, 1), {u"10/1"_s, u"1/1"_s, u"1/2"_s}},
        // The entries a minute before and right after March, which the month leaves out.
        {QDate(2026, 2, 28), QDate(2026, 2, 28), {u"6/2"_s}},
        {QDate(2026, 4, 1), QDate(2026, 4, 30), {u"7/2"_s}},
    };
    Receipts f;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.first.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(keys(f.run(c.first, c.last)), c.expected);
    }
}

TEST(ReceiptsReport, OtherSupplierBranchOrCompanyAndReturnsAreLeftOut)
{
    Receipts f;
    EXPECT_EQ(keys(f.run(QDate(2026, 3, 2), QDate(2026, 3, 2), 1, 11)), QStringList{u"3/2"_s});
    EXPECT_EQ(keys(f.run(QDate(2026, 3, 2), QDate(2026, 3, 2), 2, 10)), QStringList{u"4/2"_s});
    // Company 2's entry, the return to the supplier and the customer's entry, all on 2 March.
    EXPECT_TRUE(f.run(QDate(2026, 3, 2), QDate(2026, 3, 2)).isEmpty());
}

TEST(ReceiptsReport, AnInvalidDateOrAMissingCodeIsRefused)
{
    Receipts f;
    try {
        f.run(QDate(), QDate(2026, 3, 31));
        FAIL() << "no error";
    } catch (const Error &e) {
        EXPECT_EQ(e.message(), u"Data inválida em @PDT_INI: \"\"."_s);
    }
    try {
        stock::SP_ERP_CONS_RECBTO_POR_FORNEC(
            f.t.db(), {.PCOD_EMP = 1, .PCOD_DIV = 1, .PDT_INI = QDate(2026, 3, 1),
                       .PDT_FIM = QDate(2026, 3, 31)});
        FAIL() << "no error";
    } catch (const Error &e) {
        EXPECT_EQ(e.message(), u"Informe o fornecedor."_s);
    }
}
