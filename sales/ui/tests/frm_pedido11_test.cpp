/*
 * Drives a real Tfrm_Pedido11 window over a test database and checks services, fixed discounts,
 * bonuses and payment terms both in the open datasets and in the saved rows. The fixture's
 * constructor seeds the tables before a test builds its data module, list and window. A test then
 * keys an item through the same enter and exit handlers the clerk's keys reach, posts it with
 * BitBtn1Click, closes the order with DBEdit3Esc and saves with bbSalvar. That order matters, as
 * the stored rows are read only after the last step. The final test checks the layout and takes a
 * picture.
 */
#include "sales/ui/frm_pedido11.h"

#include "sales/ui/tests/pedido_janela_fixture.h"

#include "framework/testing/layout_check.h"
#include "framework/ui/window_opener.h"

#include <QSqlQuery>

namespace tarvo::sales::testing {

namespace {

class Pedido11Test : public PedidoJanelaTest {
protected:
    Pedido11Test()
    {
        cadastrosPedido();
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, CODBARRAS, DESCRICAO, UNID,"
                " VR_VENDA, VR_COMPRA, INC_ICM) VALUES (1, 201, '201', 'SABAO EM PO 1KG', 'UN',"
                " 20, 8, 'S')"_s);
        db.exec(u"UPDATE TCPG SET INTERVALO = 30 WHERE COD_PAGTO = 10"_s);
        // The installation keys its orders in this variant: the save writes the bonus order.
        db.exec(u"UPDATE VD_PARAMETRO SET TIPOFORMPED = '9'"_s);
        // The larger discount is inserted first, so the combo's {2.5, 5} shows that the list is
        // sorted and not in insertion order.
        db.exec(u"INSERT INTO PDAS_DESCONTOS (COD_EMP, COD_PROD, PERC_DESCONTO) VALUES"
                " (1, 201, 5), (1, 201, 2.5)"_s);
        // The multiples 6 and 10 are chosen against a quantity of 12: 12 divides by 6 and not by
        // 10, so just the 10 % bonus may be offered.
        db.exec(u"INSERT INTO PDAS_BONIFICACOES (COD_EMP, COD_PROD, MULTIPLOS, PERC_BONIFICACAO)"
                " VALUES (1, 201, 6, 10), (1, 201, 10, 5)"_s);
        // TIPO_COBRANCA decides how the charge is read: service 1 takes 10 % of the price, service
        // 2 adds 1.50 as it stands.
        db.exec(u"INSERT INTO TSERVICO (COD_EMP, COD_SERV, DESCRICAO, TIPO_COBRANCA, VLR_COBRANCA)"
                " VALUES (1, 1, 'FRETE EXPRESSO', 1, 10), (1, 2, 'EMBALAGEM', 0, 1.5)"_s);
        db.exec(u"INSERT INTO TSERVICO_PRODUTOS (COD_EMP, COD_SERV, COD_PROD) VALUES"
                " (1, 1, 201), (1, 2, 201)"_s);
        db.exec(u"INSERT INTO PV_FPG (COD_EMP, COD_FPG, DESCRICAO) VALUES (1, 1, 'DINHEIRO'),"
                " (1, 2, 'BOLETO')"_s);
        // Form 2 alone gets a term, for order totals from 0 to 100000. Form 1 has no row here,
        // which the payment form test relies on to see an empty term list.
        db.exec(u"INSERT INTO PDAS_PRAZOS (COD_INTERVALO, COD_TIPODOCTO_INTEGRACAO, VALORINICIAL,"
                " VALORFINAL, COD_PRAZOPAGAMENTO_INTEGRACAO, PRAZOPAGAMENTO, CODIGOINTEGRACAORY)"
                " VALUES (1, '2', 0, 100000, '10', '30 DIAS', '2|10')"_s);
    }

    std::unique_ptr<Tfrm_Pedido11> novaJanela(Tdm_venda &dm, FakeLista &lista)
    {
        lista.novo = true;
        std::unique_ptr<TF_pedido> w = CriaJanelaPedido(u"Tfrm_Pedido11"_s, dm, lista);
        // The returned unique_ptr owns the window, so Qt must not delete it on close as well; the
        // tests also go on using the pointer up to close().
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        return std::unique_ptr<Tfrm_Pedido11>(static_cast<Tfrm_Pedido11 *>(w.release()));
    }

