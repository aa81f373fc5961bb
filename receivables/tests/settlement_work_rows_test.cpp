/*
 * Drives the in-memory work rows of a settlement through their life: a row is appended, given a
 * settlement kind, posted and then checked before settling. Posting derives the paid value from
 * document, interest, discount and balance, while DefineTipoLiq fills or clears the fields that
 * carry a balance to a new instalment. The constructor's flag decides whether that carrying rule
 * applies, so tests pass true or false on purpose. Title 500 exists in companies 1 and 9 with
 * different instalments, which exposes a lookup that ignores the company.
 */
#include "receivables/settlement_work_rows.h"

#include "framework/app/app_schema.h"
#include "framework/core/rounding.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "receivables/receivables_schema.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

// Customers get a minimal table of their own here because the fixture registers only the app and
// receivables schemas.
const char kTables[] = R"(
CREATE TABLE TCLIENTES (
  COD_EMP INTEGER NOT NULL, COD_CLI INTEGER NOT NULL, NOME_FANTASIA VARCHAR(50),
  RAZAO_SOCIAL VARCHAR(100), PRIMARY KEY (COD_EMP, COD_CLI)
);
)";

// Title 500 "DUPL" (a 4-character type) of company 1, branch 2, with instalments 1 to 3; the
// same number of company 9 has instalment 7.
struct Fixture {
    TestDatabase t{{app::registerAppSchema, receivables::registerReceivablesSchema},
                   QString::fromLatin1(kTables)};

    Fixture()
    {
        // The dates bind in row order: instalments 1, 2 and 3 of company 1 fall due on 10 May, 10
        // June and 10 July, and company 9's instalment 7 on 10 August. The expected due dates and
        // last instalments below rest on these rows.
        t.db().exec(u"INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA,"
                    " DT_VECTO, VR_PAR) VALUES (1, 2, 500, 'DUPL', '1', 1, ?, 100),"
                    " (1, 2, 500, 'DUPL', '1', 2, ?, 100), (1, 2, 500, 'DUPL', '1', 3, ?, 100),"
                    " (9, 2, 500, 'DUPL', '1', 7, ?, 100)"_s,
                    {QDateTime(QDate(2026, 5, 10), QTime(0, 0)),
                     QDateTime(QDate(2026, 6, 10), QTime(0, 0)),
                     QDateTime(QDate(2026, 7, 10), QTime(0, 0)),
                     QDateTime(QDate(2026, 8, 10), QTime(0, 0))});
        // There is no column list, so the values depend on the column order in kTables. Customer 5
        // exists in both companies under different names.
        t.db().exec(u"INSERT INTO TCLIENTES VALUES (1, 5, 'LOJA', 'LOJA LTDA'),"
                    " (9, 5, 'OUTRA', 'OUTRA EMPRESA SA')"_s);
    }

    // Adds instalment 2 of the title as a row being inserted.
    static void row(receivables::SettlementWorkRows &rows, double document, double interest,
                    double discount)
    {
        db::Dataset &d = rows.cds_TabTemp;
        // The row is left unposted so that each test can still set the kind, balance or due date;
        // the caller must Post it.
        d.Append();
        d.FieldByName(u"Seq"_s).SetValue(d.RecordCount() + 1);
        d.FieldByName(u"Cod_Emp"_s).SetValue(1);
        d.FieldByName(u"Cod_Fil"_s).SetValue(2);
        d.FieldByName(u"Titulo"_s).SetValue(500);
        d.FieldByName(u"Tipo"_s).SetValue(u"DUPL"_s);
        d.FieldByName(u"SERIE"_s).SetValue(u"1"_s);
        d.FieldByName(u"Parcela"_s).SetValue(2);
        d.FieldByName(u"ValorDocto"_s).SetValue(document);
        d.FieldByName(u"Juros"_s).SetValue(interest);
        d.FieldByName(u"Desconto"_s).SetValue(discount);
        d.FieldByName(u"CodCli"_s).SetValue(5);
    }
};

double value(db::Dataset &d, const char *field)
{
    return d.FieldByName(QString::fromLatin1(field)).AsFloat();
}

// A null balance means the field is left blank, which is a different input from a balance of 0.
// The paid member is the value expected after Post.
struct PostCase {
    const char *name;
    QString tipoLiq;
    double document, interest, discount;
    QVariant balance;
    double paid;
};

