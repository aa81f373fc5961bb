// The order list's actions on orders, offscreen: the lock refusal and 'Desbloquear', F12 and
// the batch moves, the double click and 'Alterar' opening the variant's window, and the
// reopening refused by a paid instalment.

#include "sales/ui/f_orcamentos.h"
#include "sales/ui/f_pedido.h"
#include "sales/ui/tests/pedido_janela_fixture.h"

#include <QCoreApplication>
#include <QTableView>
#include <QToolButton>

using namespace tarvo;
using namespace tarvo::sales;
using namespace tarvo::sales::testing;
using namespace Qt::StringLiterals;

namespace {

class PedidosListaTest : public PedidoJanelaTest {
protected:
    void direito(int item)
    {
        db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP,"
                " PRODUTO) VALUES ('Vendas', 2, ?, ?, 'S', 'S', 1)"_s,
                {item, u"Item %1"_s.arg(item)});
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM)"
                " VALUES (1, 1, 'Vendas', 2, ?)"_s,
                {item});
    }
    void flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    QString situacao(int number)
    {
        return db.scalar(u"SELECT SITUACAO FROM PV_PEDIDO WHERE COD_PED = ?"_s, {number})
            .toString()
            .trimmed();
    }
    void fecha(TF_orcamentos *list)
    {
        if (list->Pedido()) {
            list->LimpaMarcaReabertura();
            EXPECT_TRUE(list->Pedido()->close());
            flush();
        }
        EXPECT_TRUE(list->close());
        flush();
    }
};

// An order held open elsewhere is refused by the double click until 'Desbloquear' releases it;
// the billing centre's hold stays.
TEST_F(PedidosListaTest, AHeldOrderOpensOnlyAfterDesbloquear)
{
    direito(14);
    order(71, "B", 20, 0);
    db.exec(u"UPDATE PV_PEDIDO SET COD_USER_STATUS_PED = 2, USUARIO_STATUS_PED = 'CARLOS',"
            " ESTACAO_STATUS_PED = 'CAIXA2' WHERE COD_PED = 71"_s);
    order(72, "H", 20, 0);
    auto *list = new TF_orcamentos;
    list->show();
    ASSERT_TRUE(list->adodtsPedidos.Locate(u"COD_PED"_s, 71));
    list->dbGridMainDblClick();
    EXPECT_EQ(boxes.texts(),
              QStringList{u"Pedido de Venda já está sendo utilizado por outro usuário."_s});
    EXPECT_EQ(list->Pedido(), nullptr);

    boxes.clear();
    boxes.type(u"71"_s);
    list->ToolButton3->click();
    EXPECT_EQ(boxes.asked().first().caption, u"Numero do pedido de venda"_s);
    EXPECT_EQ(boxes.texts(),
              QStringList{u"Pedido 71 desbloqueado. Estava aberto por CARLOS na estação CAIXA2."_s});
    EXPECT_EQ(status(71), u"D"_s);
    boxes.clear();
    ASSERT_TRUE(list->adodtsPedidos.Locate(u"COD_PED"_s, 71));
    list->dbGridMainDblClick();
    ASSERT_NE(list->Pedido(), nullptr) << boxes.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(status(71), u"B"_s);
    fecha(list);

    list = new TF_orcamentos;
    list->show();
    boxes.clear();
    boxes.type(u"72"_s);
    list->ToolButton3Click();
    EXPECT_EQ(boxes.texts(), QStringList{u"Pedido de venda está bloqueado pela rotina Central de "
                                         "Faturamento. Não pode ser desbloqueado nesta tela."_s});
    EXPECT_EQ(status(72), u"H"_s);
    // A number of no order of the company does nothing and says nothing.
    boxes.clear();
    boxes.type(u"999"_s);
    list->ToolButton3Click();
    EXPECT_TRUE(boxes.texts().isEmpty());
    fecha(list);
}

// F12 three times: 'A' → 'S' → 'P' → 'A'; an order finalised elsewhere after the refresh is not
// moved. Without the situation right F12 does nothing.
TEST_F(PedidosListaTest, F12CyclesTheSituationAndLeavesAStaleRow)
{
    order(70, "D", 10, 0);
    auto *list = new TF_orcamentos;
    list->show();
    list->separaExecute();
    EXPECT_EQ(situacao(70), u"A"_s);
    fecha(list);

    direito(13);
    list = new TF_orcamentos;
    list->show();
    for (const QString &next : {u"S"_s, u"P"_s, u"A"_s}) {
        ASSERT_TRUE(list->adodtsPedidos.Locate(u"COD_PED"_s, 70));
        list->separaExecute();
        EXPECT_EQ(situacao(70), next);
    }
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u" | "_s).toStdString();
    db.exec(u"UPDATE PV_PEDIDO SET SITUACAO = 'F' WHERE COD_PED = 70"_s);
    ASSERT_TRUE(list->adodtsPedidos.Locate(u"COD_PED"_s, 70));
    list->separaExecute();
    EXPECT_EQ(situacao(70), u"F"_s);
    EXPECT_EQ(boxes.texts(), QStringList{u"A situação do pedido 70 foi alterada em outra estação. "
                                         "Operação cancelada."_s});
    fecha(list);
}

