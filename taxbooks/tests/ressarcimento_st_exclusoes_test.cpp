/*
 * Checks the list of products a company leaves out of the refund: which saves are refused and with
 * what message, and that saving, changing and deleting a row reach only the company given. The
 * fixture gives two companies one exclusion apiece, crossed so that a filter by product alone
 * would answer wrongly. The refusal is first read as a text, then met as an Error thrown by the
 * save itself.
 */
#include "taxbooks/ressarcimento_st_exclusoes.h"

#include "framework/core/errors.h"
#include "taxbooks/tests/efd_processing_fixture.h"

namespace tarvo::taxbooks {
namespace {

QString s(const char *t)
{
    return QString::fromUtf8(t);
}

// Company 1 excludes product 1; company 2, with products 1 and 2 of its own, excludes 2.
struct ProdutosExcluidos : testing::EfdFixture {
    ProdutosExcluidos()
    {
        for (int p : {1, 2})
            db.exec(s("INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO) VALUES (2, ?, ?)"),
                    {p, s("Outro %1").arg(p)});
        db.exec(s("INSERT INTO NF_RESS_PRODUTOS_EXCLUIDOS (COD_EMP, COD_PROD) VALUES (1, 1),"
                  " (2, 2)"));
    }
    int linhas(int emp, int prod)
    {
        return db
            .scalar(s("SELECT COUNT(*) FROM NF_RESS_PRODUTOS_EXCLUIDOS WHERE COD_EMP = ?"
                      " AND COD_PROD = ?"),
                    {emp, prod})
            .toInt();
    }
};

TEST_F(ProdutosExcluidos, ASaveIsCheckedWithinTheCompanyAndNeverAgainstItself)
{
    const struct {
        int empresa, prod;
        std::optional<int> original;
        const char *recusa;
    } casos[] = {
        {1, 0, std::nullopt, "Produto deve ser selecionado!"},
        {1, 99, std::nullopt, "Produto não cadastrado!"},
        {1, 1, std::nullopt, "Produto já cadastrado."},
        {1, 2, std::nullopt, ""}, // company 2's exclusion of 2 does not block
        {2, 1, std::nullopt, ""}, // nor company 1's of 1
        {1, 1, 1, ""},            // the unchanged row saved again
        {2, 2, 1, "Produto já cadastrado."},
    };
    for (const auto &c : casos) {
        const auto recusa = RecusaProdutoExcluido(db, c.empresa, c.prod, c.original);
        // No refusal becomes a null QString, which Qt holds equal to the table's empty text.
        EXPECT_EQ(recusa.value_or(QString()), s(c.recusa)) << c.empresa << " " << c.prod;
    }
}

TEST_F(ProdutosExcluidos, SavingAndDeletingTouchOnlyTheCompanysRows)
{
    SalvaProdutoExcluido(db, 1, 2);
    SalvaProdutoExcluido(db, 2, 1);
    EXPECT_EQ(linhas(1, 2), 1);
    EXPECT_EQ(linhas(2, 1), 1);
    EXPECT_THROW(SalvaProdutoExcluido(db, 1, 2), Error);
    // The last argument is the code the row had: 1 over 1 is no duplicate, and 3 over 1 moves the
    // row, leaving none of 1.
    SalvaProdutoExcluido(db, 1, 1, 1);
    SalvaProdutoExcluido(db, 1, 3, 1);
    EXPECT_EQ(linhas(1, 1), 0);
    EXPECT_EQ(linhas(1, 3), 1);

    ExcluiProdutoExcluido(db, 1, 2);
    EXPECT_EQ(linhas(1, 2), 0);
    // Company 2 excludes product 2 as well, and its row must outlive company 1's.
    EXPECT_EQ(linhas(2, 2), 1);
}

} // namespace
} // namespace tarvo::taxbooks
