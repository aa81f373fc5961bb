// Cancelled orders: cancelled items once each, whole-cancelled orders without cancelled items
// once with empty item columns, and the period, branch, seller and supervisor filters.
#include "reports/cancelled_orders.h"
#include "reports/tests/vendas_fixture.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::reports;
using namespace tarvo::reports::testing;
using namespace Qt::StringLiterals;

namespace {

// Seven orders are laid out so that the list, the totals and the list by cancelling user can be
// checked against one set of data. Orders 1, 2, 3 and 5 belong in the default March list, and 4, 6
// and 7 each miss it for one reason: still open, dated in April, or of company 2. Tests add
// stamps, users or supervisors on top of this, so a change to one order here shifts the expected
// rows of several tests.
struct PedidosCancelados : ::testing::Test, VendasFixture {
    PedidosCancelados()
    {
        produto(1, u"ARROZ"_s, 1);
        // 1: cancelled as a whole, two of its three items cancelled too.
        pedido({.codigo = 1, .data = dia(4), .situacao = u"C"_s, .itens = 3});
        // Two cancelled items out of three make order 1 give two equal rows in the list, yet it
        // must count once in the totals. Item 2 stays uncancelled and must not appear.
        db.exec(u"UPDATE PV_PED_ITEM SET CANCELADO = 'S', MOTIVO_DIVERGENCIA = 'FALTA',"
                " QTD_SOLIC = 2 WHERE COD_PED = 1 AND ITEM IN (1, 3)"_s);
        // 2: cancelled as a whole, no item cancelled.
        pedido({.codigo = 2, .data = dia(5), .vendedor = 12, .situacao = u"C"_s});
        // The stamp in the last minute of 25 March catches a period that ends at midnight at the
        // start of its last day.
        db.exec(u"UPDATE PV_PEDIDO SET MOTIVO_CANCEL = 'DESISTIU', DATA_HORA_CANCEL = ?"
                " WHERE COD_PED = 2"_s,
                {dia(25, 3, QTime(23, 59))});
        // 3: finalised with a cancelled item; 4: open with a cancelled item (left out).
        pedido({.codigo = 3, .data = dia(6), .vendedor = 7});
        pedido({.codigo = 4, .data = dia(6), .situacao = u"A"_s});
        db.exec(u"UPDATE PV_PED_ITEM SET CANCELADO = 'S' WHERE COD_PED IN (3, 4)"_s);
        // Each of these three orders differs from a listed one in a single trait, so a filter that
        // fails shows up as one extra, recognisable number.
        pedido({.codigo = 5, .data = dia(6), .situacao = u"C"_s, .filial = 2});
        pedido({.codigo = 6, .data = dia(1, 4), .situacao = u"C"_s});
        pedido({.codigo = 7, .data = dia(6), .situacao = u"C"_s, .empresa = 2});
    }
    // With no branch given the query covers all branches. COD_USER has an effect in these tests
    // once HABVISSUPER is set to S.
    static ParametrosPedidosCancelados parametros()
    {
        return {.COD_EMP = 1, .vendedores = app::MontaFiltroVendedores(u"000-TODOS"_s),
                .dtIni = QDate(2024, 3, 1), .dtFim = QDate(2024, 3, 31), .COD_USER = 1};
    }
    // An order without cancelled items has empty description and reason, and trimmed() then
    // removes the trailing blanks: order 5 reads "5 S". The status column reads S for a wholly
    // cancelled order and N for one that merely has cancelled items.
    static QStringList linhas(const db::RowSet &r)
    {
        QStringList out;
        for (qsizetype i = 0; i < r.size(); ++i)
            out << u"%1 %2 %3 %4"_s.arg(r.value(i, u"COD_PED"_s).toString(),
                                        r.value(i, u"SITUACAO"_s).toString(),
                                        r.value(i, u"DESCRICAO"_s).toString(),
                                        r.value(i, u"MOTIVO_DIVERGENCIA"_s).toString())
                       .trimmed();
        return out;
    }
};

} // namespace

TEST_F(PedidosCancelados, CancelledItemsOnceEachAndWholeOrdersWithoutThemOnce)
{
    const db::RowSet r = ConsultaPedidosCancelados(db, parametros());
    // By seller name: ANA (1, 5), BRUNO (3), CARLA (2).
    EXPECT_EQ(linhas(r), (QStringList{u"1 S ARROZ FALTA"_s, u"1 S ARROZ FALTA"_s,
                                      u"5 S"_s, u"3 N ARROZ"_s, u"2 S"_s}));
    // Row 4 is order 2, which has no cancelled item: its item columns are null while the order's
    // own reason is still filled.
    EXPECT_TRUE(r.value(4, u"CANCELADO"_s).isNull());
    EXPECT_EQ(r.value(4, u"MOTIVO_CANCEL"_s).toString(), u"DESISTIU"_s);
    EXPECT_DOUBLE_EQ(r.value(0, u"QTD_SOLIC"_s).toDouble(), 2.0);
    // indexOf gives -1 for a missing column, so ITEM_ORDEM must not reach the caller.
    EXPECT_EQ(r.columns.indexOf(u"ITEM_ORDEM"_s), -1);
}

