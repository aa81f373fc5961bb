/*
 * Checks what a sales order posts to the seller's allowance extract and how its discount is booked
 * as a payable. Each test builds a Fixture with order 50, its items, the event codes and a fixed
 * clock, runs the routines inside a transaction and reads the resulting rows back. The sale
 * routine posts price differences per item, and the deduction routine posts one percentage entry
 * for the whole order. The discount routine instead receives the order and the parameters as open
 * datasets, so those must be opened after the rows they read are in place.
 */
#include "payables/despesa_pedido.h"

#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/dataset.h"
#include "framework/db/transaction.h"
#include "framework/testing/test_database.h"
#include "payables/payables_schema.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// The order columns the postings read.
const char kTables[] = R"(
CREATE TABLE PV_PEDIDO (
  COD_EMP INTEGER NOT NULL, COD_PED INTEGER NOT NULL, COD_DIV INTEGER, COD_VEND INTEGER,
  TIPO_MOVTO INTEGER, USUARIO VARCHAR(20), DATA TIMESTAMP, VR_PEDIDO NUMERIC(12,2),
  VR_DESC NUMERIC(12,2), SITUACAO CHAR(1),
  PRIMARY KEY (COD_EMP, COD_PED)
);
CREATE TABLE PV_PED_ITEM (
  COD_EMP INTEGER NOT NULL, COD_PED INTEGER NOT NULL, ITEM INTEGER NOT NULL,
  COD_PROD VARCHAR(25), QTD NUMERIC(12,3), VR_UNIT NUMERIC(12,2), VR_VENDA_ORIG NUMERIC(9,2),
  CANCELADO VARCHAR(1),
  PRIMARY KEY (COD_EMP, COD_PED, ITEM)
);
CREATE TABLE VD_VENDEDOR (
  COD_EMP INTEGER NOT NULL, COD_VEND INTEGER NOT NULL, PRIMARY KEY (COD_EMP, COD_VEND)
);
CREATE TABLE VD_VBPARAM (
  COD_EMP INTEGER NOT NULL, COD_EVTO_COMP_PEDVDA INTEGER, COD_EVTO_EST_COMP_PEDVDA INTEGER,
  COD_EVTO_COMP_DEVOL_PEDVDA INTEGER, COD_EVTO_EST_COMP_DEVOL_PEDVDA INTEGER,
  COD_EVTO_COMP_DED_TP_MOVTO INTEGER, COD_EVTO_EST_DED_TP_MOVTO INTEGER,
  COD_FECHTO_VBCOMERCIAL INTEGER, COD_REAB_FECHTO_VBCOMERCIAL INTEGER,
  DT_ULT_FECHTO_GLOBAL_VBCOMERCIAL DATE, VLRVENDA_VLRMINIMO CHAR(1), TIPO_COMP_VERBA INTEGER,
  VB_NEG_CONTAB_CTA_VB VARCHAR(1),
  PRIMARY KEY (COD_EMP)
);
)";

struct Fixture {
    // The second argument adds the order and seller tables to those created by the registered
    // schemas.
    TestDatabase t{{app::registerAppSchema, payables::registerPayablesSchema},
                   QString::fromLatin1(kTables)};
    db::Database &db = t.db();

    Fixture()
    {
        // The clock stands at 2 April while the order is dated 1 March, so the March dates
        // expected below prove that postings use the order's date and not the current one.
        db.setFixedClock(QDateTime(QDate(2026, 4, 2), QTime(15, 45)));
        // Sale credits under event 1, debits under 2; the deduction's debit under 3.
        db.exec(u"INSERT INTO VD_VBEVENTO VALUES (1, 1, 'ACIMA', 'E', 'H'), (1, 2, 'ABAIXO', 'S',"
                " 'H'), (1, 3, 'DEDUCAO', 'S', 'H'), (1, 4, 'ESTORNO DEDUCAO', 'E', 'H')"_s);
        db.exec(u"INSERT INTO VD_VBPARAM (COD_EMP, COD_EVTO_COMP_PEDVDA, COD_EVTO_EST_COMP_PEDVDA,"
                " COD_EVTO_COMP_DED_TP_MOVTO, COD_EVTO_EST_DED_TP_MOVTO, TIPO_COMP_VERBA)"
                " VALUES (1, 1, 2, 3, 4, 0)"_s);
        db.exec(u"INSERT INTO VD_VENDEDOR VALUES (1, 7)"_s);
        // The deduction cases depend on these values: branch 2, movement type 3 and seller 7
        // select the rule, and 200 is the amount the percentage applies to. The 12.5 is the
        // discount that becomes a payable.
        db.exec(u"INSERT INTO PV_PEDIDO VALUES (1, 50, 2, 7, 3, 'ANA', ?, 200, 12.5, 'F')"_s,
                {QDateTime(QDate(2026, 3, 1), QTime(10, 0))});
        // 3 × (11 − 10) above the list; 2 × (9,50 − 10) below it; a cancelled item and one
        // without list price post nothing.
        db.exec(u"INSERT INTO PV_PED_ITEM VALUES (1, 50, 1, '101', 3, 11, 10, 'N'),"
                " (1, 50, 2, '102', 2, 9.5, 10, NULL), (1, 50, 3, '103', 5, 20, 10, 'S'),"
                " (1, 50, 4, '104', 1, 20, NULL, 'N')"_s);
    }

