/*
 * Checks the customer-specific price functions: first the bare arithmetic, then, on a freshly
 * seeded PrecoDb, the lookups, the save through a Dataset and the bulk readjustment. COD_REDE
 * separates the cases: NULL or 0 marks a customer's own price, network 7 marks a replicated one
 * that these functions leave alone. The functions change the tables and the tests read them back
 * with fresh queries, so the expectations are about stored values. The concurrency test runs on
 * PostgreSQL and is skipped elsewhere.
 */
#include "pricing/preco_diferenciado.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/test_database.h"
#include "framework/testing/two_workstations.h"
#include "payables/payables_schema.h"
#include "pricing/pricing_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::pricing;
using namespace Qt::StringLiterals;
using tarvo::db::Dataset;
using tarvo::testing::onTwoWorkstations;
using tarvo::testing::TestDatabase;

namespace {

// Company 1: customers 10 MERCADO SOL, 11 PADARIA LUA, 12 BAR DO ZE; products 1 ARROZ (cost
// 10,00) and 2 SAL (cost 0). Own prices: 10/ARROZ 12,35, 11/ARROZ 20,00, 10/SAL 5,00. Network
// 7 holds customer 12 and ARROZ, with its price 11,00 replicated; company 2 has a price too.
struct PrecoDb {
    // Built before the constructor body runs, so the tables already exist when the INSERTs below
    // need them.
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    stock::registerStockSchema, sales::registerSalesSchema,
                    payables::registerPayablesSchema, pricing::registerPricingSchema}};

    PrecoDb()
    {
        db().exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, NOME_FANTASIA) VALUES"
                  " (1, 10, 'SOL COMERCIO LTDA', 'MERCADO SOL'), (1, 11, 'LUA PAES ME',"
                  " 'PADARIA LUA'), (1, 12, 'ZE BEBIDAS', 'BAR DO ZE')"_s);
        db().exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, VR_COMPRA, VR_VENDA,"
                  " COMISSAO, LUCRO) VALUES (1, 1, 'ARROZ', 10, 13, 2, 30),"
                  " (1, 2, 'SAL', 0, 2, 1, 0)"_s);
        // SAL's margin of 7 cannot be derived from its cost of 0, so a recalculation that touched
        // it would show. Company 2 repeats pair 10/ARROZ to expose a statement that forgets
        // COD_EMP.
        db().exec(u"INSERT INTO VD_CLIENTEPRECO (COD_EMP, COD_CLI, COD_PROD, VALOR_VENDA, LUCRO,"
                  " COMISSAO, COD_REDE) VALUES (1, 10, 1, 12.35, 23.5, 2, NULL),"
                  " (1, 11, 1, 20, 100, 2, 0), (1, 10, 2, 5, 7, 1, NULL),"
                  " (1, 12, 1, 11, 10, 2, 7), (2, 10, 1, 50, 400, 2, NULL)"_s);
        // The network lookup needs these rows to agree on company and network: removing just the
        // product row makes VerificaPrecoRede find nothing, as a later test does.
        db().exec(u"INSERT INTO VD_NEGOCPRECO_REDE (COD_EMP, COD_REDE) VALUES (1, 7)"_s);
        db().exec(u"INSERT INTO VD_NEGOCPRECO_REDE_CLIENTE (COD_EMP, COD_REDE, COD_CLI) VALUES"
                  " (1, 7, 12)"_s);
        db().exec(u"INSERT INTO VD_NEGOCPRECO_REDE_PRODUTO (COD_EMP, COD_REDE, COD_PROD,"
                  " VR_VENDA) VALUES (1, 7, 1, 11)"_s);
    }

    db::Database &db() { return t.db(); }
    // The column name is concatenated because a placeholder can bind values but not identifiers. A
    // NULL reads as 0.0.
    double valor(const QString &coluna, int empresa, int cliente, int produto)
    {
        return db()
            .scalar(u"SELECT "_s + coluna +
                        u" FROM VD_CLIENTEPRECO WHERE COD_EMP = ? AND COD_CLI = ? AND"
                        " COD_PROD = ?"_s,
                    {empresa, cliente, produto})
            .toDouble();
    }
    int linhas() { return db().scalar(u"SELECT COUNT(*) FROM VD_CLIENTEPRECO"_s).toInt(); }
};

} // namespace

