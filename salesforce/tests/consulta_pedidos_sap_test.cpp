// The SAP order query: the search button's checks by type with only that type's filters passed
// (order numbers as integers), the routine's selection and header columns, and the items of one
// order with their SAP rows.

#include "salesforce/consulta_pedidos_sap.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/testing/test_database.h"
#include "sales/sales_schema.h"
#include "salesforce/salesforce_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

namespace tarvo::salesforce {
namespace {

using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

// The single day around which the filters and the seeded orders are built.
const QDate kDia(2026, 3, 10);

// A filter of the given type whose period is one valid day, so a case that is not about dates
// passes the date check; the other fields keep their defaults.
FiltroPedidosSap filtro(TipoPesquisaSap tipo)
{
    FiltroPedidosSap f;
    f.tipo = tipo;
    f.dtIni = kDia;
    f.dtFim = kDia;
    return f;
}

TEST(ConsultaPedidosSap, TheSearchButtonsChecksByType)
{
    using T = TipoPesquisaSap;
    // Takes the filter by value, so each case alters its own copy and hands it back.
    auto com = [](FiltroPedidosSap f, auto muda) {
        muda(f);
        return f;
    };
    // Empty message and field mean that the search is accepted. The field is the one the refusal
    // points to, so both are compared.
    const struct {
        FiltroPedidosSap f;
        const char *mensagem, *campo;
    } casos[] = {
        {filtro(T::Vendedor), "Informe o vendedor!", "COD_VEND"},
        {com(filtro(T::Periodo), [](auto &f) { f.dtIni = kDia.addDays(1); }),
         "Data inicial maior que data final!", "DT_INI"},
        {filtro(T::Periodo), "", ""},
        {filtro(T::VendedorPeriodo), "Informe o vendedor!", "COD_VEND"},
        {com(filtro(T::VendedorPeriodo),
             [](auto &f) {
                 // The seller is filled in so that its check passes and the date check is reached;
                 // the end then falls on the 9th, before the start on the 10th.
                 f.codVend = 2;
                 f.dtFim = kDia.addDays(-1);
             }),
         "Data inicial maior que data final!", "DT_INI"},
        {filtro(T::Cliente), "Informe o cliente!", "COD_CLI"},
        {filtro(T::NumPedido), "Informe o Nº do Pedido Inicial!", "NUM_PED_INI"},
        {com(filtro(T::NumPedido), [](auto &f) { f.numPedIni = u"10"_s; }),
         "Informe o Nº do Pedido Final!", "NUM_PED_FIM"},
        {com(filtro(T::NumPedido),
             [](auto &f) {
                 // With both numbers present the order check is reached; 11 against 10 is refused
                 // and points to the initial number.
                 f.numPedIni = u"11"_s;
                 f.numPedFim = u"10"_s;
             }),
         "Número do pedido inicial maior que o final!", "NUM_PED_INI"},
        // Compared as integers: "9" is below "10".
        {com(filtro(T::NumPedido),
             [](auto &f) {
                 f.numPedIni = u"9"_s;
                 f.numPedFim = u"10"_s;
             }),
         "", ""},
        {com(filtro(T::NumPedido),
             [](auto &f) {
                 // Equal ends are a valid range of one order.
                 f.numPedIni = u"10"_s;
                 f.numPedFim = u"10"_s;
             }),
         "", ""},
        {filtro(T::CentroDistribuicao), "Informe o Centro de Distribuição", "COD_DIV"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.mensagem);
        const ConsultaPedidosSapMontada m = MontaConsultaPedidosSap(1, c.f);
        // Qt treats a null and an empty string as equal, so an accepted search matches the empty
        // texts of the table.
        EXPECT_EQ(m.recusa ? m.recusa->mensagem : QString(), QString::fromUtf8(c.mensagem));
        EXPECT_EQ(m.recusa ? m.recusa->campo : QString(), QString::fromUtf8(c.campo));
    }
}

// The form keeps values typed for other search types. They must not reach the routine, or they
// would narrow the result without the user seeing why.
TEST(ConsultaPedidosSap, OnlyTheChosenTypesFiltersArePassed)
{
    FiltroPedidosSap f = filtro(TipoPesquisaSap::NumPedido);
    // Seller, customer and centre do not belong to a search by number; they are filled in to show
    // that they are dropped. The integration choice does pass through.
    f.codVend = 2;
    f.codCli = 5;
    f.codDivIntegracao = u"CD1"_s;
    f.numPedIni = u"10"_s;
    f.numPedFim = u"12"_s;
    f.integrados = 1;
    const ConsultaPedidosSapMontada m = MontaConsultaPedidosSap(1, f);
    ASSERT_FALSE(m.recusa);
    EXPECT_EQ(m.args.PCOD_EMP, 1);
    // The typed texts 10 and 12 arrive as integers.
    EXPECT_EQ(m.args.PNUM_PED_INI, 10);
    EXPECT_EQ(m.args.PNUM_PED_FIM, 12);
    EXPECT_EQ(m.args.PINTEGRADOS, 1);
    // The arguments are optionals, so each term asks whether a value is present; even a zero
    // passed along would fail.
    EXPECT_FALSE(m.args.PCOD_VEND || m.args.PCOD_CLI || m.args.PDT_INI || m.args.PDT_FIM ||
                 m.args.PCOD_DIV_INTEGRACAO);

    // The same filter is reused with its order numbers and customer still filled, so changing the
    // type alone must swap which values are passed.
    f.tipo = TipoPesquisaSap::VendedorPeriodo;
    f.integrados.reset();
    f.tipoData = 2;
    const ConsultaPedidosSapMontada v = MontaConsultaPedidosSap(1, f);
    EXPECT_EQ(v.args.PCOD_VEND, 2);
    EXPECT_EQ(v.args.PDT_INI, kDia);
    EXPECT_EQ(v.args.PTIPO_DATA, 2);
    EXPECT_FALSE(v.args.PINTEGRADOS || v.args.PNUM_PED_INI || v.args.PCOD_CLI);
}

// Orders 9, 10, 11 and 12 of company 1 (seller 2 but 11, sold on the day but 12) and 10 of
// company 2; order 10's product 7 was integrated as SAP order "4500001".
struct Pedidos {
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    stock::registerStockSchema, sales::registerSalesSchema,
                    registerSalesforceSchema}};
    Pedidos()
    {
        db::Database &db = t.db();
        // The second branch has no integration code, so a search by CD01 cannot reach order 9,
        // which belongs to it.
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL, COD_DIV_INTEGRACAO)"
                " VALUES (1, 1, 'MATRIZ', 'CD01'), (1, 2, 'FILIAL', NULL)"_s);
        // Sold at 14:30; the handheld registration below is set 600 seconds earlier, at 14:20, so
        // the two times can be told apart in the result.
        const QDateTime vendido(kDia, QTime(14, 30));
        // Company, order, seller, branch and sale moment. Order 10 exists in both companies, which
        // shows up any selection or join that leaves the company out.
        for (const auto &[emp, ped, vend, div, data] :
             {std::tuple{1, 9, 2, 2, vendido}, std::tuple{1, 10, 2, 1, vendido},
              std::tuple{1, 11, 3, 1, vendido}, std::tuple{1, 12, 2, 1, vendido.addDays(1)},
              std::tuple{2, 10, 2, 1, vendido}})
            db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_VEND, COD_CLI, COD_DIV, DATA,"
                    " DT_CADASTRO_PDA, OBS, COD_PEDIDO_PDA) VALUES (?, ?, ?, 5, ?, ?, ?, 'OBS', 77)"_s,
                    {emp, ped, vend, div, data, data.addSecs(-600)});
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO) VALUES (1, 7, 'ARROZ'),"
                " (1, 8, 'FEIJAO')"_s);
        // Order 10 has two items, but just its product 7 gets a SAP row below.
        db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, UNID, QTD, VR_UNIT)"
                " VALUES (1, 10, 1, '7', 'FD', 2.5, 10.25), (1, 10, 2, '8', 'UN', 1, 3),"
                " (1, 11, 1, '7', 'FD', 1, 10)"_s);
        // Order 11 has a SAP row without a SAP number: the row alone does not make an order
        // integrated, and its null discount and document feed the items test.
        db.exec(u"INSERT INTO PV_PED_ITEM_SAP (COD_EMP, COD_PED, COD_PROD, COD_PED_SAP,"
                " PERC_DESCONTO, DOCITM_LST) VALUES (1, 10, '7', '4500001', 1.5, 'L1'),"
                " (1, 11, '7', NULL, NULL, NULL)"_s);
    }
    // Returns the order numbers in result order, so the comparisons check the sorting too.
    QList<int> pedidos(const PRC_AFVC_CONSULTA_PEDIDOS_SAP_Args &a)
    {
        const db::RowSet r = PRC_AFVC_CONSULTA_PEDIDOS_SAP(t.db(), a);
        QList<int> l;
        for (qsizetype i = 0; i < r.size(); ++i)
            l << r.value(i, u"COD_PED"_s).toInt();
        return l;
    }
};

