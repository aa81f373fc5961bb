// Keying items in the order entry window: the product area's handlers driven in the order the
// clerk's keys would run them.

#include "sales/ui/tests/pedido_janela_fixture.h"

#include <QMenu>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::sales;
using namespace Qt::StringLiterals;

namespace {

using tarvo::sales::testing::FakeLista;

class ItensPedidoTest : public tarvo::sales::testing::PedidoJanelaTest {
protected:
    ItensPedidoTest()
    {
        db.exec(u"UPDATE TUSUARIOS SET EDIT_PRECO_PEDVENDA = 'S'"_s);
        // Prices and costs of the company, not of the branch.
        db.exec(u"INSERT INTO CE_PARAMETRO (HAB_CUSTOPORFILIAL, HAB_EMPENHO) VALUES ('N', 'N')"_s);
        db.exec(u"INSERT INTO CE_UNIDADES (COD_EMP, COD_UNID, DESCRICAO, EXIGE_VASILHAME) VALUES"
                " (1, 'UN', 'UNIDADE', 'N'), (1, 'GF', 'GARRAFA', 'S')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, CODBARRAS, DESCRICAO, UNID,"
                " VR_VENDA, VR_COMPRA, INC_ICM, COD_PROD_VASILHAME) VALUES"
                " (1, 12, '12', 'QUEIJO PRATO KG', 'UN', 10, 6, 'S', NULL),"
                " (1, 100, '100', 'ARROZ 5KG', 'UN', 2.5, 1.5, 'S', NULL),"
                " (1, 101, '101', 'FEIJAO 1KG', 'UN', 10, 7, 'S', NULL),"
                " (1, 20, '20', 'REFRIGERANTE 1L', 'GF', 4, 2, 'S', 90),"
                " (1, 21, '21', 'AGUA TONICA 1L', 'GF', 5, 3, 'S', 90),"
                " (1, 90, '90', 'GARRAFA RETORNAVEL', 'UN', 1.5, 1, 'S', NULL)"_s);
    }

    static void digita(QLineEdit *edit, const QString &typed)
    {
        edit->selectAll();
        QTest::keyClicks(edit, typed);
    }

    std::unique_ptr<TF_pedido> novoPedido(Tdm_venda &dm, FakeLista &lista)
    {
        lista.novo = true;
        auto w = window(dm, lista);
        w->show();
        QTest::keyClicks(w->dbcod_cli, u"7"_s);
        w->dbcod_cliExit();
        return w;
    }

    // Code, quantity and (when given) unit price, then the item save.
    static void keyItem(TF_pedido &w, const QString &code, const QString &quantity,
                        const QString &price = QString())
    {
        ASSERT_TRUE(w.DBEdit3Enter());
        digita(w.DBEdit3, code);
        w.DBEdit3Exit();
        w.DBEdit4Enter();
        w.DBEdit5Enter();
        digita(w.DBEdit5, quantity);
        ASSERT_TRUE(w.DBEdit5Exit());
        w.DBEdit6Enter();
        if (!price.isNull())
            digita(w.DBEdit6, price);
        ASSERT_TRUE(w.DBEdit6Exit());
        w.BitBtn1Click();
    }

    static double item(Tdm_venda &dm, int number, const char *field)
    {
        EXPECT_TRUE(dm.tbPed_item.Locate(u"ITEM"_s, number));
        return dm.tbPed_item.FieldByName(QString::fromLatin1(field)).AsFloat();
    }
    static double orderValue(Tdm_venda &dm)
    {
        return dm.tbPedido.FieldByName(u"VR_PEDIDO"_s).AsFloat();
    }
};

} // namespace

// A new order: each item keyed by its code adds its total to the order, to the cent.
TEST_F(ItensPedidoTest, KeyedItemsAddTheirTotalsToTheOrder)
{
    Tdm_venda dm(db);
    FakeLista lista(db);
    auto w = novoPedido(dm, lista);
    keyItem(*w, u"100"_s, u"3"_s);
    ASSERT_EQ(dm.tbPed_item.State(), db::DatasetState::Browse)
        << boxes.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(dm.tbPed_item.RecordCount(), 1);
    EXPECT_DOUBLE_EQ(item(dm, 1, "VR_UNIT"), 2.5);
    EXPECT_DOUBLE_EQ(item(dm, 1, "VR_TOTAL"), 7.5);
    EXPECT_DOUBLE_EQ(item(dm, 1, "QTD_SOLIC"), 3);
    EXPECT_EQ(dm.tbPed_item.FieldByName(u"SIT_TRIB"_s).AsString(), u"000"_s);
    EXPECT_DOUBLE_EQ(orderValue(dm), 7.5);
    EXPECT_EQ(w->lbltotal->text(), u"7,50"_s);
    EXPECT_FALSE(w->dbcod_cli->isEnabled()) << "the customer stays once an item is saved";

    // The second item is numbered after the first; a typed price is what the item sells for.
    keyItem(*w, u"101"_s, u"2"_s, u"9,99"_s);
    EXPECT_EQ(dm.tbPed_item.RecordCount(), 2);
    EXPECT_DOUBLE_EQ(item(dm, 2, "VR_UNIT"), 9.99);
    EXPECT_DOUBLE_EQ(item(dm, 2, "VR_TOTAL"), 19.98);
    EXPECT_DOUBLE_EQ(orderValue(dm), 27.48);
    EXPECT_EQ(w->lbltotal->text(), u"27,48"_s);
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u" | "_s).toStdString();
    boxes.answerYes(); // the items keyed are not kept
    EXPECT_TRUE(w->close());
}

