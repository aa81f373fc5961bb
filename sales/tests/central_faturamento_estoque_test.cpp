#include "sales/central_faturamento_estoque.h"
#include "sales/central_faturamento_listas.h"
#include "sales/tests/pedido_fixture.h"

#include <QSqlQuery>

using namespace tarvo;
using namespace tarvo::sales;
using namespace Qt::StringLiterals;

namespace {

class CentralEstoqueTest : public tarvo::sales::testing::PedidoTest {
protected:
    CentralFaturamento central{db, 1, {}, DonoTrava{1, u"ANA SOUZA"_s, u"CAIXA1"_s}};

    CentralEstoqueTest()
    {
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME) VALUES (1, 1, 'ANA SOUZA')"_s);
        db.exec(u"INSERT INTO VD_PARAMETRO (PROD_ATI_INA_PED_VEN, HAB_GER_AUTO_PED_COMPL) "
                "VALUES ('S', 'N')"_s);
        db.exec(u"INSERT INTO CE_PARAMETRO (HAB_EMPENHO) VALUES ('N')"_s);
        central.CriaListas();
    }

    void estoque(int product, double quantidade, double empenho = 0)
    {
        db.exec(u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE, "
                "QTD_EMPENHO) VALUES (1, 1, ?, ?, ?)"_s,
                {product, quantidade, empenho});
    }
    // An order in the list and in PV_PEDIDO with one item per (product, quantity).
    void pedidoLista(int order, int ordem, QList<std::pair<int, double>> itens,
                     const char *situacao = "A")
    {
        pedido(1, order, QString::fromLatin1(situacao));
        db::Dataset &p = central.cdsPedidos;
        p.Append();
        p.FieldByName(u"COD_EMP"_s).SetAsInteger(1);
        p.FieldByName(u"COD_DIV"_s).SetAsInteger(1);
        p.FieldByName(u"COD_PED"_s).SetAsInteger(order);
        p.FieldByName(u"ORDEM"_s).SetAsInteger(ordem);
        p.FieldByName(u"SELECIONA"_s).SetAsString(u"S"_s);
        p.FieldByName(u"SITUACAO"_s).SetAsString(QString::fromLatin1(situacao));
        p.FieldByName(u"VAL_ESTOQUE"_s).SetAsString(u"N"_s);
        p.Post();
        int numero = 0;
        for (const auto &[product, quantidade] : itens) {
            item(1, order, ++numero, product, quantidade, quantidade);
            db::Dataset &i = central.cdsItens;
            i.Append();
            i.FieldByName(u"COD_EMP"_s).SetAsInteger(1);
            i.FieldByName(u"COD_PED"_s).SetAsInteger(order);
            i.FieldByName(u"ITEM"_s).SetAsInteger(numero);
            i.FieldByName(u"COD_PROD"_s).SetAsString(QString::number(product));
            i.FieldByName(u"QTD"_s).SetAsFloat(quantidade);
            i.FieldByName(u"CANCELADO"_s).SetAsString(u"N"_s);
            i.FieldByName(u"INC_ICM"_s).SetAsString(u"S"_s);
            i.Post();
        }
    }
    ContextoEstoqueCentral contexto(PaginaCentralFaturamento pagina = PaginaCentralFaturamento::Estoque)
    {
        return ContextoEstoqueDaCentral(central, pagina);
    }
    QString resultado(int order, const char *campo = "VALIDACAO_SALDO_ESTOQUE")
    {
        EXPECT_TRUE(central.cdsPedidos.Locate(u"COD_EMP;COD_PED"_s, {1, order}));
        return central.cdsPedidos.FieldByName(QString::fromLatin1(campo)).AsString();
    }
    // "result served shortfall" of the order's first item.
    QString itemResultado(int order)
    {
        EXPECT_TRUE(central.cdsPedidos.Locate(u"COD_EMP;COD_PED"_s, {1, order}));
        db::Dataset &i = central.cdsItens;
        i.First();
        return u"%1 %2 %3 %4"_s.arg(i.FieldByName(u"VALIDACAO_SALDO_ESTOQUE"_s).AsString())
            .arg(i.FieldByName(u"QTD_PEDIDO_COMP"_s).AsFloat())
            .arg(i.FieldByName(u"QTD_PEDIDO"_s).AsFloat())
            .arg(i.FieldByName(u"VALIDACAO_PEDIDO_COMPLEMENTAR"_s).AsString());
    }
    QList<int> ordemDaLista()
    {
        QList<int> r;
        for (central.cdsPedidos.First(); !central.cdsPedidos.Eof(); central.cdsPedidos.Next())
            r << central.cdsPedidos.FieldByName(u"COD_PED"_s).AsInteger();
        return r;
    }
};

