/*
 * Checks the reading rules as pure functions, then the open and invoiced load conferences against
 * a database that each test builds through its own ExpedicaoFixture. The conference calls answer
 * with a text, empty on success and the refusal otherwise, so tests compare that text and then
 * read the tables back to see what was or was not written. Open-load tests work on batch 77 and
 * order 9001, invoiced ones on batch 78 and order 9002. The later tests cover rollback, rights,
 * two desks at once and query plans.
 */
#include "barcode/expedicao/conferencia_carregamento.h"
#include "barcode/expedicao/leitura_carga.h"

#include "expedicao_fixture.h"
#include "framework/db/statement_recorder.h"
#include "framework/testing/failing_table.h"
#include "framework/testing/large_tables.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/two_workstations.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::barcode;
using namespace Qt::StringLiterals;
using tarvo::testing::ExpedicaoFixture;
using tarvo::testing::kEtiqueta1306;

namespace {

// The expected `linha` values are indexes into this list. The second product has no package code,
// so the readers also run over a blank one.
const QList<ProdutoLeituraCarga> kProdutos{{u"1306"_s, u"7891234567895"_s, u"17891234567892"_s},
                                           {u"1400"_s, u"7891234567802"_s, QString()}};

// The name is what finishing a load is expected to leave in USR_FIN_CAR.
const ConferenteCarga kAna{1, 5, u"ANA"_s};

// Builds a reading of order 9001. The raw text is a bar code of product 1306 even when `prod` is
// 1400; item, product and quantity are set separately from it. Label fields keep their defaults
// unless the test sets them.
LeituraCargaAberta leitura(int item, const QString &prod, double qtd, bool pacote = false)
{
    LeituraCargaAberta l;
    l.pedido = 9001;
    l.item = item;
    l.codProd = prod;
    l.quantidade = qtd;
    l.pacote = pacote;
    l.leitura = pacote ? u"17891234567892"_s : u"7891234567895"_s;
    return l;
}

} // namespace

TEST(LeituraCarga, TheOpenAndInvoicedReadersTellTheKindsApart)
{
    // `linha` is -1 and `peso` 0 where nothing matches. "2999999015007" has the shape of a weight
    // label, but no listed product has the code 999999, so it ends as Nenhuma.
    const struct {
        const char *leitura;
        bool faturada;
        TipoLeituraCarga tipo;
        int linha;
        double peso;
    } casos[] = {
        {"7891234567895", false, TipoLeituraCarga::Produto, 0, 0},
        {"17891234567892", false, TipoLeituraCarga::Embalagem, 0, 0},
        // "2" + product 001306 + 01,500 kg + check digit: 13 characters, the weight taken.
        {"2001306015007", false, TipoLeituraCarga::Peso, 0, 1.5},
        {"200140002250", false, TipoLeituraCarga::Peso, 1, 2.25},
        // 14 characters match nothing.
        {"20013060150071", false, TipoLeituraCarga::Nenhuma, -1, 0},
        {"000000001400", false, TipoLeituraCarga::CodigoInterno, 1, 0},
        {"2999999015007", false, TipoLeituraCarga::Nenhuma, -1, 0},
        {"", false, TipoLeituraCarga::Nenhuma, -1, 0},
        // The invoiced load names the product by characters 2–5 and ignores the weight.
        {"2130600150071", true, TipoLeituraCarga::Peso, 0, 0},
        {"21306001500711", true, TipoLeituraCarga::Nenhuma, -1, 0},
        {"213060015007", true, TipoLeituraCarga::Peso, 0, 0},
        {"17891234567892", true, TipoLeituraCarga::Embalagem, 0, 0},
        {"7891234567802", true, TipoLeituraCarga::Produto, 1, 0},
    };
    for (const auto &c : casos) {
        const QString l = QString::fromLatin1(c.leitura);
        const LeituraCarga r = c.faturada ? ClassificaLeituraCargaFaturada(l, kProdutos)
                                          : ClassificaLeituraCargaAberta(l, kProdutos);
        // The reading is streamed into each assertion because all rows share these lines and a
        // failure would not show which one broke.
        EXPECT_EQ(r.tipo, c.tipo) << c.leitura;
        EXPECT_EQ(r.linha, c.linha) << c.leitura;
        EXPECT_DOUBLE_EQ(r.peso, c.peso) << c.leitura;
    }
}

