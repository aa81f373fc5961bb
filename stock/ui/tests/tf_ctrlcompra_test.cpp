#include "stock/ui/tf_ctrlcompra.h"

#include "framework/app/app_schema.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/test_database.h"
#include "purchasing/purchasing_schema.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::stock;
using namespace Qt::StringLiterals;
using receipt::ItemPedidoCompraLista;
using receipt::ListaPedidosCompra;
using receipt::PedidoCompraLista;
using tarvo::testing::TestDatabase;

namespace {

// Buyer 4 of company 1 (company 2 has a buyer 4 of its own).
struct CompradoresFixture {
    TestDatabase t{{app::registerAppSchema, purchasing::registerPurchasingSchema}};
    db::Database &db = t.db();

    CompradoresFixture()
    {
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db.exec(u"INSERT INTO CC_COMPRADOR (COD_EMP, COD_COMPRADOR, NOME) VALUES"
                " (1, 4, 'BRUNO COMPRAS'), (2, 4, 'DE OUTRA EMPRESA')"_s);
    }
};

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
        p.COD_FORN = 10;
        p.FANTASIA = u"CEREAIS DO VALE"_s;
        p.SITUACAO = u"P"_s;
        p.AUTORIZADOR = u"ANA SOUZA"_s;
        p.DT_HORA_AUT = QDateTime(QDate(2026, 12, 2), QTime(14, 30, 5));
        p.COD_COMPRADOR = pedido == 100 ? 4 : 0;
        p.OBS = u"ENTREGAR NA DOCA 2"_s;
        p.VENDEDOR = u"CARLOS"_s;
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

QStringList titulos(QTableView *grade)
{
    QStringList t;
    for (int c = 0; c < grade->model()->columnCount(); ++c)
        t << grade->model()->headerData(c, Qt::Horizontal).toString();
    return t;
}

TEST(TF_ctrlcompra, ShowsTheOrdersWithTheirTicksAndTheCurrentOrdersLines)
{
    CompradoresFixture f;
    ListaPedidosCompra lista = pedidosDoFornecedor();
    TF_ctrlcompra janela(f.db, lista);
    janela.MostraPedidosDoXml(true);
    janela.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(janela.windowTitle(), u":: Consulta de Pedidos Aprovados ::"_s);
    EXPECT_EQ(janela.lblTitulo->text(),
              u"Pedidos Disponíveis (Selecione o pedido desejado e conclua a pesquisa)"_s);
    EXPECT_TRUE(janela.LabelxPed->isVisible());
    EXPECT_EQ(janela.LabelxPed->text(),
              u"* Pedidos já selecionados foram encontrados na TAG <xPed> do XML"_s);
    EXPECT_EQ(titulos(janela.dbgPedidos),
              (QStringList{u"Pedido"_s, u"Data"_s, u"Prev.Entrega"_s, u"Valor"_s,
                           u"Autorizador"_s, QString()}));
    EXPECT_EQ(janela.grpItens->title(), u"Itens"_s);
    EXPECT_EQ(titulos(janela.dbgItens), (QStringList{u"Item"_s, u"Código"_s, u"Produto"_s,
                                                     u"Qtd."_s, u"Vr.Unit."_s, u"Vr.Total"_s}));
    QAbstractItemModel *pedidos = janela.dbgPedidos->model();
    ASSERT_EQ(pedidos->rowCount(), 2);
    EXPECT_EQ(celula(janela.dbgPedidos, 0, TF_ctrlcompra::Pedido), u"100"_s);
    EXPECT_EQ(celula(janela.dbgPedidos, 0, TF_ctrlcompra::Data), u"01/12/2026"_s);
    EXPECT_EQ(celula(janela.dbgPedidos, 0, TF_ctrlcompra::PrevEntrega), u"20/12/2026"_s);
    EXPECT_EQ(celula(janela.dbgPedidos, 0, TF_ctrlcompra::Valor), u"1.234,50"_s);
    EXPECT_EQ(celula(janela.dbgPedidos, 0, TF_ctrlcompra::Autorizador), u"ANA SOUZA"_s);
    EXPECT_EQ(pedidos->index(0, TF_ctrlcompra::Seleciona).data(Qt::CheckStateRole).toInt(),
              Qt::Unchecked);
    EXPECT_EQ(pedidos->index(1, TF_ctrlcompra::Seleciona).data(Qt::CheckStateRole).toInt(),
              Qt::Checked);
    EXPECT_EQ(janela.dbgItens->model()->rowCount(), 2);
    EXPECT_EQ(celula(janela.dbgItens, 1, 3), u"4,000"_s);
    tarvo::testing::expectFitsClerkScreens(&janela, u"TF_ctrlcompra"_s);

    // The current order's details, the buyer's name of the current company.
    const std::pair<QLineEdit *, QString> detalhes[] = {
        {janela.dbePedido, u"100"_s},
        {janela.dbeData, u"01/12/2026"_s},
        {janela.dbeComprador, u"BRUNO COMPRAS"_s},
        {janela.dbeCodForn, u"10"_s},
        {janela.dbeFornecedor, u"CEREAIS DO VALE"_s},
        {janela.dbeValor, u"1.234,50"_s},
        {janela.dbeObs, u"ENTREGAR NA DOCA 2"_s},
        {janela.dbeVendedor, u"CARLOS"_s},
        {janela.dbePrevEntrega, u"20/12/2026"_s},
        {janela.dbeSituacao, u"APROVADO"_s},
        {janela.dbeAutorizador, u"ANA SOUZA"_s},
        {janela.dbeDtHoraAut, u"02/12/2026 14:30:05"_s},
    };
    for (const auto &[campo, texto] : detalhes) {
        EXPECT_EQ(campo->text(), texto) << campo->objectName().toStdString();
        EXPECT_TRUE(campo->isReadOnly()) << campo->objectName().toStdString();
    }

    // Ticking the first order, clearing the second and moving to it.
    EXPECT_TRUE(
        pedidos->setData(pedidos->index(0, TF_ctrlcompra::Seleciona), Qt::Checked,
                         Qt::CheckStateRole));
    EXPECT_EQ(lista.tb_ped[0].SELECIONA, u"S"_s);
    EXPECT_TRUE(pedidos->setData(pedidos->index(1, TF_ctrlcompra::Seleciona), Qt::Unchecked,
                                 Qt::CheckStateRole));
    EXPECT_EQ(lista.tb_ped[1].SELECIONA, u"N"_s);
    EXPECT_FALSE(pedidos->setData(pedidos->index(1, TF_ctrlcompra::Pedido), Qt::Checked,
                                  Qt::CheckStateRole));
    janela.dbgPedidos->setCurrentIndex(pedidos->index(1, TF_ctrlcompra::Pedido));
    ASSERT_EQ(janela.dbgItens->model()->rowCount(), 1);
    EXPECT_EQ(celula(janela.dbgItens, 0, 0), u"1"_s);
    EXPECT_EQ(celula(janela.dbgItens, 0, 1), u"7"_s);
    EXPECT_EQ(celula(janela.dbgItens, 0, 2), u"ARROZ TIPO 1 5KG"_s);
    EXPECT_EQ(celula(janela.dbgItens, 0, 4), u"10,00"_s);
    EXPECT_EQ(celula(janela.dbgItens, 0, 5), u"30,00"_s);
    EXPECT_EQ(janela.dbePedido->text(), u"103"_s);
    EXPECT_EQ(janela.dbeComprador->text(), QString()); // no buyer
    EXPECT_FALSE(janela.Concluida());
}

TEST(TF_ctrlcompra, OnlyTheConcludeButtonConcludes)
{
    CompradoresFixture f;
    ListaPedidosCompra lista = pedidosDoFornecedor();
    QTimer::singleShot(0, [] {
        auto *janela = qobject_cast<TF_ctrlcompra *>(QApplication::activeModalWidget());
        ASSERT_NE(janela, nullptr);
        EXPECT_FALSE(janela->LabelxPed->isVisible());
        EXPECT_EQ(janela->pos(), QPoint(50, 100));
        EXPECT_EQ(janela->btnConcluir->text(), u"&Concluir Pesquisa"_s);
        QTest::mouseClick(janela->btnConcluir, Qt::LeftButton);
    });
    EXPECT_TRUE(ConsultaPedidosAprovados(f.db, lista, nullptr));

    QTimer::singleShot(0, [] {
        auto *janela = qobject_cast<TF_ctrlcompra *>(QApplication::activeModalWidget());
        ASSERT_NE(janela, nullptr);
        EXPECT_TRUE(janela->LabelxPed->isVisible());
        janela->reject(); // Esc or the title bar's close
    });
    EXPECT_FALSE(ConsultaPedidosAprovados(f.db, lista, nullptr, true));
}

TEST(TF_ctrlcompra, AnEmptyListShowsNoLinesAndNoDetails)
{
    CompradoresFixture f;
    ListaPedidosCompra lista;
    TF_ctrlcompra janela(f.db, lista);
    EXPECT_EQ(janela.dbgPedidos->model()->rowCount(), 0);
    EXPECT_EQ(janela.dbgItens->model()->rowCount(), 0);
    EXPECT_EQ(janela.dbePedido->text(), QString());
    EXPECT_EQ(janela.dbeSituacao->text(), QString());
}

} // namespace
