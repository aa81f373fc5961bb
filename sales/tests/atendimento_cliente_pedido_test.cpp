#include "sales/atendimento_cliente_pedido.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/test_database.h"
#include "pricing/pricing_schema.h"
#include "sales/preco_item_pedido.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

namespace tarvo::sales {
namespace {

using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

// Company 1 on 18/12/2026; product 100 "ARROZ 5KG" and 200 "FEIJAO 1KG".
class AtendimentoClienteTest : public ::testing::Test {
protected:
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    stock::registerStockSchema, sales::registerSalesSchema,
                    pricing::registerPricingSchema}};
    db::Database &db = t.db();

    AtendimentoClienteTest()
    {
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db.setFixedClock(QDateTime(QDate(2026, 12, 18), QTime(15, 10)));
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID) VALUES"
                " (1, 100, 'ARROZ 5KG', 'UN'), (1, 200, 'FEIJAO 1KG', 'UN')"_s);
    }
    ~AtendimentoClienteTest() override { db::TRyApplicationContext::ResetForTesting(); }

    void lista(int empresa, const char *codigo, const char *ativo, QDate inicio, QDate fim,
               int tipoComissao = 0)
    {
        db.exec(u"INSERT INTO VD_LISTAPRECO (COD_EMP, COD_LSTPRC, DESCRICAO, ATIVO,"
                " DT_VIGENCIA_INICIO, DT_VIGENCIA_FINAL, TIPO_COMISSAO) VALUES (?, ?, ?, ?, ?, ?,"
                " ?)"_s,
                {empresa, QString::fromLatin1(codigo), QString::fromLatin1(codigo),
                 QString::fromLatin1(ativo), QDateTime(inicio, QTime(0, 0)),
                 QDateTime(fim, QTime(0, 0)), tipoComissao});
    }
    void itemLista(int empresa, const char *codigo, int produto, double venda, QVariant minimo,
                   QVariant comissao = QVariant())
    {
        db.exec(u"INSERT INTO VD_LISTAPRECO_ITEM (COD_EMP, COD_LSTPRC, COD_PROD, VR_VENDA,"
                " VLR_MIN, PER_COMISSAO) VALUES (?, ?, ?, ?, ?, ?)"_s,
                {empresa, QString::fromLatin1(codigo), produto, venda, minimo, comissao});
    }
};

TEST_F(AtendimentoClienteTest, PriceListsOfTheProductInForceToday)
{
    const QDate jan(2026, 1, 1), dez(2026, 12, 31), hoje(2026, 12, 18);
    lista(1, "B", "S", jan, dez);
    lista(1, "A", "S", jan, hoje); // last day
    lista(1, "INATIVA", "N", jan, dez);
    lista(1, "VENCIDA", "S", jan, QDate(2026, 12, 17));
    lista(1, "FUTURA", "S", QDate(2026, 12, 19), dez);
    lista(1, "ITEMINAT", "S", jan, dez);
    lista(2, "B", "S", jan, dez);
    itemLista(1, "B", 100, 12.5, 10.0);
    itemLista(1, "A", 100, 11.9, QVariant());
    itemLista(1, "INATIVA", 100, 1, 1);
    itemLista(1, "VENCIDA", 100, 1, 1);
    itemLista(1, "FUTURA", 100, 1, 1);
    itemLista(1, "ITEMINAT", 100, 1, 1);
    db.exec(u"UPDATE VD_LISTAPRECO_ITEM SET ATIVO = 'N' WHERE COD_LSTPRC = 'ITEMINAT'"_s);
    itemLista(1, "B", 200, 7, 6);
    itemLista(2, "B", 100, 99, 99);

    const QList<ListaPrecoProduto> listas = ListasPrecoProduto(db, 1, 100);
    ASSERT_EQ(listas.size(), 2);
    EXPECT_EQ(listas[0].COD_LSTPRC, u"A"_s);
    EXPECT_DOUBLE_EQ(listas[0].VR_VENDA, 11.9);
    EXPECT_DOUBLE_EQ(listas[0].VLR_MIN, 0.0);
    EXPECT_EQ(listas[1].COD_LSTPRC, u"B"_s);
    EXPECT_DOUBLE_EQ(listas[1].VR_VENDA, 12.5);
    EXPECT_DOUBLE_EQ(listas[1].VLR_MIN, 10.0);
    EXPECT_TRUE(ListasPrecoProduto(db, 1, 999).isEmpty());
}

