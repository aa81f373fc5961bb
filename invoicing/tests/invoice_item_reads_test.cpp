// The invoice's per-item reads done once for all its items: the products of the items and
// their tax lines answer as the one-item readers do, in a fixed number of statements.

#include "framework/db/database.h"
#include "framework/db/statement_recorder.h"
#include "framework/testing/statement_plans.h"
#include "invoicing/invoice_item_products.h"
#include "invoicing/invoice_item_tax_lines.h"
#include "invoicing/item_tax_lookups.h"
#include "invoicing/tests/support/fiscal_fixture.h"

#include <gtest/gtest.h>

#include <optional>

using namespace tarvo;
using namespace Qt::StringLiterals;
using tarvo::invoicing::testing::FiscalDatabase;
using F = tarvo::invoicing::testing::FiscalFixture;

namespace {

// Runs `read` with every statement recorded and returns how many statements ran.
template <class Read> size_t statementsOf(db::Database &db, Read &&read)
{
    db::StatementRecorder recorder;
    db.setStatementRecorder(&recorder);
    read();
    // The recorder is a local of this function, so the database must drop its pointer before the
    // return.
    db.setStatementRecorder(nullptr);
    // One recorded statement may have run several times, so its runs are added up; a query
    // repeated per item raises the count even though its text is the same.
    size_t runs = 0;
    for (const db::RecordedStatement &s : recorder.statements())
        runs += size_t(s.runs);
    return runs;
}

// A product code wins over a bar code, and both are looked up within the one company. The list is
// read while the object is built, and the lookups afterwards answer from it.
TEST(ProdutosDosItens, ByCodeThenByBarCodeTheLowestCodeFirst)
{
    FiscalDatabase f;
    // 300 has the code of no product as its bar code text; 100 and 200 share a bar code.
    f.db().exec(u"UPDATE CE_PRODUTOS SET CODBARRAS = '7891000' WHERE COD_PROD IN (100, 200)"_s);
    // Product 400 belongs to company 2, so its bar code X1 must find nothing for the company asked
    // about.
    f.db().exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, CODBARRAS)"
                " VALUES (1, 300, 'OLEO DE SOJA 900ML', 'LT', '555'), "
                " (2, 400, 'OUTRA EMPRESA', 'UN', 'X1')"_s);
    // " 200 " matches code 200 once its blanks are ignored, although products 100 and 200 share a
    // bar code. "7891000" is no product's code, so the bar code decides between 100 and 200 and
    // the lower code, 100, answers. An empty text finds no product.
    const struct {
        const char *item;
        int product; // 0: none
        const char *unid;
    } cases[] = {
        {"100", 100, "UN"}, {" 200 ", 200, "UN"}, {"7891000", 100, "UN"}, {"555", 300, "LT"},
        {"300", 300, "LT"}, {"X1", 0, ""},        {"999", 0, ""},         {"", 0, ""},
    };
    QStringList items;
    for (const auto &c : cases)
        items << QString::fromLatin1(c.item);
    items << items; // an item repeated reads nothing more
    // The optional lets the object be built inside the measured call and still be there for the
    // checks below.
    std::optional<invoicing::ProdutosDosItens> produtos;
    const size_t runs = statementsOf(
        f.db(), [&] { produtos.emplace(f.db(), F::kEmpresa, u"COD_PROD, UNID"_s, items); });
    // Sixteen texts, the eight cases twice over, may cost two statements at most.
    EXPECT_LE(runs, 2u);
    for (const auto &c : cases) {
        // A null pointer means no product; otherwise the values stand in the order of the column
        // list given above, COD_PROD at 0 and UNID at 1.
        const QVariantList *p = produtos->produto(QString::fromLatin1(c.item));
        ASSERT_EQ(p != nullptr, c.product != 0) << c.item;
        if (!p)
            continue;
        EXPECT_EQ(p->at(0).toInt(), c.product) << c.item;
        EXPECT_EQ(p->at(1).toString().trimmed(), QString::fromLatin1(c.unid)) << c.item;
    }
}