TEST_F(PedidosCancelados, BranchSellersPeriodAndSupervisor)
{
    // In this table filial 0 means all branches; tipoData 0 filters by the order's date and 2 by
    // its cancellation stamp.
    struct Caso {
        const char *nome;
        int filial;
        QString vendedores;
        int tipoData;
        QDate ini;
        QDate fim;
        QStringList pedidos;
    };
    // Naming sellers changes the order of the rows as well: with all sellers they go by seller
    // name, BRUNO's 3 before CARLA's 2, but for "12-CARLA,7-BRUNO" they go by order number, 2
    // before 3. The last two cases put order 2's 23:59 stamp inside the 25th and outside the 26th.
    const QList<Caso> casos = {
        {"filial 1", 1, u"000-TODOS"_s, 0, QDate(2024, 3, 1), QDate(2024, 3, 31),
         {u"1"_s, u"1"_s, u"3"_s, u"2"_s}},
        {"vendedores 12 e 7, por pedido", 0, u"12-CARLA,7-BRUNO"_s, 0, QDate(2024, 3, 1),
         QDate(2024, 3, 31), {u"2"_s, u"3"_s}},
        {"cancelamento no último dia", 0, u"000-TODOS"_s, 2, QDate(2024, 3, 25),
         QDate(2024, 3, 25), {u"2"_s}},
        {"cancelamento no dia seguinte", 0, u"000-TODOS"_s, 2, QDate(2024, 3, 26),
         QDate(2024, 3, 26), {}},
    };
    for (const Caso &c : casos) {
        // Each case starts from a new copy, so nothing set by one case reaches the next.
        ParametrosPedidosCancelados p = parametros();
        p.COD_FIL = c.filial;
        p.vendedores = app::MontaFiltroVendedores(c.vendedores);
        p.tipoData = c.tipoData;
        p.dtIni = c.ini;
        p.dtFim = c.fim;
        const db::RowSet r = ConsultaPedidosCancelados(db, p);
        QStringList pedidos;
        for (qsizetype i = 0; i < r.size(); ++i)
            pedidos << r.value(i, u"COD_PED"_s).toString();
        EXPECT_EQ(pedidos, c.pedidos) << c.nome;
    }
    // Seller 12 is put under supervisor 1 and user 1 is allowed to see that supervisor, which
    // leaves CARLA's order 2 alone in the list.
    db.exec(u"UPDATE VD_VENDEDOR SET COD_SUP_VDA = 1 WHERE COD_VEND = 12"_s);
    db.exec(u"INSERT INTO TUSUARIOS_VISSUPER (COD_EMP, COD_USER, COD_SUPVDA) VALUES (1, 1, 1)"_s);
    ParametrosPedidosCancelados p = parametros();
    p.HABVISSUPER = u"S"_s;
    EXPECT_EQ(linhas(ConsultaPedidosCancelados(db, p)), QStringList{u"2 S"_s});
}

// Each listed order once: order 1 has two cancelled items and counts once; the open order 4
// and the orders outside the filters never count.
TEST_F(PedidosCancelados, TotalsTakeEachListedOrderOnce)
{
    // Values of 100 times the order number let a sum tell which orders went into it. Orders 1, 2,
    // 3 and 5 give 1100 net, and their discounts of 1 + 2 + 3 + 5 make 1111 gross. Counting order
    // 1 once per cancelled item would give 1200. There is no WHERE, so the orders that must stay
    // out carry amounts too.
    db.exec(u"UPDATE PV_PEDIDO SET VR_PEDIDO = COD_PED * 100, VR_DESC = COD_PED"_s);
    db.exec(u"UPDATE VD_VENDEDOR SET COD_SUP_VDA = 1 WHERE COD_VEND = 12"_s);
    db.exec(u"INSERT INTO TUSUARIOS_VISSUPER (COD_EMP, COD_USER, COD_SUPVDA) VALUES (1, 1, 1)"_s);
    struct Caso {
        const char *nome;
        SP_ERP_CONSTOTALPEDCAN_Args a;
        double liquido;
        double bruto;
    };
    const QDate ini(2024, 3, 1);
    const QDate fim(2024, 3, 31);
    const QList<Caso> casos = {
        {"todos: 1, 2, 3 e 5",
         {.PCOD_EMP = 1, .PDT_INI = ini, .PDT_FIM = fim, .PCOD_VEND = u"000-TODOS"_s},
         1100, 1111},
        {"filial 1",
         {.PCOD_EMP = 1, .PCOD_FIL = 1, .PDT_INI = ini, .PDT_FIM = fim,
          .PCOD_VEND = u"000-TODOS"_s},
         600, 606},
        {"vendedor 7",
         {.PCOD_EMP = 1, .PDT_INI = ini, .PDT_FIM = fim, .PCOD_VEND = u"7-BRUNO"_s}, 300, 303},
        {"supervisor",
         {.PCOD_EMP = 1, .PDT_INI = ini, .PDT_FIM = fim, .PCOD_VEND = u"000-TODOS"_s,
          .PHAB_VIS_SUP = u"S"_s, .PCOD_USER = 1},
         200, 202},
        {"nenhum",
         {.PCOD_EMP = 1, .PDT_INI = QDate(2024, 5, 1), .PDT_FIM = QDate(2024, 5, 1),
          .PCOD_VEND = u"000-TODOS"_s},
         0, 0},
    };
    for (const Caso &c : casos) {
        const db::RowSet r = SP_ERP_CONSTOTALPEDCAN(db, c.a);
        // A period without orders still returns one row, with totals that read as 0.
        ASSERT_EQ(r.size(), 1) << c.nome;
        EXPECT_DOUBLE_EQ(r.value(0, u"TOTAL_LIQ"_s).toDouble(), c.liquido) << c.nome;
        EXPECT_DOUBLE_EQ(r.value(0, u"TOTAL_BRUTO"_s).toDouble(), c.bruto) << c.nome;
    }
}