// Empty bounds count as 99999.00 in the search; an empty maximum is shown as 9999.99.
TEST_F(AtendimentoClienteTest, PromotionsOfTheBandHighestPriceFirst)
{
    const struct {
        int seq;
        const char *lista;
        int produto;
        QVariant min, max;
        double venda;
    } rows[] = {
        {1, "B", 100, 10.0, 49.99, 9.00},       {2, "B", 100, 1.0, 20.0, 9.50},
        {3, "B", 100, 50.0, QVariant(), 8.00},  {4, "B", 100, QVariant(), QVariant(), 7.00},
        {5, "B", 100, QVariant(), 30.0, 10.00}, {6, "C", 100, 1.0, 99.0, 11.00},
        {7, "B", 200, 1.0, 99.0, 12.00},
    };
    for (const auto &r : rows)
        db.exec(u"INSERT INTO VD_LISTAPRECO_ITEMQTD (SEQ, COD_EMP, COD_LSTPRC, COD_PROD, QTD_MIN,"
                " QTD_MAX, VLR_VENDA, PERC_DESCONTO) VALUES (?, 1, ?, ?, ?, ?, ?, 5)"_s,
                {r.seq, QString::fromLatin1(r.lista), r.produto, r.min, r.max, r.venda});
    const struct {
        double qtd;
        QList<int> seqs;
    } cases[] = {
        {12, {2, 1}}, {10, {2, 1}}, {49.99, {1}}, {50, {3}}, {0.5, {}}, {99999, {3, 4}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.qtd);
        const QList<PromocaoCriterio> p = PromocoesQuantidade(db, 1, u" B "_s, 100, c.qtd);
        QList<int> seqs;
        for (const PromocaoCriterio &x : p)
            seqs << x.SEQ;
        EXPECT_EQ(seqs, c.seqs);
    }
    const QList<PromocaoCriterio> grande = PromocoesQuantidade(db, 1, u"B"_s, 100, 60);
    ASSERT_EQ(grande.size(), 1);
    EXPECT_DOUBLE_EQ(grande[0].faixa.QTD_MIN, 50.0);
    EXPECT_DOUBLE_EQ(grande[0].faixa.QTD_MAX, 9999.99);
    EXPECT_DOUBLE_EQ(grande[0].faixa.PERC_DESCONTO, 5.0);
    // Emptied as the window empties it: list "0", product 0, quantity 0.
    EXPECT_TRUE(PromocoesQuantidade(db, 1, u"0"_s, 0, 0).isEmpty());
    EXPECT_EQ(PromocaoDoPreco(PromocoesQuantidade(db, 1, u"B"_s, 999, 12), 9.0), -1);
    EXPECT_EQ(PromocaoDoPreco(PromocoesQuantidade(db, 1, u"B"_s, 100, 12), 9.0), 1);
}

TEST(AtendimentoClientePrecos, ItemSaveChecks)
{
    const QList<PromocaoCriterio> promocao{{1, {10, 49.99, 9.00, 5}}};
    const QString promo = u"Valor praticado(R$ 8,50) menor que o valor mínimo da promoção"
                          " (R$ 8,55) selecionada."_s;
    const struct {
        const char *caso;
        QList<PromocaoCriterio> promocoes;
        bool listaMostrada;
        double qtd, vrUnit, promocaoAtual, minimoLista;
        QString recusa;
    } cases[] = {
        {"below the promotion's minimum", promocao, true, 12, 8.50, 9.00, 0, promo},
        {"at the promotion's minimum", promocao, true, 12, 8.55, 9.00, 0, {}},
        {"above it", promocao, true, 12, 8.60, 9.00, 0, {}},
        {"quantity outside the band", promocao, true, 50, 8.50, 0, 0, {}},
        {"no list shown", promocao, false, 12, 8.50, 9.00, 0, {}},
        {"below the list's minimum",
         {},
         true,
         5,
         9.90,
         0,
         10.00,
         u"Valor praticado(R$ 9,90) menor que o valor mínimo da lista(R$ 10,00) selecionada."_s},
        {"at the list's minimum", {}, true, 5, 10.00, 0, 10.00, {}},
        {"the current promotion is above the price", {}, true, 5, 9.90, 9.95, 10.00, {}},
        {"a thousand",
         {},
         true,
         5,
         1200.00,
         0,
         1500.00,
         u"Valor praticado(R$ 1.200,00) menor que o valor mínimo da lista(R$ 1.500,00)"
         " selecionada."_s},
    };
    for (const auto &c : cases)
        EXPECT_EQ(VerificaPrecoAtendimento(c.promocoes, c.listaMostrada, c.qtd, c.vrUnit,
                                           c.promocaoAtual, c.minimoLista),
                  c.recusa)
            << c.caso;
}

