#include "receipt/ui/tf_ctrlcompra.h"

#include "framework/testing/layout_check.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::receipt;
using namespace Qt::StringLiterals;

namespace {

// Orders 100 (two lines) and 103 (one line) of supplier 10; 103 quoted by the document.
ListaPedidosCompra pedidosDoFornecedor()
{
    ListaPedidosCompra lista;
    for (const auto &[pedido, valor] : QList<std::pair<int, double>>{{100, 1234.5}, {103, 30}}) {
        PedidoCompraLista p;
        p.COD_EMP = 1;
        p.COD_PED = pedido;
        p.DATA = QDateTime(QDate(2026, 12, 1), QTime(9, 0));
        p.PREV_ENTREGA = QDateTime(QDate(2026, 12, 20), QTime(0, 0));
        p.VALOR = valor;
        p.AUTORIZADOR = u"ANA SOUZA"_s;
        lista.tb_ped << p;
    }
    lista.tb_ped[1].SELECIONA = u"S"_s;
    for (const auto &[pedido, item, qtd] :
         QList<std::tuple<int, int, double>>{{100, 1, 8}, {100, 2, 4}, {103, 1, 3}}) {
        ItemPedidoCompraLista l;
        l.COD_EMP = 1;
        l.COD_PED = pedido;
        l.ITEM = item;
        l.COD_PROD = 7;
        l.DESCRICAO = u"ARROZ TIPO 1 5KG"_s;
        l.QTD = qtd;
        l.VR_UNIT = 10;
        l.VR_TOTAL = qtd * 10;
        l.UNID = u"UN"_s;
        lista.tb_ped_it << l;
    }
    return lista;
}

QString celula(QTableView *grade, int linha, int coluna)
{
    return grade->model()->index(linha, coluna).data().toString();
}

TEST(TF_ctrlcompra, ShowsTheOrdersWithTheirTicksAndTheCurrentOrdersLines)
{
    ListaPedidosCompra lista = pedidosDoFornecedor();
    TF_ctrlcompra janela(lista);
    janela.MostraPedidosDoXml(true);
    janela.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(janela.windowTitle(), u":: Consulta de Pedidos Aprovados ::"_s);
    EXPECT_TRUE(janela.LabelxPed->isVisible());
    EXPECT_EQ(janela.LabelxPed->text(),
              u"* Pedidos já selecionados foram encontrados na TAG <xPed> do XML"_s);
    QAbstractItemModel *pedidos = janela.dbgPedidos->model();
    ASSERT_EQ(pedidos->rowCount(), 2);
    EXPECT_EQ(celula(janela.dbgPedidos, 0, 1), u"100"_s);
    EXPECT_EQ(celula(janela.dbgPedidos, 0, 2), u"01/12/2026"_s);
    EXPECT_EQ(celula(janela.dbgPedidos, 0, 3), u"20/12/2026"_s);
    EXPECT_EQ(celula(janela.dbgPedidos, 0, 4), u"1.234,50"_s);
    EXPECT_EQ(celula(janela.dbgPedidos, 0, 5), u"ANA SOUZA"_s);
    EXPECT_EQ(pedidos->index(1, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(janela.dbgItens->model()->rowCount(), 2);
    EXPECT_EQ(celula(janela.dbgItens, 1, 4), u"4,000"_s);
    tarvo::testing::expectFitsClerkScreens(&janela, u"TF_ctrlcompra"_s);

    // Ticking the first order and moving to the second.
    EXPECT_TRUE(pedidos->setData(pedidos->index(0, 0), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(lista.tb_ped[0].SELECIONA, u"S"_s);
    EXPECT_TRUE(pedidos->setData(pedidos->index(1, 0), Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_EQ(lista.tb_ped[1].SELECIONA, u"N"_s);
    janela.dbgPedidos->setCurrentIndex(pedidos->index(1, 1));
    ASSERT_EQ(janela.dbgItens->model()->rowCount(), 1);
    EXPECT_EQ(celula(janela.dbgItens, 0, 0), u"1"_s);
    EXPECT_EQ(celula(janela.dbgItens, 0, 2), u"ARROZ TIPO 1 5KG"_s);
    EXPECT_EQ(celula(janela.dbgItens, 0, 6), u"30,00"_s);
    EXPECT_FALSE(janela.Concluida());
}

TEST(TF_ctrlcompra, OnlyTheConcludeButtonConcludes)
{
    ListaPedidosCompra lista = pedidosDoFornecedor();
    QTimer::singleShot(0, [] {
        auto *janela = qobject_cast<TF_ctrlcompra *>(QApplication::activeModalWidget());
        ASSERT_NE(janela, nullptr);
        EXPECT_FALSE(janela->LabelxPed->isVisible());
        EXPECT_EQ(janela->pos(), QPoint(50, 100));
        QTest::mouseClick(janela->btnConcluir, Qt::LeftButton);
    });
    EXPECT_TRUE(ConsultaPedidosAprovados(lista, nullptr));

    QTimer::singleShot(0, [] {
        auto *janela = qobject_cast<TF_ctrlcompra *>(QApplication::activeModalWidget());
        ASSERT_NE(janela, nullptr);
        EXPECT_TRUE(janela->LabelxPed->isVisible());
        janela->reject(); // Esc or the title bar's close
    });
    EXPECT_FALSE(ConsultaPedidosAprovados(lista, nullptr, true));
}

TEST(TF_ctrlcompra, AnEmptyListShowsNoLines)
{
    ListaPedidosCompra lista;
    TF_ctrlcompra janela(lista);
    EXPECT_EQ(janela.dbgPedidos->model()->rowCount(), 0);
    EXPECT_EQ(janela.dbgItens->model()->rowCount(), 0);
}

} // namespace
