/*
 * Checks two purchasing registers against a test database: pricing groups of similar products, and
 * the headers that tell which branches a commitment searches for stock. Each fixture seeds rows of
 * companies 1 and 2, so a routine that forgets the company filter gives a wrong code, message or
 * count. Validators answer with an empty message when they accept, and the save routines run the
 * same checks before writing header and rows together. The two tests at the end save from two
 * workstations at once and run on PostgreSQL only.
 */
#include "purchasing/empenho_filial.h"
#include "purchasing/similaridade_produtos.h"

#include "framework/testing/two_workstations.h"
#include "purchasing/tests/purchasing_fixture.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

#include <atomic>

using namespace tarvo;
using namespace tarvo::purchasing;
using namespace Qt::StringLiterals;

namespace {

// Products 1 to 4 of company 1 (product 5 belongs to company 2); pricing group 7 of company 1
// holds product 3, group 9 of company 2 (the table's highest) holds its product 5.
struct SimilarProducts : ::testing::Test {
    // Google Test builds a new fixture object for each test, so what one test saves isn't there
    // for the next; the expected codes and counts rely on that.
    purchasing::testing::PurchasingFixture f;

    SimilarProducts()
    {
        // The bar code is 789 followed by the product number, so product 2 carries 7892, the value
        // the item-data test reads back.
        for (int produto : {1, 2, 3, 4})
            f.db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, PROCODBAR, UNID,"
                      " FATORUN, FATOR, PE_UNID, PE_QTD) VALUES (1, ?, ?, ?, 'UN', 'CX', 12, 'FD',"
                      " 6)"_s,
                      {produto, u"PRODUTO %1"_s.arg(produto), u"789%1"_s.arg(produto)});
        f.db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO) VALUES (2, 5, 'X')"_s);
        f.db.exec(u"INSERT INTO CE_SIMILARIDADE_MESTRE (COD_EMP, COD_SIMIL, DESCRICAO, TIPO)"
                  " VALUES (1, 7, 'SABOES', '0'), (2, 9, 'OUTRA', '0')"_s);
        f.db.exec(u"INSERT INTO CE_SIMILARIDADE_ITEM (COD_EMP, COD_SIMIL, COD_PROD) VALUES"
                  " (1, 7, 3), (2, 9, 5)"_s);
    }

    // Builds a group in memory only. Its code stays unset until a save assigns one, and the
    // lower-case description lets the save test see that it's stored in capitals.
    static Similaridade grupo(const QList<int> &produtos)
    {
        Similaridade g;
        g.empresa = 1;
        g.descricao = u"detergentes"_s;
        for (int p : produtos)
            g.itens << ItemSimilaridade{p, {}, 0, {}};
        return g;
    }
};

TEST_F(SimilarProducts, AProductJoinsOnePricingGroupOnly)
{
    // This group is never saved, so the refusal of product 1 below can only come from the list in
    // memory, while that of product 3 comes from group 7's row in the table.
    Similaridade g = grupo({1});
    struct Caso {
        int produto;
        QString mensagem;
    };
    const QList<Caso> casos{
        {2, QString()},
        {1, u"Produto já adicionado!"_s},
        {3, u"Produto já adicionado a outra similaridade do tipo precificação!"_s},
        {5, u"Produto não cadastrado!"_s}, // company 2's
        {99, u"Produto não cadastrado!"_s},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.produto);
        EXPECT_EQ(ValidaInclusaoProduto(f.db, g, c.produto), c.mensagem);
    }
    // Group 7 itself may take its product back after removing it.
    Similaridade proprio = grupo({});
    // With its own code set, the row (1, 7, 3) still in the table no longer counts as another
    // group's. With no code, the same product is refused, as in the cases above.
    proprio.codigo = 7;
    EXPECT_EQ(ValidaInclusaoProduto(f.db, proprio, 3), QString());
}

