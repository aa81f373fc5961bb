// The customer-service order: opened from the order list's customer-service page, its price
// lists, promotions and price checks as the clerk keys an item, the recent purchases and the
// close after a save.

#include "sales/ui/f_orcamentos_atendimento.h"
#include "sales/ui/frm_pedido_atend_cli.h"

#include "sales/ui/tests/pedido_janela_fixture.h"
#include "sales/ui/variantes_pedido.h"
#include "framework/testing/layout_check.h"
#include "framework/ui/window_opener.h"

#include <QGroupBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTextEdit>

#include <functional>

namespace tarvo::sales::testing {

namespace {

// Product 100 sells from list "PROMO" (9,00, with a promotion of 9,00 less 5% from 10 to 49,99
// units) and list "MIN10" (12,00, at least 10,00); customer 7 pays in 30 days by default.
class PedidoAtendCliTest : public PedidoJanelaTest {
protected:
    // Seeds every table the window reads before any test creates its data module. GoogleTest
    // builds a new fixture for each test, so a test may change or even drop these rows.
    PedidoAtendCliTest()
    {
        db.exec(u"INSERT INTO CE_PARAMETRO (HAB_CUSTOPORFILIAL, HAB_EMPENHO) VALUES ('N', 'N')"_s);
        db.exec(u"INSERT INTO CE_UNIDADES (COD_EMP, COD_UNID, DESCRICAO, EXIGE_VASILHAME) VALUES"
                " (1, 'UN', 'UNIDADE', 'N')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, CODBARRAS, DESCRICAO, UNID,"
                " VR_VENDA, VR_COMPRA, INC_ICM) VALUES (1, 100, '100', 'ARROZ 5KG', 'UN', 9.5,"
                " 5, 'S'), (1, 200, '200', 'FEIJAO CARIOCA 1KG', 'UN', 7, 4, 'S')"_s);
        db.exec(u"INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO, TIPO_VENCIMENTO) VALUES"
                " (1, 10, '30 DIAS', 0), (1, 11, 'A VISTA', 0)"_s);
        // Only term 10 has an instalment, due after 30 days. Term 11 has none, so its due date is
        // the delivery date itself, which the payment term test relies on.
        db.exec(u"INSERT INTO TCPG_ITENS (COD_EMP, COD_PAGTO, PARCELA, INTERVALO) VALUES"
                " (1, 10, 1, 30)"_s);
        db.exec(u"UPDATE TCLIENTES SET CPG = 10, VENDEDOR = 3 WHERE COD_CLI IN (7, 12)"_s);
        db.exec(u"UPDATE TUSUARIOS SET EDIT_PRECO_PEDVENDA = 'S'"_s);
        for (const char *lista : {"PROMO", "MIN10"})
            db.exec(u"INSERT INTO VD_LISTAPRECO (COD_EMP, COD_LSTPRC, DESCRICAO, ATIVO,"
                    " DT_VIGENCIA_INICIO, DT_VIGENCIA_FINAL) VALUES (1, ?, ?, 'S', ?, ?)"_s,
                    {QString::fromLatin1(lista), QString::fromLatin1(lista),
                     QDateTime(QDate(2026, 1, 1), QTime(0, 0)),
                     QDateTime(QDate(2026, 12, 31), QTime(0, 0))});
        // PROMO has no minimum of its own, so only its promotion can refuse a price. MIN10 has a
        // minimum of 10.00 and no promotion, which keeps the two checks apart.
        db.exec(u"INSERT INTO VD_LISTAPRECO_ITEM (COD_EMP, COD_LSTPRC, COD_PROD, VR_VENDA, VLR_MIN)"
                " VALUES (1, 'PROMO', 100, 9.00, NULL), (1, 'MIN10', 100, 12.00, 10.00)"_s);
        // The band covers quantities from 10 to 49.99. Its lowest accepted price is 9.00 less 5%,
        // that is 8.55.
        db.exec(u"INSERT INTO VD_LISTAPRECO_ITEMQTD (SEQ, COD_EMP, COD_LSTPRC, COD_PROD, QTD_MIN,"
                " QTD_MAX, VLR_VENDA, PERC_DESCONTO) VALUES (1, 1, 'PROMO', 100, 10, 49.99, 9.00,"
                " 5)"_s);
    }

    // Replaces the field's text by real key presses, so the edit handles them as it would the
    // clerk's typing. The caller still has to run the field's exit handler.
    static void digita(QLineEdit *edit, const QString &typed)
    {
        edit->selectAll();
        QTest::keyClicks(edit, typed);
    }

    // A new order of the customer, as the order list hands it over.
    std::unique_ptr<TfrmPedidoAtendCli> janela(Tdm_venda &dm, FakeLista &lista,
                                               const QString &cliente = u"7"_s)
    {
        lista.novo = true;
        auto w = std::make_unique<TfrmPedidoAtendCli>(dm, lista);
        // The test owns the window through the unique_ptr, so close() must not delete it too. The
        // window can then still be examined after it closes.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        // Set before show(), so that the window already knows its customer when it is first shown.
        w->FCodClienteAtendimento = cliente;
        w->show();
        return w;
    }

