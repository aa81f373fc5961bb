/*
 * Checks the small lookups that supply tax data for an invoice item: rates and CSTs by product,
 * state and CFOP, branch settings, the buyer's status, freight, commercial units and stock by
 * branch. The tests read what FiscalFixture stores and add rows only where a case needs them. Much
 * of what they fix is the answer for a missing row or an empty value, which may be false, zero, an
 * empty text or no entry, depending on the function. Several lookups fill variables or datasets
 * owned by the caller, so the tests also check that nothing is left over from an earlier call.
 */
#include "invoicing/item_tax_lookups.h"

#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/testing/scripted_messages.h"
#include "invoicing/tests/support/fiscal_fixture.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace Qt::StringLiterals;
using tarvo::invoicing::testing::FiscalDatabase;
using F = tarvo::invoicing::testing::FiscalFixture;
using tarvo::testing::ScriptedMessages;

namespace {

// The return value tells whether there is a rate to apply, not whether a line was found. The MG
// line returns false and still delivers its CST 06, so a caller must not skip the CSTs on false.
TEST(ConsultaPisCofinsProdutoUF, TrueOnlyWithARateWhileTheCstsAreFilled)
{
    FiscalDatabase f;
    const struct {
        const char *name;
        int product;
        const char *state, *cfop;
        bool expected;
        double pis, cofins;
        const char *cstPis, *cstCofins;
    } cases[] = {
        {"taxed line", F::kProduto, " SP ", "5102 ", true, 1.65, 7.6, "01", "01"},
        {"both rates 0", F::kProduto, "MG", "6102", false, 0, 0, "06", "06"},
        {"no line", F::kProdutoSimples, "SP", "5102", false, 0, 0, "", ""},
    };
    for (const auto &c : cases) {
        // Values that no line holds, so that a function returning false without setting its
        // outputs would be noticed.
        double pis = -1, cofins = -1;
        QString cstPis = u"x"_s, cstCofins = u"x"_s;
        EXPECT_EQ(invoicing::ConsultaPisCofinsProdutoUF(
                      f.db(), F::kEmpresa, c.product, QString::fromLatin1(c.state),
                      QString::fromLatin1(c.cfop), pis, cofins, cstPis, cstCofins),
                  c.expected)
            << c.name;
        EXPECT_DOUBLE_EQ(pis, c.pis) << c.name;
        EXPECT_DOUBLE_EQ(cofins, c.cofins) << c.name;
        EXPECT_EQ(cstPis, QString::fromLatin1(c.cstPis)) << c.name;
        EXPECT_EQ(cstCofins, QString::fromLatin1(c.cstCofins)) << c.name;
    }
}

TEST(ConsultaIPIProdutoUF, TrueWithARateAndTheListValueAsANumber)
{
    FiscalDatabase f;
    // The same struct serves all three calls, so each call has to replace what the one before it
    // left.
    invoicing::IpiProdutoUF ipi;
    EXPECT_TRUE(
        invoicing::ConsultaIPIProdutoUF(f.db(), F::kEmpresa, F::kProduto, u"SP"_s, u"5102"_s, ipi));
    EXPECT_DOUBLE_EQ(ipi.aliqIpi, 5);
    EXPECT_EQ(ipi.cstIpi, u"50"_s);
    EXPECT_EQ(ipi.unidTrib, u"UN"_s);
    EXPECT_DOUBLE_EQ(ipi.fatorQtdTrib, 1);
    EXPECT_EQ(ipi.codEnquadIpi, u"999"_s);
    // False because the MG line has no rate, yet its CST and its list value per unit are filled
    // and needed.
    EXPECT_FALSE(
        invoicing::ConsultaIPIProdutoUF(f.db(), F::kEmpresa, F::kProduto, u"MG"_s, u"6102"_s, ipi));
    EXPECT_EQ(ipi.cstIpi, u"53"_s);
    EXPECT_DOUBLE_EQ(ipi.vlrPautaIpi, 0.5);
    // Without a line the struct is emptied: the CST 53 of the call before is gone, and the factor
    // is 0 and not 1.
    EXPECT_FALSE(invoicing::ConsultaIPIProdutoUF(f.db(), F::kEmpresa, F::kProdutoSimples, u"SP"_s,
                                                 u"5102"_s, ipi));
    EXPECT_TRUE(ipi.cstIpi.isEmpty());
    EXPECT_DOUBLE_EQ(ipi.fatorQtdTrib, 0);
}

// The document-wide read gives each product what the two lookups of one product give it; a
// product without the line is left out.
TEST(ConsultaIPIPisCofinsProdutosUF, EachProductAsTheSingleLookupsGiveIt)
{
    FiscalDatabase f;
    const std::pair<QString, QString> linhasDe[] = {{u"SP"_s, u"5102"_s}, {u"MG"_s, u"6102"_s}};
    for (const auto &[state, cfop] : linhasDe) {
        SCOPED_TRACE(state.toStdString());
        const QHash<int, invoicing::LinhaIpiPisCofinsUF> linhas =
            invoicing::ConsultaIPIPisCofinsProdutosUF(f.db(), F::kEmpresa,
                                                      {F::kProduto, F::kProdutoSimples}, state,
                                                      cfop);
        // Here a missing line means no entry, whereas the single lookups return false with empty
        // values.
        EXPECT_FALSE(linhas.contains(F::kProdutoSimples));
        // value() on a missing key would return an empty line, and the comparisons below would
        // then fail without showing the cause.
        ASSERT_TRUE(linhas.contains(F::kProduto));
        const invoicing::LinhaIpiPisCofinsUF l = linhas.value(F::kProduto);
        invoicing::IpiProdutoUF ipi;
        // The return value is ignored on purpose: for MG it is false, and the fields must agree
        // all the same.
        invoicing::ConsultaIPIProdutoUF(f.db(), F::kEmpresa, F::kProduto, state, cfop, ipi);
        EXPECT_DOUBLE_EQ(l.ipi.aliqIpi, ipi.aliqIpi);
        EXPECT_EQ(l.ipi.cstIpi, ipi.cstIpi);
        EXPECT_EQ(l.ipi.unidTrib, ipi.unidTrib);
        EXPECT_EQ(l.ipi.procodbarTrib, ipi.procodbarTrib);
        EXPECT_EQ(l.ipi.codEnquadIpi, ipi.codEnquadIpi);
        EXPECT_DOUBLE_EQ(l.ipi.fatorQtdTrib, ipi.fatorQtdTrib);
        EXPECT_DOUBLE_EQ(l.ipi.vlrPautaIpi, ipi.vlrPautaIpi);
        double pis = 0, cofins = 0;
        QString cstPis, cstCofins;
        invoicing::ConsultaPisCofinsProdutoUF(f.db(), F::kEmpresa, F::kProduto, state, cfop, pis,
                                              cofins, cstPis, cstCofins);
        EXPECT_DOUBLE_EQ(l.pisCofins.aliqPis, pis);
        EXPECT_DOUBLE_EQ(l.pisCofins.aliqCofins, cofins);
        EXPECT_EQ(l.pisCofins.cstPis, cstPis);
        EXPECT_EQ(l.pisCofins.cstCofins, cstCofins);
    }
}

TEST(ConsultaPisCofinsProduto, TheProductsOwnRatesNullAsZero)
{
    FiscalDatabase f;
    db::Dataset q(f.db());
    // The dataset belongs to the caller and each call opens it anew, so the row of the previous
    // product doesn't stay behind.
    invoicing::ConsultaPisCofinsProduto(q, F::kEmpresa, F::kProdutoSimples);
    ASSERT_EQ(q.RecordCount(), 1);
    EXPECT_DOUBLE_EQ(q.FieldByName(u"ALIQ_PIS"_s).AsFloat(), 0);
    // The column may come padded with blanks, hence the trimming before the comparison.
    EXPECT_EQ(q.FieldByName(u"CST_COFINS"_s).AsString().trimmed(), u"00"_s);
    invoicing::ConsultaPisCofinsProduto(q, F::kEmpresa, F::kProduto);
    EXPECT_DOUBLE_EQ(q.FieldByName(u"ALIQ_COFINS"_s).AsFloat(), 7.6);
    invoicing::ConsultaPisCofinsProduto(q, 2, F::kProduto); // another company's product
    EXPECT_TRUE(q.IsEmpty());
}

TEST(PisCofinsFilial, TheBranchsFlagAndRates)
{
    FiscalDatabase f;
    EXPECT_EQ(invoicing::PisCofinsPorFilial(f.db(), F::kEmpresa, F::kFilialSP), u"S"_s);
    // A branch without a record answers N, the same as one that doesn't use its own rates, so the
    // caller has no third case to handle.
    EXPECT_EQ(invoicing::PisCofinsPorFilial(f.db(), F::kEmpresa, F::kFilialSemCadastro), u"N"_s);
    db::Dataset q(f.db());
    // The letter chooses the rate that is opened, P for ALIQ_PIS and C for ALIQ_COFINS, and blanks
    // around it are ignored.
    invoicing::RetornaAliqPisCofinsFilial(q, F::kEmpresa, u" P "_s, F::kFilialSP);
    EXPECT_DOUBLE_EQ(q.FieldByName(u"ALIQ_PIS"_s).AsFloat(), 0.65);
    invoicing::RetornaAliqPisCofinsFilial(q, F::kEmpresa, u"C"_s, F::kFilialSP);
    EXPECT_DOUBLE_EQ(q.FieldByName(u"ALIQ_COFINS"_s).AsFloat(), 3);
    // The MG branch has no COFINS rate to apply, and the field reads as 0.
    invoicing::RetornaAliqPisCofinsFilial(q, F::kEmpresa, u"C"_s, F::kFilialMG);
    EXPECT_DOUBLE_EQ(q.FieldByName(u"ALIQ_COFINS"_s).AsFloat(), 0);
}

TEST(CFOPMovimentaEstoque, TheCompanysOperationsThatMoveStock)
{
    FiscalDatabase f;
    EXPECT_TRUE(invoicing::CFOPMovimentaEstoque(f.db(), F::kEmpresa, u"5102"_s));
    // False has three causes here: the operation doesn't move stock (5949), the company has no
    // such CFOP (1102), or the CFOP belongs to another company.
    EXPECT_FALSE(invoicing::CFOPMovimentaEstoque(f.db(), F::kEmpresa, u"5949"_s));
    EXPECT_FALSE(invoicing::CFOPMovimentaEstoque(f.db(), F::kEmpresa, u"1102"_s));
    EXPECT_FALSE(invoicing::CFOPMovimentaEstoque(f.db(), 2, u"5102"_s));
}

TEST(ValidaLinhaTributariaItemNF, ADetailedProductNeedsTheLineOfCfopAndState)
{
    FiscalDatabase f;
    ScriptedMessages boxes;
    // Product 200 has no tax line at all and still passes, because the line is only demanded of a
    // product with detailed taxation.
    EXPECT_TRUE(
        invoicing::ValidaLinhaTributariaItemNF(f.db(), F::kEmpresa, u"6102"_s, u"200"_s, u"SP"_s));
    EXPECT_TRUE(
        invoicing::ValidaLinhaTributariaItemNF(f.db(), F::kEmpresa, u"5102"_s, u"100"_s, u"SP"_s));
    // Checked before the third call, as that one is expected to show a box and would hide one
    // shown too early.
    EXPECT_TRUE(boxes.empty());
    // Product 100 has lines for 5102 in SP and for 6102 in MG. The pair 6102 and SP matches
    // neither, so the item is refused and the function itself tells the user.
    EXPECT_FALSE(
        invoicing::ValidaLinhaTributariaItemNF(f.db(), F::kEmpresa, u"6102"_s, u"100"_s, u"SP"_s));
    EXPECT_EQ(boxes.texts(), QStringList{u"Não foi possível encontrar dados do CFOP 6102, com UF "
                                         "SP, do item 100!\rImpossível vincular o item a NF."_s});
    EXPECT_EQ(boxes.last().icon, MessageIcon::Information);
}

TEST(ConsumidorFinal, ByTheTreatmentsModeAndTheBuyer)
{
    FiscalDatabase f;
    const struct {
        const char *name;
        int customer, mode;
        const char *pessoa, *contribuinte;
        bool expected;
    } cases[] = {
        {"mode 0", 0, 0, "F", "N", false},
        {"mode 1", 0, 1, "J", "S", true},
        {"mode 2, caller's person", 0, 2, "F", "N", true},
        {"mode 2, caller's registered company", 0, 2, "J", "S", false},
        {"mode 2, caller's unregistered company", 0, 2, "J", "N", true},
        {"other mode", 0, 7, "J", "S", true},
        {"mode 2, the customer's record wins", F::kClientePJ, 2, "F", "N", false},
        {"mode 2, a person on record", F::kClientePF, 2, "J", "S", true},
        {"customer not found", 99, 1, "F", "N", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(invoicing::ConsumidorFinal(f.db(), F::kEmpresa, c.customer, c.mode,
                                             QString::fromLatin1(c.pessoa),
                                             QString::fromLatin1(c.contribuinte)),
                  c.expected)
            << c.name;
}

TEST(RetornaContaContabilProduto, TheLinesAccountOrEmpty)
{
    FiscalDatabase f;
    EXPECT_EQ(invoicing::RetornaContaContabilProduto(f.db(), F::kEmpresa, F::kProduto, u"5102"_s,
                                                     u"SP"_s),
              u"3.1.01.001"_s);
    // The MG line exists but has no account, and that gives an empty text just as a missing line
    // would.
    EXPECT_EQ(invoicing::RetornaContaContabilProduto(f.db(), F::kEmpresa, F::kProduto, u"6102"_s,
                                                     u"MG"_s),
              QString());
}

TEST(RetornaFreteUF, TheStatesFreightOrZero)
{
    FiscalDatabase f;
    // The state is trimmed before the search. A state without a freight value and a state that
    // doesn't exist both give 0.
    EXPECT_DOUBLE_EQ(invoicing::RetornaFreteUF(f.db(), u" MG "_s), 25.5);
    EXPECT_DOUBLE_EQ(invoicing::RetornaFreteUF(f.db(), u"SP"_s), 0); // no value
    EXPECT_DOUBLE_EQ(invoicing::RetornaFreteUF(f.db(), u"XX"_s), 0);
}

TEST(UnidadeComercial, TheCustomersUnitElseTheProductsNfeUnit)
{
    FiscalDatabase f;
    // A customer unit with factor 0 does not count: the barcode unit (factor 12, divides) is
    // taken, and 24 units at 1.50 go out as 2 boxes at 18.00.
    f.db().exec(u"INSERT INTO TCLIENTES_PROD_COM_NFE (COD_EMP, COD_CLI, COD_PROD, FATOR, UNID,"
                " TIPO_CALC) VALUES (1, 2, 100, 0, 'FD', 'M'), (1, 4, 100, 6, 'PC', 'M')"_s);
    // 24 / 12 = 2 and 1.50 × 12 = 18.00, so the total of 36.00 doesn't change. With a factor of 0
    // the price couldn't be converted, as it moves the opposite way to the quantity.
    auto u = invoicing::RetornaUnidadeComercialItemNF(f.db(), F::kEmpresa, F::kClientePJ,
                                                      F::kProduto, 24, 1.5);
    ASSERT_TRUE(u);
    EXPECT_EQ(u->unid, u"CX"_s);
    EXPECT_DOUBLE_EQ(u->qtd, 2);
    EXPECT_DOUBLE_EQ(u->vrUnit, 18);
    // The customer's own unit, multiplying.
    u = invoicing::RetornaUnidadeComercialItemNF(f.db(), F::kEmpresa, F::kClienteIsento,
                                                 F::kProduto, 24, 1.5);
    ASSERT_TRUE(u);
    EXPECT_EQ(u->unid, u"PC"_s);
    EXPECT_DOUBLE_EQ(u->qtd, 144);
    EXPECT_DOUBLE_EQ(u->vrUnit, 0.25);
    // A product with no other unit gives an empty optional, so the caller must test the result
    // before reading it.
    EXPECT_FALSE(invoicing::RetornaUnidadeComercialItemNF(f.db(), F::kEmpresa, F::kClientePJ,
                                                          F::kProdutoSimples, 24, 1.5));
}

TEST(RetornaObsFiscalCliente, TrimmedWithOneBlankOrEmpty)
{
    FiscalDatabase f;
    // The two updates cover a text with blanks around it and a text of blanks alone; the third
    // customer keeps what the fixture gave it.
    f.db().exec(u"UPDATE TCLIENTES SET OBS_FISCAL = '  REGIME ESPECIAL 123  ' WHERE COD_CLI = 2"_s);
    f.db().exec(u"UPDATE TCLIENTES SET OBS_FISCAL = '   ' WHERE COD_CLI = 3"_s);
    // The blank at the end is part of the result. It is added only when some text is left after
    // trimming, so the note of blanks alone comes back empty.
    EXPECT_EQ(invoicing::RetornaObsFiscalCliente(f.db(), F::kEmpresa, F::kClientePJ),
              u"REGIME ESPECIAL 123 "_s);
    EXPECT_EQ(invoicing::RetornaObsFiscalCliente(f.db(), F::kEmpresa, F::kClienteEppIsento),
              QString());
    EXPECT_EQ(invoicing::RetornaObsFiscalCliente(f.db(), F::kEmpresa, F::kClientePF), QString());
}

TEST(ConsultaEstoqueFiscalFiliais, OneColumnPerBranchBuiltFromPlainRows)
{
    FiscalDatabase f;
    db::Dataset q(f.db());
    QList<int> branches;
    // The branches found are returned as well, since they determine the names of the columns:
    // branch 1 gives ESTOQ_FILIAL_1.
    invoicing::ConsultaEstoqueFiscalFiliais(f.db(), q, F::kEmpresa, &branches);
    EXPECT_EQ(branches, (QList<int>{F::kFilialSP, F::kFilialMG}));
    ASSERT_EQ(q.RecordCount(), 2);
    // Reads from the row the dataset stands on, so the same names give the second product after
    // Next().
    const auto v = [&](const char *name) { return q.FieldByName(QLatin1String(name)).Value(); };
    q.First(); // by description
    EXPECT_EQ(v("COD_PROD").toInt(), F::kProduto);
    // The total is the sum of the branches, 20 + 10.
    EXPECT_DOUBLE_EQ(v("ESTOQUE").toDouble(), 30);
    EXPECT_DOUBLE_EQ(v("ESTOQ_FILIAL_1").toDouble(), 20);
    EXPECT_DOUBLE_EQ(v("ESTOQ_FILIAL_2").toDouble(), 10);
    EXPECT_EQ(v("DESC_SETOR").toString(), u"MERCEARIA"_s);
    EXPECT_EQ(v("SETOR_ABREV").toString().trimmed(), u"MER"_s);
    q.Next();
    EXPECT_EQ(v("COD_PROD").toInt(), F::kProdutoSimples);
    EXPECT_DOUBLE_EQ(v("ESTOQ_FILIAL_1").toDouble(), 12);
    // A branch with no stock row for the product gives null and not 0.
    EXPECT_TRUE(v("ESTOQ_FILIAL_2").isNull());
    EXPECT_TRUE(v("DESC_SETOR").isNull());
    QStringList names = q.fieldNames();
    // The branch columns stand together between ESTOQUE and UNID. The position is checked as well
    // as the name, so inserting a column there breaks this test.
    EXPECT_EQ(names.indexOf(u"ESTOQ_FILIAL_1"_s), names.indexOf(u"ESTOQUE"_s) + 1);
    EXPECT_EQ(names.indexOf(u"UNID"_s), names.indexOf(u"ESTOQ_FILIAL_2"_s) + 1);
}

} // namespace

namespace {

TEST(GravaUnidadeComercialItemNF, WritesTheItemsCommercialQuantityAndPrice)
{
    FiscalDatabase f;
    f.db().exec(
        u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, COD_CLI) VALUES (1, 1, 41, 2)"_s);
    // Item 1 is the product with a box of 12 and item 2 the product without another unit.
    f.db().exec(
        u"INSERT INTO NF_LANC_ITEM (COD_EMP, COD_DIV, COD_LANC, ITEM, PRODUTO, QTD, VR_UNIT)"
        " VALUES (1, 1, 41, 1, '100', 24, 1.5), (1, 1, 41, 2, '200', 5, 3)"_s);
    db::Dataset header(f.db()), item(f.db());
    header.setSql(u"SELECT * FROM NF_LANC WHERE COD_LANC = 41"_s);
    header.Open();
    item.setSql(u"SELECT * FROM NF_LANC_ITEM WHERE COD_LANC = 41 ORDER BY ITEM"_s);
    item.Open();
    // The function works on the row the item dataset stands on, which is why the cursor is moved
    // between the two calls.
    invoicing::GravaUnidadeComercialItemNF(f.db(), header, item, 41);
    item.Next(); // product 200 has no other unit: nothing is written
    invoicing::GravaUnidadeComercialItemNF(f.db(), header, item, 41);
    QSqlQuery q = f.db().exec(u"SELECT ITEM, UNID, QTD, VR_UNIT FROM NF_LANC_ITEM_INF_COM"
                              " WHERE COD_LANC = 41"_s);
    // The single row is that of item 1, converted as 24 / 12 = 2 at 1.50 × 12 = 18.00. The last
    // check proves that item 2 left none.
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
    EXPECT_EQ(q.value(1).toString().trimmed(), u"CX"_s);
    EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 2);
    EXPECT_DOUBLE_EQ(q.value(3).toDouble(), 18);
    EXPECT_FALSE(q.next());
}

} // namespace
