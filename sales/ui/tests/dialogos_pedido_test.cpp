/*
 * Plays the clerk in the order's dialogs. A display hook replaces the modal loop: an Exibe call
 * shows its dialog, runs the test's `drive` on it and returns, after which the test checks what
 * the dialog left in the data module's datasets. Checks on the dialog itself sit inside `drive`,
 * and some tests raise a `driven` flag there to prove that it ran to the end. The consignment
 * dialog is built directly and does not go through the hook.
 */
#include "sales/ui/dialogos_pedido.h"

#include "framework/core/messages.h"
#include "sales/tdm_venda.h"
#include "sales/tests/dialogos_pedido_fixture.h"
#include "sales/ui/frm_desconto_total_pedido.h"
#include "sales/ui/frm_info_adc_itens_ped.h"
#include "sales/ui/frm_ped_consignacao.h"
#include "sales/ui/frm_pedido_lote_validade.h"
#include "sales/ui/frm_pedido_parcelas.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

using namespace tarvo;
using namespace tarvo::sales;
using namespace Qt::StringLiterals;

namespace {

// The order fixture with its dialogs driven by `drive` instead of a modal loop.
class DialogosPedidoUiTest : public tarvo::sales::testing::DialogosPedidoTest {
protected:
    // Must be set before an Exibe call, because calling an empty std::function throws.
    std::function<void(QWidget *)> drive;
    DialogosPedidoUiTest()
    {
        // The hook outlives the fixture object it captures, so the destructor has to take it out
        // again.
        DefineExibicaoDialogosPedido([this](QWidget *dialog) {
            dialog->show();
            drive(dialog);
        });
    }
    ~DialogosPedidoUiTest() override
    {
        DefineExibicaoDialogosPedido({});
        // Closed dialogs go before the data module they show.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Uses EXPECT because ASSERT can only return from a void function. A widget of another type is
    // recorded as a failure and comes back as null.
    template <typename T> static T *as(QWidget *w)
    {
        auto *t = qobject_cast<T *>(w);
        EXPECT_NE(t, nullptr);
        return t;
    }
};

TEST_F(DialogosPedidoUiTest, DiscountDialogWritesPercentUserAndKind)
{
    db.exec(u"UPDATE PV_PEDIDO SET VR_PEDIDO = 200 WHERE COD_PED = 100"_s);
    // The update went past the dataset, which would otherwise still show the old total.
    dm->tbPedido.Refresh();
    drive = [this](QWidget *w) {
        auto *d = as<TfrmDescontoTotalPedido>(w);
        EXPECT_EQ(d->windowTitle(), u":: Desconto Total ::"_s);
        EXPECT_EQ(d->edtVrBruto->text(), u"200,00"_s);
        EXPECT_EQ(d->edtDesconto->text(), u"0,00"_s);
        EXPECT_EQ(d->edtVrLiquido->text(), u"200,00"_s);
        d->edtDesconto->setText(u"100"_s);
        EXPECT_FALSE(d->edtDescontoExit());
        EXPECT_EQ(boxes.texts(), QStringList{u"Desconto não pode ser igual ou maior que 100%!"_s});
        // The highest percent with two decimals that is still below 100. It leaves 200 × 0.0001 =
        // 0.02 as the net value.
        d->edtDesconto->setText(u"99,99"_s);
        EXPECT_TRUE(d->edtDescontoExit());
        EXPECT_EQ(d->edtVrLiquido->text(), u"0,02"_s);
        d->rbBoleto->setChecked(true);
        d->btnAplicar->click();
    };
    ExibeDescontoTotalPedido(*dm, nullptr);
    db::Dataset &p = dm->tbPedido;
    EXPECT_DOUBLE_EQ(p.FieldByName(u"PERC_DESC_TOTAL"_s).AsFloat(), 99.99);
    EXPECT_EQ(p.FieldByName(u"USUARIO_PERC_DESC_TOTAL"_s).AsString(), u"ANA SOUZA"_s);
    // The kind follows the radio button: Boleto is stored as 1.
    EXPECT_EQ(p.FieldByName(u"TIPO_PERC_DESC_TOTAL"_s).AsInteger(), 1);

    // Shown again, it starts from the header; Cancelar clears the discount.
    drive = [](QWidget *w) {
        auto *d = as<TfrmDescontoTotalPedido>(w);
        EXPECT_EQ(d->edtDesconto->text(), u"99,99"_s);
        EXPECT_TRUE(d->rbBoleto->isChecked());
        // The reverse direction: a net value equal to the gross one brings the percent back to
        // zero.
        d->edtVrLiquido->setText(u"200,00"_s);
        EXPECT_TRUE(d->edtVrLiquidoExit());
        EXPECT_EQ(d->edtDesconto->text(), u"0,00"_s);
        d->btnCancelar->click();
    };
    ExibeDescontoTotalPedido(*dm, nullptr);
    // Cancelar writes to the order as well: the percent becomes zero, while user and kind become
    // null.
    EXPECT_DOUBLE_EQ(p.FieldByName(u"PERC_DESC_TOTAL"_s).AsFloat(), 0);
    EXPECT_TRUE(p.FieldByName(u"USUARIO_PERC_DESC_TOTAL"_s).IsNull());
    EXPECT_TRUE(p.FieldByName(u"TIPO_PERC_DESC_TOTAL"_s).IsNull());
}

TEST_F(DialogosPedidoUiTest, InstalmentDialogFromConditionCreatedAndChecked)
{
    // A condition with one instalment after 28 days, which the dialog turns into a first row when
    // it is shown.
    db.exec(u"INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO, PARCELAS, TIPO_VENCIMENTO) "
            "VALUES (1, 10, '28', 1, 0)"_s);
    db.exec(u"INSERT INTO TCPG_ITENS (COD_EMP, COD_PAGTO, PARCELA, INTERVALO) "
            "VALUES (1, 10, 1, 28)"_s);
    db::Dataset &parc = dm->tbpedido_parc;
    // Day from which the due dates are counted; 28 days later is 17/01/2027.
    const QDate base(2026, 12, 20);
    bool driven = false;
    drive = [&](QWidget *w) {
        // Turns null if the dialog is deleted, so the check after the refused close can tell that
        // it is still there.
        QPointer<TfrmPedidoParcelas> d = as<TfrmPedidoParcelas>(w);
        EXPECT_EQ(d->windowTitle(), u":: Parcelas - Pedido ::"_s);
        // From the payment condition at show.
        EXPECT_EQ(d->edtQtdParcelas->text(), u"1"_s);
        ASSERT_EQ(parc.RecordCount(), 1);
        EXPECT_EQ(parc.FieldByName(u"DT_VENCTO"_s).AsDateTime().date(), base.addDays(28));
        EXPECT_EQ(d->grdParcelas->model()->headerData(1, Qt::Horizontal).toString(),
                  u"Vencimento"_s);

        // Weekday kind with 10 days is refused, with 14 taken.
        d->edtQtdParcelas->setText(u"3"_s);
        d->rgTipoVencimento->button(1)->setChecked(true);
        d->edtIntervalo->setText(u"10"_s);
        EXPECT_FALSE(d->btnCriarParcelasClick());
        EXPECT_EQ(boxes.texts(), QStringList{u"Intervalo de dias para vencimento baseado no dia "
                                             "da semana deve ser múltiplo de 7!"_s});
        d->edtIntervalo->setText(u"14"_s);
        EXPECT_TRUE(d->btnCriarParcelasClick());
        EXPECT_EQ(parc.RecordCount(), 3);

        // Creating again replaces the three rows instead of adding to them, so the grid still
        // holds three.
        d->rgTipoVencimento->button(0)->setChecked(true);
        d->edtIntervalo->setText(u"30"_s);
        EXPECT_TRUE(d->btnCriarParcelasClick());
        EXPECT_EQ(d->grdParcelas->model()->rowCount(), 3);

        // A fourth numbered 5: the close is refused and the dialog stays.
        boxes.clear();
        d->actNovo->trigger();
        // Numbers 1, 2, 3 and 5 leave a gap, which saving the row allows and closing does not.
        parc.FieldByName(u"PARCELA"_s).SetValue(5);
        parc.FieldByName(u"DT_VENCTO"_s).SetValue(base.addDays(120).startOfDay());
        d->actSalvar->trigger();
        EXPECT_FALSE(d->close());
        EXPECT_EQ(boxes.texts(), QStringList{u"Sequência do número da parcela incondizente, por "
                                             "favor ajuste."_s});
        ASSERT_TRUE(d);
        // Makes the row numbered 5 the current one, since the delete action works on the current
        // row.
        parc.Last();
        d->actExcluir->trigger();
        EXPECT_TRUE(d->close());
        driven = true;
    };
    ExibeParcelasPedido(*dm, nullptr);
    EXPECT_TRUE(driven);
    QList<QDate> due;
    for (parc.First(); !parc.Eof(); parc.Next())
        due << parc.FieldByName(u"DT_VENCTO"_s).AsDateTime().date();
    // The rows come from the last creation, three at 30-day steps; the fortnightly ones before it
    // are gone.
    EXPECT_EQ(due, (QList<QDate>{base.addDays(30), base.addDays(60), base.addDays(90)}));
    // The order header takes the due date of the first instalment.
    EXPECT_EQ(dm->tbPedido.FieldByName(u"DT_VECTO"_s).AsDateTime().date(), base.addDays(30));
}

TEST_F(DialogosPedidoUiTest, InstalmentDueBeforeTheServerDateKeepsTheDialogOpen)
{
    // Falls between the two due dates: the first is 13 days past and the second still ahead, so
    // the message names number 1.
    db.setFixedClock(QDateTime(QDate(2027, 2, 1), QTime(8, 0)));
    drive = [this](QWidget *w) {
        QPointer<TfrmPedidoParcelas> d = as<TfrmPedidoParcelas>(w);
        d->edtQtdParcelas->setText(u"2"_s);
        d->edtIntervalo->setText(u"30"_s);
        EXPECT_TRUE(d->btnCriarParcelasClick()); // 19/01/2027 and 18/02/2027
        // Creating the instalments does not compare them with the server date; closing does.
        EXPECT_FALSE(d->close());
        EXPECT_EQ(boxes.texts(),
                  QStringList{u"A parcela de número 1 tem vencimento menor que hoje."_s});
        // With no instalments left there is nothing to refuse, and the dialog may close.
        dm->tbpedido_parc.EmptyDataSet();
        EXPECT_TRUE(d->close());
    };
    ExibeParcelasPedido(*dm, nullptr);
}

TEST_F(DialogosPedidoUiTest, BatchDialogLinksByValueAndRefusesAnExcessOnClose)
{
    db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO) VALUES (1, 5, 'LEITE')"_s);
    item(1, 100, 1, 5, 10, 10);
    // The apostrophe would end an SQL literal too early, so finding this batch shows that the name
    // is passed as a value.
    lote(504, 5, u"O'BRIEN"_s, 6);
    lote(505, 5, u"X-1"_s, 30);
    abreItens();
    bool driven = false;
    drive = [&](QWidget *w) {
        QPointer<TfrmPedidoLoteValidade> d = as<TfrmPedidoLoteValidade>(w);
        EXPECT_EQ(d->windowTitle(), u":: Pedido de Venda - Adição de Lote Validade ::"_s);
        EXPECT_EQ(d->edtProduto->text(), u"5"_s);
        EXPECT_EQ(d->edtQuantidade->text(), u"10,000"_s);
        d->edtLote->setText(u"O'BRIEN"_s);
        d->btnAdicionar->click();
        EXPECT_TRUE(d->edtLote->text().isEmpty());
        EXPECT_EQ(boxes.count(), 1); // the remaining-quantity notice
        EXPECT_EQ(d->grdLotes->model()->rowCount(), 1);
        QStringList titles;
        for (int c = 0; c < d->grdLotes->model()->columnCount(); ++c)
            titles << d->grdLotes->model()->headerData(c, Qt::Horizontal).toString();
        EXPECT_EQ(titles, (QStringList{u"Lote"_s, u"Quantidade"_s, u"Lote Fornecedor"_s}));

        // Linked above the item's 10: the close is refused.
        boxes.clear();
        db::Dataset &links = dm->tbItemLoteValidade;
        // Writes straight to the dataset, past the checks made when a batch is added, so only the
        // check on close can catch 12 against 10.
        links.Edit();
        links.FieldByName(u"QTD_UTILIZ_LOTE"_s).SetValue(12);
        links.Post();
        EXPECT_FALSE(d->close());
        EXPECT_EQ(boxes.texts(),
                  QStringList{u"Quantidade informada no(s) lote(s) ultrapassa a quantidade do "
                              "pedido!\nImpossível continuar!"_s});
        ASSERT_TRUE(d);
        links.Edit();
        // Exactly the item's quantity is accepted; only more than that is refused.
        links.FieldByName(u"QTD_UTILIZ_LOTE"_s).SetValue(10);
        links.Post();
        EXPECT_TRUE(d->close());
        driven = true;
    };
    ExibeLoteValidadeItem(*dm, nullptr);
    EXPECT_TRUE(driven);
    ASSERT_EQ(dm->tbItemLoteValidade.RecordCount(), 1);
    // The link holds the batch's number, not the supplier's name that was typed.
    EXPECT_EQ(dm->tbItemLoteValidade.FieldByName(u"NUM_LOTE"_s).AsInteger(), 504);
}

TEST_F(DialogosPedidoUiTest, PricePanelShowsTheItemsAndTheOrderMargin)
{
    // Purchase prices of 6 and 3 for ten units each make the cost of 90 used in the margin below.
    db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, VR_COMPRA) VALUES "
            "(1, 5, 'LEITE', 6), (1, 6, 'CAFE', 3)"_s);
    db.exec(
        u"INSERT INTO VD_LISTAPRECO (COD_EMP, COD_LSTPRC, ABREVIACAO) VALUES (1, 'A', 'VAR')"_s);
    db.exec(u"INSERT INTO VD_LISTAPRECO_ITEM (COD_EMP, COD_LSTPRC, COD_PROD, VR_VENDA) "
            "VALUES (1, 'A', 6, 5)"_s);
    item(1, 100, 1, 5, 10, 10, -1, "N", 10, 0);
    item(1, 100, 2, 6, 10, 10, -1, "N", 5, 0);
    db.exec(u"UPDATE PV_PEDIDO SET VR_PEDIDO = 150 WHERE COD_PED = 100"_s);
    dm->tbPedido.Refresh();
    abreItens();
    // Makes item 2 current before the panel opens, and the panel is expected to stand on that
    // item.
    dm->tbPed_item.Last();
    bool driven = false;
    drive = [&](QWidget *w) {
        auto *d = as<TfrmInfoAdcItensPed>(w);
        EXPECT_EQ(d->windowTitle(), u":: Informações do Pedido ::"_s);
        EXPECT_EQ(d->edtMargemPedido->text(), u"40,00"_s); // (150 − 90) / 150
        EXPECT_EQ(d->cdsPrecosCompra.FieldByName(u"ITEM"_s).AsString(), u"2"_s);
        // Only product 6 was given a list price, so its single list is what the grid shows.
        EXPECT_EQ(d->grdListasPreco->model()->rowCount(), 1);
        EXPECT_EQ(d->grdPrecosCompra->model()->headerData(4, Qt::Horizontal).toString(),
                  u"Preço Compra"_s);
        d->close();
        driven = true;
    };
    ExibeInfoAdcItensPed(*dm, nullptr);
    EXPECT_TRUE(driven);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(DialogosPedidoUiTest, ConsignmentDateStartsAtTheServerDate)
{
    // Ten minutes before midnight: the time of day must not carry the proposed date into the next
    // day.
    db.setFixedClock(QDateTime(QDate(2027, 3, 5), QTime(23, 50)));
    Tfrm_Ped_Consignacao d(db);
    EXPECT_EQ(d.windowTitle(), u":: Consignação ::"_s);
    d.show();
    // Checked after show(); the date the user then picks is the one DataDevolucao() returns.
    EXPECT_EQ(d.dtpDataDevolucao->date(), QDate(2027, 3, 5));
    d.dtpDataDevolucao->setDate(QDate(2027, 4, 1));
    d.btnConfirmar->click();
    EXPECT_TRUE(d.Confirmado());
    EXPECT_EQ(d.DataDevolucao(), QDate(2027, 4, 1));

    // A second dialog, so that the confirmation of the first cannot leak into the cancelled one.
    Tfrm_Ped_Consignacao c(db);
    c.show();
    c.btnCancelar->click();
    EXPECT_FALSE(c.Confirmado());
}

} // namespace