TEST_F(SimilarProducts, AGroupAndItsProductsAreSavedTogether)
{
    EXPECT_EQ(ValidaSimilaridade(grupo({})),
              u"Adicione ao menos um produto ao grupo de Similaridade!"_s);
    Similaridade semNome = grupo({1});
    // A description of blanks only counts as missing. The group has a product, so the item check
    // can't be what refuses it.
    semNome.descricao = u"  "_s;
    EXPECT_EQ(ValidaSimilaridade(semNome), u"Informe a Descrição da Similaridade!"_s);

    // Given as 2, 1 and read back below with product 1 first: the loaded order doesn't follow the
    // order of adding.
    Similaridade g = grupo({2, 1});
    ASSERT_EQ(SalvaSimilaridade(f.db, g, true, 1, u"ANA SOUZA"_s), QString());
    // The save writes the new code into the caller's object, and the alteration further down
    // relies on it to reach the same group. Company 2's group 9 is the highest, so 9 + 1 = 10,
    // although company 1's own highest is 7.
    EXPECT_EQ(g.codigo, 10); // above every company's groups
    QSqlQuery q = f.db.exec(u"SELECT DESCRICAO, TIPO, USER_CADASTRO, NOME_USER_CADASTRO,"
                            " DT_CADASTRO FROM CE_SIMILARIDADE_MESTRE WHERE COD_EMP = 1"
                            " AND COD_SIMIL = 10"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), u"DETERGENTES"_s);
    EXPECT_EQ(q.value(1).toString(), u"0"_s);
    EXPECT_EQ(q.value(2).toInt(), 1);
    EXPECT_EQ(q.value(3).toString(), u"ANA SOUZA"_s);
    // A literal moment, not the current time: it matches only while the fixture holds the clock
    // behind the stamp at this value.
    EXPECT_EQ(db::toDateTime(q.value(4)), QDateTime(QDate(2026, 12, 18), QTime(10, 30)));
    // Ends the active SELECT, so its read isn't left open under the writes that follow.
    q.finish();
    const QList<ItemSimilaridade> itens = CarregaItensSimilaridade(f.db, 1, 10);
    ASSERT_EQ(itens.size(), 2);
    EXPECT_EQ(itens.at(0).produto, 1);
    EXPECT_EQ(itens.at(1).nomeUsuario, u"ANA SOUZA"_s);

    // An alteration removes and adds products in the same save.
    g.itens = {ItemSimilaridade{2, {}, 0, {}}, ItemSimilaridade{4, {}, 0, {}}};
    // False marks an alteration. The stored products 1 and 2 become 2 and 4: product 1's row goes,
    // 4's is added, and 2 stays without being refused as already grouped.
    ASSERT_EQ(SalvaSimilaridade(f.db, g, false, 1, u"ANA SOUZA"_s), QString());
    QList<int> produtos;
    for (const ItemSimilaridade &i : CarregaItensSimilaridade(f.db, 1, 10))
        produtos << i.produto;
    EXPECT_EQ(produtos, (QList<int>{2, 4}));
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CE_SIMILARIDADE_MESTRE WHERE COD_SIMIL = 10"
                      " AND NOME_USER_ALTERACAO = 'ANA SOUZA'"_s),
              1);

    ExcluiSimilaridade(f.db, 1, 10);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CE_SIMILARIDADE_MESTRE WHERE COD_SIMIL = 10"_s), 0);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CE_SIMILARIDADE_ITEM WHERE COD_SIMIL = 10"_s), 0);
}