TEST(AtendimentoClientePrecos, DiscountPriceAndDays)
{
    const struct {
        double original, percent, price;
    } prices[] = {{10.00, 10, 9.00}, {9.99, 3.5, 9.64}, {12.5, 0, 12.5}, {0, 50, 0}};
    for (const auto &p : prices)
        EXPECT_DOUBLE_EQ(PrecoDescontoAtendimento(p.original, p.percent), p.price)
            << p.original << " " << p.percent;
    const std::pair<int, int> days[] = {{0, 30}, {-5, 30}, {1, 1}, {90, 90}, {2000, 1500}};
    for (const auto &[typed, kept] : days)
        EXPECT_EQ(DiasUltimasCompras(typed), kept) << typed;
}

// Boxes of 12 ("CX") and packs of 6 ("FD"); the units always come from the product.
TEST(AtendimentoClientePrecos, BoxesAndPacksWithTheProductsUnits)
{
    ProdutoEmbalagem caixa;
    caixa.FATOR = 12;
    caixa.FATORUN = u"CX"_s;
    caixa.PE_QTD = 6;
    caixa.PE_UNID = u"FD"_s;
    const ProdutoEmbalagem solto;
    const struct {
        const char *caso;
        double qtd;
        const ProdutoEmbalagem &produto;
        const char *sempre;
        EmbalagemItem antes, depois;
    } cases[] = {
        {"empty item", 24, caixa, "N", {0, u""_s, 0, u""_s}, {2, u"CX"_s, 4, u"FD"_s}},
        {"kept counts", 24, caixa, "N", {1, u"CXA"_s, 3, u"PC"_s}, {1, u"CXA"_s, 3, u"PC"_s}},
        {"recounted with the product's units",
         36,
         caixa,
         "S",
         {1, u"CXA"_s, 3, u"PC"_s},
         {3, u"CX"_s, 6, u"FD"_s}},
        {"less than a box", 5, caixa, "N", {0, u"UN"_s, 0, u""_s}, {0, u"UN"_s, 0, u""_s}},
        {"product without factors", 24, solto, "S", {0, u""_s, 0, u""_s}, {0, u""_s, 0, u""_s}},
    };
    SalesParameters param;
    param.CALC_PE_CONVEXATA = u"N"_s;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.caso);
        EmbalagemItem item = c.antes;
        CalculaEmbalagensAtendimento(item, c.qtd, c.produto, QString::fromLatin1(c.sempre), param);
        EXPECT_DOUBLE_EQ(item.FATOR_QTD, c.depois.FATOR_QTD);
        EXPECT_EQ(item.FATOR_UND, c.depois.FATOR_UND);
        EXPECT_DOUBLE_EQ(item.PE_QTD, c.depois.PE_QTD);
        EXPECT_EQ(item.PE_UND, c.depois.PE_UND);
    }
}

