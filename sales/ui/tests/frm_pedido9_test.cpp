/*
 * Tests the pedido9 order window, where an item's quantity comes from the weights of its boxes.
 * Helpers open an item for product 200, confirm box weights and save the item, while qtd and
 * caixas read the results back from the item dataset and from tbVolumes2. The tests follow the
 * boxes from keying through deletion, replacement by standard boxes and finalisation to the stored
 * rows, and also from stored rows back into the window. The standard-box dialog is reached through
 * a display hook that lives outside the fixture, so it is cleared before and after each test.
 */
#include "sales/ui/frm_pedido9.h"

#include "sales/ui/dialogos_variantes_pedido.h"
#include "sales/ui/frm_peso_por_volume.h"
#include "sales/ui/tests/pedido_janela_fixture.h"

#include "framework/testing/layout_check.h"
#include "framework/ui/window_opener.h"

#include <QSqlQuery>

namespace tarvo::sales::testing {

namespace {

class Pedido9Test : public PedidoJanelaTest {
protected:
    Pedido9Test()
    {
        cadastrosPedido();
        db.exec(u"INSERT INTO CE_UNIDADES (COD_EMP, COD_UNID, DESCRICAO, EXIGE_VASILHAME) VALUES"
                " (1, 'KG', 'QUILO', 'N')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, CODBARRAS, DESCRICAO, UNID,"
                " VR_VENDA, VR_COMPRA, INC_ICM) VALUES (1, 200, '200', 'FILE DE TILAPIA', 'KG',"
                " 10, 6, 'S')"_s);
        // These settings are the starting point for the whole fixture. A test that needs another
        // value updates the row before it creates its Tdm_venda, as the test of products sold in
        // multiples does.
        db.exec(u"UPDATE VD_PARAMETRO SET TIPOFORMPED = '4', HAB_PESO_POR_VOLUME = 'S',"
                " VALIDA_VOLUME_PESO_PADRAO = 'S'"_s);
        // The branch's bar-code parameters belong to the catalogue, read by the save of boxes.
        db.exec(u"CREATE TABLE LG_CODEBAR_PARAM (COD_EMP INTEGER, COD_DIV INTEGER,"
                " GERA_UA CHAR(1))"_s);
        DefineExibicaoDialogosVariantes({});
    }
    // A hook installed by a test captures that test's locals by reference. Clearing it here keeps
    // it from being called by a later test after those locals are gone.
    ~Pedido9Test() override { DefineExibicaoDialogosVariantes({}); }

    std::unique_ptr<Tfrm_pedido9> novaJanela(Tdm_venda &dm, FakeLista &lista)
    {
        lista.novo = true;
        std::unique_ptr<TF_pedido> w = CriaJanelaPedido(u"Tfrm_pedido9"_s, dm, lista);
        // The caller owns the window through the returned pointer, so closing it must not delete
        // it as well.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        return std::unique_ptr<Tfrm_pedido9>(static_cast<Tfrm_pedido9 *>(w.release()));
    }

