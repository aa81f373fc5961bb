#include "sales/central_faturamento_listas.h"
#include "sales/tests/pedido_fixture.h"

#include "framework/db/dataset_field.h"

using namespace tarvo;
using namespace tarvo::sales;
using namespace Qt::StringLiterals;

namespace {

class CentralListasTest : public tarvo::sales::testing::PedidoTest {
protected:
    CentralFaturamento central{db, 1, {}, DonoTrava{1, u"ANA SOUZA"_s, u"CAIXA1"_s}};

    void linha(int pedido, int ordem, const char *seleciona = "S", const char *fin = "",
               const char *com = "", const char *est = "")
    {
        db::Dataset &p = central.cdsPedidos;
        p.Append();
        p.FieldByName(u"COD_EMP"_s).SetAsInteger(1);
        p.FieldByName(u"COD_PED"_s).SetAsInteger(pedido);
        p.FieldByName(u"ORDEM"_s).SetAsInteger(ordem);
        p.FieldByName(u"SELECIONA"_s).SetAsString(QString::fromLatin1(seleciona));
        p.FieldByName(u"VALIDACAO_FINANCEIRO"_s).SetAsString(QString::fromLatin1(fin));
        p.FieldByName(u"VALIDACAO_REGRAS_COMERCIAIS"_s).SetAsString(QString::fromLatin1(com));
        p.FieldByName(u"VALIDACAO_SALDO_ESTOQUE"_s).SetAsString(QString::fromLatin1(est));
        p.Post();
    }
    QList<int> visao()
    {
        QList<int> r;
        for (central.cdsPedidos.First(); !central.cdsPedidos.Eof(); central.cdsPedidos.Next())
            r.append(central.cdsPedidos.FieldByName(u"COD_PED"_s).AsInteger());
        return r;
    }
    QString status(int pedido)
    {
        return db.scalar(u"SELECT STATUS_PED FROM PV_PEDIDO WHERE COD_EMP = 1 AND COD_PED = ?"_s,
                         {pedido})
            .toString()
            .trimmed();
    }
    void segura(int pedido, int usuario, const QString &estacao)
    {
        db.exec(u"UPDATE PV_PEDIDO SET STATUS_PED = 'H', COD_USER_STATUS_PED = ?, "
                "ESTACAO_STATUS_PED = ? WHERE COD_EMP = 1 AND COD_PED = ?"_s,
                {usuario, estacao, pedido});
    }
};

TEST_F(CentralListasTest, ListsHaveTheirFieldsTypesAndTheItemsFollowTheOrder)
{
    central.CriaListas();
    struct Caso {
        db::Dataset *lista;
        const char *campo;
        db::FieldType tipo;
        int tamanho;
        int escala;
    };
    const Caso casos[] = {
        {&central.cdsPedidos, "SELECIONA", db::FieldType::String, 1, -1},
        {&central.cdsPedidos, "RETORNO_FINALIZACAO", db::FieldType::String, 300, -1},
        {&central.cdsPedidos, "DT_LOTE", db::FieldType::DateTime, 0, -1},
        {&central.cdsPedidos, "VR_PEDIDO", db::FieldType::Float, 0, -1},
        {&central.cdsPedidos, "PESO_LIQ_TOT", db::FieldType::Numeric, 0, 3},
        {&central.cdsPedidos, "DOMINGO", db::FieldType::String, 1, -1},
        {&central.cdsItens, "COD_PROD", db::FieldType::String, 25, -1},
        {&central.cdsItens, "FATOR_QTD_PED", db::FieldType::Numeric, 0, 2},
        {&central.cdsItens, "QTD_PEDIDO_COMP", db::FieldType::Float, 0, -1},
        {&central.cdsLoteValidade, "NUM_LOTE", db::FieldType::String, 30, -1},
        {&central.cdsItensEstoque, "ESTOQUE", db::FieldType::Numeric, 0, 3},
        {&central.cdsItensEmpenho, "QTD", db::FieldType::Numeric, 0, 3},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.campo);
        const db::Field &f = c.lista->FieldByName(QString::fromLatin1(c.campo));
        EXPECT_EQ(f.DataType(), c.tipo);
        if (c.tipo == db::FieldType::String) {
            EXPECT_EQ(f.Size(), c.tamanho);
        }
        EXPECT_EQ(f.Scale(), c.escala);
    }
    EXPECT_EQ(central.cdsPedidos.FieldCount(), 74);

