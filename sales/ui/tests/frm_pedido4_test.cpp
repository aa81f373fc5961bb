/*
 * Tests the order windows Tfrm_pedido3 and Tfrm_pedido4: box and pack quantities, the customer's
 * price per box, the authorisation of a changed price, the vehicle demand and the linking of
 * customer returns. The tests call the windows' handlers directly and compare the item dataset,
 * the message boxes gathered in boxes and the saved tables. Installation parameters are read from
 * VD_PARAMETRO, so a test changes them before it builds its data module and window. Where a
 * handler opens a modal dialog, a zero timer is queued first and works the dialog from inside its
 * own event loop.
 */
#include "sales/ui/variantes_pedido.h"

#include "sales/ui/frm_escolha_opc_auto_por_vb.h"
#include "sales/ui/frm_ped_descto.h"
#include "sales/ui/tests/pedido_janela_fixture.h"

#include "framework/testing/layout_check.h"

#include <QApplication>
#include <QRadioButton>
#include <QTimer>

namespace tarvo::sales::testing {

namespace {

// Variants 3 and 4 over customer 7 and product 100 ("CAFE 500G", sold by the unit, boxes of 12
// "CX" with a 10 % tolerance, packs of 10 "FD").
class Pedido4Test : public PedidoJanelaTest {
protected:
    Pedido4Test()
    {
        cadastrosPedido();
        db.exec(u"INSERT INTO CE_UNIDADES (COD_EMP, COD_UNID, DESCRICAO, EXIGE_VASILHAME) VALUES"
                " (1, 'CX', 'CAIXA', 'N'), (1, 'FD', 'FARDO', 'N')"_s);
        // These factors feed the expected numbers below: a box CX holds 12 units, a pack FD holds
        // 10, and the keyed quantity may stray 10 % from the boxed one.
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, CODBARRAS, DESCRICAO, UNID,"
                " VR_VENDA, VR_COMPRA, INC_ICM, FATOR, FATORUN, PE_QTD, PE_UNID,"
                " PERC_TOLERANCIA_FC) VALUES (1, 100, '100', 'CAFE 500G', 'UN', 2.5, 1.5, 'S',"
                " 12, 'CX', 10, 'FD', 10)"_s);
        db.exec(u"UPDATE VD_PARAMETRO SET TIPOFORMPED = '4'"_s);
        db.exec(u"INSERT INTO LG_VEICULO (COD_EMP, COD_VEI, MODELO, PLACA) VALUES"
                " (1, 4, 'VW DELIVERY', 'ABC1D23')"_s);
    }

