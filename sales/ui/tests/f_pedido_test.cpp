/*
 * Runs the order entry window and the order list over a test database and checks what the clerk
 * sees against what the tables hold. Most tests put an order in the tables, build the data module
 * and a fake list on the same connection, choose a new or an existing order, and only then create
 * the window. Opening and closing move the order's status in PV_PEDIDO, so that column is read
 * back around each close. Message boxes are collected in boxes, which shows both the refusals and
 * the absence of questions.
 */
#include "sales/ui/tests/pedido_janela_fixture.h"

#include "framework/testing/layout_check.h"
#include "framework/ui/window_opener.h"

#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::sales;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

using tarvo::sales::testing::FakeLista;
using TF_pedidoTest = tarvo::sales::testing::PedidoJanelaTest;

} // namespace

// An existing order: locked while the window is open ('C' untouched), its gross total shown.
TEST_F(TF_pedidoTest, AnExistingOrderIsLockedWhileOpenAndShowsItsGrossTotal)
{
    // Expected status before, during and after the window: order 50 goes from D to B and back to
    // D, while order 51 stays C throughout.
    const struct {
        int number;
        const char *before, *whileOpen, *after;
    } cases[] = {{50, "D", "B", "D"}, {51, "C", "C", "C"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.number);
        // The stored VR_PEDIDO is 90 and the last argument is 10; the window adds them back
        // together, so it shows 100,00 while the column must still read 90 after the close.
        order(c.number, c.before, 90, 10);
        Tdm_venda dm(db);
        FakeLista lista(db);
        openExisting(dm, c.number);
        auto w = window(dm, lista);
        ASSERT_TRUE(w->Criado());
        w->show();
        EXPECT_EQ(w->lbltotal->text(), u"100,00"_s);
        EXPECT_EQ(w->DBEdit1->text(), QString::number(c.number));
        EXPECT_FALSE(w->dbcod_cli->isEnabled());
        EXPECT_EQ(w->Estado().ModoAberturaPedido, u"2"_s);
        EXPECT_EQ(w->dbnome_cli->text().trimmed().isEmpty(), false);
        EXPECT_EQ(w->wwdblckEndereco->count(), 1);
        EXPECT_EQ(status(c.number), QString::fromLatin1(c.whileOpen));
        EXPECT_TRUE(w->close());
        EXPECT_EQ(status(c.number), QString::fromLatin1(c.after));
        // The fake list is built anew for each case, so one closing notice is expected each time,
        // not a running count.
        EXPECT_EQ(lista.fechamentos, 1);
        // Nothing of the edit was written.
        EXPECT_DOUBLE_EQ(
            db.scalar(u"SELECT VR_PEDIDO FROM PV_PEDIDO WHERE COD_PED = ?"_s, {c.number})
                .toDouble(),
            90);
    }
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u" | "_s).toStdString();
}

// A new order lives only in the dataset's Insert state until it is saved: it shows number 0, and
// closing it with nothing keyed leaves PV_PEDIDO empty and asks nothing.
TEST_F(TF_pedidoTest, ANewOrderStartsWithItsDefaults)
{
    Tdm_venda dm(db);
    FakeLista lista(db);
    lista.novo = true;
    auto w = window(dm, lista);
    ASSERT_TRUE(w->Criado());
    w->show();
    EXPECT_EQ(dm.tbPedido.State(), db::DatasetState::Insert);
    EXPECT_EQ(w->DBEdit1->text(), u"0"_s);
    EXPECT_EQ(w->lbltotal->text(), u"0,00"_s);
    EXPECT_EQ(w->dblckTipoMovto->currentText(), u"BONIFICACAO"_s);
    EXPECT_EQ(w->dblcboxFil->currentText(), u"001-MATRIZ"_s);
    EXPECT_EQ(w->dblcboxFil->count(), 2);
    EXPECT_TRUE(w->dblckVendedor->isVisible());
    EXPECT_FALSE(w->DBText1->isVisible());
    EXPECT_TRUE(w->dbcod_cli->isEnabled());
    // The opening mode is "0" for a new order, where the customer code can be keyed, and "2" for
    // an existing one, where it is disabled.
    EXPECT_EQ(w->Estado().ModoAberturaPedido, u"0"_s);
    EXPECT_TRUE(w->close());
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM PV_PEDIDO"_s).toInt(), 0);
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u" | "_s).toStdString();
}

