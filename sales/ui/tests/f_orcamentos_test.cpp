// The order list window offscreen: the refresh that the broker wizard and an open entry window
// pause, the page change and the order page's rights, and how the list looks.

#include "sales/ui/f_orcamentos.h"
#include "sales/ui/frm_imprime_pedidos.h"
#include "sales/ui/janelas_presenca_pedidos.h"
#include "sales/ui/tests/pedido_janela_fixture.h"

#include "framework/db/dataset_model.h"
#include "framework/ui/frm_ajuda.h"
#include "framework/ui/ry_check_combo.h"
#include "framework/testing/layout_check.h"
#include "framework/ui/window_opener.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableView>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>

using namespace tarvo;
using namespace tarvo::sales;
using namespace tarvo::sales::testing;
using namespace Qt::StringLiterals;

namespace {

// The tests create windows on the heap and never delete them: each is closed and flush() then runs
// its deferred destruction, so one test's windows and timers do not reach into the next. The base
// fixture supplies the database, the order() and direito() helpers and the recorder of message
// boxes.
class ListaPedidosJanelaTest : public PedidoJanelaTest {
protected:
    // processEvents() called from a plain test body does not deliver the deletions that
    // deleteLater() posts, so they are sent by type here. The null receiver means every object.
    void flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    // The list's orders drawn in blue, by number.
    static QList<int> azuis(TF_orcamentos *list)
    {
        QList<int> pedidos;
        db::Dataset &d = list->adodtsPedidos;
        for (int row = 0; row < d.RecordCount(); ++row)
            if (list->LinhaAzul(row))
                pedidos << d.valueAt(row, d.FieldByName(u"COD_PED"_s)).toInt();
        // Sorted by number, so that the comparison does not depend on the order in which the list
        // shows its rows.
        std::sort(pedidos.begin(), pedidos.end());
        return pedidos;
    }
    // The focus leaves the edit for the given reason.
    static void sai(QLineEdit *edit, Qt::FocusReason reason)
    {
        // The event is built by hand because an offscreen window may never hold the real focus,
        // and because the reason decides what the edit does. sendEvent() is synchronous and takes
        // no ownership, so an event on the stack will do.
        QFocusEvent out(QEvent::FocusOut, reason);
        QCoreApplication::sendEvent(edit, &out);
        QCoreApplication::processEvents();
    }
    // The tool bar lays its buttons out (and hides the hidden ones) on its next layout.
    static bool visivel(QWidget *w)
    {
        QCoreApplication::processEvents();
        // isVisibleTo() tells whether the widget would show with its window, so the answer depends
        // on hidden flags up to the window and not on the window being on screen.
        return w->isVisibleTo(w->window());
    }
};

} // namespace

// The two window classes pause different things. An open broker wizard stops both the timer and
// the refresh that RadioButton2Click() asks for; an open e-mail window stops only the timer.
TEST_F(ListaPedidosJanelaTest, NoRefreshWhileTheBrokerWizardIsOpen)
{
    order(70, "D", 10, 0);
    auto *list = new TF_orcamentos;
    list->show();
    ASSERT_EQ(list->adodtsPedidos.RecordCount(), 1);
    EXPECT_TRUE(list->Timer1->isActive());
    // The interval is in milliseconds: one refresh every 20 seconds.
    EXPECT_EQ(list->Timer1->interval(), 20000);

    auto *broker = new TfrmPresencaPedidos(TF_orcamentos::ClasseBroker(), u"Broker"_s);
    broker->show();
    EXPECT_FALSE(list->Timer1->isActive());
    order(71, "D", 10, 0);
    // The slot is called directly since a stopped timer would never fire. Order 71 is already in
    // the database, so a count still at 1 proves that neither call reran the query.
    list->Timer1Timer();
    list->RadioButton2Click();
    EXPECT_EQ(list->adodtsPedidos.RecordCount(), 1);

    // The e-mail window pauses it too: the timer restarts only when the last one closes.
    auto *email = new TfrmPresencaPedidos(TF_orcamentos::ClasseEnvioEmail(), u"E-mail"_s);
    EXPECT_TRUE(broker->close());
    flush();
    EXPECT_FALSE(list->Timer1->isActive());
    // With the broker wizard gone the click reruns the query although the timer is still stopped,
    // and order 71 brings the count to 2.
    list->RadioButton2Click();
    EXPECT_EQ(list->adodtsPedidos.RecordCount(), 2);
    EXPECT_TRUE(email->close());
    flush();
    EXPECT_TRUE(list->Timer1->isActive());

    // A list opened while the wizard is open starts paused.
    auto *outro = new TfrmPresencaPedidos(TF_orcamentos::ClasseBroker(), u"Broker"_s);
    auto *second = new TF_orcamentos;
    EXPECT_FALSE(second->Timer1->isActive());
    EXPECT_TRUE(outro->close());
    flush();
    // The second list was never shown, yet its timer starts once the wizard is gone: the pause
    // does not depend on the list being visible.
    EXPECT_TRUE(second->Timer1->isActive());
    EXPECT_TRUE(second->close());
    EXPECT_TRUE(list->close());
    flush();
    // A message box that nobody expected fails the test, and its text is printed with the failure.
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u" | "_s).toStdString();
}

