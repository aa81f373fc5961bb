/*
 * Drives the order windows that a factory builds from a class name: keys orders through their
 * widgets, then checks the dataset, the tables or the window itself. Most tests call the factory
 * directly with a data module and a FakeLista; the last two go through TF_orcamentos, where the
 * row in VD_PARAMETRO decides the class. Parameters are therefore written before the window or the
 * list is created. Open windows are looked up by class name alone, so a test closes its window
 * before it ends.
 */
#include "sales/ui/variantes_pedido.h"

#include "sales/ui/tests/pedido_janela_fixture.h"

#include "framework/testing/layout_check.h"
#include "framework/ui/window_opener.h"

namespace tarvo::sales::testing {

namespace {

class VariantesPedidoTest : public PedidoJanelaTest {
protected:
    VariantesPedidoTest()
    {
        // The product's code and bar code are both 100, the text that keyAndSave() types.
        cadastrosPedido();
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, CODBARRAS, DESCRICAO, UNID,"
                " VR_VENDA, VR_COMPRA, INC_ICM) VALUES (1, 100, '100', 'ARROZ 5KG', 'UN', 2.5,"
                " 1.5, 'S')"_s);
    }

    // Customer 7, three of product 100 at 2,50, saved open.
    void keyAndSave(TF_pedido &w, Tdm_venda &dm)
    {
        cliente7(w, dm);
        produtoDigitado(w, u"100"_s);
        itemSalvo(w, dm, u"3"_s, u"2,50"_s);
        w.DBEdit3Esc();
        // A failed assertion returns from this helper only, and the caller carries on; its own
        // check of PV_PEDIDO then reports the missing order.
        ASSERT_TRUE(w.bbSalvar->isEnabled());
        w.bbSalvar->click();
    }
};

// Every variant opens through the factory on a new order, keys and saves it like the base
// window, and is found open under its own class and those it derives from.
TEST_F(VariantesPedidoTest, EveryVariantSavesAnOrderAndIsFoundOpen)
{
    // ancestrais need not hold the whole chain: Tfrm_pedido9 names just Tfrm_pedido4, whose own
    // row names Tfrm_pedido3 and Tfrm_pedido2.
    struct Caso {
        const char *classe;
        QStringList ancestrais;
    };
    const Caso casos[] = {
        {"Tfrm_pedido2", {u"TF_pedido"_s}},
        {"Tfrm_pedido3", {u"Tfrm_pedido2"_s}},
        {"Tfrm_pedido4", {u"Tfrm_pedido3"_s, u"Tfrm_pedido2"_s}},
        {"Tfrm_pedido6", {u"Tfrm_pedido2"_s}},
        {"Tfrm_pedido9", {u"Tfrm_pedido4"_s}},
        {"Tfrm_pedido10", {u"Tfrm_pedido4"_s}},
        {"Tfrm_Pedido11", {u"Tfrm_pedido3"_s}},
    };
    int pedidos = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.classe);
        const QString classe = QString::fromLatin1(c.classe);
        // Declared before the window, which is given both, so that they are destroyed after it.
        Tdm_venda dm(db);
        FakeLista lista(db);
        lista.novo = true;
        std::unique_ptr<TF_pedido> w = CriaJanelaPedido(classe, dm, lista);
        ASSERT_TRUE(w);
        // The unique_ptr owns the window; with this attribute on, close() would schedule a second
        // deletion.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        ASSERT_TRUE(w->Criado());
        EXPECT_EQ(w->objectName(), classe);
        EXPECT_EQ(JanelaPedidoAberta(classe), w.get());
        for (const QString &a : c.ancestrais)
            EXPECT_EQ(JanelaPedidoAberta(a), w.get()) << a.toStdString();
        // The lookup works from derived to base only: Tfrm_pedido5 is itself found as
        // Tfrm_pedido2, yet an open Tfrm_pedido2 must not be found as Tfrm_pedido5.
        EXPECT_EQ(JanelaPedidoAberta(u"Tfrm_pedido5"_s), nullptr);
        w->show();
        keyAndSave(*w, dm);
        ++pedidos;
        // The cases share one database, so orders add up: after the third variant the table must
        // hold three.
        EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM PV_PEDIDO"_s).toInt(), pedidos)
            << boxes.texts().join(u" | "_s).toStdString();
        EXPECT_TRUE(w->close());
        // The object still exists here, held by w, so closing the window is enough to take it out
        // of the lookup.
        EXPECT_EQ(JanelaPedidoAberta(classe), nullptr);
        boxes.clear();
    }
    // A name the factory does not build gives null. Both temporaries live until the comparison is
    // done.
    EXPECT_EQ(CriaJanelaPedido(u"Tfrm_pedido8"_s, *std::make_unique<Tdm_venda>(db),
                               *std::make_unique<FakeLista>(db)),
              nullptr);
}

