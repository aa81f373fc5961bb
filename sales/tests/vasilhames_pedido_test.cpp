/*
 * Exercises the list that keeps an order's container items in step with its products. The list
 * answers with steps and leaves the items alone; the fixture carries those steps out on its own
 * items, so each call sees the order as the previous one left it. A changed product is put into
 * the items before the list is asked, and a deleted one is taken out first. The list's entries,
 * the items and the recorded questions live through a whole test, so the calls inside a test
 * depend on their order.
 */
#include "sales/vasilhames_pedido.h"

#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/testing/test_database.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::sales;
using namespace Qt::StringLiterals;
using Tipo = PassoVasilhame::Tipo;

namespace {

// Products 1 and 2 of company 1 go out in crate 90; product 3 has no container. Company 2's
// product 1 names crate 91.
class VasilhamesTest : public ::testing::Test {
protected:
    tarvo::testing::TestDatabase t{{app::registerAppSchema, stock::registerStockSchema}};
    // A reference into t, so t has to be declared first: members are built in declaration order.
    db::Database &db = t.db();
    // Keeps its entries between calls, which is how a second save can yield a difference instead
    // of the full quantity.
    ListaVasilhames lista;
    QList<ItemPedido> itens;
    QStringList perguntas;
    bool resposta = true;

    VasilhamesTest()
    {
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, COD_PROD_VASILHAME)"
                " VALUES (1, 1, 'REFRIGERANTE 1L', 90), (1, 2, 'CERVEJA 600ML', 90),"
                " (1, 3, 'COPO', NULL), (1, 90, 'ENGRADADO', NULL), (2, 1, 'OUTRO', 91)"_s);
    }

    // The pointer leads into itens, and an append or a removal can invalidate it, so callers look
    // the item up again instead of keeping it. Container items are found the same way, by their
    // own product code.
    ItemPedido *itemDe(int produto)
    {
        for (ItemPedido &i : itens)
            if (i.COD_PROD == produto)
                return &i;
        return nullptr;
    }

    // The window's part: carries the steps out on the order's items.
    void executa(const QList<PassoVasilhame> &passos)
    {
        for (const PassoVasilhame &p : passos) {
            switch (p.tipo) {
            case Tipo::IncluiItem: {
                ItemPedido v;
                v.ITEM = int(itens.size()) + 1;
                v.COD_PROD = p.vasilhame;
                v.QTD = p.quantidade;
                v.COD_LSTPRC = p.lista;
                itens.append(v);
                break;
            }
            case Tipo::AlteraQuantidade:
                // ASSERT macros need a function returning void. A failure here ends executa, not
                // the test that called it.
                ASSERT_NE(itemDe(p.vasilhame), nullptr);
                // The step carries a signed difference, not the new quantity: a crate at 17 with a
                // step of -4 ends at 13.
                itemDe(p.vasilhame)->QTD += p.quantidade;
                break;
            case Tipo::ExcluiItem:
                itens.removeIf([&](const ItemPedido &i) { return i.COD_PROD == p.vasilhame; });
                break;
            case Tipo::AlteraVinculo:
                ASSERT_NE(itemDe(p.produto), nullptr);
                itemDe(p.produto)->COD_PROD_VASILHAME = p.vasilhame;
                break;
            }
        }
    }

    // Keys or changes the product item and saves it.
    QList<PassoVasilhame> salva(int produto, double qtd, int vasilhame = 90)
    {
        // The container argument counts just when the product is first keyed. Later saves keep the
        // link held by the item, which the divergence test relies on.
        if (!itemDe(produto)) {
            ItemPedido i;
            i.ITEM = int(itens.size()) + 1;
            i.COD_PROD = produto;
            i.COD_PROD_VASILHAME = vasilhame;
            i.COD_LSTPRC = u"L1"_s;
            itens.append(i);
        }
        // The new quantity must be on the item before the list is asked, because the list compares
        // it with the entry it kept.
        itemDe(produto)->QTD = qtd;
        const QList<PassoVasilhame> passos = lista.AtualizaVasilhameItem(
            db, 1, itens, *itemDe(produto), u"L1"_s, [this](const QString &texto) {
                // Recording the text lets a test prove both that a question was asked and that
                // none was.
                perguntas.append(texto);
                return resposta;
            });
        executa(passos);
        return passos;
    }

    // Takes the product out before asking, so the list works out the container from the products
    // that remain.
    QList<PassoVasilhame> exclui(int produto)
    {
        itens.removeIf([&](const ItemPedido &i) { return i.COD_PROD == produto; });
        const QList<PassoVasilhame> passos = lista.AtualizaVasilhamesExclusao(itens, produto);
        executa(passos);
        return passos;
    }

    // Gives -1 when crate 90 is not in the order, which keeps a missing crate apart from one with
    // quantity 0.
    double engradado()
    {
        const ItemPedido *v = itemDe(90);
        return v ? v->QTD : -1;
    }
};