TEST_F(AtendimentoClienteTest, ActiveNegotiationOfTheCustomerAndProduct)
{
    const struct {
        int cliente, produto;
        const char *status;
        QVariant inicio, fim;
    } negociacoes[] = {
        {7, 100, "A", QVariant(), QVariant()},
        {7, 200, "F", QVariant(), QVariant()},
        {8, 100, "A", QDate(2026, 12, 1), QDate(2026, 12, 18)}, // ends today
        {9, 100, "A", QDate(2026, 11, 1), QDate(2026, 12, 17)}, // expired
        {10, 100, "A", QDate(2026, 12, 19), QVariant()},        // starts tomorrow
    };
    int seq = 0;
    for (const auto &n : negociacoes)
        db.exec(u"INSERT INTO VD_NEGOCPRECO (COD_EMP, COD_CLI, SEQUENCIA, COD_PROD, VLR_NEGOC,"
                " STATUS, DT_VAL_INI, DT_VAL_FIM) VALUES (1, ?, ?, ?, 8.00, ?, ?, ?)"_s,
                {n.cliente, ++seq, n.produto, QString::fromLatin1(n.status), n.inicio, n.fim});
    db.exec(u"INSERT INTO VD_NEGOCPRECO (COD_EMP, COD_CLI, SEQUENCIA, COD_PROD, VLR_NEGOC, STATUS)"
            " VALUES (2, 7, 1, 200, 8.00, 'A')"_s);
    const struct {
        int cliente, produto;
        bool ativa;
    } cases[] = {{7, 100, true},  {7, 200, false},  {8, 100, true},
                 {9, 100, false}, {10, 100, false}, {11, 100, false}};
    for (const auto &c : cases)
        EXPECT_EQ(NegociacaoPrecoAtiva(db, 1, c.cliente, c.produto), c.ativa)
            << c.cliente << " " << c.produto;
}

TEST_F(AtendimentoClienteTest, ListCommissionAndNegotiatedPrice)
{
    const QDate jan(2026, 1, 1), dez(2026, 12, 31);
    lista(1, "FIXA", "S", jan, dez, 0);
    lista(1, "FAIXA", "S", jan, dez, 1);
    itemLista(1, "FIXA", 100, 12, 10, 3.5);
    itemLista(1, "FAIXA", 100, 12, 10, 3.5);
    itemLista(1, "FIXA", 200, 12, 10, 2.0);
    db.exec(u"INSERT INTO VD_NEGOCPRECO (COD_EMP, COD_CLI, SEQUENCIA, COD_PROD, VLR_NEGOC, STATUS)"
            " VALUES (1, 7, 1, 200, 8.40, 'A')"_s);
    ContextoPrecoPedido pedido;
    pedido.empresa = 1;
    pedido.filial = 1;
    pedido.cliente = 7;
    pedido.vendedor = 3;
    pedido.atendimentoInterno = u"N"_s;

    ItemPedido fixa;
    fixa.COD_PROD = 100;
    fixa.COD_LSTPRC = u"FIXA"_s;
    fixa.VR_UNIT = 12;
    ASSERT_TRUE(AplicaComissaoListaPreco(db, pedido, fixa));
    EXPECT_DOUBLE_EQ(fixa.COMISSAO, 3.5);
    EXPECT_EQ(fixa.COD_LSTPRC, u"FIXA"_s);
    EXPECT_DOUBLE_EQ(fixa.VR_UNIT, 12);
    EXPECT_EQ(fixa.SENHA_NEGOC_ESPECIFICA, 0);

    ItemPedido faixa = fixa;
    faixa.COD_LSTPRC = u"FAIXA"_s;
    faixa.COMISSAO = 1.25;
    EXPECT_FALSE(AplicaComissaoListaPreco(db, pedido, faixa));
    EXPECT_DOUBLE_EQ(faixa.COMISSAO, 1.25);

    ItemPedido negociado;
    negociado.COD_PROD = 200;
    negociado.COD_LSTPRC = u"FIXA"_s;
    negociado.VR_UNIT = 12;
    negociado.VR_VENDA_ORIG = 12;
    ASSERT_TRUE(AplicaComissaoListaPreco(db, pedido, negociado));
    EXPECT_DOUBLE_EQ(negociado.COMISSAO, 2.0);
    EXPECT_TRUE(negociado.COD_LSTPRC.isEmpty());
    EXPECT_DOUBLE_EQ(negociado.VR_UNIT, 8.40);
    EXPECT_DOUBLE_EQ(negociado.VR_VENDA_ORIG, 8.40);
    EXPECT_EQ(negociado.SENHA_NEGOC_ESPECIFICA, 9999);
}

