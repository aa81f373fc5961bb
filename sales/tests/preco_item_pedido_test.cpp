#include "sales/preco_item_pedido.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/test_database.h"
#include "pricing/pricing_schema.h"
#include "sales/pedido_estado.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::sales;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// Company 1 on 18/12/2026 (server clock). Customer 5 (city 10) buys under payment condition 2
// from seller 7, at branch 1. Every list is in force for 2026 unless said otherwise; company 2
// holds rows of the same keys that must never count.
struct PrecoDb {
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    stock::registerStockSchema, registerSalesSchema,
                    pricing::registerPricingSchema}};
    ParametrosItemPedido param;
    EstadoPedido estado;
    PrecoItemPedido preco{t.db(), param, estado};

    PrecoDb()
    {
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        t.db().setFixedClock(QDateTime(QDate(2026, 12, 18), QTime(10, 30)));
        preco.contexto.empresa = 1;
        preco.contexto.filial = 1;
        preco.contexto.cliente = 5;
        preco.contexto.condicao = 2;
        preco.contexto.vendedor = 7;
        preco.contexto.data = QDate(2026, 12, 18);
        param.VLRVENDA_VLRMINIMO = u"0"_s;
        param.vbParamExiste_ = true;
        param.HAB_CUSTOPORFILIAL = u"N"_s;
        estado.BuscaListaPrecoItem = true;
    }
    ~PrecoDb() { db::TRyApplicationContext::ResetForTesting(); }
    db::Database &db() { return t.db(); }

    void lista(const QString &codigo, int empresa = 1, const char *ativo = "S",
               QDate fim = QDate(2026, 12, 31), QVariant descontoMaximo = QVariant(),
               int tipoComissao = 0)
    {
        db().exec(u"INSERT INTO VD_LISTAPRECO (COD_EMP, COD_LSTPRC, ATIVO, DT_VIGENCIA_INICIO,"
                  " DT_VIGENCIA_FINAL, PERCDESCONTOMAXIMO, TIPO_COMISSAO)"
                  " VALUES (?, ?, ?, ?, ?, ?, ?)"_s,
                  {empresa, codigo, QString::fromLatin1(ativo),
                   QDateTime(QDate(2026, 1, 1), QTime(0, 0)), QDateTime(fim, QTime(0, 0)),
                   descontoMaximo, tipoComissao});
    }
    void itemLista(const QString &codigo, int produto, double venda,
                   QVariant descontoMaximo = QVariant(), int empresa = 1,
                   QVariant comissao = QVariant(), const char *ativo = "S")
    {
        db().exec(u"INSERT INTO VD_LISTAPRECO_ITEM (COD_EMP, COD_LSTPRC, COD_PROD, VR_VENDA,"
                  " DESCONTO_MAXIMO, PER_COMISSAO, ATIVO) VALUES (?, ?, ?, ?, ?, ?, ?)"_s,
                  {empresa, codigo, produto, venda, descontoMaximo, comissao,
                   QString::fromLatin1(ativo)});
    }
    void produto(int codigo, double venda, double compra = 0, int empresa = 1)
    {
        db().exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, VR_VENDA, VR_COMPRA)"
                  " VALUES (?, ?, 'PRODUTO', ?, ?)"_s,
                  {empresa, codigo, venda, compra});
    }
    // The customer's list CLI, the condition's PAG, the seller's VEND and the city's CID.
    void partes()
    {
        db().exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, CIDADE, COD_LSTPRC) VALUES"
                  " (1, 5, 10, 'CLI'), (2, 5, 10, 'OUTRA')"_s);
        db().exec(u"INSERT INTO TCPG (COD_EMP, COD_PAGTO, COD_LSTPRC) VALUES (1, 2, 'PAG'),"
                  " (2, 2, 'OUTRA')"_s);
        db().exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, COD_LSTPRC) VALUES"
                  " (1, 7, 'VEND')"_s);
        db().exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, COD_LSTPRC) VALUES (1, 10, 'CID')"_s);
        for (const char *l : {"CLI", "PAG", "VEND", "CID", "DIG"})
            lista(QString::fromLatin1(l));
        lista(u"OUTRA"_s, 2);
        itemLista(u"CLI"_s, 3, 30);
        itemLista(u"PAG"_s, 1, 12.5);
        itemLista(u"DIG"_s, 1, 11);
        itemLista(u"VEND"_s, 6, 16);
        itemLista(u"CID"_s, 5, 15);
        itemLista(u"OUTRA"_s, 2, 99, {}, 2);
        produto(1, 7);
        produto(2, 3);
        produto(2, 88, 0, 2);
    }
};

