/*
 * Runs the unloading check of a receiving lot against a test database: the team, the items to
 * weigh, the weighings, the closing of the lot and each item's document. Most tests start from one
 * lot with two receipts, build its items with MontaItensConferencia, and then read the tables
 * directly to see what was stored. Refusals by a business rule come back in recusa and database
 * errors in falha, and several tests make sure that neither leaves partial rows or sums. The tests
 * with two workstations run on PostgreSQL only, and the last one inspects the query plans of the
 * item build.
 */
#include "barcode/recebimento/conferencia_descarga.h"

#include "recebimento_fixture.h"

#include "framework/db/statement_recorder.h"
#include "framework/db/transaction.h"
#include "framework/testing/failing_table.h"
#include "framework/testing/large_tables.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/two_workstations.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::barcode;
using namespace Qt::StringLiterals;

namespace {

// Lot registered by Fixture and used by pesagem(). Tests that need a second lot add it under
// another code.
const QString kLote = u"140611001"_s;

// Gives the lot two receipts that differ in COND_NF: order 501 on document 1200 is 'N', order 502
// on document 1201 is 'C', a copy. Items are built from the first and not from the second, which
// the item counts below depend on.
struct Fixture : tarvo::testing::RecebimentoFixture {
    Fixture()
    {
        lote(kLote);
        db.exec(u"INSERT INTO LG_CODEBAR_RECEBIMENTO (COD_EMP, COD_DIV, COD_LOTE, PED_COMPRA, COD_FORN, NF, SERIE,"
                " COND_NF) VALUES (1, 1, ?, 501, 9, 1200, '1', 'N'), (1, 1, ?, 502, 9, 1201, '1', 'C')"_s,
                {kLote, kLote});
    }
    // Finds the item by its number alone, so it suits tests where a single lot has that item. A
    // NULL sum reads as 0 here; to tell the two apart, query the column itself. The column name is
    // joined into the SQL text because a bound value cannot name a column.
    double acum(const QString &col, int item = 1)
    {
        return db.scalar(u"SELECT "_s + col + u" FROM LG_CODEBAR_RECEB_ITEM WHERE ITEM = ?"_s, {item}).toDouble();
    }
    int pesos() { return conta(u"SELECT COUNT(*) FROM LG_CODEBAR_RECEB_ITEM_PESO"_s); }
    // Builds a weighing of item 1 with no tare or pallet. GravaPesoConferencia stores peso as
    // given, so it has to be net already, while GravaConferenciaPadrao takes the tare off itself.
    PesagemConferencia pesagem(double qtd, double peso)
    {
        PesagemConferencia p;
        p.empresa = 1;
        p.filial = 1;
        p.lote = kLote;
        p.item = 1;
        p.qtd = qtd;
        p.peso = peso;
        return p;
    }
};

} // namespace