TEST_F(ListaPedidosJanelaTest, AnOpenEntryWindowPausesTheRefreshUntilItCloses)
{
    order(70, "D", 10, 0);
    auto *list = new TF_orcamentos;
    list->show();
    list->tbnovoClick();
    // An assertion that ends the test, since the lines below dereference the pointer. The texts of
    // the boxes tell why no entry window was opened.
    ASSERT_NE(list->Pedido(), nullptr) << boxes.texts().join(u" | "_s).toStdString();
    EXPECT_FALSE(list->Timer1->isActive());
    EXPECT_TRUE(list->Pedido()->close());
    flush();
    // The list must drop its pointer when the entry window is destroyed; a stale one would keep
    // the refresh paused or be used after deletion.
    EXPECT_EQ(list->Pedido(), nullptr);
    EXPECT_TRUE(list->Timer1->isActive());
    EXPECT_TRUE(list->close());
    flush();
}

// MudaPagina() takes the page index, 0 for tbsPedido and 1 for tbsAtendCli, and returns whether
// the change was made. A refusal leaves the current page where it was and shows no message.
TEST_F(ListaPedidosJanelaTest, NoPageSwitchWithoutItsRight)
{
    auto *list = new TF_orcamentos;
    list->show();
    EXPECT_FALSE(list->MudaPagina(1));
    EXPECT_EQ(list->pgcPedidos->currentWidget(), list->tbsPedido);
    // The right is granted while the list is open and counts at the very next call, so the list
    // need not be reopened.
    direito(15);
    EXPECT_TRUE(list->MudaPagina(1));
    EXPECT_EQ(list->pgcPedidos->currentWidget(), list->tbsAtendCli);
    EXPECT_TRUE(visivel(list->tbTitulosCli));
    // Back needs item 1.
    EXPECT_FALSE(list->MudaPagina(0));
    EXPECT_EQ(list->pgcPedidos->currentWidget(), list->tbsAtendCli);
    direito(1);
    EXPECT_TRUE(list->MudaPagina(0));
    EXPECT_EQ(list->pgcPedidos->currentWidget(), list->tbsPedido);
    EXPECT_FALSE(visivel(list->tbTitulosCli));
    EXPECT_TRUE(list->close());
    flush();
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u" | "_s).toStdString();
}

TEST_F(ListaPedidosJanelaTest, TheOrderPagesRightsShowItsActions)
{
    // Another company's right of the same item counts for nothing.
    db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP,"
            " PRODUTO) VALUES ('Vendas', 2, 14, 'Desbloqueio', 'S', 'S', 1)"_s);
    // The user is right but the company is 2, while the test runs as company 1. A check that
    // looked only at user and item would show the buttons below.
    db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM)"
            " VALUES (2, 1, 'Vendas', 2, 14)"_s);
    {
        auto *list = new TF_orcamentos;
        list->show();
        EXPECT_FALSE(visivel(list->ToolButton3));
        EXPECT_FALSE(visivel(list->ToolButton1));
        EXPECT_FALSE(list->PodeAlterarSituacao());
        for (QAction *a : list->romaneios)
            EXPECT_FALSE(a->isVisible()) << a->text().toStdString();
        EXPECT_TRUE(list->close());
        flush();
    }
    // The same row as before with only the company changed to 1, which is what makes the
    // difference between the two lists.
    db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM)"
            " VALUES (1, 1, 'Vendas', 2, 14)"_s);
    direito(13);
    direito(6);
    auto *list = new TF_orcamentos;
    list->show();
    EXPECT_TRUE(visivel(list->ToolButton3));
    EXPECT_TRUE(visivel(list->ToolButton1));
    EXPECT_TRUE(visivel(list->ToolButton2));
    EXPECT_TRUE(visivel(list->btnTodosEmProcesso));
    EXPECT_TRUE(list->PodeAlterarSituacao());
    // The rights given here do not open every action: the first list and the GS1 label stay
    // hidden.
    EXPECT_FALSE(list->romaneios[0]->isVisible());
    EXPECT_TRUE(list->romaneios[1]->isVisible());
    EXPECT_FALSE(list->EtiquetaGS1->isVisible());
    // List VI asks before it prints; "Não" prints nothing.
    boxes.answerNo();
    // The index counts from zero, so 5 is the sixth list. The answer is set beforehand because the
    // question is asked inside trigger().
    list->romaneios[5]->trigger();
    EXPECT_EQ(boxes.texts(), QStringList{u"Deseja imprimir os pedidos P/ Separação?"_s});
    boxes.clear();
    // 'Desbloquear' asks for the order number.
    boxes.cancelInput();
    list->ToolButton3->click();
    // Input requests are recorded in asked() and messages in texts(). Cancelling the input must
    // end the action there, so no message follows.
    ASSERT_EQ(boxes.asked().size(), 1);
    EXPECT_EQ(boxes.asked().first().caption, u"Numero do pedido de venda"_s);
    EXPECT_TRUE(boxes.texts().isEmpty());
    boxes.clear();
    EXPECT_TRUE(list->close());
    flush();
}