class WorkRowPostTest : public ::testing::TestWithParam<PostCase> {};

TEST_P(WorkRowPostTest, PostingSetsThePaidValue)
{
    const PostCase &c = GetParam();
    Fixture f;
    // With the flag false, the balance and due date are the test's own and DefineTipoLiq plays no
    // part, which isolates the posting rule.
    receivables::SettlementWorkRows rows(f.t.db(), false);
    Fixture::row(rows, c.document, c.interest, c.discount);
    db::Dataset &d = rows.cds_TabTemp;
    d.FieldByName(u"TIPOLIQ"_s).SetValue(c.tipoLiq);
    d.FieldByName(u"VR_SALDO"_s).SetValue(c.balance);
    d.FieldByName(u"DT_VENCTO_TRANSP"_s).SetValue(QDateTime(QDate(2026, 6, 10), QTime(0, 0)));
    d.FieldByName(u"ValorPago"_s).SetValue(1); // whatever the caller wrote is replaced
    d.Post();
    EXPECT_DOUBLE_EQ(value(d, "ValorPago"), c.paid) << c.name;
    // Posting a total settlement drops the due date of the carried balance; the other kinds, the
    // blank one included, keep it.
    EXPECT_EQ(d.FieldByName(u"DT_VENCTO_TRANSP"_s).IsNull(), c.tipoLiq == u"LIQ.TOT"_s) << c.name;
}

// Paid is document + interest - discount - balance, with a blank balance counting as nothing. All
// but LIQ.TOT round to cents: 100 + 1.005 stays 101.005 as a total but becomes 101.01 as a
// partial, and 100 + 2.345 - 1 = 101.345 becomes 101.35.
INSTANTIATE_TEST_SUITE_P(
    Casos, WorkRowPostTest,
    ::testing::Values(
        // A total settlement keeps its third place until VR_PAGO is written.
        PostCase{"total", u"LIQ.TOT"_s, 100, 1.005, 0, QVariant(), 101.005},
        PostCase{"partial, balance 0", u"LIQ.PAR+"_s, 100, 1.005, 0, 0.0, 101.01},
        PostCase{"partial, balance", u"LIQ.PAR-"_s, 100, 0, 0, 40.0, 60},
        PostCase{"no kind, no balance", QString(), 100, 2.345, 1, QVariant(), 101.35}));

// Only the title settlement window's rows carry a balance to a new instalment when the kind
// changes; going back to a total settlement clears it.
TEST(SettlementWorkRows, TheTipoLiqRuleCarriesTheBalanceToANewInstalment)
{
    Fixture f;
    receivables::SettlementWorkRows rows(f.t.db(), true);
    Fixture::row(rows, 100, 1.005, 0.5);
    db::Dataset &d = rows.cds_TabTemp;
    rows.DefineTipoLiq(u"LIQ.TOT"_s);
    d.Post();
    EXPECT_DOUBLE_EQ(value(d, "ValorPago"), 100.505);

    // The posted row must be back in edit mode before its paid value and kind can change.
    d.Edit();
    d.FieldByName(u"ValorPago"_s).SetValue(60.004);
    rows.DefineTipoLiq(u"LIQ.PAR-"_s);
    EXPECT_EQ(d.FieldByName(u"PARC_TRANSP"_s).AsInteger(), 4); // after the title's last (3)
    // The new instalment takes over the due date of the one being settled, instalment 2, not that
    // of the title's last.
    EXPECT_EQ(d.FieldByName(u"DT_VENCTO_TRANSP"_s).AsDate(), QDate(2026, 6, 10));
    EXPECT_DOUBLE_EQ(value(d, "Juros"), 0);
    EXPECT_DOUBLE_EQ(value(d, "Desconto"), 0);
    // Interest and discount are zeroed, so the balance is the document less the paid value typed
    // in: 100 - 60.004 = 39.996. It keeps its third place, while the paid value is rounded to
    // 60.00.
    EXPECT_DOUBLE_EQ(value(d, "VR_SALDO"), 39.996);
    EXPECT_DOUBLE_EQ(value(d, "ValorPago"), 60.0);
    d.Post();
    EXPECT_TRUE(receivables::ValidaTipoLiquidacao(d));

    // Paid above the document: a negative balance, the paid value kept.
    d.Edit();
    // The row still carries the previous balance of 39.996; the rule replaces it with 100 - 120 =
    // -20.
    d.FieldByName(u"ValorPago"_s).SetValue(120);
    rows.DefineTipoLiq(u"LIQ.PAR+"_s);
    EXPECT_DOUBLE_EQ(value(d, "VR_SALDO"), -20);
    EXPECT_DOUBLE_EQ(value(d, "ValorPago"), 120);

    // This runs in the same edit, before any Post, so the rule itself clears the three fields
    // rather than the posting.
    rows.DefineTipoLiq(u"LIQ.TOT"_s);
    EXPECT_TRUE(d.FieldByName(u"VR_SALDO"_s).IsNull());
    EXPECT_TRUE(d.FieldByName(u"DT_VENCTO_TRANSP"_s).IsNull());
    EXPECT_TRUE(d.FieldByName(u"PARC_TRANSP"_s).IsNull());
}