TEST(EquipeRecebimento, TheFirstAdditionMakesTheTeamCodeLaterOnesReuseItAndAnEmptiedLotTakesANewOne)
{
    Fixture f;
    // Only the first two can join. DIEGO is inactive, and EVA is active but her FUNCAO is 'S',
    // where BRUNO has 'R' and CARLA 'A'. CARLA's FUNCIONARIO_EMP of 'N' is what adds "(EXTERNO)"
    // to her text.
    f.db.exec(u"INSERT INTO LG_FUNCIONARIO_SEPARACAO (COD_EMP, COD_FUNC, NOME, ATIVO, FUNCAO, FUNCIONARIO_EMP) VALUES"
              " (1, 1, 'BRUNO', 'S', 'R', 'S'), (1, 2, 'CARLA', 'S', 'A', 'N'), (1, 3, 'DIEGO', 'N', 'R', 'S'),"
              " (1, 4, 'EVA', 'S', 'S', 'S')"_s);
    // Queries again on each call, so it shows the effect of the additions and removals made in
    // between.
    const auto disponiveis = [&] {
        QStringList l;
        const db::RowSet r = FuncionariosDisponiveisEquipe(f.db, 1, 1, kLote);
        for (int i = 0; i < r.size(); ++i)
            l << TextoFuncionarioEquipe(r.value(i, u"COD_FUNC"_s).toInt(), r.value(i, u"NOME"_s).toString(),
                                        r.value(i, u"FUNCIONARIO_EMP"_s).toString());
        return l;
    };
    EXPECT_EQ(disponiveis(), (QStringList{u"1-BRUNO"_s, u"2-CARLA (EXTERNO)"_s}));
    // An empty selection returns 0 in place of a team code and writes no row.
    EXPECT_EQ(IncluiNaEquipe(f.db, 1, 1, kLote, {}, u"ANA"_s), 0);
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM LG_CODEBAR_EQUIPE_RECEB"_s), 0);

    const int primeira = IncluiNaEquipe(f.db, 1, 1, kLote, {1}, u"ANA"_s);
    EXPECT_EQ(primeira, 1);
    EXPECT_EQ(IncluiNaEquipe(f.db, 1, 1, kLote, {2}, u"ANA"_s), primeira);
    EXPECT_EQ(disponiveis(), QStringList{});
    EXPECT_EQ(EquipeDoLote(f.db, 1, 1, kLote).size(), 2);

    RetiraDaEquipe(f.db, 1, 1, kLote, 2);
    EXPECT_EQ(disponiveis(), QStringList{u"2-CARLA (EXTERNO)"_s});
    RetiraDaEquipe(f.db, 1, 1, kLote, 1);
    // The lot has no members left at this point, so there is no code to reuse. The new one must be
    // higher than the old, which keeps the emptied team's code from coming back.
    EXPECT_GT(IncluiNaEquipe(f.db, 1, 1, kLote, {1}, u"ANA"_s), primeira);
}

TEST(ConferenciaDescarga, ItemsAreBuiltOnceFromTheReceiptsNotCopiedAndTheStartStaysPut)
{
    Fixture f;
    EXPECT_EQ(MontaItensConferencia(f.db, 1, 1, kLote, u"ANA"_s), 2);
    // Reads without a lot filter, which works while the fixture's lot is the only one; the second
    // lot is added after the last such read.
    const QVariant inicio = f.db.scalar(u"SELECT DT_RECEB_INI FROM LG_CODEBAR_LOTE"_s);
    EXPECT_FALSE(inicio.isNull());
    const db::RowSet itens = ItensConferencia(f.db, 1, 1, kLote);
    ASSERT_EQ(itens.size(), 2);
    EXPECT_EQ(itens.value(0, u"COD_PROD"_s).toInt(), 1306);
    EXPECT_EQ(itens.value(1, u"COD_PROD"_s).toInt(), 1400);
    EXPECT_DOUBLE_EQ(itens.value(0, u"QTD_PED_COMP"_s).toDouble(), 10);
    // Moves the clock so that a second call that wrote the start again would leave a different
    // value. With the time unchanged the comparison could pass by accident.
    f.db.setFixedClock(QDateTime(QDate(2014, 6, 12), QTime(8, 0)));
    EXPECT_EQ(MontaItensConferencia(f.db, 1, 1, kLote, u"ANA"_s), 0);
    EXPECT_EQ(f.db.scalar(u"SELECT DT_RECEB_INI FROM LG_CODEBAR_LOTE"_s), inicio);

    // A lot whose receipts are all copies has nothing to weigh.
    f.lote(u"140611002"_s);
    f.db.exec(u"INSERT INTO LG_CODEBAR_RECEBIMENTO (COD_EMP, COD_DIV, COD_LOTE, PED_COMPRA, COD_FORN, NF, SERIE,"
              " COND_NF) VALUES (1, 1, '140611002', 501, 9, 1300, '1', 'C')"_s);
    EXPECT_EQ(MontaItensConferencia(f.db, 1, 1, u"140611002"_s, u"ANA"_s), 0);
    EXPECT_TRUE(ItensConferencia(f.db, 1, 1, u"140611002"_s).isEmpty());
}