TEST_F(VasilhamesTest, ProductsSharingAContainerMakeOneContainerItem)
{
    QList<PassoVasilhame> passos = salva(1, 10);
    ASSERT_EQ(passos.size(), 1);
    EXPECT_EQ(passos[0].tipo, Tipo::IncluiItem);
    EXPECT_EQ(passos[0].vasilhame, 90);
    EXPECT_DOUBLE_EQ(passos[0].quantidade, 10);
    EXPECT_EQ(passos[0].lista, u"L1"_s);

    passos = salva(2, 5);
    ASSERT_EQ(passos.size(), 1);
    EXPECT_EQ(passos[0].tipo, Tipo::AlteraQuantidade);
    EXPECT_DOUBLE_EQ(passos[0].quantidade, 5);
    EXPECT_DOUBLE_EQ(engradado(), 15);

    // Product 2 holds 5 throughout, so 12 of product 1 make 17 crates and 8 make 13. Saving 8
    // again changes nothing and must yield no step.
    const struct {
        double qtd, change, crate;
    } steps[] = {{12, 2, 17}, {8, -4, 13}, {8, 0, 13}};
    for (const auto &s : steps) {
        SCOPED_TRACE(s.qtd);
        passos = salva(1, s.qtd);
        if (s.change == 0) {
            EXPECT_TRUE(passos.isEmpty());
        } else {
            ASSERT_EQ(passos.size(), 1);
            EXPECT_EQ(passos[0].tipo, Tipo::AlteraQuantidade);
            EXPECT_DOUBLE_EQ(passos[0].quantidade, s.change);
        }
        EXPECT_DOUBLE_EQ(engradado(), s.crate);
    }
    // Entries are kept per product, so two products sharing one crate item still make two. The
    // first holds the latest quantity, 8, not the sum of the saves.
    ASSERT_EQ(lista.Entradas().size(), 2);
    EXPECT_DOUBLE_EQ(lista.Entradas()[0].quantidade, 8);
    EXPECT_TRUE(perguntas.isEmpty());

    // A product without a container brings none.
    EXPECT_TRUE(salva(3, 4, 0).isEmpty());
}

TEST_F(VasilhamesTest, DeletingProductsAdjustsThenDeletesTheContainer)
{
    salva(1, 10);
    salva(2, 5);
    ASSERT_DOUBLE_EQ(engradado(), 15);

    QList<PassoVasilhame> passos = exclui(2);
    ASSERT_EQ(passos.size(), 1);
    EXPECT_EQ(passos[0].tipo, Tipo::AlteraQuantidade);
    EXPECT_DOUBLE_EQ(engradado(), 10);
    EXPECT_EQ(lista.Entradas().size(), 1);

    passos = exclui(1);
    ASSERT_EQ(passos.size(), 1);
    EXPECT_EQ(passos[0].tipo, Tipo::ExcluiItem);
    EXPECT_EQ(passos[0].vasilhame, 90);
    EXPECT_DOUBLE_EQ(engradado(), -1);
    EXPECT_TRUE(lista.Entradas().isEmpty());

    // A product that brought no container changes nothing.
    EXPECT_TRUE(exclui(3).isEmpty());
}