TEST(LeituraCarga, PackagesStopAtTheQuantityOtherReadingsAtTheTolerance)
{
    // 6 + 6 lands exactly on the 12 asked and fits; 7 + 6 = 13 does not, although the 10%
    // tolerance would reach 13.2.
    EXPECT_TRUE(LeituraCabeNoItem(12, 6, 6, 10, true));
    EXPECT_FALSE(LeituraCabeNoItem(12, 7, 6, 10, true));
    // Without `exato` the limit is 13.2: 12 + 1.2 touches it and fits, 12 + 1.21 passes it.
    EXPECT_TRUE(LeituraCabeNoItem(12, 12, 1.2, 10, false));
    EXPECT_FALSE(LeituraCabeNoItem(12, 12, 1.21, 10, false));
    EXPECT_TRUE(ConferidoNaTolerancia(12, 10.8, 10));
    EXPECT_TRUE(ConferidoNaTolerancia(12, 13.2, 10));
    EXPECT_FALSE(ConferidoNaTolerancia(12, 10.79, 10));
    EXPECT_TRUE(CodigoEtiquetaValido(kEtiqueta1306));
    // Swapping the last digit for a letter keeps the length at 38, so it is the digit check that
    // refuses.
    EXPECT_FALSE(CodigoEtiquetaValido(kEtiqueta1306.left(37) + u"A"_s));
}

TEST(LeituraCarga, TheThreeGs1PartsInAnyOrderARepeatedOneRefused)
{
    PartesGs1Carga p;
    EXPECT_EQ(p.adiciona(u"10L123"_s), PartesGs1Carga::Resultado::Aceita);
    EXPECT_EQ(p.adiciona(u"00078912340000000017"_s), PartesGs1Carga::Resultado::Aceita);
    // A refused repeat leaves the two parts in place, so the next new part still completes the
    // reading.
    EXPECT_EQ(p.adiciona(u"10L123"_s), PartesGs1Carga::Resultado::Repetida);
    EXPECT_EQ(p.partes().size(), 2);
    EXPECT_EQ(p.adiciona(u"0178912345678950"_s), PartesGs1Carga::Resultado::Completa);
    // Parts are joined in the order they were read, not sorted by their content.
    EXPECT_EQ(p.leitura(), u"10L123|00078912340000000017|0178912345678950"_s);
}

