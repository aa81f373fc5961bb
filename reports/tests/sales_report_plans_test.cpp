// The statement-plan guard of the sales reports: each layout's period read over
// the orders goes through a date index, never over every order of the company.
#include "framework/testing/statement_plans.h"
#include "reports/abc_curve.h"
#include "reports/cancelled_orders.h"
#include "reports/consigned_orders.h"
#include "reports/customer_positivation.h"
#include "reports/group_sales.h"
#include "reports/invoiced_by_user.h"
#include "reports/invoicing_report.h"
#include "reports/orders_per_product.h"
#include "reports/requested_fulfilled.h"
#include "reports/sales_report.h"
#include "reports/seller_statistics.h"
#include "reports/tests/vendas_fixture.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::reports;
using namespace Qt::StringLiterals;

namespace {
struct PlanosRelVendas : ::testing::Test, reports::testing::VendasFixture {
    // Takes the statements recorded during a test and reports the scans of big tables found among
    // them. It works on the test's own database, so the orders have to be stored before the
    // reports run, and the tests call it once the recorder is detached.
    void semLeiturasInteiras(const db::StatementRecorder &gravador)
    {
        tarvo::testing::ReportScans(tarvo::testing::ScansOfBigTables(db, gravador.statements()));
    }
};
} // namespace

TEST_F(PlanosRelVendas, EveryLayoutReadsItsPeriodThroughAnIndex)
{
    // The rows are stored before the recorder is attached, so these inserts are not among the
    // statements examined.
    db.exec(u"INSERT INTO CE_CLASSES (COD_EMP, COD_CLASSES, DESCRICAO) VALUES (1, 1, 'GERAL')"_s);
    produto(1, u"ITEM"_s, 1);
    // Order dates spread over the twelve months and only orders 2, 14, 26 and 38 fall in March,
    // while the delivery day is given without a month and stays in the fixture's default one.
    // Sellers alternate between 5 and 12, the two in the filter below, and customers run from 10
    // to 13.
    for (int i = 1; i <= 40; ++i)
        pedido({.codigo = i, .data = dia(1 + i % 28, 1 + i % 12), .valor = 10.0 * i,
                .vendedor = i % 2 ? 5 : 12, .cliente = 10 + i % 4, .entrega = dia(1 + i % 28), .pago = dia(1 + i % 28)});
    db::StatementRecorder gravador;
    db.setStatementRecorder(&gravador);
    // Five layouts by two dates make ten calls; three of the invoicing report and two of the
    // statistics follow. The count of 20 asserted at the end is of distinct statements, not of
    // calls.
    for (const ExibicaoVendas exibicao :
         {ExibicaoVendas::Pedido, ExibicaoVendas::Vendedor, ExibicaoVendas::Data,
          ExibicaoVendas::TipoMovimento, ExibicaoVendas::Cliente}) {
        // The order date and the delivery date are separate columns, so each layout needs an index
        // for either one.
        for (const bool porEntrega : {false, true}) {
            ParametrosRelVendas p;
            p.COD_EMP = 1;
            p.vendedores = app::MontaFiltroVendedores(u"005-ANA,012-CARLA"_s);
            p.tiposMovimento = app::MontaFiltroTiposMovimento(u"1-VENDA"_s);
            // Two types at once bring in the OR between customer types, a condition that only the
            // order layout reads.
            p.tiposCliente = {PessoaFisica, SimplesNacional};
            p.exibicao = exibicao;
            p.porEntrega = porEntrega;
            // Tied to the date choice, so both values of the flag are exercised without doubling
            // the calls again.
            p.HABVISSUPER = porEntrega ? u"S"_s : u"N"_s;
            p.COD_USER = 1;
            p.dtIni = QDate(2024, 3, 1);
            p.dtFim = QDate(2024, 3, 31);
            ConsultaVendas(db, p);
        }
    }
    for (const TipoFaturamento tipo :
         {TipoFaturamento::Pedido, TipoFaturamento::Vendedor, TipoFaturamento::Cliente}) {
        ParametrosRelFaturamento p;
        p.COD_EMP = 1;
        p.COD_VEND = 5;
        p.dtIni = QDate(2024, 3, 1);
        p.dtFim = QDate(2024, 3, 31);
        // The seller and the period stay the same; only the grouping changes from one call to the
        // next.
        p.tipo = tipo;
        ConsultaFaturamento(db, p);
    }
    for (const OrdenacaoEstatistica ordem :
         {OrdenacaoEstatistica::PorAtividade, OrdenacaoEstatistica::PorProduto}) {
        ParametrosEstatisticaVendas p;
        p.COD_EMP = 1;
        p.dtIni = QDate(2024, 3, 1);
        p.dtFim = QDate(2024, 3, 31);
        p.ordem = ordem;
        ConsultaEstatisticaVendas(db, p);
    }
    // Detached before the check, so that nothing run on db from here on is added to the list being
    // examined.
    db.setStatementRecorder(nullptr);
    // The statistics' company total, seller totals and active customers read alike in both
    // orderings: recorded once each.
    ASSERT_EQ(gravador.statements().size(), 20u);
    // The count asserted just above gives this check its worth: a report that returned before
    // reading would leave no statement behind, and an empty list has no scans to report.
    tarvo::testing::ReportScans(tarvo::testing::ScansOfBigTables(db, gravador.statements()));
}

