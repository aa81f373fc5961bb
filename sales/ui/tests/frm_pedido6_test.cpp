/*
 * Drives the pedido6 order window against a seeded database and checks that keying a product tree
 * turns it into its component items. Each test builds its own Tdm_venda, FakeLista and window,
 * chooses customer 7, then calls the window's field handlers directly in the order a clerk would
 * reach the fields. Results are read from the item dataset tbPed_item and, after a save, from the
 * order tables. The fixture's boxes object records the messages shown and supplies queued answers,
 * so an answer has to be queued before the call that raises its question.
 */
#include "sales/ui/frm_pedido6.h"

#include "sales/ui/tests/pedido_janela_fixture.h"

#include "framework/testing/layout_check.h"
#include "framework/ui/window_opener.h"

#include <QSqlQuery>

namespace tarvo::sales::testing {

namespace {

class Pedido6Test : public PedidoJanelaTest {
protected:
    Pedido6Test()
    {
        cadastrosPedido();
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, CODBARRAS, DESCRICAO, UNID,"
                " VR_VENDA, VR_COMPRA, INC_ICM) VALUES"
                " (1, 400, '400', 'CESTA BASICA', 'UN', 13, 8, 'S'),"
                " (1, 401, '401', 'ARROZ 5KG', 'UN', 6, 3, 'S'),"
                " (1, 402, '402', 'FEIJAO 1KG', 'UN', 4, 2, 'S')"_s);
        // One tree is worth 2 × 5 + 1 × 3 = 13, the price of product 400 itself. The components'
        // values here (5 and 3) differ from their own sale prices (6 and 4), so a test can tell
        // which of the two was used.
        db.exec(u"INSERT INTO CE_ARVOREPRODUTOS (COD_EMP, COD_PROD, COD_COMPONENTE,"
                " QTD_COMPONENTE, VR_VENDA) VALUES (1, 400, 401, 2, 5), (1, 400, 402, 1, 3)"_s);
    }

    std::unique_ptr<Tfrm_pedido6> novaJanela(Tdm_venda &dm, FakeLista &lista)
    {
        lista.novo = true;
        std::unique_ptr<TF_pedido> w = CriaJanelaPedido(u"Tfrm_pedido6"_s, dm, lista);
        // The returned unique_ptr owns the window. With delete-on-close left on, a successful
        // close() would destroy it once and the pointer would destroy it again.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        // The cast is unchecked and relies on the class name passed to CriaJanelaPedido above, so
        // the two must be changed together.
        return std::unique_ptr<Tfrm_pedido6>(static_cast<Tfrm_pedido6 *>(w.release()));
    }
    void cliente(Tfrm_pedido6 &w, Tdm_venda &dm) { cliente7(w, dm); }
    void digitaProduto(Tfrm_pedido6 &w, const QString &codigo)
    {
        ASSERT_TRUE(w.DBEdit3Enter());
        // Selecting everything first makes the typed keys replace the old text instead of being
        // added to it.
        w.DBEdit3->selectAll();
        QTest::keyClicks(w.DBEdit3, codigo);
        w.DBEdit3Exit();
    }
};

// A tree of quantity 2 stays as a cancelled line and adds its components at their tree
// values; the line carries the order value when the quotation is saved.
TEST_F(Pedido6Test, ATreeIsExplodedIntoItsComponents)
{
    Tdm_venda dm(db);
    FakeLista lista(db);
    auto w = novaJanela(dm, lista);
    cliente(*w, dm);
    digitaProduto(*w, u"400"_s);
    ASSERT_TRUE(boxes.empty()) << boxes.texts().join(u" | "_s).toStdString();
    w->DBEdit5Enter();
    w->DBEdit5->selectAll();
    QTest::keyClicks(w->DBEdit5, u"2"_s);
    ASSERT_TRUE(w->DBEdit5Exit());
    w->DBEdit6Enter();
    w->DBEdit6->selectAll();
    QTest::keyClicks(w->DBEdit6, u"13,00"_s);
    ASSERT_TRUE(w->DBEdit6Exit()) << boxes.texts().join(u" | "_s).toStdString();
    w->BitBtn1Click();
    ASSERT_EQ(dm.tbPed_item.RecordCount(), 3) << boxes.texts().join(u" | "_s).toStdString();
    EXPECT_FALSE(w->chkTodosProd->isChecked());
    EXPECT_FALSE(w->pnlCarregando->isVisible());
    w->DBEdit3Esc();
    w->bbSalvar->click();
    // The rows are read in step with the expected list below, so the order by ITEM matters: the
    // tree's own line comes first, then its components in tree order.
    QSqlQuery q = db.exec(
        u"SELECT COD_PROD, CANCELADO, QTD, VR_UNIT, VR_TOTAL FROM PV_PED_ITEM ORDER BY ITEM"_s);
    struct Linha {
        int produto;
        QString cancelado;
        double qtd;
        double unit;
    };
    // Two trees need 2 × 2 = 4 of product 401 and 2 × 1 = 2 of product 402, at the tree's values 5
    // and 3.
    const Linha esperadas[] = {{401, u"N"_s, 4, 5}, {402, u"N"_s, 2, 3}};
    ASSERT_TRUE(q.next()) << boxes.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(q.value(0).toInt(), 400);
    EXPECT_EQ(q.value(1).toString(), u"S"_s);
    // The line carries the order's value; the writer keeps a cancelled item's total at 0.
    EXPECT_DOUBLE_EQ(q.value(3).toDouble() * std::max(q.value(2).toDouble(), 1.0), 26);
    for (const Linha &l : esperadas) {
        SCOPED_TRACE(l.produto);
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), l.produto);
        EXPECT_EQ(q.value(1).toString(), l.cancelado);
        EXPECT_DOUBLE_EQ(q.value(2).toDouble(), l.qtd);
        EXPECT_DOUBLE_EQ(q.value(3).toDouble(), l.unit);
    }
    EXPECT_FALSE(q.next());
    // The header total counts the components once: 4 × 5 + 2 × 3 = 26, the same as two trees at
    // 13.
    EXPECT_DOUBLE_EQ(db.scalar(u"SELECT VR_PEDIDO FROM PV_PEDIDO"_s).toDouble(), 26);
    EXPECT_TRUE(w->close());
}