TEST_F(ListaPedidosJanelaTest, TheGridShowsItsTitlesAndTheLotOrdersBySequence)
{
    order(70, "D", 10, 0);
    order(71, "D", 20, 0);
    order(72, "D", 30, 0);
    db.exec(u"INSERT INTO LG_ITINERARIO (COD_EMP, ITNCOD, ITNDES) VALUES (1, 4, 'ROTA NORTE')"_s);
    db.exec(u"INSERT INTO LG_VEICULO (COD_EMP, COD_VEI, MODELO) VALUES (1, 2, 'VUC BAU')"_s);
    db.exec(u"INSERT INTO VD_LOTE_CADPED (COD_EMP, COD_LOTE, ITN_COD, COD_VEI, SITUACAO, ULT_SEQ)"
            " VALUES (1, 9, 4, 2, '0', 3)"_s);
    // The sequence runs against the order number: 73 - 71 = 2 and 73 - 72 = 1. A list sorted by
    // number would give 71, 72, while one sorted by delivery sequence gives 72, 71. Order 70 stays
    // outside the lot.
    db.exec(u"UPDATE PV_PEDIDO SET COD_LOTE = 9, SEQ_ENTREGA = 73 - COD_PED"
            " WHERE COD_PED IN (71, 72)"_s);
    auto *list = new TF_orcamentos;
    list->show();
    QAbstractItemModel *m = list->grdPedidos->model();
    QStringList titulos;
    for (int c = 0; c < 4; ++c)
        titulos << m->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titulos, (QStringList{u"Número"_s, u"Dt.Emissão"_s, u"Cód.Cli"_s, u"Cliente"_s}));
    EXPECT_EQ(list->adodtsPedidos.RecordCount(), 3);
    // Choosing a lot narrows the list to its orders, sorts them by sequence and fills the route
    // and vehicle names, which come from the codes 4 and 2 stored in the lot.
    list->EscolheLote(9);
    EXPECT_EQ(list->dbeItn->text(), u"ROTA NORTE"_s);
    EXPECT_EQ(list->dbeVei->text(), u"VUC BAU"_s);
    QList<int> ordem;
    for (list->adodtsPedidos.First(); !list->adodtsPedidos.Eof(); list->adodtsPedidos.Next())
        ordem << list->adodtsPedidos.FieldByName(u"COD_PED"_s).AsInteger();
    EXPECT_EQ(ordem, (QList<int>{72, 71}));
    EXPECT_EQ(list->LoteDigitacaoAtual(), std::optional<int>(9));
    // Zero stands for no lot: all three orders return and LoteDigitacaoAtual() is empty rather
    // than 0.
    list->EscolheLote(0);
    EXPECT_EQ(list->adodtsPedidos.RecordCount(), 3);
    EXPECT_EQ(list->LoteDigitacaoAtual(), std::nullopt);
    // The "Situação" title is remembered as SITUACAO without rerunning the query.
    list->TituloClicado(u"DESC_SIT"_s);
    EXPECT_EQ(list->ColunaOrdem(), u"SITUACAO"_s);
    EXPECT_TRUE(list->close());
    flush();
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u" | "_s).toStdString();
}

TEST_F(ListaPedidosJanelaTest, ASalespersonUserSeesOnlyHisOrders)
{
    db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME, ATIVO) VALUES (1, 4, 'BRUNO', 'S'),"
            " (2, 3, 'CARLA DE OUTRA EMPRESA', 'S')"_s);
    order(70, "D", 10, 0);
    order(71, "D", 10, 0);
    // Order 71 gets another salesperson and another branch than order 70, so the first list shows
    // both only if neither filter is active at the start.
    db.exec(u"UPDATE PV_PEDIDO SET COD_VEND = 4, COD_DIV = 10 WHERE COD_PED = 71"_s);
    {
        auto *list = new TF_orcamentos;
        list->show();
        EXPECT_EQ(list->ccbPDA->count(), 3); // TODOS, BRUNO, CARLA
        EXPECT_EQ(list->ccbPDA->itemText(0), u"TODOS"_s);
        // Every branch to begin with.
        EXPECT_EQ(list->cbbFilial->currentText(), u"000-TODAS"_s);
        EXPECT_EQ(list->adodtsPedidos.RecordCount(), 2);
        EXPECT_TRUE(list->close());
        flush();
    }
    db.exec(u"UPDATE TUSUARIOS SET COD_VEND = 3 WHERE COD_USER = 1"_s);
    auto *list = new TF_orcamentos;
    list->show();
    ASSERT_EQ(list->ccbPDA->count(), 1);
    // The entry is the code padded with blanks to five characters, a dash and the name.
    EXPECT_EQ(list->ccbPDA->itemText(0), u"3    -CARLA"_s);
    ASSERT_EQ(list->adodtsPedidos.RecordCount(), 1);
    EXPECT_EQ(list->adodtsPedidos.FieldByName(u"COD_PED"_s).AsInteger(), 70);
    EXPECT_TRUE(list->close());
    flush();
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u" | "_s).toStdString();
}

