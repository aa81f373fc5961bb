/*
 * Runs the commission consultations and the settlement against a test database seeded order by
 * order, and compares the rows and totals with figures worked out by hand. A test inserts orders,
 * consults them and passes the rows on: TotalizaComissao sums them, and PedidosListados turns them
 * into the order numbers that QuitaComissoesListadas settles. The consultation has to run before
 * the settlement, which works from that list. The last two tests cover settling from two
 * connections at once and how the consultations read large tables.
 */
#include "commissions/comissao_liquidacao.h"
#include "commissions/tests/comissoes_fixture.h"

#include "framework/core/errors.h"
#include "framework/db/statement_recorder.h"
#include "framework/testing/large_tables.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/two_workstations.h"

#include <mutex>

using namespace tarvo;
using namespace tarvo::commissions;
using namespace tarvo::commissions::testing;
using namespace Qt::StringLiterals;

namespace {

// Builds on the sellers, supervisor and products of ComissoesTest; the orders written here belong
// to company 1 and customer 10.
struct Fixture : ComissoesTest {
    // An order of seller `vendedor` paid on `pago` (none: not payable yet), with its items as
    // (product, total, commission %, differentiated value per unit).
    struct Item {
        int produto;
        double total, perc, difUnit = 0, qtd = 1;
    };
    // VR_PEDIDO is the sum of the item totals, but VR_COMISSAO is whatever the caller passes, so a
    // test can tell a figure read from the order from one worked out from its lines.
    void pedido(int numero, const QDate &pago, const QList<Item> &itens, int vendedor = 1,
                double vrComissao = 0, int nf = 0)
    {
        double total = 0;
        for (const Item &i : itens)
            total += i.total;
        // The order sits in branch 1 while COD_FIL_NF is 2, so a lookup at the wrong branch gives
        // a different result. An invalid `pago` is bound as NULL.
        exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, COD_VEND, DATA,"
             " DT_ENTREGA, SITUACAO, VR_PEDIDO, VR_COMISSAO, DT_PG, NF, SERIE, COD_FIL_NF)"
             " VALUES (1, ?, 1, 10, ?, ?, ?, 'F', ?, ?, ?, ?, '1', 2)"_s,
             {numero, vendedor, QDateTime(QDate(2027, 1, 5), QTime(0, 0)),
              QDateTime(QDate(2027, 1, 6), QTime(0, 0)), total, vrComissao,
              pago.isValid() ? QVariant(QDateTime(pago, QTime(0, 0))) : QVariant(), nf});
        // Incremented before it is bound, so the first item gets number 1.
        int item = 0;
        for (const Item &i : itens)
            exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, VR_TOTAL,"
                 " COMISSAO, COMISSAODIFVDRPRD) VALUES (1, ?, ?, ?, ?, ?, ?, ?)"_s,
                 {numero, ++item, QString::number(i.produto), i.qtd, i.total, i.perc,
                  i.difUnit});
    }
    // Returns a new set of arguments on each call, so a test changes only the filter it is about.
    // A `tipoEmi` of 1 gives grouped lines, 2 gives one row per item.
    SP_ERP_CONSCOMISSAOVENDAS_LIQUIDACAO_Args janeiro(int tipoEmi = 1)
    {
        SP_ERP_CONSCOMISSAOVENDAS_LIQUIDACAO_Args a;
        a.PCOD_EMP = 1;
        a.PDT_INI = QDate(2027, 1, 1);
        a.PDT_FIM = QDate(2027, 1, 31);
        a.PTIPO_EMI = tipoEmi;
        return a;
    }
    // Stays null until the order is settled.
    QVariant baixa(int pedido)
    {
        return scalar(u"SELECT DT_BX FROM PV_PEDIDO WHERE COD_EMP = 1 AND COD_PED = ?"_s,
                      {pedido});
    }
};

} // namespace

