// A plan's needs: one header per plan, inputs exploded through the trees and netted once per
// input against the plan branch's stock, regenerations replacing the rows, and the report's
// reads.

#include "production/necessidades_producao.h"

#include "production/calculo_plano_producao.h"

#include "producao_fixture.h"

#include "framework/testing/failing_table.h"
#include "framework/testing/two_workstations.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::production;
using namespace tarvo::production::testing;
using namespace Qt::StringLiterals;

namespace {

// Plan 9: bread 10 (100) and biscuit 60 (10, and 5 more as another's input) to produce, dough 20
// semi-finished. Bread takes dough and cheese 40, dough takes starch 30, biscuit takes starch,
// cheese and pen 50.
struct Fixture : ProducaoFixture {
    Fixture()
    {
        // Adds the biscuit under this file's own code 60, so that the plan has a second product to
        // produce besides bread.
        produto(60, u"BISCOITO"_s, u"04"_s);
        db.exec(u"INSERT INTO PCP_PLANO_PRODUCAO (COD_EMP, COD_DIV, COD_PLANO_PROD,"
                " DESC_PLANO_PROD, COD_PLANO_VENDAS, COD_PARAM, DATA_INI, DATA_FIM) VALUES"
                " (1, 1, 9, 'PLANO DE MARCO', 7, 3, ?, ?)"_s,
                {QDateTime(QDate(2026, 3, 1), QTime()), QDateTime(QDate(2026, 3, 31), QTime())});
        // Product 60 has an N row and an S row, so a read must add 10 + 5 = 15. For dough the two
        // quantities differ, 20 to produce against 25 from the sales plan, so a read that takes
        // the wrong column shows up.
        item(10, u"N"_s, 100, 100);
        item(60, u"N"_s, 10, 10);
        item(20, u"S"_s, 20, 25);
        item(60, u"S"_s, 5, 5);
        arvore(1, 10, 10);
        insumo(1, 20, 2);
        // Input quantities are per base of the tree: 100 of bread over a base of 10 takes 100 / 10
        // × 2 = 20 of dough, the same 20 as the plan's S row, and 10 of cheese.
        insumo(1, 40, 1);
        arvore(2, 20, 1);
        insumo(2, 30, 1);
        arvore(3, 60, 1);
        insumo(3, 30, 0.5);
        insumo(3, 40, 2);
        insumo(3, 50, 1);
        estoque(1, 30, 10);
        estoque(1, 40, 50);
        estoque(1, 50, -3);
        estoque(2, 30, 999); // another branch
    }
    void item(int prod, const QString &inter, double producao, double vendas)
    {
        db.exec(u"INSERT INTO PCP_PLANO_PRODUCAO_ITENS (COD_EMP, COD_DIV, COD_PLANO_PROD,"
                " COD_PROD, INTERMEDIARIO, UNID, QTD_PRODUCAO, QTD_PLANO_VENDAS) VALUES (1, 1, 9,"
                " ?, ?, 'KG', ?, ?)"_s,
                {prod, inter, producao, vendas});
    }
    void arvore(int cod, int prod, double base)
    {
        db.exec(u"INSERT INTO PCP_ARVORE_PRODUTOS (COD_EMP, COD_DIV, COD_ARVORE, COD_PROD, QTD,"
                " PERDA) VALUES (1, 1, ?, ?, ?, 0)"_s,
                {cod, prod, base});
    }
    // perda is a percentage of the input; at 0 the amounts follow from base and quantity alone.
    void insumo(int arv, int prod, double qtd, double perda = 0)
    {
        db.exec(u"INSERT INTO PCP_ARVORE_PRODUTOS_ITENS (COD_EMP, COD_DIV, COD_ARVORE, COD_PROD,"
                " UNID, QTD, PERDA) VALUES (1, 1, ?, ?, 'KG', ?, ?)"_s,
                {arv, prod, qtd, perda});
    }
    void estoque(int fil, int prod, double qtd)
    {
        db.exec(u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE) VALUES"
                " (1, ?, ?, ?)"_s,
                {fil, prod, qtd});
    }
    // The save fills codNeces in c, and the generation needs that code. value() throws when the
    // plan gives no header, which ends the test there.
    CabecalhoNecessidade grava()
    {
        CabecalhoNecessidade c = AbreNecessidadeDoPlano(db, 1, 9).value();
        EXPECT_TRUE(GravaNecessidade(db, c, ana).aceita());
        return c;
    }
    // The header is saved first because the rows are generated under its code. GeraNecessidades
    // answers std::nullopt on success and the error text otherwise.
    CabecalhoNecessidade gera()
    {
        CabecalhoNecessidade c = grava();
        EXPECT_EQ(GeraNecessidades(db, 1, c.codNeces, 9), std::nullopt);
        return c;
    }
    // Counts the whole table with no plan filter, which is enough while the fixture holds a single
    // plan.
    int linhas() { return conta(u"SELECT COUNT(*) FROM PCP_NECESSIDADES_ITENS"_s); }
};