// The list reads through its own dataset: closing it leaves the data module's order, which an
// entry window may be using, open.
TEST_F(ListaPedidosJanelaTest, ClosingTheListLeavesTheDataModulesOrderOpen)
{
    order(70, "D", 10, 0);
    // The list receives this object's address, so the data module has to outlive it; the list is
    // closed and flushed before the test returns.
    Tdm_venda dm(db);
    dm.tbPedido.ParamByName(u"COD_EMP"_s).SetValue(1);
    dm.tbPedido.ParamByName(u"COD_PED"_s).SetValue(70);
    dm.tbPedido.Open();
    auto *list = new TF_orcamentos(&dm);
    list->show();
    // Compared by address: a shared dataset would be closed together with the list, and the entry
    // window would lose its record.
    EXPECT_NE(&list->adodtsPedidos, &dm.tbPedido);
    EXPECT_TRUE(list->close());
    flush();
    EXPECT_TRUE(dm.tbPedido.Active());
    EXPECT_EQ(dm.tbPedido.FieldByName(u"COD_PED"_s).AsInteger(), 70);
}

// How the sales desk sees its list at 1280×720; the picture is left beside the test program.
TEST_F(ListaPedidosJanelaTest, Picture)
{
    db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, NOME_FANTASIA, CIDADE, BAIRRO)"
            " VALUES (1, 20, 'SUPERMERCADO BOA VISTA LTDA', 'BOA VISTA', 1, 'BOQUEIRÃO'),"
            " (1, 21, 'PADARIA PÃO DOURADO ME', 'PÃO DOURADO', 1, 'ÁGUA VERDE')"_s);
    const char *situacoes[] = {"A", "S", "P", "A", "A", "S"};
    // The six orders vary by index. Numbers run from 1001 to 1006 and values from 150.5 to 903;
    // only i = 4, order 1005, is locked 'C'. Customers repeat as 7, 20, 21: i = 0 and 3 give 7, i
    // = 1 gives 19 + 1 = 20 and i = 2 gives 19 + 2 = 21.
    for (int i = 0; i < 6; ++i) {
        // One order locked 'C': its row is blue.
        order(1001 + i, i == 4 ? "C" : "D", 150.5 * (i + 1), 0, i % 3 == 0 ? 7 : 19 + i % 3);
        // Delivery alternates between two consecutive days, and only the third order carries a
        // note, so the picture shows both filled and blank cells.
        db.exec(u"UPDATE PV_PEDIDO SET SITUACAO = ?, DT_ENTREGA = ?, OBS = ? WHERE COD_PED = ?"_s,
                {QString::fromLatin1(situacoes[i]), QDateTime(QDate(2026, 12, 21 + i % 2), QTime()),
                 i == 2 ? u"Entregar pela manhã"_s : QString(), 1001 + i});
    }
    auto *list = new TF_orcamentos;
    list->resize(1280, 720);
    list->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(list->adodtsPedidos.RecordCount(), 6);
    tarvo::testing::expectFitsClerkScreens(list, u"f_orcamentos"_s);
    // Fitted as the opener fits it, within the room a 1280×720 screen leaves.
    const QSize sala = tarvo::testing::areaJanelas(tarvo::testing::kTela1280);
    tarvo::ui::fitsTheArea(list, QRect(QPoint(0, 0), sala));
    QCoreApplication::processEvents();
    const QImage shot = list->grab().toImage();
    // The picture must have exactly the size of the room; a larger one would mean that some
    // minimum size in the window keeps it from shrinking to fit. The equality assumes a device
    // pixel ratio of 1, as an image counts physical pixels.
    EXPECT_EQ(shot.size(), sala);
    tarvo::testing::salvaFoto(shot, u"f_orcamentos"_s);
    // An underscore in a title means that a raw field name such as COD_PED is shown because the
    // column has no caption of its own.
    for (int c = 0; c < list->grdPedidos->model()->columnCount(); ++c) {
        const QString titulo = list->grdPedidos->model()->headerData(c, Qt::Horizontal).toString();
        EXPECT_FALSE(titulo.contains(u'_')) << titulo.toStdString();
    }
    EXPECT_TRUE(list->close());
    flush();
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u" | "_s).toStdString();
}

