/*
 * Posts van orders into a fixture database and reads the written rows back as text, from the
 * invoice and its book through the title and instalment to the stock movements and lot balances.
 * The smaller tests call AtualizaEstoqueProduto, BaixaSaldoValidade or the insert procedures
 * directly, without the whole posting. Stock and lots are two separate balances: a movement
 * changes the product's stock first in importance, and its lots follow by validity date. Failures
 * are forced on one table at a time, because a failed lot update is only reported while a failed
 * movement raises an Error. The numbers expected rest on the fixture's opening stock of 20 for
 * products 10 and 11.
 */
#include "framework/core/errors.h"
#include "framework/db/transaction.h"
#include "framework/testing/failing_table.h"
#include "framework/testing/two_workstations.h"
#include "salesforce/capture/pronta_entrega.h"
#include "salesforce/tests/pronta_entrega_fixture.h"
#include "stock/stock_rules.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::salesforce;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;
using tarvo::salesforce::testing::ProntaEntregaDb;
using tarvo::salesforce::testing::PedidoVan;
using tarvo::salesforce::testing::kEntrega;

namespace {

TEST(ProntaEntrega, TheVanOrderWritesItsInvoiceBookTitleAndStockExits)
{
    // The two lots hold 3 + 5 = 8 of product 10 while its stock is 20, so the posting has to keep
    // both balances without deriving one from the other.
    ProntaEntregaDb f;
    f.lote(1, 10, 3, QDate(2027, 1, 10));
    f.lote(2, 10, 5, QDate(2027, 3, 10));
    // The returned number is the COD_LANC that ties the header, the items and the link to the
    // order together in the queries below.
    const int lanc = f.postaPedidoVan(f.db(), {});
    ASSERT_GT(lanc, 0);

    // The handheld's figures as it sent them, no tax worked out here.
    EXPECT_EQ(f.linhas(u"SELECT NF, COD_DIV, COD_CLI, CFOP, CPG, BASE_ICMS, VR_ICMS, VR_NF,"
                       " RECEBER, FLAG, FRETE_CONTA, SERIE, ESPECIE_NF, PEDIDO, VR_LV_CONTABIL"
                       " FROM NF_LANC WHERE COD_EMP = 1 AND COD_LANC = ?"_s,
                       {lanc}),
              QStringList{u"1234|2|7|5102|5|100|17.99|100|S|I|1|1|NF|900|100"_s});
    // The items add up to the header: 4 x 15 = 60 and 2 x 20 = 40 make 100. At 18% the tax on 100
    // would be 18.00, so the header's 17.99 can only be the figure that was sent.
    EXPECT_EQ(f.linhas(u"SELECT ITEM, PRODUTO, QTD, VR_UNIT, VR_TOTAL, ICMS, PEDIDO, SIT_TRIB"
                       " FROM NF_LANC_ITEM WHERE COD_LANC = ? ORDER BY ITEM"_s,
                       {lanc}),
              (QStringList{u"1|10|4|15|60|18|900|000"_s, u"2|11|2|20|40|18|900|000"_s}));
    EXPECT_EQ(f.linhas(u"SELECT COD_PED FROM NF_PEDIDO WHERE COD_LANC = ?"_s, {lanc}),
              QStringList{u"900"_s});

    // The query has no WHERE, so a second title written by the same posting would fail the
    // comparison as well.
    EXPECT_EQ(f.linhas(u"SELECT TITULO, TIPO, SERIE, COD_DIV, COD_CLI, VALOR, COD_PAGTO,"
                       " SITUACAO, USUARIO_INC FROM CR_TITULO"_s),
              QStringList{u"1234|NF|1|2|7|100|5|A|ANA"_s});
    // One instalment whatever the term: delivery plus the first instalment's 28 days.
    const QDate vence(2027, 1, 17);
    // 17 January 2027 less 28 days gives a delivery on 20 December 2026. The single instalment
    // carries the full 100 of the title, and a further one would show as a second row.
    EXPECT_EQ(f.linhas(u"SELECT PARCELA, VR_PAR, SITUACAO, COD_DIV, SERIE FROM CR_PARCELAS"
                       " WHERE TITULO = 1234 AND TIPO = 'NF'"_s),
              QStringList{u"1|100|A|2|1"_s});
    EXPECT_EQ(f.db().scalar(u"SELECT DT_VECTO FROM CR_PARCELAS"_s).toDate(), vence);
    EXPECT_EQ(f.db().scalar(u"SELECT DT_VECTO_ORIG FROM CR_PARCELAS"_s).toDate(), vence);

    // Exits are stored with a negative quantity, the same in the physical and the fiscal column,
    // with one movement for each item of the order.
    EXPECT_EQ(f.linhas(u"SELECT COD_PROD, COD_FIL, QTD_FISICO, QTD_FISCAL, HISTORICO"
                       " FROM CE_MOVIMENTO_ESTOQUE ORDER BY COD_PROD"_s),
              (QStringList{u"10|2|-4|-4|Faturamento pela NF 1234 filial 2"_s,
                           u"11|2|-2|-2|Faturamento pela NF 1234 filial 2"_s}));
    // 20 in stock less the 4 sold.
    EXPECT_DOUBLE_EQ(f.estoque(10), 16);
    // The exit of 4 empties the earlier lot and carries 1 into the next.
    EXPECT_EQ(f.saldosLotes(10), (QList<double>{0, 4}));
}

// The invoice number picks the wording: 1234 names the invoice and leaves order 900 out, while 0
// means there is no invoice and the order is named instead. Exits and reversals follow the same
// rule with different texts.
TEST(ProntaEntrega, HistoriesNameTheInvoiceOrTheOrder)
{
    EXPECT_EQ(HistoricoSaidaProntaEntrega(1234, 900, 2), u"Faturamento pela NF 1234 filial 2"_s);
    EXPECT_EQ(HistoricoSaidaProntaEntrega(0, 900, 2),
              u"Faturamento pelo pedido de venda 900 filial 2"_s);
    EXPECT_EQ(HistoricoEstornoProntaEntrega(1234, 900, 2),
              u"Estorno de produto pela NF 1234 filial 2"_s);
    EXPECT_EQ(HistoricoEstornoProntaEntrega(0, 900, 2),
              u"Estorno de faturamento pelo pedido de venda 900 filial 2"_s);
}

// One movement of product 10 and the lot balances it must leave. In tipo, "S" is an exit and "E"
// is stock coming back.
struct CasoLotes {
    const char *nome;
    QString tipo;
    double quantidade;
    QList<double> saldos; // of entries 1 (undated), 2, 3, 4 afterwards
};

// Entry 1 has no validity date; entries 2 and 3 share the earliest date (entry order breaks the
// tie); entry 4 comes last.
TEST(ProntaEntrega, AnExitTakesFromTheLotsByDateCarryingOverAndAnEntryTakesNothing)
{
    // The exit of 4 takes 3 from entry 2, emptying it, and 1 from entry 3, which goes from 5 to 4.
    // The exit of 20 finds only 3 + 5 + 6 = 14 in dated lots: the other 6 are taken from no lot,
    // no error is raised, and the undated entry keeps its 9.
    const QList<CasoLotes> casos{
        {"exit within the first lot", u"S"_s, 2, {9, 1, 5, 6}},
        {"exit equal to the first lot", u"S"_s, 3, {9, 0, 5, 6}},
        {"exit carried over two lots", u"S"_s, 4, {9, 0, 4, 6}},
        {"exit past every lot", u"S"_s, 20, {9, 0, 0, 0}},
        {"exit of nothing", u"S"_s, 0, {9, 3, 5, 6}},
        {"stock coming back", u"E"_s, 4, {9, 3, 5, 6}},
    };
    for (const CasoLotes &c : casos) {
        SCOPED_TRACE(c.nome);
        ProntaEntregaDb f;
        // Entry 3 is written before entry 2 although they share a date, so a tie broken by the
        // order of insertion would empty the wrong one first.
        f.lote(1, 10, 9, QDate());
        f.lote(3, 10, 5, QDate(2027, 1, 10));
        f.lote(2, 10, 3, QDate(2027, 1, 10));
        f.lote(4, 10, 6, QDate(2027, 5, 1));
        // This lot has the earliest date of all but belongs to product 11. It would be drained
        // first if the lots were not filtered by product.
        f.lote(5, 11, 7, QDate(2026, 12, 31));
        AtualizaEstoqueProduto(f.db(), {.PCOD_EMP = 1,
                                        .PCOD_FIL = 2,
                                        .PCOD_PROD = 10,
                                        .PUNID = u"UN"_s,
                                        .PTIPO_MOVTO = c.tipo,
                                        .PQTD_MOVTO = c.quantidade,
                                        .PHISTORICO = u"h"_s,
                                        .PUSUARIO = u"ANA"_s,
                                        .PTIPO_BAIXA = u"0"_s});
        EXPECT_EQ(f.saldosLotes(10), c.saldos);
        EXPECT_EQ(f.saldosLotes(11), QList<double>{7});
        // The stock moves by the full quantity even when the lots fall short: the exit of 20
        // leaves 0, and the entry of 4 gives 24 although no lot receives it.
        EXPECT_DOUBLE_EQ(f.estoque(10), c.tipo == u"S"_s ? 20 - c.quantidade : 24);
    }
}

// A lot failure comes back in falhaValidade instead of being thrown, so the caller must look at
// the result to learn of it.
TEST(ProntaEntrega, AFailedLotUpdateLeavesTheMovementAndTheTransactionUsable)
{
    ProntaEntregaDb f;
    f.lote(1, 10, 3, QDate(2027, 1, 10));
    tarvo::testing::FalhaAoGravar falha(f.db(), u"CE_MOVIM_ITEM"_s, u"disco cheio"_s);
    // The explicit transaction matters: PostgreSQL refuses further statements after an error
    // unless the transaction returns to a savepoint. The second movement and the commit would fail
    // if the lot error were not contained.
    db::Transaction tx(f.db());
    const auto r = AtualizaEstoqueProduto(f.db(), {.PCOD_EMP = 1,
                                                   .PCOD_FIL = 2,
                                                   .PCOD_PROD = 10,
                                                   .PUNID = u"UN"_s,
                                                   .PTIPO_MOVTO = u"S"_s,
                                                   .PQTD_MOVTO = 2,
                                                   .PHISTORICO = u"h"_s,
                                                   .PUSUARIO = u"ANA"_s,
                                                   .PTIPO_BAIXA = u"0"_s});
    // The database's own reason sits between a fixed opening text and a closing bracket, so the
    // three checks cover the wrapping as well as the cause.
    EXPECT_TRUE(r.falhaValidade.startsWith(u"Erro ao Atualizar Validade do Produto ! Msg.Original : "_s))
        << r.falhaValidade.toStdString();
    EXPECT_TRUE(r.falhaValidade.contains(u"disco cheio"_s));
    EXPECT_TRUE(r.falhaValidade.endsWith(u"]"_s));
    // The order part goes on: the next item's movement runs in the same transaction.
    AtualizaEstoqueProduto(f.db(), {.PCOD_EMP = 1,
                                    .PCOD_FIL = 2,
                                    .PCOD_PROD = 11,
                                    .PUNID = u"UN"_s,
                                    .PTIPO_MOVTO = u"S"_s,
                                    .PQTD_MOVTO = 1,
                                    .PHISTORICO = u"h"_s,
                                    .PUSUARIO = u"ANA"_s,
                                    .PTIPO_BAIXA = u"0"_s});
    tx.commit();
    falha.encerra();
    // Both movements count, 20 - 2 = 18 and 20 - 1 = 19, while the lot stays at 3 because its
    // update failed.
    EXPECT_DOUBLE_EQ(f.estoque(10), 18);
    EXPECT_DOUBLE_EQ(f.estoque(11), 19);
    EXPECT_EQ(f.saldosLotes(10), QList<double>{3});
}

// The counterpart of the lot failure: without its movement the exit has no record, so the error is
// thrown and the caller's part cannot go on.
TEST(ProntaEntrega, AFailedStockMovementFailsThePartNamingTheProductAndTouchesNoLot)
{
    ProntaEntregaDb f;
    f.lote(1, 10, 3, QDate(2027, 1, 10));
    tarvo::testing::FalhaAoGravar falha(f.db(), u"CE_MOVIMENTO_ESTOQUE"_s, u"disco cheio"_s);
    try {
        AtualizaEstoqueProduto(f.db(), {.PCOD_EMP = 1,
                                        .PCOD_FIL = 2,
                                        .PCOD_PROD = 10,
                                        .PUNID = u"UN"_s,
                                        .PTIPO_MOVTO = u"S"_s,
                                        .PQTD_MOVTO = 2,
                                        .PHISTORICO = u"h"_s,
                                        .PUSUARIO = u"ANA"_s,
                                        .PTIPO_BAIXA = u"0"_s});
        FAIL() << "the movement should have failed";
    } catch (const Error &e) {
        // The opening is compared character by character, with the product code followed by a bare
        // carriage return. A change to that wording has to be made here too.
        EXPECT_TRUE(e.message().startsWith(
            u"Erro ao atualizar a quantidade em estoque do produto ! 10\r Msg.Origianl : "_s))
            << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(u"disco cheio"_s));
    }
    falha.encerra();
    // Neither balance moved: a lot reduced without its movement would show here as 1 instead of 3.
    EXPECT_DOUBLE_EQ(f.estoque(10), 20);
    EXPECT_EQ(f.saldosLotes(10), QList<double>{3});
}