TEST(SettlementWorkRows, WithoutTheRuleOrOutsideAnEditTheKindChangesAlone)
{
    Fixture f;
    receivables::SettlementWorkRows automatic(f.t.db(), false);
    Fixture::row(automatic, 100, 2, 1);
    automatic.DefineTipoLiq(u"LIQ.PAR-"_s);
    db::Dataset &d = automatic.cds_TabTemp;
    // The row is still being inserted here, so it is the false flag that keeps the rule from
    // acting.
    EXPECT_TRUE(d.FieldByName(u"PARC_TRANSP"_s).IsNull());
    EXPECT_DOUBLE_EQ(value(d, "Juros"), 2);
    EXPECT_DOUBLE_EQ(value(d, "Desconto"), 1);

    // Each window has rows of its own.
    receivables::SettlementWorkRows manual(f.t.db(), true);
    // Checked both before and after the other object's row is posted, so neither a pending nor a
    // stored row shows up here.
    EXPECT_EQ(manual.cds_TabTemp.RecordCount(), 0);
    d.Post();
    EXPECT_EQ(d.RecordCount(), 1);
    EXPECT_EQ(manual.cds_TabTemp.RecordCount(), 0);
}

// Types are four characters, as CR_TIPODOCTO; the customer is read in the row's company.
TEST(SettlementWorkRows, FourCharacterTypesAndTheCustomerOfTheRowsCompany)
{
    Fixture f;
    receivables::SettlementWorkRows rows(f.t.db(), true);
    Fixture::row(rows, 100, 0, 0);
    rows.DefineTipoLiq(u"LIQ.PAR+"_s);
    db::Dataset &d = rows.cds_TabTemp;
    d.Post();
    EXPECT_EQ(d.FieldByName(u"Tipo"_s).AsString(), u"DUPL"_s);
    // The 4 also depends on the full type: cut to fewer characters, it would match none of the
    // title's instalments and the last one, 3, would not be found.
    EXPECT_EQ(d.FieldByName(u"PARC_TRANSP"_s).AsInteger(), 4);
    EXPECT_EQ(d.FieldByName(u"Nome_Fantasia"_s).AsString(), u"LOJA"_s);
    EXPECT_EQ(d.FieldByName(u"Razao_Social"_s).AsString(), u"LOJA LTDA"_s);
    // Esvazia empties the same dataset, so the reference d taken earlier stays usable.
    rows.Esvazia();
    EXPECT_EQ(d.RecordCount(), 0);
}

// When dueDate is false, the due date of the balance stays blank. The message is compared in full
// with the box shown, so rewording one in the checked code means changing it here too.
struct ValidaCase {
    const char *name;
    QString tipoLiq;
    QVariant balance;
    bool dueDate;
    double interest;
    QString message; // empty: accepted
};

class ValidaTipoLiquidacaoTest : public ::testing::TestWithParam<ValidaCase> {};