TEST_F(SimilarProducts, AGroupWhoseProductsFailLeavesNoGroup)
{
    // A product another desk put in a pricing group after it was listed here.
    Similaridade g = grupo({1, 3});
    EXPECT_EQ(SalvaSimilaridade(f.db, g, true, 1, u"ANA SOUZA"_s),
              u"Produto já adicionado a outra similaridade do tipo precificação!"_s);
    // A refused save leaves the caller's object without a code, so it still looks like a group
    // that was never stored.
    EXPECT_EQ(g.codigo, 0);
    // A product the database refuses (listed twice) after the header was written.
    Similaridade repetido = grupo({1, 1});
    // The repeated product isn't reported as a message here: the database error reaches the caller
    // as an exception, so callers must handle both ways of failing.
    EXPECT_ANY_THROW(SalvaSimilaridade(f.db, repetido, true, 1, u"ANA SOUZA"_s));
    // The single header and single item left are the seeded group 7 and its product 3, so neither
    // failed save left a row behind.
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CE_SIMILARIDADE_MESTRE WHERE COD_EMP = 1"_s), 1);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CE_SIMILARIDADE_ITEM WHERE COD_EMP = 1"_s), 1);
}

TEST_F(SimilarProducts, ItemDataAndSearches)
{
    const ProdutoSimilar p = LeProdutoSimilar(f.db, 1, 2);
    EXPECT_TRUE(p.existe);
    EXPECT_EQ(p.descricao, u"PRODUTO 2"_s);
    EXPECT_EQ(p.codBarras, u"7892"_s);
    EXPECT_EQ(p.unidadeFator, u"CX"_s);
    EXPECT_DOUBLE_EQ(p.qtdFator, 12);
    EXPECT_DOUBLE_EQ(p.qtdCaixa, 6);
    // Product 5 exists, but under company 2. For company 1 the reader returns a placeholder
    // description with an empty unit and zero quantities rather than failing.
    const ProdutoSimilar apagado = LeProdutoSimilar(f.db, 1, 5);
    EXPECT_FALSE(apagado.existe);
    EXPECT_EQ(apagado.descricao, u"PRODUTO NÃO ENCONTRADO"_s);
    EXPECT_EQ(apagado.unidade, QString());
    EXPECT_DOUBLE_EQ(apagado.qtdCaixa, 0);

    Similaridade g = grupo({1, 2});
    ASSERT_EQ(SalvaSimilaridade(f.db, g, true, 1, u"ANA"_s), QString());
    // The search routine only builds the SQL and its parameters; the lambda runs them and collects
    // the first column, which has to be the group's code.
    const auto codigos = [this](OpcaoSimilaridade o, const QString &t, bool sem, bool todos) {
        const ComandoSimilaridade c = PesquisaSimilaridades(f.db, 1, o, t, sem, todos);
        QList<int> lista;
        QSqlQuery q = f.db.exec(c.sql, c.params);
        while (q.next())
            lista << q.value(0).toInt();
        return lista;
    };
    using O = OpcaoSimilaridade;
    // With the last flag on, an empty text lists the company's groups: 7 and the 10 just saved,
    // without company 2's 9.
    EXPECT_EQ(codigos(O::Codigo, QString(), false, true), (QList<int>{7, 10}));
    EXPECT_EQ(codigos(O::Codigo, u"7"_s, false, false), QList<int>{7});
    // Stored as SABOES: the search must ignore both case and accents to find it.
    EXPECT_EQ(codigos(O::Descricao, u"sabões"_s, false, false), QList<int>{7});
    // GENT sits in the middle of DETERGENTES, and the third argument is what allows a match there.
    EXPECT_EQ(codigos(O::Descricao, u"GENT"_s, true, false), QList<int>{10});
    EXPECT_EQ(codigos(O::Produto, u"2"_s, false, false), QList<int>{10});
    EXPECT_EQ(codigos(O::Produto, u"5"_s, false, false), QList<int>{}); // company 2's
}

// Branches 1 to 3 of company 1; branch 1 has a header searching branch 2.
struct CommitmentByBranch : ::testing::Test {
    purchasing::testing::PurchasingFixture f;

