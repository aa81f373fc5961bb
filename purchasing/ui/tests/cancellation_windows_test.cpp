/*
 * Checks the purchase order picker and the cancellation window that uses it. The picker writes its
 * search result into a dataset owned by the caller, so tests read that dataset to see what a
 * filter let through. The cancellation window asks for its data and opens the picker through
 * replaceable functions, which the tests fill in so that no modal dialog blocks them. A
 * cancellation is then followed into the order's status, its instalments and the fields on screen.
 */
#include "framework/testing/layout_check.h"
#include "framework/ui/form_registry.h"
#include "purchasing/tests/purchasing_fixture.h"
#include "purchasing/ui/frm_cancela_ped_compra.h"
#include "purchasing/ui/frm_cons_ped_compras.h"
#include "purchasing/ui/purchasing_windows.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::purchasing;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;

namespace {

// Orders of company 1 numbered 12, 112, 120 and 7 in several statuses, supplier 10, buyer 1.
struct Orders : tarvo::purchasing::testing::PurchasingFixture {
    ScriptedMessages boxes;
    QPointer<QWidget> w;

    Orders()
    {
        // One order per status. The day is 1 plus the remainder by 19, which keeps it between 1
        // and 19: order 12 falls on 13/12, order 112 on 18/12 and order 120 on 7/12.
        for (const auto &[numero, situacao] :
             QList<QPair<int, const char *>>{{12, "A"}, {112, "P"}, {120, "C"}, {7, "F"}, {8, "D"}})
            db.exec(u"INSERT INTO CC_PEDIDO (COD_EMP, COD_PED, DATA, VALOR, COD_FORN, "
                    "COD_COMPRADOR, COD_CPG, SITUACAO) VALUES (1, ?, ?, 100, 10, 1, 3, ?)"_s,
                    {numero, QDateTime(QDate(2026, 12, 1 + numero % 19), QTime(15, 0)),
                     QLatin1String(situacao)});
        db::TRyApplicationContext::SetConnections(&db);
    }
    // The window is deleted while the database still exists, and only then is the shared pointer
    // to it withdrawn. Windows held on the stack by a test are already gone by this point.
    ~Orders()
    {
        delete w.data();
        db::TRyApplicationContext::SetConnections(nullptr);
    }

    // Returns the numbers in dataset order, so an expected list also fixes the sorting. The cursor
    // is left past the last row; call First() before reading fields afterwards.
    static QList<int> numeros(db::Dataset &d)
    {
        QList<int> n;
        for (d.First(); !d.Eof(); d.Next())
            n << d.FieldByName(u"COD_PED"_s).AsInteger();
        return n;
    }
};

// The plain search for 12 is exact. By similarity the digits may stand anywhere, so 112 and 120
// match as well, while 7 and 8 do not.
TEST(PurchaseOrderPicker, BySimilarityDatesAndStatusSettings)
{
    Orders f;
    // Declared before the picker, so it outlives the window that fills it.
    db::Dataset lista(f.db);
    TfrmConsPedCompras c(f.db, lista);
    tarvo::testing::expectFitsClerkScreens(&c, u"TfrmConsPedCompras"_s);
    EXPECT_EQ(c.windowTitle(), u":: Consulta Pedidos de Compras ::"_s);
    c.edtCodPed->setText(u"12"_s);
    c.PesquisaPedidos();
    EXPECT_EQ(Orders::numeros(lista), QList<int>{12});
    c.ckbPorSemelhanca->setChecked(true);
    c.PesquisaPedidos();
    EXPECT_EQ(Orders::numeros(lista), (QList<int>{12, 112, 120}));
    // Needed because numeros() has run to the end; the fields below belong to order 12, the first
    // row.
    lista.First();
    EXPECT_EQ(lista.FieldByName(u"DESC_SITUACAO"_s).AsString(), u"ABERTO"_s);
    EXPECT_EQ(lista.FieldByName(u"FORNECEDOR"_s).AsString(), u"FORNECEDOR"_s);
    EXPECT_EQ(lista.FieldByName(u"COMPRADOR"_s).AsString(), u"ANA SOUZA"_s);
    EXPECT_EQ(lista.FieldByName(u"COND_PAGTO"_s).AsString(), u"COND 3"_s);

    // A reversed period is refused and the search runs without it.
    c.edtCodPed->clear();
    c.mskDtIni->setText(u"20/12/26"_s);
    c.mskDtFim->setText(u"01/12/26"_s);
    c.PesquisaPedidos();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"A data inicial é maior que a data final"_s});
    EXPECT_EQ(lista.RecordCount(), 5);
    // A one-day period: order 12 is dated 13/12 at 15:00.
    c.mskDtIni->setText(u"13/12/26"_s);
    // Both ends on the same day must still find an order of 15:00, so the end date covers the
    // whole day and not just its midnight.
    c.mskDtFim->setText(u"13/12/26"_s);
    c.PesquisaPedidos();
    EXPECT_EQ(Orders::numeros(lista), QList<int>{12});

    c.mskDtIni->clear();
    c.mskDtFim->clear();
    // With both settings at N, 120 (C) and 7 (F) disappear, and so does 8 (D).
    c.MostraCancelados = u"N"_s;
    c.MostraFinalizados = u"N"_s;
    c.PesquisaPedidos();
    EXPECT_EQ(Orders::numeros(lista), (QList<int>{12, 112}));
    c.MostraCancelados = u"S"_s;
    // An empty setting counts as showing, not as N: all five orders come back.
    c.MostraFinalizados.clear();
    c.PesquisaPedidos();
    EXPECT_EQ(lista.RecordCount(), 5);
}

