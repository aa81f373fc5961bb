// The order entry window driven as the clerk drives it: real keys and clicks on a shown,
// active window, the focus moving between its controls as they send it.

#include "sales/ui/tests/pedido_janela_fixture.h"

#include "framework/db/dataset_model.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace tarvo;
using namespace tarvo::sales;
using namespace Qt::StringLiterals;

namespace {

using tarvo::sales::testing::FakeLista;

class TecladoPedidoTest : public tarvo::sales::testing::PedidoJanelaTest {
protected:
    TecladoPedidoTest()
    {
        cadastrosPedido();
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, CODBARRAS, DESCRICAO, UNID,"
                " VR_VENDA, VR_COMPRA, INC_ICM) VALUES"
                " (1, 100, '100', 'ARROZ 5KG', 'UN', 2.5, 1.5, 'S'),"
                " (1, 101, '101', 'FEIJAO 1KG', 'UN', 10, 7, 'S'),"
                " (1, 102, '102', 'ACUCAR 1KG', 'UN', 4, 3, 'S')"_s);
        db.exec(u"INSERT INTO TPARAMETROS (COD_EMP) VALUES (1)"_s);
    }

    // The searches are counted; none should open in these tests.
    void contaBuscas(TF_pedido &w)
    {
        w.escolheCliente = [this] {
            ++buscasCliente;
            return 0;
        };
        w.escolheProduto = [this] {
            ++buscasProduto;
            return 0;
        };
    }
    static void ativa(QWidget *janela)
    {
        janela->show();
        QApplication::setActiveWindow(janela->window());
        ASSERT_TRUE(QTest::qWaitForWindowActive(janela->window()));
    }
    // The customer keyed by code and Tab, with the seller and movement type of the order.
    static void clientePorTeclado(TF_pedido &w, Tdm_venda &dm)
    {
        w.dbcod_cli->setFocus();
        QTest::keyClicks(w.dbcod_cli, u"7"_s);
        QTest::keyClick(w.dbcod_cli, Qt::Key_Tab);
        dm.tbPedido.FieldByName(u"COD_VEND"_s).SetValue(3);
        dm.tbPedido.FieldByName(u"TIPO_MOVTO"_s).SetValue(1);
    }
    // A new order on screen and active, its customer keyed.
    std::unique_ptr<TF_pedido> novoPedido(Tdm_venda &dm, FakeLista &lista)
    {
        lista.novo = true;
        auto w = window(dm, lista);
        contaBuscas(*w);
        w->resize(1280, 720);
        ativa(w.get());
        clientePorTeclado(*w, dm);
        return w;
    }
    static QString foco()
    {
        QWidget *f = QApplication::focusWidget();
        return f ? f->objectName() : u"(nenhum)"_s;
    }
    // From the code on: the code, Enter, the quantity over the one shown, Enter on the
    // quantity, the price and "OK".
    static void itemPorTeclado(TF_pedido &w, const QString &codigo, const QString &qtd)
    {
        ASSERT_TRUE(w.DBEdit3->hasFocus()) << foco().toStdString();
        QTest::keyClicks(w.DBEdit3, codigo);
        QTest::keyClick(w.DBEdit3, Qt::Key_Return);
        ASSERT_TRUE(w.DBEdit5->hasFocus()) << foco().toStdString();
        QTest::keyClicks(w.DBEdit5, qtd);
        ASSERT_EQ(w.DBEdit5->text(), qtd);
        QTest::keyClick(w.DBEdit5, Qt::Key_Return);
        ASSERT_TRUE(w.DBEdit6->hasFocus()) << foco().toStdString();
        QTest::keyClick(w.DBEdit6, Qt::Key_Return);
        ASSERT_TRUE(w.BitBtn1->hasFocus()) << foco().toStdString();
        QTest::keyClick(w.BitBtn1, Qt::Key_Return);
    }
    QString mensagens() const { return boxes.texts().join(u" | "_s); }
    int buscasCliente = 0;
    int buscasProduto = 0;
};

} // namespace