    CommitmentByBranch()
    {
        f.db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES"
                  " (1, 1, 'MATRIZ'), (1, 2, 'FILIAL NORTE'), (1, 3, 'FILIAL SUL'),"
                  " (2, 1, 'OUTRA')"_s);
        // Company 2 also has a header for its branch 1, the same branch number as company 1's, so
        // checks and counts must tell them apart by company.
        f.db.exec(u"INSERT INTO CE_EMPENHO (COD_EMP, COD_DIV, USUARIO_CAD) VALUES (1, 1, 'JOSE'),"
                  " (2, 1, 'OUTRO')"_s);
        f.db.exec(u"INSERT INTO CE_EMPENHO_FILIAL (COD_EMP, COD_DIV, COD_DIV_ORIGEM) VALUES"
                  " (1, 1, 2), (2, 1, 3)"_s);
    }
};

TEST_F(CommitmentByBranch, ListRowsAndHeaderChecks)
{
    // The second argument is the position of the row being checked, from 0. In {2, 3, 2} position
    // 2 repeats the branch at position 0 and is refused, while in {2, 3} position 1 is new.
    EXPECT_EQ(ValidaFilialOrigem({2, 0}, 1), u"Informe a filial!"_s);
    EXPECT_EQ(ValidaFilialOrigem({2, 3, 2}, 2), u"Filial já cadastrada!"_s);
    EXPECT_EQ(ValidaFilialOrigem({2, 3}, 1), QString());

    struct Caso {
        const char *nome;
        EmpenhoFilial empenho;
        bool inserindo;
        QString mensagem;
        CampoEmpenho campo;
    };
    // Each refused case breaks a single rule, so the expected message and field are unambiguous.
    // The second and third cases hold the same data and differ only in the insertion flag: an
    // existing header blocks a new one but not its own alteration.
    const QList<Caso> casos{
        {"no branch", {1, 0, {2}}, true, u"Informe a filial!"_s, CampoEmpenho::Filial},
        {"second header", {1, 1, {3}}, true,
         u"Cadastro de Empenho por Filial já existente para a filial selecionada!"_s,
         CampoEmpenho::Filial},
        {"its own alteration", {1, 1, {3}}, false, QString(), CampoEmpenho::Nenhum},
        {"no stock branch", {1, 2, {}}, true,
         u"Informe ao menos uma filial para origem da pesquisa de estoque!"_s,
         CampoEmpenho::Origens},
        {"repeated stock branch", {1, 2, {3, 3}}, true, u"Filial já cadastrada!"_s,
         CampoEmpenho::Origens},
        {"another company's branch", {2, 2, {1}}, true, QString(), CampoEmpenho::Nenhum},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const RecusaEmpenho r = ValidaEmpenho(f.db, c.empenho, c.inserindo);
        EXPECT_EQ(r.mensagem, c.mensagem);
        EXPECT_EQ(r.campo, c.campo);
    }
}

TEST_F(CommitmentByBranch, TheHeaderAndItsBranchesAreWrittenAndDeletedTogether)
{
    ASSERT_FALSE(SalvaEmpenho(f.db, {1, 2, {3, 1}}, true, u"ANA SOUZA"_s).recusado());
    // Saved as 3, 1 and loaded as 1, 3: the reader returns the branches in ascending order.
    EXPECT_EQ(CarregaFiliais(f.db, 1, 2), (QList<int>{1, 3}));
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CE_EMPENHO WHERE COD_EMP = 1 AND COD_DIV = 2"
                      " AND USUARIO_CAD = 'ANA SOUZA' AND DATAHORA_CAD IS NOT NULL"_s),
              1);

    // Removing a stock branch and saving deletes its row with the header's change.
    ASSERT_FALSE(SalvaEmpenho(f.db, {1, 2, {3}}, false, u"ANA SOUZA"_s).recusado());
    EXPECT_EQ(CarregaFiliais(f.db, 1, 2), QList<int>{3});
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CE_EMPENHO WHERE COD_DIV = 2"
                      " AND USUARIO_ALT = 'ANA SOUZA'"_s),
              1);

    // A refused alteration changes nothing.
    EXPECT_TRUE(SalvaEmpenho(f.db, {1, 2, {}}, false, u"ANA SOUZA"_s).recusado());
    EXPECT_EQ(CarregaFiliais(f.db, 1, 2), QList<int>{3});

    ExcluiEmpenho(f.db, 1, 2);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CE_EMPENHO WHERE COD_EMP = 1 AND COD_DIV = 2"_s),
              0);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CE_EMPENHO_FILIAL WHERE COD_EMP = 1"
                      " AND COD_DIV = 2"_s),
              0);
    // The other headers keep theirs.
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CE_EMPENHO_FILIAL"_s), 2);
}