// The one-item readers supply the expected answers, so a change to their rules must be made in the
// list reader too.
TEST(LinhasTributariasDosItens, AnswerAsTheOneItemReadersInOneStatement)
{
    FiscalDatabase f;
    const struct {
        int product;
        const char *state, *cfop;
    } cases[] = {
        {F::kProduto, "SP", "5102"},        {F::kProduto, " SP ", "5102 "},
        {F::kProduto, "MG", "6102"},        {F::kProduto, "MG", "5102"},
        {F::kProdutoSimples, "SP", "5102"}, {F::kProduto, "SP", "6102"},
    };
    for (const auto &c : cases) {
        const QString state = QString::fromLatin1(c.state), cfop = QString::fromLatin1(c.cfop);
        // The state is fixed when the object is built, so each case builds its own; the CFOP is
        // given at each lookup.
        std::optional<invoicing::LinhasTributariasDosItens> linhas;
        const size_t runs = statementsOf(f.db(), [&] {
            linhas.emplace(f.db(), F::kEmpresa, state,
                           QList<int>{F::kProduto, F::kProdutoSimples, F::kProduto});
        });
        EXPECT_EQ(runs, 1u);
        // Both sides start from the same -1, so a rate that one reader sets to 0 and the other
        // leaves alone shows up as a difference.
        double pis = -1, cofins = -1, pisUm = -1, cofinsUm = -1;
        QString cstPis, cstCofins, cstPisUm, cstCofinsUm;
        EXPECT_EQ(linhas->pisCofins(c.product, cfop, pis, cofins, cstPis, cstCofins),
                  invoicing::ConsultaPisCofinsProdutoUF(f.db(), F::kEmpresa, c.product, state, cfop,
                                                        pisUm, cofinsUm, cstPisUm, cstCofinsUm))
            << c.product << c.state << c.cfop;
        EXPECT_DOUBLE_EQ(pis, pisUm);
        EXPECT_DOUBLE_EQ(cofins, cofinsUm);
        EXPECT_EQ(cstPis, cstPisUm);
        EXPECT_EQ(cstCofins, cstCofinsUm);
        // Mind the argument order: this reader takes the CFOP before the state, the PIS/COFINS one
        // above takes the state first.
        EXPECT_EQ(
            linhas->contaContabil(c.product, cfop),
            invoicing::RetornaContaContabilProduto(f.db(), F::kEmpresa, c.product, cfop, state))
            << c.product << c.state << c.cfop;
    }
}

// A company with a tax line for each of 2,000 products, never analysed: the lines of an
// invoice's twenty products are each looked up by the key, not found among all the company's
// lines.
TEST(LinhasTributariasDosItens, TheLinesOfTwentyProductsGoByTheKey)
{
    FiscalDatabase f;
    // The recursive query counts X from 1 to 2000, giving products 500001 to 502000 one SP line
    // each.
    f.db().exec(u"WITH RECURSIVE N (X) AS (SELECT 1 UNION ALL SELECT X + 1 FROM N WHERE X < 2000)"
                " INSERT INTO CE_PRODUTOS_TRIB (COD_EMP, COD_PROD, CFOP, UF, ALIQ_ICMS, ALIQ_PIS,"
                " ALIQ_COFINS) SELECT ?, 500000 + X, '5102', 'SP', 18, 1.65, 7.6 FROM N"_s,
                {F::kEmpresa});
    // Nineteen products spread over the inserted range, 500097 to 501843 in steps of 97, join the
    // fixture's own to make twenty.
    QList<int> produtos{F::kProduto};
    for (int i = 1; i < 20; ++i)
        produtos << 500000 + 97 * i;
    db::StatementRecorder gravador;
    f.db().setStatementRecorder(&gravador);
    // The constructor does the reading, so the recorder is attached just around it. The state's
    // trailing blank must not stop it matching the stored 'SP'.
    const invoicing::LinhasTributariasDosItens linhas(f.db(), F::kEmpresa, u"SP "_s, produtos);
    f.db().setStatementRecorder(nullptr);
    double pis = 0, cofins = 0;
    QString cstPis, cstCofins;
    EXPECT_TRUE(linhas.pisCofins(500000 + 97 * 19, u"5102"_s, pis, cofins, cstPis, cstCofins));
    EXPECT_DOUBLE_EQ(pis, 1.65);
    EXPECT_DOUBLE_EQ(cofins, 7.6);
    // Product 500001 has a line in the table but was not in the list, so the object must not know
    // it.
    EXPECT_FALSE(linhas.pisCofins(500000 + 1, u"5102"_s, pis, cofins, cstPis, cstCofins));
    tarvo::testing::ReportScans(
        tarvo::testing::ScansWhenFresh(f.db(), gravador.statements(), {u"CE_PRODUTOS_TRIB"_s}));
}

} // namespace
