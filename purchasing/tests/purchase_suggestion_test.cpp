#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/list_parameter.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/statistics.h"
#include "framework/db/transaction.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/test_database.h"
#include "pricing/pricing_schema.h"
#include "purchasing/purchasing_schema.h"
#include "purchasing/sugestao_compras.h"
#include "purchasing/sugestao_compras_regras.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QDate>
#include <QHash>
#include <QSqlQuery>

namespace tarvo::purchasing {
namespace {

using namespace Qt::StringLiterals;

// --- Rules over one row.

TEST(PurchaseSuggestionRules, QuantityRulesFollowTheirFormulas)
{
    struct Case {
        int regra;
        double n;
        int dias;
        double esperado;
    };
    SugestaoCompra row;
    row.consumo = 60;
    row.estMin = 40;
    row.estMax = 100;
    row.estoqueR = 25;
    row.qtdDataEntrega = 30;
    row.pedCompraAberto = 20;
    const QList<Case> cases{
        {1, 15, diasDoPeriodo(QDate(2026, 1, 1), QDate(2026, 1, 31)), 30}, // D = 30
        {1, 15, 0, 900}, // one-day period: N x consumption
        {2, 0, 30, -15}, // real 25 - minimum 40 may go negative
        {3, 25, 30, 50}, // 40 + 25 %
        {4, 0, 30, 15},  // 40 - 25
        {5, 0, 30, 60},  // 100 - 40
        {6, 15, 30, 5},  // 30 - 25
        {7, 0, 30, 50},  // 100 - 30 - 20
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(quantidadePorRegra(row, c.regra, c.n, c.dias), c.esperado)
            << "regra " << c.regra;
    row.qtdCompra = 7;
    EXPECT_DOUBLE_EQ(quantidadePorRegra(row, 0, 15, 30), 7); // rule 0 leaves it
}

// Stock above the minimum suggests nothing under rule 4; rules 2 and 5 keep their sign.
TEST(PurchaseSuggestionRules, StockAboveTheMinimumSuggestsNothing)
{
    SugestaoCompra row;
    row.estMin = 40;
    row.estMax = 30;
    row.estoqueR = 55;
    EXPECT_DOUBLE_EQ(quantidadePorRegra(row, 4, 0, 30), 0);  // minimum 40 - real 55
    EXPECT_DOUBLE_EQ(quantidadePorRegra(row, 5, 0, 30), -10); // maximum 30 - minimum 40
    EXPECT_DOUBLE_EQ(quantidadePorRegra(row, 2, 0, 30), 15); // real 55 - minimum 40
}

TEST(PurchaseSuggestionRules, PackagingRoundsToWholePackagesAndFlagsTheChange)
{
    struct Case {
        UnidadeDestaque unidade;
        double qtd;
        double esperado;
        bool alerta;
    };
    const QList<Case> cases{
        {UnidadeDestaque::Unidade, 5, 12, true},   {UnidadeDestaque::Unidade, 18, 24, true},
        {UnidadeDestaque::Unidade, 17, 12, true},  {UnidadeDestaque::Unidade, 24, 24, false},
        {UnidadeDestaque::Unidade, 0, 12, true},   {UnidadeDestaque::Fator, 0.4, 1, true},
        {UnidadeDestaque::PE, 0.4, 0.4, false},
    };
    for (const Case &c : cases) {
        SugestaoCompra row;
        row.fator = 12;
        row.qtdCompra = row.qtdCompraOriginal = c.qtd;
        aplicaEmbalagem(row, c.unidade, true);
        EXPECT_DOUBLE_EQ(row.qtdCompra, c.esperado) << c.qtd;
        EXPECT_EQ(row.iconeAlerta, c.alerta ? 12 : 11) << c.qtd;
        EXPECT_EQ(row.alerta, c.alerta ? alertaEmbalagem() : QString()) << c.qtd;
    }
    SugestaoCompra semFator;
    semFator.fator = 12;
    semFator.qtdCompra = semFator.qtdCompraOriginal = 5;
    aplicaEmbalagem(semFator, UnidadeDestaque::Unidade, false);
    EXPECT_DOUBLE_EQ(semFator.qtdCompra, 5);
}

TEST(PurchaseSuggestionRules, ApplyingTwiceWithPriceRuleZeroConvertsThePriceOnce)
{
    SugestaoCompra row;
    row.fator = 12;
    row.vrUnitBase = 2.5;
    row.vrUnitCompra = 2.5;
    RegrasSugestao regras;
    regras.regraQuantidade = 5;
    regras.unidade = UnidadeDestaque::Fator;
    AplicaSugestoes({&row}, regras, {});
    EXPECT_DOUBLE_EQ(row.vrUnitCompra, 30);
    AplicaSugestoes({&row}, regras, {});
    EXPECT_DOUBLE_EQ(row.vrUnitCompra, 30);
}

TEST(PurchaseSuggestionRules, PriceFromAPriceListStaysUnderEveryRule)
{
    for (int regraValor : {0, 1, 2, 3}) {
        SugestaoCompra row;
        row.codProd = 1;
        row.codLstPrc = u"REP"_s;
        row.vrUnitCompra = row.vrUnitBase = 4.2;
        row.vrUltCompra = 9;
        RegrasSugestao regras;
        regras.regraValor = regraValor;
        FontesPreco fontes;
        fontes.listaPreco.insert(1, 7);
        fontes.custoAtual = [](const SugestaoCompra &) { return 8.0; };
        AplicaSugestoes({&row}, regras, fontes);
        EXPECT_DOUBLE_EQ(row.vrUnitCompra, 4.2) << regraValor;
    }
    SugestaoCompra livre;
    livre.codProd = 1;
    livre.vrUltCompra = 9;
    RegrasSugestao regras;
    regras.regraValor = 1;
    AplicaSugestoes({&livre}, regras, {});
    EXPECT_DOUBLE_EQ(livre.vrUnitCompra, 9);
}

TEST(PurchaseSuggestionRules, LocalFiltersAreLiteralPredicates)
{
    SugestaoCompra agua;
    agua.descricao = u"OLHO D'ÁGUA 500ML"_s;
    agua.estoqueR = 5;
    SugestaoCompra outra;
    outra.descricao = u"OLHO DAGUA"_s;
    outra.estoqueR = 0;
    FiltroGrid f;
    f.campo = CampoFiltro::DescProduto;
    f.texto = u" d'água "_s;
    EXPECT_TRUE(passaFiltro(agua, f));
    EXPECT_FALSE(passaFiltro(outra, f));
    f.texto = u"%"_s; // no wildcard
    EXPECT_FALSE(passaFiltro(agua, f));

    FiltroGrid ambos;
    ambos.estoquePositivo = true;
    ambos.estoqueZero = true;
    EXPECT_FALSE(passaFiltro(agua, ambos));
    EXPECT_FALSE(passaFiltro(outra, ambos));

    FiltroGrid alerta;
    alerta.alertaSugestao = true;
    EXPECT_FALSE(passaFiltro(agua, alerta));
    agua.iconeAlerta = 12;
    EXPECT_TRUE(passaFiltro(agua, alerta));
}

TEST(PurchaseSuggestionRules, ListParametersAcceptTheFilterFormsOnly)
{
    using db::ListKind;
    EXPECT_EQ(db::parseListParameter(u"(1)"_s, ListKind::Integers).values, QVariantList{1});
    EXPECT_TRUE(db::parseListParameter(u"(000)"_s, ListKind::Integers).holdsAll());
    EXPECT_TRUE(db::parseListParameter(u"()"_s, ListKind::Integers).isEmpty());
    EXPECT_EQ(db::parseListParameter(u"1, 5, 7"_s, ListKind::Integers).values.size(), 3);
    EXPECT_THROW(db::parseListParameter(u"(1;2)"_s, ListKind::Integers), Error);
}

// --- Orders from the suggestion.

std::vector<SugestaoCompra> linhasPedido(int n)
{
    std::vector<SugestaoCompra> rows(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        rows[std::size_t(i)].codProd = i + 1;
        rows[std::size_t(i)].descricao = u"PRODUTO %1"_s.arg(i + 1);
        rows[std::size_t(i)].qtdCompra = 2;
        rows[std::size_t(i)].vrUnitCompra = 5;
    }
    return rows;
}

std::vector<SugestaoCompra *> ponteiros(std::vector<SugestaoCompra> &rows)
{
    std::vector<SugestaoCompra *> out;
    for (SugestaoCompra &r : rows)
        out.push_back(&r);
    return out;
}

TEST(PurchaseSuggestionOrder, ItemLimitSplitsTheOrdersAndRepeatsOnlyAfterASave)
{
    std::vector<SugestaoCompra> rows = linhasPedido(5);
    const auto ptrs = ponteiros(rows);
    const ParametrosPedidoSugestao limite3{false, 3};
    PedidoSugestao primeiro = montaPedidoSugestao(ptrs, UnidadeDestaque::Unidade, limite3);
    ASSERT_EQ(primeiro.itens.size(), 3u);
    EXPECT_TRUE(primeiro.limiteAtingido);
    // Closed unsaved: the cycle stops instead of offering the same rows again.
    EXPECT_FALSE(repeteGeracaoPedido(primeiro.limiteAtingido, false, ptrs));
    MarcaItensPedidoGerado(ptrs, {1, 2, 3});
    EXPECT_TRUE(repeteGeracaoPedido(primeiro.limiteAtingido, true, ptrs));
    const PedidoSugestao segundo = montaPedidoSugestao(ptrs, UnidadeDestaque::Unidade, limite3);
    ASSERT_EQ(segundo.itens.size(), 2u);
    EXPECT_EQ(segundo.itens.at(0).codProd, 4);
    EXPECT_FALSE(segundo.limiteAtingido);

    std::vector<SugestaoCompra> todas = linhasPedido(5);
    EXPECT_EQ(montaPedidoSugestao(ponteiros(todas), UnidadeDestaque::Unidade, {false, 0})
                  .itens.size(),
              5u);
}

TEST(PurchaseSuggestionOrder, OffersOnlyPricedRowsAndMergesAProductOfTwoBranches)
{
    std::vector<SugestaoCompra> rows = linhasPedido(5);
    rows[1].qtdCompra = 0;
    rows[2].vrUnitCompra = 0;
    rows[3].pedGerado = u"Sim"_s;
    rows[4].codProd = 1; // the same product in another branch
    rows[4].qtdBonif = 1;
    const PedidoSugestao p = montaPedidoSugestao(ponteiros(rows), UnidadeDestaque::Unidade, {});
    ASSERT_EQ(p.itens.size(), 1u);
    EXPECT_DOUBLE_EQ(p.itens.at(0).qtd, 4);
    EXPECT_DOUBLE_EQ(p.itens.at(0).qtdBonif, 1);
}

TEST(PurchaseSuggestionOrder, CdStockBlockRefusesAndListsTheRow)
{
    std::vector<SugestaoCompra> rows = linhasPedido(2);
    rows[0].qtdCompra = 12;
    rows[0].qtdEstoqueCd = 10;
    rows[1].qtdCompra = 10;
    rows[1].qtdEstoqueCd = 10;
    const PedidoSugestao p =
        montaPedidoSugestao(ponteiros(rows), UnidadeDestaque::Unidade, {true, 0});
    ASSERT_EQ(p.itens.size(), 1u);
    EXPECT_EQ(p.itens.at(0).codProd, 2);
    EXPECT_EQ(p.recusados, u"ATENÇÃO!\r\rNão foi possível incluir os produtos abaixo no pedido por "
                           "insuficiência de saldo em estoque na filial CD fornecedora!\r\r"
                           "1 - PRODUTO 1\r"_s);
}

TEST(PurchaseSuggestionOrder, BoxesGoBackToBaseUnits)
{
    std::vector<SugestaoCompra> rows = linhasPedido(1);
    rows[0].fator = 12;
    rows[0].qtdCompra = 2;
    rows[0].vrUnitCompra = 120;
    const PedidoSugestao p = montaPedidoSugestao(ponteiros(rows), UnidadeDestaque::Fator, {});
    ASSERT_EQ(p.itens.size(), 1u);
    EXPECT_DOUBLE_EQ(p.itens.at(0).qtd, 24);
    EXPECT_DOUBLE_EQ(p.itens.at(0).vrUnit, 10);
}

// --- The routine over a small database.

struct SuggestionDb {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, pricing::registerPricingSchema,
                                    sales::registerSalesSchema,
                                    purchasing::registerPurchasingSchema}};
    db::Database &db = t.db();