TEST(PrecoDiferenciado, MarginAndReadjustmentToTheCent)
{
    struct Caso {
        const char *nome;
        double obtido;
        double esperado;
    };
    // The rows dereference CalculaLucro's optional while the table is built, so they need a cost
    // other than zero. Traced: 0,99 × 1,005 = 0,99495 gives 0,99; (1 − 3) / 3 gives −66,67 %.
    const Caso casos[] = {
        {"10 % on 12,35 (13,585 rounds up)", ValorReajustado(12.35, 10), 13.59},
        {"5 % on 20,00", ValorReajustado(20, 5), 21.00},
        {"0,5 % on 0,99", ValorReajustado(0.99, 0.5), 0.99},
        {"margin of 13,59 over 10,00", *CalculaLucro(10, 13.59), 35.90},
        {"margin of 1,00 over 3,00", *CalculaLucro(3, 1), -66.67},
        {"margin 100,005 rounds half away from zero", *CalculaLucro(1, 2.00005), 100.01},
    };
    for (const Caso &c : casos)
        EXPECT_DOUBLE_EQ(c.obtido, c.esperado) << c.nome;
    // A margin over a cost of zero would divide by zero, so the result is empty; the readjustment
    // of SAL below keeps its old margin.
    EXPECT_FALSE(CalculaLucro(0, 10));
}

TEST(PrecoDiferenciado, EarlierOwnPriceAndItsQuestion)
{
    PrecoDb f;
    const std::optional<PrecoAnterior> p = PrecoDiferenciadoExiste(f.db(), 1, 10, 1);
    // Stops the test here on an empty result, since the next statement dereferences it.
    ASSERT_TRUE(p);
    EXPECT_EQ(PerguntaPrecoAnterior(*p),
              u"Preço diferenciado já cadastrado para o cliente e produto selecionados. Deseja"
              " excluir o preço anterior?\nCliente    : SOL COMERCIO LTDA - MERCADO SOL\n"
              "Produto    : ARROZ\nComissão   : 2,00\nValor Venda: 12,35\nLucro      : 23,50"_s);
    EXPECT_TRUE(PrecoDiferenciadoExiste(f.db(), 1, 11, 1));  // COD_REDE 0 is an own price
    EXPECT_FALSE(PrecoDiferenciadoExiste(f.db(), 1, 12, 1)); // the network's
    EXPECT_FALSE(PrecoDiferenciadoExiste(f.db(), 1, 11, 2));
}

TEST(PrecoDiferenciado, NetworkPriceIsFoundAndExplained)
{
    PrecoDb f;
    const std::optional<PrecoRede> r = VerificaPrecoRede(f.db(), 1, 12, 1);
    ASSERT_TRUE(r);
    EXPECT_EQ(MensagemPrecoRede(*r, u"inserir"_s),
              u"Negociação de Preços por Rede já criada com: \n* Cliente: 12 - BAR DO ZE\n"
              "* Produto: 1 - ARROZ\nPor favor, para inserir esse cadastro, vá até a Rotina de"
              " Negociação de Preços por Rede."_s);
    // Customer 10 has a price for the same product but does not belong to network 7.
    EXPECT_FALSE(VerificaPrecoRede(f.db(), 1, 10, 1));
    // A network that no longer holds the product does not refuse.
    f.db().exec(u"DELETE FROM VD_NEGOCPRECO_REDE_PRODUTO"_s);
    // The replicated row with COD_REDE 7 is still in VD_CLIENTEPRECO, so that row alone does not
    // make a refusal.
    EXPECT_FALSE(VerificaPrecoRede(f.db(), 1, 12, 1));
}