    // Customer 7 and product 200 at 10,00, the item open for its boxes.
    void comecaItem(Tfrm_pedido9 &w, Tdm_venda &dm)
    {
        cliente7(w, dm);
        produtoDigitado(w, u"200"_s);
        w.DBEdit6Enter();
        w.DBEdit6->selectAll();
        QTest::keyClicks(w.DBEdit6, u"10,00"_s);
        ASSERT_TRUE(w.DBEdit6Exit()) << boxes.texts().join(u" | "_s).toStdString();
    }
    // Puts in one weight and confirms it as a box. It asserts nothing itself, so a caller that
    // passes a bad weight can inspect the message and the unchanged boxes.
    void pesa(Tfrm_pedido9 &w, const QString &peso)
    {
        w.cedtPesoCX->setText(peso);
        w.btnConfCaixaClick();
    }
    double qtd(Tdm_venda &dm) { return dm.tbPed_item.FieldByName(u"QTD"_s).AsFloat(); }
    // Reads the boxes by walking the dataset the window uses, which leaves its cursor past the
    // last box. Code that then needs a current box must position the dataset again.
    QList<QPair<int, double>> caixas(Tdm_venda &dm)
    {
        QList<QPair<int, double>> r;
        db::Dataset &v = dm.tbVolumes2;
        for (v.First(); !v.Eof(); v.Next())
            r << qMakePair(v.FieldByName(u"NUM_CAIXA"_s).AsInteger(),
                           v.FieldByName(u"PESO_CX"_s).AsFloat());
        return r;
    }
    // Leaves the quantity field, saves the item and then leaves the product field with Esc. The
    // quantity must be accepted first, because the item is saved with whatever that field's exit
    // has settled.
    void gravaItem(Tfrm_pedido9 &w)
    {
        ASSERT_TRUE(w.DBEdit5Exit()) << boxes.texts().join(u" | "_s).toStdString();
        w.BitBtn1Click();
        w.DBEdit3Esc();
    }
};

// Two weighed boxes make the item's kilograms and are stored with it.
TEST_F(Pedido9Test, WeighedBoxesMakeTheQuantityAndAreSaved)
{
    Tdm_venda dm(db);
    FakeLista lista(db);
    auto w = novaJanela(dm, lista);
    comecaItem(*w, dm);
    pesa(*w, u"12,35"_s);
    // Confirming a box sets the weight field back to 0, ready for the next one.
    EXPECT_EQ(w->cedtPesoCX->text(), u"0"_s);
    pesa(*w, u"11,9"_s);
    // 12.35 + 11.9 = 24.25; the quantity field shows the same value with three decimals, as
    // 24,250.
    EXPECT_DOUBLE_EQ(qtd(dm), 24.25);
    EXPECT_EQ(w->DBEdit5->text(), u"24,250"_s);
    EXPECT_EQ(dm.tbPed_item.FieldByName(u"QTD_VOLUMES_IT"_s).AsInteger(), 2);
    EXPECT_EQ(w->DBEdit17->text(), u"2"_s);
    EXPECT_EQ(caixas(dm), (QList<QPair<int, double>>{{1, 12.35}, {2, 11.9}}));
    gravaItem(*w);
    ASSERT_EQ(dm.tbPed_item.RecordCount(), 1) << boxes.texts().join(u" | "_s).toStdString();
    w->bbSalvar->click();
    QSqlQuery item = db.exec(u"SELECT QTD, QTD_VOLUMES_IT FROM PV_PED_ITEM"_s);
    ASSERT_TRUE(item.next()) << boxes.texts().join(u" | "_s).toStdString();
    EXPECT_DOUBLE_EQ(item.value(0).toDouble(), 24.25);
    EXPECT_EQ(item.value(1).toInt(), 2);
    // Ends the active select on the items before the boxes are queried.
    item.finish();
    QSqlQuery v =
        db.exec(u"SELECT NUM_CAIXA, PESO_CX FROM PV_PED_ITEM_VOLUMES ORDER BY NUM_CAIXA"_s);
    QList<QPair<int, double>> gravadas;
    while (v.next())
        gravadas << qMakePair(v.value(0).toInt(), v.value(1).toDouble());
    EXPECT_EQ(gravadas, (QList<QPair<int, double>>{{1, 12.35}, {2, 11.9}}));
    // The order header holds the number of boxes, 2, and not their weight. It is compared as
    // trimmed text so that padding in the column has no effect.
    EXPECT_EQ(db.scalar(u"SELECT VOLUME FROM PV_PEDIDO"_s).toString().trimmed(), u"2"_s);
    // The next order's first item starts without the saved order's boxes.
    boxes.clear();
    // The same window and data module carry on after the save, so boxes left over from the first
    // order would show up in this new item.
    comecaItem(*w, dm);
    EXPECT_TRUE(caixas(dm).isEmpty());
    boxes.answerYes(); // the items keyed are not kept
    EXPECT_TRUE(w->close());
}

// Deleting a box renumbers the others and takes its weight off; standard boxes replace the
// weighed ones; a weight that is no number is refused and nothing changes.
TEST_F(Pedido9Test, BoxesAreDeletedReplacedAndRefused)
{
    Tdm_venda dm(db);
    FakeLista lista(db);
    auto w = novaJanela(dm, lista);
    comecaItem(*w, dm);
    pesa(*w, u"1,5"_s);
    pesa(*w, u"2"_s);
    pesa(*w, u"3,25"_s);
    w->BitBtn1->setEnabled(true);
    // The grid's button acts on the current box, so the cursor is put on box 1 (1.5) first.
    // Deleting it leaves 2 + 3.25 = 5.25, and the remaining boxes move up to numbers 1 and 2.
    dm.tbVolumes2.First();
    w->DBGrid2EditButtonClick();
    EXPECT_EQ(caixas(dm), (QList<QPair<int, double>>{{1, 2}, {2, 3.25}}));
    EXPECT_DOUBLE_EQ(qtd(dm), 5.25);
    EXPECT_EQ(dm.tbPed_item.FieldByName(u"QTD_VOLUMES_IT"_s).AsInteger(), 2);

    pesa(*w, u"abc"_s);
    EXPECT_EQ(boxes.texts(), QStringList{u"Quantidade inválida!"_s});
    EXPECT_EQ(caixas(dm).size(), 2);
    boxes.clear();

    // The dialog refuses its fields in order, then replaces the boxes.
    struct Caso {
        const char *qtd;
        const char *peso;
        const char *mensagem;
    };
    // An empty message marks the accepted case. It has to come last, because the refused cases
    // expect the two weighed boxes to be still there.
    const Caso casos[] = {
        {"", "5", "Informe um valor para quantidade de caixas!"},
        {"0", "5", "Quantidade de caixas deve ser maior que 0!"},
        {"3", "", "Informe um valor para peso por caixa!"},
        {"3", "0", "Peso das caixas dever ser maior que 0!"},
        {"3", "5", ""},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.mensagem);
        bool aceito = false;
        // The hook is installed again on each pass because it captures this pass's case and result
        // by reference. It fills in the dialog and presses its button while btnCxPadraoClick is
        // running.
        DefineExibicaoDialogosVariantes([&](QWidget *d) {
            auto *f = qobject_cast<TfrmPesoPorVolume *>(d);
            ASSERT_NE(f, nullptr);
            EXPECT_EQ(f->windowTitle(), u":: Peso por Caixa/Volume :: "_s);
            EXPECT_EQ(f->edtProduto->text(), u"200"_s);
            f->edtQtdCaixas->setText(QString::fromLatin1(c.qtd));
            f->cedtPesoPorCaixa->setText(QString::fromLatin1(c.peso));
            aceito = f->btnCaixaPadraoClick();
            // After a refusal the dialog would stay open with nobody to close it, so the hook
            // deletes it. An accepted dialog is left to the code that handled the click.
            if (!aceito)
                delete f;
        });
        w->btnCxPadraoClick();
        // A deleteLater() takes effect only when deferred deletes are processed, and the test runs
        // no event loop of its own. Flushing them here keeps a dialog from one case out of the
        // next.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (*c.mensagem) {
            EXPECT_FALSE(aceito);
            EXPECT_EQ(boxes.texts(), QStringList{QString::fromUtf8(c.mensagem)});
            EXPECT_EQ(caixas(dm).size(), 2);
        } else {
            EXPECT_TRUE(aceito);
            EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u" | "_s).toStdString();
        }
        boxes.clear();
    }
    // The standard boxes replace the earlier two instead of joining them: three boxes of 5 make a
    // quantity of 15.
    EXPECT_EQ(caixas(dm), (QList<QPair<int, double>>{{1, 5}, {2, 5}, {3, 5}}));
    EXPECT_DOUBLE_EQ(qtd(dm), 15);
    EXPECT_EQ(dm.tbPed_item.FieldByName(u"QTD_VOLUMES_IT"_s).AsInteger(), 3);

    // A cancelled item is saved without boxes.
    dm.tbPed_item.FieldByName(u"CANCELADO"_s).SetValue(u"S"_s);
    w->BitBtn1Click();
    // Saving the cancelled item removes all three boxes and brings its box count down from 3 to 0.
    EXPECT_TRUE(caixas(dm).isEmpty());
    EXPECT_EQ(dm.tbPed_item.FieldByName(u"QTD_VOLUMES_IT"_s).AsInteger(), 0);
    boxes.answerYes(); // the items keyed are not kept
    EXPECT_TRUE(w->close());
}

