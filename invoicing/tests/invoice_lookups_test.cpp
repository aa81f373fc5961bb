/*
 * Checks three kinds of invoicing lookup: the gross-up of a value by its tax rates, the order
 * linked to an invoice, and the DIFAL model of a fiscal treatment. The gross-up is plain
 * arithmetic, while the others read a fixture database that each test prepares with its own rows.
 * The order tests share one set of invoices, first for the answers and then for the way the
 * recorded statements reach their tables.
 */
#include "invoicing/invoice_lookups.h"

#include "framework/db/database.h"
#include "framework/db/statement_recorder.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/statement_plans.h"
#include "invoicing/tests/support/fiscal_fixture.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace Qt::StringLiterals;
using tarvo::invoicing::testing::FiscalDatabase;
using F = tarvo::invoicing::testing::FiscalFixture;
using tarvo::testing::ScriptedMessages;

namespace {

// The result is (value - deduction) / (1 - (rate1 + rate2) / 100): 100 less 18 is 82, and 82 /
// 0.80 gives 102.5. When the rates add up to 100 the divisor would be zero, so the value comes
// back as given, without even the deduction: 100 with 12 deducted at 50 and 50 stays 100.
TEST(CalculaValorComTributosInclusos, GrossesUpAndLeavesTheValueAtOneHundredPercent)
{
    const struct {
        double value, deduction, rate1, rate2, expected;
    } cases[] = {
        {100, 0, 0, 0, 100},    {100, 18, 18, 2, 102.5}, {100, 0, 60, 40, 100},
        {100, 12, 50, 50, 100}, {200, 0, 20, 0, 250},
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(
            invoicing::CalculaValorComTributosInclusos(c.value, c.deduction, c.rate1, c.rate2),
            c.expected)
            << c.deduction << " " << c.rate1 << " " << c.rate2;
}

// Each test gets a new fixture object, so SetUp inserts the same keys afresh every time.
class PedidoDaNF : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The same branch, number, series and key in two companies, each with its own order.
        f.db().exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, SERIE, NFE_CHAVEACESSO)"
                    " VALUES (1, 1, 10, 500, '1', '3524'), (2, 1, 11, 500, '1', '3524'),"
                    " (1, 1, 12, 501, '1', '3525')"_s);
        // Invoice 12, number 501, gets no link on purpose; it is the case of an invoice without an
        // order.
        f.db().exec(u"INSERT INTO NF_PEDIDO (COD_EMP, COD_DIV, COD_LANC, COD_PED) VALUES"
                    " (1, 1, 10, 77), (2, 1, 11, 88)"_s);
    }
    FiscalDatabase f;
};

TEST_F(PedidoDaNF, TheOrderOfTheCompanysOwnInvoice)
{
    // Declared before the lookups, so that the check at the end covers all of them.
    ScriptedMessages boxes;
    EXPECT_EQ(invoicing::RetornaPedidoDaNF(f.db(), 1, 1, 500, 1), 77);
    EXPECT_EQ(invoicing::RetornaPedidoDaNF(f.db(), 2, 1, 500, 1), 88);
    // The access key alone fits an invoice in both companies; the company argument is what
    // separates order 77 from 88.
    EXPECT_EQ(invoicing::RetornaPedidoPelaChaveNFe(f.db(), 1, u"3524"_s), 77);
    EXPECT_EQ(invoicing::RetornaPedidoPelaChaveNFe(f.db(), 2, u"3524"_s), 88);
    // No linked order: 0 and nothing shown.
    EXPECT_EQ(invoicing::RetornaPedidoDaNF(f.db(), 1, 1, 501, 1), 0);
    EXPECT_EQ(invoicing::RetornaPedidoPelaChaveNFe(f.db(), 1, u"3525"_s), 0);
    // Branch 2 has no invoice 500, and a missing invoice answers 0 just as an unlinked one does.
    EXPECT_EQ(invoicing::RetornaPedidoDaNF(f.db(), 1, 2, 500, 1), 0);
    EXPECT_TRUE(boxes.empty());
}

// Never analysed, the invoice is found by its number or its access key and its orders by its
// key, not through one of the company's indexes of invoices or links.
TEST_F(PedidoDaNF, TheInvoiceAndItsOrdersAreReadByTheirKeysNeverAnalysed)
{
    db::StatementRecorder gravador;
    f.db().setStatementRecorder(&gravador);
    // The answers are checked here too, so the plans examined below belong to lookups that found
    // their rows.
    EXPECT_EQ(invoicing::RetornaPedidoDaNF(f.db(), 1, 1, 500, 1), 77);
    EXPECT_EQ(invoicing::RetornaPedidoPelaChaveNFe(f.db(), 1, u"3524"_s), 77);
    f.db().setStatementRecorder(nullptr);
    tarvo::testing::ReportScans(tarvo::testing::ScansWhenFreshAtAnySize(
        f.db(), gravador.statements(), {u"NF_LANC"_s, u"NF_PEDIDO"_s}));
}

// Whatever the function's name suggests, a CALC_DIFAL of 2 answers false, and so do 4 and null.
TEST(TratamentoDifalModelo2, OnlyModel3Counts)
{
    FiscalDatabase f;
    f.db().exec(u"UPDATE NF_TRAT_FISC SET CALC_DIFAL = NULL WHERE COD_TRAT_FISC = 11"_s);
    f.db().exec(u"UPDATE NF_TRAT_FISC SET CALC_DIFAL = 4 WHERE COD_TRAT_FISC = 12"_s);
    f.db().exec(u"UPDATE NF_TRAT_FISC SET CALC_DIFAL = 2 WHERE COD_TRAT_FISC = 13"_s);
    // Treatments 11, 12 and 13 carry the values set above; the two named ones keep what the
    // fixture gave them.
    const struct {
        int treatment;
        bool expected;
    } cases[] = {{F::kTratVendaFora, true},
                 {F::kTratVendaEstado, false},
                 {11, false},
                 {12, false},
                 {13, false},
                 {99, false}};
    for (const auto &c : cases)
        EXPECT_EQ(invoicing::TratamentoDifalModelo2(f.db(), F::kEmpresa, c.treatment), c.expected)
            << c.treatment;
}

} // namespace