// The caller can tell that nothing was chosen because the dataset was never opened.
TEST(PurchaseOrderPicker, ClosedWithoutSearchLeavesNothing)
{
    Orders f;
    db::Dataset lista(f.db);
    TfrmConsPedCompras c(f.db, lista);
    c.reject();
    EXPECT_FALSE(lista.Active());
}

// Adds the cancellation window to the orders. The base constructor has run by then, so orders and
// connection are in place, and the base destructor deletes the form through w.
struct Cancelling : Orders {
    TfrmCancelaPedCompra *form = nullptr;
    // Answers of the cancellation data dialog, used up from the front, one for each time the
    // window asks.
    QList<sales::DadosCancelamento> respostas;

    Cancelling()
    {
        form = new TfrmCancelaPedCompra(db);
        w = form;
        form->resize(1280, 720);
        // With no answer left it returns an empty structure, which is how a dialog closed without
        // confirming looks to the window.
        form->pedeDadosCancelamento = [this] {
            return respostas.isEmpty() ? sales::DadosCancelamento{} : respostas.takeFirst();
        };
        // The same supplier, title and instalment numbers exist in companies 1 and 2, so a
        // deletion that left the company out of its condition would remove four rows and not two.
        for (int parcela : {1, 2})
            for (int empresa : {1, 2})
                db.exec(u"INSERT INTO CC_PARCELAS (COD_EMP, COD_FORN, COD_TITULO, PARCELA, "
                        "VR_PARCELA) VALUES (?, 10, 112, ?, 50)"_s,
                        {empresa, parcela});
    }

    // Date and user are fixed and only the reason varies. The date is passed year first and the
    // window shows it as 18/12/2026 10:31:00.
    static sales::DadosCancelamento dados(const QString &motivo)
    {
        return {u"2026-12-18 10:31:00"_s, motivo, u"ANA"_s};
    }
};

TEST(PurchaseOrderCancellation, CancelsOnceAndKeepsOtherCompaniesInstalments)
{
    Cancelling f;
    tarvo::testing::expectFitsClerkScreens(f.form, u"TfrmCancelaPedCompra"_s);
    // The number is still empty here, and 404 below exists in no company; each has its own message
    // and neither reaches the confirmation.
    f.form->actCancelarExecute();
    EXPECT_EQ(f.boxes.texts().last(), u"Informe o código do pedido de compra a ser cancelado."_s);
    f.form->edtCodPed->setText(u"404"_s);
    f.form->actCancelarExecute();
    EXPECT_EQ(f.boxes.texts().last(), u"Pedido de compra não encontrado."_s);

    f.form->edtCodPed->setText(u"112"_s);
    f.respostas << Cancelling::dados(u"fornecedor sem estoque"_s);
    f.boxes.answerYes();
    f.form->actCancelarExecute();
    EXPECT_EQ(f.boxes.texts().last(), u"Cancelar o pedido de compra ?"_s);
    EXPECT_EQ(f.db.scalar(u"SELECT SITUACAO FROM CC_PEDIDO WHERE COD_PED = 112"_s).toString(),
              u"C"_s);
    // The instalments are those of title 112, the order's own number; company 2's pair must
    // survive.
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CC_PARCELAS WHERE COD_EMP = 1"_s), 0);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CC_PARCELAS WHERE COD_EMP = 2"_s), 2);
    EXPECT_EQ(f.form->edtSituacao->text(), u"CANCELADO"_s);
    EXPECT_EQ(f.form->edtUsuarioCancel->text(), u"ANA"_s);
    EXPECT_EQ(f.form->edtDataHoraCancel->text(), u"18/12/2026 10:31:00"_s);
    // The reason was given in small letters and is shown in capitals.
    EXPECT_EQ(f.form->edtMotivoCancel->text(), u"FORNECEDOR SEM ESTOQUE"_s);

    // The answers are used up, yet the message concerns the status and not missing data, so the
    // status is checked first.
    f.form->actCancelarExecute();
    EXPECT_EQ(f.boxes.texts().last(), u"Pedido de compra já cancelado!"_s);
}