const QString kEstoqueFaltaSeis = u"Quantidade no estoque insuficiente. Qtd Solicitada: 6,000 / Qtd em "
                           "estoque - Qtd conferida em pedidos anteriores: 4,000"_s;
const QString kEstoqueComplementar = QString::fromUtf8(TextoNecessarioPedidoComplementar);

} // namespace

// Two orders of 6 against a stock of 10: the first in priority is served; the second fails, or
// with complementary orders is served 4 and leaves 2 for a complementary order. Moving the
// second order up before the run serves it instead.
TEST_F(CentralEstoqueTest, TheOrderFirstInPriorityTakesTheStock)
{
    struct Caso {
        const char *nome;
        bool complementar;
        bool sobeSegundo;
        QList<int> ordem;
        QString servido, faltou, faltouItem, faltouComplementar;
    };
    const Caso casos[] = {
        {"no complementary orders", false, false, {10, 11}, u"OK"_s, kEstoqueFaltaSeis,
         kEstoqueFaltaSeis + u" 0 0 "_s, QString()},
        {"complementary orders", true, false, {10, 11}, u"OK"_s, u"OK"_s,
         u"OK 4 2 "_s + kEstoqueComplementar, kEstoqueComplementar},
        {"second order moved up", false, true, {11, 10}, u"OK"_s, kEstoqueFaltaSeis,
         kEstoqueFaltaSeis + u" 0 0 "_s, QString()},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        db.exec(u"DELETE FROM PV_PED_ITEM"_s);
        db.exec(u"DELETE FROM PV_PEDIDO"_s);
        db.exec(u"DELETE FROM CE_ESTOQUEFILIAL"_s);
        db.exec(u"UPDATE VD_PARAMETRO SET HAB_GER_AUTO_PED_COMPL = ?"_s,
                {c.complementar ? u"S"_s : u"N"_s});
        central.CriaListas();
        estoque(500, 10);
        pedidoLista(10, 1, {{500, 6}});
        pedidoLista(11, 2, {{500, 6}});
        if (c.sobeSegundo) {
            ASSERT_TRUE(central.cdsPedidos.Locate(u"COD_EMP;COD_PED"_s, {1, 11}));
            EXPECT_TRUE(cxbtnCimaClick(central.cdsPedidos));
            EXPECT_EQ(central.cdsPedidos.FieldByName(u"COD_PED"_s).AsInteger(), 11);
            EXPECT_FALSE(cxbtnCimaClick(central.cdsPedidos)); // already first
        }
        EXPECT_EQ(ordemDaLista(), c.ordem);
        bool concluiu = false;
        ContextoEstoqueCentral ctx = contexto();
        ctx.ConcluiValidacao = [&] { concluiu = true; };
        EXPECT_TRUE(cxbtnValidarSaldoEstoqueClick(ctx));
        EXPECT_TRUE(concluiu);
        const int primeiro = c.ordem.at(0);
        const int segundo = c.ordem.at(1);
        EXPECT_EQ(resultado(primeiro), c.servido);
        EXPECT_EQ(itemResultado(primeiro), u"OK 0 0 "_s);
        EXPECT_EQ(resultado(segundo), c.faltou == u"OK"_s
                                          ? u"OK"_s
                                          : u"Existem itens sem saldo em estoque para atender "
                                            "este pedido"_s);
        EXPECT_EQ(resultado(segundo, "HAB_DESBQ_SALDO_ESTOQUE"), u"S"_s);
        EXPECT_EQ(itemResultado(segundo), c.faltouItem);
        EXPECT_EQ(resultado(segundo, "VALIDACAO_PEDIDO_COMPLEMENTAR"), c.faltouComplementar);
        EXPECT_EQ(boxes.texts(), QStringList{u"Validações efetuadas com sucesso!"_s});
        boxes.clear();
    }
}