    // Customer 7, `qtd` of product 201 at `preco`, the item still open.
    void comecaItem(Tfrm_Pedido11 &w, Tdm_venda &dm, const QString &qtd, const QString &preco)
    {
        cliente7(w, dm);
        produtoDigitado(w, u"201"_s);
        // Price goes before quantity. Each field needs its Enter handler, a full selection so that
        // typing replaces the old text, and its Exit handler, which must accept the value. An
        // ASSERT that fails here leaves just this helper, not the calling test.
        w.DBEdit6Enter();
        w.DBEdit6->selectAll();
        QTest::keyClicks(w.DBEdit6, preco);
        ASSERT_TRUE(w.DBEdit6Exit()) << boxes.texts().join(u" | "_s).toStdString();
        w.DBEdit5Enter();
        w.DBEdit5->selectAll();
        QTest::keyClicks(w.DBEdit5, qtd);
        ASSERT_TRUE(w.DBEdit5Exit()) << boxes.texts().join(u" | "_s).toStdString();
    }
    static void escolhe(QComboBox *combo, const QVariant &valor)
    {
        // findData gives -1 when no entry carries the value, so a missing choice is reported
        // before the index is used.
        const int i = combo->findData(valor);
        ASSERT_GE(i, 0) << valor.toString().toStdString();
        combo->setCurrentIndex(i);
        // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the
        // signal is sent by hand to run the window's handler.
        Q_EMIT combo->activated(i);
    }
    static QList<double> itens(QComboBox *combo)
    {
        QList<double> r;
        for (int i = 0; i < combo->count(); ++i)
            r << combo->itemData(i).toDouble();
        return r;
    }
    double campo(Tdm_venda &dm, const char *nome)
    {
        return dm.tbPed_item.FieldByName(QString::fromLatin1(nome)).AsFloat();
    }
};

// A percentage service and then a fixed one change the unit price over the original price;
// clearing gives it back; the item is stored with its service.
TEST_F(Pedido11Test, ServicesAddTheirChargeToThePrice)
{
    Tdm_venda dm(db);
    FakeLista lista(db);
    auto w = novaJanela(dm, lista);
    comecaItem(*w, dm, u"2"_s, u"20,00"_s);
    ASSERT_EQ(w->dblckServAgregados->count(), 3);
    struct Caso {
        int servico;
        double vlrServ;
        double vrUnit;
    };
    // Going from service 1 to 2 must give 20 + 1.5 = 21.5 and not 23.5: the charge is worked out
    // from the original price, not from the last one. Service 1 is repeated after the clearing so
    // that the item is saved with a service.
    const Caso casos[] = {{1, 2, 22}, {2, 1.5, 21.5}, {0, 0, 20}, {1, 2, 22}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.servico);
        if (c.servico == 0)
            w->btnLimpServAgregClick();
        else
            escolhe(w->dblckServAgregados, c.servico);
        EXPECT_DOUBLE_EQ(campo(dm, "VLR_SERV"), c.vlrServ);
        EXPECT_DOUBLE_EQ(campo(dm, "VR_UNIT"), c.vrUnit);
        EXPECT_EQ(dm.tbPed_item.FieldByName(u"COD_SERV"_s).AsInteger(), c.servico);
    }
    EXPECT_EQ(w->DBEdit6->text(), u"22,00"_s);
    w->BitBtn1Click();
    ASSERT_EQ(dm.tbPed_item.State(), db::DatasetState::Browse)
        << boxes.texts().join(u" | "_s).toStdString();
    w->DBEdit3Esc();
    w->bbSalvar->click();
    QSqlQuery q = db.exec(u"SELECT COD_SERV, VLR_SERV, VR_UNIT_SEM_SERVICO, VR_UNIT FROM"
                          " PV_PED_ITEM"_s);
    ASSERT_TRUE(q.next()) << boxes.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(q.value(0).toInt(), 1);
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 2);
    EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 20);
    EXPECT_DOUBLE_EQ(q.value(3).toDouble(), 22);
    // Ends the read before the window closes, so that no open cursor is left on the database.
    q.finish();
    EXPECT_TRUE(w->close());
}

