/*
 * Tests the cancelling of labels, items and whole lots against a seeded database: which labels
 * change status, which stock exits are booked, who is recorded, and what stays untouched on
 * refusal or failure. Each test builds its own Fixture, adds labels in the state it needs, calls
 * CancelaEtiqueta, CancelaItem or CancelaLote, and then reads the tables back. The result tells a
 * refusal by rule (`recusa`) from a failed operation (`falha`). The expected stock figures all
 * start from the 100 seeded per product.
 */
#include "barcode/recebimento/cancelamento_etiquetas.h"

#include "recebimento_fixture.h"

#include "framework/testing/failing_table.h"
#include "framework/testing/two_workstations.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::barcode;
using namespace Qt::StringLiterals;

namespace {

// The default lot of `etiqueta`. Its number is also spelled out in the expected exit texts, so the
// two must change together.
const QString kLote = u"140611001"_s;

// Adds to the receiving fixture one lot with two items, a user allowed to cancel, and stock for
// both products.
struct Fixture : tarvo::testing::RecebimentoFixture {
    // Matches the user seeded below: company 1, user 5, nickname ANA, the name the tests expect in
    // USUARIO_CANC.
    CancelamentoCodeBar quem{1, 5, u"ANA"_s};

    Fixture()
    {
        lote(kLote);
        item(kLote, 1, 1306, u"KG"_s, 20, 30);
        item(kLote, 2, 1400, u"CX"_s, 5, 10);
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO) VALUES (1, 5, 'ANA MARIA', 'ANA')"_s);
        // The right to cancel rests on this row; the failure test deletes it to have the
        // cancellation refused.
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, INCLUIR, ALTERAR, EXCLUIR)"
                " VALUES (1, 5, 'ZodeZev', 2, 2, 'S', 'S', 'S')"_s);
        // A balance of 100 each lets a test read the exits off it: 78 left means 22 went out.
        db.exec(u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE, EST_FISCAL) VALUES"
                " (1, 1, 1306, 100, 100), (1, 1, 1400, 100, 100)"_s);
    }
    // A label as the print left it: printed labels that count entered the stock.
    void etiqueta(const QString &codigo, int item, double qtd, bool impressa, const QString &situacao = u"A"_s,
                  const QString &lote = kLote)
    {
        // IMPRESSA and CONSIDERA_EST both follow `impressa`, so a label is either printed and
        // counted in stock or neither. SEQ is one more than the labels present, which keeps it
        // distinct while no test deletes any. The insert does not touch ESTOQUE, which stays at
        // the seeded 100.
        db.exec(u"INSERT INTO LG_CODEBAR_ETIQUETA (COD_EMP, COD_DIV, COD_LOTE, ITEM, SEQ, COD_PROD, UNID, COD_ETIQUETA,"
                " QTD, PESO, TIPO_ETIQUETA, SITUACAO, IMPRESSA, CONSIDERA_EST, MOV_EST_FISCFISIC)"
                " VALUES (1, 1, ?, ?, (SELECT COUNT(*) + 1 FROM LG_CODEBAR_ETIQUETA), ?, 'KG', ?, ?, ?, 'UF', ?, ?, ?, 0)"_s,
                {lote, item, item == 1 ? 1306 : 1400, codigo, qtd, qtd + 0.5, situacao, impressa ? u"S"_s : u"N"_s,
                 impressa ? u"S"_s : u"N"_s});
    }
    QStringList saidas()
    {
        // Ordered by quantity, not by booking order, so the lists compare the same on each run;
        // labels expected together need different quantities.
        QSqlQuery q = db.exec(u"SELECT QTD_MOVTO, HISTORICO FROM CE_MOVIMENTO_ESTOQUE WHERE TIPO_MOVTO = 'S'"
                              " ORDER BY QTD_MOVTO"_s);
        QStringList l;
        while (q.next())
            l << QString::number(q.value(0).toDouble()) + u" "_s + q.value(1).toString();
        return l;
    }
    QString situacao(const QString &codigo)
    {
        // Looks the label up by code alone, so codes must differ across lots. A code not found
        // gives an empty text, which matches no status.
        return db.scalar(u"SELECT SITUACAO FROM LG_CODEBAR_ETIQUETA WHERE COD_ETIQUETA = ?"_s, {codigo}).toString();
    }
};

} // namespace

TEST(CancelamentoEtiquetas, AnUnprintedLabelCancelsWithoutMovingTheStock)
{
    Fixture f;
    f.etiqueta(u"A1"_s, 1, 10, false);
    const ResultadoCancelamento r = CancelaEtiqueta(f.db, f.quem, u"A1"_s);
    ASSERT_TRUE(r.ok()) << r.falha.toStdString() << r.recusa.toStdString();
    EXPECT_EQ(r.lote, kLote);
    EXPECT_EQ(f.situacao(u"A1"_s), u"C"_s);
    // No filter is needed, as A1 is the only label in the table.
    EXPECT_EQ(f.db.scalar(u"SELECT USUARIO_CANC FROM LG_CODEBAR_ETIQUETA"_s).toString(), u"ANA"_s);
    EXPECT_TRUE(f.saidas().isEmpty());
    // An unknown code is a refusal with its message, not a failure.
    EXPECT_EQ(CancelaEtiqueta(f.db, f.quem, u"ZZ"_s).recusa, u"Etiqueta não encontrada."_s);
}