    template <typename W> std::unique_ptr<W> novo(Tdm_venda &dm, FakeLista &lista)
    {
        lista.novo = true;
        // Builds the wanted class directly instead of going through the window factory, so the
        // class tested is fixed by W, whatever TIPOFORMPED says. The unique_ptr owns the window,
        // hence no deletion on close.
        auto w = std::make_unique<W>(dm, lista);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        return w;
    }
    // Customer 7 and the product 100 keyed in a new item.
    static void produto(TF_pedido &w, Tdm_venda &dm)
    {
        cliente7(w, dm);
        produtoDigitado(w, u"100"_s);
    }
    double item(Tdm_venda &dm, const char *campo)
    {
        return dm.tbPed_item.FieldByName(QString::fromLatin1(campo)).AsFloat();
    }
};

// Keying by boxes: 10 boxes of 12 give 120; a quantity within 10 % of it passes, outside it is
// refused with the tolerance message.
TEST_F(Pedido4Test, TheQuantityOfTheBoxesStaysWithinTheTolerance)
{
    Tdm_venda dm(db);
    FakeLista lista(db);
    auto w = novo<Tfrm_pedido4>(dm, lista);
    produto(*w, dm);
    // Entering the unit field proposes the product's box unit, and leaving the box count then
    // multiplies by the factor: 10 × 12 = 120.
    w->lcbunidEnter();
    EXPECT_EQ(dm.tbPed_item.FieldByName(u"FATOR_UND"_s).AsString(), u"CX"_s);
    digita(w->dbeFATOR_QTD, u"10"_s);
    w->dbeFATOR_QTDExit();
    EXPECT_DOUBLE_EQ(item(dm, "QTD"), 120.0);
    const struct {
        const char *qtd;
        bool aceita;
    } casos[] = {{"108", true}, {"107", false}, {"132", true}, {"133", false}};
    // 10 % of 120 is 12, so the range runs from 108 to 132 with both ends accepted; 107 and 133
    // are the first values outside.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.qtd);
        // Without this, the refusal of 107 would still be in the list when 132 is checked.
        boxes.clear();
        w->DBEdit5Enter();
        digita(w->DBEdit5, QString::fromLatin1(c.qtd));
        w->DBEdit5Exit(w->DBEdit6);
        EXPECT_EQ(boxes.texts().contains(
                      u"Quantidade fora do % de tolerância permitido ! Verifique ..."_s),
                  !c.aceita)
            << boxes.texts().join(u" | "_s).toStdString();
    }
    // Packs of the boxed total: 120 in packs of 10.
    w->dbePEQTDEnter();
    // The last quantity keyed was the refused 133. The 12 packs come from 120 / 10, so the boxes'
    // total counts here and not the refused entry.
    EXPECT_DOUBLE_EQ(item(dm, "PE_QTD"), 12.0);
    EXPECT_EQ(dm.tbPed_item.FieldByName(u"PE_UND"_s).AsString(), u"FD"_s);
    boxes.answerYes(); // the items keyed are not kept
    EXPECT_TRUE(w->close());
}

// Variant 3: the quantity gives the boxes and packs; the customer's price per box splits into a
// unit price never below it and a discount that gives it back.
TEST_F(Pedido4Test, VariantThreeSplitsTheCustomersBoxPrice)
{
    // With 3 units to a box the price of 10 does not divide evenly, which is what brings out the
    // rounding. Clearing the pack data leaves the box as the product's one conversion.
    db.exec(u"UPDATE CE_PRODUTOS SET FATOR = 3, PE_QTD = 0, PE_UNID = NULL"_s);
    db.exec(u"UPDATE VD_PARAMETRO SET TIPOFORMPED = '3', DEFINE_VR_NEG_CLI_FATOR_CONV = 'S'"_s);
    db.exec(u"INSERT INTO VD_CLIENTEPRECO (COD_EMP, COD_CLI, COD_PROD, VALOR_VENDA) VALUES"
            " (1, 7, 100, 10)"_s);
    Tdm_venda dm(db);
    FakeLista lista(db);
    auto w = novo<Tfrm_pedido3>(dm, lista);
    EXPECT_TRUE(w->dbedtVrCli->isVisible());
    produto(*w, dm);
    EXPECT_DOUBLE_EQ(item(dm, "VR_UNIT_REF_CONV"), 10.0);
    w->DBEdit5Enter();
    digita(w->DBEdit5, u"6"_s);
    ASSERT_TRUE(w->DBEdit5Exit());
    // The opposite direction to variant 4's box entry: 6 units keyed give 6 / 3 = 2 boxes.
    EXPECT_DOUBLE_EQ(item(dm, "FATOR_QTD"), 2.0);
    EXPECT_EQ(dm.tbPed_item.FieldByName(u"FATOR_UND"_s).AsString(), u"CX"_s);
    w->DBEdit6Enter();
    // The 3.00 keyed does not stand: the saved item carries the price derived from the customer's
    // box price.
    digita(w->DBEdit6, u"3,00"_s);
    ASSERT_TRUE(w->DBEdit6Exit()) << boxes.texts().join(u" | "_s).toStdString();
    w->BitBtn1Click();
    ASSERT_EQ(dm.tbPed_item.RecordCount(), 1) << boxes.texts().join(u" | "_s).toStdString();
    w->DBEdit3Esc();
    w->bbSalvar->click();
    QSqlQuery q = db.exec(u"SELECT VR_UNIT, DESCONTO, FATOR_QTD, FATOR_UND FROM PV_PED_ITEM"_s);
    ASSERT_TRUE(q.next()) << boxes.texts().join(u" | "_s).toStdString();
    // 10 / 3 = 3.333… is rounded up to 3.34, so three units make 10.02. The surplus of 0.02 spread
    // over 3 units is 0.0067, and 3.34 − 0.0067 = 3.3333 leads back to 10 a box.
    EXPECT_DOUBLE_EQ(q.value(0).toDouble(), 3.34);
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 0.0067);
    EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 2.0);
    EXPECT_EQ(q.value(3).toString().trimmed(), u"CX"_s);
    q.finish();
    EXPECT_TRUE(w->close());

    // Its descendants do not take the customer's price.
    Tdm_venda dm4(db);
    FakeLista lista4(db);
    auto w4 = novo<Tfrm_pedido4>(dm4, lista4);
    // The parameters are still those that showed the field in variant 3, so it is the window class
    // that hides it.
    EXPECT_FALSE(w4->dbedtVrCli->isVisible());
    EXPECT_TRUE(w4->close());
}