TEST(ConferenciaCargaAberta, EachReadingIsABoxNumberedPerItemAndRaisesTheConferredQuantity)
{
    ExpedicaoFixture f;
    // One package of 6 and one unit give 7 on item 1 as boxes 1 and 2; item 2 starts its own
    // numbering at 1.
    EXPECT_EQ(GravaLeituraCargaAberta(f.db, kAna, leitura(1, u"1306"_s, 6, true)), QString());
    EXPECT_EQ(GravaLeituraCargaAberta(f.db, kAna, leitura(1, u"1306"_s, 1)), QString());
    EXPECT_EQ(GravaLeituraCargaAberta(f.db, kAna, leitura(2, u"1400"_s, 1)), QString());
    EXPECT_DOUBLE_EQ(f.conferido(9001, 1), 7);
    EXPECT_EQ(f.valor(u"SELECT MAX(NUM_CAIXA) FROM PV_PED_ITEM_VOLUMES WHERE ITEM = 1"_s).toInt(), 2);
    EXPECT_EQ(f.valor(u"SELECT NUM_CAIXA FROM PV_PED_ITEM_VOLUMES WHERE ITEM = 2"_s).toInt(), 1);
    EXPECT_EQ(f.valor(u"SELECT ROTINA FROM PV_PED_ITEM_VOLUMES WHERE ITEM = 2"_s).toString(),
              u"EXPEDICAO - CONF. CARREGAMENTO EM ABERTO"_s);
    // Item 1 stands at 7 of 12, so the order cannot be complete yet.
    EXPECT_EQ(f.valor(u"SELECT SP_PED_CPLT FROM PV_PEDIDO WHERE COD_PED = 9001"_s).toString(), u"N"_s);

    // A second package would pass the requested 12; a single unit may go to the tolerance.
    EXPECT_EQ(GravaLeituraCargaAberta(f.db, kAna, leitura(1, u"1306"_s, 6, true)),
              u"Quantidade lida superior a quantidade restante para conferência do item."_s);
    // The same 6 that was refused as a package is taken as loose quantity: 7 + 6 = 13, above the
    // 12 asked but within tolerance.
    EXPECT_EQ(GravaLeituraCargaAberta(f.db, kAna, leitura(1, u"1306"_s, 6)), QString());
    EXPECT_DOUBLE_EQ(f.conferido(9001, 1), 13);
    // Item 2 reaches 1 + 2 = 3 and the order turns complete with item 1 at 13, which shows that
    // SP_PED_CPLT follows the tolerance and not the exact quantity.
    EXPECT_EQ(GravaLeituraCargaAberta(f.db, kAna, leitura(2, u"1400"_s, 2)), QString());
    EXPECT_EQ(f.valor(u"SELECT SP_PED_CPLT FROM PV_PEDIDO WHERE COD_PED = 9001"_s).toString(), u"S"_s);

    // Green within the tolerance, but finishing asks for exact quantities.
    EXPECT_EQ(FinalizaCarregamento(f.db, kAna, 77, 5),
              u"Certifique-se de que as quantidades de todos os produtos dos lotes estão conferidos"
              " antes de finalizar o carregamento"_s);
    // Item 1 has 13 against 12, so it is cleared and read again at exactly 12 before finishing can
    // succeed.
    EXPECT_EQ(LimpaItemCargaAberta(f.db, kAna, 9001, u"1306"_s, false), QString());
    EXPECT_DOUBLE_EQ(f.conferido(9001, 1), 0);
    // COALESCE accepts a volume count cleared to null as well as one set to zero.
    EXPECT_EQ(f.valor(u"SELECT COALESCE(QTD_VOLUMES_IT, 0) FROM PV_PED_ITEM WHERE COD_PED = 9001"
                      " AND ITEM = 1"_s)
                  .toInt(),
              0);
    EXPECT_EQ(GravaLeituraCargaAberta(f.db, kAna, leitura(1, u"1306"_s, 12)), QString());
    EXPECT_EQ(FinalizaCarregamento(f.db, kAna, 77, 5), QString());
    EXPECT_EQ(f.valor(u"SELECT USR_FIN_CAR FROM VD_LOTE_CADPED WHERE COD_LOTE = 77"_s).toString(),
              u"ANA"_s);
    // Stamped once; a finished batch takes no more readings.
    EXPECT_EQ(FinalizaCarregamento(f.db, kAna, 77, 5), u"Carregamento do lote já finalizado."_s);
    EXPECT_EQ(GravaLeituraCargaAberta(f.db, kAna, leitura(2, u"1400"_s, 1)),
              u"Carregamento do lote já finalizado."_s);
    const std::optional<LoteCarga> lote = LeLoteCarga(f.db, 1, 77);
    // ASSERT rather than EXPECT, since the lines below dereference the optional.
    ASSERT_TRUE(lote);
    EXPECT_TRUE(lote->finalizado());
    EXPECT_EQ(lote->itinerario, u"ROTA NORTE"_s);
}