// With reservations counted, what the listed orders reserve themselves is added back; an order
// in a situation that does not reserve gets nothing back.
TEST_F(CentralEstoqueTest, TheListedOrdersOwnReservationsAreAddedBack)
{
    db.exec(u"UPDATE CE_PARAMETRO SET HAB_EMPENHO = 'S', EMPENHO_ABERTO = 'A', "
            "EMPENHO_EMPROCESSO = NULL"_s);
    struct Caso {
        const char *nome;
        const char *situacaoSegundo;
        QString segundo;
    };
    const Caso casos[] = {
        {"both orders reserve", "A", u"OK"_s},
        {"the second does not reserve", "P",
         u"Existem itens sem saldo em estoque para atender este pedido"_s},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        db.exec(u"DELETE FROM PV_PED_ITEM"_s);
        db.exec(u"DELETE FROM PV_PEDIDO"_s);
        db.exec(u"DELETE FROM CE_ESTOQUEFILIAL"_s);
        central.CriaListas();
        // 12 on the shelf, all of it reserved by the two listed orders.
        estoque(500, 12, 12);
        pedidoLista(10, 1, {{500, 6}});
        pedidoLista(11, 2, {{500, 6}}, c.situacaoSegundo);
        ContextoEstoqueCentral ctx = contexto();
        EXPECT_TRUE(cxbtnValidarSaldoEstoqueClick(ctx));
        EXPECT_EQ(resultado(10), u"OK"_s);
        EXPECT_EQ(resultado(11), c.segundo);
        boxes.clear();
    }
}

// A cancelled item never blocks; an order a supervisor released for stock passes without its
// items being looked at; an empty view is refused before anything runs; every item is checked
// even after the complementary page filtered the items.
TEST_F(CentralEstoqueTest, CancelledItemsAndReleasedOrdersPass)
{
    ContextoEstoqueCentral vazio = contexto();
    EXPECT_FALSE(cxbtnValidarSaldoEstoqueClick(vazio));
    EXPECT_EQ(boxes.texts(), QStringList{u"Não há pedidos para realizar a validação!"_s});
    boxes.clear();

    estoque(500, 1);
    pedidoLista(10, 1, {{500, 6}});
    central.cdsItens.First();
    central.cdsItens.Edit();
    central.cdsItens.FieldByName(u"CANCELADO"_s).SetAsString(u"S"_s);
    central.cdsItens.Post();
    pedidoLista(11, 2, {{500, 6}});
    central.cdsPedidos.Edit();
    central.cdsPedidos.FieldByName(u"VAL_ESTOQUE"_s).SetAsString(u"S"_s);
    central.cdsPedidos.Post();
    // Back from the complementary page: its item filter must not hide items from the check.
    FiltraItensPedidoComplementar(central.cdsItens);
    ContextoEstoqueCentral ctx = contexto();
    EXPECT_TRUE(cxbtnValidarSaldoEstoqueClick(ctx));
    EXPECT_EQ(resultado(10), u"OK"_s);
    EXPECT_EQ(itemResultado(10), u"OK 0 0 "_s);
    EXPECT_EQ(resultado(11), u"OK"_s);
    EXPECT_EQ(itemResultado(11), u" 0 0 "_s);
}