TEST(ConferenciaDescarga, AWeighingAddsItsNetWeightAndTheSequenceStartsAgainAfterClearing)
{
    Fixture f;
    MontaItensConferencia(f.db, 1, 1, kLote, u"ANA"_s);
    // 12 kg pallet, no forklift, 1.5 kg general tare, 1013.5 typed.
    const double tara = TaraConferencia(12, 0, 1.5);
    // The tare is 12 + 0 + 1.5 = 13.5, so the net weight passed is 1013.5 - 13.5 = 1000. The 1.5
    // put in p.tara below is not subtracted again: the stored row still has 1000.
    PesagemConferencia p = f.pesagem(40, 1013.5 - tara);
    p.pallet = u"PBR"_s;
    p.tara = 1.5;
    ResultadoPesagem r = GravaPesoConferencia(f.db, p, u"ANA"_s);
    ASSERT_TRUE(r.ok()) << r.falha.toStdString() << r.recusa.toStdString();
    EXPECT_EQ(r.seqs, QList<int>{1});
    EXPECT_DOUBLE_EQ(f.db.scalar(u"SELECT PESO FROM LG_CODEBAR_RECEB_ITEM_PESO"_s).toDouble(), 1000);
    EXPECT_DOUBLE_EQ(f.acum(u"PESO_ACUM"_s), 1000);
    EXPECT_DOUBLE_EQ(f.acum(u"QTD_ACUM"_s), 40);
    // Nothing here gives a package, and the column must then be NULL, not an empty text.
    EXPECT_TRUE(f.db.scalar(u"SELECT EMBALAGEM FROM LG_CODEBAR_RECEB_ITEM_PESO"_s).isNull());
    EXPECT_EQ(GravaPesoConferencia(f.db, p, u"ANA"_s).seqs, QList<int>{2});

    EXPECT_EQ(LimpaItemConferencia(f.db, 1, 1, kLote, 1, u"ANA"_s), QString());
    EXPECT_EQ(f.pesos(), 0);
    // Clearing puts the sum back to NULL and not to 0, so this reads the column directly instead
    // of through acum().
    EXPECT_TRUE(f.db.scalar(u"SELECT QTD_ACUM FROM LG_CODEBAR_RECEB_ITEM WHERE ITEM = 1"_s).isNull());
    EXPECT_EQ(GravaPesoConferencia(f.db, p, u"ANA"_s).seqs, QList<int>{1});

    // Sets the flag straight in the table, so the refusal has to come from the stored state of the
    // item and not from anything remembered from earlier calls.
    f.db.exec(u"UPDATE LG_CODEBAR_RECEB_ITEM SET FINALIZA = 'S' WHERE ITEM = 1"_s);
    EXPECT_EQ(GravaPesoConferencia(f.db, p, u"ANA"_s).recusa,
              u"Item indicado como finalizado. Alteração não permitida!"_s);
}