// With every item wanting boxes, an item keyed by its quantity alone stops the finalisation.
TEST_F(Pedido9Test, FinalisingAnItemWithoutBoxesIsRefused)
{
    Tdm_venda dm(db);
    FakeLista lista(db);
    auto w = novaJanela(dm, lista);
    comecaItem(*w, dm);
    // The quantity is typed straight into its field and no box is confirmed, so the item reaches
    // finalisation with quantity 3 and no boxes.
    w->DBEdit5->selectAll();
    QTest::keyClicks(w->DBEdit5, u"3"_s);
    gravaItem(*w);
    ASSERT_EQ(dm.tbPed_item.RecordCount(), 1) << boxes.texts().join(u" | "_s).toStdString();
    boxes.clear();
    w->bbFinalizaClick();
    EXPECT_EQ(boxes.texts(), QStringList{u"Existe um ou mais itens do pedido sem apontamento de "
                                         "caixas!\nOperação Cancelada!"_s});
    // The refusal must come before anything is written, so no order row exists yet.
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM PV_PEDIDO"_s).toInt(), 0);
    EXPECT_EQ(dm.tbPed_item.Tag(), 15);
    boxes.answerYes(); // the items keyed are not kept
    EXPECT_TRUE(w->close());
}

// With standard boxes for products sold in multiples, finalisation gives such an item as many
// boxes as its packs, each of the product's pack quantity.
TEST_F(Pedido9Test, FinalisingGeneratesTheBoxesOfAProductSoldInMultiples)
{
    db.exec(u"UPDATE VD_PARAMETRO SET VALIDA_VOLUME_PESO_PADRAO = 'N'"_s);
    // On the product, PE_QTD is the content of one pack, 6 here. It is set before the window reads
    // the product.
    db.exec(u"UPDATE CE_PRODUTOS SET FAT_OBRGMULTUNDSAUX = 'S', PE_QTD = 6 WHERE COD_PROD = 200"_s);
    Tdm_venda dm(db);
    FakeLista lista(db);
    auto w = novaJanela(dm, lista);
    comecaItem(*w, dm);
    // The weight typed for such a product is the item's quantity.
    w->cedtPesoCX->setText(u"24"_s);
    // Leaving the weight field, without confirming a box, copies 24 into the quantity and creates
    // no box.
    w->cedtPesoCXExit();
    EXPECT_DOUBLE_EQ(qtd(dm), 24);
    EXPECT_TRUE(caixas(dm).isEmpty());
    // On the item, PE_QTD is the number of packs. Four packs of 6 match the quantity of 24 already
    // keyed, so generating the boxes leaves the quantity as it was.
    dm.tbPed_item.FieldByName(u"PE_QTD"_s).SetValue(4);
    gravaItem(*w);
    ASSERT_EQ(dm.tbPed_item.RecordCount(), 1) << boxes.texts().join(u" | "_s).toStdString();
    boxes.clear();
    // The box step of finalisation is called on its own, so the generated boxes can be read while
    // the order is still open.
    ASSERT_TRUE(w->ValidaCaixasPedido()) << boxes.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(caixas(dm), (QList<QPair<int, double>>{{1, 6}, {2, 6}, {3, 6}, {4, 6}}));
    EXPECT_EQ(dm.tbPed_item.FieldByName(u"QTD_VOLUMES_IT"_s).AsInteger(), 4);
    EXPECT_DOUBLE_EQ(qtd(dm), 24);
    boxes.answerYes(); // the items keyed are not kept
    EXPECT_TRUE(w->close());
}