// Three items keyed with Enter alone, one after the other, the footer ready after each; "&Salvar"
// clicked straight from the code writes the order and shows it with its number.
TEST_F(TecladoPedidoTest, ItemsKeyedWithEnterAndSavedWithOneClick)
{
    Tdm_venda dm(db);
    FakeLista lista(db);
    auto w = novoPedido(dm, lista);
    QTest::mouseClick(w->DBEdit3, Qt::LeftButton);
    const struct {
        const char *codigo, *qtd;
        const char *total;
    } itens[] = {{"100", "3", "7,50"}, {"101", "2", "27,50"}, {"102", "1", "31,50"}};
    int n = 0;
    for (const auto &i : itens) {
        SCOPED_TRACE(i.codigo);
        itemPorTeclado(*w, QString::fromLatin1(i.codigo), QString::fromLatin1(i.qtd));
        ASSERT_EQ(dm.tbPed_item.RecordCount(), ++n) << mensagens().toStdString();
        EXPECT_EQ(w->lbltotal->text(), QString::fromLatin1(i.total));
        // Back in the code for the next item, with the order's buttons ready.
        EXPECT_TRUE(w->DBEdit3->hasFocus()) << foco().toStdString();
        EXPECT_TRUE(w->bbSalvar->isEnabled());
        EXPECT_TRUE(w->bbFinaliza->isEnabled());
    }
    QTest::mouseClick(w->bbSalvar, Qt::LeftButton);
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM PV_PED_ITEM"_s).toInt(), 3)
        << mensagens().toStdString();
    const int numero = db.scalar(u"SELECT MAX(COD_PED) FROM PV_PEDIDO"_s).toInt();
    ASSERT_GT(numero, 0);
    EXPECT_EQ(w->DBEdit1->text(), QString::number(numero));
    EXPECT_EQ(dm.tbPed_item.RecordCount(), 3);
    EXPECT_EQ(w->lbltotal->text(), u"31,50"_s);
    EXPECT_EQ(buscasProduto, 0);
    EXPECT_EQ(buscasCliente, 0);
    EXPECT_TRUE(boxes.empty()) << mensagens().toStdString();
    EXPECT_TRUE(w->close());
}

// "Inclui Produto" starts the next item at once, without the focus leaving the code first.
TEST_F(TecladoPedidoTest, IncluiProdutoStartsTheNextItemAtOnce)
{
    Tdm_venda dm(db);
    FakeLista lista(db);
    auto w = novoPedido(dm, lista);
    QTest::mouseClick(w->DBEdit3, Qt::LeftButton);
    itemPorTeclado(*w, u"100"_s, u"3"_s);
    ASSERT_EQ(dm.tbPed_item.RecordCount(), 1) << mensagens().toStdString();
    QTest::mouseClick(w->bbI_prod, Qt::LeftButton);
    itemPorTeclado(*w, u"101"_s, u"2"_s);
    EXPECT_EQ(dm.tbPed_item.RecordCount(), 2) << mensagens().toStdString();
    EXPECT_TRUE(dm.tbPed_item.Locate(u"ITEM"_s, 2));
    EXPECT_EQ(dm.tbPed_item.FieldByName(u"COD_PROD"_s).AsString().trimmed(), u"101"_s);
    EXPECT_EQ(buscasProduto, 0);
    boxes.answerYes();
    EXPECT_TRUE(w->close());
}

// A negative quantity is refused with the message of an invalid quantity, not made positive.
TEST_F(TecladoPedidoTest, ANegativeQuantityIsRefused)
{
    Tdm_venda dm(db);
    FakeLista lista(db);
    auto w = novoPedido(dm, lista);
    QTest::mouseClick(w->DBEdit3, Qt::LeftButton);
    QTest::keyClicks(w->DBEdit3, u"100"_s);
    QTest::keyClick(w->DBEdit3, Qt::Key_Return);
    QTest::keyClicks(w->DBEdit5, u"-5"_s);
    QTest::keyClick(w->DBEdit5, Qt::Key_Return);
    EXPECT_EQ(boxes.texts(), QStringList{u"Quantidade inválida"_s});
    EXPECT_TRUE(w->DBEdit5->hasFocus()) << foco().toStdString();
    // Nor does "OK" save it.
    w->BitBtn1Click();
    EXPECT_EQ(dm.tbPed_item.RecordCount(), 0);
    EXPECT_NE(dm.tbPed_item.FieldByName(u"QTD"_s).AsFloat(), 5);
    boxes.answerYes();
    EXPECT_TRUE(w->close());
}