TEST(PrecoDiferenciado, SaveReplacesTheEarlierPriceInOneTransaction)
{
    PrecoDb f;
    Dataset d(f.db());
    // The false condition opens the set with its columns and no rows, ready for Append.
    d.setSql(u"SELECT * FROM VD_CLIENTEPRECO WHERE COD_EMP = 1 AND 1 = 0"_s);
    d.setUpdateTable(u"VD_CLIENTEPRECO"_s);
    d.Open();
    // COD_EMP is not filled in here; the company goes to the save as an argument, and the saved
    // row is read back under company 1.
    const auto novo = [&d] {
        d.Append();
        d.FieldByName(u"COD_CLI"_s).SetValue(10);
        d.FieldByName(u"COD_PROD"_s).SetValue(1);
        d.FieldByName(u"VALOR_VENDA"_s).SetValue(14);
        d.FieldByName(u"LUCRO"_s).SetValue(40);
    };
    // Refused by the template's checks: the earlier price stays.
    novo();
    // A refusal comes back as false, not as an exception, and the row is still pending, hence the
    // Cancel before the next Append.
    EXPECT_FALSE(GravaPrecoDiferenciado(f.db(), d, 1, true, [] {}));
    EXPECT_DOUBLE_EQ(f.valor(u"VALOR_VENDA"_s, 1, 10, 1), 12.35);
    d.Cancel();
    // A failing insert undoes the deletion too.
    novo();
    d.FieldByName(u"COD_PROD"_s).SetValue(QVariant());
    EXPECT_ANY_THROW(GravaPrecoDiferenciado(f.db(), d, 1, true));
    EXPECT_DOUBLE_EQ(f.valor(u"VALOR_VENDA"_s, 1, 10, 1), 12.35);
    d.Cancel();
    // Saved: one row of the pair, the new one; company 2 untouched.
    const int antes = f.linhas();
    novo();
    ASSERT_TRUE(GravaPrecoDiferenciado(f.db(), d, 1, true));
    // The count covers both companies: one row deleted and one inserted leave it equal, while a
    // deletion that reached company 2 would lower it.
    EXPECT_EQ(f.linhas(), antes);
    EXPECT_DOUBLE_EQ(f.valor(u"VALOR_VENDA"_s, 1, 10, 1), 14.0);
    EXPECT_DOUBLE_EQ(f.valor(u"VALOR_VENDA"_s, 2, 10, 1), 50.0);
}

TEST(PrecoDiferenciado, ReadjustmentRaisesOwnPricesOnly)
{
    PrecoDb f;
    // The result is the number of rows raised: customers 10 and 11. For the first, 12,35 becomes
    // 13,59 and the margin (13,59 − 10) / 10 = 35,90 %.
    EXPECT_EQ(ReajustaPrecosProduto(f.db(), 1, 1, 10), 2);
    EXPECT_DOUBLE_EQ(f.valor(u"VALOR_VENDA"_s, 1, 10, 1), 13.59);
    EXPECT_DOUBLE_EQ(f.valor(u"LUCRO"_s, 1, 10, 1), 35.90);
    EXPECT_DOUBLE_EQ(f.valor(u"VALOR_VENDA"_s, 1, 11, 1), 22.00);
    EXPECT_DOUBLE_EQ(f.valor(u"LUCRO"_s, 1, 11, 1), 120.00);
    // The network's price and the other company's stay.
    EXPECT_DOUBLE_EQ(f.valor(u"VALOR_VENDA"_s, 1, 12, 1), 11.00);
    EXPECT_DOUBLE_EQ(f.valor(u"VALOR_VENDA"_s, 2, 10, 1), 50.00);
    // A product without purchase value keeps the margin.
    EXPECT_EQ(ReajustaPrecosProduto(f.db(), 1, 2, 10), 1);
    EXPECT_DOUBLE_EQ(f.valor(u"VALOR_VENDA"_s, 1, 10, 2), 5.50);
    EXPECT_DOUBLE_EQ(f.valor(u"LUCRO"_s, 1, 10, 2), 7.00);
    // Nothing to raise, and percentages not above zero.
    EXPECT_EQ(ReajustaPrecosProduto(f.db(), 1, 99, 10), 0);
    // Zero is refused like a negative percentage, and the price read afterwards shows that the
    // refused calls changed nothing.
    for (double p : {0.0, -5.0})
        EXPECT_THROW(ReajustaPrecosProduto(f.db(), 1, 1, p), Error) << p;
    EXPECT_DOUBLE_EQ(f.valor(u"VALOR_VENDA"_s, 1, 10, 1), 13.59);
}

TEST(PrecoDiferenciado, TwoWorkstationsReadjustingTogetherLoseNoRaise)
{
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "two workstations need the server";
    PrecoDb f;
    // Each workstation runs the body on its own connection. If both read the same old price before
    // writing, one raise would overwrite the other and the final price would be too low.
    onTwoWorkstations(f.t, u"user"_s, [](int, db::Database &db) {
        for (int i = 0; i < 3; ++i)
            ReajustaPrecosProduto(db, 1, 1, 10);
    });
    // Six raises of 10 %, each rounded to the cent, whatever their order.
    double esperado = 20;
    // Raised step by step because each raise starts from a rounded price: 20,00, 22,00, 24,20,
    // 26,62, 29,28, 32,21, 35,43.
    for (int i = 0; i < 6; ++i)
        esperado = ValorReajustado(esperado, 10);
    EXPECT_DOUBLE_EQ(f.valor(u"VALOR_VENDA"_s, 1, 11, 1), esperado);
}