    // Gives the position of a list among those loaded for the product, or -1 if it is not there.
    // The same position serves as the combo's index and as the argument of its click handler, so
    // both must keep the same order.
    static int indiceLista(TfrmPedidoAtendCli &w, const QString &lista)
    {
        for (qsizetype i = 0; i < w.adodtsLckLstPrc.size(); ++i)
            if (w.adodtsLckLstPrc[i].COD_LSTPRC == lista)
                return static_cast<int>(i);
        return -1;
    }

    // Product, then the list (none when empty), quantity and price, up to the item save.
    void digitaItem(TfrmPedidoAtendCli &w, const QString &lista, const QString &qtd,
                    const QString &preco)
    {
        ASSERT_TRUE(w.DBEdit3Enter()) << boxes.texts().join(u" | "_s).toStdString();
        digita(w.DBEdit3, u"100"_s);
        w.DBEdit3Exit();
        w.DBEdit4Enter();
        if (!lista.isEmpty()) {
            // The lists belong to the product, so they can be searched only after the product has
            // been keyed and its field left.
            const int i = indiceLista(w, lista);
            ASSERT_GE(i, 0) << lista.toStdString();
            w.wwlckListaPreco->setCurrentIndex(i);
            // A pick by the clerk both selects the row and runs the click handler, so both are
            // done here. The handler is what brings the list's price and code into the item.
            w.wwlckListaPrecoClick(i);
        }
        // The quantity goes before the price because it decides whether a promotion applies and
        // may raise a question. Typing the price last makes it the one the item is saved with.
        w.DBEdit5Enter();
        digita(w.DBEdit5, qtd);
        ASSERT_TRUE(w.DBEdit5Exit()) << boxes.texts().join(u" | "_s).toStdString();
        w.DBEdit6Enter();
        digita(w.DBEdit6, preco);
        // A price below the minimum still gets through this exit. The price checks run when
        // BitBtn1Click saves the item, which is left to the caller.
        ASSERT_TRUE(w.DBEdit6Exit()) << boxes.texts().join(u" | "_s).toStdString();
    }
};

} // namespace

// Without a customer on the page no window opens; with one, a new order is keyed and saved in
// the customer-service window, which closes after the save.
TEST_F(PedidoAtendCliTest, TheListOpensANewOrderForTheCustomerAndTheWindowClosesAfterSave)
{
    db.exec(u"INSERT INTO TCLIENTES_RELACIONAMENTO (COD_EMP, COD_CLI, COD_MSG, USUARIO, DATAHORA,"
            " MSG) VALUES (1, 7, 1, 1, ?, 'Prefere entrega pela manhã.')"_s,
            {QDateTime(QDate(2026, 12, 2), QTime(9, 15))});
    // The test never deletes the list itself: it closes it, flushes the deferred deletes and does
    // not touch the pointer again.
    auto *list = new TF_orcamentos;
    list->show();
    list->pgcPedidos->setCurrentWidget(list->tbsAtendCli);
    ASSERT_TRUE(list->AtendimentoCliente());
    list->tbnovoClick();
    EXPECT_EQ(list->Pedido(), nullptr);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, u"Informe o cliente."_s);
    EXPECT_EQ(boxes.last().icon, MessageIcon::Information);
    EXPECT_FALSE(list->tbnovo->isChecked());
    // focusWidget() gives the child that has the focus within this window, so the check does not
    // need the window to be active on the desktop.
    EXPECT_EQ(list->focusWidget(), list->Ecli);
    boxes.clear();

    QTest::keyClicks(list->Ecli, u"7"_s);
    list->EcliExit();
    // The heading is built from the user's name and the DATAHORA of the row inserted above,
    // followed by the message on a line of its own.
    const QString posts = u"Criado por ANA SOUZA - ERP em 02/12/2026 09:15\n"
                          "Prefere entrega pela manhã."_s;
    EXPECT_EQ(list->wwdbrchPosts->toPlainText(), posts);
    list->tbnovoClick();
    // Pedido() may hold any order window, so the cast also proves that the customer-service class
    // was chosen.
    auto *w = qobject_cast<TfrmPedidoAtendCli *>(list->Pedido());
    ASSERT_NE(w, nullptr) << boxes.texts().join(u" | "_s).toStdString();
    // A QPointer turns null when its object is destroyed. It lets the test check after the save
    // that the window is gone, without using the raw pointer.
    QPointer<TfrmPedidoAtendCli> aberta(w);
    EXPECT_EQ(w->windowTitle(), u"Pedido de Venda - incluindo"_s);
    EXPECT_TRUE(w->isModal());
    EXPECT_EQ(JanelaPedidoAberta(u"TfrmPedidoAtendCli"_s), w);
    EXPECT_TRUE(list->Venda().PedidoAtendCliAberto);
    // These two controls are locked for a new order; the test of existing orders expects them to
    // be enabled.
    EXPECT_FALSE(w->DBEdit14->isEnabled());
    EXPECT_FALSE(w->DBRadioGroup1->isEnabled());
    EXPECT_EQ(w->dbcod_cli->text(), u"7"_s);
    EXPECT_TRUE(w->dbcod_cli->isReadOnly());
    EXPECT_EQ(w->rchRelacionamento->toPlainText(), posts);
    EXPECT_EQ(w->dblcboxCpg->currentText(), u"30 DIAS"_s);
    // The first due date follows the customer's term: 30 days after the delivery.
    const db::Dataset &pedido = list->Venda().tbPedido;
    EXPECT_EQ(pedido.FieldByName(u"DT_VECTO"_s).AsDate(),
              pedido.FieldByName(u"DT_ENTREGA"_s).AsDate().addDays(30));