ProdutoItemPedido produtoDe(int codigo, double venda)
{
    ProdutoItemPedido p;
    p.COD_PROD = codigo;
    p.VR_VENDA = venda;
    return p;
}

TEST(RetornaPrecoListaItem, FirstListOfTheChainHoldingTheProductWins)
{
    PrecoDb f;
    f.partes();
    const struct {
        int produto;
        const char *digitada;
        bool busca;
        double preco;
        const char *vencedora;
    } cases[] = {
        {1, "", true, 12.5, "PAG"},    // the customer's list lacks it
        {1, " DIG ", true, 11, "DIG"}, // the typed list comes first
        {3, "DIG", false, 30, "CLI"},  // typed list lacks it: the chain goes on
        {6, "", true, 16, "VEND"},     {5, "", true, 15, "CID"},
        {2, "", true, 0, ""},  // no list anywhere, another company's list never counts
        {1, "", false, 7, ""}, // no list search: the register price
    };
    for (const auto &c : cases) {
        f.estado.BuscaListaPrecoItem = c.busca;
        EXPECT_DOUBLE_EQ(f.preco.RetornaPrecoListaItem(c.produto, QString::fromLatin1(c.digitada)),
                         c.preco)
            << c.produto << " " << c.digitada;
        EXPECT_EQ(f.preco.ListaVencedora(), QString::fromLatin1(c.vencedora)) << c.produto;
    }
}

TEST(PrecoInicialItem, ListPriceAndCodeOrTheRegisterOrBranchPrice)
{
    PrecoDb f;
    f.partes();
    f.db().exec(u"INSERT INTO CE_PRODUTOS_FILIAL (COD_EMP, COD_FIL, COD_PROD, VR_VENDA) VALUES"
                " (1, 1, 2, 3.25), (1, 9, 2, 4)"_s);

    ItemPedido item;
    item.COD_PROD = 1;
    f.preco.PrecoInicialItem(item, produtoDe(1, 7), QString());
    EXPECT_DOUBLE_EQ(item.VR_UNIT, 12.5);
    EXPECT_DOUBLE_EQ(item.VR_VENDA_ORIG, 12.5);
    EXPECT_EQ(item.COD_LSTPRC, u"PAG"_s);
    EXPECT_FALSE(f.estado.BuscaListaPrecoItem);

    const struct {
        const char *porFilial;
        double preco;
    } semLista[] = {{"N", 3}, {"S", 3.25}, {"", 3.25}};
    for (const auto &c : semLista) {
        f.param.HAB_CUSTOPORFILIAL = QString::fromLatin1(c.porFilial);
        f.estado.BuscaListaPrecoItem = true;
        ItemPedido outro;
        outro.COD_PROD = 2;
        outro.COD_LSTPRC = u"ANTIGA"_s;
        f.preco.PrecoInicialItem(outro, produtoDe(2, 3), QString());
        EXPECT_DOUBLE_EQ(outro.VR_UNIT, c.preco) << c.porFilial;
        EXPECT_DOUBLE_EQ(outro.VR_VENDA_ORIG, c.preco) << c.porFilial;
        EXPECT_EQ(outro.COD_LSTPRC, u"ANTIGA"_s) << c.porFilial;
    }

    // A price found by the typed-price search is not replaced.
    f.param.HAB_PESQ_VLRVDA_PROD_LSTPRC = u"S"_s;
    f.estado.ListaPorPrecoEncontrada = true;
    ItemPedido achado;
    achado.COD_PROD = 2;
    achado.VR_UNIT = 2.9;
    f.preco.PrecoInicialItem(achado, produtoDe(2, 3), QString());
    EXPECT_DOUBLE_EQ(achado.VR_UNIT, 2.9);
}