// A unit price other than the original asks whether it is authorised; the authorised price
// becomes the original one, Cancel keeps it as an allowance.
TEST_F(Pedido4Test, AChangedPriceIsAuthorisedOrAnAllowance)
{
    db.exec(u"UPDATE VD_PARAMETRO SET HABPRCAUTORIZADO_PORVBCOMERCIAL = 'S'"_s);
    // The product sells at 2.50 and 2.90 is keyed. Authorising moves the original price to 2.90;
    // cancelling leaves 2.50, and the item is posted either way.
    const struct {
        bool autoriza;
        double original;
    } casos[] = {{true, 2.90}, {false, 2.50}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.autoriza);
        // Both cases share one database, so each starts without orders; the items are removed
        // before the orders they belong to.
        db.exec(u"DELETE FROM PV_PED_ITEM"_s);
        db.exec(u"DELETE FROM PV_PEDIDO"_s);
        Tdm_venda dm(db);
        FakeLista lista(db);
        auto w = novo<Tfrm_pedido4>(dm, lista);
        produto(*w, dm);
        w->DBEdit5Enter();
        digita(w->DBEdit5, u"12"_s);
        w->DBEdit5Exit();
        w->DBEdit6Enter();
        digita(w->DBEdit6, u"2,90"_s);
        ASSERT_TRUE(w->DBEdit6Exit()) << boxes.texts().join(u" | "_s).toStdString();
        bool perguntou = false;
        // Must be queued before BitBtn1Click, which does not return while the dialog is open. The
        // timer fires in the dialog's event loop, and the captured locals are still alive because
        // the click is waiting.
        QTimer::singleShot(0, [&] {
            auto *d = qobject_cast<TfrmEscolhaOpcAutoPorVb *>(QApplication::activeModalWidget());
            // With no such dialog on screen the flag stays false, and the check after the click
            // fails instead of a null pointer being used.
            if (!d)
                return;
            perguntou = true;
            EXPECT_TRUE(d->rbVerbaComercial->isChecked());
            if (c.autoriza) {
                d->rbPrecoAutorizado->setChecked(true);
                d->btnConfirmar->click();
            } else {
                d->btnCancelar->click();
            }
        });
        w->BitBtn1Click();
        EXPECT_TRUE(perguntou);
        ASSERT_EQ(dm.tbPed_item.RecordCount(), 1) << boxes.texts().join(u" | "_s).toStdString();
        EXPECT_DOUBLE_EQ(item(dm, "VR_VENDA_ORIG"), c.original);
        boxes.answerYes(); // the items keyed are not kept
        EXPECT_TRUE(w->close());
    }
}