    SuggestionDb()
    {
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL, COD_DIV_INTEGRACAO, "
                "COD_CENTRO_DISTRIB_FORN) VALUES (1, 1, 'LOJA', NULL, 'CD'), "
                "(1, 2, 'CENTRAL', 'CD', NULL)"_s);
        db.exec(u"INSERT INTO CE_PARAMETRO (HAB_CUSTOPORFILIAL) VALUES ('N')"_s);
        // Product 10: 12 per box, minimum 40, maximum 100, lead time 10 days.
        produto(10, u"AGUA D'ÁGUA"_s, 12, 40, 100, 10);
        produto(20, u"BISCOITO"_s, 1, 5, 10, 0);
        estoque(1, 10, 30);
        estoque(2, 10, 10);
        estoque(1, 20, 50);
        // Sold 60 in January (concluded), 6 open, and 12 on a cancelled order.
        venda(1, 1, 'F', QDate(2026, 1, 10), u"10"_s, 60);
        venda(2, 1, 'A', QDate(2026, 1, 20), u"10"_s, 6);
        venda(3, 1, 'C', QDate(2026, 1, 20), u"10"_s, 12);
        db.exec(u"INSERT INTO CC_PEDIDO (COD_EMP, COD_PED, DATA, COD_DIV, SITUACAO) VALUES "
                "(1, 500, ?, 1, 'A')"_s,
                {QDateTime(QDate(2026, 1, 5), QTime(9, 0))});
        db.exec(u"INSERT INTO CC_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, VR_UNIT, "
                "SITUACAO) VALUES (1, 500, 1, '10', 24, 2.5, 'ABE')"_s);
    }

    void produto(int cod, const QString &desc, double fator, double min, double max, int lead)
    {
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, FATORUN, FATOR, "
                "EST_MIN, EST_MAX, DIAS_ENTREGA, INC_ICM, GRUPO, CLASSE, FABRICANTE, VR_COMPRA) "
                "VALUES (1, ?, ?, 'UN', 'CX', ?, ?, ?, ?, 'S', 1, 1, 1, 2)"_s,
                {cod, desc, fator, min, max, lead});
    }
    void estoque(int fil, int prod, double qtd)
    {
        db.exec(u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE) "
                "VALUES (1, ?, ?, ?)"_s,
                {fil, prod, qtd});
    }
    void venda(int ped, int fil, char sit, const QDate &data, const QString &prod, double qtd)
    {
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, DATA, SITUACAO, TIPO_MOVTO) "
                "VALUES (1, ?, ?, ?, ?, 1)"_s,
                {ped, fil, QDateTime(data, QTime(10, 0)), QString(QLatin1Char(sit))});
        db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD) "
                "VALUES (1, ?, 1, ?, ?)"_s,
                {ped, prod, qtd});
    }

    static PRC_ERP_CONS_SUGCOMPRAS_Args params(const QString &filiais = u"(1)"_s)
    {
        return {.PCOD_EMP = 1,
                .PCOD_DIV = filiais,
                .PDT_INI = QDate(2026, 1, 1),
                .PDT_FIM = QDate(2026, 1, 31),
                .PMERCADORIA = u"(000)"_s,
                .PCLASSE = u"(000)"_s,
                .PFABRICANTE = u"(000)"_s,
                .PFORNECEDOR = 0,
                .PATIVOS = 0,
                .PORDEM = 1,
                .PQTD_ESTOQUE = 2,
                .PQTD_ESTOQUE_PP = 2,
                .PPED_COMPRAS_ABERTO = 0,
                .PTIPO_MOVTO = u"(000)"_s,
                .PUNID_PROD = 0,
                .PGRUPO_ABC = u"T"_s,
                .PDT_COMPRA_INI = QDate(2026, 1, 1),
                .PDT_COMPRA_FIM = QDate(2026, 1, 31),
                .PCOMPRADOR = u"(000)"_s,
                .PTIPO_CALC_PONTO_PEDIDO = 0,
                .PTIPO_SUG_QTD = 0,
                .PVAR_SUG_QTD = 0,
                .PTIPO_SUG_VALOR = 0,
                .PCOD_LST_PRC_VALOR = QString(),
                .PMARGEM_LEAD_TIME = 0,
                .PSALDO_CD = u"N"_s,
                .PUTILIZA_FATOR = u"N"_s,
                .PEXIBE_ULT_COMPRA = u"S"_s};
    }

    SugestoesCompra run(const PRC_ERP_CONS_SUGCOMPRAS_Args &p, bool agrupado = false)
    {
        return sugestoesDoResultado(agrupado ? PRC_ERP_CONS_SUGCOMPRAS_AGRUPADO(db, p)
                                             : PRC_ERP_CONS_SUGCOMPRAS(db, p));
    }
};