// Customer 12 has no active delivery address: refused, logged, the address list empty.
TEST_F(TF_pedidoTest, ACustomerWithoutDeliveryAddressIsRefusedAtTheCustomerExit)
{
    Tdm_venda dm(db);
    FakeLista lista(db);
    lista.novo = true;
    auto w = window(dm, lista);
    w->show();
    QTest::keyClicks(w->dbcod_cli, u"12"_s);
    // Keying alone does not leave the box, so the exit handler is called directly to run the
    // customer check.
    w->dbcod_cliExit();
    const QString message =
        u"ATENÇÃO! Não foi possível localizar os endereços do cliente (código do cliente: 12)!"_s;
    // The refusal brings up two boxes; only the first one's text is checked, and it must name the
    // code keyed.
    ASSERT_EQ(boxes.count(), 2);
    EXPECT_EQ(boxes.texts().first(), message);
    EXPECT_EQ(QDir(QDir(home.path()).filePath(u"Logs_Vendas_PedidoVenda"_s))
                  .entryList(QDir::Files)
                  .size(),
              1);
    EXPECT_EQ(w->wwdblckEndereco->count(), 0);
    // The user's name is on the order even though the customer was refused.
    EXPECT_EQ(dm.tbPedido.FieldByName(u"USUARIO_CADASTRO"_s).AsString(), u"ANA SOUZA"_s);

    // Customer 7 has one: it is taken with the freight of its state switched on.
    boxes.clear();
    // Emptied first so that the 7 is not added to whatever the refusal left in the box.
    w->dbcod_cli->clear();
    QTest::keyClicks(w->dbcod_cli, u"7"_s);
    w->dbcod_cliExit();
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(w->wwdblckEndereco->count(), 1);
    EXPECT_EQ(dm.tbPedido.FieldByName(u"COD_ENDERECO"_s).AsInteger(), 1);
    EXPECT_EQ(dm.tbPedido.FieldByName(u"TIPO_CALC_FRETE"_s).AsInteger(), 1);
    EXPECT_TRUE(w->dbchkFreteUF->isVisible());
    EXPECT_TRUE(w->dbchkFreteUF->isChecked());
    EXPECT_TRUE(w->close());
}

// A captured order's note at its longest (the handheld's 200, a blank, the customer's 100) is
// shown whole: the save writes back what the field holds.
TEST_F(TF_pedidoTest, AnExistingOrdersLongestNoteIsShownWhole)
{
    order(62, "D", 50, 0);
    // Each part is padded to its full width: 200 characters, one blank and 100 more make the 301
    // expected below. A shorter length limit on the edit box would cut the text, and a later save
    // would then lose the end of the note.
    const QString nota = u"ENTREGAR PELA MANHÃ NO PORTÃO 2: "_s.leftJustified(200, u'Ç') + u' ' +
                         u"LIGAR ANTES: "_s.leftJustified(100, u'9');
    db.exec(u"UPDATE PV_PEDIDO SET OBS = ? WHERE COD_PED = 62"_s, {nota});
    Tdm_venda dm(db);
    FakeLista lista(db);
    openExisting(dm, 62);
    auto w = window(dm, lista);
    w->show();
    EXPECT_EQ(w->DBEdit8->text(), nota);
    EXPECT_EQ(w->DBEdit8->text().size(), 301);
    EXPECT_TRUE(w->close());
}

// While the list carries the reopening mark "S", closing is refused with a message and the order
// keeps its lock B. Once the mark is cleared the same window closes and the status returns to D.
TEST_F(TF_pedidoTest, AReopenedOrderKeepsTheWindowOpen)
{
    order(60, "D", 50, 0);
    Tdm_venda dm(db);
    FakeLista lista(db);
    openExisting(dm, 60);
    lista.reabertura = u"S"_s;
    auto w = window(dm, lista);
    w->show();
    EXPECT_FALSE(w->close());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(boxes.texts(),
              QStringList{u"Pedido foi reaberto, necessário SALVAR ou FINALIZAR."_s});
    EXPECT_EQ(status(60), u"B"_s);
    lista.LimpaMarcaReabertura();
    EXPECT_TRUE(w->close());
    EXPECT_EQ(status(60), u"D"_s);
}

