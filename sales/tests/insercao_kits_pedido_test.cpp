/*
 * Plans and applies the insertion of kits into an order. MontaPlanoKitsPedido takes the order's
 * items, the item numbers left by an earlier run and the kit compositions, and gives the removals
 * and the new items; AplicaPlanoKitsPedido then carries the plan out through ItensPedidoKits, with
 * one callback for success and one for failure. Here the order is an in-memory object that can
 * fail at a chosen insertion, so a test can compare it before and after. The last test ties the
 * callbacks to a discount release kept in a test database.
 */
#include "sales/insercao_kits_pedido.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/core/password_hash.h"
#include "framework/db/database.h"
#include "framework/testing/test_database.h"
#include "pricing/pricing_schema.h"
#include "sales/liberacao_desconto_lista.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::sales;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// Each tuple is product, quantity in one kit and price. The plan multiplies the quantity by the
// number of kits: 2 kits of {102, 2, 4.50} become 4 units. Both price fields get the same value.
ComposicaoKit composicao(int numero, int kits, const QList<std::tuple<int, double, double>> &l)
{
    ComposicaoKit c;
    c.NUM_COMP = numero;
    c.QTD_COMP = kits;
    for (const auto &[produto, qtd, preco] : l) {
        ItemComposicaoKit i;
        i.COD_PROD = produto;
        i.QTD = qtd;
        i.VR_VENDA = preco;
        i.VR_VENDA_ATUAL = preco;
        c.itens << i;
    }
    return c;
}

// The order as a list of (ITEM, product, quantity, price), and a value.
class PedidoFalso : public ItensPedidoKits {
public:
    QList<ItemPedidoAtual> itens;
    double valor = 0;
    int falhaNoInsere = 0; // the n-th insertion throws (0: none)

    void Guarda() override
    {
        // Items and value are saved as a pair, and there is room for one snapshot: a second call
        // replaces the first.
        guardados_ = itens;
        valorGuardado_ = valor;
    }
    void Restaura() override
    {
        // The insertion count is not put back, so after a failed run it goes on from where it
        // stopped.
        itens = guardados_;
        valor = valorGuardado_;
    }
    void Remove(int item) override
    {
        itens.removeIf([&](const ItemPedidoAtual &i) { return i.ITEM == item; });
    }
    void Renumera(int de, int para) override
    {
        // The target number must be free when this is called. If another item still had it, both
        // would share the number, and a later renumbering or removal would hit the two of them.
        for (ItemPedidoAtual &i : itens)
            if (i.ITEM == de)
                i.ITEM = para;
    }
    void SubtraiValorPedido(double v) override { valor -= v; }
    void Insere(const ItemKitPedido &item) override
    {
        // Counted before the comparison, so the first insertion is number 1 and a setting of 0
        // never matches. The throw comes before the list or the value changes.
        if (++insercoes_ == falhaNoInsere)
            throw Error(u"Preço abaixo do mínimo!"_s);
        itens << ItemPedidoAtual{item.ITEM, item.COD_PROD, item.QTD, item.VR_UNIT,
                                 item.QTD * item.VR_UNIT};
        valor += item.QTD * item.VR_UNIT;
    }
    QStringList linhas() const
    {
        QStringList out;
        for (const ItemPedidoAtual &i : itens)
            out << u"%1:%2x%3@%4"_s.arg(i.ITEM).arg(i.COD_PROD).arg(i.QTD).arg(i.VR_UNIT);
        return out;
    }

private:
    QList<ItemPedidoAtual> guardados_;
    double valorGuardado_ = 0;
    int insercoes_ = 0;
};

} // namespace

TEST(InsercaoKitsPedido, SameProductAndPriceOfThisRunMakeOneItem)
{
    // Quantities are kits × quantity per kit, added up where product and price agree: product 101
    // at 9 gives 2 × 1 + 3 × 2 = 8. At 8.50 the second composition's 6 units form their own item.
    // New items are numbered after those already in the order.
    struct Case {
        const char *name;
        QList<ItemPedidoAtual> existentes;
        QList<ComposicaoKit> composicoes;
        QStringList esperado; // ITEM:product×quantity@price of the new items
    } cases[] = {
        {"same price",
         {},
         {composicao(1, 2, {{101, 1, 9.00}, {102, 2, 4.50}}), composicao(2, 3, {{101, 2, 9.00}})},
         {u"1:101x8@9"_s, u"2:102x4@4.5"_s}},
        {"different prices",
         {},
         {composicao(1, 2, {{101, 1, 9.00}}), composicao(2, 3, {{101, 2, 8.50}})},
         {u"1:101x2@9"_s, u"2:101x6@8.5"_s}},
        {"an item that was in the order stays apart",
         {{1, 101, 5, 9.00, 45.00}},
         {composicao(1, 2, {{101, 1, 9.00}})},
         {u"2:101x2@9"_s}},
    };
    for (const Case &c : cases) {
        const PlanoKitsPedido plano = MontaPlanoKitsPedido(c.existentes, {}, c.composicoes);
        QStringList novos;
        for (const ItemKitPedido &i : plano.novos)
            novos << u"%1:%2x%3@%4"_s.arg(i.ITEM).arg(i.COD_PROD).arg(i.QTD).arg(i.VR_UNIT);
        EXPECT_EQ(novos, c.esperado) << c.name;
    }
}