TEST_F(Fixture, AnOrderWithThreeItemRowsCountsOnceInReportIII)
{
    // By its lines this order earns 150 x 2 % + 30 x 3 % = 3.9, yet its stored commission is 4.9;
    // the difference shows below which total uses which source.
    pedido(1, QDate(2027, 1, 10), {{100, 100, 2}, {101, 50, 2}, {102, 30, 3}}, 1, 4.9);
    // 4 units at 0.25 give 1.00, which takes the place of the 1 % on 200.
    pedido(2, QDate(2027, 1, 12), {{100, 200, 1, 0.25, 4}}, 1, 1);
    pedido(3, QDate(2027, 2, 1), {{100, 999, 5}}); // paid after the period
    // Receivables of order 1 (no invoice): its "PD" instalments with series "0".
    exec(u"INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA, DESCONTO)"
         " VALUES (1, 1, 1, 'PD', '0', 1, 10), (1, 1, 1, 'PD', '0', 2, NULL),"
         " (1, 1, 1, 'NF', '1', 1, 99)"_s);
    const db::RowSet sintetico = SP_ERP_CONSCOMISSAOVENDAS_LIQUIDACAO(db, janeiro(1));
    // Order 1: the 2 % items in one line (base 150), the 3 % one; order 2: differentiated.
    ASSERT_EQ(sintetico.size(), 3);
    // The items of 100 and 50 share 2 % and merge: 150 x 2 % = 3.
    EXPECT_DOUBLE_EQ(sintetico.value(0, u"BASECALC_COMISSAO_ITEM"_s).toDouble(), 150);
    EXPECT_DOUBLE_EQ(sintetico.value(0, u"VLR_COMISSAO_ITEM"_s).toDouble(), 3);
    EXPECT_DOUBLE_EQ(sintetico.value(1, u"VLR_COMISSAO_ITEM"_s).toDouble(), 0.9);
    EXPECT_DOUBLE_EQ(sintetico.value(2, u"COMISSAO_DIFERENCIADA"_s).toDouble(), 1);
    EXPECT_DOUBLE_EQ(sintetico.value(2, u"BASECALC_COMISSAO_ITEM"_s).toDouble(), 0);
    // Row 0 already carries figures of the whole result: 2 orders rather than 3 lines, and 4.9 + 1
    // = 5.9 from the commissions stored on the orders.
    EXPECT_EQ(sintetico.value(0, u"COUNT_PED"_s).toInt(), 2);
    EXPECT_DOUBLE_EQ(sintetico.value(0, u"VR_TOT_COM_LIQ"_s).toDouble(), 5.9);
    EXPECT_EQ(sintetico.value(0, u"VALOR_EXTENSO"_s).toString(),
              u"cinco reais e noventa centavos"_s);
    // Seller 1 is under supervisor 1, whose PERC_COM is 1.5.
    EXPECT_DOUBLE_EQ(sintetico.value(0, u"PERC_COM_SUP"_s).toDouble(), 1.5);

    const TotaisComissao t = TotalizaComissao(sintetico);
    EXPECT_EQ(t.pedidos, 2);
    // 180 + 200: each order counts once. Adding the order value on every line would count order 1
    // twice and give 560.
    EXPECT_DOUBLE_EQ(t.bruto, 380);
    // Only the "PD" discount of 10 comes off. The NULL discount counts as zero, and the "NF" row
    // of 99 is left out because order 1 has no invoice.
    EXPECT_DOUBLE_EQ(t.liquido, 370);
    EXPECT_DOUBLE_EQ(t.comissaoLiquida, 5.9);
    // Only the percentage lines, 3 + 0.9.
    EXPECT_DOUBLE_EQ(t.comissaoBruta, 3.9);
    EXPECT_DOUBLE_EQ(t.comissaoTotal, 4.9); // every line, the differentiated one too

    const db::RowSet analitico = SP_ERP_CONSCOMISSAOVENDAS_LIQUIDACAO(db, janeiro(2));
    // One row per item now, 3 + 1; order 3 stays out here as well.
    ASSERT_EQ(analitico.size(), 4);
    EXPECT_EQ(analitico.value(1, u"PRODUTO"_s).toString(), u"FEIJAO"_s);
    EXPECT_EQ(TotalizaComissao(analitico).pedidos, 2);
}