    // Runs a routine for company 1 and branch 2 in a transaction of its own. If the routine
    // raises, commit is not reached and the exception passes on to the caller.
    void call(void (*routine)(db::Database &, int, int, int), int order = 50)
    {
        db::Transaction tx(db);
        routine(db, 1, 2, order);
        tx.commit();
    }

    // "TIPO VALOR EVENTO ITEM PRODUTO VENDEDOR DATA" of the order's entries, in posting order.
    QStringList extrato()
    {
        QSqlQuery q = db.exec(u"SELECT TIPO, VLR_MOVTO, COD_EVTO, ITEM, COD_PROD, COD_VEND, DATA"
                              " FROM VD_VBEXTRATO WHERE COD_EMP = 1 AND COD_PEDVDA = 50"
                              " ORDER BY SEQ"_s);
        QStringList out;
        // A dash stands for a null item or product, which is how the entry for the whole order
        // differs from those of single items. Amounts are rounded to two places first, so the text
        // does not depend on how the database returns decimals.
        while (q.next())
            out << u"%1 %2 %3 %4 %5 %6 %7"_s.arg(q.value(0).toString().trimmed())
                       .arg(ArredondaValor(q.value(1).toDouble(), 2), 0, 'f', 2)
                       .arg(q.value(2).toInt())
                       .arg(q.value(3).isNull() ? u"-"_s : q.value(3).toString())
                       .arg(q.value(4).isNull() ? u"-"_s : q.value(4).toString())
                       .arg(q.value(5).toInt())
                       .arg(db::toDate(q.value(6)).toString(Qt::ISODate));
        return out;
    }
};

TEST(VerbaPedido, PostingTwiceReplacesTheOrdersEntries)
{
    Fixture f;
    // The rule matches order 50 by branch, type and seller; 2.5 percent of its 200 gives the 5.00
    // debit expected below.
    f.db.exec(u"INSERT INTO VD_PARAM_VERBAXTPMOVTO (COD_EMP, COD_VERBAXTPMOVTO, COD_DIV,"
              " COD_TIPO_OP, COD_VEND, PERC_DEDUCAO, ATIVO) VALUES (1, 1, 2, 3, 7, 2.5, 'S')"_s);
    const QStringList expected{u"E 3.00 1 1 101 7 2026-03-01"_s,
                               u"S -1.00 2 2 102 7 2026-03-01"_s, u"S -5.00 3 - - 7 2026-03-01"_s};
    // The second round must give the same three entries. If the routines added to earlier postings
    // instead of replacing them, six would show. The call order matters as well, because the
    // extract is compared in SEQ order, with the item entries ahead of the deduction.
    for (int round = 0; round < 2; ++round) {
        f.call(&payables::SP_ERP_INCVBEXTRATO_PEDVDA);
        f.call(&payables::SP_ERP_EXCVBEXTRATO_DEDTPMOVPEDVDA);
        EXPECT_EQ(f.extrato(), expected) << "round " << round;
    }
    // A cancelled order clears what it posted.
    f.db.exec(u"UPDATE PV_PEDIDO SET SITUACAO = 'C'"_s);
    f.call(&payables::SP_ERP_INCVBEXTRATO_PEDVDA);
    f.call(&payables::SP_ERP_EXCVBEXTRATO_DEDTPMOVPEDVDA);
    EXPECT_TRUE(f.extrato().isEmpty());
}

// One rule row and whether it should lead to a deduction. The row is pasted into the INSERT as SQL
// text, so its values must follow that statement's column order.
struct DeducaoCase {
    const char *name;
    const char *row; // the VD_PARAM_VERBAXTPMOVTO values, or nullptr for none
    bool posts;
};