TEST(PurchaseOrderCancellation, MissingReasonAskedAgainAndNoKeepsTheOrder)
{
    Cancelling f;
    f.form->edtCodPed->setText(u"7"_s); // finalised orders may be cancelled too
    // An empty reason brings a question; answering No gives up and leaves the order finalised.
    f.respostas << Cancelling::dados(QString());
    f.boxes.answerNo();
    f.form->actCancelarExecute();
    EXPECT_EQ(f.boxes.texts().last(),
              u"Motivo de cancelamento não informado. Deseja informá-lo agora?"_s);
    EXPECT_EQ(f.db.scalar(u"SELECT SITUACAO FROM CC_PEDIDO WHERE COD_PED = 7"_s).toString(),
              u"F"_s);

    // Two answers and two Yes: the first reason is empty, Yes asks for it again, the second is
    // filled in and the last Yes confirms the cancellation.
    f.respostas << Cancelling::dados(QString()) << Cancelling::dados(u"erro de digitacao"_s);
    f.boxes.answerYes().answerYes();
    f.form->actCancelarExecute();
    EXPECT_EQ(f.db.scalar(u"SELECT SITUACAO FROM CC_PEDIDO WHERE COD_PED = 7"_s).toString(),
              u"C"_s);

    // Not confirmed: the dialog leaves its three values empty.
    f.form->edtCodPed->setText(u"12"_s);
    // Nothing is queued, so the window gets the empty structure. It reports the missing user and
    // does not touch the order.
    f.form->actCancelarExecute();
    EXPECT_EQ(f.boxes.texts().last(), u"Usuário de cancelamento deve ser informado"_s);
    EXPECT_EQ(f.db.scalar(u"SELECT SITUACAO FROM CC_PEDIDO WHERE COD_PED = 12"_s).toString(),
              u"A"_s);
}

TEST(PurchaseOrderCancellation, PickerChoosesTheOrder)
{
    Cancelling f;
    // Stands in for showing the picker. The cast relies on the cancellation window passing a
    // TfrmConsPedCompras here.
    f.form->mostraConsulta = [](QDialog &d) {
        auto &c = static_cast<TfrmConsPedCompras &>(d);
        EXPECT_EQ(c.MostraCancelados, u"S"_s);
        c.edtCodPed->setText(u"120"_s);
        // The search must come before accept(), because the chosen order is taken from the rows
        // found. Order 120 is cancelled and is found only because the window set the picker to
        // show such orders.
        c.PesquisaPedidos();
        c.accept();
    };
    f.form->actPesquisarExecute();
    EXPECT_EQ(f.form->edtCodPed->text(), u"120"_s);
    EXPECT_EQ(f.form->edtSituacao->text(), u"CANCELADO"_s);
}

// The items grid is titled before any order is loaded and after a number that finds none,
// with the same columns an order's items show: not the one calculated column alone.
TEST(PurchaseOrderCancellation, TheItemsGridKeepsItsTitlesWithoutAnOrder)
{
    Cancelling f;
    // Collects the visible titles only; hidden columns are passed over, so extra fields of the
    // dataset do not disturb the comparison.
    const auto titulos = [&f] {
        QStringList t;
        const QAbstractItemModel *m = f.form->dbgItens->model();
        for (int c = 0; c < m->columnCount(); ++c)
            if (!f.form->dbgItens->isColumnHidden(c))
                t << m->headerData(c, Qt::Horizontal).toString();
        return t;
    };
    const QStringList esperados = titulos();
    for (const char *titulo : {"Item", "Código", "Descrição", "Unidade", "Qtde", "Valor Unit.",
                               "Valor Total", "Situação", "Qtde. Bonif."})
        EXPECT_TRUE(esperados.contains(QString::fromUtf8(titulo))) << titulo;
    // The loop above proves that the nine titles are there; the size proves that no other column
    // is visible.
    EXPECT_EQ(esperados.size(), 9) << esperados.join(u", "_s).toStdString();
    EXPECT_EQ(f.form->dbgItens->model()->rowCount(), 0);
    // A number that finds nothing comes between two that do, so the titles are checked after a
    // failed load and again after recovering from it.
    const struct {
        int numero;
        bool acha;
    } casos[] = {{112, true}, {404, false}, {12, true}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.numero);
        EXPECT_EQ(f.form->CarregaPedido(1, c.numero), c.acha);
        EXPECT_EQ(titulos(), esperados);
    }
    // Only the 404 step may speak; the two loads that succeed are silent.
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Pedido de compra não encontrado."_s});
}

// Starts from Orders and not Cancelling, because here the window must come from the registry by
// its class name.
TEST(PurchaseOrderCancellation, OpensFromItsMenuRow)
{
    Orders f;
    registerPurchasingWindows();
    std::unique_ptr<QWidget> form(CriaFormPorNome(u"TfrmCancelaPedCompra"_s));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), u":: Cancela Pedido de Compra ::"_s);
}

} // namespace