TEST(InsercaoKitsPedido, ReentryRemovesTheEarlierKitItemsAndRenumbers)
{
    PedidoFalso pedido;
    // Items 1, 3 and 4 came from the wizard's earlier run.
    pedido.itens = {{1, 101, 2, 9, 18},
                    {2, 500, 1, 3, 3},
                    {3, 102, 4, 4.5, 18},
                    {4, 103, 8, 2.25, 18},
                    {5, 600, 2, 1, 2}};
    // The sum of the item totals: 18 + 3 + 18 + 18 + 2.
    pedido.valor = 59;
    const QStringList antes = pedido.linhas();
    const PlanoKitsPedido plano = MontaPlanoKitsPedido(
        pedido.itens, {1, 3, 4}, {composicao(1, 2, {{101, 1, 9.00}, {102, 2, 4.50}})});
    EXPECT_EQ(plano.removidos, (QList<int>{1, 3, 4}));
    // Items 1, 3 and 4 at 18 each.
    EXPECT_DOUBLE_EQ(plano.valorRemovido, 54);

    // A failure on the second new item leaves the order as it was.
    pedido.falhaNoInsere = 2;
    bool desfeito = false;
    // The success callback is empty here, and the failure callback is empty in the next call, so
    // each flag belongs to the one outcome under test.
    EXPECT_THROW(AplicaPlanoKitsPedido(pedido, plano, {}, [&] { desfeito = true; }), Error);
    EXPECT_EQ(pedido.linhas(), antes);
    EXPECT_DOUBLE_EQ(pedido.valor, 59);
    EXPECT_TRUE(desfeito);

    pedido.falhaNoInsere = 0;
    bool concluido = false;
    // The same plan can be applied again because the failed run put back the item numbers it was
    // made from.
    AplicaPlanoKitsPedido(pedido, plano, [&] { concluido = true; }, {});
    EXPECT_TRUE(concluido);
    // The kept items 2 and 5 close up to 1 and 2, and the new ones follow from 3.
    EXPECT_EQ(pedido.linhas(),
              (QStringList{u"1:500x1@3"_s, u"2:600x2@1"_s, u"3:101x2@9"_s, u"4:102x4@4.5"_s}));
    EXPECT_DOUBLE_EQ(pedido.valor, 5 + 18 + 18);
}

// The release the kit price stands on: used on success; given back when the insertion fails,
// and a failed use stops the finish with the items put back.
TEST(InsercaoKitsPedido, TheReleaseIsUsedOnlyWhenTheItemsStand)
{
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    stock::registerStockSchema, sales::registerSalesSchema,
                    pricing::registerPricingSchema}};
    db::Database &db = t.db();
    // The limits outlast this test, so the earlier ones are kept and set back on its last line.
    const PasswordHashLimits limites = passwordHashLimits();
    setPasswordHashLimits(minimumPasswordHashLimits());
    db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, DESC_FORA_LISTA,"
            " DESC_FORA_LISTA_PERCENT_MAX) VALUES (1, 1, 'SUPERVISOR', 'S', 10)"_s);
    IncluiLiberacao(db, 1, 10, u"L1"_s, 1, QDate(2099, 12, 31), 5);
    int reserva = ReservaLiberacao(db, 1, 10, 0, u"L1"_s);
    // Both callbacks hold reserva by reference, so a later assignment changes the reservation they
    // act on.
    const auto usa = [&] { UtilizaLiberacao(db, 1, 10, 1, u"L1"_s, reserva); };
    const auto devolve = [&] { CancelaReservaLiberacao(db, 1, 10, reserva); };
    // Use is tested before reservation, so a row with both reads as used. The query has no filter,
    // since the table holds this one release.
    const auto estado = [&] {
        return db
            .scalar(u"SELECT CASE WHEN COD_USER_USO IS NOT NULL THEN 'usada' WHEN RESERVA"
                    " > 0 THEN 'reservada' ELSE 'livre' END FROM VD_LIB_DESC_FORA_LISTA"_s)
            .toString();
    };
    const PlanoKitsPedido plano =
        MontaPlanoKitsPedido({}, {}, {composicao(1, 1, {{101, 1, 9.00}, {102, 1, 4.50}})});

    PedidoFalso pedido;
    pedido.falhaNoInsere = 2;
    EXPECT_THROW(AplicaPlanoKitsPedido(pedido, plano, usa, devolve), Error);
    EXPECT_TRUE(pedido.itens.isEmpty());
    EXPECT_EQ(estado(), u"livre"_s);

    // Reserved under another number meanwhile: the use fails and the finish stops.
    const int outra = ReservaLiberacao(db, 1, 10, 0, u"L1"_s);
    // A fresh object clears the insertion count and the failure setting, so the insertions succeed
    // and only the use of the release can fail.
    pedido = PedidoFalso{};
    EXPECT_THROW(AplicaPlanoKitsPedido(pedido, plano, usa, {}), Error);
    EXPECT_TRUE(pedido.itens.isEmpty());

    // The callbacks now carry the number that holds the release, so the same plan goes through.
    reserva = outra;
    AplicaPlanoKitsPedido(pedido, plano, usa, devolve);
    EXPECT_EQ(pedido.itens.size(), 2);
    EXPECT_EQ(estado(), u"usada"_s);
    setPasswordHashLimits(limites);
}