// List 10,00 with a maximum discount of 5 %: the allowance minimum starts the item at 9,50.
TEST(PrecoInicialItem, AllowanceMinimumOfTheList)
{
    PrecoDb f;
    f.lista(u"L5"_s);
    f.itemLista(u"L5"_s, 1, 10, 5);
    f.produto(1, 7);
    const struct {
        bool existe;
        const char *minimo;
        double inicial; // at set-up
        double naSaida; // at the price-list exit
    } cases[] = {
        {true, "1", 9.5, 9.5},
        {true, "0", 10, 10},
        {false, "", 10, 9.5}, // empty allowance parameters: list price at set-up only
    };
    for (const auto &c : cases) {
        f.param.vbParamExiste_ = c.existe;
        f.param.VLRVENDA_VLRMINIMO = QString::fromLatin1(c.minimo);
        f.estado.BuscaListaPrecoItem = false;
        ItemPedido item;
        item.COD_PROD = 1;
        f.preco.PrecoInicialItem(item, produtoDe(1, 7), u"L5"_s);
        EXPECT_DOUBLE_EQ(item.VR_UNIT, c.inicial) << c.minimo;
        EXPECT_DOUBLE_EQ(item.VR_VENDA_ORIG, c.inicial) << c.minimo;
        EXPECT_EQ(item.COD_LSTPRC, u"L5"_s);
        f.preco.SaidaListaPreco(item, produtoDe(1, 7), u"L5"_s);
        EXPECT_DOUBLE_EQ(item.VR_UNIT, c.naSaida) << c.minimo;
        EXPECT_DOUBLE_EQ(item.VR_VENDA_ORIG, c.naSaida) << c.minimo;
    }
}

TEST(SaidaListaPreco, ListWithoutTheProductGivesTheRegisterPriceAndNoList)
{
    PrecoDb f;
    f.lista(u"FIXA"_s);
    f.itemLista(u"FIXA"_s, 1, 10, {}, 1, 3);
    f.produto(2, 4);
    ItemPedido item;
    item.COD_PROD = 2;
    item.COD_LSTPRC = u"FIXA"_s;
    f.preco.SaidaListaPreco(item, produtoDe(2, 4), u"FIXA"_s);
    EXPECT_DOUBLE_EQ(item.VR_UNIT, 4);
    EXPECT_DOUBLE_EQ(item.VR_VENDA_ORIG, 4);
    EXPECT_TRUE(item.COD_LSTPRC.isEmpty());

    // On the fixed-commission list the item takes the list item's commission.
    ItemPedido listado;
    listado.COD_PROD = 1;
    listado.COD_LSTPRC = u"FIXA"_s;
    f.preco.SaidaListaPreco(listado, produtoDe(1, 7), u"FIXA"_s);
    EXPECT_DOUBLE_EQ(listado.VR_UNIT, 10);
    EXPECT_DOUBLE_EQ(listado.COMISSAO, 3);
    EXPECT_EQ(listado.COD_LSTPRC, u"FIXA"_s);
}

// SP_ERP_CONSLISTAPRECO answers only for a list of the company in force today and an item not
// marked inactive; the item's maximum discount stands before the list's.
TEST(SpErpConsListaPreco, ListInForceAndMaximumDiscount)
{
    PrecoDb f;
    f.lista(u"VIGENTE"_s, 1, "S", QDate(2026, 12, 31), 4);
    f.lista(u"INATIVA"_s, 1, "N");
    f.lista(u"VENCIDA"_s, 1, "S", QDate(2026, 12, 17));
    f.lista(u"HOJE"_s, 1, "S", QDate(2026, 12, 18));
    f.lista(u"FUTURA"_s);
    f.db().exec(u"UPDATE VD_LISTAPRECO SET DT_VIGENCIA_INICIO = ? WHERE COD_LSTPRC = 'FUTURA'"_s,
                {QDateTime(QDate(2026, 12, 19), QTime(0, 0))});
    f.lista(u"OUTRA"_s, 2);
    for (const char *l : {"INATIVA", "VENCIDA", "HOJE", "FUTURA"})
        f.itemLista(QString::fromLatin1(l), 1, 10);
    f.itemLista(u"VIGENTE"_s, 1, 10, 2);
    f.itemLista(u"VIGENTE"_s, 2, 20);
    f.itemLista(u"VIGENTE"_s, 3, 30, {}, 1, {}, "N");
    f.itemLista(u"OUTRA"_s, 1, 10, {}, 2);
    const struct {
        const char *lista;
        int produto;
        bool linha;
        double desconto;
    } cases[] = {
        {"VIGENTE", 1, true, 2},  {"VIGENTE", 2, true, 4},  {"VIGENTE", 3, false, 0},
        {"INATIVA", 1, false, 0}, {"VENCIDA", 1, false, 0}, {"HOJE", 1, true, 0},
        {"FUTURA", 1, false, 0},  {"OUTRA", 1, false, 0},
    };
    for (const auto &c : cases) {
        const db::RowSet rows =
            SP_ERP_CONSLISTAPRECO(f.db(), 1, QString::fromLatin1(c.lista), c.produto, u"4"_s);
        EXPECT_EQ(rows.size(), c.linha ? 1 : 0) << c.lista << " " << c.produto;
        if (c.linha) {
            EXPECT_DOUBLE_EQ(rows.value(0, u"DESCONTO_MAXIMO"_s).toDouble(), c.desconto)
                << c.lista << " " << c.produto;
        }
    }
}

