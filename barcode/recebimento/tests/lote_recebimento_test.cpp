/*
 * Checks how receiving lots are created: the numbering within a day, the receipts and order flags
 * written along with a lot, the refusals, and the searches for lots and for orders still free.
 * lote() builds the request that GravaLoteRecebimento and RecusaAvancoLote take, and
 * pedidosDosCasos() adds orders at the edges of the search rules. A result keeps a broken rule in
 * recusa apart from a failed write in falha. FLAG_CODEBAR ties lots and orders together: creating
 * a lot sets it, and PedidosCompraParaLote then leaves the order out. The last case examines the
 * statements and not just the rows.
 */
#include "barcode/lote_recebimento.h"

#include "recebimento_fixture.h"

#include "framework/core/errors.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/transaction.h"
#include "framework/testing/failing_table.h"
#include "framework/testing/large_tables.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/two_workstations.h"

#include <gtest/gtest.h>

#include <atomic>

using namespace tarvo;
using namespace tarvo::barcode;
using namespace Qt::StringLiterals;
using tarvo::testing::RecebimentoFixture;

namespace {

// Defaults to branch 1 and supplier 9. An empty composicao is valid and gives a lot without
// receipts.
GravacaoLote lote(int empresa, QList<DocumentoLote> composicao = {})
{
    GravacaoLote g;
    g.empresa = empresa;
    g.filial = 1;
    g.fornecedor = 9;
    g.composicao = std::move(composicao);
    g.usuarioNome = u"ANA RECEBEDORA"_s;
    return g;
}

// Beside the fixture's orders 501 and 502 of supplier 9: 503 at the period's last second, of a
// line of a text that is no product code, one of a product only another company has, and one
// of 1306; 504 just after the period; 505 of no lines; 506 of another supplier; 507 of another
// company; 508 already in a lot.
void pedidosDosCasos(db::Database &db)
{
    // The weight of 9 would show up if the company were ignored: the line of 5 in order 503 would
    // add 45 to its expected 4.5.
    db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, PESO_BRUTO) VALUES"
            " (2, 2000, 'OUTRA EMPRESA', 'UN', 9)"_s);
    const struct {
        int empresa, pedido, fornecedor;
        const char *data;
        int flag;
    } pedidos[] = {{1, 503, 9, "2014-06-11 23:59:59", 0}, {1, 504, 9, "2014-06-12 00:00:00", 0},
                   {1, 505, 9, "2014-06-05 00:00:00", 0}, {1, 506, 8, "2014-06-10 00:00:00", 0},
                   {2, 507, 9, "2014-06-10 00:00:00", 0}, {1, 508, 9, "2014-06-10 00:00:00", 1}};
    for (const auto &p : pedidos)
        db.exec(u"INSERT INTO CC_PEDIDO (COD_EMP, COD_PED, DATA, COD_FORN, COD_DIV, SITUACAO,"
                " FLAG_CODEBAR) VALUES (?, ?, ?, ?, 1, 'P', ?)"_s,
                {p.empresa, p.pedido,
                 QDateTime::fromString(QString::fromLatin1(p.data), u"yyyy-MM-dd HH:mm:ss"_s),
                 p.fornecedor, p.flag});
    // The product code of an order line is text, which is what lets a line hold 'ABC'.
    db.exec(u"INSERT INTO CC_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD) VALUES"
            " (1, 503, 1, 'ABC', 3), (1, 503, 2, '2000', 5), (1, 503, 3, '1306', 3),"
            " (1, 504, 1, '1400', 2), (1, 506, 1, '1306', 1), (2, 507, 1, '1306', 1),"
            " (1, 508, 1, '1306', 1)"_s);
}

} // namespace

// The number runs over all companies: company 2 takes 001, so the first lot of company 1 on that
// day is 002.
TEST(LoteRecebimento, TheDaysLotsAreNumberedOverEveryCompany)
{
    RecebimentoFixture f;
    const ResultadoLote primeiro = GravaLoteRecebimento(f.db, lote(2));
    ASSERT_TRUE(primeiro.ok()) << primeiro.falha.toStdString() << primeiro.recusa.toStdString();
    EXPECT_EQ(primeiro.codLote, u"140611001"_s);
    const ResultadoLote segundo = GravaLoteRecebimento(f.db, lote(1));
    EXPECT_EQ(segundo.codLote, u"140611002"_s);
    EXPECT_EQ(f.db.scalar(u"SELECT SITUACAO FROM LG_CODEBAR_LOTE WHERE COD_LOTE = '140611002'"_s)
                  .toString(),
              u"A"_s);
    // conta() hands back the value the query selects, so this reads SEQ itself and not a number of
    // rows.
    EXPECT_EQ(f.conta(u"SELECT SEQ FROM LG_CODEBAR_LOTE WHERE COD_EMP = 1"_s), 2);
}

