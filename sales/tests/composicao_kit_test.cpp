#include "sales/composicao_kit.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/password_hash.h"
#include "framework/db/database.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "pricing/pricing_schema.h"
#include "sales/liberacao_desconto_lista.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::sales;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

struct Linha {
    double qtd;
    double preco;
};

ComposicaoKit kit(const QList<Linha> &linhas, int kits = 1)
{
    ComposicaoKit c;
    c.QTD_COMP = kits;
    int codigo = 100;
    for (const Linha &l : linhas) {
        ItemComposicaoKit i;
        i.COD_PROD = ++codigo;
        i.QTD = l.qtd;
        i.VR_VENDA = l.preco;
        i.VR_TOTAL = l.qtd * l.preco;
        i.PESO_BRUTO = 0.5;
        i.PESO_TOTAL = 0.5 * l.qtd;
        i.SALDO_ESTOQUE = 100;
        c.itens << i;
    }
    RecalculaComposicao(c);
    c.VR_COMP_ORIG = c.VR_COMP_ATUAL;
    return c;
}

QList<double> precos(const ComposicaoKit &c)
{
    QList<double> out;
    for (const ItemComposicaoKit &i : c.itens)
        out << i.VR_VENDA_ATUAL;
    return out;
}

} // namespace

TEST(ComposicaoKit, TheKitPriceIsSpreadOverTheItemsInCents)
{
    struct Case {
        const char *name;
        QList<Linha> linhas;
        double valor;
        QList<double> esperados;
        double preco; // the kit price reached
    } cases[] = {
        {"factor 0.9", {{1, 10.00}, {2, 5.00}, {4, 2.50}}, 27.00, {9.00, 4.50, 2.25}, 27.00},
        {"a cent from the highest price",
         {{1, 10.00}, {2, 5.00}, {4, 2.50}},
         29.99,
         {9.99, 5.00, 2.50},
         29.99},
        {"a cent up", {{1, 2.50}, {1, 10.00}}, 12.51, {2.50, 10.01}, 12.51},
        // 0.67 x 3 cannot come down by one cent: the kit price becomes the sum reached.
        {"unreachable", {{3, 1.00}}, 2.00, {0.67}, 2.01},
        {"above the list", {{1, 10.00}, {2, 5.00}}, 22.00, {11.00, 5.50}, 22.00},
        // No list value: nothing to spread, the kit price stays 0.
        {"no list value", {{1, 0.00}}, 5.00, {0.00}, 0.00},
    };
    for (const Case &c : cases) {
        ComposicaoKit k = kit(c.linhas, 2);
        k.VR_COMP_INSERIDO = c.valor;
        EXPECT_TRUE(AplicaValorKit(k, [](double) { return true; })) << c.name;
        EXPECT_EQ(precos(k), c.esperados) << c.name;
        EXPECT_DOUBLE_EQ(k.VR_COMP_INSERIDO, c.preco) << c.name;
        EXPECT_DOUBLE_EQ(k.VR_TOTAL, c.preco * 2) << c.name;
        EXPECT_NEAR(k.DIF_VR_ATUAL_INSERIDO, c.preco - k.VR_COMP_ATUAL, 1e-9) << c.name;
    }

    // Sixteen passes at most: 20 cents on one row of quantity 1 places 16.
    ComposicaoKit k = kit({{1, 1.00}});
    DistribuiResiduoKit(k, 0.20);
    EXPECT_DOUBLE_EQ(k.itens[0].VR_VENDA_ATUAL, 1.16);
    EXPECT_DOUBLE_EQ(k.itens[0].VR_TOTAL_ATUAL, 1.16);

    // An item change undoes the spread.
    k = kit({{1, 10.00}, {2, 5.00}, {4, 2.50}});
    k.VR_COMP_INSERIDO = 27;
    AplicaValorKit(k, {});
    RecalculaComposicao(k);
    EXPECT_EQ(precos(k), (QList<double>{10.00, 5.00, 2.50}));
    EXPECT_DOUBLE_EQ(k.VR_COMP_INSERIDO, 30.00);
    EXPECT_EQ(k.QTD_ITENS, 3);
    EXPECT_DOUBLE_EQ(k.PESO_COMP, 3.5);

    EXPECT_DOUBLE_EQ(ValorKitPorPercentual(k, 10, true), 27.00);
    EXPECT_DOUBLE_EQ(ValorKitPorPercentual(k, 10, false), 33.00);
    EXPECT_DOUBLE_EQ(ValorKitPorPercentual(k, 33.333, true), 20.0001);
}