TEST(ComissaoNegociacaoItem, OpenNegotiationOfTheCustomerBecomesTheLockedPrice)
{
    PrecoDb f;
    f.lista(u"BANDA"_s, 1, "S", QDate(2026, 12, 31), {}, 1);
    f.itemLista(u"BANDA"_s, 1, 10, {}, 1, 3);
    // Open today (the latest of two), used, expired, another customer's, another company's.
    f.db().exec(u"INSERT INTO VD_NEGOCPRECO (COD_EMP, COD_CLI, SEQUENCIA, COD_PROD, VLR_NEGOC,"
                " TIPO_VALIDADE, DT_VAL_INI, DT_VAL_FIM, STATUS) VALUES"
                " (1, 5, 1, 1, 8.10, 'P', NULL, NULL, 'A'),"
                " (1, 5, 2, 1, 8.75, 'D', ?, ?, 'A'),"
                " (1, 5, 3, 2, 5.00, 'P', NULL, NULL, 'F'),"
                " (1, 5, 4, 3, 5.00, 'D', ?, ?, 'A'),"
                " (1, 6, 5, 2, 4.00, 'P', NULL, NULL, 'A'),"
                " (2, 5, 6, 2, 3.00, 'P', NULL, NULL, 'A')"_s,
                {QDate(2026, 12, 1), QDate(2026, 12, 18), QDate(2026, 11, 1), QDate(2026, 12, 17)});

    ItemPedido item;
    item.COD_PROD = 1;
    item.COD_LSTPRC = u"BANDA"_s;
    item.VR_UNIT = 10;
    item.COMISSAO = 1.5;
    f.preco.ComissaoNegociacaoItem(item, u"BANDA"_s);
    EXPECT_DOUBLE_EQ(item.VR_UNIT, 8.75);
    EXPECT_DOUBLE_EQ(item.VR_VENDA_ORIG, 8.75);
    EXPECT_TRUE(item.COD_LSTPRC.isEmpty());
    EXPECT_EQ(item.SENHA_NEGOC_ESPECIFICA, 9999);
    EXPECT_DOUBLE_EQ(item.COMISSAO, 1.5); // a band list has no fixed commission

    for (int produto : {2, 3}) {
        ItemPedido semNegociacao;
        semNegociacao.COD_PROD = produto;
        semNegociacao.VR_UNIT = 6;
        semNegociacao.COD_LSTPRC = u"BANDA"_s;
        f.preco.ComissaoNegociacaoItem(semNegociacao, u"BANDA"_s);
        EXPECT_DOUBLE_EQ(semNegociacao.VR_UNIT, 6) << produto;
        EXPECT_EQ(semNegociacao.SENHA_NEGOC_ESPECIFICA, 0) << produto;
        EXPECT_EQ(semNegociacao.COD_LSTPRC, u"BANDA"_s) << produto;
    }
}