TEST(ProntaEntrega, TextsThatDoNotFitAreRefusedNamingTheColumnWithNothingWritten)
{
    ProntaEntregaDb f;
    // A series of four characters is refused with an Error instead of being cut to fit. The type
    // of five characters below gets the same treatment, and there the message must name the
    // column.
    EXPECT_THROW(SP_ERP_INC_NF_LANC(f.db(), {.PCOD_EMP = 1, .PCOD_DIV = 2, .PNF = 1,
                                             .PSERIE = u"1234"_s}),
                 Error);
    try {
        SP_ERP_INCCR_TITULO(f.db(), {.PCOD_EMP = 1, .PTITULO = 1, .PTIPO = u"NOTA1"_s});
        FAIL() << "refused";
    } catch (const Error &e) {
        EXPECT_TRUE(e.message().contains(u"TIPO"_s)) << e.message().toStdString();
    }
    EXPECT_EQ(f.db().scalar(u"SELECT COUNT(*) FROM NF_LANC"_s).toInt(), 0);
    EXPECT_EQ(f.db().scalar(u"SELECT COUNT(*) FROM CR_TITULO"_s).toInt(), 0);
}

// Two workstations posting van orders of the same product at once: each takes from the lots
// what the other left, none takes a balance the other already took.
TEST(ProntaEntrega, TwoWorkstationsTakingFromTheSameLotsLoseNoBalance)
{
    // The test needs two connections writing at the same moment and waiting on each other's rows,
    // so it runs on PostgreSQL only.
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    ProntaEntregaDb f;
    f.lote(1, 10, 3, QDate(2027, 1, 10));
    f.lote(2, 10, 5, QDate(2027, 3, 10));
    f.lote(3, 10, 100, QDate(2027, 5, 10));
    constexpr int porEstacao = 10;
    // Each workstation must use the Database handed to it, not f.db(), or the two would not
    // compete as separate connections. Every exit commits on its own, which releases its row locks
    // and lets the other side in between.
    tarvo::testing::onTwoWorkstations(f.t, u"van"_s, [&](int, db::Database &db) {
        for (int i = 0; i < porEstacao; ++i) {
            db::Transaction tx(db);
            BaixaSaldoValidade(db, 1, 10, 4);
            tx.commit();
        }
    });
    // Two stations x 10 exits x 4 units take 80 of the 108 available: 3 and 5 empty the first lots
    // and 72 come from the third, leaving 28. An exit that overwrote the other's balance would
    // leave more.
    EXPECT_EQ(f.saldosLotes(10), (QList<double>{0, 0, 28}));
}

} // namespace