// This query goes by the cancellation stamp and not by the order's date: order 6 is dated 1 April
// but is found by its stamp of 23 March.
TEST_F(PedidosCancelados, ByCancellingUserOfTheStampsPeriod)
{
    db.exec(u"UPDATE PV_PEDIDO SET USUARIO_CANCEL = 'JOAO', DATA_HORA_CANCEL = ?"
            " WHERE COD_PED = 1"_s,
            {dia(24, 3, QTime(10, 0))});
    // Order 2 keeps its stamp of 25 March 23:59 from the fixture and just receives a user.
    db.exec(u"UPDATE PV_PEDIDO SET USUARIO_CANCEL = 'ANA' WHERE COD_PED = 2"_s);
    db.exec(u"UPDATE PV_PEDIDO SET USUARIO_CANCEL = 'JOAO', DATA_HORA_CANCEL = ?"
            " WHERE COD_PED IN (5, 7)"_s,
            {dia(25, 3, QTime(8, 0))});
    db.exec(u"UPDATE PV_PEDIDO SET DATA_HORA_CANCEL = ? WHERE COD_PED = 6"_s,
            {dia(23, 3, QTime(12, 0))});
    struct Caso {
        const char *nome;
        int filial;
        QString usuario;
        int ordem;
        QDate ini;
        QDate fim;
        QString pedidos;
    };
    const QDate d24(2024, 3, 24);
    const QDate d25(2024, 3, 25);
    const QList<Caso> casos = {
        {"todos por usuário", 0, u"TODOS"_s, 1, d24, d25, u"2 1 5"_s},
        {"todos por data", 0, u"TODOS"_s, 2, d24, d25, u"1 5 2"_s},
        {"usuário vazio: todos", 0, QString(), 1, d24, d25, u"2 1 5"_s},
        {"um usuário", 0, u"JOAO"_s, 1, d24, d25, u"1 5"_s},
        {"filial 1", 1, u"TODOS"_s, 1, d24, d25, u"2 1"_s},
        {"último dia inteiro", 0, u"TODOS"_s, 2, d25, d25, u"5 2"_s},
        {"datas invertidas", 0, u"TODOS"_s, 1, d25, d24, QString()},
        {"sem usuário", 0, u"NÃO DEFINIDO"_s, 1, d24.addDays(-1), d25, u"6"_s},
    };
    for (const Caso &c : casos) {
        const db::RowSet r = SP_ERP_CONS_PD_CANC_POR_USUARIO(
            db, {.PCOD_EMP = 1, .PCOD_DIV = c.filial, .PDT_INI = c.ini, .PDT_FIM = c.fim,
                 .PUSUARIO = c.usuario, .PORDEM = c.ordem});
        QStringList pedidos;
        for (qsizetype i = 0; i < r.size(); ++i)
            pedidos << r.value(i, u"COD_PED"_s).toString();
        EXPECT_EQ(pedidos.join(u' '), c.pedidos) << c.nome;
    }
    const db::RowSet r = SP_ERP_CONS_PD_CANC_POR_USUARIO(
        db, {.PCOD_EMP = 1, .PDT_INI = d25, .PDT_FIM = d25, .PUSUARIO = u"ANA"_s});
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.value(0, u"RAZAO_SOCIAL"_s).toString(), u"ALFA LTDA"_s);
    EXPECT_EQ(r.value(0, u"MOTIVO_CANCEL"_s).toString(), u"DESISTIU"_s);
}