// Each call sets the company plus the filter under test; fields not named in the initialiser stay
// absent. Company 2's order 10 must never add a second 10.
TEST(ConsultaPedidosSap, TheRoutineSelectsByEachFilter)
{
    Pedidos p;
    using A = PRC_AFVC_CONSULTA_PEDIDOS_SAP_Args;
    EXPECT_EQ(p.pedidos(A{.PCOD_EMP = 1}), (QList<int>{9, 10, 11, 12}));
    EXPECT_EQ(p.pedidos(A{.PCOD_EMP = 1, .PCOD_VEND = 2}), (QList<int>{9, 10, 12}));
    // The end date covers its whole day: orders sold at 14:30 on the 10th are in, and order 12,
    // sold a day later, is out.
    EXPECT_EQ(p.pedidos(A{.PCOD_EMP = 1, .PDT_INI = kDia, .PDT_FIM = kDia, .PTIPO_DATA = 1}),
              (QList<int>{9, 10, 11}));
    EXPECT_EQ(p.pedidos(A{.PCOD_EMP = 1, .PNUM_PED_INI = 10, .PNUM_PED_FIM = 11}),
              (QList<int>{10, 11}));
    EXPECT_EQ(p.pedidos(A{.PCOD_EMP = 1, .PCOD_DIV_INTEGRACAO = u"CD01"_s}),
              (QList<int>{10, 11, 12}));
    // 1 asks for integrated orders and 2 for the others. Together they split the four orders, with
    // 11 on the second side because its SAP row has no number.
    EXPECT_EQ(p.pedidos(A{.PCOD_EMP = 1, .PINTEGRADOS = 1}), QList<int>{10});
    EXPECT_EQ(p.pedidos(A{.PCOD_EMP = 1, .PINTEGRADOS = 2}), (QList<int>{9, 11, 12}));
    EXPECT_EQ(p.pedidos(A{.PCOD_EMP = 1, .PCOD_CLI = 6}), QList<int>{});

    const db::RowSet r =
        PRC_AFVC_CONSULTA_PEDIDOS_SAP(p.t.db(), A{.PCOD_EMP = 1, .PNUM_PED_INI = 10,
                                                   .PNUM_PED_FIM = 10});
    // The order has two items and still gives a single header row.
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.value(0, u"CHAVE"_s).toString(), u"01"_s);
    EXPECT_EQ(r.value(0, u"INTEGRADO_SAP"_s).toString(), u"S"_s);
    EXPECT_EQ(r.value(0, u"COD_PED_SAP_NRAFV"_s).toString(), u"4500001"_s);
    // The date goes out as text, year, month and day without separators.
    EXPECT_EQ(r.value(0, u"DATA_BSTDK"_s).toString(), u"20260310"_s);
    // This is the handheld registration time, not the 14:30 of the sale.
    EXPECT_EQ(r.value(0, u"HORA_CAD_HRINI"_s).toString(), u"14:20"_s);
    // The integration code of the order's branch, not the branch number 1.
    EXPECT_EQ(r.value(0, u"COD_DIV_WERKS"_s).toString(), u"CD01"_s);
    EXPECT_EQ(r.value(0, u"COD_VEND_KUNNR_Z1"_s).toString(), u"2"_s);
    EXPECT_EQ(r.value(0, u"COD_PEDIDO_PDA_VSNMR_V"_s).toInt(), 77);
    // Pins the number of header columns, so adding or removing one must be a deliberate change
    // here as well.
    EXPECT_EQ(r.columns.size(), 29);
}