// Variant 7 keys the order's volume and kind and the item's observation.
TEST_F(VariantesPedidoTest, VariantSevenStoresVolumeKindAndItemObservation)
{
    db.exec(u"UPDATE VD_PARAMETRO SET DESC_LIVRE_PROD_PEDVENDA = 'S'"_s);
    Tdm_venda dm(db);
    FakeLista lista(db);
    lista.novo = true;
    auto w = CriaJanelaPedido(u"Tfrm_Pedido7"_s, dm, lista);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    auto *sete = qobject_cast<Tfrm_Pedido7 *>(w.get());
    ASSERT_NE(sete, nullptr);
    // Checked before show(): the caption is already set when the factory returns, which is why the
    // parameter is updated first.
    EXPECT_EQ(sete->lblObsItem->text(), u"Descrição Livre"_s);
    w->show();
    QTest::keyClicks(sete->dbeVolume, u"3"_s);
    QTest::keyClicks(sete->dbeEspecie, u"cx"_s);
    sete->dbeEspecie->clearFocus();
    keyAndSave(*w, dm);
    QSqlQuery q = db.exec(u"SELECT VOLUME, ESPECIE FROM PV_PEDIDO"_s);
    ASSERT_TRUE(q.next()) << boxes.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(q.value(0).toString(), u"3"_s);
    // Typed as "cx", stored in capitals.
    EXPECT_EQ(q.value(1).toString(), u"CX"_s);
    // Only one row was fetched, so the query is ended by hand rather than left active while the
    // window closes.
    q.finish();
    EXPECT_TRUE(w->close());
}

TEST_F(VariantesPedidoTest, Picture)
{
    Tdm_venda dm(db);
    FakeLista lista(db);
    lista.novo = true;
    auto w = CriaJanelaPedido(u"Tfrm_Pedido7"_s, dm, lista);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->resize(1280, 720);
    w->show();
    QCoreApplication::processEvents();
    tarvo::testing::expectFitsClerkScreens(&*w, u"tfrm_pedido7"_s);
    // Fitted as the opener fits it, within the room a 1280×720 screen leaves.
    const QSize sala = tarvo::testing::areaJanelas(tarvo::testing::kTela1280);
    // The first check ran at a full 1280×720; this one shrinks the window to the area left for it,
    // and the picture must match that exactly. grab() counts device pixels, so the sizes agree
    // only at a scale factor of 1.
    tarvo::ui::fitsTheArea(&*w, QRect(QPoint(0, 0), sala));
    QCoreApplication::processEvents();
    const QImage shot = w->grab().toImage();
    EXPECT_EQ(shot.size(), sala);
    tarvo::testing::salvaFoto(shot, u"tfrm_pedido7"_s);
    EXPECT_TRUE(w->close());
}

// Variant 5 changes an order with the user who opens it as its picker.
TEST_F(VariantesPedidoTest, VariantFiveMakesTheUserThePicker)
{
    order(70, "D", 10, 0);
    Tdm_venda dm(db);
    FakeLista lista(db);
    // The data module is placed on order 70 before the window is built, and novo is not set as it
    // is for new orders.
    openExisting(dm, 70);
    auto w = CriaJanelaPedido(u"Tfrm_pedido5"_s, dm, lista);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    ASSERT_TRUE(w->Criado());
    EXPECT_TRUE(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // The window is never shown or saved: creating it already puts the nickname in the dataset,
    // and the table is not read.
    EXPECT_EQ(dm.tbPedido.FieldByName(u"FUNC_SEP"_s).AsString(), db::currentNickname());
    EXPECT_EQ(JanelaPedidoAberta(u"Tfrm_pedido2"_s), w.get());
    EXPECT_TRUE(w->close());
}

// The order list keys new orders in the installation's variant.
TEST_F(VariantesPedidoTest, TheOrderListOpensTheVariantOfTheParameter)
{
    struct Caso {
        const char *tipo;
        const char *peso;
        const char *classe;
        const char *caption;
    };
    // An empty classe means that no window may open, as for type 12. Type 4 with weight per volume
    // on gives Tfrm_pedido9.
    const Caso casos[] = {
        {"4", "S", "Tfrm_pedido9", "Pedido de Venda - incluindo"},
        {"5", "N", "Tfrm_pedido2", "Pedido de Venda - incluindo ()"},
        {"12", "N", "", ""},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.tipo);
        db.exec(u"UPDATE VD_PARAMETRO SET TIPOFORMPED = ?, HAB_PESO_POR_VOLUME = ?"_s,
                {QString::fromLatin1(c.tipo), QString::fromLatin1(c.peso)});
        auto *list = new TF_orcamentos;
        list->show();
        list->tbnovoClick();
        if (*c.classe == 0) {
            EXPECT_EQ(list->Pedido(), nullptr);
        } else {
            ASSERT_NE(list->Pedido(), nullptr);
            EXPECT_EQ(list->Pedido()->objectName(), QString::fromLatin1(c.classe));
            EXPECT_EQ(list->Pedido()->windowTitle(), QString::fromUtf8(c.caption));
            EXPECT_TRUE(list->Pedido()->close());
            // No event loop runs here, so deletions deferred by close() are carried out by hand,
            // before the list is closed in turn.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        EXPECT_TRUE(list->close());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The boxes are not cleared between cases, so this covers all three: even the type that opens
    // nothing must do so without a message.
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u" | "_s).toStdString();
}

// Variant 4 opens over the whole program when the installation asks for it.
TEST_F(VariantesPedidoTest, VariantFourMayOpenModal)
{
    db.exec(u"UPDATE VD_PARAMETRO SET TIPOFORMPED = '4', ABE_PED_SHOWMODAL = 'S'"_s);
    auto *list = new TF_orcamentos;
    list->show();
    list->tbnovoClick();
    ASSERT_NE(list->Pedido(), nullptr);
    EXPECT_EQ(list->Pedido()->objectName(), u"Tfrm_pedido4"_s);
    // tbnovoClick() has already returned with the window open, so the modality blocks input to
    // other windows but not the calling code.
    EXPECT_EQ(list->Pedido()->windowModality(), Qt::ApplicationModal);
    EXPECT_TRUE(list->Pedido()->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(list->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

} // namespace tarvo::sales::testing
