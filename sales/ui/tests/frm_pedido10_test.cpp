/*
 * Tests the batch entry that the order window adds for products with a consumer price percentage
 * (PERC_PMC). Each test creates the data module and a fake order list, opens the window on them
 * and keys an item field by field, then adds batches to it. Batches live in tbLoteMed while the
 * order is being edited and reach PV_PED_ITEM_LOTE_MED when it is saved. The item must still be
 * open when a batch is added, and the batch must be saved before the item is confirmed.
 */
#include "sales/ui/frm_pedido10.h"

#include "sales/ui/tests/pedido_janela_fixture.h"

#include "framework/testing/layout_check.h"
#include "framework/ui/window_opener.h"

#include <QDateEdit>
#include <QSqlQuery>

namespace tarvo::sales::testing {

namespace {

class Pedido10Test : public PedidoJanelaTest {
protected:
    // Adds to the base records two products that differ where it matters: 300 has a PERC_PMC of 35
    // and needs a batch, 301 has 0 and takes none.
    Pedido10Test()
    {
        cadastrosPedido();
        db.exec(u"INSERT INTO CE_UNIDADES (COD_EMP, COD_UNID, DESCRICAO, EXIGE_VASILHAME) VALUES"
                " (1, 'CX', 'CAIXA', 'N')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, CODBARRAS, DESCRICAO, UNID,"
                " VR_VENDA, VR_COMPRA, INC_ICM, PERC_PMC) VALUES"
                " (1, 300, '300', 'DIPIRONA 500MG', 'CX', 10, 6, 'S', 35),"
                " (1, 301, '301', 'ALGODAO 50G', 'CX', 4, 2, 'S', 0)"_s);
    }

    // The list is told that the order is new before the window is created from it. Deletion on
    // close is switched off because the unique_ptr owns the window and would otherwise delete it a
    // second time. The cast relies on the class name passed to CriaJanelaPedido.
    std::unique_ptr<Tfrm_pedido10> novaJanela(Tdm_venda &dm, FakeLista &lista)
    {
        lista.novo = true;
        std::unique_ptr<TF_pedido> w = CriaJanelaPedido(u"Tfrm_pedido10"_s, dm, lista);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        return std::unique_ptr<Tfrm_pedido10>(static_cast<Tfrm_pedido10 *>(w.release()));
    }