// Only the printed A1 and A2 book exits, 10 and 12, leaving 100 - 22 = 78. A3 had no stock to give
// back but is cancelled too, hence three labels with status C, while B1 of the other item stays
// active.
TEST(CancelamentoEtiquetas, AnItemBooksAnExitPerPrintedLabelAndCancelsTheRest)
{
    Fixture f;
    f.etiqueta(u"A1"_s, 1, 10, true);
    f.etiqueta(u"A2"_s, 1, 12, true);
    f.etiqueta(u"A3"_s, 1, 3, false);
    f.etiqueta(u"B1"_s, 2, 5, true);
    const ResultadoCancelamento r = CancelaItem(f.db, f.quem, 1, kLote, 1);
    ASSERT_TRUE(r.ok()) << r.falha.toStdString() << r.recusa.toStdString();
    EXPECT_EQ(f.saidas(), (QStringList{u"10 Estorno pelo cancelamento da etiqueta A1. Cód. Lote: 140611001"_s,
                                       u"12 Estorno pelo cancelamento da etiqueta A2. Cód. Lote: 140611001"_s}));
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM LG_CODEBAR_ETIQUETA WHERE SITUACAO = 'C'"_s), 3);
    EXPECT_EQ(f.situacao(u"B1"_s), u"A"_s);
    EXPECT_DOUBLE_EQ(f.db.scalar(u"SELECT ESTOQUE FROM CE_ESTOQUEFILIAL WHERE COD_PROD = 1306"_s).toDouble(), 78);
    // Joins the three columns in one check: S, the reason and ANA. In SQL a null in any of them
    // makes the whole text null, so a column left unfilled fails it as well.
    EXPECT_EQ(f.db.scalar(u"SELECT CANCELADO || MOTIVO_CANC || USUARIO_CANC FROM LG_CODEBAR_RECEB_ITEM WHERE ITEM = 1"_s)
                  .toString(),
              u"SREALIZADO PELA ROTINA DE CANCELAMENTOANA"_s);
}

TEST(CancelamentoEtiquetas, ALotCancelledTwiceBooksNoMoreAndInvoicedLabelsAreRefusedByName)
{
    Fixture f;
    f.etiqueta(u"A1"_s, 1, 10, true);
    f.etiqueta(u"B1"_s, 2, 5, true);
    ASSERT_TRUE(CancelaLote(f.db, f.quem, 1, kLote).ok());
    EXPECT_EQ(f.saidas().size(), 2);
    // Status C followed by the user ANA. Read without a filter, so it must come before the second
    // lot is added.
    EXPECT_EQ(f.db.scalar(u"SELECT SITUACAO || USUARIO_CANC FROM LG_CODEBAR_LOTE"_s).toString(), u"CANA"_s);
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM LG_CODEBAR_RECEB_ITEM WHERE CANCELADO = 'S'"_s), 2);
    // Repeating the cancellation succeeds but finds nothing active, so the exits stay at two.
    ASSERT_TRUE(CancelaLote(f.db, f.quem, 1, kLote).ok());
    EXPECT_EQ(f.saidas().size(), 2);

    const QString outro = u"140611002"_s;
    f.lote(outro);
    f.item(outro, 1, 1306, u"KG"_s, 20, 30);
    // One label that could be cancelled beside two that cannot, with statuses F and T. The refusal
    // names just those two and covers the lot as a whole: C1 stays active and no third exit
    // appears.
    f.etiqueta(u"C1"_s, 1, 10, true, u"A"_s, outro);
    f.etiqueta(u"F1"_s, 1, 4, true, u"F"_s, outro);
    f.etiqueta(u"T1"_s, 1, 4, true, u"T"_s, outro);
    const ResultadoCancelamento r = CancelaLote(f.db, f.quem, 1, outro);
    EXPECT_EQ(r.recusa, u"Etiqueta(s) já faturada(s) ou consumida(s) pela produção não pode(m) ser cancelada(s):"
                        " F1, T1."_s);
    EXPECT_EQ(f.situacao(u"C1"_s), u"A"_s);
    EXPECT_EQ(f.saidas().size(), 2);
}