// Blue rows: the complete-picking mark (both parameters on) colours only completely picked
// orders; otherwise the orders whose lock is 'C' are blue.
TEST_F(ListaPedidosJanelaTest, RowsInBlueFollowThePickingMarkOrTheLock)
{
    order(70, "C", 10, 0); // locked 'C', picking not complete
    order(71, "D", 10, 0); // picking complete
    order(72, "D", 10, 0); // neither
    db.exec(u"UPDATE PV_PEDIDO SET SP_PED_CPLT = 'N' WHERE COD_PED = 70"_s);
    db.exec(u"UPDATE PV_PEDIDO SET SP_PED_CPLT = 'S' WHERE COD_PED = 71"_s);
    // One combination of the two parameters with the orders expected in blue: separacao goes to
    // HAB_SEPARAUTOMAT and marca to SP_HABMARCPEDCPT.
    struct Caso {
        const char *separacao;
        const char *marca;
        QList<int> azuis;
    };
    // With either parameter off the lock decides, so order 70 is blue. With both on the mark
    // replaces the lock instead of adding to it: 71 turns blue and 70 does not, although it is
    // still locked 'C'.
    const Caso casos[] = {
        {"N", "N", {70}},
        {"S", "N", {70}},
        {"N", "S", {70}},
        {"S", "S", {71}},
    };
    for (const Caso &c : casos) {
        // A failure inside the loop is reported with the pair, for instance "SN", which tells the
        // cases apart.
        SCOPED_TRACE(std::string(c.separacao) + c.marca);
        db.exec(u"UPDATE VD_PARAMETRO SET HAB_SEPARAUTOMAT = ?, SP_HABMARCPEDCPT = ?"_s,
                {QString::fromLatin1(c.separacao), QString::fromLatin1(c.marca)});
        // Each case gets a new list, created after the parameters are written, so no state carries
        // over from the case before.
        auto *list = new TF_orcamentos;
        list->show();
        ASSERT_EQ(list->adodtsPedidos.RecordCount(), 3);
        EXPECT_EQ(azuis(list), c.azuis);
        EXPECT_TRUE(list->close());
        flush();
    }
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u" | "_s).toStdString();
}

// Leaving the customer or product code blank opens its lookup; the choice fills the filter and
// the list shows only its orders. The window losing the focus opens nothing.
TEST_F(ListaPedidosJanelaTest, ABlankCustomerOrProductCodeOpensItsLookup)
{
    db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, COD_SET) VALUES"
            " (1, 100, 'ARROZ 5KG', 'UN', 1)"_s);
    order(70, "D", 10, 0, 7);
    order(71, "D", 10, 0, 12);
    order(72, "D", 10, 0, 12);
    // Only order 72 has an item, so the filters narrow step by step: three orders, then two for
    // customer 12 (71 and 72), then one for product 100.
    db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, CANCELADO)"
            " VALUES (1, 72, 1, '100', 2, 'N')"_s);
    auto *list = new TF_orcamentos;
    list->show();
    ASSERT_EQ(list->adodtsPedidos.RecordCount(), 3);
    int clientes = 0, produtos = 0;
    list->consultaCliente = [&clientes] {
        ++clientes;
        return 12;
    };
    list->consultaProduto = [&produtos] {
        ++produtos;
        return 100;
    };

    // Switching to another window also takes the focus from the edit. If that opened the lookup,
    // it would pop up each time the user left the program with the field blank.
    sai(list->edtCodCli, Qt::ActiveWindowFocusReason);
    EXPECT_EQ(clientes, 0);
    sai(list->edtCodCli, Qt::TabFocusReason);
    EXPECT_EQ(clientes, 1);
    EXPECT_EQ(list->edtCodCli->text(), u"12"_s);
    EXPECT_EQ(list->edtNomeFantasia->text(), u"BAR DOZE"_s);
    EXPECT_EQ(list->edtRazaoSocial->text(), u"BAR DOZE ME"_s);
    // The choice filters the list at once, with no further click, and also fills both customer
    // names.
    EXPECT_EQ(list->adodtsPedidos.RecordCount(), 2);
    // A code already there is not looked up again.
    sai(list->edtCodCli, Qt::TabFocusReason);
    EXPECT_EQ(clientes, 1);

    sai(list->edtCodProd, Qt::MouseFocusReason);
    EXPECT_EQ(produtos, 1);
    EXPECT_EQ(list->edtCodProd->text(), u"100"_s);
    EXPECT_EQ(list->edtDescProd->text(), u"ARROZ 5KG"_s);
    // The customer filter is still on; the two filters combine.
    ASSERT_EQ(list->adodtsPedidos.RecordCount(), 1);
    EXPECT_EQ(list->adodtsPedidos.FieldByName(u"COD_PED"_s).AsInteger(), 72);

    // Nothing chosen: the filter stays empty and the list as it was.
    list->edtCodProd->clear();
    list->edtDescProd->clear();
    list->consultaProduto = [] { return 0; };
    // Called directly, without a focus event. The code 0 means that nothing was chosen, and the
    // query is not rerun: the count stays at 1 even though the product field has just been
    // cleared.
    list->ConsultaProdutoEmBranco();
    EXPECT_TRUE(list->edtCodProd->text().isEmpty());
    EXPECT_EQ(list->adodtsPedidos.RecordCount(), 1);
    EXPECT_TRUE(list->close());
    flush();
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u" | "_s).toStdString();
}