TEST(ConferenciaDescarga, StorageUnitLabelsCarryTheWeightOnlyForStandardWeightProducts)
{
    Fixture f;
    // GERA_UA makes each weighing also create a storage unit label. The product flag set next is
    // given to 1400 alone, which is item 2, so the two items take different paths.
    f.db.exec(u"UPDATE LG_CODEBAR_PARAM SET GERA_UA = 'S' WHERE COD_EMP = 1"_s);
    f.db.exec(u"UPDATE CE_PRODUTOS SET FAT_OBRGMULTUNDSAUX = 'S' WHERE COD_PROD = 1400"_s);
    MontaItensConferencia(f.db, 1, 1, kLote, u"ANA"_s);
    // Item 1 is product 1306, without the flag: its label is stored with quantity and weight 0,
    // although 10 and 15 were weighed. Item 2 keeps its 4 and 9 on the label.
    ResultadoPesagem r = GravaPesoConferencia(f.db, f.pesagem(10, 15), u"ANA"_s);
    ASSERT_EQ(r.etiquetas.size(), 1) << r.falha.toStdString();
    PesagemConferencia cx = f.pesagem(4, 9);
    cx.item = 2;
    r = GravaPesoConferencia(f.db, cx, u"ANA"_s);
    ASSERT_EQ(r.etiquetas.size(), 1);
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM LG_CODEBAR_ETIQUETA WHERE TIPO_ETIQUETA = 'UA' AND ITEM = 1"
                      " AND QTD = 0 AND PESO = 0"_s),
              1);
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM LG_CODEBAR_ETIQUETA WHERE TIPO_ETIQUETA = 'UA' AND ITEM = 2"
                      " AND QTD = 4 AND PESO = 9"_s),
              1);

    // A failing storage-unit label leaves neither weighing nor accumulation.
    tarvo::testing::FalhaAoGravar falha(f.db, u"LG_CODEBAR_ETIQUETA"_s, u"disco cheio"_s);
    r = GravaPesoConferencia(f.db, f.pesagem(10, 15), u"ANA"_s);
    EXPECT_TRUE(r.falha.startsWith(u"Erro na gravação da U.A (cod 02) Msg.Original: "_s)) << r.falha.toStdString();
    EXPECT_TRUE(r.falha.contains(u"disco cheio"_s));
    // The two rows are the earlier weighings of items 1 and 2. Had the failed call kept its part,
    // there would be three rows and item 1 would stand at 20 instead of 10.
    EXPECT_EQ(f.pesos(), 2);
    EXPECT_DOUBLE_EQ(f.acum(u"QTD_ACUM"_s), 10);
}

TEST(ConferenciaDescarga, TheStandardConferenceWritesEveryRowAndTheSumsOrNothing)
{
    Fixture f;
    f.db.exec(u"UPDATE LG_CODEBAR_PARAM SET GERA_UA = 'S' WHERE COD_EMP = 1"_s);
    MontaItensConferencia(f.db, 1, 1, kLote, u"ANA"_s);
    // One earlier weighing of 1 unit and 2 kg, so that the batch has to continue an existing
    // sequence and add to existing sums.
    GravaPesoConferencia(f.db, f.pesagem(1, 2), u"ANA"_s);
    ConferenciaPadrao c;
    c.pesagem = f.pesagem(10, 125);
    c.pesagem.tara = 5;
    // The number of repetitions arrives as typed text. Empty, zero or negative, and not a whole
    // number each have their own message, and the last one quotes the text, decimal comma
    // included.
    const struct {
        QString vezes;
        QString recusa;
    } recusas[] = {
        {u""_s, u"Informe a quantidade de conferências!"_s},
        {u"0"_s, u"A quantidade de conferências deve ser maior que zero!"_s},
        {u"-1"_s, u"A quantidade de conferências deve ser maior que zero!"_s},
        {u"2,5"_s, u"'2,5' não é um valor inteiro válido."_s},
    };
    for (const auto &caso : recusas) {
        c.vezes = caso.vezes;
        EXPECT_EQ(GravaConferenciaPadrao(f.db, c, u"ANA"_s).recusa, caso.recusa) << caso.vezes.toStdString();
    }
    // Still just the weighing made before the loop: the four refusals wrote nothing.
    EXPECT_EQ(f.pesos(), 1);

    c.vezes = u"3"_s;
    {
        // SEQ 1 is taken, so the batch would write 2, 3 and 4, and the error strikes its second
        // row. By then the first row has gone in, which shows that it is rolled back too. The
        // inner block ends the forced error before the same batch is tried again.
        tarvo::testing::FalhaAoGravar falha(f.db, u"LG_CODEBAR_RECEB_ITEM_PESO"_s, u"disco cheio"_s,
                                            tarvo::testing::FalhaAoGravar::Insere, u"NEW.SEQ = 3"_s);
        EXPECT_FALSE(GravaConferenciaPadrao(f.db, c, u"ANA"_s).falha.isEmpty());
        EXPECT_EQ(f.pesos(), 1);
        EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM LG_CODEBAR_ETIQUETA"_s), 1);
        EXPECT_DOUBLE_EQ(f.acum(u"QTD_ACUM"_s), 1);
    }
    const ResultadoPesagem r = GravaConferenciaPadrao(f.db, c, u"ANA"_s);
    ASSERT_TRUE(r.ok()) << r.falha.toStdString();
    // The failed attempt used up no numbers: the batch starts at 2, right after the weighing that
    // was there before.
    EXPECT_EQ(r.seqs, (QList<int>{2, 3, 4}));
    EXPECT_EQ(r.etiquetas.size(), 3);
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM LG_CODEBAR_RECEB_ITEM_PESO WHERE QTD = 10 AND PESO = 120"_s), 3);
    // The sums include the earlier weighing: 1 + 3 × 10 = 31 units, and 2 + 3 × 120 = 362 kg, each
    // row being 125 less the tare of 5.
    EXPECT_DOUBLE_EQ(f.acum(u"QTD_ACUM"_s), 31);
    EXPECT_DOUBLE_EQ(f.acum(u"PESO_ACUM"_s), 362);
}