TEST(PurchaseSuggestionRoutine, ComputesTheFiguresOfABranchRow)
{
    SuggestionDb s;
    const SugestoesCompra rows = s.run(s.params());
    ASSERT_EQ(rows.size(), 2u);
    const SugestaoCompra &r = rows.at(0);
    EXPECT_EQ(r.codFil, 1);
    EXPECT_EQ(r.codProd, 10);
    EXPECT_DOUBLE_EQ(r.estoque, 30);
    EXPECT_DOUBLE_EQ(r.pedVendaAberto, 6);
    EXPECT_DOUBLE_EQ(r.estoqueR, 24);
    EXPECT_DOUBLE_EQ(r.consumo, 60);      // the cancelled order is not consumption
    EXPECT_DOUBLE_EQ(r.pedCompraAberto, 24);
    EXPECT_DOUBLE_EQ(r.pontoPedido, 60);  // 60 / 30 x 10 + 40
    EXPECT_DOUBLE_EQ(r.qtdDataEntrega, 4); // 24 - 2 x 10
    EXPECT_EQ(r.codDivCd, 2);
    EXPECT_DOUBLE_EQ(r.qtdEstoqueCd, 10);
    EXPECT_DOUBLE_EQ(r.vrUltCompra, 2.5);
    EXPECT_EQ(r.dataUltCompra, u"05/01/2026"_s);
    EXPECT_EQ(r.pedGerado, u"Não"_s);
}

TEST(PurchaseSuggestionRoutine, HonoursTheStockOptionsAndTheCdBalance)
{
    SuggestionDb s;
    PRC_ERP_CONS_SUGCOMPRAS_Args p = s.params();
    p.PQTD_ESTOQUE = 0; // at or below the minimum: product 20 (50 > 5) drops
    EXPECT_EQ(s.run(p).size(), 1u);
    p.PQTD_ESTOQUE = 2;
    p.PSALDO_CD = u"S"_s; // only product 10 has CD stock
    const SugestoesCompra rows = s.run(p);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.at(0).codProd, 10);
    p.PSALDO_CD = u"N"_s;
    p.PTIPO_CALC_PONTO_PEDIDO = 1;
    p.PMARGEM_LEAD_TIME = 2;
    EXPECT_DOUBLE_EQ(s.run(p).at(0).pontoPedido, 720); // 60 x (10 + 2)
}

TEST(PurchaseSuggestionRoutine, FirstValuesFollowTheRulesInTheDisplayUnit)
{
    SuggestionDb s;
    PRC_ERP_CONS_SUGCOMPRAS_Args p = s.params();
    p.PUNID_PROD = 1;
    p.PTIPO_SUG_QTD = 1;
    p.PVAR_SUG_QTD = 15;
    p.PTIPO_SUG_VALOR = 1;
    const SugestaoCompra r = s.run(p).at(0);
    EXPECT_DOUBLE_EQ(r.consumo, 5);     // 60 units in boxes of 12
    EXPECT_DOUBLE_EQ(r.qtdCompra, 3);   // 5 / 30 x 15 = 2.5, rounded
    EXPECT_DOUBLE_EQ(r.vrUnitCompra, 30); // 2.50 per unit, 12 per box
}

// A product's row of a branch overrides the product's minimum, maximum and lead time only
// where it holds one, and gives the branch's days of stock; each branch row has its own stock,
// none where the branch has no stock row, and its CD branch's.
TEST(PurchaseSuggestionRoutine, BranchRowsAndStockAreEachBranchsOwn)
{
    struct Esperado {
        int fil, prod;
        double estMin, estMax;
        int leadTime, diasEstoque;
        double estoque, estoqueCd;
    };
    const struct {
        const char *caso;
        const char *linhasFilial; // rows of (COD_EMP, COD_FIL, COD_PROD, EST_MIN, EST_MAX,
                                  // DIAS_ENTREGA, DIAS_ESTOQUE), or none
        std::vector<Esperado> esperados;
    } casos[] = {
        {"no branch rows",
         nullptr,
         {{1, 10, 40, 100, 10, 0, 30, 10},
          {2, 10, 40, 100, 10, 0, 10, 0},
          {1, 20, 5, 10, 0, 0, 50, 0},
          {2, 20, 5, 10, 0, 0, 0, 0},
          {1, 30, 0, 0, 0, 0, 0, 0},
          {2, 30, 0, 0, 0, 0, 0, 0}}},
        {"rows with values and with nulls",
         "(1, 1, 10, 7, NULL, 3, 4), (1, 2, 20, NULL, NULL, NULL, NULL), (1, 2, 30, 2, 9, 6, 8)",
         {{1, 10, 7, 100, 3, 4, 30, 10},
          {2, 10, 40, 100, 10, 0, 10, 0},
          {1, 20, 5, 10, 0, 0, 50, 0},
          {2, 20, 5, 10, 0, 0, 0, 0},
          {1, 30, 0, 0, 0, 0, 0, 0},
          {2, 30, 2, 9, 6, 8, 0, 0}}},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.caso);
        SuggestionDb s;
        s.db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, INC_ICM) "
                  "VALUES (1, 30, 'CAFE', 'UN', 'S')"_s);
        if (caso.linhasFilial)
            s.db.exec(u"INSERT INTO CE_PRODUTOS_FILIAL (COD_EMP, COD_FIL, COD_PROD, EST_MIN, "
                      "EST_MAX, DIAS_ENTREGA, DIAS_ESTOQUE) VALUES %1"_s.arg(
                          QString::fromLatin1(caso.linhasFilial)));
        // A branch not listed, with rows of its own, changes nothing.
        s.db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 3, 'X')"_s);
        s.db.exec(u"INSERT INTO CE_PRODUTOS_FILIAL (COD_EMP, COD_FIL, COD_PROD, EST_MIN) "
                  "VALUES (1, 3, 10, 99)"_s);
        s.estoque(3, 10, 99);
        const SugestoesCompra rows = s.run(s.params(u"(1,2)"_s));
        ASSERT_EQ(rows.size(), caso.esperados.size());
        for (const Esperado &e : caso.esperados) {
            SCOPED_TRACE(std::to_string(e.fil) + "/" + std::to_string(e.prod));
            const auto r = std::find_if(rows.begin(), rows.end(), [&](const SugestaoCompra &x) {
                return x.codFil == e.fil && x.codProd == e.prod;
            });
            ASSERT_NE(r, rows.end());
            EXPECT_DOUBLE_EQ(r->estMin, e.estMin);
            EXPECT_DOUBLE_EQ(r->estMax, e.estMax);
            EXPECT_EQ(r->leadTime, e.leadTime);
            EXPECT_EQ(r->diasEstoque, e.diasEstoque);
            EXPECT_DOUBLE_EQ(r->estoque, e.estoque);
            EXPECT_DOUBLE_EQ(r->qtdEstoqueCd, e.estoqueCd);
        }
    }
}

// The ABC group asked for is the branch row's, or the product's where the branch has none.
TEST(PurchaseSuggestionRoutine, AbcGroupIsTheBranchsOrElseTheProducts)
{
    SuggestionDb s;
    s.db.exec(u"UPDATE CE_PRODUTOS SET GRUPO_ABC = 'B'"_s);
    s.db.exec(u"INSERT INTO CE_PRODUTOS_FILIAL (COD_EMP, COD_FIL, COD_PROD, GRUPO_ABC, EST_MIN) "
              "VALUES (1, 1, 10, 'A', 7), (1, 2, 20, 'A', NULL)"_s);
    PRC_ERP_CONS_SUGCOMPRAS_Args p = s.params(u"(1,2)"_s);
    p.PGRUPO_ABC = u"A"_s;
    QList<QPair<int, int>> achados;
    for (const SugestaoCompra &r : s.run(p))
        achados << qMakePair(r.codFil, r.codProd);
    EXPECT_EQ(achados, (QList<QPair<int, int>>{{1, 10}, {2, 20}}));
    p.PGRUPO_ABC = u"B"_s;
    achados.clear();
    for (const SugestaoCompra &r : s.run(p)) {
        achados << qMakePair(r.codFil, r.codProd);
        EXPECT_DOUBLE_EQ(r.estMin, r.codProd == 10 ? 40 : 5);
    }
    EXPECT_EQ(achados, (QList<QPair<int, int>>{{2, 10}, {1, 20}}));
}