TEST_F(Fixture, AnInvoicedOrdersDiscountComesFromItsInvoiceAtTheInvoicingBranch)
{
    // The instalments below all could be mistaken for this order's: the right invoice at branch 2,
    // the same number at branch 1, and a "PD" title with the order's own number.
    pedido(1, QDate(2027, 1, 10), {{100, 100, 2}}, 1, 2, 555);
    exec(u"INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA, DESCONTO)"
         " VALUES (1, 2, 555, 'NF', '1', 1, 7), (1, 1, 555, 'NF', '1', 1, 50),"
         " (1, 1, 1, 'PD', '0', 1, 40)"_s);
    const db::RowSet rows = SP_ERP_CONSCOMISSAOVENDAS_LIQUIDACAO(db, janeiro());
    // 100 - 7. The discount at branch 1 would give 50, and that of the "PD" title 60.
    EXPECT_DOUBLE_EQ(TotalizaComissao(rows).liquido, 93);
    SP_ERP_CONSCOMISSAOVENDAS_LIQUIDACAO_Args a = janeiro();
    // With this filter the only order, which is invoiced, drops out.
    a.PTIPO_DOCTO = 2;
    EXPECT_TRUE(SP_ERP_CONSCOMISSAOVENDAS_LIQUIDACAO(db, a).isEmpty());
}

// The settlement takes the listed keys: an order paid after the consultation stays open, and a
// second settlement of the same list settles nothing.
TEST_F(Fixture, SettlementMarksExactlyTheListedOrdersWithTheServerDate)
{
    pedido(1, QDate(2027, 1, 10), {{100, 100, 2}}, 1, 2);
    pedido(2, QDate(), {{100, 100, 2}}, 1, 2);
    const db::RowSet listadas = SP_ERP_CONSCOMISSAOVENDAS_LIQUIDACAO(db, janeiro());
    ASSERT_EQ(PedidosListados(listadas), QList<int>{1});
    // Order 2 now meets the period too, so a settlement that repeated the query instead of using
    // the list would take it.
    exec(u"UPDATE PV_PEDIDO SET DT_PG = ? WHERE COD_PED = 2"_s,
         {QDateTime(QDate(2027, 1, 14), QTime(0, 0))});
    db.setFixedClock(QDateTime(QDate(2027, 1, 20), QTime(16, 45)));
    EXPECT_EQ(QuitaComissoesListadas(db, 1, RelatorioComissao::III, PedidosListados(listadas)),
              QList<int>{1});
    // The clock says 16:45, but DT_BX holds the date at midnight.
    EXPECT_EQ(db::toDateTime(baixa(1)), QDateTime(QDate(2027, 1, 20), QTime(0, 0)));
    EXPECT_TRUE(baixa(2).isNull());
    // Order 1 already has its DT_BX, so nothing is left to settle and the returned list is empty.
    EXPECT_TRUE(QuitaComissoesListadas(db, 1, RelatorioComissao::III, {1}).isEmpty());
    SP_ERP_CONSCOMISSAOVENDAS_LIQUIDACAO_Args quitados = janeiro();
    // This value lists the settled orders in place of the open ones; order 2, still open, is
    // absent.
    quitados.PTIPO_CONS = 2;
    EXPECT_EQ(PedidosListados(SP_ERP_CONSCOMISSAOVENDAS_LIQUIDACAO(db, quitados)), QList<int>{1});
}

TEST_F(Fixture, ReportIVListsOneSellersOrdersByDateAndSumsEveryLine)
{
    // Neither order is paid, since this report goes by order date. Order 1 earns 100 x 2 % + 2
    // units x 0.50 = 3; order 2 belongs to seller 2 and must not appear.
    pedido(1, QDate(), {{100, 100, 2}, {101, 100, 1, 0.5, 2}}, 1, 3);
    pedido(2, QDate(), {{100, 100, 2}}, 2, 2);
    SP_ERP_CONSCOMISSAOVENDAS_FATURAMENTO_Args a;
    a.PCOD_EMP = 1;
    // A one-day period: `pedido` dates every order 5 January and its delivery the 6th.
    a.PDT_INI = QDate(2027, 1, 5);
    a.PDT_FIM = QDate(2027, 1, 5);
    a.PCOD_VEND = 1;
    const db::RowSet rows = SP_ERP_CONSCOMISSAOVENDAS_FATURAMENTO(db, a);
    ASSERT_EQ(rows.size(), 2);
    const TotaisComissao t = TotalizaComissao(rows);
    EXPECT_EQ(t.pedidos, 1);
    EXPECT_DOUBLE_EQ(t.comissaoTotal, 3);
    a.PTIPO_DATA = 2; // delivered the day after
    EXPECT_TRUE(SP_ERP_CONSCOMISSAOVENDAS_FATURAMENTO(db, a).isEmpty());
    // Settling for report IV accepts an order that has no payment date.
    EXPECT_EQ(QuitaComissoesListadas(db, 1, RelatorioComissao::IV, PedidosListados(rows)),
              QList<int>{1});
}