// Closing with items not saved asks first; No keeps the window and its items.
TEST_F(TecladoPedidoTest, ClosingWithUnsavedItemsAsksFirst)
{
    Tdm_venda dm(db);
    FakeLista lista(db);
    auto w = novoPedido(dm, lista);
    QTest::mouseClick(w->DBEdit3, Qt::LeftButton);
    itemPorTeclado(*w, u"100"_s, u"3"_s);
    ASSERT_EQ(dm.tbPed_item.RecordCount(), 1);
    boxes.answerNo();
    EXPECT_FALSE(w->close());
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, u"Os itens digitados neste pedido ainda não foram gravados. "
                                 "Deseja fechar a janela e descartá-los?"_s);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(dm.tbPed_item.RecordCount(), 1);
    boxes.answerYes();
    EXPECT_TRUE(w->close());
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM PV_PEDIDO"_s).toInt(), 0);

    // A window with nothing keyed closes without a question.
    boxes.clear();
    Tdm_venda dm2(db);
    FakeLista lista2(db);
    lista2.novo = true;
    auto vazio = window(dm2, lista2);
    ativa(vazio.get());
    EXPECT_TRUE(vazio->close());
    EXPECT_TRUE(boxes.empty()) << mensagens().toStdString();
}

// The window in the program's MDI area: its close button clicked with the cursor in the empty
// customer code closes it, without the customer search.
TEST_F(TecladoPedidoTest, TheCloseButtonDoesNotOpenTheCustomerSearch)
{
    Tdm_venda dm(db);
    FakeLista lista(db);
    lista.novo = true;
    QMdiArea area;
    area.resize(1280, 720);
    auto *w = new TF_pedido(dm, lista);
    contaBuscas(*w);
    QMdiSubWindow *sub = area.addSubWindow(w);
    sub->resize(1200, 680);
    ativa(&area);
    sub->show();
    area.setActiveSubWindow(sub);
    // A code typed and taken back: the box is empty again, the clerk's cursor still in it.
    w->dbcod_cli->setFocus();
    QTest::keyClick(w->dbcod_cli, Qt::Key_1);
    QTest::keyClick(w->dbcod_cli, Qt::Key_Backspace);
    ASSERT_TRUE(w->dbcod_cli->hasFocus());
    QPointer<QMdiSubWindow> guarda(sub);
    // What a press on the frame's close button does: the frame takes the focus, then closes.
    sub->setFocus(Qt::MouseFocusReason);
    sub->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(buscasCliente, 0);
    EXPECT_TRUE(boxes.empty()) << mensagens().toStdString();
    EXPECT_TRUE(guarda.isNull() || !guarda->isVisible());
}

// The window fits the smallest screen the program runs on.
TEST_F(TecladoPedidoTest, TheWindowFits1280By720)
{
    Tdm_venda dm(db);
    FakeLista lista(db);
    lista.novo = true;
    auto w = window(dm, lista);
    const QSize minimo = w->minimumSizeHint();
    EXPECT_LE(minimo.width(), 1280);
    EXPECT_LE(minimo.height(), 720 - 60); // the main window's menu, tool and status bars
    EXPECT_TRUE(w->close());
}

// "Totais do Pedido" while an item is keyed: the saved rows keep their codes and descriptions
// in the grid, the last one too.
TEST_F(TecladoPedidoTest, TheOrderTotalsKeepTheGridsCodes)
{
    Tdm_venda dm(db);
    FakeLista lista(db);
    auto w = novoPedido(dm, lista);
    QTest::mouseClick(w->DBEdit3, Qt::LeftButton);
    itemPorTeclado(*w, u"100"_s, u"3"_s);
    itemPorTeclado(*w, u"101"_s, u"2"_s);
    itemPorTeclado(*w, u"102"_s, u"1"_s);
    QTest::keyClicks(w->DBEdit3, u"100"_s);
    QTest::keyClick(w->DBEdit3, Qt::Key_Return);
    QTest::keyClicks(w->DBEdit5, u"1"_s);
    auto *m = qobject_cast<db::DatasetModel *>(w->DBGrid1->model());
    ASSERT_TRUE(m);
    const int codigo = m->columnOf(u"COD_PROD_EXIBE"_s);
    const int descricao = m->columnOf(u"DESCRICAO"_s);
    const auto grade = [&] {
        QStringList linhas;
        for (int r = 0; r < m->rowCount(); ++r)
            linhas << m->index(r, codigo).data().toString() + u' ' +
                          m->index(r, descricao).data().toString();
        return linhas;
    };
    const QStringList esperada{u"100 ARROZ 5KG"_s, u"101 FEIJAO 1KG"_s, u"102 ACUCAR 1KG"_s};
    // The grid is painted again while the box is open: it must show the rows then too.
    struct GradeNaCaixa final : MessagePresenter {
        std::function<QStringList()> grade;
        QStringList vista;
        QString texto;
        MessagePresenter *anterior = &messagePresenter();
        GradeNaCaixa() { installMessagePresenter(this); }
        ~GradeNaCaixa() override { installMessagePresenter(anterior); }
        MessageButton present(const MessageRequest &r) override
        {
            vista = grade();
            texto = r.text;
            return MessageButton::Ok;
        }
        std::optional<QString> ask(const InputRequest &) override { return std::nullopt; }
    };
    {
        GradeNaCaixa caixa;
        caixa.grade = grade;
        QTest::mouseClick(w->SpeedButton2, Qt::LeftButton);
        EXPECT_TRUE(caixa.texto.contains(u"Totais do Pedido"_s)) << caixa.texto.toStdString();
        EXPECT_EQ(caixa.vista, esperada);
    }
    EXPECT_TRUE(boxes.empty()) << mensagens().toStdString();
    EXPECT_EQ(grade(), esperada);
    // The clerk stays on the row where he was, and sees that product's stock.
    w->Dados().tbPed_item.SetRecNo(3);
    QTest::mouseClick(w->SpeedButton2, Qt::LeftButton);
    ASSERT_EQ(boxes.count(), 1) << mensagens().toStdString();
    EXPECT_EQ(w->Dados().tbPed_item.RecNo(), 3);
    EXPECT_EQ(grade(), esperada);
    boxes.answerYes();
    EXPECT_TRUE(w->close());
}