// An order changed in the window keeps the boxes stored with it.
TEST_F(Pedido9Test, AChangedOrderKeepsItsStoredBoxes)
{
    order(80, "A", 50, 0);
    db.exec(u"UPDATE PV_PEDIDO SET COD_PAGTO = 10, DT_ENTREGA = ? WHERE COD_PED = 80"_s,
            {QDateTime(QDate(2026, 12, 19), QTime(0, 0))});
    db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, QTD_SOLIC, VR_UNIT,"
            " VR_TOTAL, UNID, CANCELADO, QTD_VOLUMES_IT) VALUES"
            " (1, 80, 1, 200, 5, 5, 10, 50, 'KG', 'N', 2)"_s);
    // The stored weights, 2 + 3, add up to the item's quantity of 5, so the order is consistent
    // before it is opened.
    db.exec(u"INSERT INTO PV_PED_ITEM_VOLUMES (COD_EMP, COD_PED, ITEM, NUM_CAIXA, COD_PROD,"
            " PESO_CX) VALUES (1, 80, 1, 1, 200, 2), (1, 80, 1, 2, 200, 3)"_s);
    Tdm_venda dm(db);
    FakeLista lista(db);
    // The order is loaded into the data module before the window is built over it, and lista.novo
    // is not set, unlike in novaJanela.
    openExisting(dm, 80);
    auto w = CriaJanelaPedido(u"Tfrm_pedido9"_s, dm, lista);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    ASSERT_TRUE(w->Criado());
    w->show();
    // Nothing has been keyed yet, so these boxes can only have come from the stored rows.
    EXPECT_EQ(caixas(dm), (QList<QPair<int, double>>{{1, 2}, {2, 3}}));
    EXPECT_DOUBLE_EQ(qtd(dm), 5);
    w->bbSalvar->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u" | "_s).toStdString();
    // The save rewrote the boxes and counted them into the header.
    EXPECT_EQ(db.scalar(u"SELECT VOLUME FROM PV_PEDIDO WHERE COD_PED = 80"_s).toString().trimmed(),
              u"2"_s);
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM PV_PED_ITEM_VOLUMES WHERE COD_PED = 80"_s).toInt(),
              2)
        << boxes.texts().join(u" | "_s).toStdString();
    // The count and the sum work together: boxes written twice would change both, and a changed
    // weight would show in the sum even with two rows present.
    EXPECT_DOUBLE_EQ(
        db.scalar(u"SELECT SUM(PESO_CX) FROM PV_PED_ITEM_VOLUMES WHERE COD_PED = 80"_s).toDouble(),
        5);
    w->close();
}