TEST_F(Fixture, TwoWorkstationsSettlingTheSameListSettleEachOrderOnce)
{
    if (!tarvo::testing::TestDatabase::onPostgres())
        GTEST_SKIP() << "row locks need PostgreSQL";
    for (int p = 1; p <= 20; ++p)
        pedido(p, QDate(2027, 1, 10), {{100, 100, 2}}, 1, 2);
    // Read once before either station starts, so both try to settle the same 20 orders.
    const QList<int> lista = PedidosListados(SP_ERP_CONSCOMISSAOVENDAS_LIQUIDACAO(db, janeiro()));
    ASSERT_EQ(lista.size(), 20);
    QList<int> quitados[2];
    std::mutex guarda;
    tarvo::testing::onTwoWorkstations(t, u"comissoes"_s, [&](int estacao, db::Database &conn) {
        const QList<int> meus = QuitaComissoesListadas(conn, 1, RelatorioComissao::III, lista);
        // Taken only after the settlement has returned, so the mutex guards the result and does
        // not keep the two from competing in the database.
        std::lock_guard<std::mutex> lock(guarda);
        quitados[estacao] = meus;
    });
    QList<int> todos = quitados[0] + quitados[1];
    std::sort(todos.begin(), todos.end());
    // Equality rules out both a lost order and one settled twice, which would make the joined list
    // longer than 20.
    EXPECT_EQ(todos, lista);
    // One of the two finds all settled: its receipts list none.
    EXPECT_TRUE(quitados[0].isEmpty() || quitados[1].isEmpty());
}

// The statement-plan guard of the III/IV consultations over a month of a large order table.
TEST_F(Fixture, TheConsultationsReadTheMonthByIndex)
{
    tarvo::testing::FillAnotherCompany(db);
    // Odd numbers go to seller 2 and even ones to seller 1, so the filter on the seller has rows
    // to leave out.
    for (int p = 1; p <= 30; ++p)
        pedido(p, QDate(2027, 1, 10), {{100, 100, 2}, {101, 50, 1}}, 1 + p % 2, 2);
    db::StatementRecorder gravador;
    db.setStatementRecorder(&gravador);
    SP_ERP_CONSCOMISSAOVENDAS_LIQUIDACAO(db, janeiro(2));
    SP_ERP_CONSCOMISSAOVENDAS_FATURAMENTO_Args a;
    a.PCOD_EMP = 1;
    a.PDT_INI = QDate(2027, 1, 1);
    a.PDT_FIM = QDate(2027, 1, 31);
    a.PCOD_VEND = 1;
    SP_ERP_CONSCOMISSAOVENDAS_FATURAMENTO(db, a);
    // Filters on the delivery date instead of the order date, so the recorder also gets that form
    // of the query.
    a.PTIPO_DATA = 2;
    SP_ERP_CONSCOMISSAOVENDAS_FATURAMENTO(db, a);
    // The recorder is a local and `db` belongs to the fixture, which outlives it, so the pointer
    // must be cleared before the test ends.
    db.setStatementRecorder(nullptr);
    // ADD_FAILURE does not stop the loop, so one run names every table read whole, with its plan
    // line and SQL.
    for (const tarvo::testing::PlanScan &s :
         tarvo::testing::ScansOfBigTables(db, gravador.statements()))
        ADD_FAILURE() << "reads " << s.table.toStdString() << " whole ("
                      << s.planLine.toStdString() << ")\n  " << s.sql.toStdString();
}