// A scale label names the product and its weight: the item is saved without further keys.
TEST_F(ItensPedidoTest, AScaleLabelIsSavedWithoutFurtherKeys)
{
    db.exec(u"UPDATE VD_PARAMETRO SET QTD_DIG_PROD_ETIQ_PADARIA = 4"_s);
    Tdm_venda dm(db);
    FakeLista lista(db);
    auto w = novoPedido(dm, lista);
    ASSERT_TRUE(w->DBEdit3Enter());
    digita(w->DBEdit3, u"20012345675"_s);
    w->DBEdit3Exit();
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u" | "_s).toStdString();
    ASSERT_EQ(dm.tbPed_item.State(), db::DatasetState::Browse);
    EXPECT_EQ(dm.tbPed_item.FieldByName(u"COD_PROD"_s).AsString(), u"12"_s);
    EXPECT_DOUBLE_EQ(item(dm, 1, "QTD"), 34.567);
    EXPECT_DOUBLE_EQ(item(dm, 1, "VR_TOTAL"), 345.67);
    EXPECT_DOUBLE_EQ(orderValue(dm), 345.67);
    boxes.answerYes(); // the items keyed are not kept
    EXPECT_TRUE(w->close());
}

// Changing an existing item moves the order value by the difference only.
TEST_F(ItensPedidoTest, ResavingAnItemMovesTheOrderByTheDifference)
{
    order(90, "D", 55, 0);
    db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, UNID, QTD, QTD_SOLIC,"
            " VR_UNIT, VR_VENDA_ORIG, DESCONTO, VR_TOTAL, CANCELADO, TIPO_OPER) VALUES"
            " (1, 90, 1, '101', 'UN', 5, 5, 10, 10, 0, 50, 'N', 'VDA'),"
            " (1, 90, 2, '100', 'UN', 2, 2, 2.5, 2.5, 0, 5, 'N', 'VDA')"_s);
    db.exec(u"UPDATE PV_PEDIDO SET VR_PEDIDO = 55 WHERE COD_PED = 90"_s);
    Tdm_venda dm(db);
    FakeLista lista(db);
    openExisting(dm, 90);
    auto w = window(dm, lista);
    w->show();
    ASSERT_TRUE(dm.tbPed_item.Locate(u"ITEM"_s, 1));
    w->DBGrid1Enter();
    ASSERT_EQ(dm.tbPed_item.State(), db::DatasetState::Edit);
    digita(w->DBEdit5, u"6"_s);
    ASSERT_TRUE(w->DBEdit5Exit());
    w->BitBtn1Click();
    EXPECT_EQ(dm.tbPed_item.State(), db::DatasetState::Browse)
        << boxes.texts().join(u" | "_s).toStdString();
    EXPECT_DOUBLE_EQ(item(dm, 1, "VR_TOTAL"), 60);
    EXPECT_DOUBLE_EQ(orderValue(dm), 65);
    EXPECT_EQ(w->lbltotal->text(), u"65,00"_s);

    // Deleted after the confirmation: the order loses the item's total.
    ASSERT_TRUE(dm.tbPed_item.Locate(u"ITEM"_s, 2));
    boxes.answerYes();
    w->bbE_prodClick();
    EXPECT_EQ(dm.tbPed_item.RecordCount(), 1);
    EXPECT_DOUBLE_EQ(orderValue(dm), 60);
    EXPECT_EQ(boxes.texts().last(), u"Excluir item do pedido de venda ?"_s);
    boxes.answerYes(); // the items keyed are not kept
    EXPECT_TRUE(w->close());
}

// Products sold in returnable bottles bring one container item for all of them.
TEST_F(ItensPedidoTest, ContainerItemsFollowTheirProducts)
{
    Tdm_venda dm(db);
    FakeLista lista(db);
    auto w = novoPedido(dm, lista);
    keyItem(*w, u"20"_s, u"10"_s);
    const auto container = [&dm]() -> double {
        return dm.tbPed_item.Locate(u"COD_PROD"_s, u"90"_s)
                   ? dm.tbPed_item.FieldByName(u"QTD"_s).AsFloat()
                   : -1;
    };
    EXPECT_EQ(dm.tbPed_item.RecordCount(), 2) << boxes.texts().join(u" | "_s).toStdString();
    EXPECT_DOUBLE_EQ(container(), 10);
    keyItem(*w, u"21"_s, u"5"_s);
    EXPECT_EQ(dm.tbPed_item.RecordCount(), 3);
    EXPECT_DOUBLE_EQ(container(), 15);
    // 10 × 4,00 + 5 × 5,00 + 15 × 1,50
    EXPECT_DOUBLE_EQ(orderValue(dm), 87.5);

    // The first product raised to 12: two more bottles.
    ASSERT_TRUE(dm.tbPed_item.Locate(u"COD_PROD"_s, u"20"_s));
    w->DBGrid1Enter();
    digita(w->DBEdit5, u"12"_s);
    ASSERT_TRUE(w->DBEdit5Exit());
    w->BitBtn1Click();
    EXPECT_DOUBLE_EQ(container(), 17);
    EXPECT_DOUBLE_EQ(orderValue(dm), 98.5);
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u" | "_s).toStdString();
    boxes.answerYes(); // the items keyed are not kept
    EXPECT_TRUE(w->close());
}