// The ABC curve's total and rankings read the period's orders by the date index, then each
// order's items and their products and customers by key.
TEST_F(PlanosRelVendas, AbcCurveReadsItsPeriodThroughAnIndex)
{
    produto(1, u"ITEM"_s, 1);
    for (int i = 1; i <= 40; ++i)
        pedido({.codigo = i, .data = dia(1 + i % 28, 1 + i % 12), .valor = 10.0 * i,
                .vendedor = i % 2 ? 5 : 12, .cliente = 10 + i % 4, .entrega = dia(1 + i % 28)});
    db::StatementRecorder gravador;
    db.setStatementRecorder(&gravador);
    // Each pass makes eleven calls: the total, six rankings and four levels. Two passes give the
    // 22 statements asserted below, so a routine that gains a second query needs that number
    // raised.
    for (const int tipoData : {0, 1}) {
        // The second pass changes the seller list, the supervisor flag and the date together. Both
        // values of each are covered, but not every combination.
        const QString vendedores = tipoData ? u"(5,12)"_s : u"(000)"_s;
        const QString visSup = tipoData ? u"S"_s : u"N"_s;
        SP_ERP_TOTAL_CURVA_ABC(db, {.PCOD_EMP = 1, .PDT_INI = QDate(2024, 3, 1),
                                    .PDT_FIM = QDate(2024, 3, 31), .PCOD_VEND = vendedores,
                                    .PTIPO_MOVTO = u"(1,2)"_s, .PTIPO_DATA = tipoData,
                                    .PHAB_VIS_SUP = visSup, .PCOD_USER = 1});
        // One set of arguments serves the six rankings, with the manufacturer, class and
        // classification filters all filled in, so their conditions are part of the statements
        // examined. PVR_FAT is a fixed 100 and not the total read just before, whose result is
        // dropped: only the statements matter here.
        const CurvaABC_Args a{.PCOD_EMP = 1, .PDT_INI = QDate(2024, 3, 1),
                              .PDT_FIM = QDate(2024, 3, 31), .PCOD_VEND = vendedores,
                              .PVR_FAT = 100, .PTIPO_MOVTO = u"(1,2)"_s, .PTIPO_DATA = tipoData,
                              .PFABRICANTE = u"(3)"_s, .PCLASSE = u"(1)"_s,
                              .PCLASSIFICACAO = u"('A')"_s, .PHAB_VIS_SUP = visSup,
                              .PCOD_USER = 1};
        SP_ERP_CURVA_ABC_PRODUTOS(db, a);
        SP_ERP_CURVA_ABC_VENDEDORES(db, a);
        SP_ERP_CURVA_ABC_CLIENTES(db, a);
        PRC_ERP_CURVA_ABC_FABRICANTE(db, a);
        PRC_ERP_CURVA_ABC_CLASSE(db, a);
        PRC_ERP_CURVA_ABC_CLASSIFICACAOCLIENTES(db, a);
        // The level routines take a copy, so the department and section do not touch the arguments
        // of the rankings. The section is 0 on the first pass and 2 on the second.
        CurvaABC_Args niveis = a;
        niveis.PCOD_DEPTO = 1;
        niveis.PCOD_SECAO = tipoData ? 2 : 0;
        PRC_ERP_CURVA_ABC_DEPARTAMENTO(db, niveis);
        PRC_ERP_CURVA_ABC_SECAO(db, niveis);
        PRC_ERP_CURVA_ABC_CATEGORIA(db, niveis);
        PRC_ERP_CURVA_ABC_SUBCATEGORIA(db, niveis);
    }
    db.setStatementRecorder(nullptr);
    ASSERT_EQ(gravador.statements().size(), 22u);
    semLeiturasInteiras(gravador);
}