    // Customer 7, two of `produto` at 10,00, the item still open.
    void comecaItem(Tfrm_pedido10 &w, Tdm_venda &dm, const QString &produto)
    {
        // The customer is keyed only for the first item of an order. A second call in the same
        // order goes on to the next item, and after a save the empty table makes it ask for the
        // customer again.
        if (dm.tbPed_item.IsEmpty()) {
            cliente7(w, dm);
        }
        // An ASSERT in a helper leaves only the helper, so the calling test carries on and fails
        // at its own checks. Each field is selected before typing so the keys replace its content,
        // and its enter and exit handlers are called in the order the clerk would follow.
        ASSERT_TRUE(w.DBEdit3Enter());
        w.DBEdit3->selectAll();
        QTest::keyClicks(w.DBEdit3, produto);
        w.DBEdit3Exit();
        w.DBEdit5Enter();
        w.DBEdit5->selectAll();
        QTest::keyClicks(w.DBEdit5, u"2"_s);
        ASSERT_TRUE(w.DBEdit5Exit());
        w.DBEdit6Enter();
        w.DBEdit6->selectAll();
        QTest::keyClicks(w.DBEdit6, u"10,00"_s);
        ASSERT_TRUE(w.DBEdit6Exit()) << boxes.texts().join(u" | "_s).toStdString();
    }
    // The quantity of 2 matches the item keyed by comecaItem and the expiry date is fixed, so lot
    // and manufacture date are what the tests vary. If the save is refused, the batch stays open
    // in tbLoteMed and the caller has to cancel it.
    void digitaLote(Tfrm_pedido10 &w, const QString &lote, const QDate &fabricacao)
    {
        w.btnNovoLoteClick();
        w.edtLote->setText(lote);
        w.edtQtdLote->setText(u"2"_s);
        w.dtpFabricacao->setDate(fabricacao);
        w.dtpValidade->setDate(QDate(2028, 6, 30));
        w.btnSalvarLoteClick();
    }
};

// A medicine's batch takes the consumer price of the unit price and is stored with its item.
TEST_F(Pedido10Test, TheBatchOfAMedicineIsStoredWithItsConsumerPrice)
{
    // The window works on both objects, so they are declared first and destroyed after it.
    Tdm_venda dm(db);
    FakeLista lista(db);
    auto w = novaJanela(dm, lista);
    comecaItem(*w, dm, u"300"_s);
    EXPECT_DOUBLE_EQ(dm.tbPed_item.FieldByName(u"PERC_PMC"_s).AsFloat(), 35);
    w->btnNovoLoteClick();
    // The consumer price is the unit price raised by the percentage: 10,00 × 1,35 = 13,50.
    EXPECT_DOUBLE_EQ(dm.tbLoteMed.FieldByName(u"VR_PMC"_s).AsFloat(), 13.5);
    EXPECT_EQ(dm.tbLoteMed.FieldByName(u"SEQ"_s).AsInteger(), 1);
    // This batch was opened only to look at its starting values. It is dropped because digitaLote
    // opens one of its own.
    dm.tbLoteMed.Cancel();
    digitaLote(*w, u"L123"_s, QDate(2026, 1, 10));
    ASSERT_EQ(dm.tbLoteMed.RecordCount(), 1) << boxes.texts().join(u" | "_s).toStdString();
    // A second batch is deleted only when the clerk confirms.
    digitaLote(*w, u"L124"_s, QDate(2026, 2, 10));
    ASSERT_EQ(dm.tbLoteMed.RecordCount(), 2);
    EXPECT_EQ(dm.tbLoteMed.FieldByName(u"SEQ"_s).AsInteger(), 2);
    boxes.answerNo();
    w->btnExcluirLoteClick();
    EXPECT_EQ(dm.tbLoteMed.RecordCount(), 2);
    boxes.answerYes();
    // The cursor is on the batch just added, so L124 goes and L123 remains, as the stored row
    // shows later.
    w->btnExcluirLoteClick();
    EXPECT_EQ(boxes.texts(),
              (QStringList{u"Confirma exclusão do Lote?"_s, u"Confirma exclusão do Lote?"_s}));
    boxes.clear();
    ASSERT_EQ(dm.tbLoteMed.RecordCount(), 1);
    w->BitBtn1Click();
    ASSERT_EQ(dm.tbPed_item.State(), db::DatasetState::Browse)
        << boxes.texts().join(u" | "_s).toStdString();
    w->DBEdit3Esc();
    w->bbSalvar->click();
    // Reads the table itself, since the window's own dataset would not show whether the batch was
    // written.
    QSqlQuery q = db.exec(u"SELECT ITEM, SEQ, COD_PROD, LOTE, QTD, DT_FABRIC, VR_PMC FROM"
                          " PV_PED_ITEM_LOTE_MED"_s);
    ASSERT_TRUE(q.next()) << boxes.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(q.value(0).toInt(), 1);
    EXPECT_EQ(q.value(1).toInt(), 1);
    EXPECT_EQ(q.value(2).toInt(), 300);
    EXPECT_EQ(q.value(3).toString(), u"L123"_s);
    EXPECT_DOUBLE_EQ(q.value(4).toDouble(), 2);
    EXPECT_EQ(q.value(5).toDateTime().date(), QDate(2026, 1, 10));
    EXPECT_DOUBLE_EQ(q.value(6).toDouble(), 13.5);
    // A second row would mean that the deleted batch had been stored after all.
    EXPECT_FALSE(q.next());
    // The next order's first item starts without the saved order's batches.
    boxes.clear();
    comecaItem(*w, dm, u"300"_s);
    EXPECT_EQ(dm.tbLoteMed.RecordCount(), 0);
    boxes.answerYes(); // the items keyed are not kept
    EXPECT_TRUE(w->close());
}

// The refusals of the batch entry: a product without PMC takes no batch, a medicine is not
// saved without one, a batch made after today is refused.
TEST_F(Pedido10Test, BatchesAreRefusedWhereTheyDoNotApply)
{
    Tdm_venda dm(db);
    FakeLista lista(db);
    auto w = novaJanela(dm, lista);
    comecaItem(*w, dm, u"301"_s);
    // Product 301 has a percentage of 0, so the request is refused before a batch is opened and
    // the table stays empty.
    w->btnNovoLoteClick();
    EXPECT_EQ(boxes.texts(), QStringList{u"Permitido adicionar lote apenas se o produto possuir\n"
                                         "percentual de preço máximo ao consumidor(PMC)!"_s});
    EXPECT_EQ(dm.tbLoteMed.RecordCount(), 0);
    // Without PMC the item needs no batch.
    w->BitBtn1Click();
    ASSERT_EQ(dm.tbPed_item.State(), db::DatasetState::Browse);
    boxes.clear();

    comecaItem(*w, dm, u"300"_s);
    boxes.clear();
    w->BitBtn1Click();
    EXPECT_EQ(boxes.texts(), QStringList{u"Informe ao menos um lote!"_s});
    // A refused item stays open in Insert, so a batch can still be added to it without keying the
    // item again.
    EXPECT_EQ(dm.tbPed_item.State(), db::DatasetState::Insert);
    EXPECT_FALSE(w->BitBtn1->isEnabled());
    boxes.clear();

    // The 19th must lie after the day the window takes as today; the other dates are valid, so the
    // message can only concern the manufacture date.
    digitaLote(*w, u"L9"_s, QDate(2026, 12, 19));
    EXPECT_EQ(boxes.texts(), QStringList{u"Data de Fabricação maior que a data atual!"_s});
    EXPECT_EQ(dm.tbLoteMed.State(), db::DatasetState::Insert);
    // The refused batch is still being inserted. Cancelling it leaves no record behind.
    dm.tbLoteMed.Cancel();
    EXPECT_EQ(dm.tbLoteMed.RecordCount(), 0);
    boxes.answerYes(); // the items keyed are not kept
    EXPECT_TRUE(w->close());
}

// An order changed in the window keeps the batches stored with its items.
TEST_F(Pedido10Test, AChangedOrderKeepsItsStoredBatches)
{
    order(90, "A", 20, 0);
    db.exec(u"UPDATE PV_PEDIDO SET COD_PAGTO = 10, DT_ENTREGA = ? WHERE COD_PED = 90"_s,
            {QDateTime(QDate(2026, 12, 19), QTime(0, 0))});
    // The rows agree with each other: 2 × 10 = 20 is the order's value, and the batch below
    // carries 10 × 1,35 = 13,5.
    db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, QTD_SOLIC, VR_UNIT,"
            " VR_TOTAL, UNID, CANCELADO, PERC_PMC) VALUES"
            " (1, 90, 1, 300, 2, 2, 10, 20, 'CX', 'N', 35)"_s);
    db.exec(u"INSERT INTO PV_PED_ITEM_LOTE_MED (COD_EMP, COD_PED, ITEM, SEQ, COD_PROD, LOTE, QTD,"
            " DT_FABRIC, DT_VALIDADE, VR_PMC) VALUES (1, 90, 1, 1, 300, 'L77', 2, ?, ?, 13.5)"_s,
            {QDateTime(QDate(2026, 2, 1), QTime(0, 0)), QDateTime(QDate(2028, 2, 1), QTime(0, 0))});
    Tdm_venda dm(db);
    FakeLista lista(db);
    // The order is loaded into the data module before the window is created, and its batch must
    // already be there once the window is shown.
    openExisting(dm, 90);
    auto w = CriaJanelaPedido(u"Tfrm_pedido10"_s, dm, lista);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    ASSERT_TRUE(w->Criado());
    w->show();
    EXPECT_EQ(dm.tbLoteMed.RecordCount(), 1);
    w->bbSalvar->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u" | "_s).toStdString();
    // The change date shows that the save really ran. Without it the batch check below would also
    // pass if nothing had been written.
    EXPECT_FALSE(
        db.scalar(u"SELECT DATA_ALTERACAO FROM PV_PEDIDO WHERE COD_PED = %1"_s.arg(90)).isNull());
    QSqlQuery q = db.exec(u"SELECT LOTE, VR_PMC FROM PV_PED_ITEM_LOTE_MED WHERE COD_PED = 90"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), u"L77"_s);
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 13.5);
    // Saving must neither lose the stored batch nor write it twice.
    EXPECT_FALSE(q.next());
    w->close();
}

TEST_F(Pedido10Test, Picture)
{
    Tdm_venda dm(db);
    FakeLista lista(db);
    auto w = novaJanela(dm, lista);
    w->resize(1280, 720);
    // An item and a batch are entered first so the picture shows the batch area filled.
    comecaItem(*w, dm, u"300"_s);
    digitaLote(*w, u"L123"_s, QDate(2026, 1, 10));
    QCoreApplication::processEvents();
    tarvo::testing::expectFitsClerkScreens(&*w, u"tfrm_pedido10"_s);
    // Fitted as the opener fits it, within the room a 1280×720 screen leaves.
    const QSize sala = tarvo::testing::areaJanelas(tarvo::testing::kTela1280);
    tarvo::ui::fitsTheArea(&*w, QRect(QPoint(0, 0), sala));
    QCoreApplication::processEvents();
    const QImage shot = w->grab().toImage();
    EXPECT_EQ(shot.size(), sala);
    tarvo::testing::salvaFoto(shot, u"tfrm_pedido10"_s);
    // The order is not saved, so closing asks about the items keyed. The answer has to be queued
    // before close is called.
    boxes.answerYes(); // the items keyed are not kept
    EXPECT_TRUE(w->close());
}

} // namespace

} // namespace tarvo::sales::testing