class DeducaoTipoMovto : public ::testing::TestWithParam<DeducaoCase> {};

TEST_P(DeducaoTipoMovto, OnlyAnActiveRowOfTheBranchTypeAndSellerDeducts)
{
    const DeducaoCase &c = GetParam();
    Fixture f;
    if (c.row)
        f.db.exec(u"INSERT INTO VD_PARAM_VERBAXTPMOVTO (COD_EMP, COD_VERBAXTPMOVTO, COD_DIV,"
                  " COD_TIPO_OP, COD_VEND, PERC_DEDUCAO, ATIVO) VALUES (%1)"_s.arg(
                      QString::fromLatin1(c.row)));
    // Runs without the sale routine before it, so any entry in the extract can only be the
    // deduction.
    f.call(&payables::SP_ERP_EXCVBEXTRATO_DEDTPMOVPEDVDA);
    EXPECT_EQ(f.extrato().size(), c.posts ? 1 : 0) << c.name;
}

// The first row fits order 50 exactly. Each later row alters a single value of it, so a failure
// points to the one condition that was not applied. The zero percent row does match the order but
// must still post nothing.
INSTANTIATE_TEST_SUITE_P(
    Casos, DeducaoTipoMovto,
    ::testing::Values(DeducaoCase{"active", "1, 1, 2, 3, 7, 2.5, 'S'", true},
                      DeducaoCase{"inactive", "1, 1, 2, 3, 7, 2.5, 'N'", false},
                      DeducaoCase{"other branch", "1, 1, 9, 3, 7, 2.5, 'S'", false},
                      DeducaoCase{"other type", "1, 1, 2, 4, 7, 2.5, 'S'", false},
                      DeducaoCase{"other seller", "1, 1, 2, 3, 8, 2.5, 'S'", false},
                      DeducaoCase{"zero percent", "1, 1, 2, 3, 7, 0, 'S'", false},
                      DeducaoCase{"no row", nullptr, false}));

TEST(VerbaPedido, AMissingOrderRaises)
{
    Fixture f;
    // Both routines share one signature, which lets the same check run over a table of function
    // pointers.
    const struct {
        const char *name;
        void (*routine)(db::Database &, int, int, int);
    } routines[] = {
        {"SP_ERP_INCVBEXTRATO_PEDVDA", &payables::SP_ERP_INCVBEXTRATO_PEDVDA},
        {"SP_ERP_EXCVBEXTRATO_DEDTPMOVPEDVDA", &payables::SP_ERP_EXCVBEXTRATO_DEDTPMOVPEDVDA}};
    for (const auto &[name, routine] : routines) {
        try {
            f.call(routine, 51);
            // Reached only if nothing was raised. ADD_FAILURE does not stop the test, so the other
            // routine is still tried.
            ADD_FAILURE() << name;
        } catch (const Error &e) {
            EXPECT_EQ(e.message(), u"Pedido de venda 51 não encontrado."_s);
        }
    }
}

TEST(VerbaPedido, TwoConnectionsNeverShareASequence)
{
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers";
    Fixture f;
    // One item sold at 12 against a list price of 10 gives order 60 exactly one entry.
    f.db.exec(u"INSERT INTO PV_PEDIDO VALUES (1, 60, 2, 7, 3, 'BIA', ?, 100, 0, 'F')"_s,
              {QDateTime(QDate(2026, 3, 2), QTime(9, 0))});
    f.db.exec(u"INSERT INTO PV_PED_ITEM VALUES (1, 60, 1, '101', 1, 12, 10, 'N')"_s);
    auto other = f.t.openAnother();
    // The second connection's transaction is open before the first posts and commits.
    db::Transaction otherTx(*other);
    f.call(&payables::SP_ERP_INCVBEXTRATO_PEDVDA);
    // Called directly because the fixture's helper would use the first connection and open a
    // transaction there.
    payables::SP_ERP_INCVBEXTRATO_PEDVDA(*other, 1, 2, 60);
    otherTx.commit();
    // Order 50 posts two entries and order 60 one. A number used by both would bring the distinct
    // count down to 2.
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(DISTINCT SEQ) FROM VD_VBEXTRATO"_s).toInt(), 3);
}