TEST(ComposicaoKit, ARefusedDiscountSetsTheKitPriceBackToTheList)
{
    ComposicaoKit k = kit({{1, 10.00}, {2, 5.00}, {4, 2.50}});
    k.VR_COMP_INSERIDO = 25.50;
    double pedido = 0;
    EXPECT_FALSE(AplicaValorKit(k, [&](double f) {
        pedido = f;
        return false;
    }));
    EXPECT_DOUBLE_EQ(pedido, 0.85);
    EXPECT_EQ(precos(k), (QList<double>{10.00, 5.00, 2.50}));
    EXPECT_DOUBLE_EQ(k.VR_COMP_INSERIDO, 30.00);
    EXPECT_DOUBLE_EQ(k.DIF_VR_ATUAL_INSERIDO, 0);
}

TEST(ComposicaoKit, PackingMultiplesAndTheStockOfAllKits)
{
    struct Case {
        QString flag;
        double fator;
        double peQtd;
        double qtd;
        bool foraMultiplos;
        bool valido;
    } cases[] = {
        {u"S"_s, 12, 0, 24, false, true}, {u"S"_s, 12, 0, 18, false, false},
        {u"S"_s, 12, 0, 18, true, true},  {u"N"_s, 12, 0, 18, false, true},
        {u"S"_s, 0, 6, 18, false, true},  {u"S"_s, 0, 6, 20, false, false},
        {u"S"_s, 0, 0, 7, false, true},
    };
    for (const Case &c : cases) {
        ItemComposicaoKit i;
        i.FAT_OBRGMULTUNDSAUX = c.flag;
        i.FATOR = c.fator;
        i.PE_QTD = c.peQtd;
        i.QTD = c.qtd;
        EXPECT_EQ(MultiploEmbalagemValido(i, c.foraMultiplos), c.valido)
            << c.flag.toStdString() << c.fator << "/" << c.peQtd << " " << c.qtd;
    }

    // Another composition of the order needs 6 of product 101; this one 5 more of it.
    ComposicaoKit k = kit({{1, 10.00}, {1, 5.00}}, 5);
    const auto estoque = [](int) { return 10.0; };
    EXPECT_EQ(ConfereEstoqueKits(k, {{101, 6}}, estoque), QList<int>{101});
    EXPECT_EQ(k.itens[0].CONS, 5);
    EXPECT_EQ(k.itens[1].CONS, -1);
    k = kit({{1, 10.00}}, 4);
    EXPECT_TRUE(ConfereEstoqueKits(k, {{101, 6}}, estoque).isEmpty());

    k.QTD_COMP = 200;
    AtualizaTotaisComposicao(k);
    EXPECT_EQ(k.itens[0].CONS, 5);
    EXPECT_DOUBLE_EQ(k.VR_TOTAL, 2000);
}