TEST_P(ValidaTipoLiquidacaoTest, RowsBeforeASettlement)
{
    const ValidaCase &c = GetParam();
    Fixture f;
    receivables::SettlementWorkRows rows(f.t.db(), false);
    db::Dataset &d = rows.cds_TabTemp;
    // A sound total row first: the walk goes on to the row under test.
    Fixture::row(rows, 50, 0, 0);
    d.FieldByName(u"TIPOLIQ"_s).SetValue(u"LIQ.TOT"_s);
    d.Post();
    // The automatic settlement keeps interest on a partial row; the posting rule pays the rest.
    Fixture::row(rows, 100, c.interest, 0);
    d.FieldByName(u"TIPOLIQ"_s).SetValue(c.tipoLiq);
    d.FieldByName(u"VR_SALDO"_s).SetValue(c.balance);
    if (c.dueDate)
        d.FieldByName(u"DT_VENCTO_TRANSP"_s).SetValue(QDateTime(QDate(2026, 6, 1), QTime(0, 0)));
    d.Post();
    // Posting leaves the cursor on the second row; the check is started from the first so that it
    // has to pass a valid row.
    d.First();
    // Must exist before the check runs, since it captures the message boxes that the check opens.
    ScriptedMessages boxes;
    EXPECT_EQ(receivables::ValidaTipoLiquidacao(d), c.message.isEmpty()) << c.name;
    if (c.message.isEmpty()) {
        EXPECT_TRUE(boxes.empty()) << c.name;
    } else {
        // Asserted rather than expected, because last() below needs a box to read.
        ASSERT_EQ(boxes.count(), 1) << c.name;
        EXPECT_EQ(boxes.last().text, c.message) << c.name;
        EXPECT_EQ(boxes.last().icon, MessageIcon::Information);
        // A refusal leaves the cursor on the faulty row, the second, so the user can correct it.
        EXPECT_EQ(d.RecNo(), 2) << c.name;
    }
}

// Each refused row breaks a single rule, so the order of the checks is not pinned down. In the
// last case interest of 1 makes the posted paid value 100 + 1 - 40 = 61, while the document less
// the balance is 60.
INSTANTIATE_TEST_SUITE_P(
    Casos, ValidaTipoLiquidacaoTest,
    ::testing::Values(ValidaCase{"partial less", u"LIQ.PAR-"_s, 40.0, true, 0, QString()},
                      ValidaCase{"partial more", u"LIQ.PAR+"_s, -20.0, true, 0, QString()},
                      ValidaCase{"no due date", u"LIQ.PAR-"_s, 40.0, false, 0,
                                 u"Informe a Vecto do Saldo"_s},
                      ValidaCase{"more with a positive balance", u"LIQ.PAR+"_s, 20.0, true, 0,
                                 u"O valor do saldo não pode ser positivo ou está em branco"_s},
                      ValidaCase{"more without a balance", u"LIQ.PAR+"_s, QVariant(), true, 0,
                                 u"O valor do saldo não pode ser positivo ou está em branco"_s},
                      ValidaCase{"less with a negative balance", u"LIQ.PAR-"_s, -20.0, true, 0,
                                 u"O valor do saldo não pode ser negativo ou está em branco"_s},
                      ValidaCase{"a difference", u"LIQ.PAR-"_s, 40.0, true, 1,
                                 u"Existe diferença entre o Valor Recebido."_s}));

TEST(ObtemParcelas, LastInstalmentAndDueDateOfTheCompany)
{
    Fixture f;
    db::Database &db = f.t.db();
    // The branch comes before the series here, but last in ObtemVencimentoParcela, where the
    // instalment takes this position. Both are integers, so a mix-up compiles and reads the wrong
    // row.
    EXPECT_EQ(receivables::ObtemUltimaParcela(db, 1, 500, u"DUPL"_s, 2, u"1"_s), 3);
    EXPECT_EQ(receivables::ObtemUltimaParcela(db, 9, 500, u"DUPL"_s, 2, u"1"_s), 7);
    // A title without instalments gives 0, not an error.
    EXPECT_EQ(receivables::ObtemUltimaParcela(db, 1, 501, u"DUPL"_s, 2, u"1"_s), 0);
    EXPECT_EQ(receivables::ObtemVencimentoParcela(db, 1, 500, u"DUPL"_s, 3, u"1"_s, 2),
              QDate(2026, 7, 10));
    // Instalment 7 exists only in company 9, so company 1 must get an invalid date.
    EXPECT_FALSE(
        receivables::ObtemVencimentoParcela(db, 1, 500, u"DUPL"_s, 7, u"1"_s, 2).isValid());
}

} // namespace