// The code has three digits for the number: 999 still fits as 140611999 and 1000 doesn't.
// CodigoLoteRecebimento throws, while GravaLoteRecebimento reports the limit in recusa and writes
// nothing.
TEST(LoteRecebimento, TheThousandthLotOfADayIsRefused)
{
    RecebimentoFixture f;
    EXPECT_EQ(CodigoLoteRecebimento(QDate(2014, 6, 11), 999), u"140611999"_s);
    EXPECT_THROW(CodigoLoteRecebimento(QDate(2014, 6, 11), 1000), Error);
    // One lot numbered 999 is enough to reach the limit, so the next number follows the highest
    // one in use and not the count of lots.
    f.db.exec(u"INSERT INTO LG_CODEBAR_LOTE (COD_EMP, COD_DIV, COD_LOTE, DATA, SEQ) VALUES"
              " (1, 1, '140611999', '2014-06-11', 999)"_s);
    const ResultadoLote r = GravaLoteRecebimento(f.db, lote(1));
    EXPECT_TRUE(r.codLote.isEmpty());
    EXPECT_EQ(r.recusa, u"Limite de 999 lotes ZodeZev por dia atingido. Não é possível criar o lote!"_s);
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM LG_CODEBAR_LOTE"_s), 1);
}

TEST(LoteRecebimento, ReceiptsAndOrderFlagsAreWrittenWithTheLot)
{
    RecebimentoFixture f;
    // In each document the first value is the purchase order, the third the invoice, the fourth
    // the series and the last COND_NF. Order 501 comes twice with different invoices, which one
    // lot may do, and the third document has order 0, a receipt without a purchase order.
    const ResultadoLote r = GravaLoteRecebimento(
        f.db, lote(1, {{501, 9, 1234, u"1"_s, u"LF-7"_s, u"N"_s},
                       {501, 9, 1235, u"1"_s, {}, u"C"_s},
                       {0, 9, 77, u"2"_s, {}, u"N"_s}}));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM LG_CODEBAR_RECEBIMENTO WHERE COD_LOTE = '140611001'"_s), 3);
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM LG_CODEBAR_RECEBIMENTO WHERE PED_COMPRA = 501"
                      " AND COND_NF = 'C' AND NF = 1235"_s),
              1);
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM LG_CODEBAR_RECEBIMENTO WHERE PED_COMPRA = 0 AND NF = 77"_s), 1);
    EXPECT_EQ(f.conta(u"SELECT FLAG_CODEBAR FROM CC_PEDIDO WHERE COD_PED = 501"_s), 1);
    // An order that was never taken has a null flag and not 0, so a query for free orders has to
    // accept null; 502 is offered below with it.
    EXPECT_TRUE(f.db.scalar(u"SELECT FLAG_CODEBAR FROM CC_PEDIDO WHERE COD_PED = 502"_s).isNull());

    // A taken order is no longer offered, and composing it again is refused by name.
    const db::RowSet livres = PedidosCompraParaLote(f.db, 1, 9, std::nullopt, QDate(2014, 6, 4),
                                                    QDate(2014, 6, 11), {});
    ASSERT_EQ(livres.size(), 1);
    EXPECT_EQ(livres.value(0, u"COD_PED"_s).toInt(), 502);
    const ResultadoLote outra = GravaLoteRecebimento(f.db, lote(1, {{501, 9, 99, u"1"_s, {}, u"N"_s}}));
    EXPECT_EQ(outra.recusa, u"O pedido de compra 501 já está vinculado a outro lote ZodeZev!"_s);
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM LG_CODEBAR_LOTE"_s), 1);
}

