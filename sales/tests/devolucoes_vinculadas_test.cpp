#include "sales/devolucoes_vinculadas.h"

#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/db_error.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/transaction.h"
#include "framework/testing/test_database.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::sales;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// Customer 9 of company 1, branch 1, keying order 10. Credits 500 (−30,00) and 501 (−20,00)
// are free: the links of title 500 in company 2 and of 501 in branch 2 are other credits.
// Not offered: 502 linked to order 77, 503 paid, 504 with an amount paid, 505 positive, 506
// not a 'PD' title, 507 another customer's, 508 of branch 2.
struct ReturnsDb {
    TestDatabase t{
        {app::registerAppSchema, receivables::registerReceivablesSchema, registerSalesSchema}};

    ReturnsDb()
    {
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        const struct {
            int company, branch, title;
            const char *type;
            int customer;
            double amount;
            bool paidDate, paidAmount;
        } credits[] = {
            {1, 1, 500, "PD", 9, -30.00, false, false}, {1, 1, 501, "PD", 9, -20.00, false, false},
            {1, 1, 502, "PD", 9, -15.00, false, false}, {1, 1, 503, "PD", 9, -5.00, true, false},
            {1, 1, 504, "PD", 9, -5.00, false, true},   {1, 1, 505, "PD", 9, 5.00, false, false},
            {1, 1, 506, "NF", 9, -5.00, false, false},  {1, 1, 507, "PD", 8, -5.00, false, false},
            {1, 2, 508, "PD", 9, -5.00, false, false},  {2, 1, 500, "PD", 9, -99.00, false, false},
        };
        db::Database &db = t.db();
        for (const auto &c : credits) {
            const QString type = QString::fromLatin1(c.type);
            db.exec(u"INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, COD_CLI, DATA)"
                    " VALUES (?, ?, ?, ?, '1', ?, ?)"_s,
                    {c.company, c.branch, c.title, type, c.customer,
                     QDateTime(QDate(2026, 12, 1), QTime())});
            db.exec(u"INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA,"
                    " VR_PAR, DT_PAGTO, VR_PAGO) VALUES (?, ?, ?, ?, '1', 1, ?, ?, ?)"_s,
                    {c.company, c.branch, c.title, type, c.amount,
                     c.paidDate ? QVariant(QDateTime(QDate(2026, 12, 5), QTime())) : QVariant(),
                     c.paidAmount ? QVariant(5.0) : QVariant()});
        }
        db.exec(u"INSERT INTO PV_PED_DESCTO (COD_EMP, COD_FIL, COD_PED_DEV, COD_PED) VALUES"
                " (1, 1, 502, 77), (2, 1, 500, 88), (1, 2, 501, 89)"_s);
    }
    ~ReturnsDb() { db::TRyApplicationContext::ResetForTesting(); }

    // The dialog's table for order 10, ticked as listed ('S'/'N' by title); returns the total.
    double load(db::Database &db, db::Dataset &table, QList<int> *titles = nullptr)
    {
        db::Dataset query(db);
        ConsultaDevolucoesVinculaveis(query, 1, 1, 9, 10);
        double total = 0;
        CarregaDevolucoesVinculaveis(table, query, total);
        if (titles)
            for (table.First(); !table.Eof(); table.Next())
                *titles << table.FieldByName(u"TITULO"_s).AsInteger();
        return total;
    }
    void tick(db::Dataset &table, const char *flag)
    {
        for (table.First(); !table.Eof(); table.Next()) {
            table.Edit();
            table.FieldByName(u"Vincula"_s).SetValue(QString::fromLatin1(flag));
            table.Post();
        }
    }
    QList<int> links(int order)
    {
        QList<int> titles;
        QSqlQuery q = t.db().exec(u"SELECT COD_PED_DEV FROM PV_PED_DESCTO WHERE COD_EMP = 1 AND"
                                  " COD_FIL = 1 AND COD_PED = ? ORDER BY COD_PED_DEV"_s,
                                  {order});
        while (q.next())
            titles << q.value(0).toInt();
        return titles;
    }
};