TEST_F(ListaPedidosJanelaTest, F1OpensTheWindowsHelp)
{
    QStringList chaves, titulos;
    // The runner takes the place of the modal loop, which would block the test, and notes what the
    // help window was opened with.
    TfrmTemplateAjuda::setModalRunner([&](TfrmTemplateAjuda &w) {
        chaves << w.helpKey();
        titulos << w.title();
    });
    auto *list = new TF_orcamentos;
    list->show();
    EXPECT_EQ(list->actAjuda->shortcut(), QKeySequence(Qt::Key_F1));
    list->actAjuda->trigger();
    // The runner is static and holds references to this test's locals, so it must be reset before
    // they go out of scope.
    TfrmTemplateAjuda::setModalRunner({});
    EXPECT_EQ(chaves, QStringList{u"TF_orcamentos"_s});
    EXPECT_EQ(titulos, QStringList{u"Pedidos de Vendas"_s});
    EXPECT_TRUE(list->close());
    flush();
}

// The user's column order and widths survive the refresh and come back in the next list; another
// user gets the default layout.
TEST_F(ListaPedidosJanelaTest, TheGridLayoutIsKeptPerUser)
{
    order(70, "D", 10, 0);
    // The header keeps a visual and a logical index for each column. Moving a column changes only
    // the visual one, so the column shown first has to be found through logicalIndex(0).
    const auto primeira = [](TF_orcamentos *list) {
        QHeaderView *h = list->grdPedidos->horizontalHeader();
        return list->grdPedidos->model()->headerData(h->logicalIndex(0), Qt::Horizontal).toString();
    };
    int largura = 0;
    {
        auto *list = new TF_orcamentos;
        list->show();
        QHeaderView *h = list->grdPedidos->horizontalHeader();
        ASSERT_EQ(primeira(list), u"Número"_s);
        // moveSection() takes visual positions, while resizeSection() takes a logical index; hence
        // the lookup of the moved column in the next line.
        h->moveSection(3, 0); // "Cliente" first
        h->resizeSection(h->logicalIndex(0), 333);
        // Rerunning the query could reset the header to its defaults, so order and width are
        // checked again right after it.
        list->RadioButton2Click();
        EXPECT_EQ(primeira(list), u"Cliente"_s);
        EXPECT_EQ(h->sectionSize(h->logicalIndex(0)), 333);
        // The second column's width was not set by the test. It is remembered here so that the
        // next list can be compared with it, which shows that untouched columns keep their widths
        // too.
        largura = h->sectionSize(h->logicalIndex(1));
        EXPECT_TRUE(list->close());
        flush();
    }
    {
        auto *list = new TF_orcamentos;
        list->show();
        QHeaderView *h = list->grdPedidos->horizontalHeader();
        EXPECT_EQ(primeira(list), u"Cliente"_s);
        EXPECT_EQ(h->sectionSize(h->logicalIndex(0)), 333);
        EXPECT_EQ(h->sectionSize(h->logicalIndex(1)), largura);
        EXPECT_TRUE(list->close());
        flush();
    }
    db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, ATIVO) VALUES"
            " (1, 2, 'BRUNO', 'S')"_s);
    // Same company, other user code: the stored layout must be looked up by user, or "Cliente"
    // would come first here as well.
    db::TRyApplicationContextUserData user;
    user.companyCode = 1;
    user.userCode = 2;
    db::TRyApplicationContext::SetUserData(user);
    auto *list = new TF_orcamentos;
    list->show();
    EXPECT_EQ(primeira(list), u"Número"_s);
    EXPECT_TRUE(list->close());
    flush();
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u" | "_s).toStdString();
}