// The lot already has its number when the receipt fails. loteTentado keeps that number for the
// message while codLote stays empty, and the lot, the receipts and the order flag are undone
// together.
TEST(LoteRecebimento, AFailedReceiptLeavesNoLotReceiptOrFlag)
{
    RecebimentoFixture f;
    tarvo::testing::FalhaAoGravar falha(f.db, u"LG_CODEBAR_RECEBIMENTO"_s, u"disco cheio"_s);
    const ResultadoLote r = GravaLoteRecebimento(f.db, lote(1, {{501, 9, 1234, u"1"_s, {}, u"N"_s}}));
    EXPECT_TRUE(r.codLote.isEmpty());
    EXPECT_TRUE(r.falha.startsWith(u"Erro na gravação de recebimento. Msg Org: "_s)) << r.falha.toStdString();
    EXPECT_EQ(r.loteTentado, u"140611001"_s);
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM LG_CODEBAR_LOTE"_s), 0);
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM LG_CODEBAR_RECEBIMENTO"_s), 0);
    EXPECT_TRUE(f.db.scalar(u"SELECT FLAG_CODEBAR FROM CC_PEDIDO WHERE COD_PED = 501"_s).isNull());
}

// RecusaAvancoLote returns the first broken rule, or an empty text when none is. The order is
// supplier, purchase order, invoice: the first request lacks all three and gets only the
// supplier's message.
TEST(LoteRecebimento, TheBranchRulesOfGoingOn)
{
    RecebimentoFixture f;
    f.db.exec(u"UPDATE LG_CODEBAR_PARAM SET OBG_VINC_FORN_LOTECB = 'S', EXIGE_PED_COMPRA = 'S',"
              " OBRIGA_NF_SERIE_CONFERENCIA = 'S' WHERE COD_EMP = 1"_s);
    GravacaoLote semFornecedor = lote(1);
    semFornecedor.fornecedor.reset();
    EXPECT_EQ(RecusaAvancoLote(f.db, semFornecedor), u"Obrigatório informar o Fornecedor!"_s);
    EXPECT_EQ(RecusaAvancoLote(f.db, lote(1)),
              u"É necessário vinculo de pedido de compra para prosseguir!"_s);
    // An invoice number of 0 counts as not informed.
    EXPECT_EQ(RecusaAvancoLote(f.db, lote(1, {{501, 9, 0, u"1"_s, {}, u"N"_s}})),
              u"É necessário informar o número da nota fiscal e série!"_s);
    EXPECT_EQ(RecusaAvancoLote(f.db, lote(1, {{501, 9, 12, u"1"_s, {}, u"N"_s}})), QString());
    f.db.exec(u"UPDATE LG_CODEBAR_PARAM SET EXIGE_PED_COMPRA = 'N' WHERE COD_EMP = 1"_s);
    // Once the order is optional, an empty composition falls through to the invoice rule, so
    // having no document at all breaks that rule too.
    EXPECT_EQ(RecusaAvancoLote(f.db, lote(1)), u"É necessário informar o número da nota fiscal e série!"_s);
}

// The four-character series isn't cut to fit: the save ends in falha with the column's name, and
// no lot stays behind.
TEST(LoteRecebimento, ASeriesLongerThanItsColumnIsRefusedByName)
{
    RecebimentoFixture f;
    const ResultadoLote r = GravaLoteRecebimento(f.db, lote(1, {{501, 9, 1, u"1234"_s, {}, u"N"_s}}));
    EXPECT_TRUE(r.falha.contains(u"SERIE"_s)) << r.falha.toStdString();
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM LG_CODEBAR_LOTE"_s), 0);
}