// List 10,00; L5 allows 5 % off, L1 1,00 off (in amount mode).
TEST(ValidaDescontoMaximoLista, MinimumByPercentOrAmount)
{
    PrecoDb f;
    f.lista(u"L5"_s);
    f.lista(u"L1"_s);
    f.lista(u"L0"_s);
    f.itemLista(u"L5"_s, 1, 10, 5);
    f.itemLista(u"L1"_s, 1, 10, 1);
    f.itemLista(u"L0"_s, 1, 10, 0);
    f.estado.BuscaListaPrecoItem = false;
    const struct {
        const char *lista;
        int tipo;
        const char *digitado;
        bool promocao, kit, passa;
    } cases[] = {
        {"L5", 0, "9,40", false, false, false},    {"L5", 1, "9,40", false, false, false},
        {"L5", 0, "9,50", false, false, true},     {"L1", 2, "9,40", false, false, true},
        {"L1", 2, "8,99", false, false, false},    {"L5", 0, "9,40", true, false, true},
        {"L5", 0, "9,40", false, true, true},      {"", 0, "1,00", false, false, true},
        {"L5", 0, "0,00", false, false, true},     {"L0", 0, "1,00", false, false, true},
        {"L5", 0, "1.000,00", false, false, true},
    };
    for (const auto &c : cases) {
        f.param.TIPO_CALC_VR_VENDA = c.tipo;
        f.estado.PromocaoQtdAceita = c.promocao;
        f.estado.ComposicaoKitAplicada = c.kit;
        ItemPedido item;
        item.COD_PROD = 1;
        MensagemPreco erro;
        EXPECT_EQ(f.preco.ValidaDescontoMaximoLista(item, QString::fromLatin1(c.digitado),
                                                    QString::fromLatin1(c.lista), erro),
                  c.passa)
            << c.lista << " " << c.tipo << " " << c.digitado;
        if (!c.passa) {
            EXPECT_TRUE(erro.texto.startsWith(u"Valor de Venda não deve possuir desconto superior"
                                              " ao definido na lista de Preço."_s))
                << erro.texto.toStdString();
        }
    }

    f.param.TIPO_CALC_VR_VENDA = 0;
    f.estado.PromocaoQtdAceita = false;
    f.estado.ComposicaoKitAplicada = false;
    ItemPedido item;
    item.COD_PROD = 1;
    MensagemPreco erro;
    ASSERT_FALSE(f.preco.ValidaDescontoMaximoLista(item, u"9,40"_s, u"L5"_s, erro));
    EXPECT_EQ(erro.texto, u"Valor de Venda não deve possuir desconto superior ao definido na lista"
                          " de Preço.\nValor de Venda cadastrado na Lista de Preço: 10,00.\n"
                          "Desconto definido na Lista de Preço: 5,00%.\nProduto: 1"_s);
    EXPECT_EQ(erro.tipo, u"E"_s);
}

TEST(ValidaDescontoMaximoLista, PromotionMinimumFirstWhenTheTypedSearchIsOff)
{
    PrecoDb f;
    f.lista(u"L5"_s);
    f.itemLista(u"L5"_s, 1, 10, 5);
    f.estado.BuscaListaPrecoItem = false;
    f.estado.PrecoOriginalPromocao = 9.8;
    f.estado.PrecoMinimoPromocao = 9.7;
    ItemPedido item;
    item.COD_PROD = 1;
    MensagemPreco erro;
    f.param.HAB_PESQ_VLRVDA_PROD_LSTPRC = u"N"_s;
    EXPECT_FALSE(f.preco.ValidaDescontoMaximoLista(item, u"9,60"_s, u"L5"_s, erro));
    EXPECT_TRUE(erro.texto.startsWith(u"Valor digitado abaixo do valor mínimo"_s));
    f.param.HAB_PESQ_VLRVDA_PROD_LSTPRC = u"S"_s;
    EXPECT_TRUE(f.preco.ValidaDescontoMaximoLista(item, u"9,60"_s, u"L5"_s, erro));
}

TEST(ValidaPrecoZerado, ZeroOrLessOnlyWithTheRight)
{
    PrecoDb f;
    const struct {
        double unitario;
        const char *direito;
        bool passa;
    } cases[] = {
        {0.01, "N", true}, {0, "N", false}, {-1, "", false}, {0, "S", true}, {-1, "S", true}};
    for (const auto &c : cases) {
        f.param.HAB_VLRZERADO = QString::fromLatin1(c.direito);
        ItemPedido item;
        item.VR_UNIT = c.unitario;
        MensagemPreco erro;
        EXPECT_EQ(f.preco.ValidaPrecoZerado(item, erro), c.passa) << c.unitario << c.direito;
        EXPECT_EQ(erro.texto, c.passa ? QString()
                                      : u"Vlr. Unitário Praticado não pode ser menor ou igual a"
                                        " 0,00"_s);
        EXPECT_EQ(erro.tipo, c.passa ? QString() : u"E"_s);
    }
}