TEST(PurchaseSuggestionRoutine, GroupedAddsTheBranches)
{
    SuggestionDb s;
    const SugestoesCompra rows = s.run(s.params(u"(000)"_s), true);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows.at(0).codFil, 0);
    EXPECT_DOUBLE_EQ(rows.at(0).estoque, 40);
    EXPECT_DOUBLE_EQ(rows.at(0).estMin, 80);
}

// Price rule 2 takes the current cost: the branch's own where costs are kept per branch, else
// (and when the branches are added together) the product's.
TEST(PurchaseSuggestionRoutine, CostRuleTakesTheBranchOrTheProductCost)
{
    const struct {
        const char *custoPorFilial;
        bool agrupado;
        double preco;
    } casos[] = {{"N", false, 2}, {"S", false, 1.75}, {"S", true, 2}};
    for (const auto &caso : casos) {
        SCOPED_TRACE(std::string(caso.custoPorFilial) + (caso.agrupado ? " agrupado" : ""));
        SuggestionDb s;
        s.db.exec(u"UPDATE CE_PARAMETRO SET HAB_CUSTOPORFILIAL = ?"_s,
                  {QString::fromLatin1(caso.custoPorFilial)});
        s.db.exec(u"INSERT INTO CE_PRODUTOS_FILIAL (COD_EMP, COD_FIL, COD_PROD, VR_COMPRA) "
                  "VALUES (1, 1, 10, 1.75)"_s);
        PRC_ERP_CONS_SUGCOMPRAS_Args p = s.params();
        p.PTIPO_SUG_VALOR = 2;
        const SugestoesCompra rows = s.run(p, caso.agrupado);
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows.at(0).codProd, 10);
        EXPECT_DOUBLE_EQ(rows.at(0).vrUnitCompra, caso.preco);
        EXPECT_DOUBLE_EQ(rows.at(0).vrUnitBase, caso.preco);
    }
}

// A month of a busy branch: its orders' items are added up each branch apart, whether the
// orders' numbers run close together or lie scattered; cancelled items, other sales kinds and
// the orders outside the period, numbered among the month's, stay out.
TEST(PurchaseSuggestionRoutine, ConsumptionAddsEveryOrderOfTheMonthOnEachBranch)
{
    SuggestionDb s;
    {
        db::Transaction tx(s.db);
        QSqlQuery pedido = s.db.prepare(
            u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, DATA, SITUACAO, TIPO_MOVTO) "
            "VALUES (1, ?, ?, ?, ?, ?)"_s);
        QSqlQuery item = s.db.prepare(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, "
                                      "COD_PROD, QTD, CANCELADO) VALUES (1, ?, ?, ?, ?, ?)"_s);
        const auto venda = [&](int ped, int fil, const QDate &dia, int tipo,
                               const char *situacao = "F") {
            s.db.execPrepared(pedido, {ped, fil, QDateTime(dia, QTime(8, 0)),
                                       QString::fromLatin1(situacao), tipo});
            s.db.execPrepared(item, {ped, 1, u" 20"_s, 0.25, u"N"_s});
            s.db.execPrepared(item, {ped, 2, u"20"_s, 1, u"S"_s});
        };
        for (int p = 0; p < 2345; ++p) // close numbers
            venda(10000 + p * 3, 1, QDate(2026, 1, 1 + p % 31), 1);
        for (int p = 0; p < 150; ++p) // scattered
            venda(40000 + p * 10, 1, QDate(2026, 1, 1 + p % 31), 1);
        for (int p = 0; p < 7; ++p)
            venda(20000 + p * 20, 2, QDate(2026, 1, 31), 1);
        venda(30000, 1, QDate(2026, 1, 15), 2);
        venda(10001, 1, QDate(2025, 12, 31), 1);
        venda(10002, 1, QDate(2026, 2, 1), 1);
        venda(10004, 1, QDate(2026, 1, 15), 1, "C");
        venda(40005, 1, QDate(2025, 12, 31), 1);
        tx.commit();
    }
    const auto consumo = [&](const QString &filiais, const QString &tipos) {
        PRC_ERP_CONS_SUGCOMPRAS_Args p = s.params(filiais);
        p.PTIPO_MOVTO = tipos;
        p.PQTD_ESTOQUE = 2;
        QHash<int, double> porFilial;
        for (const SugestaoCompra &r : s.run(p))
            if (r.codProd == 20)
                porFilial[r.codFil] = r.consumo;
        return porFilial;
    };
    const QHash<int, double> todos = consumo(u"(1,2)"_s, u"(000)"_s);
    EXPECT_DOUBLE_EQ(todos.value(1), 624); // 2,496 orders x 0.25
    EXPECT_DOUBLE_EQ(todos.value(2), 1.75);
    EXPECT_DOUBLE_EQ(consumo(u"(1)"_s, u"(1)"_s).value(1), 623.75);
    EXPECT_DOUBLE_EQ(consumo(u"(2)"_s, u"(2)"_s).value(2), 0);
}

// An item keeps its product as it was typed: the consumption goes to the product whose code the
// text reads as, around blanks (a no-break space too) and leading zeros; a text that reads as no
// code adds to no product.
TEST(PurchaseSuggestionRoutine, ConsumptionReadsTheItemsProductCodeAsTyped)
{
    const struct {
        QString codigo;
        double consumo;
    } casos[] = {
        {u"20"_s, 5}, {u" 20 "_s, 5}, {u"020"_s, 5},  {u"0000000020"_s, 5},  {u"20\u00A0"_s, 5},
        {u"2O"_s, 0}, {u""_s, 0},     {u"20 1"_s, 0}, {u"99999999999"_s, 0}, {u"-20"_s, 0},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.codigo.toStdString());
        SuggestionDb s;
        s.venda(700, 1, 'F', QDate(2026, 1, 15), caso.codigo, 5);
        double consumo = -1;
        for (const SugestaoCompra &r : s.run(s.params()))
            if (r.codProd == 20)
                consumo = r.consumo;
        EXPECT_DOUBLE_EQ(consumo, caso.consumo);
    }
}

// Ordered by description, the rows come in the engine's own order of the descriptions (a
// missing one where the engine puts it, accents by their codes), a shared one by product code.
TEST(PurchaseSuggestionRoutine, ByDescriptionListsTheProductsInTheEnginesOrder)
{
    SuggestionDb s;
    s.produto(30, u"AGUA"_s, 1, 5, 10, 0);
    s.produto(31, u"ÁGUA"_s, 1, 5, 10, 0);
    s.produto(5, u"AGUA"_s, 1, 5, 10, 0);
    s.produto(40, u"agua"_s, 1, 5, 10, 0);
    s.db.exec(u"UPDATE CE_PRODUTOS SET DESCRICAO = NULL WHERE COD_PROD = 40"_s);
    PRC_ERP_CONS_SUGCOMPRAS_Args p = s.params();
    p.PORDEM = 0;
    p.PQTD_ESTOQUE = 2;
    QList<int> sugeridos;
    for (const SugestaoCompra &r : s.run(p))
        sugeridos << r.codProd;
    QList<int> esperados;
    QSqlQuery q = s.db.exec(u"SELECT COD_PROD FROM CE_PRODUTOS WHERE COD_EMP = 1 ORDER BY "
                            "DESCRICAO, COD_PROD"_s);
    while (q.next())
        esperados << q.value(0).toInt();
    EXPECT_EQ(sugeridos, esperados);
}