// Finalising without a vehicle under BLOQUEIA_MOTORISTA_PED4 only asks for it.
TEST_F(Pedido4Test, FinalisingWithoutAVehicleAsksForIt)
{
    db.exec(u"UPDATE VD_PARAMETRO SET BLOQUEIA_MOTORISTA_PED4 = 'S'"_s);
    Tdm_venda dm(db);
    FakeLista lista(db);
    auto w = novo<Tfrm_pedido4>(dm, lista);
    EXPECT_EQ(w->dblckVeiculo->count(), 1);
    // Drops any vehicle already selected, so that the order truly has none.
    w->dblckVeiculo->setCurrentIndex(-1);
    w->bbFinalizaClick();
    EXPECT_EQ(boxes.texts(), QStringList{u"Informe o Veículo"_s});
    // The demand comes before anything is written: no order row exists.
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM PV_PEDIDO"_s).toInt(), 0);
    EXPECT_TRUE(w->close());
}

// The customer's open returns blink the link button after Esc; the dialog refuses a total above
// the order and links the returns that fit when the order is saved.
TEST_F(Pedido4Test, ReturnsThatFitTheOrderAreLinkedOnSave)
{
    // Returns are open titles with negative instalments. Against an order of 40, the 30 fits alone
    // while 30 + 20 = 50 does not.
    for (const auto &[titulo, valor] : {std::pair{500, -30.00}, std::pair{501, -20.00}}) {
        db.exec(u"INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, COD_CLI, DATA)"
                " VALUES (1, 1, ?, 'PD', '1', 7, ?)"_s,
                {titulo, QDateTime(QDate(2026, 12, 1), QTime())});
        db.exec(u"INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA,"
                " VR_PAR) VALUES (1, 1, ?, 'PD', '1', 1, ?)"_s,
                {titulo, valor});
    }
    order(70, "D", 40, 0);
    db.exec(u"UPDATE PV_PEDIDO SET COD_PAGTO = 10, DT_ENTREGA = ? WHERE COD_PED = 70"_s,
            {QDateTime(QDate(2026, 12, 21), QTime(0, 0))});
    db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, UNID, QTD, QTD_SOLIC,"
            " VR_UNIT, VR_TOTAL, CANCELADO, TIPO_OPER) VALUES (1, 70, 1, '100', 'UN', 16, 16,"
            " 2.5, 40, 'N', 'VDA')"_s);
    Tdm_venda dm(db);
    FakeLista lista(db);
    // The order is loaded before the window is built, and lista.novo is left unset, so the window
    // opens on order 70 and not on a new one.
    openExisting(dm, 70);
    auto w = std::make_unique<Tfrm_pedido4>(dm, lista);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
    EXPECT_FALSE(w->btnVincPedDesc->isEnabled());
    w->DBEdit3Esc();
    EXPECT_TRUE(w->btnVincPedDesc->isEnabled());
    EXPECT_TRUE(w->vAlertaDevolucao);
    // cacheKey identifies an icon's content. One tick must change it and the second bring the
    // first icon back; calling the handler directly spares the wait for the real timer.
    const qint64 antes = w->btnVincPedDesc->icon().cacheKey();
    w->Timer1Timer();
    EXPECT_NE(w->btnVincPedDesc->icon().cacheKey(), antes);
    w->Timer1Timer();
    EXPECT_EQ(w->btnVincPedDesc->icon().cacheKey(), antes);

    QStringList totais;
    // Queued ahead of btnVincPedDescClick, which blocks until the dialog closes. An ASSERT that
    // fails in the lambda leaves the lambda alone; the totals list then stays short and the
    // comparison afterwards fails too.
    QTimer::singleShot(0, [&] {
        auto *d = qobject_cast<TfrmPedDescto *>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle(), u":: Devolução ::"_s);
        // "s" marks the current row, "x" changes nothing.
        w->cdsPedDesctoTemp.First();
        QTest::keyClicks(d->DBGrid1, u"s"_s);
        w->cdsPedDesctoTemp.Next();
        QTest::keyClicks(d->DBGrid1, u"x"_s);
        EXPECT_EQ(w->cdsPedDesctoTemp.FieldByName(u"VINCULA"_s).AsString(), u"N"_s);
        QTest::keyClicks(d->DBGrid1, u"s"_s);
        // With both returns marked the total is -50, over the order's 40, so this click brings the
        // refusal message and the dialog stays open.
        d->btnTotal->click();
        totais << d->edtTotal->text();
        // Unmarking the second return leaves -30, which fits, so saving is accepted.
        w->cdsPedDesctoTemp.Last();
        QTest::keyClicks(d->DBGrid1, u"n"_s);
        d->btnSalvar->click();
        totais << d->edtTotal->text();
    });
    w->btnVincPedDescClick();
    EXPECT_EQ(totais, (QStringList{u"-50,00"_s, u"-30,00"_s}));
    EXPECT_EQ(boxes.texts(), QStringList{u"O total da devolução é maior que o Pedido Faturado"_s});
    boxes.clear();
    // The dialog's choice reaches PV_PED_DESCTO with the save of the order: one row for return
    // 500, none for the unmarked 501.
    w->bbSalvar->click();
    EXPECT_EQ(db.scalar(u"SELECT COD_PED_DEV FROM PV_PED_DESCTO WHERE COD_PED = 70"_s).toInt(), 500)
        << boxes.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM PV_PED_DESCTO"_s).toInt(), 1);
}