TEST(ValidaPrecoMinimoPromocao, AtLeastTheOriginalOrTheMinimum)
{
    PrecoDb f;
    const struct {
        double original, minimo;
        const char *digitado;
        bool passa;
    } cases[] = {{10, 9, "8,99", false},
                 {10, 9, "9,00", true},
                 {10, 9, "1.000,00", true},
                 {0, 0, "0,01", true}};
    for (const auto &c : cases) {
        f.estado.PrecoOriginalPromocao = c.original;
        f.estado.PrecoMinimoPromocao = c.minimo;
        MensagemPreco erro;
        EXPECT_EQ(f.preco.ValidaPrecoMinimoPromocao(QString::fromLatin1(c.digitado), erro), c.passa)
            << c.digitado;
        if (!c.passa) {
            EXPECT_EQ(erro.texto, u"Valor digitado abaixo do valor mínimo permitido para o ítem do"
                                  " Critério de Promoção por Quantidade!"_s);
            EXPECT_EQ(erro.tipo, u"E"_s);
        }
    }
}

// List PROMO 10,00 with band SEQ 1 from 10 units at 9,00 (2 % off) and SEQ 2 from 50 units at
// 8,00 (5 % off).
struct PromocaoDb : PrecoDb {
    PromocaoDb()
    {
        lista(u"PROMO"_s);
        itemLista(u"PROMO"_s, 1, 10);
        produto(1, 12);
        db().exec(u"INSERT INTO VD_LISTAPRECO_ITEMQTD (SEQ, COD_EMP, COD_LSTPRC, COD_PROD,"
                  " QTD_MIN, QTD_MAX, VLR_VENDA, PERC_DESCONTO) VALUES"
                  " (1, 1, 'PROMO', 1, 10, NULL, 9, 2), (2, 1, 'PROMO', 1, 50, NULL, 8, 5)"_s);
    }
};

TEST(VerificaPromocaoQuantidade, HighestBandReachedIsProposed)
{
    const struct {
        double qtd;
        double qtdMaxBanda2; // 0: none
        bool resposta;
        bool perguntou;
        double unitario, original, minimo;
    } cases[] = {
        {60, 0, true, true, 8, 8, 7.6},
        {20, 0, true, true, 9, 9, 8.82},
        {50, 0, true, true, 8, 8, 7.6},
        {60, 55, true, false, 11, 11, 0},
        {55, 55, true, true, 8, 8, 7.6},
        {60, 0, false, true, 11, 11, 0},
        {999999, 0, true, true, 8, 8, 7.6},
        {5, 0, true, false, 11, 10, 0}, // no band: the list item's price is the original again
    };
    PromocaoDb f;
    for (const auto &c : cases) {
        f.db().exec(u"UPDATE VD_LISTAPRECO_ITEMQTD SET QTD_MAX = ? WHERE SEQ = 2"_s,
                    {c.qtdMaxBanda2 > 0 ? QVariant(c.qtdMaxBanda2) : QVariant()});
        f.estado.PromocaoQtdAceita = true; // cleared first
        f.estado.PrecoOriginalPromocao = 0;
        f.estado.PrecoMinimoPromocao = 0;
        ItemPedido item;
        item.COD_PROD = 1;
        item.QTD = c.qtd;
        item.VR_UNIT = 11;
        item.VR_VENDA_ORIG = 11;
        bool perguntou = false;
        f.preco.VerificaPromocaoQuantidade(item, u"PROMO"_s, [&](const QString &texto) {
            EXPECT_EQ(texto, u"Produto no critério de promoção por qtd. Deseja utilizá-lo?"_s);
            perguntou = true;
            return c.resposta;
        });
        const bool aceita = c.perguntou && c.resposta;
        EXPECT_EQ(perguntou, c.perguntou) << c.qtd << " " << c.qtdMaxBanda2;
        EXPECT_EQ(f.estado.PromocaoQtdAceita, aceita) << c.qtd;
        EXPECT_DOUBLE_EQ(item.VR_UNIT, c.unitario) << c.qtd;
        EXPECT_DOUBLE_EQ(item.VR_VENDA_ORIG, c.original) << c.qtd;
        EXPECT_DOUBLE_EQ(f.estado.PrecoOriginalPromocao, aceita ? c.original : 0) << c.qtd;
        EXPECT_DOUBLE_EQ(f.estado.PrecoMinimoPromocao, c.minimo) << c.qtd;
    }
}