TEST(ConferenciaCargaAberta, ALabelBehindTheReadingMovesItsBalanceAndTheClearingGivesItBack)
{
    ExpedicaoFixture f;
    LeituraCargaAberta l = leitura(1, u"1306"_s, 2);
    l.etiqueta = kEtiqueta1306;
    // With the flag set, the reading draws on the label's balance: 5 - 2 leaves 3.
    l.controlaSaldoEtiqueta = true;
    EXPECT_EQ(GravaLeituraCargaAberta(f.db, kAna, l), QString());
    EXPECT_DOUBLE_EQ(f.saldoEtiqueta(), 3);
    EXPECT_EQ(f.valor(u"SELECT COD_ETIQUETA FROM PV_PED_ITEM_VOLUMES"_s).toString(), kEtiqueta1306);
    // 4 is more than the 3 left on the label, though the item itself has room (2 + 4 = 6 of 12).
    // The refusal must add no box and leave the balance alone.
    l.quantidade = 4;
    EXPECT_EQ(GravaLeituraCargaAberta(f.db, kAna, l),
              u"Qtd Lida/Informada maior que saldo atual da etiqueta ZodeZev!"_s);
    EXPECT_EQ(f.caixas(9001), 1);
    EXPECT_DOUBLE_EQ(f.saldoEtiqueta(), 3);
    EXPECT_EQ(LimpaItemCargaAberta(f.db, kAna, 9001, u"1306"_s, true), QString());
    EXPECT_DOUBLE_EQ(f.saldoEtiqueta(), 5);
    // The 2 units come back as a single 'E' movement, bringing the balance from 3 to 5.
    EXPECT_EQ(f.valor(u"SELECT COUNT(*) FROM LG_CODEBAR_ETIQUETA_MOVIM WHERE TIPO_MOVIM = 'E'"_s).toInt(), 1);
    // A second clearing has nothing left to give back.
    EXPECT_EQ(LimpaItemCargaAberta(f.db, kAna, 9001, u"1306"_s, true), QString());
    EXPECT_DOUBLE_EQ(f.saldoEtiqueta(), 5);
}

TEST(ConferenciaCargaAberta, AFailingLabelMoveLeavesBoxCompletenessAndBalanceAsTheyWere)
{
    ExpedicaoFixture f;
    // 'X' is neither of the values the conference writes ('S' or 'N'), so a completeness update
    // that survived the rollback would show.
    f.db.exec(u"UPDATE PV_PEDIDO SET SP_PED_CPLT = 'X' WHERE COD_PED = 9001"_s);
    LeituraCargaAberta l = leitura(1, u"1306"_s, 2);
    l.etiqueta = kEtiqueta1306;
    l.controlaSaldoEtiqueta = true;
    {
        // The braces end the simulated failure before the tables are read back. The database error
        // is expected as the returned text, not as an exception leaving the call.
        tarvo::testing::FalhaAoGravar falha(f.db, u"LG_CODEBAR_ETIQUETA_MOVIM"_s, u"disco cheio"_s);
        EXPECT_TRUE(GravaLeituraCargaAberta(f.db, kAna, l).contains(u"disco cheio"_s));
    }
    // Box, conferred quantity, completeness and label balance must all be as before: they stand or
    // fall in one transaction.
    EXPECT_EQ(f.caixas(9001), 0);
    EXPECT_DOUBLE_EQ(f.conferido(9001, 1), 0);
    EXPECT_EQ(f.valor(u"SELECT SP_PED_CPLT FROM PV_PEDIDO WHERE COD_PED = 9001"_s).toString(), u"X"_s);
    EXPECT_DOUBLE_EQ(f.saldoEtiqueta(), 5);
}