    linha(10, 1);
    linha(11, 2);
    // A new item takes the current order's keys.
    for (int pedido : {10, 11, 11}) {
        ASSERT_TRUE(central.cdsPedidos.Locate(u"COD_PED"_s, pedido));
        central.cdsItens.Append();
        central.cdsItens.FieldByName(u"COD_EMP"_s).SetAsInteger(1);
        central.cdsItens.FieldByName(u"COD_PED"_s).SetAsInteger(pedido);
        central.cdsItens.Post();
    }
    ASSERT_TRUE(central.cdsPedidos.Locate(u"COD_PED"_s, 11));
    EXPECT_EQ(central.cdsItens.RecordCount(), 2);
    ASSERT_TRUE(central.cdsPedidos.Locate(u"COD_PED"_s, 10));
    EXPECT_EQ(central.cdsItens.RecordCount(), 1);

    // A second search empties every list.
    central.CriaListas();
    EXPECT_TRUE(central.cdsPedidos.IsEmpty());
}

TEST_F(CentralListasTest, EachPageViewShowsTheOrdersStillInTheRun)
{
    central.CriaListas();
    linha(1, 1, "N");
    linha(2, 2, "S");
    linha(3, 3, "S", "OK");
    linha(4, 4, "S", "BLOQUEADO");
    linha(5, 5, "S", "OK", "OK");
    linha(6, 6, "S", "OK", "OK", "OK");
    linha(7, 7, "S", "OK", "OK", "SEM SALDO");
    struct Caso {
        PaginaCentralFaturamento pagina;
        int indice;
        QList<int> pedidos;
    };
    using P = PaginaCentralFaturamento;
    const Caso casos[] = {
        {P::Selecao, 0, {1, 2, 3, 4, 5, 6, 7}},
        {P::DataEntrega, 0, {2, 3, 4, 5, 6, 7}},
        {P::Financeiro, kFiltroCentralTodos, {2, 3, 4, 5, 6, 7}},
        {P::Financeiro, kFiltroCentralBloqueados, {2, 4}},
        {P::Financeiro, kFiltroCentralValidados, {3, 5, 6, 7}},
        {P::RegrasComerciais, kFiltroCentralBloqueados, {3}},
        {P::Estoque, kFiltroCentralTodos, {5, 6, 7}},
        {P::Estoque, kFiltroCentralBloqueados, {5, 7}},
        {P::Finalizar, 0, {6}},
        {P::PedidoComplementar, 0, {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(FiltroPaginaCentral(c.pagina, c.indice).toStdString());
        central.FiltraPedidosPagina(c.pagina, c.indice);
        EXPECT_EQ(visao(), c.pedidos);
        EXPECT_EQ(central.VerificaPedidosRestantes(), !c.pedidos.isEmpty());
    }
    EXPECT_EQ(TextoTotalPedidosCentral(1), u"Total de 1 pedido"_s);
    EXPECT_EQ(TextoTotalPedidosCentral(12), u"Total de 12 pedidos"_s);
}

TEST_F(CentralListasTest, RenumberingFollowsTheViewAndReleaseTouchesOnlyOwnHolds)
{
    for (int numero : {20, 21, 22, 23})
        pedido(1, numero, u"A"_s);
    segura(20, 1, u"CAIXA1"_s);
    segura(21, 1, u"CAIXA1"_s);
    segura(22, 2, u"CAIXA9"_s); // another centre took it
    central.CriaListas();
    linha(20, 7);
    linha(21, 3);
    linha(22, 5);
    linha(23, 9, "N");
    central.FiltraPedidosPagina(PaginaCentralFaturamento::DataEntrega, 0);
    EXPECT_EQ(visao(), (QList<int>{21, 22, 20}));
    central.RenumeraOrdem();
    QList<int> ordens;
    for (central.cdsPedidos.First(); !central.cdsPedidos.Eof(); central.cdsPedidos.Next())
        ordens.append(central.cdsPedidos.FieldByName(u"ORDEM"_s).AsInteger());
    EXPECT_EQ(ordens, (QList<int>{1, 2, 3}));
    EXPECT_EQ(visao(), (QList<int>{21, 22, 20}));

    ASSERT_TRUE(central.cdsPedidos.Locate(u"COD_PED"_s, 20));
    EXPECT_TRUE(central.LiberaPedidos(false));
    EXPECT_EQ(status(20), u"D"_s);
    EXPECT_EQ(status(21), u"H"_s);
    EXPECT_TRUE(central.LiberaPedidos(true));
    EXPECT_EQ(status(21), u"D"_s);
    EXPECT_EQ(status(22), u"H"_s);
    EXPECT_TRUE(boxes.empty());
}

} // namespace