TEST(VerificaPromocaoQuantidade, ServiceItemKeepsThePriceWithoutServiceAndOtherListsWait)
{
    PromocaoDb f;
    ItemPedido item;
    item.COD_PROD = 1;
    item.QTD = 20;
    item.VLR_SERV = 1.5;
    f.preco.VerificaPromocaoQuantidade(item, QString(), [](const QString &) { return true; });
    EXPECT_DOUBLE_EQ(item.VR_UNIT_SEM_SERVICO, 9);

    // A band of an expired list, or of another list than the one keyed, is not proposed; without
    // a list the register price fills an empty original price.
    f.lista(u"OUTRA"_s);
    ItemPedido outra;
    outra.COD_PROD = 1;
    outra.QTD = 60;
    f.preco.VerificaPromocaoQuantidade(outra, u"OUTRA"_s, [](const QString &) {
        ADD_FAILURE() << "no band of OUTRA";
        return true;
    });
    EXPECT_DOUBLE_EQ(outra.VR_VENDA_ORIG, 0);
    f.db().exec(u"UPDATE VD_LISTAPRECO SET DT_VIGENCIA_FINAL = ? WHERE COD_LSTPRC = 'PROMO'"_s,
                {QDateTime(QDate(2026, 12, 17), QTime(0, 0))});
    ItemPedido vencida;
    vencida.COD_PROD = 1;
    vencida.QTD = 60;
    f.preco.VerificaPromocaoQuantidade(vencida, QString(), [](const QString &) {
        ADD_FAILURE() << "expired list";
        return true;
    });
    EXPECT_DOUBLE_EQ(vencida.VR_VENDA_ORIG, 12);
}

// List A sells product 1 at 10,00, B at 9,50, the inactive C at 9,99.
TEST(PesquisaListaPorPreco, TypedPriceSelectsTheListHoldingIt)
{
    PrecoDb f;
    f.lista(u"A"_s);
    f.lista(u"B"_s);
    f.lista(u"C"_s, 1, "N");
    f.itemLista(u"A"_s, 1, 10);
    f.itemLista(u"B"_s, 1, 9.5);
    f.itemLista(u"C"_s, 1, 9.99);
    f.produto(1, 12);
    f.param.HAB_PESQ_VLRVDA_PROD_LSTPRC = u"S"_s;

    ItemPedido item;
    item.COD_PROD = 1;
    item.COD_LSTPRC = u"A"_s;
    MensagemPreco erro;
    ASSERT_TRUE(f.preco.PesquisaListaPorPreco(item, produtoDe(1, 12), 9.5, erro));
    EXPECT_EQ(item.COD_LSTPRC, u"B"_s);
    EXPECT_DOUBLE_EQ(item.VR_UNIT, 9.5);
    EXPECT_TRUE(f.estado.ListaPorPrecoEncontrada);

    f.estado.ListaPorPrecoEncontrada = false;
    for (double digitado : {9.99, 9.49}) {
        ItemPedido fora;
        fora.COD_PROD = 1;
        fora.COD_LSTPRC = u"A"_s;
        EXPECT_FALSE(f.preco.PesquisaListaPorPreco(fora, produtoDe(1, 12), digitado, erro));
        EXPECT_EQ(erro.texto, u"Preço fora da Lista de Preço. Impossível continuar"_s);
        EXPECT_EQ(erro.tipo, u"E"_s);
        EXPECT_EQ(fora.COD_LSTPRC, u"A"_s);
        EXPECT_FALSE(f.estado.ListaPorPrecoEncontrada);
    }
}