// An item is listed when it has a SAP row, whether or not that row is filled in.
TEST(ConsultaPedidosSap, TheItemsOfOneOrderWithTheirSapRows)
{
    Pedidos p;
    const db::RowSet itens = ItensPedidoSap(p.t.db(), 1, 10);
    ASSERT_EQ(itens.size(), 1); // product 8 has no SAP row
    // Item rows carry the key 02, where the header row carries 01.
    EXPECT_EQ(itens.value(0, u"CHAVE"_s).toString(), u"02"_s);
    EXPECT_EQ(itens.value(0, u"COD_PROD_MATNR"_s).toString(), u"7"_s);
    EXPECT_DOUBLE_EQ(itens.value(0, u"QTD_KWMENG"_s).toDouble(), 2.5);
    EXPECT_DOUBLE_EQ(itens.value(0, u"PERC_DESCONTO_DESCT"_s).toDouble(), 1.5);
    EXPECT_EQ(itens.value(0, u"FLAG_VERBA_FLGGV"_s).toInt(), 1);
    // Not a copy of the stored item number, which is 1 for this product.
    EXPECT_EQ(itens.value(0, u"SEQ_PEDIDO"_s).toInt(), 2);
    EXPECT_EQ(itens.value(0, u"DOCITMLSP"_s).toString(), u"L1"_s);
    EXPECT_EQ(itens.value(0, u"UNID_MEINS"_s).toString(), u"FD"_s);
    // The SAP row of order 11 is empty, yet its item is listed, with the null discount read as 0
    // and the null document as an empty text.
    const db::RowSet semSap = ItensPedidoSap(p.t.db(), 1, 11);
    ASSERT_EQ(semSap.size(), 1);
    EXPECT_DOUBLE_EQ(semSap.value(0, u"PERC_DESCONTO_DESCT"_s).toDouble(), 0);
    EXPECT_EQ(semSap.value(0, u"DOCITMPED"_s).toString(), QString());
    // Order 9 was seeded without items, so the result is empty rather than an error.
    EXPECT_TRUE(ItensPedidoSap(p.t.db(), 1, 9).isEmpty());
}

} // namespace
} // namespace tarvo::salesforce