    // The window works on the list's own data module, so values set here reach the order that is
    // open in it.
    Tdm_venda &dm = list->Venda();
    dm.tbPedido.FieldByName(u"COD_VEND"_s).SetValue(3);
    dm.tbPedido.FieldByName(u"TIPO_MOVTO"_s).SetValue(1);
    digitaItem(*w, u"MIN10"_s, u"3"_s, u"12,00"_s);
    QTest::keyClicks(w->dbeObsItem, u"sem cebola"_s);
    w->BitBtn1Click();
    // Browse means the item was posted. After a refused save the dataset stays in Insert, as the
    // price check test shows.
    ASSERT_EQ(dm.tbPed_item.State(), db::DatasetState::Browse)
        << boxes.texts().join(u" | "_s).toStdString();
    w->DBEdit3Esc();
    w->bbSalvar->click();
    // The window closes itself during the save, but its deletion is only posted. It has to be
    // flushed before the QPointer can be expected to be null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(aberta.isNull()) << boxes.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(list->Pedido(), nullptr);
    EXPECT_FALSE(list->Venda().PedidoAtendCliAberto);
    // The join gives one row per item, so a single row proves that one order with one item was
    // saved. Its term, 10, was never keyed and comes from the customer.
    QSqlQuery q = db.exec(u"SELECT P.COD_CLI, P.COD_PAGTO, I.COD_LSTPRC, I.VR_UNIT, I.OBS FROM"
                          " PV_PEDIDO P INNER JOIN PV_PED_ITEM I ON (I.COD_EMP = P.COD_EMP AND"
                          " I.COD_PED = P.COD_PED)"_s);
    ASSERT_TRUE(q.next()) << boxes.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(q.value(0).toInt(), 7);
    EXPECT_EQ(q.value(1).toInt(), 10);
    EXPECT_EQ(q.value(2).toString().trimmed(), u"MIN10"_s);
    EXPECT_DOUBLE_EQ(q.value(3).toDouble(), 12.0);
    // The note was typed in lower case and is stored in capitals.
    EXPECT_EQ(q.value(4).toString(), u"SEM CEBOLA"_s);
    EXPECT_FALSE(q.next());
    EXPECT_TRUE(list->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// An existing order on the customer-service page opens the window when it is open, in picking
// or in process; a concluded one opens the installation's window.
TEST_F(PedidoAtendCliTest, ExistingOrdersOfTheCustomerServicePage)
{
    // The last case takes a different path: order 84 must be absent from the list of open orders,
    // so that pass ends before any window is opened.
    const struct {
        int pedido;
        const char *situacao;
        bool atendimento;
    } cases[] = {{81, "A", true}, {82, "S", true}, {83, "P", true}, {84, "F", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.situacao);
        order(c.pedido, "D", 10, 0);
        db.exec(u"UPDATE PV_PEDIDO SET SITUACAO = ? WHERE COD_PED = ?"_s,
                {QString::fromLatin1(c.situacao), c.pedido});
        // The stored line names list MIN10 and its total is 3 × 12 = 36. An opened order must show
        // that list in the combo again.
        db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, UNID, QTD, VR_UNIT,"
                " VR_TOTAL, COD_LSTPRC, CANCELADO) VALUES (1, ?, 1, '100', 'UN', 3, 12, 36,"
                " 'MIN10', 'N')"_s,
                {c.pedido});
        // The list is created after the case's rows are inserted, so the order is there when it
        // loads.
        auto *list = new TF_orcamentos;
        list->show();
        list->pgcPedidos->setCurrentWidget(list->tbsAtendCli);
        if (!c.atendimento) {
            // A finalised order is not in the list of open orders, so it is never opened here.
            EXPECT_FALSE(list->adodtsPedidos.Locate(u"COD_PED"_s, c.pedido));
            EXPECT_TRUE(list->close());
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            continue;
        }
        // "Alterar" on this page takes the order chosen among the customer's orders.
        ASSERT_TRUE(list->adodtsPedidos.Locate(u"COD_PED"_s, c.pedido));
        // Two datasets take part here: adodtsPedidos belongs to the whole list, while
        // adodtsPedidosCli holds the customer's orders and is filled once the customer field is
        // left.
        list->Ecli->setText(u"7"_s);
        list->EcliExit();
        ASSERT_TRUE(list->pagAtendimento->adodtsPedidosCli.Locate(u"COD_PED"_s, c.pedido));
        list->tbalteraClick();
        ASSERT_NE(list->Pedido(), nullptr) << boxes.texts().join(u" | "_s).toStdString();
        auto *w = qobject_cast<TfrmPedidoAtendCli *>(list->Pedido());
        EXPECT_EQ(w != nullptr, c.atendimento);
        if (w) {
            EXPECT_EQ(w->windowTitle(), u"Pedido de Venda - alterando"_s);
            EXPECT_TRUE(w->DBEdit14->isEnabled());
            EXPECT_TRUE(w->DBRadioGroup1->isEnabled());
            // The stored item's lists, showing its own.
            EXPECT_EQ(w->adodtsLckLstPrc.size(), 2);
            EXPECT_EQ(w->wwlckListaPreco->currentText(), u"MIN10"_s);
        }
        // The order window works on the list's data module, so it is closed and destroyed before
        // the list.
        EXPECT_TRUE(list->Pedido()->close());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(list->close());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        boxes.clear();
    }
}

// The practised price against the promotion's minimum (9,00 less 5% = 8,55) and the list's
// (10,00); an item without a list is refused while the list can be chosen.
TEST_F(PedidoAtendCliTest, ItemSaveChecksThePriceAgainstThePromotionAndTheList)
{
    const QString promocao = u"Valor praticado(R$ 8,50) menor que o valor mínimo da promoção"
                             " (R$ 8,55) selecionada."_s;
    const QString lista =
        u"Valor praticado(R$ 9,90) menor que o valor mínimo da lista(R$ 10,00) selecionada."_s;
    // Quantity 12 falls in PROMO's band, so 8,50 is under 8,55 and refused while 8,60 passes. For
    // MIN10 the limit itself is allowed: 9,90 is refused and 10,00 accepted. An empty refusal text
    // marks a case that must save.
    const struct {
        const char *caso;
        const char *lista;
        const char *qtd;
        const char *preco;
        bool perguntaPromocao; // the base offers the band when the quantity falls in it
        QString recusa;
    } cases[] = {
        {"below the promotion's minimum", "PROMO", "12", "8,50", true, promocao},
        {"above the promotion's minimum", "PROMO", "12", "8,60", true, {}},
        {"below the list's minimum", "MIN10", "3", "9,90", false, lista},
        {"at the list's minimum", "MIN10", "3", "10,00", false, {}},
        {"no list", "", "3", "9,50", false, u"Necessário vincular a Lista de Preço."_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.caso);
        // Each case gets its own data module and window, so a refused item left in Insert cannot
        // affect the next one.
        Tdm_venda dm(db);
        FakeLista fake(db);
        auto w = janela(dm, fake);
        boxes.clear();
        // The promotion is offered while digitaItem leaves the quantity field, so the answer is
        // queued before that call. Answering no leaves the price to what is typed next.
        if (c.perguntaPromocao)
            boxes.answerNo();
        digitaItem(*w, QString::fromLatin1(c.lista), QString::fromLatin1(c.qtd),
                   QString::fromUtf8(c.preco));
        w->BitBtn1Click();
        if (c.recusa.isEmpty()) {
            EXPECT_EQ(dm.tbPed_item.State(), db::DatasetState::Browse)
                << boxes.texts().join(u" | "_s).toStdString();
            EXPECT_EQ(dm.tbPed_item.RecordCount(), 1);
        } else {
            ASSERT_FALSE(boxes.empty());
            EXPECT_EQ(boxes.last().text, c.recusa);
            EXPECT_EQ(boxes.last().icon, MessageIcon::Information);
            EXPECT_EQ(dm.tbPed_item.State(), db::DatasetState::Insert);
        }
        w->DBEdit3Esc();
        // Only a saved item makes the close ask whether to drop it, so the answer is queued just
        // for the cases that still have a record.
        if (dm.tbPed_item.RecordCount() > 0)
            boxes.answerYes(); // the items keyed are not kept
        EXPECT_TRUE(w->close());
    }
}

// A customer with an active negotiation gets the negotiated price with no list: the checks are
// skipped, and the discount exit locks the list combo.
TEST_F(PedidoAtendCliTest, ActiveNegotiationSkipsThePriceChecks)
{
    // The negotiated 5.00 lies well under MIN10's minimum of 10.00, so the item can be saved only
    // if the price checks are really skipped.
    db.exec(u"INSERT INTO VD_NEGOCPRECO (COD_EMP, COD_CLI, SEQUENCIA, COD_PROD, VLR_NEGOC, STATUS)"
            " VALUES (1, 7, 1, 100, 5.00, 'A')"_s);
    Tdm_venda dm(db);
    FakeLista fake(db);
    auto w = janela(dm, fake);
    // MIN10 is picked on purpose: the negotiation must win over it and leave the item without a
    // list code.
    digitaItem(*w, u"MIN10"_s, u"3"_s, u"5,00"_s);
    ItemPedido item = ItemPedido::le(dm.tbPed_item);
    EXPECT_TRUE(item.COD_LSTPRC.isEmpty());
    EXPECT_DOUBLE_EQ(item.VR_UNIT, 5.0);
    EXPECT_EQ(item.SENHA_NEGOC_ESPECIFICA, 9999);
    // The combo has to be enabled at this point, or the check after the next call would not show
    // that leaving the discount field locked it.
    ASSERT_TRUE(w->wwlckListaPreco->isEnabled());
    w->dbedtDescItemExit();
    EXPECT_FALSE(w->wwlckListaPreco->isEnabled());
    // Without a negotiation an item with no list is refused at this step, as the "no list" case of
    // the price check test shows.
    w->BitBtn1Click();
    EXPECT_EQ(dm.tbPed_item.State(), db::DatasetState::Browse)
        << boxes.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(dm.tbPed_item.RecordCount(), 1);
    w->DBEdit3Esc();
    boxes.answerYes(); // the items keyed are not kept
    EXPECT_TRUE(w->close());
}

// The list's price on choosing it, the promotion's price on picking it, and "% Desconto" on the
// chosen list's price.
TEST_F(PedidoAtendCliTest, ListPromotionAndDiscountPrices)
{
    Tdm_venda dm(db);
    FakeLista fake(db);
    auto w = janela(dm, fake);
    ASSERT_TRUE(w->DBEdit3Enter());
    digita(w->DBEdit3, u"100"_s);
    w->DBEdit3Exit();
    w->DBEdit4Enter();
    ASSERT_EQ(w->adodtsLckLstPrc.size(), 2);
    // Promotions depend on the chosen list and on the quantity, so none is loaded while only the
    // product is known.
    EXPECT_TRUE(w->adodtsLckPromoQtdCrit.isEmpty());
    w->wwlckListaPrecoClick(indiceLista(*w, u"MIN10"_s));
    EXPECT_DOUBLE_EQ(ItemPedido::le(dm.tbPed_item).VR_UNIT, 12.0);
    EXPECT_EQ(ItemPedido::le(dm.tbPed_item).COD_LSTPRC, u"MIN10"_s);
    w->wwlckListaPrecoClick(indiceLista(*w, u"PROMO"_s));
    w->DBEdit5Enter();
    digita(w->DBEdit5, u"20"_s);
    // The offer raised on leaving the quantity field is declined, so that the price can be set by
    // picking the promotion from its combo instead.
    boxes.answerNo();
    ASSERT_TRUE(w->DBEdit5Exit());
    // Quantity 20 lies between 10 and 49.99, so PROMO's single band is found.
    ASSERT_EQ(w->adodtsLckPromoQtdCrit.size(), 1);
    EXPECT_EQ(w->dblckPromoQtdCrit->currentIndex(), 0); // its price is the item's
    w->dblckPromoQtdCritClick(0);
    // Picking the promotion brings in its price of 9.00. The 8.55 after the 5% is only the lowest
    // price the item save accepts.
    EXPECT_DOUBLE_EQ(ItemPedido::le(dm.tbPed_item).VR_UNIT, 9.0);
    digita(w->dbedtDescItem, u"10"_s);
    w->dbedtDescItemExit();
    // 9.00 less 10% is 8.10.
    EXPECT_DOUBLE_EQ(ItemPedido::le(dm.tbPed_item).VR_UNIT, 8.10);
    // A broken percentage stands: leaving the field again does not reprice the item.
    digita(w->dbedtDescItem, u"2,5"_s);
    w->dbedtDescItemExit();
    const double preco = ItemPedido::le(dm.tbPed_item).VR_UNIT;
    // 9.00 × 0.975 = 8.775, and the tolerance lets it be rounded to 8.77 or 8.78. The base is the
    // list's price again: taking 2.5% off the earlier 8.10 would give about 7.90.
    EXPECT_NEAR(preco, 8.775, 0.006);
    w->dbedtDescItemExit();
    EXPECT_DOUBLE_EQ(ItemPedido::le(dm.tbPed_item).VR_UNIT, preco);
    // Without a negotiation the discount field's exit leaves the list combo enabled.
    EXPECT_TRUE(w->wwlckListaPreco->isEnabled());
    w->DBEdit3Esc();
    EXPECT_TRUE(w->close());
}

// The customer's finalised sales of the last 30 days; the days edit left at 0 returns to 30.
TEST_F(PedidoAtendCliTest, RecentPurchasesAndTheirDays)
{
    // Orders 91 and 92 fall within 30 days and 93, at 45 days, does not. The ages count back from
    // 18 December 2026, so the expected figures hold only while the window takes that day as
    // today.
    const struct {
        int pedido, diasAtras;
        const char *produto;
        double qtd, total;
    } vendas[] = {{91, 3, "100", 10, 95.00}, {92, 10, "200", 4, 28.00}, {93, 45, "100", 2, 19}};
    for (const auto &v : vendas) {
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, SITUACAO, TIPO_MOVTO,"
                " DATA) VALUES (1, ?, 1, 7, 'F', 1, ?)"_s,
                {v.pedido, QDateTime(QDate(2026, 12, 18).addDays(-v.diasAtras), QTime(8, 0))});
        db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, VR_TOTAL)"
                " VALUES (1, ?, 1, ?, ?, ?)"_s,
                {v.pedido, QString::fromLatin1(v.produto), v.qtd, v.total});
    }
    Tdm_venda dm(db);
    FakeLista fake(db);
    auto w = janela(dm, fake);
    EXPECT_EQ(w->spnDias->value(), 30);
    EXPECT_EQ(w->spnDias->maximum(), 1500);
    // 95.00 + 28.00 = 123.00 over two orders, which gives the average of 61.50.
    EXPECT_EQ(w->lblTotFaturado->text(), u"123,00"_s);
    EXPECT_EQ(w->lblTicketMedio->text(), u"61,50"_s);
    EXPECT_EQ(w->lblQtdPedidos->text(), u"2"_s);
    EXPECT_EQ(w->lblQtdItens->text(), u"2"_s);
    const QAbstractItemModel *m = w->grdUltCompras->model();
    ASSERT_EQ(m->rowCount(), 2);
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), u"Produto"_s);
    EXPECT_EQ(m->index(0, 0).data().toString(), u"ARROZ 5KG"_s);
    EXPECT_EQ(m->index(0, 1).data().toString(), u"95,00"_s);
    EXPECT_EQ(m->index(1, 0).data().toString(), u"FEIJAO CARIOCA 1KG"_s);

    // Sixty days bring in order 93 as well, 123.00 + 19.00 = 142.00 over three orders, and five
    // days leave only order 91. The first case types 0 and expects the value to go back to 30.
    const struct {
        int digitado, dias;
        const char *total, *pedidos;
    } dias[] = {{0, 30, "123,00", "2"}, {60, 60, "142,00", "3"}, {5, 5, "95,00", "1"}};
    for (const auto &d : dias) {
        SCOPED_TRACE(d.digitado);
        w->spnDias->setValue(d.digitado);
        // The exit handler replaces a 0 and reloads the figures, so it is called after each new
        // value.
        w->spnDiasExit();
        EXPECT_EQ(w->spnDias->value(), d.dias);
        EXPECT_EQ(w->lblTotFaturado->text(), QString::fromLatin1(d.total));
        EXPECT_EQ(w->lblQtdPedidos->text(), QString::fromLatin1(d.pedidos));
    }
    EXPECT_TRUE(w->close());
}