// The bonus offered follows the quantity's multiples; a bonus clears and locks the fixed
// discount and a discount locks the bonus; the item save turns the discount into DESCONTO.
TEST_F(Pedido11Test, FixedDiscountAndBonusExcludeEachOther)
{
    Tdm_venda dm(db);
    FakeLista lista(db);
    auto w = novaJanela(dm, lista);
    comecaItem(*w, dm, u"12"_s, u"12,34"_s);
    EXPECT_EQ(itens(w->dblckDescFixo), (QList<double>{2.5, 5}));
    EXPECT_TRUE(w->dblckBonific->isEnabled());
    EXPECT_EQ(itens(w->dblckBonific), QList<double>{10});

    escolhe(w->dblckBonific, 10.0);
    EXPECT_DOUBLE_EQ(campo(dm, "PERC_BONIFICACAO_INTDUAL"), 10);
    EXPECT_DOUBLE_EQ(campo(dm, "PERC_DESCONTO_INTDUAL"), 0);
    EXPECT_FALSE(w->dblckDescFixo->isEnabled());

    // Taking the bonus back is simulated by zeroing the field and running the combo's exit
    // handler, which is what unlocks the discount again.
    dm.tbPed_item.FieldByName(u"PERC_BONIFICACAO_INTDUAL"_s).SetValue(0);
    w->dblckBonificExit();
    EXPECT_TRUE(w->dblckDescFixo->isEnabled());
    escolhe(w->dblckDescFixo, 5.0);
    EXPECT_FALSE(w->dblckBonific->isEnabled());
    EXPECT_DOUBLE_EQ(campo(dm, "QTD_BONIFICACAO_INTDUAL"), 0);

    w->BitBtn1Click();
    ASSERT_EQ(dm.tbPed_item.State(), db::DatasetState::Browse)
        << boxes.texts().join(u" | "_s).toStdString();
    // 5 % of 12.34 is 0.617: the discount is an amount per unit and is not rounded to cents.
    EXPECT_DOUBLE_EQ(campo(dm, "DESCONTO"), 0.617);
    w->DBEdit3Esc();
    w->bbSalvar->click();
    QSqlQuery q = db.exec(u"SELECT PERC_DESCONTO_INTDUAL, DESCONTO FROM PV_PED_ITEM"_s);
    ASSERT_TRUE(q.next()) << boxes.texts().join(u" | "_s).toStdString();
    EXPECT_DOUBLE_EQ(q.value(0).toDouble(), 5);
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 0.617);
    q.finish();
    EXPECT_TRUE(w->close());
}

// A bonus of 10 % on 12 units is saved with the order and makes its bonus order of 1,2 units.
TEST_F(Pedido11Test, ABonusIsSavedWithItsBonusOrder)
{
    Tdm_venda dm(db);
    FakeLista lista(db);
    auto w = novaJanela(dm, lista);
    comecaItem(*w, dm, u"12"_s, u"12,34"_s);
    escolhe(w->dblckBonific, 10.0);
    w->BitBtn1Click();
    ASSERT_EQ(dm.tbPed_item.State(), db::DatasetState::Browse)
        << boxes.texts().join(u" | "_s).toStdString();
    EXPECT_DOUBLE_EQ(campo(dm, "QTD_BONIFICACAO_INTDUAL"), 1.2);
    w->DBEdit3Esc();
    w->bbSalvar->click();
    // The join goes through COD_PED_BON, so the item read is that of the bonus order, while
    // COD_PED_ORIG must point back to the order keyed. That one is found as the lowest code, which
    // holds because it is numbered first.
    QSqlQuery q = db.exec(u"SELECT B.COD_PED_ORIG, I.QTD, I.VR_UNIT, I.VR_TOTAL FROM"
                          " PV_PEDIDO_BONIF B JOIN PV_PED_ITEM I ON I.COD_EMP = B.COD_EMP AND"
                          " I.COD_PED = B.COD_PED_BON"_s);
    ASSERT_TRUE(q.next()) << boxes.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(q.value(0).toInt(), db.scalar(u"SELECT MIN(COD_PED) FROM PV_PEDIDO"_s).toInt());
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 1.2);
    EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 12.34);
    // 1.2 × 12.34 = 14.808, stored rounded to cents.
    EXPECT_DOUBLE_EQ(q.value(3).toDouble(), 14.81);
    EXPECT_FALSE(q.next());
    EXPECT_TRUE(w->close());
}

