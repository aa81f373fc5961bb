// The handhelds' bonus rules and fixed discounts: the save's checks in their order, a repeated
// rule told by the table's key, any other failure with its own text, and only the current
// company's products and rules.

#include "salesforce/regras_produto_afv.h"

#include "cadastros_comerciais_fixture.h"
#include "framework/core/errors.h"
#include "framework/db/dataset.h"
#include "framework/testing/failing_table.h"

#include <gtest/gtest.h>

namespace tarvo::salesforce {
namespace {

using namespace Qt::StringLiterals;
using testing::CadastrosComerciaisDb;

// The kind decides both the table written and the fields required: a bonus needs a multiple, a
// discount is saved without one.
constexpr auto kBonus = TipoRegraProduto::Bonificacao;
constexpr auto kDesconto = TipoRegraProduto::Desconto;

TEST(RegrasProdutoAfv, ASaveIsRefusedInTheWindowsOrder)
{
    CadastrosComerciaisDb f;
    // The rules list product, multiple and percentage in that order, and product 0 stands for none
    // chosen. The discount has no multiple either, yet its refusal is about the percentage, which
    // shows that the multiple is not asked of it.
    const struct {
        const char *caso;
        TipoRegraProduto tipo;
        RegraProduto regra;
        const char *mensagem;
        const char *campo;
    } casos[] = {
        {"no product", kBonus, {0, 12, 5}, "Selecione o produto.", "COD_PROD"},
        {"no multiple", kBonus, {10, std::nullopt, 5}, "Selecione a quantidade múltipla",
         "MULTIPLOS"},
        {"no bonus", kBonus, {10, 12, std::nullopt}, "Selecione o percentual de bonificação",
         "PERC_BONIFICACAO"},
        {"no discount", kDesconto, {10, std::nullopt, std::nullopt},
         "Selecione o percentual de desconto.", "PERC_DESCONTO"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        const auto recusa = GravaRegraProduto(f.db(), c.tipo, c.regra, std::nullopt);
        ASSERT_TRUE(recusa);
        EXPECT_EQ(recusa->mensagem, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(recusa->campo, QString::fromLatin1(c.campo));
        // Type "I" marks something the user still has to fill in; the repeated rule in the next
        // test comes back with "E".
        EXPECT_EQ(recusa->tipo, u"I"_s);
    }
    // One sum covers both tables, since counts cannot be negative and 0 means that each is empty.
    EXPECT_EQ(f.contagem(u"PDAS_BONIFICACOES"_s) + f.contagem(u"PDAS_DESCONTOS"_s), 0);
}

TEST(RegrasProdutoAfv, ARepeatedRuleHasTheFixedTextAndAnyOtherFailureItsOwn)
{
    CadastrosComerciaisDb f;
    for (const TipoRegraProduto tipo : {kBonus, kDesconto}) {
        SCOPED_TRACE(TabelaRegraProduto(tipo).toStdString());
        // Only the bonus gets the multiple of 12; the discount of the same product leaves it
        // empty.
        const RegraProduto regra{10, tipo == kBonus ? std::optional(12.0) : std::nullopt, 5};
        EXPECT_FALSE(GravaRegraProduto(f.db(), tipo, regra, std::nullopt));
        // The same rule again breaks the table's key. That failure is translated into a refusal
        // and returned, not thrown, and the transaction it happened in must be closed by then.
        const auto repetida = GravaRegraProduto(f.db(), tipo, regra, std::nullopt);
        ASSERT_TRUE(repetida);
        EXPECT_EQ(repetida->mensagem, u"Já existe esse registro inserido no banco."_s);
        EXPECT_EQ(repetida->tipo, u"E"_s);
        EXPECT_FALSE(f.db().inTransaction());

        // From here writes to the table fail for another reason. This one has to reach the caller
        // as an exception with its own text, or a full disk would be reported as a repeated rule.
        tarvo::testing::FalhaAoGravar falha(f.db(), TabelaRegraProduto(tipo), u"disco cheio"_s);
        RegraProduto outra = regra;
        outra.PERCENTUAL = 7;
        try {
            GravaRegraProduto(f.db(), tipo, outra, std::nullopt);
            ADD_FAILURE() << "the refused write was not reported";
        } catch (const std::exception &e) {
            EXPECT_TRUE(errorMessage(e).contains(u"disco cheio"_s))
                << errorMessage(e).toStdString();
            EXPECT_FALSE(errorMessage(e).contains(u"Já existe"_s));
        }
        // Only the first save remains: neither the repeated rule nor the one with percentage 7
        // left a row.
        EXPECT_EQ(f.contagem(TabelaRegraProduto(tipo)), 1);
    }
}

TEST(RegrasProdutoAfv, AnEditMovesTheRuleAndAnotherCompanysProductIsRefused)
{
    CadastrosComerciaisDb f;
    const RegraProduto doze{10, 12, 5};
    ASSERT_FALSE(GravaRegraProduto(f.db(), kBonus, doze, std::nullopt));
    const RegraProduto seis{11, 6, 2};
    // The last argument is the rule as it was before the edit. The row 10, 12, 5 must become 11,
    // 6, 2, with no second row left beside it, even though the product itself changes.
    ASSERT_FALSE(GravaRegraProduto(f.db(), kBonus, seis, doze));
    QSqlQuery q = f.db().exec(u"SELECT COD_EMP, COD_PROD, MULTIPLOS, PERC_BONIFICACAO"
                              " FROM PDAS_BONIFICACOES"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
    EXPECT_EQ(q.value(1).toInt(), 11);
    EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 6);
    EXPECT_DOUBLE_EQ(q.value(3).toDouble(), 2);
    EXPECT_FALSE(q.next());
    // Product 20 is company 2's.
    EXPECT_THROW(GravaRegraProduto(f.db(), kBonus, {20, 12, 5}, std::nullopt), Error);
    // A rule has no number of its own, so the delete is given the rule's values, here those it has
    // after the edit.
    ExcluiRegraProduto(f.db(), kBonus, seis);
    EXPECT_EQ(f.contagem(u"PDAS_BONIFICACOES"_s), 0);
}

// Runs the same search over the rules and over the products to choose from, comparing the order of
// the codes as well as their presence.
TEST(RegrasProdutoAfv, SearchesListOnlyTheCurrentCompanysRulesAndProducts)
{
    CadastrosComerciaisDb f;
    for (const RegraProduto &r : {RegraProduto{10, std::nullopt, 5},
                                  RegraProduto{11, std::nullopt, 3},
                                  RegraProduto{12, std::nullopt, 8}})
        ASSERT_FALSE(GravaRegraProduto(f.db(), kDesconto, r, std::nullopt));
    // Company 2 keeps a discount on its own product 20.
    f.db().exec(u"INSERT INTO PDAS_DESCONTOS (COD_EMP, COD_PROD, PERC_DESCONTO)"
                " VALUES (2, 20, 9)"_s);
    DadosRegrasProduto dados(f.db(), kDesconto);
    // Walks the dataset from its first row and keeps the codes in the order found, so a wrong sort
    // fails too.
    auto codigos = [](db::Dataset &d) {
        QList<int> c;
        for (d.First(); !d.Eof(); d.Next())
            c << d.FieldByName(u"COD_PROD"_s).AsInteger();
        return c;
    };
    // In opcao, 1 searches by code, 2 by description and 3 by class. "rro" finds ARROZ whatever
    // the case of the letters. The code search for "2" must give 12 alone, although company 2's
    // product 20 also contains that digit. A "%" passed on as a wildcard would list every rule
    // instead of none.
    const struct {
        const char *caso;
        PesquisaComercial p;
        QList<int> regras;
        QList<int> produtos;
    } casos[] = {
        {"empty at show", {.vazia = true}, {}, {10, 11, 12}},
        {"every rule, by description", {.opcao = 2, .todos = true}, {12, 10, 11}, {12, 10, 11}},
        {"every rule, by code", {.opcao = 1, .todos = true}, {10, 11, 12}, {10, 11, 12}},
        {"description anywhere", {.opcao = 2, .texto = u"rro"_s}, {10}, {10}},
        {"description equal", {.opcao = 2, .texto = u"ARROZ"_s, .semelhanca = false}, {10}, {10}},
        {"code anywhere", {.opcao = 1, .texto = u"2"_s}, {12}, {12}},
        {"class", {.opcao = 3, .texto = u"1"_s}, {12, 10}, {12, 10}},
        {"a typed wildcard is a letter", {.opcao = 2, .texto = u"%"_s}, {}, {}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        PesquisaRegrasProduto(dados.adodtsRegras, kDesconto, c.p);
        EXPECT_EQ(codigos(dados.adodtsRegras), c.regras);
        PesquisaComercial produtos = c.p;
        // At show the rules start empty while the products are listed in full, so the empty search
        // becomes a search for everything on the product side.
        produtos.todos = c.p.todos || c.p.vazia;
        PesquisaProdutosRegra(dados.adodtsProdutos, produtos);
        EXPECT_EQ(codigos(dados.adodtsProdutos), c.produtos);
    }
}

TEST(RegrasProdutoAfv, WithoutTheRightNothingIsWritten)
{
    CadastrosComerciaisDb f;
    // Only item 2 loses the right to insert. The bonus is refused while the discount is still
    // saved, so each kind is checked against its own menu item.
    f.db().exec(u"UPDATE TUSUARIOS_MENU SET INCLUIR = 'N' WHERE ITEM = 2"_s);
    EXPECT_THROW(GravaRegraProduto(f.db(), kBonus, {10, 12, 5}, std::nullopt), Error);
    EXPECT_FALSE(GravaRegraProduto(f.db(), kDesconto, {10, std::nullopt, 5}, std::nullopt));
    EXPECT_EQ(f.contagem(u"PDAS_BONIFICACOES"_s), 0);
}

} // namespace
} // namespace tarvo::salesforce