// The list opens the entry window for a new order and refuses an order held elsewhere.
TEST_F(TF_pedidoTest, TheOrderListOpensNewOrdersAndRefusesHeldOnes)
{
    order(70, "D", 10, 0);
    order(71, "B", 20, 0);
    // The refusal message takes its user and station from these columns, so they must be filled
    // for order 71 to be reported as held by CARLOS at CAIXA2.
    db.exec(u"UPDATE PV_PEDIDO SET COD_USER_STATUS_PED = 2, USUARIO_STATUS_PED = 'CARLOS',"
            " ESTACAO_STATUS_PED = 'CAIXA2' WHERE COD_PED = 71"_s);
    auto *list = new TF_orcamentos;
    list->show();
    ASSERT_EQ(list->adodtsPedidos.RecordCount(), 2);
    EXPECT_EQ(list->grdPedidos->model()->headerData(0, Qt::Horizontal).toString(), u"Número"_s);
    EXPECT_EQ(list->tbnovo->toolTip(), u"Novo orçamento"_s);

    // The change button acts on the list's current row, so the cursor is placed on the order
    // before the click handler is called.
    ASSERT_TRUE(list->adodtsPedidos.Locate(u"COD_PED"_s, 71));
    list->tbalteraClick();
    EXPECT_EQ(boxes.texts(), QStringList{u"O pedido 71 está aberto por CARLOS na estação CAIXA2 e "
                                         "não pode ser alterado agora."_s});
    EXPECT_EQ(list->Pedido(), nullptr);
    EXPECT_FALSE(list->tbaltera->isChecked());

    boxes.clear();
    ASSERT_TRUE(list->adodtsPedidos.Locate(u"COD_PED"_s, 70));
    list->tbalteraClick();
    ASSERT_NE(list->Pedido(), nullptr);
    EXPECT_EQ(list->Pedido()->DBEdit1->text(), u"70"_s);
    EXPECT_EQ(status(70), u"B"_s);
    EXPECT_FALSE(list->close()); // the entry window is still open
    // Drops any box the refused close brought up, so that the final check covers only what
    // follows.
    boxes.clear();
    EXPECT_TRUE(list->Pedido()->close());
    // Deferred deletes wait for an event loop that the test does not run, so they are sent by
    // hand; Pedido() is expected to be null only after that.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(status(70), u"D"_s);
    EXPECT_EQ(list->Pedido(), nullptr);

    list->tbnovoClick();
    ASSERT_NE(list->Pedido(), nullptr);
    EXPECT_TRUE(list->Pedido()->isVisible());
    EXPECT_EQ(list->Pedido()->windowTitle(), u"Pedido de Venda - incluindo"_s);
    EXPECT_EQ(list->Venda().tbPedido.State(), db::DatasetState::Insert);
    EXPECT_TRUE(list->Pedido()->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(list->tbnovo->isChecked());
    EXPECT_TRUE(list->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u" | "_s).toStdString();
}

// How a clerk sees an existing order with two items at 1280×720 (and the list that opened it);
// the pictures are left beside the test program.
TEST_F(TF_pedidoTest, Picture)
{
    order(80, "D", 1234.5, 0);
    // Keyed in with its moment: the header shows the date and the time whole.
    db.exec(u"UPDATE PV_PEDIDO SET USUARIO_CADASTRO = 'ADMINISTRADOR', DATA_HORA_CADASTRO = ?"
            " WHERE COD_PED = 80"_s,
            {QDateTime(QDate(2026, 12, 17), QTime(14, 30, 59))});
    db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID) VALUES"
            " (1, 5, 'LEITE INTEGRAL 1L', 'UN'), (1, 6, 'CAFE TORRADO 500G', 'PC')"_s);
    // The item rows hold the product code as text, '5' and '6', matching the products 5 and 6
    // inserted above.
    db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, UNID, QTD, VR_UNIT,"
            " DESCONTO, VR_TOTAL) VALUES (1, 80, 1, '5', 'UN', 120, 4.5, 0, 540),"
            " (1, 80, 2, '6', 'PC', 40, 17.36, 0, 694.4)"_s);
    Tdm_venda dm(db);
    FakeLista lista(db);
    openExisting(dm, 80);
    auto w = window(dm, lista);
    w->resize(1280, 720);
    w->show();
    // Lets the pending show and layout events run before the columns are examined and the picture
    // is taken.
    QCoreApplication::processEvents();
    // Every item column shows but the margin (no minimum margin is set).
    int hidden = 0;
    for (int c = 0; c < w->DBGrid1->model()->columnCount(); ++c)
        hidden += w->DBGrid1->isColumnHidden(c) ? 1 : 0;
    // Twelve columns in the model with one hidden leaves eleven on screen; a new item column
    // changes this count.
    EXPECT_EQ(w->DBGrid1->model()->columnCount(), 12);
    EXPECT_EQ(hidden, 1);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"f_pedido"_s);
    // Fitted as the opener fits it, within the room a 1280×720 screen leaves.
    const QSize sala = tarvo::testing::areaJanelas(tarvo::testing::kTela1280);
    tarvo::ui::fitsTheArea(w.get(), QRect(QPoint(0, 0), sala));
    QCoreApplication::processEvents();
    const QImage shot = w->grab().toImage();
    // The grabbed image has the size of the window, so a minimum size larger than the room
    // available would make the window refuse to shrink and show up here.
    EXPECT_EQ(shot.size(), sala);
    tarvo::testing::salvaFoto(shot, u"f_pedido"_s);
    EXPECT_TRUE(w->close());

    auto *list = new TF_orcamentos;
    list->resize(1280, 720);
    list->show();
    QCoreApplication::processEvents();
    tarvo::testing::expectFitsClerkScreens(list, u"f_orcamentos_vazia"_s);
    tarvo::testing::salvaFoto(list->grab().toImage(), u"f_orcamentos_vazia"_s);
    EXPECT_TRUE(list->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u" | "_s).toStdString();
}