TEST(CancelamentoEtiquetas, AProductionLabelGivesItsQuantityBackToTheItemAndTheRecord)
{
    Fixture f;
    // Ties the lot to production: the item's NF holds 77, the number of the production record
    // inserted next, which starts with 20 of the product.
    f.db.exec(u"UPDATE LG_CODEBAR_LOTE SET ORIG_LOTE = 1"_s);
    f.db.exec(u"UPDATE LG_CODEBAR_RECEB_ITEM SET NF = 77"_s);
    f.db.exec(u"INSERT INTO PCP_APONTAMENTO_PRODUCAO (COD_EMP, COD_DIV, COD_APONT, CONSIDERA_EST) VALUES (1, 1, 77, 'N')"_s);
    f.db.exec(u"INSERT INTO PCP_APONTAMENTO_PRODUCAO_ITENS (COD_EMP, COD_DIV, COD_APONT, COD_PROD, QTD_PROD_LIQ)"
              " VALUES (1, 1, 77, 1306, 20)"_s);
    f.etiqueta(u"A1"_s, 1, 5, true);
    f.etiqueta(u"A2"_s, 1, 6, true);
    // Without the branch moving stock by production quantities the record stays.
    ASSERT_TRUE(CancelaEtiqueta(f.db, f.quem, u"A2"_s).ok());
    EXPECT_DOUBLE_EQ(f.db.scalar(u"SELECT QTD_PROD_LIQ FROM PCP_APONTAMENTO_PRODUCAO_ITENS"_s).toDouble(), 20);

    // With the parameter on, A1's 5 comes off both the item and the record, 20 - 5 = 15. The 6 of
    // A2, cancelled before, is not taken off afterwards.
    f.db.exec(u"UPDATE LG_CODEBAR_PARAM SET MOVEST_QTD_PCP = 'S'"_s);
    ASSERT_TRUE(CancelaEtiqueta(f.db, f.quem, u"A1"_s).ok());
    EXPECT_DOUBLE_EQ(f.db.scalar(u"SELECT QTD_ACUM FROM LG_CODEBAR_RECEB_ITEM WHERE ITEM = 1"_s).toDouble(), 15);
    EXPECT_DOUBLE_EQ(f.db.scalar(u"SELECT QTD_PROD_LIQ FROM PCP_APONTAMENTO_PRODUCAO_ITENS"_s).toDouble(), 15);
    // Both labels are cancelled by now, yet the item still holds 15; cancelling it takes that
    // remainder off the record, down to 0.
    ASSERT_TRUE(CancelaItem(f.db, f.quem, 1, kLote, 1).ok());
    EXPECT_DOUBLE_EQ(f.db.scalar(u"SELECT QTD_PROD_LIQ FROM PCP_APONTAMENTO_PRODUCAO_ITENS"_s).toDouble(), 0);
}

TEST(CancelamentoEtiquetas, AFailureOrAMissingRightLeavesEverythingAsItWas)
{
    Fixture f;
    f.etiqueta(u"A1"_s, 1, 10, true);
    {
        // Makes writes to the item table fail, with the label and its exit also part of the
        // operation. It is confined to this block so that the refusal further down has the missing
        // right as its only cause.
        tarvo::testing::FalhaAoGravar falha(f.db, u"LG_CODEBAR_RECEB_ITEM"_s, u"disco cheio"_s);
        const ResultadoCancelamento r = CancelaItem(f.db, f.quem, 1, kLote, 1);
        EXPECT_TRUE(r.falha.startsWith(u"Erro ao cancelar item 1.Msg.Original: "_s)) << r.falha.toStdString();
    }
    // The label and the stock movements are in other tables than the one that failed, so these
    // checks show that the whole operation was undone.
    EXPECT_EQ(f.situacao(u"A1"_s), u"A"_s);
    EXPECT_TRUE(f.saidas().isEmpty());

    f.db.exec(u"DELETE FROM TUSUARIOS_MENU"_s);
    EXPECT_FALSE(CancelaEtiqueta(f.db, f.quem, u"A1"_s).ok());
    EXPECT_EQ(f.situacao(u"A1"_s), u"A"_s);
}

// Both desks cancel the same printed label at once. The one that comes second must find it already
// cancelled and still succeed, booking nothing.
TEST(CancelamentoEtiquetas, TwoDesksCancellingOneLabelBookOneExit)
{
    if (!tarvo::testing::TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    Fixture f;
    f.etiqueta(u"A1"_s, 1, 10, true);
    // One slot per workstation, so the two runs do not write to the same result.
    ResultadoCancelamento r[2];
    tarvo::testing::onTwoWorkstations(f.t, u"cancelamento"_s, [&](int estacao, db::Database &db) {
        r[estacao] = CancelaEtiqueta(db, f.quem, u"A1"_s);
    });
    EXPECT_TRUE(r[0].ok() && r[1].ok()) << r[0].falha.toStdString() << r[1].falha.toStdString();
    // Either desk may win, so only the total is fixed: one exit between them, and 100 - 10 = 90
    // left in stock. Two exits would leave 80.
    EXPECT_EQ(r[0].saidas + r[1].saidas, 1);
    EXPECT_EQ(f.saidas().size(), 1);
    EXPECT_DOUBLE_EQ(f.db.scalar(u"SELECT ESTOQUE FROM CE_ESTOQUEFILIAL WHERE COD_PROD = 1306"_s).toDouble(), 90);
}