TEST_F(CommitmentByBranch, SearchesByBranchName)
{
    // Gives branch 3 a header besides the seeded one of branch 1. Branch 2 has none, so FILIAL
    // NORTE must not appear even when everything is listed.
    ASSERT_FALSE(SalvaEmpenho(f.db, {1, 3, {1}}, true, u"ANA"_s).recusado());
    const auto filiais = [this](const QString &t, bool sem, bool todos) {
        const ComandoEmpenho c = PesquisaEmpenhos(f.db, 1, t, sem, todos);
        QStringList lista;
        QSqlQuery q = f.db.exec(c.sql, c.params);
        while (q.next())
            lista << q.value(1).toString();
        return lista;
    };
    // Ordered by branch name, not by code: FILIAL SUL is branch 3 and still comes before MATRIZ,
    // branch 1.
    EXPECT_EQ(filiais(QString(), false, true), (QStringList{u"FILIAL SUL"_s, u"MATRIZ"_s}));
    EXPECT_EQ(filiais(u"matriz"_s, false, false), QStringList{u"MATRIZ"_s});
    EXPECT_EQ(filiais(u"SUL"_s, true, false), QStringList{u"FILIAL SUL"_s});
    EXPECT_EQ(filiais(u"OUTRA"_s, false, false), QStringList{});
}

} // namespace

namespace {

TEST_F(SimilarProducts, TwoWorkstationsCannotPutOneProductInTwoPricingGroups)
{
    if (!tarvo::testing::TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    // Atomic because the two workstations' callbacks may count a refusal at the same moment.
    std::atomic<int> recusas = 0;
    tarvo::testing::onTwoWorkstations(f.t, u"similaridade"_s, [&](int n, db::Database &db) {
        Similaridade g = grupo({4});
        // The descriptions differ, so product 4 is the only thing the two saves compete for.
        g.descricao = u"GRUPO %1"_s.arg(n);
        if (!SalvaSimilaridade(db, g, true, 1, u"ANA"_s).isEmpty())
            ++recusas;
    });
    // The loser must get the ordinary refusal message, since only a returned message is counted
    // here.
    EXPECT_EQ(recusas, 1);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CE_SIMILARIDADE_ITEM WHERE COD_EMP = 1"
                      " AND COD_PROD = 4"_s),
              1);
    // The seeded group 7 plus the winner's: the loser's header must not remain without products.
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CE_SIMILARIDADE_MESTRE WHERE COD_EMP = 1"_s), 2);
}

TEST_F(CommitmentByBranch, TwoWorkstationsAddingOneBranchsHeaderKeepOne)
{
    if (!tarvo::testing::TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    std::atomic<int> recusas = 0;
    tarvo::testing::onTwoWorkstations(f.t, u"empenho"_s, [&](int n, db::Database &db) {
        // Each workstation searches a different stock branch, 1 or 2. If both saves got through,
        // their rows wouldn't collide and the count of branch rows below would be 2 instead of 1.
        if (SalvaEmpenho(db, {1, 3, {n == 0 ? 1 : 2}}, true, u"ANA"_s).recusado())
            ++recusas;
    });
    EXPECT_EQ(recusas, 1);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CE_EMPENHO WHERE COD_EMP = 1 AND COD_DIV = 3"_s), 1);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CE_EMPENHO_FILIAL WHERE COD_EMP = 1"
                      " AND COD_DIV = 3"_s),
              1);
}

} // namespace
