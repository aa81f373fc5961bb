#include "sales/pesquisa_historico_kit.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/app/sql_filters.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/testing/test_database.h"
#include "pricing/pricing_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::sales;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// Company 1: orders 100 (branch 1, movement 5, seller 7, 10/12), 101 (branch 2), 102
// (movement 6), 103 (seller 8), 104 (01/12) and 105 (customer 20); each holds composition 1
// "CESTA NATAL" of products 1 (2 per kit, sold at 4.00) and 2 (1 per kit, at 10.00); order 100
// also "CESTA PASCOA" (product 1). Company 2 has an order 100 too. List "L1" prices 1 at 4.50.
class PesquisaHistoricoKitTest : public ::testing::Test {
protected:
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    stock::registerStockSchema, sales::registerSalesSchema,
                    pricing::registerPricingSchema}};
    db::Database &db = t.db();

    PesquisaHistoricoKitTest()
    {
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL) VALUES"
                " (1, 10, 'MERCADO LTDA'), (1, 20, 'PADARIA ME')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, PESO_BRUTO, FATOR)"
                " VALUES (1, 1, 'VINHO TINTO', 'GF', 1.2, 6), (1, 2, 'PANETONE', 'UN', 0.5, 0),"
                " (2, 1, 'OUTRO', 'UN', 1, 0)"_s);
        db.exec(u"INSERT INTO VD_LISTAPRECO_ITEM (COD_EMP, COD_LSTPRC, COD_PROD, VR_VENDA) VALUES"
                " (1, 'L1', 1, 4.5), (1, 'L1', 2, 10)"_s);
        db.exec(u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE) VALUES"
                " (1, 1, 1, 30), (1, 1, 2, 3)"_s);
        struct Pedido {
            int empresa, pedido, filial, movimento, vendedor, cliente;
            QDate dia;
        };
        const QList<Pedido> pedidos{
            {1, 100, 1, 5, 7, 10, QDate(2026, 12, 10)}, {1, 101, 2, 5, 7, 10, QDate(2026, 12, 10)},
            {1, 102, 1, 6, 7, 10, QDate(2026, 12, 10)}, {1, 103, 1, 5, 8, 10, QDate(2026, 12, 10)},
            {1, 104, 1, 5, 7, 10, QDate(2026, 12, 1)},  {1, 105, 1, 5, 7, 20, QDate(2026, 12, 18)},
            {2, 100, 1, 5, 7, 10, QDate(2026, 12, 10)}};
        for (const Pedido &p : pedidos) {
            db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, TIPO_MOVTO, COD_VEND,"
                    " COD_CLI, DATA) VALUES (?, ?, ?, ?, ?, ?, ?)"_s,
                    {p.empresa, p.pedido, p.filial, p.movimento, p.vendedor, p.cliente,
                     QDateTime(p.dia, QTime(15, 45))});
            db.exec(u"INSERT INTO PV_PED_KIT (COD_EMP, COD_PED, NUM_COMP, QTD_COMP,"
                    " DESCRICAO_COMP) VALUES (?, ?, 1, 3, 'CESTA NATAL')"_s,
                    {p.empresa, p.pedido});
            db.exec(u"INSERT INTO PV_PED_KIT_ITEM (COD_EMP, COD_PED, NUM_COMP, ITEM, COD_PROD,"
                    " QTD_PROD, VR_VENDA, EMB) VALUES (?, ?, 1, 1, 1, 2, 4, 'N'),"
                    " (?, ?, 1, 2, 2, 1, 10, 'N')"_s,
                    {p.empresa, p.pedido, p.empresa, p.pedido});
        }
        db.exec(u"INSERT INTO PV_PED_KIT (COD_EMP, COD_PED, NUM_COMP, QTD_COMP, DESCRICAO_COMP)"
                " VALUES (1, 100, 2, 1, 'CESTA PASCOA')"_s);
        db.exec(u"INSERT INTO PV_PED_KIT_ITEM (COD_EMP, COD_PED, NUM_COMP, ITEM, COD_PROD,"
                " QTD_PROD, VR_VENDA, EMB) VALUES (1, 100, 2, 3, 1, 1, 4, 'N')"_s);
    }

    FiltroHistoricoKit filtro()
    {
        FiltroHistoricoKit f;
        f.company = 1;
        f.filialEmissao = 1;
        f.priceList = u"L1"_s;
        f.filiais = app::MontaFiltroFiliais(u"001-MATRIZ"_s).values;
        f.tiposMovimento = app::MontaFiltroTiposMovimento(u"5-VENDA"_s).values;
        f.vendedores = app::MontaFiltroVendedores(u"007-JOSE"_s).values;
        f.inicio = QDate(2026, 12, 10);
        f.fim = QDate(2026, 12, 18);
        return f;
    }
    QStringList composicoes(const FiltroHistoricoKit &f)
    {
        const db::RowSet rows = PesquisaHistoricoKit(db, f);
        QStringList out;
        for (qsizetype r = 0; r < rows.size(); ++r) {
            const QString c = rows.value(r, u"COD_PED"_s).toString() + u"/"_s +
                              rows.value(r, u"NUM_COMP"_s).toString();
            if (!out.contains(c))
                out << c;
        }
        return out;
    }
};

} // namespace