// Esc on the product code closes the order: the handheld's code of a captured order names its
// payment form, whose terms the clerk then chooses.
TEST_F(Pedido11Test, ClosingTheOrderOffersTheHandheldPaymentForm)
{
    Tdm_venda dm(db);
    FakeLista lista(db);
    auto w = novaJanela(dm, lista);
    comecaItem(*w, dm, u"2"_s, u"20,00"_s);
    w->BitBtn1Click();
    ASSERT_EQ(dm.tbPed_item.State(), db::DatasetState::Browse);
    // Must be set before Esc, which reads it: the part before the bar is form 2, the part after it
    // term 10.
    dm.tbPedido.FieldByName(u"CODIGOINTEGRACAORY"_s).SetValue(u"2|10"_s);
    w->DBEdit3Esc();
    EXPECT_TRUE(w->pnlFecPed->isVisible());
    EXPECT_EQ(w->dblckFormaPagto->count(), 2);
    EXPECT_EQ(dm.tbPedido.FieldByName(u"COD_FPG"_s).AsInteger(), 2);
    EXPECT_EQ(w->dblckFormaPagto->currentText(), u"BOLETO"_s);
    EXPECT_EQ(dm.tbPed_item.Tag(), 15);
    // The term is offered but not yet chosen; the order of 2 × 20.00 = 40 lies within its range.
    ASSERT_EQ(w->dblckCodPagto->count(), 1);
    escolhe(w->dblckCodPagto, 10);
    EXPECT_EQ(dm.tbPedido.FieldByName(u"COD_PAGTO"_s).AsInteger(), 10);
    // Another form drops the term chosen.
    escolhe(w->dblckFormaPagto, 1);
    EXPECT_EQ(dm.tbPedido.FieldByName(u"COD_PAGTO"_s).AsInteger(), 0);
    EXPECT_EQ(w->dblckCodPagto->count(), 0);
    w->bbI_prodClick();
    EXPECT_FALSE(w->pnlFecPed->isVisible());
    boxes.answerYes(); // the items keyed are not kept
    EXPECT_TRUE(w->close());
}

TEST_F(Pedido11Test, Picture)
{
    Tdm_venda dm(db);
    FakeLista lista(db);
    auto w = novaJanela(dm, lista);
    w->resize(1280, 720);
    comecaItem(*w, dm, u"2"_s, u"20,00"_s);
    escolhe(w->dblckServAgregados, 1);
    w->BitBtn1Click();
    w->DBEdit3Esc();
    // Lets pending layout and show events run, so that the check measures the settled window. The
    // same is needed again after the refit below, before the grab.
    QCoreApplication::processEvents();
    tarvo::testing::expectFitsClerkScreens(&*w, u"tfrm_pedido11"_s);
    // Fitted as the opener fits it, within the room a 1280×720 screen leaves.
    const QSize sala = tarvo::testing::areaJanelas(tarvo::testing::kTela1280);
    tarvo::ui::fitsTheArea(&*w, QRect(QPoint(0, 0), sala));
    QCoreApplication::processEvents();
    const QImage shot = w->grab().toImage();
    // The grab must be exactly the room available; a larger minimum size of the window would show
    // up here.
    EXPECT_EQ(shot.size(), sala);
    tarvo::testing::salvaFoto(shot, u"tfrm_pedido11"_s);
    boxes.answerYes(); // the items keyed are not kept
    EXPECT_TRUE(w->close());
}

} // namespace

} // namespace tarvo::sales::testing