// Over two branches, the descriptions in the engine's order as well: an empty one, one that
// begins another, a letter beyond the 16-bit range against one above the surrogates (UTF-16
// sorts those two the other way round); a product's branches in turn, a shared description
// by product.
TEST(PurchaseSuggestionRoutine, ByDescriptionOverBranchesKeepsTheEnginesOrderOfEveryText)
{
    SuggestionDb s;
    s.produto(50, u"AGUA "_s, 1, 5, 10, 0);
    s.produto(51, QString(), 1, 5, 10, 0);
    s.produto(52, QString::fromUtf8("\xF0\x9D\x90\x80"), 1, 5, 10, 0); // U+1D400
    s.produto(53, QString::fromUtf8("\xEF\xAC\x81"), 1, 5, 10, 0);     // U+FB01
    s.produto(4, u"BISCOITO"_s, 1, 5, 10, 0);
    s.db.exec(u"UPDATE CE_PRODUTOS SET DESCRICAO = '' WHERE COD_PROD = 51"_s);
    PRC_ERP_CONS_SUGCOMPRAS_Args p = s.params(u"(1,2)"_s);
    p.PORDEM = 0;
    QList<QPair<int, int>> sugeridos;
    for (const SugestaoCompra &r : s.run(p))
        sugeridos << qMakePair(r.codProd, r.codFil);
    QList<QPair<int, int>> esperados;
    QSqlQuery q = s.db.exec(u"SELECT P.COD_PROD, D.COD_DIV FROM CE_PRODUTOS P JOIN TDIVISAO D "
                            "ON D.COD_EMP = P.COD_EMP WHERE P.COD_EMP = 1 "
                            "ORDER BY P.DESCRICAO, P.COD_PROD, D.COD_DIV"_s);
    while (q.next())
        esperados << qMakePair(q.value(0).toInt(), q.value(1).toInt());
    EXPECT_EQ(sugeridos, esperados);
}

// Many descriptions of a catalogue's shape (long shared beginnings, repeats, one the start of
// another, accents) over two branches: the rows in the engine's order, ties by product and
// branch.
TEST(PurchaseSuggestionRoutine, ByDescriptionOrdersACatalogueAsTheEngineDoes)
{
    SuggestionDb s;
    const QStringList partes{u"AMACIANTE"_s, u"AMACIANTE ROUPAS"_s, u"ÁGUA"_s, u"AGUA"_s,
                             u" 500G"_s,     u" 1L"_s,              u"A"_s,    QString()};
    for (int p = 0; p < 400; ++p)
        s.produto(1000 + p,
                  partes.at((p * 7) % 8) + partes.at((p * 5 + p / 8) % 8) +
                      (p % 3 ? QString::number(p % 17) : QString()),
                  1, 5, 10, 0);
    PRC_ERP_CONS_SUGCOMPRAS_Args p = s.params(u"(1,2)"_s);
    p.PORDEM = 0;
    QList<QPair<int, int>> sugeridos;
    for (const SugestaoCompra &r : s.run(p))
        sugeridos << qMakePair(r.codProd, r.codFil);
    QList<QPair<int, int>> esperados;
    QSqlQuery q = s.db.exec(u"SELECT P.COD_PROD, D.COD_DIV FROM CE_PRODUTOS P JOIN TDIVISAO D "
                            "ON D.COD_EMP = P.COD_EMP WHERE P.COD_EMP = 1 "
                            "ORDER BY P.DESCRICAO, P.COD_PROD, D.COD_DIV"_s);
    while (q.next())
        esperados << qMakePair(q.value(0).toInt(), q.value(1).toInt());
    ASSERT_EQ(sugeridos.size(), esperados.size());
    EXPECT_EQ(sugeridos, esperados);
}

TEST(PurchaseSuggestionRoutine, RefusesMalformedListsAndGivesNoRowForAnEmptyOne)
{
    SuggestionDb s;
    EXPECT_THROW(s.run(s.params(u"(1;2)"_s)), Error);
    EXPECT_THROW(s.run(s.params(u"(1) OR 1=1"_s)), Error);
    EXPECT_TRUE(s.run(s.params(u"()"_s)).empty());
}

TEST(PurchaseSuggestionRoutine, ColumnChoiceIsStoredPerUserAndReplaced)
{
    SuggestionDb s;
    PRC_ERP_ATUALIZA_CC_SUGESTAO_COLUNAS_USUARIO_Args p{.PCOD_EMP = 1, .PCOD_USER = 7};
    for (const MembroColunaSugestao membro : membrosColunasOpcionaisSugestao())
        p.*membro = u"S"_s;
    PRC_ERP_ATUALIZA_CC_SUGESTAO_COLUNAS_USUARIO(s.db, p);
    p.PALERTA = u"N"_s;
    PRC_ERP_ATUALIZA_CC_SUGESTAO_COLUNAS_USUARIO(s.db, p);
    EXPECT_EQ(s.db.scalar(u"SELECT COUNT(*) FROM CC_SUGESTAO_COLUNAS_USUARIO"_s).toInt(), 1);
    EXPECT_EQ(s.db.scalar(u"SELECT ALERTA || EST_MIN FROM CC_SUGESTAO_COLUNAS_USUARIO"_s)
                  .toString(),
              u"NS"_s);
}

// The suggestion lists every product its filters leave with its stock in the branches asked,
// and finds each one's last purchase among the company's orders sorted by date: those reads of
// the whole catalogue and of every order are its work, once each. When the newest orders leave
// products without one, it tells the ones never bought by their codes, never reading the
// company's items whole.
const char *const kLidosInteiros[] = {
    "SELECT D.COD_DIV, P.COD_PROD, P.COD_PROD_STRING, P.DESCRICAO",
    "SELECT COD_FIL, COD_PROD, ESTOQUE FROM CE_ESTOQUEFILIAL WHERE COD_EMP = ? AND COD_FIL IN",
    "SELECT COD_PED, DATA FROM CC_PEDIDO WHERE COD_EMP = ? AND SITUACAO <> 'C' ORDER BY DATA",
};

// The large tables the suggestion's statements read whole beyond its work.
void esperaLeiturasPorChave(const std::vector<tarvo::testing::PlanScan> &scans)
{
    for (const tarvo::testing::PlanScan &scan : scans) {
        if (std::any_of(std::begin(kLidosInteiros), std::end(kLidosInteiros),
                        [&](const char *t) { return scan.sql.startsWith(QLatin1String(t)); }))
            continue;
        ADD_FAILURE() << "reads " << scan.table.toStdString() << " whole ("
                      << scan.planLine.toStdString() << ")\n  "
                      << tarvo::testing::OneLine(scan.sql).toStdString();
    }
}

// The suggestion over a dozen products sold and in stock on both branches: its statements read
// no large table whole (SQLite's plan, PostgreSQL's without statistics) and none runs once per
// product.
TEST(PurchaseSuggestionRoutine, ReadsNoLargeTableWholeAndNothingPerProduct)
{
    SuggestionDb s;
    constexpr int produtos = 12;
    for (int p = 0; p < produtos; ++p) {
        const int cod = 100 + p;
        s.produto(cod, u"PRODUTO %1"_s.arg(cod), 1, 5, 10, 2);
        s.estoque(1, cod, 3);
        s.estoque(2, cod, 4);
        s.venda(1000 + p, 1, 'F', QDate(2026, 1, 12), QString::number(cod), 8);
    }
    db::StatementRecorder gravador;
    s.db.setStatementRecorder(&gravador);
    const SugestoesCompra rows = s.run(s.params(u"(1,2)"_s));
    s.db.setStatementRecorder(nullptr);
    ASSERT_GE(rows.size(), size_t(produtos));
    esperaLeiturasPorChave(tarvo::testing::ScansOfBigTables(s.db, gravador.statements()));
    // Restored (sizes counted, no statistics), a status of most orders, the concluded one,
    // seems as narrow as the period's dates.
    esperaLeiturasPorChave(tarvo::testing::ScansWhenRestored(s.db, gravador.statements()));
    for (const db::RecordedStatement &r :
         tarvo::testing::StatementsRunPerRow(gravador.statements(), produtos))
        ADD_FAILURE() << "runs " << r.runs << " times\n  "
                      << tarvo::testing::OneLine(r.sql).toStdString();
}