// Customer discount 10 %; list L 10,00 with 5 % maximum; product register price 7,00; the
// cash-sale product takes its own 4 %.
TEST(DescontoClienteItem, DiscountOnTheListOrRegisterPrice)
{
    const struct {
        const char *qualquerPreco;
        const char *minimo;
        const char *aVista;
        double unitario, desconto;
    } cases[] = {
        {"S", "0", "N", 9.13, 0.913}, {"N", "0", "N", 10, 1},   {"N", "0", "N", 7, 0.7},
        {"N", "0", "N", 9.13, 0.55},  {"N", "0", "S", 10, 0.4}, {"N", "1", "N", 9.5, 0.95},
        {"N", "1", "N", 10, 0.55},
    };
    PrecoDb f;
    f.lista(u"L"_s);
    f.itemLista(u"L"_s, 1, 10, 5);
    f.estado.BuscaListaPrecoItem = false;
    f.preco.contexto.descontoCliente = 10;
    for (const auto &c : cases) {
        f.param.HABDESCVRSDIF = QString::fromLatin1(c.qualquerPreco);
        f.param.VLRVENDA_VLRMINIMO = QString::fromLatin1(c.minimo);
        ProdutoItemPedido produto = produtoDe(1, 7);
        produto.DESCONTARAV = QString::fromLatin1(c.aVista);
        produto.DESC1AV = 4;
        ItemPedido item;
        item.COD_PROD = 1;
        item.VR_UNIT = c.unitario;
        item.DESCONTO = 0.55;
        f.preco.DescontoClienteItem(item, produto, u"L"_s);
        EXPECT_DOUBLE_EQ(item.DESCONTO, c.desconto)
            << c.qualquerPreco << c.minimo << c.aVista << " " << c.unitario;
    }
}

TEST(AvisoPrecoAVista, FloorOfTheCashSale)
{
    PrecoDb f;
    ProdutoItemPedido produto = produtoDe(1, 10);
    produto.DESCONTARAV = u"S"_s;
    produto.DESC2AV = 0.5;
    const struct {
        double descontoCliente;
        const char *editaPreco;
        bool vencimentoIgualEntrega;
        const char *aVista;
        double unitario;
        bool avisa;
    } cases[] = {
        {0, "N", true, "S", 9.49, true},   {0, "N", true, "S", 9.5, false},
        {1, "N", true, "S", 9.49, false},  {0, "S", true, "S", 9.49, false},
        {0, "N", false, "S", 9.49, false}, {0, "N", true, "N", 9.49, false},
    };
    for (const auto &c : cases) {
        f.preco.contexto.descontoCliente = c.descontoCliente;
        f.param.EDIT_PRECO_PEDVENDA = QString::fromLatin1(c.editaPreco);
        produto.DESCONTARAV = QString::fromLatin1(c.aVista);
        ItemPedido item;
        item.VR_UNIT = c.unitario;
        EXPECT_EQ(f.preco.AvisoPrecoAVista(item, produto, c.vencimentoIgualEntrega),
                  c.avisa ? u"Preço de venda não pode ser inferior a 9,50"_s : QString())
            << c.descontoCliente << c.editaPreco << c.vencimentoIgualEntrega << c.aVista
            << c.unitario;
    }
}

TEST(UltimoPreco, CustomersLastPriceOfTheProduct)
{
    PrecoDb f;
    f.db().exec(u"INSERT INTO PV_ULTPRECO (COD_CLI, COD_PROD, VR_VENDA) VALUES (5, 1, 12.34),"
                " (6, 2, 1)"_s);
    ASSERT_TRUE(f.preco.UltimoPreco(1).has_value());
    EXPECT_DOUBLE_EQ(*f.preco.UltimoPreco(1), 12.34);
    EXPECT_EQ(f.preco.UltimoPreco(2), std::nullopt);
}

// Product 1 costs 8,00; product 99 does not exist and costs nothing.
TEST(MargemPedido, CostOfTheItemsOverTheOrderOrItemsValue)
{
    PrecoDb f;
    f.produto(1, 10, 8);
    f.produto(99, 10, 50, 2);
    QList<ItemPedido> itens(2);
    itens[0].COD_PROD = 1;
    itens[0].QTD = 10;
    itens[0].VR_TOTAL = 100;
    itens[1].COD_PROD = 99;
    itens[1].QTD = 1;
    itens[1].VR_TOTAL = 20;
    EXPECT_DOUBLE_EQ(MargemPedido(f.db(), 1, itens, 1, 0), 33.33);
    EXPECT_DOUBLE_EQ(MargemPedido(f.db(), 1, itens, 0, 100), 20);
    EXPECT_DOUBLE_EQ(MargemPedido(f.db(), 1, {}, 0, 0), 0);

    // A failing cost query stops the margin instead of counting the item as free.
    f.db().exec(u"DROP TABLE CE_PRODUTOS"_s);
    EXPECT_THROW(MargemPedido(f.db(), 1, itens, 1, 0), Error);
}

} // namespace