TEST(ConferenciaDescarga, FinishingTheLotWaitsForEveryItemAndClearingKeepsPrintedLabels)
{
    Fixture f;
    MontaItensConferencia(f.db, 1, 1, kLote, u"ANA"_s);
    GravaPesoConferencia(f.db, f.pesagem(10, 15), u"ANA"_s);
    // Item 2 is left neither finished nor cancelled, so the lot must be refused. The checks that
    // follow make sure item 1 was not closed on its own and the lot stays at 'A'.
    MarcaItemFinalizado(f.db, 1, 1, kLote, 1, true);
    ResultadoFinalizaLote r = FinalizaLoteConferencia(f.db, 1, 1, kLote);
    EXPECT_EQ(r.recusa, u"Necessário conferir todos itens do recebimento(finalizados e/ou cancelados)."_s);
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM LG_CODEBAR_RECEB_ITEM WHERE SITUACAO = 'F'"_s), 0);
    EXPECT_EQ(f.db.scalar(u"SELECT SITUACAO FROM LG_CODEBAR_LOTE"_s).toString(), u"A"_s);

    // A cancelled item counts as dealt with, so this is enough for the lot to close although item
    // 2 was never weighed.
    f.db.exec(u"UPDATE LG_CODEBAR_RECEB_ITEM SET CANCELADO = 'S' WHERE ITEM = 2"_s);
    r = FinalizaLoteConferencia(f.db, 1, 1, kLote);
    EXPECT_TRUE(r.ok()) << r.recusa.toStdString() << r.falha.toStdString();
    EXPECT_EQ(f.db.scalar(u"SELECT SITUACAO FROM LG_CODEBAR_LOTE"_s).toString(), u"F"_s);
    EXPECT_EQ(f.db.scalar(u"SELECT SITUACAO FROM LG_CODEBAR_RECEB_ITEM WHERE ITEM = 1"_s).toString(), u"F"_s);
    EXPECT_EQ(LimpaItemConferencia(f.db, 1, 1, kLote, 1, u"ANA"_s),
              u"Item indicado como finalizado. Alteração não permitida!"_s);

    // A printed unit label keeps an open item from being cleared.
    f.lote(u"140611003"_s);
    f.item(u"140611003"_s, 1, 1306, u"KG"_s, 10, 15);
    // Puts the item in an open state, since a finished item is refused with another message before
    // the printed label could be the reason.
    f.db.exec(u"UPDATE LG_CODEBAR_RECEB_ITEM SET SITUACAO = NULL, FINALIZA = 'N' WHERE COD_LOTE = '140611003'"_s);
    f.db.exec(u"INSERT INTO LG_CODEBAR_ETIQUETA (COD_EMP, COD_DIV, COD_LOTE, ITEM, SEQ, COD_PROD, COD_ETIQUETA,"
              " QTD, TIPO_ETIQUETA, SITUACAO, IMPRESSA) VALUES (1, 1, '140611003', 1, 1, 1306, 'X1', 10, NULL, 'A', 'S')"_s);
    EXPECT_TRUE(LimpaItemConferencia(f.db, 1, 1, u"140611003"_s, 1, u"ANA"_s)
                    .startsWith(u"Item possui etiqueta(s) impressa(s)!"_s));
    // The refusal must leave the sum alone: the item was created with 10 and still has it.
    EXPECT_DOUBLE_EQ(f.db.scalar(u"SELECT QTD_ACUM FROM LG_CODEBAR_RECEB_ITEM WHERE COD_LOTE = '140611003'"_s)
                         .toDouble(),
                     10);
}