// Fixed columns: the first columns as shown, in their widths, over the grid's left edge, while
// "Travar Colunas" is checked; the spin edit says how many, also after the user moves a column
// and after a refresh.
TEST_F(ListaPedidosJanelaTest, FixedColumnsFollowTheSpinEdit)
{
    order(70, "C", 10, 0);
    order(71, "D", 10, 0);
    auto *list = new TF_orcamentos;
    list->resize(1280, 720);
    list->show();
    QCoreApplication::processEvents();
    // Walks the fixed grid in visual order and leaves out hidden sections, so the result is what
    // the user sees from left to right.
    const auto fixas = [list] {
        QStringList titulos;
        QHeaderView *h = list->grdFixas->horizontalHeader();
        for (int v = 0; v < h->count(); ++v)
            if (!h->isSectionHidden(h->logicalIndex(v)))
                titulos << list->grdFixas->model()
                               ->headerData(h->logicalIndex(v), Qt::Horizontal)
                               .toString();
        return titulos;
    };
    EXPECT_FALSE(list->cxSpinColunas->isEnabled());
    EXPECT_FALSE(list->grdFixas->isVisible());

    list->chkTravaColunas->setChecked(true);
    EXPECT_TRUE(list->cxSpinColunas->isEnabled());
    EXPECT_TRUE(list->grdFixas->isVisible());
    // The spin edit starts at 1, so checking the box fixes a single column.
    EXPECT_EQ(fixas(), QStringList{u"Número"_s});
    list->cxSpinColunas->setValue(2);
    EXPECT_EQ(fixas(), (QStringList{u"Número"_s, u"Dt.Emissão"_s}));
    QHeaderView *h = list->grdPedidos->horizontalHeader();
    // The overlay must cover exactly the columns it repeats: narrower it would cut them, wider it
    // would hide part of the next one.
    EXPECT_EQ(list->grdFixas->width(), h->sectionSize(0) + h->sectionSize(1));
    // Both grids share one selection model, so a row selected in either is selected in both.
    EXPECT_EQ(list->grdFixas->selectionModel(), list->grdPedidos->selectionModel());
    // Scrolled to the right, the two columns stay.
    list->grdPedidos->horizontalScrollBar()->setValue(
        list->grdPedidos->horizontalScrollBar()->maximum());
    QCoreApplication::processEvents();
    tarvo::testing::salvaFoto(list->grab().toImage(), u"f_orcamentos_fixas"_s);

    // The fixed columns are the first ones by visual position. With "Cliente" moved to the front,
    // the two are "Cliente" and "Número", and "Dt.Emissão" falls out.
    h->moveSection(3, 0);
    EXPECT_EQ(fixas(), (QStringList{u"Cliente"_s, u"Número"_s}));
    list->RadioButton2Click();
    EXPECT_EQ(fixas(), (QStringList{u"Cliente"_s, u"Número"_s}));
    EXPECT_TRUE(list->grdFixas->isVisible());

    list->chkTravaColunas->setChecked(false);
    EXPECT_FALSE(list->cxSpinColunas->isEnabled());
    EXPECT_FALSE(list->grdFixas->isVisible());
    EXPECT_TRUE(list->close());
    flush();
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u" | "_s).toStdString();
}

// Alt+I prints the current order in the company's layout on the user's order printer; an empty
// list and a user who may not reprint are told so, and "Pedido de Venda" asks the same right.
TEST_F(ListaPedidosJanelaTest, AltIPrintsTheCurrentOrderWhenTheUserMayReprint)
{
    auto *list = new TF_orcamentos;
    list->show();
    const auto altI = [&] {
        // The shortcut acts on the release of the key, so a release event alone is sent straight
        // to the grid.
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_I, Qt::AltModifier, u"i"_s);
        QCoreApplication::sendEvent(list->grdPedidos, &release);
    };
    // The list is still empty here, so there is no current order to print.
    altI();
    EXPECT_EQ(boxes.texts(), QStringList{u"Posicione um pedido para impressão!"_s});

    order(70, "D", 10, 0);
    db.exec(u"UPDATE VD_PARAMETRO SET TIPO_IMP_PED_VDA = '01'"_s);
    // The printer path is an ordinary file in the test's home folder: whether something was
    // printed can be told by whether the file exists.
    const QString impressora = QDir(home.path()).filePath(u"impressora.prn"_s);
    db.exec(u"UPDATE TUSUARIOS SET CFG_PATHPRINTER_PEDIDO = ?, HAB_REIMPRESSAO_PED_VENDA = 'N'"_s,
            {impressora});
    list->RadioButton2Click();
    ASSERT_EQ(list->adodtsPedidos.RecordCount(), 1);
    const QString recusa = u"Usuário não tem permissão para reimprimir Pedido de Venda."_s;
    // The key and the menu action must refuse alike; checking only one would leave the other as a
    // way around the right.
    for (const auto &pede : std::initializer_list<std::function<void()>>{
             altI, [&] { list->PedidoVenda->trigger(); }}) {
        boxes.clear();
        pede();
        EXPECT_EQ(boxes.texts(), QStringList{recusa});
    }
    EXPECT_FALSE(QFile::exists(impressora));

    // Only 'N' refuses. A user whose setting was never filled in may reprint.
    db.exec(u"UPDATE TUSUARIOS SET HAB_REIMPRESSAO_PED_VENDA = NULL"_s);
    boxes.clear();
    altI();
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u" | "_s).toStdString();
    QFile f(impressora);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("Pedido: 70"));
    EXPECT_TRUE(list->close());
    flush();
}