namespace {

// Company 1, list "L1" allowing 10 %, customer 10; supervisor 1 grants releases.
class DescontoKit : public ::testing::Test {
protected:
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    stock::registerStockSchema, sales::registerSalesSchema,
                    pricing::registerPricingSchema}};
    db::Database &db = t.db();
    ScriptedMessages boxes;
    PasswordHashLimits limites = passwordHashLimits();
    ConferenciaDescontoKit cf;
    QStringList perguntas;
    QString listaDaSenha;
    bool concede = true;

    DescontoKit()
    {
        setPasswordHashLimits(minimumPasswordHashLimits());
        db.setFixedClock(QDateTime(QDate(2026, 12, 18), QTime(10, 30)));
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, DESC_FORA_LISTA,"
                " DESC_FORA_LISTA_PERCENT_MAX) VALUES (1, 1, 'SUPERVISOR', 'S', 10)"_s);
        db.exec(u"INSERT INTO VD_LISTAPRECO (COD_EMP, COD_LSTPRC, DESCRICAO, PERCDESCONTOMAXIMO)"
                " VALUES (1, 'L1', 'LISTA UM', 10)"_s);
        cf.company = 1;
        cf.customer = 10;
        cf.priceList = u"L1"_s;
        cf.permiteDescForaLista = true;
        cf.confirma = [this](const QString &q) {
            perguntas << q;
            return true;
        };
        cf.pedeSenha = [this](const QString &lista) {
            listaDaSenha = lista;
            return concede;
        };
    }
    ~DescontoKit() override { setPasswordHashLimits(limites); }
    bool reservada()
    {
        return db.scalar(u"SELECT RESERVA FROM VD_LIB_DESC_FORA_LISTA WHERE COD_CLI = 10"_s)
                   .toInt() > 0;
    }
};

} // namespace

TEST_F(DescontoKit, BelowTheListMaximumNeedsTheReleaseAndItsToken)
{
    const QString limite = u"Valor da composição inserido supera o limite de desconto permitido"
                           " na lista de preço! Impossível continuar!"_s;
    // 10 % off is the list's own maximum.
    EXPECT_TRUE(ConfereDescontoKitLista(db, cf, 0.9));
    EXPECT_TRUE(boxes.empty());

    // 15 % with no release: refused, and the wizard sets the price back.
    ComposicaoKit k = kit({{1, 10.00}, {2, 5.00}, {4, 2.50}});
    k.VR_COMP_INSERIDO = 25.50;
    EXPECT_FALSE(AplicaValorKit(k, [&](double f) { return ConfereDescontoKitLista(db, cf, f); }));
    EXPECT_DOUBLE_EQ(k.VR_COMP_INSERIDO, 30.00);
    EXPECT_EQ(boxes.texts(), QStringList{limite});
    EXPECT_TRUE(perguntas.isEmpty());

    // A release of 4 % does not cover 15 - 10.
    IncluiLiberacao(db, 1, 10, u"L1"_s, 1, QDate(2026, 12, 31), 4);
    boxes.clear();
    EXPECT_FALSE(ConfereDescontoKitLista(db, cf, 0.85));
    EXPECT_EQ(boxes.texts(),
              QStringList{u"Desconto aplicado superou o desconto permitido pela senha!"_s});
    EXPECT_EQ(listaDaSenha, u"L1"_s);
    EXPECT_FALSE(cf.descontoListaLiberado);
    EXPECT_FALSE(reservada());

    // A release of 6 % covers it: reserved, and the price stands on it.
    RemoveLiberacaoPendente(db, 1, 10, 1);
    IncluiLiberacao(db, 1, 10, u"L1"_s, 1, QDate(2026, 12, 31), 6);
    EXPECT_TRUE(ConfereDescontoKitLista(db, cf, 0.85));
    EXPECT_TRUE(cf.descontoListaLiberado);
    EXPECT_GT(cf.reservation, 0);
    EXPECT_TRUE(reservada());

    // The token refused: the reservation is given back.
    concede = false;
    EXPECT_FALSE(ConfereDescontoKitLista(db, cf, 0.85));
    EXPECT_FALSE(cf.descontoListaLiberado);
    EXPECT_FALSE(reservada());

    // Without PERMITE_DESC_FORA_LISTA the release is not offered.
    cf.permiteDescForaLista = false;
    boxes.clear();
    EXPECT_FALSE(ConfereDescontoKitLista(db, cf, 0.85));
    EXPECT_EQ(boxes.texts(), QStringList{limite});
}