TEST_F(VasilhamesTest, DivergentRegisterContainerAsksFirst)
{
    salva(1, 10);
    ASSERT_DOUBLE_EQ(engradado(), 10);
    db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO) VALUES (1, 95, 'CAIXA')"_s);
    db.exec(u"UPDATE CE_PRODUTOS SET COD_PROD_VASILHAME = 95 WHERE COD_PROD = 1"_s);

    // No: the item keeps crate 90, and so does the count.
    resposta = false;
    QList<PassoVasilhame> passos = salva(1, 12);
    // The refusal is not remembered: the next save finds the same difference and asks again, which
    // makes two questions.
    ASSERT_EQ(perguntas.size(), 1);
    EXPECT_EQ(perguntas[0], u"Identificamos que o produto vasilhame está divergente entre o "
                            "informado no pedido e o cadastro do produto.\nDeseja alterar o "
                            "vasilhame no pedido de venda?"_s);
    ASSERT_EQ(passos.size(), 1);
    EXPECT_EQ(passos[0].tipo, Tipo::AlteraQuantidade);
    EXPECT_EQ(itemDe(1)->COD_PROD_VASILHAME, 90);
    EXPECT_DOUBLE_EQ(engradado(), 12);

    // Yes: the item takes crate 95, crate 90 goes and crate 95 is keyed.
    resposta = true;
    passos = salva(1, 12);
    EXPECT_EQ(perguntas.size(), 2);
    // The quantity stays at 12, so these three steps come from the changed container alone. The
    // link changes first, then the old crate goes, then the new one enters.
    ASSERT_EQ(passos.size(), 3);
    EXPECT_EQ(passos[0].tipo, Tipo::AlteraVinculo);
    EXPECT_EQ(passos[0].produto, 1);
    EXPECT_EQ(passos[0].vasilhame, 95);
    EXPECT_EQ(passos[1].tipo, Tipo::ExcluiItem);
    EXPECT_EQ(passos[1].vasilhame, 90);
    EXPECT_EQ(passos[2].tipo, Tipo::IncluiItem);
    EXPECT_EQ(passos[2].vasilhame, 95);
    EXPECT_DOUBLE_EQ(passos[2].quantidade, 12);
    EXPECT_EQ(itemDe(1)->COD_PROD_VASILHAME, 95);
    EXPECT_DOUBLE_EQ(engradado(), -1);
    ASSERT_NE(itemDe(95), nullptr);
    EXPECT_DOUBLE_EQ(itemDe(95)->QTD, 12);
}

TEST_F(VasilhamesTest, RegisterReadWithinTheCompany)
{
    EXPECT_EQ(RetornaProdutoVasilhame(db, 1, 1), 90);
    EXPECT_EQ(RetornaProdutoVasilhame(db, 2, 1), 91);
    // Zero answers two situations: a product whose container is null, and below, a product the
    // company does not have.
    EXPECT_EQ(RetornaProdutoVasilhame(db, 1, 3), 0);
    EXPECT_EQ(RetornaProdutoVasilhame(db, 2, 2), 0);
}

TEST_F(VasilhamesTest, ReopenedOrderRebuildsTheList)
{
    ItemPedido a;
    a.COD_PROD = 1;
    // The fraction is cut, not rounded: 10.6 must load as 10, where rounding would give 11.
    a.QTD = 10.6;
    a.COD_PROD_VASILHAME = 90;
    a.COD_LSTPRC = u"L1"_s;
    ItemPedido b;
    b.COD_PROD = 3;
    b.QTD = 4;
    ItemPedido crate;
    crate.COD_PROD = 90;
    crate.QTD = 10;
    itens = {a, b, crate};
    lista.CarregaVasilhamesPedido(itens, db, 1);
    // Product 3 and the crate's own item make no entry.
    ASSERT_EQ(lista.Entradas().size(), 1);
    EXPECT_EQ(lista.Entradas()[0].vasilhame, 90);
    EXPECT_EQ(lista.Entradas()[0].produto, 1);
    EXPECT_DOUBLE_EQ(lista.Entradas()[0].quantidade, 10);
    EXPECT_EQ(lista.Entradas()[0].lista, u"L1"_s);

    // Raising the item from its stored 10 adds the difference to the stored crate.
    itemDe(1)->QTD = 10;
    const QList<PassoVasilhame> passos = salva(1, 13);
    ASSERT_EQ(passos.size(), 1);
    // 13 less the loaded 10 gives 3, and the stored crate of 10 becomes 13. Without the loaded
    // entry the list would have no base for the difference.
    EXPECT_DOUBLE_EQ(passos[0].quantidade, 3);
    EXPECT_DOUBLE_EQ(engradado(), 13);
}

} // namespace