// The range dialog from "Pedido de Venda": typing the start sets the end; a finalised-only
// company gets the range message for an open order, and nothing prints. Alt+I follows the
// same rules.
TEST_F(ListaPedidosJanelaTest, TheRangeDialogPrintsTheCompanysOrdersInRange)
{
    order(70, "D", 10, 0);
    order(71, "D", 20, 0);
    const QString impressora = QDir(home.path()).filePath(u"impressora.prn"_s);
    db.exec(u"UPDATE VD_PARAMETRO SET TIPO_IMP_PED_VDA = '01', IMP_APENAS_PEDIDO_FINALIZ = 'S'"_s);
    db.exec(u"UPDATE TUSUARIOS SET CFG_PATHPRINTER_PEDIDO = ?"_s, {impressora});
    auto *list = new TF_orcamentos;
    list->show();
    ASSERT_EQ(list->adodtsPedidos.RecordCount(), 2);

    auto *janela = new TfrmImprimePedidos(list);
    TfrmImprimePedidos &dialogo = *janela;
    dialogo.show();
    EXPECT_EQ(dialogo.windowTitle(), u":: Impressão de Pedidos ::"_s);
    EXPECT_FALSE(dialogo.rdgFormaImp->isVisible());
    // A value set from code first, so that the check below shows the typed start replacing an end
    // that was already filled.
    dialogo.edtIntervaloFim->setText(u"99"_s);
    QTest::keyClicks(dialogo.edtIntervaloIni, u"70"_s);
    EXPECT_EQ(dialogo.edtIntervaloFim->text(), u"70"_s);
    // The letter is rejected as it is typed and leaves the number as it was.
    QTest::keyClicks(dialogo.edtIntervaloIni, u"x"_s);
    EXPECT_EQ(dialogo.edtIntervaloIni->text(), u"70"_s);
    // Order 70 is in the range but is not finalised, so nothing is left to print: the call returns
    // false and clears the start field.
    EXPECT_FALSE(dialogo.actImprimirExecute());
    EXPECT_EQ(boxes.texts(),
              QStringList{u"Não existem pedidos para impressão dentro do intervalo informado!"_s});
    EXPECT_TRUE(dialogo.edtIntervaloIni->text().isEmpty());
    EXPECT_FALSE(QFile::exists(impressora));

    boxes.clear();
    // ImprimePedidoAtual() works on the current record, so the list is first placed on one.
    list->adodtsPedidos.First();
    list->ImprimePedidoAtual();
    EXPECT_EQ(boxes.texts(),
              QStringList{u"Não existem pedidos para impressão dentro do intervalo informado!"_s});

    db.exec(u"UPDATE VD_PARAMETRO SET IMP_APENAS_PEDIDO_FINALIZ = 'N'"_s);
    boxes.clear();
    dialogo.rdgImpTodos->setChecked(true);
    EXPECT_FALSE(dialogo.grbIntervalo->isVisible());
    // Printing everything on the screen asks for confirmation, so the answer has to be ready
    // before the call.
    boxes.answerYes();
    EXPECT_TRUE(dialogo.actImprimirExecute());
    EXPECT_EQ(boxes.texts(), QStringList{u"Confirma impressão de TODOS os pedidos da tela?"_s});
    QFile f(impressora);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The text channel writes one file per print: the last is order 71 or 70, as listed.
    EXPECT_TRUE(f.readAll().contains("Pedido: 7"));
    dialogo.close();
    EXPECT_TRUE(list->close());
    flush();
}

// The picking-list choice: closed unanswered it stays "not confirmed"; answered, it leaves the
// choices the picking lists read.
TEST_F(ListaPedidosJanelaTest, ThePickingChoiceDialog)
{
    SelecaoSeparacao selecao;
    // Starts at a value other than the expected one, so the 3 found afterwards was written by the
    // dialog and not left over.
    selecao.TipoImpSeparacao = 1;
    {
        // The dialog writes its result into selecao, which therefore has to outlive it. The second
        // argument decides whether cbbTipoImpResPorPD is offered.
        auto *d = new TfrmTipoImpPedSep1(selecao, false);
        d->show();
        EXPECT_EQ(d->windowTitle(), u":: Tipo de Impressão Separação de Pedidos ::"_s);
        EXPECT_FALSE(d->cbbTipoImpResPorPD->isVisible());
        d->close();
        flush();
    }
    EXPECT_TRUE(selecao.Cancelada());
    EXPECT_EQ(selecao.TipoImpSeparacao, 3);

    auto *d = new TfrmTipoImpPedSep1(selecao, true);
    d->show();
    EXPECT_TRUE(d->cbbTipoImpResPorPD->isVisible());
    // Choosing the product summary hides the combo even in a dialog that offers it.
    d->rbResumoProduto->click();
    EXPECT_FALSE(d->cbbTipoImpResPorPD->isVisible());
    // The grouping also renames the page-break box, so its caption names the group at which the
    // page breaks.
    d->cbAgrupamento->setCurrentIndex(1);
    EXPECT_EQ(d->chkQuebraPagina->text(), u"Quebra de Pág. por Classe"_s);
    d->chkQuebraPagina->setChecked(true);
    d->rbEmProcesso->setChecked(true);
    d->cbbTipoOrdenacao->setCurrentIndex(1);
    d->actImprimirExecute();
    flush();
    EXPECT_FALSE(selecao.Cancelada());
    // The controls come back as codes: "em processo" as "P", the checked page break as "S", the
    // grouping index as the text "1" and the sort index as the number 1.
    EXPECT_EQ(selecao.TipoImpSeparacao, 1);
    EXPECT_EQ(selecao.SituacaoSeparacao, u"P"_s);
    EXPECT_EQ(selecao.QuebraPaginaSeparacao, u"S"_s);
    EXPECT_EQ(selecao.AgrupamentoSeparacao, u"1"_s);
    EXPECT_EQ(selecao.OrdemPedidosSeparacao, 1);
    EXPECT_EQ(selecao.OrdemSeqEntrega, u"0"_s);
}