// 'Todos Em Processo' checks the situation right in the action and moves the open orders only.
TEST_F(PedidosListaTest, TheBatchMoveChecksItsRight)
{
    order(70, "D", 10, 0);
    order(71, "D", 10, 0);
    db.exec(u"UPDATE PV_PEDIDO SET SITUACAO = 'S' WHERE COD_PED = 71"_s);
    auto *list = new TF_orcamentos;
    list->show();
    list->btnTodosEmProcessoClick();
    EXPECT_EQ(situacao(70), u"A"_s);
    fecha(list);

    direito(13);
    list = new TF_orcamentos;
    list->show();
    boxes.answerYes();
    list->btnTodosEmProcessoClick();
    EXPECT_EQ(boxes.texts(), QStringList{u"Tem certeza que deseja colocar todos os pedidos para a "
                                         "situação Em Processo?"_s});
    EXPECT_EQ(situacao(70), u"P"_s);
    EXPECT_EQ(situacao(71), u"S"_s);
    fecha(list);
}

// TIPOFORMPED "5": a new order keys in Tfrm_pedido2 with empty brackets, an existing one opens
// in Tfrm_pedido5; 'Alterar' takes the number from its input box.
TEST_F(PedidosListaTest, VariantFiveOpensByClassName)
{
    db.exec(u"UPDATE VD_PARAMETRO SET TIPOFORMPED = '5'"_s);
    order(70, "D", 10, 0);
    auto *list = new TF_orcamentos;
    list->show();
    list->tbnovoClick();
    ASSERT_NE(list->Pedido(), nullptr) << boxes.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(list->Pedido()->objectName(), u"Tfrm_pedido2"_s);
    EXPECT_EQ(list->Pedido()->windowTitle(), u"Pedido de Venda - incluindo ()"_s);
    EXPECT_TRUE(list->Pedido()->close());
    flush();

    ASSERT_TRUE(list->adodtsPedidos.Locate(u"COD_PED"_s, 70));
    list->dbGridMainDblClick();
    ASSERT_NE(list->Pedido(), nullptr) << boxes.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(list->Pedido()->objectName(), u"Tfrm_pedido5"_s);
    EXPECT_EQ(list->Pedido()->windowTitle(), u"Pedido de Venda - alterando (70)"_s);
    EXPECT_TRUE(list->Pedido()->close());
    flush();

    boxes.clear();
    boxes.type(u"70"_s);
    list->alterar->trigger();
    ASSERT_NE(list->Pedido(), nullptr) << boxes.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(list->Pedido()->objectName(), u"Tfrm_pedido5"_s);
    EXPECT_EQ(status(70), u"B"_s);
    fecha(list);

    // A number that is no order of the company.
    list = new TF_orcamentos;
    list->show();
    boxes.clear();
    boxes.type(u"404"_s);
    list->alterarExecute();
    EXPECT_EQ(boxes.texts(), QStringList{u"Pedido de Venda não encontrado"_s});
    fecha(list);
}

// Reopening a finalised order by number: a paid instalment refuses it and deletes nothing; an
// unpaid forecast is undone and the order opens again, reopened.
TEST_F(PedidosListaTest, ReopeningByNumber)
{
    order(80, "D", 10, 0);
    db.exec(u"UPDATE PV_PEDIDO SET SITUACAO = 'F' WHERE COD_PED = 80"_s);
    db.exec(u"INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, COD_CLI) "
            "VALUES (1, 1, 80, 'PD', '1', 7)"_s);
    db.exec(u"INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA, DT_PAGTO)"
            " VALUES (1, 1, 80, 'PD', '1', 1, ?)"_s,
            {QDateTime(QDate(2026, 12, 17), QTime(0, 0))});
    auto *list = new TF_orcamentos;
    list->show();
    boxes.type(u"80"_s);
    boxes.answerYes();
    list->alterarExecute();
    EXPECT_EQ(boxes.texts(),
              (QStringList{u"Pedido de Venda finalizado. Reabre ?"_s,
                           u"Título liquidado ou boleto relacionado. Alteração não permitida !"_s}));
    EXPECT_EQ(list->Pedido(), nullptr);
    EXPECT_EQ(situacao(80), u"F"_s);
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM CR_PARCELAS"_s).toInt(), 1);

    db.exec(u"UPDATE CR_PARCELAS SET DT_PAGTO = NULL"_s);
    boxes.clear();
    boxes.type(u"80"_s);
    boxes.answerYes();
    list->alterarExecute();
    ASSERT_NE(list->Pedido(), nullptr) << boxes.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(situacao(80), u"A"_s);
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM CR_PARCELAS"_s).toInt(), 0);
    EXPECT_EQ(list->MarcaReabertura(), u"S"_s);
    EXPECT_EQ(list->Pedido()->windowTitle(), u"Pedido Venda - Alterando (80)"_s);
    fecha(list);
}

} // namespace