// Ticking the state's freight clears the typed freight and locks it; unticking frees it.
TEST_F(PedidoAtendCliTest, FreightByStateClearsTheFreightTotal)
{
    Tdm_venda dm(db);
    FakeLista fake(db);
    auto w = janela(dm, fake);
    EXPECT_TRUE(w->dbeFrete->isVisible());
    EXPECT_EQ(w->lblFreteTotal->text(), u"FreteTotal  :"_s);
    dm.tbPedido.FieldByName(u"VLR_FRETE"_s).SetValue(15.5);
    w->dbchkFreteUF->setChecked(true);
    // setChecked() does not emit clicked(), so the click handler is called explicitly.
    w->dbchkFreteUFClick();
    EXPECT_DOUBLE_EQ(dm.tbPedido.FieldByName(u"VLR_FRETE"_s).AsFloat(), 0.0);
    EXPECT_FALSE(w->dbeFrete->isEnabled());
    w->dbchkFreteUF->setChecked(false);
    w->dbchkFreteUFClick();
    EXPECT_TRUE(w->dbeFrete->isEnabled());
    EXPECT_TRUE(w->close());
}

// With the term combo allowed, the picked term writes the order's term, its first due date and
// authorisation, and a later activation keeps it.
TEST_F(PedidoAtendCliTest, PickedPaymentTermStaysAcrossActivations)
{
    // Both the general parameter and the user's own right are switched on before the window is
    // built, since the combo is expected to be enabled as soon as it is shown.
    db.exec(u"UPDATE VD_PARAMETRO SET HABDESABALTCONDPAGTO = 'S'"_s);
    db.exec(u"UPDATE TUSUARIOS SET HAB_ALTCPG_PEDVDA = 'S'"_s);
    // Term 10 carries this mark and leaves the order's authorisation blank. Term 11 does not have
    // it and gives SEMGERVDA.
    db.exec(u"UPDATE TCPG SET BXEST = 'S' WHERE COD_PAGTO = 10"_s);
    Tdm_venda dm(db);
    FakeLista fake(db);
    auto w = janela(dm, fake);
    ASSERT_TRUE(w->dblcboxCpg->isEnabled());
    EXPECT_EQ(w->dblcboxCpg->currentText(), u"30 DIAS"_s);
    // The term shown at first comes from the customer, and that does not count as a choice by the
    // clerk.
    EXPECT_FALSE(w->FCondPagtoEscolhida);
    const db::Dataset &pedido = dm.tbPedido;
    const QDate entrega = pedido.FieldByName(u"DT_ENTREGA"_s).AsDate();
    const struct {
        int condicao;
        QDate vencimento;
        const char *autorizacao;
    } cases[] = {{11, entrega, "SEMGERVDA"}, {10, entrega.addDays(30), ""}};
    // Term 11 is picked before 10, so the second pass also shows that going back to the customer's
    // own term moves the due date and clears the authorisation again.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.condicao);
        // The combo's entries carry the term code as their data, so a term is found by its code
        // and not by its description; -1 means it is not offered.
        const int i = w->dblcboxCpg->findData(c.condicao);
        ASSERT_GE(i, 0);
        w->dblcboxCpg->setCurrentIndex(i);
        w->dblcboxCpgClick(i);
        EXPECT_EQ(pedido.FieldByName(u"COD_PAGTO"_s).AsInteger(), c.condicao);
        EXPECT_EQ(pedido.FieldByName(u"DT_VECTO"_s).AsDate(), c.vencimento);
        EXPECT_EQ(pedido.FieldByName(u"AUTORIZACAO"_s).AsString().trimmed(),
                  QString::fromLatin1(c.autorizacao));
        EXPECT_TRUE(w->FCondPagtoEscolhida);
    }
    w->dblcboxCpgClick(w->dblcboxCpg->findData(11));
    // Shown again (after a lookup dialog, say): the customer's term does not come back.
    w->hide();
    // Showing the window again repeats what happened when it was first shown. Had the customer's
    // default been applied once more, the term would be back at 10.
    w->show();
    EXPECT_EQ(w->dblcboxCpg->currentText(), u"A VISTA"_s);
    EXPECT_EQ(pedido.FieldByName(u"COD_PAGTO"_s).AsInteger(), 11);
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u" | "_s).toStdString();
    EXPECT_TRUE(w->close());
}