TEST(DevolucoesVinculadas, OfferTickSaveAndReload)
{
    ReturnsDb f;
    db::Database &db = f.t.db();
    db::Dataset table(&db, db::Dataset::Kind::Client);
    QList<int> titles;
    EXPECT_DOUBLE_EQ(f.load(db, table, &titles), 0);
    EXPECT_EQ(titles, (QList<int>{500, 501}));

    f.tick(table, "S");
    db::Dataset links(db);
    EXPECT_DOUBLE_EQ(GravaDevolucoesVinculadasPedido(10, table, links), -50.00);
    EXPECT_EQ(f.links(10), (QList<int>{500, 501}));

    // Offered again to the same order, ticked; the total adds to what it is given.
    titles.clear();
    db::Dataset query(db);
    ConsultaDevolucoesVinculaveis(query, 1, 1, 9, 10);
    double total = 0;
    CarregaDevolucoesVinculaveis(table, query, total);
    EXPECT_DOUBLE_EQ(total, -50.00);
    query.First();
    CarregaDevolucoesVinculaveis(table, query, total);
    EXPECT_DOUBLE_EQ(total, -100.00);
    EXPECT_EQ(table.RecordCount(), 2);
    // Another order of the customer is offered neither.
    ConsultaDevolucoesVinculaveis(query, 1, 1, 9, 11);
    EXPECT_EQ(query.RecordCount(), 0);

    // Rewritten in the caller's transaction: rolled back there, the links stay.
    f.tick(table, "N");
    {
        db::Transaction tx(db);
        EXPECT_DOUBLE_EQ(GravaDevolucoesVinculadasPedido(10, table, links), 0);
        EXPECT_TRUE(f.links(10).isEmpty());
        tx.rollback();
    }
    EXPECT_EQ(f.links(10), (QList<int>{500, 501}));
    EXPECT_DOUBLE_EQ(GravaDevolucoesVinculadasPedido(10, table, links), 0);
    EXPECT_TRUE(f.links(10).isEmpty());
    // The other companies' and branches' links and order 77's are untouched.
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM PV_PED_DESCTO"_s).toInt(), 3);

    // No credit rows at all: nothing changes.
    f.tick(table, "S");
    EXPECT_DOUBLE_EQ(GravaDevolucoesVinculadasPedido(10, table, links), -50.00);
    table.EmptyDataSet();
    EXPECT_DOUBLE_EQ(GravaDevolucoesVinculadasPedido(10, table, links), 0);
    EXPECT_EQ(f.links(10), (QList<int>{500, 501}));
}

// Two workstations offered the same free credit: the second to save is refused by the link's
// key and its transaction rolls back whole.
TEST(DevolucoesVinculadas, OneCreditOneOrderAcrossConnections)
{
    ReturnsDb f;
    std::unique_ptr<db::Database> other = f.t.openAnother(u"segunda"_s);
    db::Dataset first(&f.t.db(), db::Dataset::Kind::Client);
    db::Dataset second(other.get(), db::Dataset::Kind::Client);
    f.load(f.t.db(), first);
    f.load(*other, second);
    f.tick(first, "S");
    f.tick(second, "S");

    db::Dataset firstLinks(f.t.db());
    EXPECT_DOUBLE_EQ(GravaDevolucoesVinculadasPedido(10, first, firstLinks), -50.00);
    db::Dataset secondLinks(*other);
    {
        db::Transaction tx(*other);
        EXPECT_THROW(GravaDevolucoesVinculadasPedido(11, second, secondLinks), db::DbError);
    }
    EXPECT_EQ(f.links(10), (QList<int>{500, 501}));
    EXPECT_TRUE(f.links(11).isEmpty());
}

} // namespace