TEST(ConferenciaCargaAberta, TheLabelCheckReadsTheRecordOfTheCompany)
{
    ExpedicaoFixture f;
    const QString fechada = u"11000000123001000600013060005000240315"_s;
    const QString vazia = u"11000000123001000700013060005000240315"_s;
    const QString outra = u"21000000123001000500013060005000240315"_s;
    // Each record breaks one condition: the first is closed but has a balance, the second is open
    // with none, the third is sound but belongs to company 2. The expected text therefore points
    // to the rule that refused.
    f.db.exec(u"INSERT INTO LG_CODEBAR_ETIQUETA (COD_EMP, COD_DIV, COD_LOTE, ITEM, SEQ, COD_PROD,"
              " COD_ETIQUETA, QTD, SITUACAO) VALUES (1, 1, '000000123', 1, 6, 1306, ?, 5, 'C'),"
              " (1, 1, '000000123', 1, 7, 1306, ?, 0, 'A'), (2, 1, '000000123', 1, 5, 1306, ?, 5, 'A')"_s,
              {fechada, vazia, outra});
    // The 37-character code is refused for its shape, a different text from a well-formed code
    // that is not found. The empty label answers that it has no balance, not that 1 is more than
    // 0. With a balance of 5, asking 5 passes and 5.001 does not.
    const struct {
        QString codigo;
        QList<int> produtos;
        double qtd;
        QString recusa;
    } casos[] = {
        {kEtiqueta1306, {1306, 1400}, 5, QString()},
        {kEtiqueta1306.left(37), {1306}, 1, u"Etiqueta ZodeZev informada é inválida!"_s},
        {outra, {1306}, 1, u"Etiqueta ZodeZev não encontrada!"_s},
        {vazia, {1306}, 1, u"Etiqueta ZodeZev não possui saldo!"_s},
        {fechada, {1306}, 1, u"Etiqueta ZodeZev já finalizada ou cancelada!"_s},
        {kEtiqueta1306, {1400}, 1, u"Produto da etiqueta ZodeZev não está relacionado ao pedido!"_s},
        {kEtiqueta1306, {1306}, 5.001, u"Qtd Lida/Informada maior que saldo atual da etiqueta ZodeZev!"_s},
    };
    for (const auto &c : casos)
        EXPECT_EQ(RecusaEtiquetaCargaAberta(f.db, 1, c.codigo, c.produtos, c.qtd), c.recusa)
            << c.codigo.toStdString();
}

TEST(ConferenciaCargaAberta, WithoutTheRightNothingIsWritten)
{
    ExpedicaoFixture f;
    // Takes away the right that reading, clearing and finishing an open load share. The refusals
    // are only checked to be non-empty, so their wording may change freely.
    f.db.exec(u"DELETE FROM TUSUARIOS_MENU WHERE MENU = 4 AND ITEM = 5"_s);
    EXPECT_FALSE(GravaLeituraCargaAberta(f.db, kAna, leitura(1, u"1306"_s, 1)).isEmpty());
    EXPECT_FALSE(LimpaItemCargaAberta(f.db, kAna, 9001, u"1306"_s, false).isEmpty());
    EXPECT_FALSE(FinalizaCarregamento(f.db, kAna, 77, 5).isEmpty());
    EXPECT_EQ(f.caixas(9001), 0);
}