// A failed lookup says which list it was and leaves the lists as they were.
TEST_F(PedidoAtendCliTest, LookupFailuresAreReported)
{
    Tdm_venda dm(db);
    FakeLista fake(db);
    auto w = janela(dm, fake);
    // Both lists are filled while the tables still exist, so that the failures below have contents
    // they could lose.
    w->AtualizaLckLstPrc(1, 100);
    w->AtualizaPromoCriterio(1, 100, 12, u"PROMO"_s);
    ASSERT_EQ(w->adodtsLckLstPrc.size(), 2);
    ASSERT_EQ(w->adodtsLckPromoQtdCrit.size(), 1);
    // Dropping the tables makes the lookups fail with real database errors. PV_PED_ITEM goes too
    // because the recent purchases are read from it.
    db.exec(u"DROP TABLE VD_LISTAPRECO_ITEMQTD"_s);
    db.exec(u"DROP TABLE VD_LISTAPRECO_ITEM"_s);
    // On PostgreSQL the views that read the items go with them.
    db.exec(db.engine() == db::Engine::Postgres ? u"DROP TABLE PV_PED_ITEM CASCADE"_s
                                                : u"DROP TABLE PV_PED_ITEM"_s);
    // Each lookup is paired with the fixed opening of its own message. The lambdas use the window
    // by reference, so it must stay alive until the loop has finished.
    const struct {
        std::function<void()> consulta;
        QString inicio;
    } cases[] = {
        {[&] { w->AtualizaLckLstPrc(1, 100); }, u"Erro ao carregar listas de preço. Msg Orig.: "_s},
        {[&] { w->AtualizaPromoCriterio(1, 100, 12, u"PROMO"_s); },
         u"Erro ao pesquisar Promoção da Lista de Preço. Msg Orig.: "_s},
        {[&] { w->CarregaUltimasCompras(); },
         u"Erro ao pesquisar dados de últimas compras. Msg. Orig.: "_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.inicio.toStdString());
        boxes.clear();
        c.consulta();
        ASSERT_EQ(boxes.count(), 1);
        // Only the opening is compared, because the rest is the database's own text and differs
        // between engines. The size check below makes sure that some of that text follows.
        EXPECT_TRUE(boxes.last().text.startsWith(c.inicio)) << boxes.last().text.toStdString();
        EXPECT_GT(boxes.last().text.size(), c.inicio.size());
        EXPECT_EQ(boxes.last().icon, MessageIcon::Error);
    }
    // A failed lookup must keep the earlier rows, so the two lists and the one promotion are still
    // there after the errors.
    EXPECT_EQ(w->adodtsLckLstPrc.size(), 2);
    EXPECT_EQ(w->adodtsLckPromoQtdCrit.size(), 1);
    // Freed without closing: the order's tables are gone.
    w.reset();
}