TEST_F(PesquisaHistoricoKitTest, TickedListsAndFiltersNarrowTheCompositions)
{
    struct Case {
        const char *name;
        std::function<void(FiltroHistoricoKit &)> ajusta;
        QStringList esperadas;
    } cases[] = {
        {"as ticked", [](FiltroHistoricoKit &) {}, {u"100/1"_s, u"100/2"_s, u"105/1"_s}},
        {"two branches",
         [](FiltroHistoricoKit &f) {
             f.filiais = app::MontaFiltroFiliais(u"001-MATRIZ,002-FILIAL"_s).values;
         },
         {u"100/1"_s, u"100/2"_s, u"101/1"_s, u"105/1"_s}},
        {"two movement types",
         [](FiltroHistoricoKit &f) {
             f.tiposMovimento = app::MontaFiltroTiposMovimento(u"5-VENDA,6-BONIF"_s).values;
         },
         {u"100/1"_s, u"100/2"_s, u"102/1"_s, u"105/1"_s}},
        {"another seller",
         [](FiltroHistoricoKit &f) {
             f.vendedores = app::MontaFiltroVendedores(u"008-ANA"_s).values;
         },
         {u"103/1"_s}},
        {"the period",
         [](FiltroHistoricoKit &f) {
             f.inicio = QDate(2026, 12, 1);
             f.fim = QDate(2026, 12, 1);
         },
         {u"104/1"_s}},
        {"customer", [](FiltroHistoricoKit &f) { f.cliente = 20; }, {u"105/1"_s}},
        {"order range",
         [](FiltroHistoricoKit &f) {
             f.pedidoDe = 101;
             f.pedidoAte = 105;
         },
         {u"105/1"_s}},
        {"description", [](FiltroHistoricoKit &f) { f.descricao = u" pascoa "_s; }, {u"100/2"_s}},
    };
    for (const Case &c : cases) {
        FiltroHistoricoKit f = filtro();
        c.ajusta(f);
        EXPECT_EQ(composicoes(f), c.esperadas) << c.name;
    }
}

TEST_F(PesquisaHistoricoKitTest, RowsCarryThePriceThenAndNowAndTheBranchStock)
{
    FiltroHistoricoKit f = filtro();
    f.cliente = 10;
    const db::RowSet rows = PesquisaHistoricoKit(db, f);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows.value(0, u"RAZAO_SOCIAL"_s).toString(), u"MERCADO LTDA"_s);
    EXPECT_EQ(rows.value(0, u"DESCRICAO"_s).toString(), u"VINHO TINTO"_s);
    EXPECT_EQ(rows.value(0, u"QTD_COMP"_s).toInt(), 3);
    EXPECT_DOUBLE_EQ(rows.value(0, u"VR_TOTAL_ANTERIOR"_s).toDouble(), 8.0);
    EXPECT_DOUBLE_EQ(rows.value(0, u"VR_VENDA"_s).toDouble(), 4.5);
    EXPECT_DOUBLE_EQ(rows.value(0, u"VR_TOTAL"_s).toDouble(), 9.0);
    EXPECT_DOUBLE_EQ(rows.value(0, u"PESO_TOTAL"_s).toDouble(), 2.4);
    EXPECT_DOUBLE_EQ(rows.value(0, u"SALDO_ESTOQUE"_s).toDouble(), 30);
    EXPECT_DOUBLE_EQ(rows.value(0, u"FATOR"_s).toDouble(), 6);
    EXPECT_EQ(rows.value(0, u"CH"_s).toString(), u"N"_s);
    EXPECT_DOUBLE_EQ(rows.value(1, u"SALDO_ESTOQUE"_s).toDouble(), 3);

    // Through the server routine, with the lists as lists.
    const db::RowSet r = PRC_ERP_PESQUISA_HISTORICO_KIT(db, {.PCOD_EMP = 1,
                                                             .PCOD_DIV_EMISSAO = 1,
                                                             .PCOD_LSTPRC = u"L1"_s,
                                                             .PCOD_DIV_FILTRO = f.filiais,
                                                             .PDATA_INI = f.inicio,
                                                             .PDATA_FIN = f.fim,
                                                             .PTIPO_MOVTO = f.tiposMovimento,
                                                             .PCOD_VEND = f.vendedores,
                                                             .PCOD_CLI = 20,
                                                             .PPED_DE = 0,
                                                             .PPED_ATE = 0,
                                                             .PDESC_COMP = QString()});
    EXPECT_EQ(r.size(), 2);
}

TEST_F(PesquisaHistoricoKitTest, FiltersAreCheckedInTheWizardsOrder)
{
    struct Case {
        std::function<void(FiltroHistoricoKit &)> ajusta;
        QString mensagem;
    } cases[] = {
        {[](FiltroHistoricoKit &f) { f.filiais.clear(); },
         u"Deve selecionar ao menos uma Filial para realizar a pesquisa!"_s},
        {[](FiltroHistoricoKit &f) { f.tiposMovimento.clear(); },
         u"Deve selecionar ao menos um Tipo de Movimento para realizar a pesquisa!"_s},
        {[](FiltroHistoricoKit &f) { f.inicio = {}; },
         u"Deve informar a Data Inicial para realizar a pesquisa!"_s},
        {[](FiltroHistoricoKit &f) { f.fim = {}; },
         u"Deve informar a Data Final para realizar a pesquisa!"_s},
        {[](FiltroHistoricoKit &f) { f.fim = f.inicio.addDays(-1); },
         u"A data inicial é maior que a final"_s},
        {[](FiltroHistoricoKit &f) { f.vendedores.clear(); },
         u"Deve selecionar ao menos um Vendedor para realizar a pesquisa!"_s},
        {[](FiltroHistoricoKit &f) {
             f.pedidoDe = 100;
             f.pedidoAte = 50;
         },
         u"Pedido inicial menor que o pedido final!"_s},
        {[](FiltroHistoricoKit &) {}, QString()},
    };
    for (const Case &c : cases) {
        FiltroHistoricoKit f = filtro();
        c.ajusta(f);
        EXPECT_EQ(ConfereFiltroHistoricoKit(f), c.mensagem);
        if (!c.mensagem.isEmpty()) {
            EXPECT_THROW(PesquisaHistoricoKit(db, f), Error);
        }
    }
}