// Customer 7's finalised sales: orders 1 (two days ago) and 2 (today) count; order 3 is open,
// 4 a bonus (its type generates no sale), 5 is 40 days old, 6 another customer's. Order 1's
// cancelled item does not count.
TEST_F(AtendimentoClienteTest, RecentPurchasesOfTheCustomer)
{
    db.exec(u"INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, APELIDO, HAB_VENDA) VALUES"
            " (1, 1, 'VENDA', 'S'), (1, 5, 'BONIFICACAO', 'N')"_s);
    const struct {
        int pedido, cliente, tipo, diasAtras;
        const char *situacao;
    } pedidos[] = {
        {1, 7, 1, 2, "F"}, {2, 7, 1, 0, "F"},  {3, 7, 1, 1, "A"},
        {4, 7, 5, 1, "F"}, {5, 7, 1, 40, "F"}, {6, 8, 1, 1, "F"},
    };
    for (const auto &p : pedidos) {
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_CLI, TIPO_MOVTO, SITUACAO, DATA)"
                " VALUES (1, ?, ?, ?, ?, ?)"_s,
                {p.pedido, p.cliente, p.tipo, QString::fromLatin1(p.situacao),
                 QDateTime(QDate(2026, 12, 18).addDays(-p.diasAtras), QTime(9, 0))});
        db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, VR_TOTAL,"
                " CANCELADO) VALUES (1, ?, 1, '100', 10, 100.00, 'N')"_s,
                {p.pedido});
    }
    db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, VR_TOTAL, CANCELADO)"
            " VALUES (1, 1, 2, '200', 30, 250.50, 'N'), (1, 1, 3, '200', 5, 40.00, 'S'),"
            " (1, 2, 2, '200', 2.5, 20.25, NULL)"_s);

    const UltimasCompras r = ConsultaUltimasCompras(db, 1, 1, 7, 30);
    EXPECT_DOUBLE_EQ(r.totalFaturado.toDouble(), 470.75);
    EXPECT_EQ(r.pedidos.toInt(), 2);
    EXPECT_DOUBLE_EQ(r.media.toDouble(), 235.38);
    ASSERT_EQ(r.produtos.size(), 2);
    EXPECT_EQ(r.produtos.value(0, u"DESCRICAO"_s).toString(), u"FEIJAO 1KG"_s);
    EXPECT_DOUBLE_EQ(r.produtos.value(0, u"VALOR"_s).toDouble(), 270.75);
    EXPECT_DOUBLE_EQ(r.produtos.value(0, u"QTD"_s).toDouble(), 32.5);
    EXPECT_EQ(r.produtos.value(1, u"DESCRICAO"_s).toString(), u"ARROZ 5KG"_s);
    EXPECT_DOUBLE_EQ(r.produtos.value(1, u"VALOR"_s).toDouble(), 200.0);

    EXPECT_EQ(ConsultaUltimasCompras(db, 1, 1, 7, 60).pedidos.toInt(), 3);
    const UltimasCompras nada = ConsultaUltimasCompras(db, 1, 1, 9, 30);
    EXPECT_TRUE(nada.totalFaturado.isNull());
    EXPECT_TRUE(nada.media.isNull());
    EXPECT_TRUE(nada.pedidos.isNull());
    EXPECT_TRUE(nada.produtos.isEmpty());
}

TEST_F(AtendimentoClienteTest, RelationshipPostsNewestFirst)
{
    db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME) VALUES (1, 4, 'ANA SOUZA')"_s);
    db.exec(u"INSERT INTO TCLIENTES_RELACIONAMENTO (COD_EMP, COD_CLI, COD_MSG, USUARIO, DATAHORA,"
            " MSG, NOME_USUARIO) VALUES (1, 7, 1, 4, ?, 'Cliente pediu visita.', NULL),"
            " (1, 7, 2, 0, ?, 'Reclamou da entrega.', 'JOAO PALM'),"
            " (1, 8, 1, 4, ?, 'Outro cliente.', NULL)"_s,
            {QDateTime(QDate(2026, 12, 1), QTime(8, 5)),
             QDateTime(QDate(2026, 12, 10), QTime(14, 30)),
             QDateTime(QDate(2026, 12, 11), QTime(9, 0))});
    EXPECT_EQ(TextoRelacionamentoCliente(db, 1, 7),
              u"Criado por JOAO PALM - AFV em 10/12/2026 14:30\nReclamou da entrega.\n"
              "Criado por ANA SOUZA - ERP em 01/12/2026 08:05\nCliente pediu visita."_s);
    EXPECT_TRUE(TextoRelacionamentoCliente(db, 1, 9).isEmpty());
}

} // namespace
} // namespace tarvo::sales