TEST_F(Pedido9Test, Picture)
{
    Tdm_venda dm(db);
    FakeLista lista(db);
    auto w = novaJanela(dm, lista);
    w->resize(1280, 720);
    comecaItem(*w, dm);
    pesa(*w, u"12,35"_s);
    pesa(*w, u"11,9"_s);
    QCoreApplication::processEvents();
    tarvo::testing::expectFitsClerkScreens(&*w, u"tfrm_pedido9"_s);
    // Fitted as the opener fits it, within the room a 1280×720 screen leaves.
    const QSize sala = tarvo::testing::areaJanelas(tarvo::testing::kTela1280);
    tarvo::ui::fitsTheArea(&*w, QRect(QPoint(0, 0), sala));
    QCoreApplication::processEvents();
    const QImage shot = w->grab().toImage();
    EXPECT_EQ(shot.size(), sala);
    tarvo::testing::salvaFoto(shot, u"tfrm_pedido9"_s);
    // The dialog is a local declared after the window, so it is destroyed before the window it was
    // built from.
    TfrmPesoPorVolume dialogo(*w);
    dialogo.edtQtdCaixas->setText(u"3"_s);
    dialogo.cedtPesoPorCaixa->setText(u"5,000"_s);
    dialogo.show();
    QCoreApplication::processEvents();
    tarvo::testing::expectFitsClerkScreens(&dialogo, u"tfrm_peso_por_volume"_s);
    tarvo::testing::salvaFoto(dialogo.grab().toImage(), u"tfrm_peso_por_volume"_s);
    // Delete-on-close has to be off before close(), since Qt would otherwise delete an object that
    // lives on the stack.
    dialogo.setAttribute(Qt::WA_DeleteOnClose, false);
    dialogo.close();
    boxes.answerYes(); // the items keyed are not kept
    EXPECT_TRUE(w->close());
}

} // namespace

} // namespace tarvo::sales::testing