TEST(NecessidadesProducao, AnInputOfTwoProductsIsListedOnceWithItsStockSubtractedOnce)
{
    Fixture f;
    f.gera();
    // Starch: 20 for the dough and 7.5 for the biscuit; cheese 10 + 30; pen 15.
    EXPECT_EQ(f.linhas(), 5);
    // The five stored rows, one per product and input, are summed to one per input before stock
    // comes off: starch is 20 + 7.5 - 10 = 17.5. Taking the 10 off both rows would leave just 10.
    const QList<InsumoNecessario> insumos = InsumosDoPlano(f.db, 1, 9);
    ASSERT_EQ(insumos.size(), 3);
    const struct {
        int produto;
        double nec, disp, qtd;
    } esperados[] = {
        {50, 15, 0, 15},    // negative stock: 0 available, nothing subtracted
        {30, 27.5, 10, 17.5},
        {40, 40, 50, 0},    // more available than needed
    };
    // Position is checked as well: the list comes by description, which puts product 50 ahead of
    // 30 and 40.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(esperados[i].produto);
        EXPECT_EQ(insumos[i].produto, esperados[i].produto);
        EXPECT_DOUBLE_EQ(insumos[i].qtdNec, esperados[i].nec);
        EXPECT_DOUBLE_EQ(insumos[i].qtdDisp, esperados[i].disp);
        EXPECT_DOUBLE_EQ(insumos[i].qtd, esperados[i].qtd);
    }
}

TEST(NecessidadesProducao, AProductFinishedAndSemiFinishedIsProducedOnceWithBothQuantities)
{
    Fixture f;
    // Having an N row makes product 60 one to produce, and its S quantity is added to it. Dough
    // has just an S row and is left out. BISCOITO sorts before PAO DE QUEIJO.
    const QList<ItemAProduzir> itens = ItensAProduzir(f.db, 1, 9);
    ASSERT_EQ(itens.size(), 2);
    EXPECT_EQ(itens[0].produto, 60);
    EXPECT_DOUBLE_EQ(itens[0].qtdProducao, 15);
    EXPECT_EQ(itens[1].produto, 10);
    EXPECT_DOUBLE_EQ(itens[1].qtdProducao, 100);
    // Biscuit's S row does not bring it in here, so no product shows up in both lists.
    const QList<SemiAcabado> semi = SemiAcabadosDoPlano(f.db, 1, 9);
    ASSERT_EQ(semi.size(), 1);
    EXPECT_EQ(semi[0].produto, 20);
    // qtd is the sales plan quantity and qtdNecessaria the one to produce, hence 25 against 20.
    EXPECT_DOUBLE_EQ(semi[0].qtd, 25);
    EXPECT_DOUBLE_EQ(semi[0].estoque, 0); // no stock row
    EXPECT_DOUBLE_EQ(semi[0].qtdNecessaria, 20);
    // A negative balance must read as 0, the same as a missing stock row.
    f.estoque(1, 20, -4);
    EXPECT_DOUBLE_EQ(SemiAcabadosDoPlano(f.db, 1, 9).value(0).estoque, 0);
    EXPECT_TRUE(ItensAProduzir(f.db, 2, 9).isEmpty());
}

