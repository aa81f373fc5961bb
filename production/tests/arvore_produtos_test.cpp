/*
 * Runs the rules for saving, copying and deleting product trees against a test database. A test
 * builds a tree with arvore(), hands it to GravaArvoreProdutos and then counts rows, because a
 * returned message alone does not show what was stored. The save writes the new tree's code back
 * into the struct, so saving the same struct again changes the stored tree, while a fresh struct
 * for the same product counts as a second tree. Header, inputs, labels and audit rows are checked
 * together, since they have to be written or dropped as one.
 */
#include "production/arvore_produtos.h"

#include "producao_fixture.h"

#include "framework/testing/failing_table.h"
#include "framework/testing/two_workstations.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::production;
using namespace tarvo::production::testing;
using namespace Qt::StringLiterals;

namespace {

// Cheese bread (10) made at the oven from dough (20), which the mixer makes from starch (30)
// and cheese (40).
struct ArvoreFixture : ProducaoFixture {
    // Links product 10 to post 1 and products 20 and 30 to post 2, all in branch 1. Product 40
    // stays without a link: the tests need it to be refused as a master and to be stored with a
    // null post as an input.
    ArvoreFixture()
    {
        vinculo(1, 10, 1);
        vinculo(1, 20, 2);
        vinculo(1, 30, 2);
    }
    // Gives a tree that passes the quantity check, with a base of 10 in branch 1. The tree code is
    // not set, so the first save of the result creates a tree.
    static ArvoreProdutos arvore(int mestre, QList<InsumoArvore> insumos)
    {
        ArvoreProdutos a;
        a.filial = 1;
        a.codProd = mestre;
        a.qtd = 10;
        a.insumos = std::move(insumos);
        return a;
    }
};

TEST(ArvoreProdutos, TheMastersChecks)
{
    ArvoreFixture f;
    // Each row breaks one rule and keeps the rest valid, so the message shows which check refused
    // it. 100.0001 sits just above the highest loss allowed, on the master in one row and on an
    // input in another.
    const struct {
        int mestre;
        double qtd;
        double perda;
        // An input is written as product, unit, quantity and loss in percent.
        QList<InsumoArvore> insumos;
        const char16_t *recusa;
    } casos[] = {
        {0, 10, 0, {{30, u"KG"_s, 1, 0}}, u"Informe o produto mestre da Árvore de Produtos!"},
        {20, 0, 0, {{30, u"KG"_s, 1, 0}}, u"Informe a quantidade do produto mestre da Árvore de Produtos!"},
        {20, 10, 0, {}, u"Informe ao menos um item para a Árvore de Produtos!"},
        {20, 10, 0, {{20, u"KG"_s, 1, 0}},
         u"Produto mestre da Árvore de Produtos não pode ser cadastrado como um item de Composição/Decomposição!"},
        {20, 10, 100.0001, {{30, u"KG"_s, 1, 0}}, u"Perda não pode ser maior que 100% !"},
        {20, 10, 0, {{30, u"KG"_s, 1, 100.0001}}, u"Perda não pode ser maior que 100% !"},
        {20, 10, 0, {{30, u"KG"_s, 1, 0}, {30, u"KG"_s, 2, 0}}, u"Produto já existe na Árvore de Produtos!"},
        {20, 10, 0, {{30, u"KG"_s, 0, 0}}, u"Quantidade deve ser maior que zero!"},
        {40, 10, 0, {{30, u"KG"_s, 1, 0}},
         u"Produto não cadastrado ou não vinculado a um Posto de Trabalho da filial selecionada!"},
    };
    for (const auto &c : casos) {
        ArvoreProdutos a = ArvoreFixture::arvore(c.mestre, c.insumos);
        // The row's quantity replaces the 10 that arvore() sets; without this the zero quantity
        // case would be accepted.
        a.qtd = c.qtd;
        a.perda = c.perda;
        EXPECT_EQ(GravaArvoreProdutos(f.db, a, f.ana).mensagem, QString::fromUtf16(c.recusa))
            << c.mestre;
    }
    // A refused save must not leave a header behind.
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM PCP_ARVORE_PRODUTOS"_s), 0);
    // A loss of exactly 100 is taken here.
    ArvoreProdutos cem = ArvoreFixture::arvore(20, {{30, u"KG"_s, 1, 100}, {40, u"KG"_s, 2, 0}});
    cem.perda = 100;
    // Two zeros and a 3 leave a single label row below, so zeros are not stored as labels.
    cem.etiquetas = {0, 0, 3};
    ASSERT_TRUE(GravaArvoreProdutos(f.db, cem, f.ana).aceita());
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM PCP_ARVORE_PRODUTOS_ITENS"_s), 2);
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM PCP_ARVORE_PRODUTOS_ETIQUETAS"_s), 1);
    // The struct is given no post here: the save takes it from the product's link, which is 2 for
    // both 20 and 30. An unlinked input such as 40 is accepted and its post stays null.
    EXPECT_EQ(f.conta(u"SELECT COD_POSTO FROM PCP_ARVORE_PRODUTOS"_s), 2);
    EXPECT_EQ(f.conta(u"SELECT COD_POSTO FROM PCP_ARVORE_PRODUTOS_ITENS WHERE COD_PROD = 30"_s), 2);
    EXPECT_TRUE(f.db.scalar(u"SELECT COD_POSTO FROM PCP_ARVORE_PRODUTOS_ITENS WHERE COD_PROD = 40"_s)
                    .isNull());
    // Auditing is by row, so one header and two inputs give three entries.
    EXPECT_EQ(f.auditorias(u"PCP_ARVORE_PRODUTOS"_s, u"SALVAR"_s), 1);
    EXPECT_EQ(f.auditorias(u"PCP_ARVORE_PRODUTOS_ITENS"_s, u"SALVAR"_s), 2);
    // A second tree of the product is refused; the tree itself is changed.
    ArvoreProdutos segunda = ArvoreFixture::arvore(20, {{40, u"KG"_s, 1, 0}});
    EXPECT_EQ(GravaArvoreProdutos(f.db, segunda, f.ana).mensagem,
              u"Produto já existente na árvore. Impossível cadastrá-lo em duplicidade."_s);
    // The stored inputs follow the struct's list: dropping 40 from it removes that row on the next
    // save, and the count goes from 2 to 1.
    cem.insumos.removeLast();
    EXPECT_TRUE(GravaArvoreProdutos(f.db, cem, f.ana).aceita());
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM PCP_ARVORE_PRODUTOS_ITENS"_s), 1);
}

TEST(ArvoreProdutos, AFormulaThatComesBackToItsMasterIsRefused)
{
    ArvoreFixture f;
    ArvoreProdutos pao = ArvoreFixture::arvore(10, {{20, u"KG"_s, 5, 0}});
    ASSERT_TRUE(GravaArvoreProdutos(f.db, pao, f.ana).aceita());
    ArvoreProdutos massa = ArvoreFixture::arvore(20, {{30, u"KG"_s, 1, 0}});
    ASSERT_TRUE(GravaArvoreProdutos(f.db, massa, f.ana).aceita());
    // Starch made of cheese bread: 30 → 10 → 20 → 30.
    ArvoreProdutos polvilho = ArvoreFixture::arvore(30, {{10, u"KG"_s, 1, 0}});
    // The walk starts from the unsaved inputs of 30 and goes on through the stored trees of 10 and
    // 20, so both of those have to be saved first.
    const RecusaPcp r = GravaArvoreProdutos(f.db, polvilho, f.ana);
    EXPECT_EQ(r.mensagem, u"A formulação é circular: 30 - POLVILHO → 10 - PAO DE QUEIJO → 20 -"
                          " MASSA → 30 - POLVILHO. Nenhum item pode levar de volta ao produto"
                          " mestre por outras árvores."_s);
    // A → B → A through a change of the stored tree.
    massa.insumos = {{10, u"KG"_s, 1, 0}};
    // The struct already holds its tree code, so this is a change. The check has to use the new
    // input 10 in place of the stored 30, which gives 20 → 10 → 20.
    EXPECT_FALSE(GravaArvoreProdutos(f.db, massa, f.ana).aceita());
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM PCP_ARVORE_PRODUTOS"_s), 2);
    // The refused change leaves the stored input as it was.
    EXPECT_EQ(f.conta(u"SELECT COD_PROD FROM PCP_ARVORE_PRODUTOS_ITENS WHERE COD_ARVORE = ?"_s,
                      {massa.codArvore}),
              30);
    // Product 30 has no tree, as its save was refused above, so the path from 40 ends there. An
    // empty list means no cycle.
    EXPECT_EQ(CicloFormulacao(f.db, 1, 40, {30}), QList<int>{});
}

TEST(ArvoreProdutos, DeletedWithItsInputsAndLabelsOrNotAtAll)
{
    ArvoreFixture f;
    ArvoreProdutos a = ArvoreFixture::arvore(20, {{30, u"KG"_s, 1, 0}, {40, u"KG"_s, 2, 0}});
    a.etiquetas = {4};
    ASSERT_TRUE(GravaArvoreProdutos(f.db, a, f.ana).aceita());
    const int auditoriasAntes = f.conta(u"SELECT COUNT(*) FROM TLOG_CADASTRO"_s);
    {
        // Makes deleting from the header table fail while this object lives. The inner block ends
        // it, so the second delete below can succeed.
        tarvo::testing::FalhaAoGravar falha(f.db, u"PCP_ARVORE_PRODUTOS"_s, u"recusado"_s,
                                            tarvo::testing::FalhaAoGravar::Exclui);
        EXPECT_ANY_THROW(ExcluiArvoreProdutos(f.db, a.codArvore, f.ana));
    }
    // Inputs and audit rows are back at their earlier counts, which holds only if the whole delete
    // runs in one transaction.
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM PCP_ARVORE_PRODUTOS_ITENS"_s), 2);
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM TLOG_CADASTRO"_s), auditoriasAntes);
    ExcluiArvoreProdutos(f.db, a.codArvore, f.ana);
    for (const QString &t : {u"PCP_ARVORE_PRODUTOS"_s, u"PCP_ARVORE_PRODUTOS_ITENS"_s,
                             u"PCP_ARVORE_PRODUTOS_ETIQUETAS"_s})
        EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM "_s + t), 0) << t.toStdString();
    EXPECT_EQ(f.auditorias(u"PCP_ARVORE_PRODUTOS_ITENS"_s, u"EXCLUIR"_s), 2);
    EXPECT_EQ(f.auditorias(u"PCP_ARVORE_PRODUTOS"_s, u"EXCLUIR"_s), 1);
}

TEST(ArvoreProdutos, ACopyStartsANewTreeWithTheInputsAndLabels)
{
    ArvoreFixture f;
    ArvoreProdutos a = ArvoreFixture::arvore(20, {{30, u"KG"_s, 1, 2}});
    a.etiquetas = {4};
    ASSERT_TRUE(GravaArvoreProdutos(f.db, a, f.ana).aceita());
    const ArvoreProdutos copia = CopiaArvoreProdutos(f.db, 1, a.codArvore, 1);
    // With no tree code the copy is saved as a new tree, and with no product the save refuses it
    // until a master is chosen.
    EXPECT_EQ(copia.codArvore, 0);
    EXPECT_EQ(copia.codProd, 0);
    ASSERT_EQ(copia.insumos.size(), 1);
    EXPECT_DOUBLE_EQ(copia.insumos.at(0).perda, 2);
    EXPECT_EQ(copia.etiquetas, QList<int>{4});
}

TEST(ArvoreProdutos, TwoDesksSavingATreeOfOneProductGiveItOneTree)
{
    if (!tarvo::testing::TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    ArvoreFixture f;
    // Gives 40 a post, without which the first desk could not save a tree for it.
    f.vinculo(1, 40, 2);
    // Each desk writes only to the slot of its own index, so the two do not touch the same
    // element.
    RecusaPcp r[2];
    int codigos[2] = {0, 0};
    // Both desks compete for product 20, then each saves a tree of its own, 40 or 10. The first
    // pair tests the duplicate check, the second the numbering. Each desk has to use the
    // connection it is given, not the fixture's.
    tarvo::testing::onTwoWorkstations(f.t, u"arvores"_s, [&](int estacao, db::Database &db) {
        ArvoreProdutos a = ArvoreFixture::arvore(20, {{30, u"KG"_s, 1, 0}});
        r[estacao] = GravaArvoreProdutos(db, a, f.ana);
        ArvoreProdutos outra = ArvoreFixture::arvore(estacao == 0 ? 40 : 10, {{30, u"KG"_s, 1, 0}});
        GravaArvoreProdutos(db, outra, f.ana);
        codigos[estacao] = outra.codArvore;
    });
    // Exactly one desk wins product 20.
    EXPECT_NE(r[0].aceita(), r[1].aceita());
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM PCP_ARVORE_PRODUTOS WHERE COD_PROD = 20"_s), 1);
    // One tree each for 20, 40 and 10, with three different codes: no number was handed out twice.
    EXPECT_EQ(f.conta(u"SELECT COUNT(DISTINCT COD_ARVORE) FROM PCP_ARVORE_PRODUTOS"_s), 3);
    EXPECT_NE(codigos[0], codigos[1]);
}

} // namespace