// The generation cuts the short item to what stock serves, brings the header up to date and
// makes the complementary order for the rest, order by order; an order that fails is rolled
// back whole and ends the run, the ones before it stay.
TEST_F(CentralEstoqueTest, TheComplementaryRunCutsTheItemAndOrdersTheRest)
{
    db.exec(u"UPDATE VD_PARAMETRO SET HAB_GER_AUTO_PED_COMPL = 'S '"_s);
    estoque(500, 10);
    estoque(600, 1);
    pedidoLista(10, 1, {{500, 6}});
    pedidoLista(11, 2, {{500, 6}, {600, 3}});
    pedidoLista(12, 3, {{600, 2}});
    ContextoEstoqueCentral validacao = contexto();
    ASSERT_TRUE(cxbtnValidarSaldoEstoqueClick(validacao));
    boxes.clear();
    // Order 12's item disappears from the database behind the list's back.
    db.exec(u"DELETE FROM PV_PED_ITEM WHERE COD_EMP = 1 AND COD_PED = 12"_s);

    central.cdsPedidos.SetFilter(u"VALIDACAO_PEDIDO_COMPLEMENTAR = 'NECESSÁRIO GERAÇÃO PEDIDO "
                                 "COMPLEMENTAR'"_s);
    central.cdsPedidos.SetFiltered(true);
    FiltraItensPedidoComplementar(central.cdsItens);
    EXPECT_EQ(ordemDaLista(), (QList<int>{11, 12}));
    ContextoEstoqueCentral ctx = contexto(PaginaCentralFaturamento::PedidoComplementar);
    EXPECT_FALSE(GeraPedidosComplementares(ctx));
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_TRUE(boxes.texts().at(0).startsWith(u"ERRO ao atualizar ITENS do pedido nº 12!\r"
                                               "Msg.Original: "_s))
        << boxes.texts().at(0).toStdString();

    // Order 11: 4 of 6 and 1 of 3 stay, the complementary order 13 asks for 2 and 2.
    QSqlQuery q = db.exec(u"SELECT COD_PED, ITEM, QTD, QTD_SOLIC, CORTE, USUARIO_CORTE, "
                          "MOTIVO_DIVERGENCIA, VR_TOTAL FROM PV_PED_ITEM ORDER BY COD_PED, ITEM"_s);
    QStringList linhas;
    while (q.next())
        linhas << u"%1/%2 %3 of %4 %5 %6 %7 %8"_s.arg(q.value(0).toInt())
                      .arg(q.value(1).toInt())
                      .arg(q.value(2).toDouble())
                      .arg(q.value(3).toDouble())
                      .arg(q.value(4).toString(), q.value(5).toString(), q.value(6).toString())
                      .arg(q.value(7).toDouble());
    EXPECT_EQ(linhas, (QStringList{
                          u"10/1 6 of 6 N   60"_s,
                          u"11/1 4 of 6 S ANA SOUZA CANCELADO PELA CENTRAL DE FATURAMENTO 40"_s,
                          u"11/2 1 of 3 S ANA SOUZA CANCELADO PELA CENTRAL DE FATURAMENTO 10"_s,
                          u"13/1 2 of 2 N   20"_s,
                          u"13/2 2 of 2 N   20"_s,
                      }));
    EXPECT_DOUBLE_EQ(db.scalar(u"SELECT VR_PEDIDO FROM PV_PEDIDO WHERE COD_PED = 11"_s).toDouble(),
                     50);
    EXPECT_EQ(db.scalar(u"SELECT USUARIO_ALTERACAO FROM PV_PEDIDO WHERE COD_PED = 11"_s)
                  .toString(),
              u"ANA SOUZA"_s);
    EXPECT_EQ(db.scalar(u"SELECT COD_PED_ORIGEM FROM PV_PEDIDO WHERE COD_PED = 13"_s).toInt(), 11);
    central.cdsPedidos.SetFiltered(false);
    EXPECT_EQ(resultado(11, "VALIDACAO_PEDIDO"), u"OK - Pedido Complementar gerado: 13"_s);
    EXPECT_EQ(resultado(12, "VALIDACAO_PEDIDO"), QString());
    // The failed order's list rows are as before the run.
    central.cdsItens.First();
    EXPECT_EQ(central.cdsItens.FieldByName(u"VALIDACAO_PEDIDO"_s).AsString(), QString());
}