TEST(NecessidadesProducao, OneHeaderPerPlanWithItsAuditRow)
{
    Fixture f;
    const CabecalhoNecessidade c = f.grava();
    EXPECT_GT(c.codNeces, 0);
    // Opening the plan a second time finds the saved header with its code, while the dates and the
    // sales plan are those of the plan.
    const CabecalhoNecessidade lido = AbreNecessidadeDoPlano(f.db, 1, 9).value();
    EXPECT_EQ(lido.codNeces, c.codNeces);
    EXPECT_EQ(lido.dataIni, QDate(2026, 3, 1));
    EXPECT_EQ(lido.codPlanoVendas, 7);
    // A code of 0 on a header already saved stands for a desk that opened the plan before the
    // other one saved. The save must refuse it rather than add a second header.
    CabecalhoNecessidade outro = c;
    outro.codNeces = 0;
    EXPECT_EQ(GravaNecessidade(f.db, outro, f.ana).mensagem, MensagemNecessidadeExistente());
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM PCP_NECESSIDADES"_s), 1);
    // The refused save leaves no audit row either, so the count stays at the one from grava().
    EXPECT_EQ(f.auditorias(u"PCP_NECESSIDADES"_s, u"SALVAR"_s), 1);
    // The key stands behind the read.
    EXPECT_ANY_THROW(f.db.exec(u"INSERT INTO PCP_NECESSIDADES (COD_EMP, COD_DIV, COD_NECES,"
                               " COD_PLANO_PROD) VALUES (1, 1, 99, 9)"_s));
    EXPECT_FALSE(AbreNecessidadeDoPlano(f.db, 2, 9).has_value()); // another company's plan
}

TEST(NecessidadesProducao, AFailedAuditLeavesNoHeader)
{
    Fixture f;
    CabecalhoNecessidade c = AbreNecessidadeDoPlano(f.db, 1, 9).value();
    // The audit row is written with the header, so a failure on the audit table must undo the
    // header too.
    tarvo::testing::FalhaAoGravar falha(f.db, u"TLOG_CADASTRO"_s, u"disco cheio"_s);
    EXPECT_ANY_THROW(GravaNecessidade(f.db, c, f.ana));
    falha.encerra();
    // The caller's header must not keep a code whose row was rolled back.
    EXPECT_EQ(c.codNeces, 0);
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM PCP_NECESSIDADES"_s), 0);
}

TEST(NecessidadesProducao, ARegenerationReplacesTheRowsAndAFailedOneLeavesTheEarlierNeeds)
{
    Fixture f;
    const CabecalhoNecessidade c = f.gera();
    // Changes both rows of product 60, so its total falls to 0 and its three input rows disappear.
    f.db.exec(u"UPDATE PCP_PLANO_PRODUCAO_ITENS SET QTD_PRODUCAO = 0 WHERE COD_PROD = 60"_s);
    EXPECT_EQ(GeraNecessidades(f.db, 1, c.codNeces, 9), std::nullopt);
    EXPECT_EQ(f.linhas(), 2); // bread's cheese, dough's starch
    // Starch is first by description and back to the dough's 20, without the biscuit's 7.5.
    EXPECT_DOUBLE_EQ(InsumosDoPlano(f.db, 1, 9).value(0).qtdNec, 20);

    // With 10 in both rows the biscuit needs product 50 again, which gives the failure below a row
    // to stop at.
    f.db.exec(u"UPDATE PCP_PLANO_PRODUCAO_ITENS SET QTD_PRODUCAO = 10 WHERE COD_PROD = 60"_s);
    // Refuses just the insert of product 50, so the generation breaks after it has begun replacing
    // the rows.
    tarvo::testing::FalhaAoGravar falha(f.db, u"PCP_NECESSIDADES_ITENS"_s, u"disco cheio"_s,
                                        tarvo::testing::FalhaAoGravar::Insere,
                                        u"NEW.COD_PROD_NEC = 50"_s);
    // A database failure comes back as text with a fixed prefix around the original message, not
    // as an exception.
    const std::optional<QString> erro = GeraNecessidades(f.db, 1, c.codNeces, 9);
    ASSERT_TRUE(erro.has_value());
    EXPECT_TRUE(erro->startsWith(u"Erro ao Gerar Necessidades! Msg.Original: "_s)) << erro->toStdString();
    falha.encerra();
    // Still the two rows of the earlier generation: their removal was undone along with the new
    // inserts.
    EXPECT_EQ(f.linhas(), 2);
}