// The class query and the city and manufacturer routines read the period's orders by the date
// index, then each order's items and their products and customers by key.
TEST_F(PlanosRelVendas, SalesPerGroupReadTheirPeriodThroughAnIndex)
{
    produto(1, u"ITEM"_s, 1);
    for (int i = 1; i <= 40; ++i)
        pedido({.codigo = i, .data = dia(1 + i % 28, 1 + i % 12), .valor = 10.0 * i,
                .vendedor = i % 2 ? 5 : 12, .cliente = 10 + i % 4, .entrega = dia(1 + i % 28)});
    db::StatementRecorder gravador;
    db.setStatementRecorder(&gravador);
    // Pass 0 runs with all sellers, the order date and the registered cost; pass 1 with sellers 5
    // and 12, the delivery date and the closing cost. Branch, movement type and supervisor flag
    // change along with them.
    for (const int tipoData : {0, 1}) {
        // Declared inside the loop, so no filter of the first pass carries over into the second.
        ParametrosVendasClasse p;
        p.COD_EMP = 1;
        p.COD_DIV = tipoData;
        p.vendedores = app::MontaFiltroVendedores(tipoData ? u"005-A,012-C"_s : u"000-TODOS"_s);
        p.TIPO_MOVTO = tipoData;
        p.porEntrega = tipoData == 1;
        p.custo = tipoData ? ModoCusto::Fechamento : ModoCusto::Cadastro;
        p.dtIni = QDate(2024, 3, 1);
        p.dtFim = QDate(2024, 3, 31);
        p.HABVISSUPER = tipoData ? u"S"_s : u"N"_s;
        p.COD_USER = 1;
        ConsultaVendasClasse(db, p);
        ConsultaVendasClasseProdutos(db, p);
        // Shared by the city and manufacturer routines and their detail versions. The manufacturer
        // is an optional: absent on the first pass, 3 on the second. The period and the supervisor
        // flag are copied from p, so both groups of queries read the same days.
        const VendasGrupo_Args a{.PCOD_EMP = 1, .PCOD_CID = tipoData ? u"(100)"_s : u"(000)"_s,
                                 .PCOD_FAB = tipoData ? std::optional<int>(3) : std::nullopt,
                                 .PCOD_VEND = tipoData ? u"(5,12)"_s : u"(000)"_s,
                                 .PDT_INI = p.dtIni, .PDT_FIM = p.dtFim,
                                 .PTIPO_DATA = tipoData, .PHAB_VIS_SUP = p.HABVISSUPER,
                                 .PCOD_USER = 1};
        SP_ERP_CONSVDACIDADE(db, a);
        SP_ERP_CONSVDACIDADE_DET(db, a);
        SP_ERP_CONSVDAFABRICANTE(db, a);
        SP_ERP_CONSVDAFABRICANTE_DET(db, a);
    }
    db.setStatementRecorder(nullptr);
    semLeiturasInteiras(gravador);
}