// A year of concluded sales, a restored database (sizes counted, no statistics): the period's
// orders are read by their dates. Every order of the history is concluded, so its status index
// holds one key and is the smallest: priced alike, it would walk the whole history.
TEST(PurchaseSuggestionRoutine, TheSalesOfThePeriodAreReadByTheirDatesAsRestored)
{
    SuggestionDb s;
    s.produto(100, u"PRODUTO 100"_s, 1, 5, 10, 2);
    s.estoque(1, 100, 3);
    for (int dia = 0; dia < 365; ++dia)
        s.db.exec(u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 16)"
                  " INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, DATA, SITUACAO, TIPO_MOVTO)"
                  " SELECT 1, ? + I, 1, ?, 'F', 1 FROM N"_s,
                  {10000 + dia * 16, QDateTime(QDate(2025, 2, 1).addDays(dia), QTime(10, 0))});
    s.db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD)"
              " SELECT COD_EMP, COD_PED, 1, '100', 2 FROM PV_PEDIDO WHERE COD_PED > 10000"_s);
    db::StatementRecorder gravador;
    s.db.setStatementRecorder(&gravador);
    const SugestoesCompra rows = s.run(s.params());
    s.db.setStatementRecorder(nullptr);
    ASSERT_FALSE(rows.empty());
    esperaLeiturasPorChave(tarvo::testing::ScansWhenRestored(s.db, gravador.statements()));
}

// A new company's catalogue: 300 products with a branch row and a stock row each, in a class and
// by a maker, the tables a few pages and never analysed. The suggestion in either order, planned
// also as the plan PostgreSQL keeps for a prepared statement after its fifth run, reads no
// branch, stock, class or maker row again for each product it lists; analysed, it reads no
// branch or stock rows whole.
TEST(PurchaseSuggestionRoutine, TheReusedPlanOfASmallCompanyJoinsEachProductsRowsByTheirKeys)
{
    SuggestionDb s;
    const QString n =
        u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 300) "_s;
    s.db.exec(n + u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, FATOR, EST_MIN,"
                  " EST_MAX, INC_ICM, CLASSE, FABRICANTE, VR_COMPRA) SELECT 1, I + 1000,"
                  " 'PRODUTO ' || I, 'UN', 1, 5, 10, 'S', 1 + I % 3, 1 + I % 2, 2 FROM N"_s);
    for (int fil : {1, 2}) {
        s.db.exec(u"INSERT INTO CE_PRODUTOS_FILIAL (COD_EMP, COD_FIL, COD_PROD, EST_MIN) SELECT"
                  " 1, ?, COD_PROD, 7 FROM CE_PRODUTOS WHERE COD_PROD > 1000"_s,
                  {fil});
        s.db.exec(u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE) SELECT"
                  " 1, ?, COD_PROD, COD_PROD % 9 FROM CE_PRODUTOS WHERE COD_PROD > 1000"_s,
                  {fil});
    }
    s.db.exec(u"INSERT INTO CE_CLASSES (COD_EMP, COD_CLASSES, DESCRICAO) VALUES (1, 1, 'A'),"
              " (1, 2, 'B'), (1, 3, 'C')"_s);
    s.db.exec(u"INSERT INTO CE_FABRICANTE (COD_EMP, COD_FABRIC, DESCRICAO) VALUES (1, 1, 'X'),"
              " (1, 2, 'Y')"_s);
    db::StatementRecorder gravador;
    s.db.setStatementRecorder(&gravador);
    PRC_ERP_CONS_SUGCOMPRAS_Args porDescricao = s.params();
    porDescricao.PORDEM = 0;
    const SugestoesCompra porCodigo = s.run(s.params()), descritas = s.run(porDescricao);
    s.db.setStatementRecorder(nullptr);
    ASSERT_EQ(porCodigo.size(), 302u);
    ASSERT_EQ(descritas.size(), 302u);
    const SugestaoCompra &r = porCodigo.at(2);
    EXPECT_EQ(r.codProd, 1001);
    EXPECT_DOUBLE_EQ(r.estMin, 7);
    EXPECT_DOUBLE_EQ(r.estoque, 1001 % 9);
    EXPECT_EQ(r.classe, u"B"_s);
    EXPECT_EQ(r.fabricante, u"Y"_s);
    const QStringList juntadas{u"CE_PRODUTOS_FILIAL"_s, u"CE_ESTOQUEFILIAL"_s, u"CE_CLASSES"_s,
                               u"CE_FABRICANTE"_s};
    // The branches' balances read whole once are the routine's work; SQLite's check names every
    // whole read, PostgreSQL's fresh one only the repeated ones.
    const auto alemDoTrabalho = [](std::vector<tarvo::testing::PlanScan> scans) {
        std::erase_if(scans, [](const tarvo::testing::PlanScan &scan) {
            return scan.sql.startsWith(QLatin1String(kLidosInteiros[1]));
        });
        return scans;
    };
    tarvo::testing::ReportScans(alemDoTrabalho(tarvo::testing::ScansPerRowWhenFresh(
                                    s.db, gravador.statements(), juntadas,
                                    tarvo::testing::PlanRuns::AlsoGeneric)),
                                "per row when fresh");
    // Analysed, a class or maker table of a few rows is rightly read whole.
    db::updateStatistics(s.db);
    tarvo::testing::ReportScans(alemDoTrabalho(tarvo::testing::ScansOfBigTables(
                                    s.db, gravador.statements(), juntadas.mid(0, 2),
                                    tarvo::testing::PlanRuns::AlsoGeneric)),
                                "analysed");
}

// A purchase order of the company (or another) with one item per line given.
struct ItemCompra {
    int item;
    QString codigo;
    double valor, qtd;
};
void compra(db::Database &db, int ped, const QDateTime &data, const char *situacao,
            const QList<ItemCompra> &itens, int empresa = 1)
{
    db.exec(u"INSERT INTO CC_PEDIDO (COD_EMP, COD_PED, DATA, COD_DIV, SITUACAO) VALUES "
            "(?, ?, ?, 1, ?)"_s,
            {empresa, ped, data, QString::fromLatin1(situacao)});
    for (const ItemCompra &i : itens)
        db.exec(u"INSERT INTO CC_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, VR_UNIT, "
                "SITUACAO) VALUES (?, ?, ?, ?, ?, ?, 'REC')"_s,
                {empresa, ped, i.item, i.codigo, i.qtd, i.valor});
}

QHash<int, SugestaoCompra> porProduto(const SugestoesCompra &rows)
{
    QHash<int, SugestaoCompra> out;
    for (const SugestaoCompra &r : rows)
        out.insert(r.codProd, r);
    return out;
}

// The last purchase of a product is its item on the latest order not cancelled: by the order's
// date and time, then its number, then the item; codes typed with blanks or zeros are the
// product's; another company's orders are not read.
TEST(PurchaseSuggestionRoutine, LastPurchaseIsTheLatestItemOfTheOrdersNotCancelled)
{
    const QDateTime dia10(QDate(2025, 11, 10), QTime(9, 0)), dia12(QDate(2025, 11, 12), QTime(9, 0));
    const QDateTime dia12tarde(QDate(2025, 11, 12), QTime(17, 30));
    struct Pedido {
        int ped;
        QDateTime data;
        const char *situacao;
        QList<ItemCompra> itens;
        int empresa = 1;
    };
    const struct {
        const char *caso;
        QList<Pedido> pedidos;
        double valor, qtd;
        QString data;
    } casos[] = {
        {"a later date over a higher number",
         {{601, dia10, "F", {{1, u"20"_s, 3, 6}}}, {600, dia12, "F", {{1, u"20"_s, 4, 8}}}},
         4, 8, u"12/11/2025"_s},
        {"a later time on the same day",
         {{601, dia12, "F", {{1, u"20"_s, 3, 6}}}, {600, dia12tarde, "F", {{1, u"20"_s, 4, 8}}}},
         4, 8, u"12/11/2025"_s},
        {"the same date and time: the higher number",
         {{600, dia12, "F", {{1, u"20"_s, 4, 8}}}, {601, dia12, "A", {{1, u"20"_s, 3, 6}}}},
         3, 6, u"12/11/2025"_s},
        {"twice on one order: the later item",
         {{600, dia12, "F", {{2, u"20"_s, 5, 1}, {1, u"20"_s, 4, 8}, {3, u"10"_s, 9, 9}}}},
         5, 1, u"12/11/2025"_s},
        {"a cancelled order is left out",
         {{600, dia10, "F", {{1, u"20"_s, 4, 8}}}, {601, dia12, "C", {{1, u"20"_s, 3, 6}}}},
         4, 8, u"10/11/2025"_s},
        {"the code typed with blanks and zeros",
         {{600, dia10, "F", {{1, u"20"_s, 4, 8}}}, {601, dia12, "P", {{1, u" 020 "_s, 3, 6}}}},
         3, 6, u"12/11/2025"_s},
        {"the plain code after a typed one",
         {{601, dia10, "F", {{1, u"0020"_s, 3, 6}}}, {600, dia12, "F", {{1, u"20"_s, 4, 8}}}},
         4, 8, u"12/11/2025"_s},
        {"a code that reads as no product",
         {{600, dia10, "F", {{1, u"20"_s, 4, 8}}}, {601, dia12, "F", {{1, u"2O"_s, 3, 6}}}},
         4, 8, u"10/11/2025"_s},
        {"another company's later order",
         {{600, dia10, "F", {{1, u"20"_s, 4, 8}}}, {601, dia12, "F", {{1, u"20"_s, 3, 6}}, 2}},
         4, 8, u"10/11/2025"_s},
        {"only cancelled orders", {{601, dia12, "C", {{1, u"20"_s, 3, 6}}}}, 0, 0, QString()},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.caso);
        SuggestionDb s;
        for (const Pedido &p : caso.pedidos)
            compra(s.db, p.ped, p.data, p.situacao, p.itens, p.empresa);
        const QHash<int, SugestaoCompra> rows = porProduto(s.run(s.params()));
        ASSERT_TRUE(rows.contains(20));
        EXPECT_DOUBLE_EQ(rows.value(20).vrUltCompra, caso.valor);
        EXPECT_DOUBLE_EQ(rows.value(20).qtdUltCompra, caso.qtd);
        EXPECT_EQ(rows.value(20).dataUltCompra, caso.data);
        // Product 10 keeps its later purchase of January (order 500).
        EXPECT_DOUBLE_EQ(rows.value(10).vrUltCompra, 2.5);
        EXPECT_EQ(rows.value(10).dataUltCompra, u"05/01/2026"_s);
    }
}