// A finalise the order refuses (a handheld draft is never finalised here) keeps the window, the
// keyed item and the term picked.
TEST_F(PedidoAtendCliTest, RefusedFinaliseKeepsTheWindow)
{
    // This movement type is what makes the order a handheld draft; the order below uses it through
    // TIPO_MOVTO 7.
    db.exec(u"INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, APELIDO, TIPO, ATIVO, HAB_VENDA,"
            " DEVOLUCAO) VALUES (1, 7, 'PED RASCUNHO AFV', 'S', 'S', 'S', 'N')"_s);
    Tdm_venda dm(db);
    FakeLista fake(db);
    auto w = janela(dm, fake);
    dm.tbPedido.FieldByName(u"COD_VEND"_s).SetValue(3);
    dm.tbPedido.FieldByName(u"TIPO_MOVTO"_s).SetValue(7);
    // Set directly instead of picking a term, because the point is only that a refused finalise
    // does not reset it.
    w->FCondPagtoEscolhida = true;
    digitaItem(*w, u"MIN10"_s, u"3"_s, u"12,00"_s);
    w->BitBtn1Click();
    w->DBEdit3Esc();
    // Clears the messages from keying the item, so the exact comparison below sees only what the
    // finalise shows.
    boxes.clear();
    w->bbFinalizaClick();
    EXPECT_EQ(boxes.texts(), QStringList{u"Não é permitido finalizar um Pedido Rascunho AFV!"_s});
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->FCondPagtoEscolhida);
    EXPECT_EQ(dm.tbPed_item.RecordCount(), 1);
    // The order and its item exist only in the window's datasets, and the refusal must leave the
    // tables without an order row.
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM PV_PEDIDO"_s).toInt(), 0);
    boxes.answerYes(); // the items keyed are not kept
    EXPECT_TRUE(w->close());
}