// Closing the dialog without saving links nothing.
TEST_F(Pedido4Test, ClosingTheReturnsDialogLinksNothing)
{
    db.exec(u"INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, COD_CLI, DATA)"
            " VALUES (1, 1, 500, 'PD', '1', 7, ?)"_s,
            {QDateTime(QDate(2026, 12, 1), QTime())});
    db.exec(u"INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA, VR_PAR)"
            " VALUES (1, 1, 500, 'PD', '1', 1, -30)"_s);
    order(70, "D", 40, 0);
    Tdm_venda dm(db);
    FakeLista lista(db);
    openExisting(dm, 70);
    auto w = std::make_unique<Tfrm_pedido4>(dm, lista);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
    QTimer::singleShot(0, [&] {
        auto *d = qobject_cast<TfrmPedDescto *>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        QTest::keyClicks(d->DBGrid1, u"s"_s);
        // The return is marked before the dialog is dismissed, so the empty dataset afterwards
        // shows that the mark is discarded and not merely that none was made.
        d->reject();
    });
    w->btnVincPedDescClick();
    EXPECT_EQ(w->cdsPedDesctoTemp.RecordCount(), 0);
    EXPECT_TRUE(w->close());
}

// Checks that a new order's window fits the clerks' screens and saves its picture. The release
// type must read ML as soon as the window is shown, before a customer is chosen. Pending events
// are run before measuring, so that the layout has settled.
TEST_F(Pedido4Test, Picture)
{
    db.exec(u"UPDATE VD_PARAMETRO SET HABDESAB_TIPO_LIBERACAO = 'S'"_s);
    Tdm_venda dm(db);
    FakeLista lista(db);
    lista.novo = true;
    auto w = std::make_unique<Tfrm_pedido4>(dm, lista);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->resize(1280, 720);
    w->show();
    EXPECT_EQ(dm.tbPedido.FieldByName(u"TIPO_LIBERACAO"_s).AsString(), u"ML"_s);
    QCoreApplication::processEvents();
    tarvo::testing::expectFitsClerkScreens(w.get(), u"tfrm_pedido4"_s);
    tarvo::testing::salvaFoto(w->grab().toImage(), u"tfrm_pedido4"_s);
    EXPECT_TRUE(w->close());
}

} // namespace

} // namespace tarvo::sales::testing