TEST(ConferenciaDescarga, TwoDesksWeighingOneItemBothAdd)
{
    if (!tarvo::testing::TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    Fixture f;
    f.db.exec(u"UPDATE LG_CODEBAR_PARAM SET GERA_UA = 'S' WHERE COD_EMP = 1"_s);
    MontaItensConferencia(f.db, 1, 1, kLote, u"ANA"_s);
    ResultadoPesagem r[2];
    // Each desk works through the db it is handed, not through f.db, and writes its result to its
    // own slot of r, so the two share nothing but the database rows.
    tarvo::testing::onTwoWorkstations(f.t, u"pesagem"_s, [&](int estacao, db::Database &db) {
        r[estacao] = GravaPesoConferencia(db, f.pesagem(10, 15), u"ANA"_s, 2);
    });
    ASSERT_TRUE(r[0].ok() && r[1].ok()) << r[0].falha.toStdString() << r[1].falha.toStdString();
    // The last argument of the call asks for two weighings, so two desks make four: 4 × 10 = 40
    // units and 4 × 15 = 60 kg. A lost update would leave a smaller sum, and a number given twice
    // would bring the distinct SEQ count below 4.
    EXPECT_DOUBLE_EQ(f.acum(u"QTD_ACUM"_s), 40);
    EXPECT_DOUBLE_EQ(f.acum(u"PESO_ACUM"_s), 60);
    EXPECT_EQ(f.conta(u"SELECT COUNT(DISTINCT SEQ) FROM LG_CODEBAR_RECEB_ITEM_PESO WHERE ITEM = 1"_s), 4);
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM LG_CODEBAR_ETIQUETA WHERE TIPO_ETIQUETA = 'UA'"_s), 4);
}

TEST(ConferenciaDescarga, TwoDesksOpeningANewLotBuildItsItemsOnce)
{
    if (!tarvo::testing::TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    Fixture f;
    // Which desk builds the items does not matter, so the return values are ignored. Building them
    // twice would show as 4 rows instead of 2.
    tarvo::testing::onTwoWorkstations(f.t, u"itens"_s, [&](int, db::Database &db) {
        MontaItensConferencia(db, 1, 1, kLote, u"ANA"_s);
    });
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM LG_CODEBAR_RECEB_ITEM"_s), 2);
}

TEST(ConferenciaDescarga, AnItemsDocumentChangesOnlyToOneOfTheLotsReceipts)
{
    Fixture f;
    MontaItensConferencia(f.db, 1, 1, kLote, u"ANA"_s);
    // Items of an order with no copy for another document keep the order's document.
    EXPECT_FALSE(DocumentoItemEditavel(f.db, 1, 1, kLote, 1));
    EXPECT_EQ(GravaDocumentoItemConferencia(f.db, 1, 1, kLote, 1, 9, 1201, u"1"_s),
              u"Documento do item vinculado ao pedido de compra. Alteração não permitida!"_s);
    // An item added by hand belongs to no purchase order, so its document may be chosen. It
    // becomes item 3, after the two built from the receipt.
    const int avulso = AdicionaItemConferencia(f.db, 1, 1, kLote, 1306, u"KG"_s, u"ANA"_s);
    ASSERT_TRUE(DocumentoItemEditavel(f.db, 1, 1, kLote, avulso));
    // The first three cases each spoil one part of the reference: supplier, document number,
    // series. The last names an existing receipt, with blanks around the series that have to be
    // trimmed.
    const struct {
        int fornecedor;
        int nf;
        QString serie;
        QString recusa;
    } casos[] = {
        {0, 1200, u"1"_s, u"Fornecedor não selecionado!"_s},
        {9, 1999, u"1"_s, u"Não há referência de Forn./NF/Série no recebimento !"_s},
        {9, 1200, u"2"_s, u"Não há referência de Forn./NF/Série no recebimento !"_s},
        {9, 1201, u" 1 "_s, QString()},
    };
    for (const auto &c : casos)
        EXPECT_EQ(GravaDocumentoItemConferencia(f.db, 1, 1, kLote, avulso, c.fornecedor, c.nf, c.serie), c.recusa)
            << c.nf;
    // Here conta() returns the stored document number, not a count. The filter on SERIE = '1' also
    // proves that the blanks were not saved.
    EXPECT_EQ(f.conta(u"SELECT NF FROM LG_CODEBAR_RECEB_ITEM WHERE SERIE = '1' AND COD_FORN = 9 AND ITEM = 3"_s), 1201);
    // An order received again under another document lets its items change to it.
    f.db.exec(u"UPDATE LG_CODEBAR_RECEBIMENTO SET PED_COMPRA = 501 WHERE NF = 1201"_s);
    // With both receipts on order 501, its items have a second document to choose from, so item 1
    // becomes editable.
    EXPECT_TRUE(DocumentoItemEditavel(f.db, 1, 1, kLote, 1));
}

// Under the statement-plan guard, with another company's rows and a lot of 40 orders' receipts:
// the lot's order lines and their products are read by their keys, never the company's rows
// whole or once per receipt, also on a database never analysed.
TEST(ConferenciaDescarga, TheLotsOrderLinesAreReadByKey)
{
    Fixture f;
    tarvo::testing::FillAnotherCompany(f.db);
    {
        // Groups the 120 inserts into one commit.
        db::Transaction tx(f.db);
        for (int numero = 1001; numero <= 1040; ++numero) {
            f.db.exec(u"INSERT INTO CC_PEDIDO (COD_EMP, COD_PED, DATA, COD_FORN, COD_DIV,"
                      " SITUACAO) VALUES (1, ?, '2014-06-08 00:00:00', 9, 1, 'P')"_s,
                      {numero});
            f.db.exec(u"INSERT INTO CC_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, UNID, QTD)"
                      " VALUES (1, ?, 1, '1400', 'CX', 2), (1, ?, 2, 'ABC', 'UN', 1)"_s,
                      {numero, numero});
            f.db.exec(u"INSERT INTO LG_CODEBAR_RECEBIMENTO (COD_EMP, COD_DIV, COD_LOTE,"
                      " PED_COMPRA, COD_FORN, NF, SERIE, COND_NF) VALUES (1, 1, ?, ?, 9, ?, '1',"
                      " 'N')"_s,
                      {kLote, numero, numero});
        }
        tx.commit();
    }
    db::StatementRecorder gravador;
    f.db.setStatementRecorder(&gravador);
    // The 2 items of order 501 plus one for each of the 40 new orders. Those orders have two lines
    // each, so one of the two does not become an item.
    EXPECT_EQ(MontaItensConferencia(f.db, 1, 1, kLote, u"ANA"_s), 42);
    // The recorder is destroyed before the fixture, so the database must not keep a pointer to it.
    // Detaching it here also limits the list to the statements of the build.
    f.db.setStatementRecorder(nullptr);
    // Joins three checks of the same statements. Each scan found is reported as a failure of its
    // own and the loop goes on, so one run shows them all.
    for (const auto &scans : {tarvo::testing::ScansOfBigTables(f.db, gravador.statements()),
                              tarvo::testing::ScansPerRowWhenFresh(f.db, gravador.statements()),
                              tarvo::testing::ScansWhenFresh(f.db, gravador.statements())})
        for (const tarvo::testing::PlanScan &s : scans)
            ADD_FAILURE() << "reads " << s.table.toStdString() << " whole ("
                          << s.planLine.toStdString() << ")\n  "
                          << tarvo::testing::OneLine(s.sql, 4000).toStdString();
}