TEST(LoteRecebimento, TwoDesksComposingOneOrderGiveItToOneLot)
{
    if (!tarvo::testing::TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    RecebimentoFixture f;
    ResultadoLote r[2];
    tarvo::testing::onTwoWorkstations(f.t, u"lote"_s, [&](int estacao, db::Database &db) {
        // Both connections get the same fixed moment, so the two saves compete within the same
        // day.
        db.setFixedClock(QDateTime(QDate(2014, 6, 11), QTime(9, 30)));
        // Invoices 100 and 101 tell the desks apart, so the two requests differ in nothing but
        // that number.
        r[estacao] = GravaLoteRecebimento(db, lote(1, {{501, 9, 100 + estacao, u"1"_s, {}, u"N"_s}}));
    });
    // If both had succeeded, ganhou would be 0 and the other desk's empty recusa would fail the
    // check below; if neither had, the assertion stops the test.
    const int ganhou = r[0].ok() ? 0 : 1;
    ASSERT_TRUE(r[ganhou].ok());
    EXPECT_EQ(r[1 - ganhou].recusa, u"O pedido de compra 501 já está vinculado a outro lote ZodeZev!"_s);
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM LG_CODEBAR_LOTE"_s), 1);
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM LG_CODEBAR_RECEBIMENTO WHERE PED_COMPRA = 501"_s), 1);
}

TEST(PesquisaLoteCodeBar, ByCodeDayAndWhoIsLooking)
{
    RecebimentoFixture f;
    // Each row has a trait to tell it by: 140611001 is finished (F), 140611002 has a null state,
    // 140611003 belongs to company 2 and 140612001 lies one day after the period searched at the
    // end.
    f.db.exec(u"INSERT INTO LG_CODEBAR_LOTE (COD_EMP, COD_DIV, COD_LOTE, DATA, SEQ, SITUACAO) VALUES"
              " (1, 1, '130611001', '2013-06-11', 1, 'A'), (1, 1, '140611001', '2014-06-11', 1, 'F'),"
              " (1, 1, '140611002', '2014-06-11', 2, NULL), (1, 1, '140506112', '2014-05-06', 112, 'A'),"
              " (1, 1, '140612001', '2014-06-12', 1, 'C'), (2, 1, '140611003', '2014-06-11', 3, 'A')"_s);
    const auto codigos = [](const db::RowSet &r) {
        QStringList c;
        for (qsizetype i = 0; i < r.size(); ++i)
            c << r.value(i, u"COD_LOTE"_s).toString();
        return c;
    };
    PesquisaLote p;
    p.texto = u"0611"_s;
    // 140506112 holds the digits too, across its day and number.
    EXPECT_EQ(codigos(PesquisaLotesCodeBar(f.db, 1, p)),
              (QStringList{u"140611002"_s, u"140506112"_s, u"130611001"_s}));
    // This lets the finished lot 140611001 into the result. The lot with a null state appears with
    // or without it.
    p.paraEtiquetas = true;
    EXPECT_EQ(codigos(PesquisaLotesCodeBar(f.db, 1, p)),
              (QStringList{u"140611002"_s, u"140611001"_s, u"140506112"_s, u"130611001"_s}));
    // Without semelhanca the text has to be the whole code, so 0611 alone finds nothing.
    p.semelhanca = false;
    EXPECT_TRUE(PesquisaLotesCodeBar(f.db, 1, p).rows.isEmpty());
    // The text is still 0611 and similarity is still off, yet lots are found, so neither plays a
    // part in a search by date. Both end days belong to the period.
    p.por = PesquisaLotePor::Data;
    p.de = QDate(2014, 5, 6);
    p.ate = QDate(2014, 6, 11);
    EXPECT_EQ(codigos(PesquisaLotesCodeBar(f.db, 1, p)),
              (QStringList{u"140611002"_s, u"140611001"_s, u"140506112"_s}));
}

// Only branch 2 of company 1 has S. Branch 1 of the same company and branch 2 of company 2 must
// not pick it up, so both parts of the key matter.
TEST(PesquisaLoteCodeBar, StorageUnitsAreTheBranchsOwnChoice)
{
    RecebimentoFixture f;
    f.db.exec(u"INSERT INTO LG_CODEBAR_PARAM (COD_EMP, COD_DIV, GERA_UA) VALUES (1, 2, 'S')"_s);
    EXPECT_FALSE(GeraUaFilial(f.db, 1, 1)); // null counts as 'N'
    EXPECT_TRUE(GeraUaFilial(f.db, 1, 2));
    EXPECT_FALSE(GeraUaFilial(f.db, 2, 2)); // no row
}

// The orders offered to a lot with their count of lines and gross weight: the period through
// its whole last day, the order typed, the composed ones left out; a line counts whatever its
// product, and weighs only with a product of the company.
TEST(LoteRecebimento, TheOrdersOfferedCountTheirLinesAndWeighThem)
{
    RecebimentoFixture f;
    pedidosDosCasos(f.db);
    struct Pedido {
        int numero, itens;
        double peso;
    };
    // Weight is quantity times the product's gross weight: 503 has 3 of 1306 at 1.5, which gives
    // 4.5, and 504 has 2 of 1400 at 2.25, also 4.5. The other two lines of 503 raise the count to
    // 3 but add no weight. Order 505 has no lines and must still be offered, with 0 and 0.
    const struct {
        const char *caso;
        std::optional<int> pedido;
        QList<int> compostos;
        QList<Pedido> esperados;
    } casos[] = {
        {"the period", {}, {}, {{501, 2, 24}, {502, 1, 1.5}, {503, 3, 4.5}, {505, 0, 0}}},
        {"the period less the composed", {}, {501, 505}, {{502, 1, 1.5}, {503, 3, 4.5}}},
        {"an order typed outside the period", 504, {}, {{504, 1, 4.5}}},
        {"an order typed of another supplier", 506, {}, {}},
        {"an order typed already in a lot", 508, {}, {}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        const db::RowSet r = PedidosCompraParaLote(f.db, 1, 9, c.pedido, QDate(2014, 6, 4),
                                                   QDate(2014, 6, 11), c.compostos);
        // The comparison includes the order of the columns, so moving one fails here even when the
        // values are right.
        EXPECT_EQ(r.columns, (QStringList{u"COD_PED"_s, u"QTD_ITENS"_s, u"PESO_BRUTO"_s,
                                          u"DATA"_s, u"PREV_ENTREGA"_s, u"OBS"_s}));
        // The loop indexes the expected list by the rows found, so a different size has to stop
        // the test first.
        ASSERT_EQ(r.size(), c.esperados.size());
        for (qsizetype i = 0; i < r.size(); ++i) {
            EXPECT_EQ(r.value(i, u"COD_PED"_s).toInt(), c.esperados[i].numero);
            EXPECT_EQ(r.value(i, u"QTD_ITENS"_s).toInt(), c.esperados[i].itens);
            EXPECT_DOUBLE_EQ(r.value(i, u"PESO_BRUTO"_s).toDouble(), c.esperados[i].peso);
        }
    }
}

// Under the statement-plan guard, with another company's rows and 300 more orders of the
// supplier in the period: the orders are read by the supplier or their number, their lines
// and products by their keys, never the company's rows whole or once per order, also on a
// database never analysed.
TEST(LoteRecebimento, TheOrdersOfferedAreReadByKey)
{
    RecebimentoFixture f;
    tarvo::testing::FillAnotherCompany(f.db);
    {
        // One transaction holds the 600 inserts. They run before a recorder is attached, so they
        // aren't among the statements examined.
        db::Transaction tx(f.db);
        for (int numero = 1001; numero <= 1300; ++numero) {
            f.db.exec(u"INSERT INTO CC_PEDIDO (COD_EMP, COD_PED, DATA, COD_FORN, COD_DIV,"
                      " SITUACAO) VALUES (1, ?, '2014-06-08 00:00:00', 9, 1, 'P')"_s,
                      {numero});
            f.db.exec(u"INSERT INTO CC_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD) VALUES"
                      " (1, ?, 1, '1306', 2)"_s,
                      {numero});
        }
        tx.commit();
    }
    for (const std::optional<int> pedido : {std::optional<int>(), std::optional<int>(1200)}) {
        SCOPED_TRACE(pedido ? "an order typed" : "the period");
        // A new recorder for each pass keeps the statements of the two searches apart.
        db::StatementRecorder gravador;
        f.db.setStatementRecorder(&gravador);
        const db::RowSet r = PedidosCompraParaLote(f.db, 1, 9, pedido, QDate(2014, 6, 4),
                                                   QDate(2014, 6, 11), {});
        // Detached before the checks, so that db keeps no pointer to a recorder that ends with
        // this pass and queries made by the checks aren't recorded.
        f.db.setStatementRecorder(nullptr);
        // The 302 are the 300 orders added above, dated 8 June, plus 501 and 502; the typed number
        // 1200 matches one.
        EXPECT_EQ(r.size(), pedido ? 1 : 302);
        // The same statements go through three checks, and each scan found is added as a failure
        // of its own, so a single run lists them all. The test passes only when all three lists
        // are empty.
        for (const auto &scans : {tarvo::testing::ScansOfBigTables(f.db, gravador.statements()),
                                  tarvo::testing::ScansPerRowWhenFresh(f.db, gravador.statements()),
                                  tarvo::testing::ScansWhenFresh(f.db, gravador.statements())})
            for (const tarvo::testing::PlanScan &s : scans)
                ADD_FAILURE() << "reads " << s.table.toStdString() << " whole ("
                              << s.planLine.toStdString() << ")\n  "
                              << tarvo::testing::OneLine(s.sql, 4000).toStdString();
    }
}