TEST_F(PedidoAtendCliTest, Picture)
{
    db.exec(u"INSERT INTO TCLIENTES_RELACIONAMENTO (COD_EMP, COD_CLI, COD_MSG, USUARIO, DATAHORA,"
            " MSG) VALUES (1, 7, 1, 1, ?, 'Prefere entrega pela manhã.')"_s,
            {QDateTime(QDate(2026, 12, 2), QTime(9, 15))});
    // Gives the customer a finalised order from a few days before, so the recent purchases in the
    // picture are not empty.
    db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, SITUACAO, TIPO_MOVTO,"
            " DATA) VALUES (1, 91, 1, 7, 'F', 1, ?)"_s,
            {QDateTime(QDate(2026, 12, 15), QTime(8, 0))});
    db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, VR_TOTAL) VALUES"
            " (1, 91, 1, '100', 10, 95.00), (1, 91, 2, '200', 4, 28.00)"_s);
    Tdm_venda dm(db);
    FakeLista fake(db);
    fake.novo = true;
    // Built by hand instead of through janela(), which shows the window at once. The customer's
    // posts and the size have to be set before it is shown.
    auto w = std::make_unique<TfrmPedidoAtendCli>(dm, fake);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->FCodClienteAtendimento = u"7"_s;
    // No order list opens the window here, so the test supplies the text of the posts for company
    // 1 and customer 7 itself.
    w->RelacionamentoLista = TextoRelacionamentoCliente(db, 1, 7);
    w->resize(1280, 720);
    w->show();
    dm.tbPedido.FieldByName(u"COD_VEND"_s).SetValue(3);
    dm.tbPedido.FieldByName(u"TIPO_MOVTO"_s).SetValue(1);
    digitaItem(*w, u"MIN10"_s, u"3"_s, u"12,00"_s);
    w->BitBtn1Click();
    w->DBEdit3Esc();
    QCoreApplication::processEvents();
    tarvo::testing::expectFitsClerkScreens(&*w, u"tfrm_pedido_atend_cli"_s);
    // Fitted as the opener fits it, within the room a 1280×720 screen leaves.
    const QSize sala = tarvo::testing::areaJanelas(tarvo::testing::kTela1280);
    tarvo::ui::fitsTheArea(&*w, QRect(QPoint(0, 0), sala));
    // The fitted size takes effect in the layout only after the pending events have run, so they
    // are processed before the grab and the size check.
    QCoreApplication::processEvents();
    const QImage shot = w->grab().toImage();
    EXPECT_EQ(shot.size(), sala);
    tarvo::testing::salvaFoto(shot, u"tfrm_pedido_atend_cli"_s);
    boxes.answerYes(); // the items keyed are not kept
    EXPECT_TRUE(w->close());

    // The order list's customer-service page serving the customer.
    auto *list = new TF_orcamentos;
    list->resize(1280, 720);
    list->show();
    list->pgcPedidos->setCurrentWidget(list->tbsAtendCli);
    QTest::keyClicks(list->Ecli, u"7"_s);
    list->EcliExit();
    // Lets the page settle with the customer's data before it is checked and photographed.
    QCoreApplication::processEvents();
    tarvo::testing::expectFitsClerkScreens(list, u"f_orcamentos_atend_cli"_s);
    tarvo::testing::salvaFoto(list->grab().toImage(), u"f_orcamentos_atend_cli"_s);
    EXPECT_TRUE(list->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace tarvo::sales::testing
