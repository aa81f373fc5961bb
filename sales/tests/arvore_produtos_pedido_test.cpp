#include "sales/arvore_produtos_pedido.h"

#include "dialogos_pedido_fixture.h"
#include "framework/db/dataset.h"
#include "pricing/vinculo_cliente_produto.h"

using namespace tarvo;
using namespace tarvo::sales;
using tarvo::sales::testing::PedidoTest;
using namespace Qt::StringLiterals;

namespace {

// Tree 100 of company 1: A (201) twice per tree at 5,00 and B (202) once at 3,00. Company 2
// has a tree of the same code with another component.
class ArvoreProdutosPedido : public PedidoTest {
protected:
    ArvoreProdutosPedido()
    {
        componente(1, 100, 202, 1, 3);
        componente(1, 100, 201, 2, 5);
        componente(2, 100, 299, 9, 1);
    }
    void componente(int company, int tree, int product, double qtd, double value)
    {
        db.exec(u"INSERT INTO CE_ARVOREPRODUTOS (COD_EMP, COD_PROD, COD_COMPONENTE,"
                " QTD_COMPONENTE, VR_VENDA) VALUES (?, ?, ?, ?, ?)"_s,
                {company, tree, product, qtd, value});
    }
};

TEST_F(ArvoreProdutosPedido, ExplosionRoutineAnswersTheDirectComponentsInOrder)
{
    const db::RowSet rows = SP_ERP_CONSARVOREPRODUTOS_EXPLOSAO(db, 1, 100);
    EXPECT_EQ(rows.columns,
              (QStringList{u"COD_PROD"_s, u"QTD_COMPONENTE"_s, u"VR_VENDA_ARVORE"_s}));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.value(0, u"COD_PROD"_s).toInt(), 201);
    EXPECT_EQ(rows.value(1, u"COD_PROD"_s).toInt(), 202);

    EXPECT_TRUE(SP_ERP_CONSARVOREPRODUTOS_EXPLOSAO(db, 1, 201).isEmpty());
}

TEST_F(ArvoreProdutosPedido, ComponentsTakeTheirQuantityPerTreeTimesTheTreesAtTheTreeValue)
{
    struct Case {
        double arvores;
        double qtdA, qtdB;
    };
    for (const Case &c : {Case{2, 4, 2}, Case{1, 2, 1}, Case{1.5, 3, 1.5}}) {
        SCOPED_TRACE(c.arvores);
        const QList<ComponenteArvorePedido> itens = ComponentesArvorePedido(db, 1, 100, c.arvores);
        ASSERT_EQ(itens.size(), 2);
        EXPECT_EQ(itens[0].COD_PROD, 201);
        EXPECT_DOUBLE_EQ(itens[0].QTD, c.qtdA);
        EXPECT_DOUBLE_EQ(itens[0].VR_UNIT, 5);
        EXPECT_EQ(itens[1].COD_PROD, 202);
        EXPECT_DOUBLE_EQ(itens[1].QTD, c.qtdB);
        EXPECT_DOUBLE_EQ(itens[1].VR_UNIT, 3);
    }
    EXPECT_EQ(ComponentesArvorePedido(db, 2, 100, 1).first().COD_PROD, 299);
}

TEST_F(ArvoreProdutosPedido, TreeLinesCarryTheWholeOrderValue)
{
    struct Case {
        double qtdArvore;
        double vrUnit;
    };
    for (const Case &c : {Case{2, 13}, Case{3, 8.6667}, Case{0, 26}}) {
        SCOPED_TRACE(c.qtdArvore);
        QList<ItemPedido> itens(3);
        itens[0].COD_PROD = 100;
        itens[0].QTD = c.qtdArvore;
        itens[0].CANCELADO = u"S"_s;
        itens[1].COD_PROD = 201;
        itens[1].QTD = 4;
        itens[1].VR_UNIT = 5;
        itens[1].VR_TOTAL = 20;
        itens[2].COD_PROD = 202;
        itens[2].QTD = 2;
        itens[2].VR_UNIT = 3;
        itens[2].VR_TOTAL = 6;
        AjustaValorArvore(itens, 26, [this](int p) { return pricing::ProdutoTemArvore(db, 1, p); });
        EXPECT_DOUBLE_EQ(itens[0].VR_TOTAL, 26);
        EXPECT_DOUBLE_EQ(itens[0].VR_UNIT, c.vrUnit);
        EXPECT_DOUBLE_EQ(itens[1].VR_TOTAL, 20);
        EXPECT_DOUBLE_EQ(itens[1].VR_UNIT, 5);
        EXPECT_DOUBLE_EQ(itens[2].VR_TOTAL, 6);
    }
}

// Order 100 keyed from tree 100 bought twice: the cancelled tree line, A 4 at 5,00 and B 2 at
// 3,00, worth 26,00.
class ArvoreProdutosPedidoModulo : public tarvo::sales::testing::DialogosPedidoTest {
protected:
    ArvoreProdutosPedidoModulo()
    {
        db.exec(u"INSERT INTO CE_ARVOREPRODUTOS (COD_EMP, COD_PROD, COD_COMPONENTE,"
                " QTD_COMPONENTE, VR_VENDA) VALUES (1, 100, 201, 2, 5), (1, 100, 202, 1, 3)"_s);
        item(1, 100, 1, 100, 2, 2, -1, "S", 0);
        item(1, 100, 2, 201, 4, 4, -1, "N", 5);
        item(1, 100, 3, 202, 2, 2, -1, "N", 3);
    }
};

TEST_F(ArvoreProdutosPedidoModulo, TheTreeLineOfTheItemListTakesTheOrderValue)
{
    dm->tbPedido.Edit();
    dm->tbPedido.FieldByName(u"VR_PEDIDO"_s).SetValue(26);
    abreItens();
    dm->tbPed_item.Last();
    AjustaValorArvore(*dm);
    EXPECT_EQ(dm->tbPed_item.FieldByName(u"ITEM"_s).AsInteger(), 3);
    const QList<ItemPedido> itens = ItensDoPedido(dm->tbPed_item);
    ASSERT_EQ(itens.size(), 3);
    EXPECT_DOUBLE_EQ(itens[0].VR_UNIT, 13);
    EXPECT_DOUBLE_EQ(itens[0].VR_TOTAL, 26);
    EXPECT_DOUBLE_EQ(itens[1].VR_TOTAL, 20);
    EXPECT_DOUBLE_EQ(itens[2].VR_TOTAL, 6);
}

} // namespace