// Unless "Todos Produtos" is ticked only trees are keyed.
TEST_F(Pedido6Test, APlainProductIsRefusedUnlessEveryProductIsAllowed)
{
    Tdm_venda dm(db);
    FakeLista lista(db);
    auto w = novaJanela(dm, lista);
    cliente(*w, dm);
    digitaProduto(*w, u"401"_s);
    EXPECT_EQ(boxes.texts(), QStringList{u"O produto digitado não é uma árvore de produtos!"_s});
    EXPECT_EQ(dm.tbPed_item.FieldByName(u"COD_PROD"_s).AsInteger(), 0);
    // Without this the refusal from the first attempt would still be recorded and the check for no
    // messages below would fail.
    boxes.clear();
    w->chkTodosProd->setChecked(true);
    digitaProduto(*w, u"401"_s);
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(dm.tbPed_item.FieldByName(u"COD_PROD"_s).AsInteger(), 401);
    boxes.answerYes(); // the items keyed are not kept
    EXPECT_TRUE(w->close());
}

// A scale label names the tree and the number of trees: the item completes itself and is
// exploded; a label of a plain product is refused like its code.
TEST_F(Pedido6Test, AScaleLabelOfATreeIsCompletedAndExploded)
{
    // The setting is written before the data module and the window are built, so both start with
    // it in place.
    db.exec(u"UPDATE VD_PARAMETRO SET QTD_DIG_PROD_ETIQ_PADARIA = 4"_s);
    Tdm_venda dm(db);
    FakeLista lista(db);
    auto w = novaJanela(dm, lista);
    cliente(*w, dm);
    digitaProduto(*w, u"2040100020000"_s);
    EXPECT_EQ(boxes.texts(), QStringList{u"O produto digitado não é uma árvore de produtos!"_s});
    EXPECT_EQ(dm.tbPed_item.RecordCount(), 0);
    boxes.clear();
    // Nothing is typed as quantity or price and the item's save button is not clicked: leaving the
    // product field alone has to produce all three records.
    digitaProduto(*w, u"2040000020000"_s);
    ASSERT_EQ(dm.tbPed_item.RecordCount(), 3) << boxes.texts().join(u" | "_s).toStdString();
    // Only lines not cancelled are collected, which drops the tree's own line and leaves two of
    // the three records. Quantities 4 and 2 show that the label stood for two trees.
    QList<QPair<int, double>> itens;
    for (dm.tbPed_item.First(); !dm.tbPed_item.Eof(); dm.tbPed_item.Next())
        if (dm.tbPed_item.FieldByName(u"CANCELADO"_s).AsString() == u"N"_s)
            itens << qMakePair(dm.tbPed_item.FieldByName(u"COD_PROD"_s).AsInteger(),
                               dm.tbPed_item.FieldByName(u"QTD"_s).AsFloat());
    EXPECT_EQ(itens, (QList<QPair<int, double>>{{401, 4}, {402, 2}}));
    boxes.answerYes(); // the items keyed are not kept
    EXPECT_TRUE(w->close());
}

TEST_F(Pedido6Test, Picture)
{
    Tdm_venda dm(db);
    FakeLista lista(db);
    auto w = novaJanela(dm, lista);
    w->resize(1280, 720);
    cliente(*w, dm);
    digitaProduto(*w, u"400"_s);
    QCoreApplication::processEvents();
    tarvo::testing::expectFitsClerkScreens(&*w, u"tfrm_pedido6"_s);
    // Fitted as the opener fits it, within the room a 1280×720 screen leaves.
    const QSize sala = tarvo::testing::areaJanelas(tarvo::testing::kTela1280);
    tarvo::ui::fitsTheArea(&*w, QRect(QPoint(0, 0), sala));
    // Lets the pending resize and layout events run, so that the grab shows the window at its
    // fitted size.
    QCoreApplication::processEvents();
    const QImage shot = w->grab().toImage();
    EXPECT_EQ(shot.size(), sala);
    tarvo::testing::salvaFoto(shot, u"tfrm_pedido6"_s);
    boxes.answerYes(); // the items keyed are not kept
    EXPECT_TRUE(w->close());
}

} // namespace

} // namespace tarvo::sales::testing