TEST(ConferenciaCargaAberta, TwoDesksReadingTheLabelsLastUnitsTakeItOnce)
{
    if (!tarvo::testing::TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    ExpedicaoFixture f;
    // Each workstation writes its own element, so the two runs share no result.
    QString r[2];
    tarvo::testing::onTwoWorkstations(f.t, u"conferencia"_s, [&](int estacao, db::Database &db) {
        // Each desk asks for the label's whole balance of 5. The item could take both readings (5
        // + 5 = 10 of 12), so only the label can turn the second one away.
        LeituraCargaAberta l = leitura(1, u"1306"_s, 5);
        l.etiqueta = kEtiqueta1306;
        l.controlaSaldoEtiqueta = true;
        r[estacao] = GravaLeituraCargaAberta(db, kAna, l);
    });
    // Exactly one call succeeds, whichever desk gets there first; both succeeding or both failing
    // breaks the test.
    EXPECT_NE(r[0].isEmpty(), r[1].isEmpty()) << r[0].toStdString() << " / " << r[1].toStdString();
    EXPECT_DOUBLE_EQ(f.saldoEtiqueta(), 0);
    EXPECT_EQ(f.caixas(9001), 1);
    EXPECT_DOUBLE_EQ(f.conferido(9001, 1), 5);
}

TEST(ConferenciaCargaAberta, AReadingGoesByKeysOverTwentyThousandProducts)
{
    ExpedicaoFixture f;
    // Adds 20,000 products, 2000 to 21999, clear of the fixture's 1306 and 1400.
    f.db.exec(u"WITH RECURSIVE N(I) AS (SELECT 2000 UNION ALL SELECT I + 1 FROM N WHERE I < 21999)"
              " INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO) SELECT 1, I, 'PRODUTO' FROM N"_s);
    // Adds 2,000 one-item orders, 20001 to 22000, away from 9001 and 9002. The product number is
    // cast because this table holds the code as text.
    f.db.exec(u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 2000)"
              " INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD) SELECT 1, 20000 + I, 1,"
              " CAST(2000 + I AS VARCHAR(25)), 1 FROM N"_s);
    f.db.exec(u"INSERT INTO PV_PED_ITEM_VOLUMES (COD_EMP, COD_PED, ITEM, NUM_CAIXA, PESO_CX)"
              " VALUES (1, 20001, 1, 1, 1)"_s);
    f.db.exec(u"INSERT INTO LG_CODEBAR_ETIQUETA_MOVIM (COD_EMP, ID_MOVIM, COD_ETIQUETA, COD_PED,"
              " COD_PROD, TIPO_MOVIM, ESTORNADO) VALUES (1, 1, 'X', 20001, 2001, 'S', 'N')"_s);
    LeituraCargaAberta l = leitura(1, u"1306"_s, 1);
    l.etiqueta = kEtiqueta1306;
    // Drawing on a label brings the balance and movement statements into the recording too.
    l.controlaSaldoEtiqueta = true;
    db::StatementRecorder gravador;
    // Attached only after the seeding, so the recording holds just the statements of one reading.
    // It is detached again before the plans are examined and before the local recorder goes out of
    // scope.
    f.db.setStatementRecorder(&gravador);
    // A refused reading would stop early and leave too few statements to judge, hence ASSERT.
    ASSERT_EQ(GravaLeituraCargaAberta(f.db, kAna, l), QString());
    f.db.setStatementRecorder(nullptr);
    const QStringList grandes =
        tarvo::testing::LargeTables() +
        QStringList{u"PV_PED_ITEM_VOLUMES"_s, u"LG_CODEBAR_ETIQUETA_MOVIM"_s};
    // One failure is reported for each whole-table read, with its plan line and statement, so a
    // missing index can be traced to its query.
    for (const tarvo::testing::PlanScan &s :
         tarvo::testing::ScansOfBigTables(f.db, gravador.statements(), grandes))
        ADD_FAILURE() << "reads " << s.table.toStdString() << " whole (" << s.planLine.toStdString()
                      << ")\n  " << s.sql.toStdString();
}