// What stops an item before it is keyed, and what refuses it once keyed.
TEST_F(ItensPedidoTest, RefusalsLeaveTheOrderAsItWas)
{
    Tdm_venda dm(db);
    FakeLista lista(db);
    lista.novo = true;
    auto w = window(dm, lista);
    w->show();
    EXPECT_FALSE(w->DBEdit3Enter());
    EXPECT_EQ(boxes.texts(), QStringList{u"Informe o Código do Cliente"_s});

    boxes.clear();
    QTest::keyClicks(w->dbcod_cli, u"7"_s);
    w->dbcod_cliExit();
    ASSERT_TRUE(w->DBEdit3Enter());
    digita(w->DBEdit3, u"555"_s);
    w->DBEdit3Exit();
    EXPECT_EQ(boxes.texts(), QStringList{u"Produto não cadastrado !"_s});

    boxes.clear();
    digita(w->DBEdit3, u"100"_s);
    w->DBEdit3Exit();
    w->DBEdit4Enter();
    digita(w->DBEdit5, u"0"_s);
    EXPECT_FALSE(w->DBEdit5Exit());
    EXPECT_EQ(boxes.texts(), QStringList{u"Quantidade inválida"_s});
    EXPECT_DOUBLE_EQ(orderValue(dm), 0);

    // Esc ends the inclusion: nothing is kept of the item.
    w->DBEdit3Esc();
    EXPECT_EQ(dm.tbPed_item.RecordCount(), 0);
    EXPECT_TRUE(w->bbFinaliza->isEnabled());
    EXPECT_TRUE(w->close());
}

// An order the bar-code collector checked takes no new item.
TEST_F(ItensPedidoTest, ACheckedOrderTakesNoNewItem)
{
    order(91, "C", 0, 0);
    Tdm_venda dm(db);
    FakeLista lista(db);
    openExisting(dm, 91);
    auto w = window(dm, lista);
    w->show();
    w->bbI_prodClick();
    EXPECT_EQ(boxes.texts(),
              QStringList{u"Pedido de Venda já conferido via Coletor de Dados - ZodeZev."_s});
    EXPECT_EQ(w->Estado().InclusaoItem, 0);
    EXPECT_TRUE(w->close());
}

// "Totais do Pedido": gross, discount and net with the weights, every value right-aligned.
TEST_F(ItensPedidoTest, OrderTotalsSummarizeTheItems)
{
    Tdm_venda dm(db);
    FakeLista lista(db);
    auto w = novoPedido(dm, lista);
    keyItem(*w, u"100"_s, u"4"_s);
    boxes.clear();
    w->SpeedButton2Click();
    ASSERT_EQ(boxes.count(), 1);
    const QString shown = boxes.texts().first();
    EXPECT_TRUE(shown.startsWith(u"******* Totais do Pedido *******\r"_s)) << shown.toStdString();
    EXPECT_TRUE(shown.contains(u"Total Bruto   : "_s + u"10,00"_s.rightJustified(15)))
        << shown.toStdString();
    EXPECT_TRUE(shown.contains(u"**** Pesos Totais do Pedido ****"_s)) << shown.toStdString();
    boxes.answerYes(); // the items keyed are not kept
    EXPECT_TRUE(w->close());
}

// "Informações Adicionais" of the items' menu follows the user's right in the current company:
// the same user's right in another company does not enable it.
TEST_F(ItensPedidoTest, TheAdditionalInformationItemFollowsTheCurrentCompanysRight)
{
    Tdm_venda dm(db);
    FakeLista lista(db);
    auto w = novoPedido(dm, lista);
    const auto habilitado = [&] {
        Q_EMIT w->PopupMenu2->aboutToShow();
        return w->mnuitInfAdc->isEnabled();
    };
    EXPECT_FALSE(habilitado());
    db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, INCLUIR,"
            " ALTERAR, EXCLUIR) VALUES (2, 1, 'ESTOQUES', 1, 15, 'S', 'S', 'S')"_s);
    EXPECT_FALSE(habilitado()) << "another company's right";
    db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, INCLUIR,"
            " ALTERAR, EXCLUIR) VALUES (1, 1, 'ESTOQUES', 1, 15, 'S', 'S', 'S')"_s);
    EXPECT_TRUE(habilitado());
    EXPECT_TRUE(w->close());
}