// Each product's last purchase as reading the company's whole purchase history in order gives
// it: price and date of its newest item.
QHash<int, std::pair<double, QString>> ultimasComprasDoHistorico(SuggestionDb &s)
{
    QHash<int, std::pair<double, QString>> esperado;
    QSqlQuery q = s.db.exec(u"SELECT I.COD_PROD, PED.DATA, I.VR_UNIT FROM CC_PEDIDO PED JOIN "
                            "CC_PED_ITEM I ON I.COD_EMP = PED.COD_EMP AND I.COD_PED = PED.COD_PED "
                            "WHERE PED.COD_EMP = 1 AND PED.SITUACAO <> 'C' "
                            "ORDER BY PED.DATA, PED.COD_PED, I.ITEM"_s);
    while (q.next()) {
        bool ok = false;
        const int prod = q.value(0).toString().trimmed().toInt(&ok);
        if (ok)
            esperado[prod] = {q.value(2).toDouble(),
                              q.value(1).toDateTime().date().toString(u"dd/MM/yyyy"_s)};
    }
    return esperado;
}

// Over a history of orders with shared dates, cancelled ones and codes typed apart, every
// product shows the item that reading the whole history in order of date, order and item, the
// last one kept, gives.
TEST(PurchaseSuggestionRoutine, LastPurchaseMatchesTheHistoryReadInOrder)
{
    SuggestionDb s;
    for (int cod = 30; cod < 38; ++cod)
        s.produto(cod, u"PRODUTO %1"_s.arg(cod), 1, 5, 10, 0);
    const QString formas[] = {u"%1"_s, u" %1"_s, u"0%1"_s, u"%1 "_s, u"00%1"_s};
    {
        db::Transaction tx(s.db);
        for (int p = 0; p < 90; ++p) {
            // Seven dates for ninety orders, numbered against their dates now and then.
            const int ped = 1000 + (p * 37) % 90;
            const QDateTime data(QDate(2025, 6, 1).addDays(p % 7), QTime(8 + p % 3, 0));
            QList<ItemCompra> itens;
            for (int i = 1; i <= 4; ++i) {
                const int cod = 30 + (p * 5 + i * 3) % 8;
                itens.append({(i * 7) % 5 + 1, formas[(p + i) % 5].arg(cod), 1.0 + p + i / 10.0,
                              double(i)});
            }
            compra(s.db, ped, data, p % 11 == 0 ? "C" : "F", itens);
        }
        tx.commit();
    }
    const QHash<int, std::pair<double, QString>> esperado = ultimasComprasDoHistorico(s);
    const QHash<int, SugestaoCompra> rows = porProduto(s.run(s.params()));
    for (int cod = 30; cod < 38; ++cod) {
        SCOPED_TRACE(cod);
        ASSERT_TRUE(esperado.contains(cod));
        EXPECT_DOUBLE_EQ(rows.value(cod).vrUltCompra, esperado.value(cod).first);
        EXPECT_EQ(rows.value(cod).dataUltCompra, esperado.value(cod).second);
    }
}

// The last purchases are looked for in the newest orders first. Over a history of thousands of
// orders, some old ones numbered among the newest, each product gets what reading the whole
// history in order gives: every product listed, or only the ones bought lately (the reading
// stops early), with a product bought only in the first weeks and once in the middle years, one
// bought only on cancelled orders and one never bought; the items are read by the orders' keys.
TEST(PurchaseSuggestionRoutine, LastPurchaseOverYearsOfOrdersMatchesTheHistoryReadInOrder)
{
    SuggestionDb s;
    for (int cod = 30; cod < 45; ++cod)
        s.produto(cod, u"PRODUTO %1"_s.arg(cod), 1, 5, 10, 0);
    s.db.exec(u"UPDATE CE_PRODUTOS SET GRUPO = 2 WHERE COD_PROD BETWEEN 30 AND 40"_s);
    constexpr int pedidos = 2000;
    {
        db::Transaction tx(s.db);
        for (int p = 0; p < pedidos; ++p) {
            // Ten orders a day; every 13th numbered among the orders of the other end.
            const int ped = 20000 + (p % 13 == 0 ? 2 * (pedidos - 1 - p) + 1 : 2 * p);
            const QDateTime data(QDate(2021, 1, 1).addDays(p / 10), QTime(8 + p % 10, 0));
            QList<ItemCompra> itens;
            for (int i = 1; i <= 2; ++i) {
                // 30-39 all along; 40 in the first weeks and on order 1000 only.
                const int cod = (p < 150 || p == 1000) && i == 2 ? 40 : 30 + (p * 3 + i) % 10;
                itens.append({i, QString::number(cod), 1.0 + p + i / 10.0, double(i)});
            }
            if (p % 17 == 0)
                itens.append({3, u"41"_s, 99, 9}); // on cancelled orders only
            compra(s.db, ped, data, p % 17 == 0 ? "C" : "F", itens);
        }
        tx.commit();
    }
    QHash<int, std::pair<double, QString>> esperado;
    QSqlQuery q = s.db.exec(u"SELECT I.COD_PROD, PED.DATA, I.VR_UNIT FROM CC_PEDIDO PED JOIN "
                            "CC_PED_ITEM I ON I.COD_EMP = PED.COD_EMP AND I.COD_PED = PED.COD_PED "
                            "WHERE PED.COD_EMP = 1 AND PED.SITUACAO <> 'C' "
                            "ORDER BY PED.DATA, PED.COD_PED, I.ITEM"_s);
    while (q.next())
        esperado[q.value(0).toString().toInt()] = {
            q.value(2).toDouble(), q.value(1).toDateTime().date().toString(u"dd/MM/yyyy"_s)};
    ASSERT_DOUBLE_EQ(esperado.value(40).first, 1001.2); // order 1000
    ASSERT_FALSE(esperado.contains(41));
    const struct {
        const char *caso;
        QString grupos;
        int ate;
    } casos[] = {{"every product", u"(000)"_s, 45}, {"the ones bought lately", u"(2)"_s, 41}};
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.caso);
        PRC_ERP_CONS_SUGCOMPRAS_Args p = s.params();
        p.PMERCADORIA = caso.grupos;
        db::StatementRecorder gravador;
        s.db.setStatementRecorder(&gravador);
        const QHash<int, SugestaoCompra> rows = porProduto(s.run(p));
        s.db.setStatementRecorder(nullptr);
        for (int cod = 30; cod < caso.ate; ++cod) {
            SCOPED_TRACE(cod);
            ASSERT_TRUE(rows.contains(cod));
            EXPECT_DOUBLE_EQ(rows.value(cod).vrUltCompra, esperado.value(cod).first);
            EXPECT_EQ(rows.value(cod).dataUltCompra, esperado.value(cod).second);
        }
        esperaLeiturasPorChave(tarvo::testing::ScansOfBigTables(s.db, gravador.statements()));
    }
}