TEST(ConferenciaCargaFaturada, OnlyClosedBatchesAndTheirInvoicedOrders)
{
    ExpedicaoFixture f;
    // With the last argument true only an invoiced batch is found: 77 is still open, 78 qualifies,
    // and the same 78 asked for company 2 does not exist.
    EXPECT_FALSE(LeLoteCarga(f.db, 1, 77, true));
    EXPECT_TRUE(LeLoteCarga(f.db, 1, 78, true));
    EXPECT_FALSE(LeLoteCarga(f.db, 2, 78, true));
    const db::RowSet pedidos = PRC_ERP_CB_PEDLOTE(f.db, 1, 78);
    ASSERT_EQ(pedidos.size(), 1);
    EXPECT_EQ(pedidos.value(0, u"COD_PED"_s).toInt(), 9002);
    EXPECT_TRUE(PRC_ERP_CB_PEDLOTE(f.db, 1, 77).isEmpty());
    const db::RowSet itens = PRC_ERP_CB_ITEMPEDLOTE(f.db, 1, 78, 9002);
    ASSERT_EQ(itens.size(), 1);
    EXPECT_EQ(itens.value(0, u"PROCODBAR"_s).toString(), u"7891234567895"_s);
    // The order asks 6 and the package holds 6, hence one whole package and no remainder.
    EXPECT_EQ(itens.value(0, u"QTD_FORMATADA"_s).toString(), u"1 PE"_s);

    // 6.5 is accepted although 6 was asked, but then finishing refuses, as it wants the exact
    // quantity. Clearing the item and reading 6 lets it through.
    EXPECT_EQ(GravaLeituraCargaFaturada(f.db, kAna, {78, 9002, u"1306"_s, 6.5, u"17891234567892"_s}),
              QString());
    EXPECT_DOUBLE_EQ(f.conferido(9002, 1), 6.5);
    EXPECT_EQ(f.valor(u"SELECT ROTINA FROM PV_PED_ITEM_VOLUMES WHERE COD_PED = 9002"_s).toString(),
              u"EXPEDICAO - CONF. CARREGAMENTO APÓS FATURAMENTO"_s);
    EXPECT_EQ(FinalizaCarregamento(f.db, kAna, 78, 4).isEmpty(), false);
    EXPECT_EQ(LimpaItemCargaFaturada(f.db, kAna, 9002, u"1306"_s), QString());
    // Clearing removes the boxes themselves, not just the conferred total.
    EXPECT_EQ(f.caixas(9002), 0);
    EXPECT_EQ(GravaLeituraCargaFaturada(f.db, kAna, {78, 9002, u"1306"_s, 6, u"7891234567895"_s}),
              QString());
    EXPECT_EQ(FinalizaCarregamento(f.db, kAna, 78, 4), QString());
}

TEST(ConferenciaCargaAberta, TheOrderListOfABatchOrOfLooseOrders)
{
    ExpedicaoFixture f;
    // A batch given alone needs no dates; the cases below leave the batch out and search by date
    // range instead.
    db::RowSet lote = PRC_ERP_CB_CONF_CARREG_ABE(f.db, {.PCOD_EMP = 1, .PCOD_LOTE = 77});
    ASSERT_EQ(lote.size(), 1);
    EXPECT_EQ(lote.value(0, u"RAZAO_SOCIAL"_s).toString(), u"MERCADO BOM PRECO LTDA"_s);
    // PTIPO_DATA picks which date the range applies to: the same order answers to 12 March under 0
    // and to 13 March under 1. Equal start and end dates still match, so both ends are inclusive.
    // Itinerary 3 keeps the order, 9 filters it out, and nullopt does not filter.
    const struct {
        int tipoData;
        QDate ini, fim;
        std::optional<int> itinerario;
        int linhas;
    } casos[] = {
        {0, QDate(2024, 3, 12), QDate(2024, 3, 12), std::nullopt, 1},
        {1, QDate(2024, 3, 12), QDate(2024, 3, 12), std::nullopt, 0},
        {1, QDate(2024, 3, 13), QDate(2024, 3, 13), 3, 1},
        {1, QDate(2024, 3, 13), QDate(2024, 3, 13), 9, 0},
        // The invoiced order 9002 is not a loose open order.
        {0, QDate(2024, 3, 11), QDate(2024, 3, 11), std::nullopt, 0},
    };
    for (const auto &c : casos)
        EXPECT_EQ(PRC_ERP_CB_CONF_CARREG_ABE(f.db, {.PCOD_EMP = 1,
                                                    .PITINERARIO = c.itinerario,
                                                    .PTIPO_DATA = c.tipoData,
                                                    .PDT_INI = c.ini,
                                                    .PDT_FIM = c.fim})
                      .size(),
                  c.linhas)
            << c.tipoData << " " << c.ini.toString().toStdString();
    const db::RowSet itens = PRC_ERP_CB_ITEMPEDLOTE_ABE(f.db, 1, 9001);
    ASSERT_EQ(itens.size(), 2);
    // 12 units in packages of 6. Nothing has been read in this fixture, so the second item still
    // shows as not conferred.
    EXPECT_EQ(itens.value(0, u"QTD_FORMATADA"_s).toString(), u"2 PE"_s);
    EXPECT_EQ(itens.value(1, u"SITUACAO"_s).toString(), u"NÃO CONFERIDO"_s);
}