TEST(DespesaDescontoOrcamento, BooksTheDiscountAsAPayable)
{
    Fixture f;
    // Supplier 900 from DESPESAS_EXTRAS is the one the title and its instalment are expected to
    // carry.
    f.db.exec(u"INSERT INTO TPARAMETROS (COD_EMP, DESPESAS_EXTRAS) VALUES (1, 900)"_s);
    db::Dataset pedido(f.db);
    pedido.setSql(u"SELECT * FROM PV_PEDIDO"_s);
    pedido.Open();
    db::Dataset parametros(f.db);
    parametros.setSql(u"SELECT * FROM TPARAMETROS"_s);
    parametros.Open();
    {
        // The title and the instalment are written in one transaction held by the caller, so they
        // are committed together.
        db::Transaction tx(f.db);
        payables::GeraDespesaDescontoOrcamento(f.db, pedido, parametros);
        tx.commit();
    }
    QSqlQuery q = f.db.exec(u"SELECT COD_FORN, TITULO, TIPO_TITULO, COD_DIV, DT_EMISSAO, VR_TOTAL,"
                            " SITUACAO, FLAG, OBS, USUARIO_INC FROM CP_TITULOS"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 900);
    // The order number doubles as the title number, with type PV.
    EXPECT_EQ(q.value(1).toInt(), 50);
    EXPECT_EQ(q.value(2).toString().trimmed(), u"PV"_s);
    EXPECT_EQ(q.value(3).toInt(), 2);
    EXPECT_EQ(db::toDate(q.value(4)), QDate(2026, 3, 1));
    // 12.5 has an exact binary form, so comparing the rounded value for equality is sound.
    EXPECT_EQ(ArredondaValor(q.value(5).toDouble(), 2), 12.5);
    EXPECT_EQ(q.value(6).toString().trimmed(), u"F"_s);
    EXPECT_EQ(q.value(7).toString().trimmed(), u"D"_s);
    EXPECT_EQ(q.value(8).toString(), u"DESCONTO EM ORÇAMENTO"_s);
    EXPECT_EQ(q.value(9).toString(), u"ANA"_s);
    // Exactly one title is expected, and the matching check at the end asks the same of the
    // instalments.
    EXPECT_FALSE(q.next());
    QSqlQuery p = f.db.exec(u"SELECT COD_FORN, COD_TITULO, TIPO, PARCELA, VR_PARCELA, DT_VENCTO,"
                            " DT_PAGTO, DT_VENCTO_ORIG FROM CP_PARCELAS"_s);
    ASSERT_TRUE(p.next());
    EXPECT_EQ(p.value(0).toInt(), 900);
    EXPECT_EQ(p.value(1).toInt(), 50);
    EXPECT_EQ(p.value(2).toString().trimmed(), u"PV"_s);
    // The single instalment is numbered 0, not 1.
    EXPECT_EQ(p.value(3).toInt(), 0);
    EXPECT_EQ(ArredondaValor(p.value(4).toDouble(), 2), 12.5);
    EXPECT_EQ(db::toDate(p.value(5)), QDate(2026, 3, 1));
    // Paid on the order's date: the discount is an expense already settled.
    EXPECT_EQ(db::toDate(p.value(6)), QDate(2026, 3, 1));
    EXPECT_EQ(db::toDate(p.value(7)), QDate(2026, 3, 1));
    EXPECT_FALSE(p.next());
}

TEST(DespesaDescontoOrcamento, NoDiscountWritesNothingAndNoSupplierRaises)
{
    Fixture f;
    db::Dataset pedido(f.db);
    pedido.setSql(u"SELECT * FROM PV_PEDIDO"_s);
    pedido.Open();
    db::Dataset parametros(f.db);
    parametros.setSql(u"SELECT * FROM TPARAMETROS"_s);
    parametros.Open();
    // Order 50 has a discount of 12.5, but this test sets no supplier for extra expenses, so the
    // booking is refused.
    EXPECT_THROW(payables::GeraDespesaDescontoOrcamento(f.db, pedido, parametros), Error);

    f.db.exec(u"UPDATE PV_PEDIDO SET VR_DESC = 0"_s);
    // Reopening makes the dataset read the order again, now with the discount at zero.
    pedido.Close();
    pedido.Open();
    // There is still no supplier, so getting through without an Error shows that a zero discount
    // ends the routine before the supplier is required.
    payables::GeraDespesaDescontoOrcamento(f.db, pedido, parametros);
    // Covers both calls: neither the refused booking nor the zero discount left a title.
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM CP_TITULOS"_s).toInt(), 0);
}

} // namespace