// A history whose newest 1,600 orders buy product 10 alone, and older ones, read only once the
// first two blocks of orders have left products without a purchase, each buy one product under
// the code typed as the case says; products 50 and 20 are never bought. The last purchases as
// reading the whole history in order gives them.
struct CompraDigitada {
    int produto;
    QString codigo;
};
const CompraDigitada kComprasDigitadas[] = {
    {45, u"45"_s}, {46, u" 46"_s}, {47, u"047"_s}, {48, u"48 "_s}, {49, u"+49"_s}, {51, u"5 1"_s},
};

QHash<int, std::pair<double, QString>> historicoComCodigosDigitados(SuggestionDb &s)
{
    for (const CompraDigitada &c : kComprasDigitadas)
        s.produto(c.produto, u"PRODUTO %1"_s.arg(c.produto), 1, 5, 10, 0);
    s.produto(50, u"PRODUTO 50"_s, 1, 5, 10, 0);
    {
        db::Transaction tx(s.db);
        int ped = 4000 - int(std::size(kComprasDigitadas)); // numbered next to the newest
        for (const CompraDigitada &c : kComprasDigitadas) {
            compra(s.db, ped, QDateTime(QDate(2020, 3, 1).addDays(ped % 7), QTime(9, 0)), "F",
                   {{1, c.codigo, 7.0 + ped, 1}});
            ++ped;
        }
        for (int p = 0; p < 1600; ++p)
            compra(s.db, 4000 + p, QDateTime(QDate(2021, 1, 1).addDays(p / 4), QTime(9, 0)), "F",
                   {{1, u"10"_s, 1.0 + p, 1}});
        tx.commit();
    }
    return ultimasComprasDoHistorico(s);
}

// Products missing after the newest orders are told never bought only when no item names them,
// by their plain number or by a code typed with blanks, zeros or a sign: each of those keeps the
// purchase the whole history gives it.
TEST(PurchaseSuggestionRoutine, AProductBoughtLongAgoUnderATypedCodeKeepsItsLastPurchase)
{
    SuggestionDb s;
    const QHash<int, std::pair<double, QString>> esperado = historicoComCodigosDigitados(s);
    const QHash<int, SugestaoCompra> rows = porProduto(s.run(s.params()));
    for (int cod : {10, 20, 45, 46, 47, 48, 49, 50, 51}) {
        SCOPED_TRACE(cod);
        ASSERT_TRUE(rows.contains(cod));
        EXPECT_DOUBLE_EQ(rows.value(cod).vrUltCompra, esperado.value(cod).first);
        EXPECT_EQ(rows.value(cod).dataUltCompra, esperado.value(cod).second);
    }
    for (int cod : {45, 46, 47, 48})
        EXPECT_TRUE(esperado.contains(cod)) << cod;
    for (int cod : {20, 50, 51})
        EXPECT_FALSE(esperado.contains(cod)) << cod;
}

// The same history never analysed, the plans also as PostgreSQL reuses them after a fifth run:
// to tell the products never bought the suggestion reads no pass over the company's items, only
// the codes typed otherwise than as a number through the index that holds them alone, and the
// plain ones by the product index; never analysed and analysed. The history is the newest 1,600
// orders: the first two blocks read hold at most 1,500.
TEST(PurchaseSuggestionRoutine, TheReusedPlanOfASmallCompanyTellsTheProductsNeverBoughtByTheirCodes)
{
    SuggestionDb s;
    historicoComCodigosDigitados(s);
    db::StatementRecorder gravador;
    s.db.setStatementRecorder(&gravador);
    ASSERT_FALSE(s.run(s.params()).empty());
    s.db.setStatementRecorder(nullptr);
    const auto confere = [](std::vector<tarvo::testing::PlanScan> scans, const char *contexto) {
        std::erase_if(scans, [contexto](const tarvo::testing::PlanScan &scan) {
            if (!scan.sql.startsWith(u"SELECT COD_PROD FROM CC_PED_ITEM WHERE COD_EMP = ? AND CASE"_s))
                return false;
            EXPECT_TRUE(scan.planLine.contains(u"cod_digitado"_s, Qt::CaseInsensitive))
                << contexto << ": " << scan.planLine.toStdString();
            return true;
        });
        tarvo::testing::ReportScans(scans, contexto);
    };
    const QStringList itens{u"CC_PED_ITEM"_s};
    confere(tarvo::testing::ScansWhenFresh(s.db, gravador.statements(), itens),
            "never analysed");
    db::updateStatistics(s.db);
    confere(tarvo::testing::ScansOfBigTables(s.db, gravador.statements(), itens), "analysed");
}

// The open purchase orders add their open items to each branch apart, whether the orders'
// numbers run close together or lie scattered: the finished and cancelled orders, the items
// received and, when the purchase period is asked, the orders outside it stay out.
TEST(PurchaseSuggestionRoutine, OpenPurchasesAddTheOpenItemsOfTheOpenOrdersOnEachBranch)
{
    SuggestionDb s;
    {
        db::Transaction tx(s.db);
        const auto pedido = [&](int ped, int fil, const QDate &dia, const char *situacao) {
            s.db.exec(u"INSERT INTO CC_PEDIDO (COD_EMP, COD_PED, DATA, COD_DIV, SITUACAO) "
                      "VALUES (1, ?, ?, ?, ?)"_s,
                      {ped, QDateTime(dia, QTime(9, 0)), fil, QString::fromLatin1(situacao)});
            s.db.exec(u"INSERT INTO CC_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, "
                      "SITUACAO) VALUES (1, ?, 1, ' 020', 0.25, 'ABE'), (1, ?, 2, '20', 1, "
                      "NULL), (1, ?, 3, '20', 100, 'REC')"_s,
                      {ped, ped, ped});
        };
        for (int p = 0; p < 40; ++p) // close numbers
            pedido(2000 + p * 2, 1, QDate(2026, 1, 1 + p % 28), p % 2 ? "A" : "P");
        for (int p = 0; p < 12; ++p) // scattered
            pedido(5000 + p * 50, 1, QDate(2026, 1, 10), "N");
        pedido(9000, 2, QDate(2026, 1, 10), "A");
        pedido(2001, 1, QDate(2026, 1, 10), "F");
        pedido(2003, 1, QDate(2026, 1, 10), "C");
        pedido(2005, 1, QDate(2025, 12, 20), "A"); // before the purchase period
        tx.commit();
    }
    const auto abertas = [&](const QString &filiais, int soNoPeriodo) {
        PRC_ERP_CONS_SUGCOMPRAS_Args p = s.params(filiais);
        p.PPED_COMPRAS_ABERTO = soNoPeriodo;
        QHash<int, double> porFilial;
        for (const SugestaoCompra &r : s.run(p))
            if (r.codProd == 20)
                porFilial[r.codFil] = r.pedCompraAberto;
        return porFilial;
    };
    const QHash<int, double> todas = abertas(u"(1,2)"_s, 0);
    EXPECT_DOUBLE_EQ(todas.value(1), 66.25); // 53 orders x 1.25
    EXPECT_DOUBLE_EQ(todas.value(2), 1.25);
    EXPECT_DOUBLE_EQ(abertas(u"(1)"_s, 1).value(1), 65);
}

// Years of purchase orders hold many times the catalogue in items: the suggestion reads the
// company's orders once to find each product's last purchase, the open ones by their status,
// and their items only by the orders' keys, never the company's items whole.
TEST(PurchaseSuggestionRoutine, ReadsThePurchaseItemsByTheOrdersKeys)
{
    SuggestionDb s;
    {
        db::Transaction tx(s.db);
        for (int p = 0; p < 40; ++p)
            compra(s.db, 600 + p, QDateTime(QDate(2025, 1, 1).addDays(p * 9), QTime(9, 0)),
                   p % 7 == 0 ? "C" : "F",
                   {{1, u"10"_s, 2.0 + p, 1}, {2, u"20"_s, 1.0 + p, 2}});
        tx.commit();
    }
    db::StatementRecorder gravador;
    s.db.setStatementRecorder(&gravador);
    const SugestoesCompra rows = s.run(s.params(u"(1,2)"_s));
    s.db.setStatementRecorder(nullptr);
    ASSERT_FALSE(rows.empty());
    esperaLeiturasPorChave(tarvo::testing::ScansOfBigTables(s.db, gravador.statements()));
}

} // namespace
} // namespace tarvo::purchasing