TEST_F(PlanosRelVendas, CancelledOrdersReadTheirPeriodThroughAnIndex)
{
    produto(1, u"ITEM"_s, 1);
    // Every third order is stored in situation C, which makes 13 of the 40; the rest are F.
    for (int i = 1; i <= 40; ++i)
        pedido({.codigo = i, .data = dia(1 + i % 28, 1 + i % 12), .vendedor = i % 2 ? 5 : 12,
                .situacao = i % 3 ? u"F"_s : u"C"_s, .entrega = dia(1 + i % 28)});
    // Gives the cancelled orders a cancellation time equal to their order date, so those of March
    // are also cancelled in March.
    db.exec(u"UPDATE PV_PEDIDO SET DATA_HORA_CANCEL = DATA WHERE SITUACAO = 'C'"_s);
    // Marks the items of orders 5, 10, 15 and so on up to 40. Orders 15 and 30 are cancelled as
    // well, so the data holds cancelled orders, cancelled items in live orders, and both together.
    db.exec(u"UPDATE PV_PED_ITEM SET CANCELADO = 'S' WHERE COD_PED % 5 = 0"_s);
    db::StatementRecorder gravador;
    db.setStatementRecorder(&gravador);
    // Three date choices by two supervisor settings make six passes, each reading the list and
    // then its total.
    for (const int tipoData : {0, 1, 2})
        for (const bool supervisor : {false, true}) {
            ParametrosPedidosCancelados p;
            p.COD_EMP = 1;
            p.vendedores = app::MontaFiltroVendedores(supervisor ? u"000-TODOS"_s
                                                                 : u"005-ANA,012-CARLA"_s);
            p.tipoData = tipoData;
            p.HABVISSUPER = supervisor ? u"S"_s : u"N"_s;
            p.COD_USER = 1;
            p.dtIni = QDate(2024, 3, 1);
            p.dtFim = QDate(2024, 3, 31);
            ConsultaPedidosCancelados(db, p);
            // The total takes the seller as the item's text, "005-ANA", and not as a built filter
            // like the list above. It also keeps that one seller when the list is read for all of
            // them.
            SP_ERP_CONSTOTALPEDCAN(db, {.PCOD_EMP = 1, .PDT_INI = p.dtIni, .PDT_FIM = p.dtFim,
                                        .PCOD_VEND = u"005-ANA"_s, .PTIPO_DATA = tipoData,
                                        .PHAB_VIS_SUP = p.HABVISSUPER, .PCOD_USER = 1});
        }
    // Both orderings are run, since a different ORDER BY can lead to a different plan.
    for (const int ordem : {1, 2})
        SP_ERP_CONS_PD_CANC_POR_USUARIO(db, {.PCOD_EMP = 1, .PDT_INI = QDate(2024, 3, 1),
                                             .PDT_FIM = QDate(2024, 3, 31),
                                             .PUSUARIO = u"JOAO"_s, .PORDEM = ordem});
    // Goes through the invoiced orders for all users, where the two calls before it name a single
    // one.
    SP_ERP_CONS_PD_FATURADOS_POR_USUARIO(
        db, {.PCOD_EMP = 1, .PDT_INI = QDate(2024, 3, 1), .PDT_FIM = QDate(2024, 3, 31),
             .PUSUARIO = u"TODOS"_s});
    db.setStatementRecorder(nullptr);
    semLeiturasInteiras(gravador);
}

// The positivation reads the customer's orders through the customer index, then each one's
// items, products and classes by key.
TEST_F(PlanosRelVendas, CustomerPositivationReadsTheCustomersOrdersThroughAnIndex)
{
    produto(1, u"ITEM"_s, 1);
    // Customer 10 gets the orders whose code is a multiple of 4, ten of the 40, so reading by
    // customer leaves most of the table aside.
    for (int i = 1; i <= 40; ++i)
        pedido({.codigo = i, .data = dia(1 + i % 28, 1 + i % 12), .valor = 10.0 * i,
                .cliente = 10 + i % 4});
    db::StatementRecorder gravador;
    db.setStatementRecorder(&gravador);
    const SP_ERP_CONSPOSITIV_CLIENTEPRODUTO_Args a{.PANO_BASE = 2024,
                                                   .PDAT_INI = QDate(2024, 3, 1),
                                                   .PDAT_FIM = QDate(2024, 3, 31),
                                                   .PCOD_CLI = 10,
                                                   .PCOD_EMP = 1};
    SP_ERP_CONSPOSITIV_CLIENTEPRODUTO(db, a);
    SP_ERP_CONSDATASPOSITIV_CLIENTEPRODUTO(db, a);
    // Called with a customer, a year and a company instead of the argument structure, yet it has
    // to produce the same statement as the two calls before it. A query of its own would raise the
    // count to 2.
    SP_ERP_POSITIVACAO_CLIENTE_COLUNADO(db, 10, 2024, 1);
    db.setStatementRecorder(nullptr);
    // The three routines share one read of the items (recorded once).
    EXPECT_EQ(gravador.statements().size(), 1u);
    semLeiturasInteiras(gravador);
}