// Enter on the code goes to the quantity, its "0,000" selected so what is keyed replaces it;
// the price takes only a number, and a click in it selects it too.
TEST_F(TecladoPedidoTest, TheQuantityAfterTheCodeKeyedOverAndThePriceOnlyANumber)
{
    Tdm_venda dm(db);
    FakeLista lista(db);
    auto w = novoPedido(dm, lista);
    QTest::mouseClick(w->DBEdit3, Qt::LeftButton);
    QTest::keyClicks(w->DBEdit3, u"100"_s);
    QTest::keyClick(w->DBEdit3, Qt::Key_Return);
    ASSERT_TRUE(w->DBEdit5->hasFocus()) << foco().toStdString();
    EXPECT_FALSE(w->DBEdit5->text().isEmpty());
    EXPECT_EQ(w->DBEdit5->selectedText(), w->DBEdit5->text());
    QTest::keyClicks(w->DBEdit5, u"2"_s);
    EXPECT_EQ(w->DBEdit5->text(), u"2"_s);
    QTest::keyClick(w->DBEdit5, Qt::Key_Return);
    ASSERT_TRUE(w->DBEdit6->hasFocus()) << foco().toStdString();
    EXPECT_EQ(w->DBEdit6->selectedText(), w->DBEdit6->text());
    const struct {
        const char *teclas, *texto;
    } casos[] = {{"abc", ""}, {"3,5x", "3,5"}, {"1.234,567", "1.234,56"}, {"2,50", "2,50"}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.teclas);
        w->DBEdit6->clear();
        QTest::keyClicks(w->DBEdit6, QString::fromLatin1(c.teclas));
        EXPECT_EQ(w->DBEdit6->text(), QString::fromLatin1(c.texto));
    }
    QTest::mouseClick(w->DBEdit5, Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_TRUE(w->DBEdit5->hasFocus()) << foco().toStdString();
    EXPECT_EQ(w->DBEdit5->selectedText(), w->DBEdit5->text());
    boxes.answerYes();
    EXPECT_TRUE(w->close());
}

// "Cond. Pagto." shows the term the order carries, the customer's when keyed.
TEST_F(TecladoPedidoTest, ThePaymentTermShowsItsDescription)
{
    Tdm_venda dm(db);
    FakeLista lista(db);
    auto w = novoPedido(dm, lista);
    ASSERT_EQ(dm.tbPedido.FieldByName(u"COD_PAGTO"_s).AsInteger(), 10);
    EXPECT_EQ(w->DBEdit11->text(), u"30 DIAS"_s);
    db.exec(u"INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO, TIPO_VENCIMENTO) VALUES"
            " (1, 1, 'A VISTA', 0)"_s);
    dm.tbPedido.FieldByName(u"COD_PAGTO"_s).SetValue(1);
    EXPECT_EQ(w->DBEdit11->text(), u"A VISTA"_s);
    EXPECT_TRUE(w->close());
}