TEST(NecessidadesProducao, ACircularFormulaOrATotalLossGeneratesNothing)
{
    Fixture f;
    const CabecalhoNecessidade c = f.grava();
    // Gives cheese a tree that takes bread, closing the circle 10 → 40 → 10. The message must name
    // a product of the circle by code and description.
    f.arvore(4, 40, 1);
    f.insumo(4, 10, 1);
    std::optional<QString> erro = GeraNecessidades(f.db, 1, c.codNeces, 9);
    ASSERT_TRUE(erro.has_value());
    EXPECT_TRUE(erro->contains(u"10 - PAO DE QUEIJO"_s)) << erro->toStdString();
    EXPECT_EQ(f.linhas(), 0);

    // Pure: an input lost whole stops the calculation, naming it.
    QHash<int, ArvorePlano> arvores;
    arvores.insert(10, ArvorePlano{1, 2, 0, {{30, u"KG"_s, 1, 100}}});
    // A loss of 100 % would divide by 1 - 100 / 100 = 0, so perdaTotal carries the code of the
    // input instead.
    EXPECT_EQ(CalculaNecessidades({{10, 4}}, arvores).perdaTotal, 30);
    arvores[10].insumos[0].perda = 20;
    const ResultadoNecessidades r = CalculaNecessidades({{10, 4}}, arvores);
    ASSERT_EQ(r.linhas.size(), 1);
    EXPECT_DOUBLE_EQ(r.linhas[0].qtd, 2.5); // 4 / 2 × 1 ÷ 0.8
}

TEST(NecessidadesProducao, TheReportListsTheWholePlanOrEachProductOnlyForTheCompany)
{
    Fixture f;
    f.gera();
    // The last argument chooses the layout: 0 gives one net row per input for the whole plan, 1
    // gives a row per product and input.
    const db::RowSet todos = PRC_ERP_PCP_CONS_NECESSIDADES(f.db, 1, 9, 0);
    ASSERT_EQ(todos.size(), 3);
    EXPECT_EQ(todos.value(0, u"PLANO_PRODUCAO"_s).toString(), u"9 - PLANO DE MARCO"_s);
    EXPECT_EQ(todos.value(0, u"FILIAL"_s).toString(), u"1 - FILIAL 1"_s);
    // A whole-plan row sums over several products, so it has no reference product.
    EXPECT_TRUE(todos.value(0, u"COD_PROD_REF"_s).isNull());
    EXPECT_EQ(todos.value(1, u"COD_PROD_NEC"_s).toInt(), 30);
    EXPECT_DOUBLE_EQ(todos.value(1, u"QTD"_s).toDouble(), 17.5);

    const db::RowSet porProduto = PRC_ERP_PCP_CONS_NECESSIDADES(f.db, 1, 9, 1);
    ASSERT_EQ(porProduto.size(), 5);
    // Biscuit (15 to produce) first by description: pen, starch, cheese.
    EXPECT_EQ(porProduto.value(0, u"COD_PROD_REF"_s).toInt(), 60);
    EXPECT_DOUBLE_EQ(porProduto.value(0, u"QTD_PRODUCAO"_s).toDouble(), 15);
    // The per-product need is gross: 15 × 0.5 = 7.5 of starch, with no stock taken off.
    EXPECT_EQ(porProduto.value(1, u"COD_PROD_NEC"_s).toInt(), 30);
    EXPECT_DOUBLE_EQ(porProduto.value(1, u"QTD_PROD_NEC"_s).toDouble(), 7.5);
    // Three biscuit rows fill positions 0 to 2, so dough starts at 3 and bread's cheese is last.
    EXPECT_EQ(porProduto.value(3, u"COD_PROD_REF"_s).toInt(), 20);

    EXPECT_TRUE(PRC_ERP_PCP_CONS_NECESSIDADES(f.db, 2, 9, 0).isEmpty());
}

TEST(NecessidadesProducao, TwoDesksCreatingNeedsForOnePlanOneWins)
{
    if (!tarvo::testing::TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the key race is PostgreSQL's";
    Fixture f;
    // One slot per desk, indexed by estacao, so the two runs do not write to the same string.
    QString mensagens[2];
    tarvo::testing::onTwoWorkstations(f.t, u"necessidades"_s, [&](int estacao, db::Database &db) {
        // Both desks may find no header at this point. Whether the second save is stopped by its
        // own read or by the table's key, the outcome must be the same.
        CabecalhoNecessidade c = AbreNecessidadeDoPlano(db, 1, 9).value();
        mensagens[estacao] = GravaNecessidade(db, c, f.ana).mensagem;
    });
    // An empty message means accepted, so the sum is 1 when exactly one desk wins.
    EXPECT_EQ(int(mensagens[0].isEmpty()) + int(mensagens[1].isEmpty()), 1);
    // The loser must get the ordinary refusal, not a raw key error.
    EXPECT_TRUE(mensagens[0] == MensagemNecessidadeExistente() ||
                mensagens[1] == MensagemNecessidadeExistente());
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM PCP_NECESSIDADES"_s), 1);
}

} // namespace