// The open orders of a product read its items through the product index; the orders per
// product read the period by the date index, with or without a product.
TEST_F(PlanosRelVendas, OrdersPerProductReadThroughAnIndex)
{
    produto(1, u"ITEM"_s, 1);
    // Orders whose code is a multiple of 3 are F and the other 27 are A, so the open orders are
    // the larger part. Finding them by product, and not by situation, is what is checked.
    for (int i = 1; i <= 40; ++i)
        pedido({.codigo = i, .data = dia(1 + i % 28, 1 + i % 12), .valor = 10.0 * i,
                .situacao = i % 3 ? u"A"_s : u"F"_s, .entrega = dia(1 + i % 28)});
    db::StatementRecorder gravador;
    db.setStatementRecorder(&gravador);
    // Runs with PEMPENHO on and off; the movement type changes with it, 1 on the first pass and 0
    // on the second.
    for (const QString &empenho : {u"S"_s, u"N"_s})
        SP_ERP_CONSPEDIDOSABERTOSPORCOD_PROD(db, {.PCOD_EMP = 1, .PCOD_PROD = u"1"_s,
                                                  .PHAB_EMPENHO = u"S"_s, .PEMPENHO = empenho,
                                                  .PTIPO_MOVTO = empenho == u"S"_s ? 1 : 0});
    // Four combinations: either date, with product 1 or without one. Inside the loop the variable
    // produto hides the fixture's method of that name, so products have to be stored before it.
    for (const int tipoData : {0, 1})
        for (const int produto : {0, 1})
            SP_ERP_CONS_PEDIDOS_POR_PRODUTO(
                db, {.PCOD_EMP = 1, .PCOD_DIV = produto, .PTIPO_MOVTO = produto ? u"(1,2)"_s : u"(000)"_s,
                     .PCOD_PROD = produto, .PSITPED = produto ? u"A"_s : u"T"_s,
                     .PTIPO_DATA = tipoData, .PDT_INI = QDate(2024, 3, 1),
                     .PDT_FIM = QDate(2024, 3, 31)});
    db.setStatementRecorder(nullptr);
    // A lower bound for the six calls, so a routine that splits its query into more statements
    // still passes, while one that stops reading does not go unnoticed.
    EXPECT_GE(gravador.statements().size(), 4u);
    semLeiturasInteiras(gravador);
}

// Requested versus fulfilled reads the period by the order or delivery date index.
TEST_F(PlanosRelVendas, RequestedVersusFulfilledReadsItsPeriodThroughAnIndex)
{
    produto(1, u"ITEM"_s, 1);
    for (int i = 1; i <= 40; ++i)
        pedido({.codigo = i, .data = dia(1 + i % 28, 1 + i % 12), .valor = 10.0 * i,
                .vendedor = i % 2 ? 5 : 12, .entrega = dia(1 + i % 28)});
    db::StatementRecorder gravador;
    db.setStatementRecorder(&gravador);
    // The same variable sets the date and all the optional filters: 0 leaves them open, 1 fills in
    // seller, manufacturer, movement type and product together. The second statement is therefore
    // the one with the most conditions.
    for (const int data : {0, 1})
        SP_ERP_CONS_SOLIC_ATEND(db, {.PCOD_EMP = 1, .PCOD_DIV = data,
                                     .PVENDEDOR = data ? u"(5,12)"_s : u"(000)"_s,
                                     .PFABRICANTE = data, .PTIPO_MOVTO = data, .PPRODUTO = data,
                                     .PTIPO = data, .PDATA = data, .PCANCELADO = data,
                                     .PDT_INI = QDate(2024, 3, 1), .PDT_FIM = QDate(2024, 3, 31),
                                     .PHAB_VIS_SUP = data ? u"S"_s : u"N"_s, .PCOD_USER = 1});
    db.setStatementRecorder(nullptr);
    // One statement for each date choice. The two differ in text, otherwise they would be recorded
    // as one.
    EXPECT_EQ(gravador.statements().size(), 2u);
    semLeiturasInteiras(gravador);
}

// The consigned orders read the period by the order or delivery date index.
TEST_F(PlanosRelVendas, ConsignedOrdersReadTheirPeriodThroughAnIndex)
{
    produto(1, u"ITEM"_s, 1);
    for (int i = 1; i <= 40; ++i)
        pedido({.codigo = i, .data = dia(1 + i % 28, 1 + i % 12), .valor = 10.0 * i,
                .cliente = 10 + i % 4, .entrega = dia(1 + i % 28)});
    db::StatementRecorder gravador;
    db.setStatementRecorder(&gravador);
    // The first pass passes a null text for PDEVOLVIDO and customer 0; the second passes S and
    // customer 10, whose orders are those with a code divisible by 4.
    for (const int tipoData : {0, 1})
        PRC_VD_REL_CONSIGNADO(db, {.PCOD_EMP = 1, .PDT_INI = QDate(2024, 3, 1),
                                   .PDT_FIM = QDate(2024, 3, 31), .PCOD_DIV = tipoData,
                                   .PDEVOLVIDO = tipoData ? u"S"_s : QString(),
                                   .PCOD_CLIENTE = tipoData * 10, .PTIPO_DATA = tipoData});
    db.setStatementRecorder(nullptr);
    EXPECT_EQ(gravador.statements().size(), 2u);
    semLeiturasInteiras(gravador);
}
