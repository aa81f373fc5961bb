#include "pedido_fixture.h"

#include "framework/core/errors.h"
#include "framework/db/transaction.h"
#include "framework/testing/two_workstations.h"
#include "sales/numeracao_pedido.h"
#include "sales/pedidos_complementares.h"

#include <atomic>
#include <chrono>
#include <latch>
#include <thread>

using namespace tarvo;
using namespace tarvo::sales;
using namespace Qt::StringLiterals;

namespace {

class PedidosComplementares : public tarvo::sales::testing::PedidoTest {
protected:
    // "product quantity unit-price total" per item, in item order.
    QStringList items(int order)
    {
        QStringList out;
        QSqlQuery q = db.exec(u"SELECT ITEM, COD_PROD, QTD, VR_UNIT, VR_TOTAL, CANCELADO FROM "
                              "PV_PED_ITEM WHERE COD_EMP = 1 AND COD_PED = ? ORDER BY ITEM"_s,
                              {order});
        while (q.next())
            out << u"%1:%2 %3 %4 %5 %6"_s.arg(q.value(0).toInt())
                       .arg(q.value(1).toString())
                       .arg(q.value(2).toDouble())
                       .arg(q.value(3).toDouble())
                       .arg(q.value(4).toDouble())
                       .arg(q.value(5).toString());
        return out;
    }
    QVariant header(int order, const QString &column)
    {
        return db.scalar(
            u"SELECT %1 FROM PV_PEDIDO WHERE COD_EMP = 1 AND COD_PED = ?"_s.arg(column), {order});
    }
};

} // namespace

// Per item, what was asked less what was served: a cut, a cancelled item, a short confirmation;
// an item served in full stays out.
TEST_F(PedidosComplementares, TheNewOrderHoldsWhatTheSourceDidNotServe)
{
    pedido(1, 10, u"F"_s);
    db.exec(u"INSERT INTO PV_PEDIDO_ENDERECO (COD_EMP, COD_PED, ENDERECO, CIDADE, UF) "
            "VALUES (1, 10, 'RUA DAS FLORES', 3550308, 'SP')"_s);
    item(1, 10, 1, 100, 10, 10);                // served in full
    item(1, 10, 2, 200, 6, 10, -1, "N", 2.5);   // cut: 4 missing
    item(1, 10, 3, 300, 5, 5, -1, "S", 3, 0.5); // cancelled: 5 missing
    item(1, 10, 4, 400, 8, -1, 7.5, "N", 1.99); // confirmed 7.5 of 8
    QString novo = u"?"_s;
    ASSERT_TRUE(
        GeraPedidoComplementar(db, 10, 1, QString::fromLatin1(OrigemCentralFaturamento), novo));
    EXPECT_EQ(novo, u"11"_s);
    EXPECT_EQ(items(11),
              (QStringList{u"1:200 4 2.5 10 N"_s, u"2:300 5 3 15 N"_s, u"3:400 0.5 1.99 1 N"_s}));
    EXPECT_EQ(header(11, u"SITUACAO"_s).toString(), u"A"_s);
    EXPECT_EQ(header(11, u"SP_PED_CPLT"_s).toString(), u"S"_s);
    EXPECT_EQ(header(11, u"COD_PED_ORIGEM"_s).toInt(), 10);
    EXPECT_EQ(header(11, u"COD_CLI"_s).toInt(), 7);
    EXPECT_EQ(header(11, u"USUARIO_CADASTRO"_s).toString(), u"ANA SOUZA"_s);
    EXPECT_DOUBLE_EQ(header(11, u"VR_PEDIDO"_s).toDouble(), 10 + 12.5 + 1);
    EXPECT_DOUBLE_EQ(header(11, u"VR_DESC"_s).toDouble(), 2.5);
    EXPECT_EQ(db.scalar(u"SELECT ENDERECO FROM PV_PEDIDO_ENDERECO WHERE COD_EMP = 1 AND "
                        "COD_PED = 11"_s)
                  .toString(),
              u"RUA DAS FLORES"_s);
    EXPECT_TRUE(boxes.empty());

    // A second call would order the same goods again.
    EXPECT_FALSE(GeraPedidoComplementar(db, 10, 1, QString::fromLatin1(OrigemWmsRetorno), novo));
    EXPECT_EQ(novo, QString());
    EXPECT_EQ(boxes.texts(),
              QStringList{u"Não foi possível finalizar a geração do pedido complementar!\n"
                          "O pedido 10 já tem o pedido complementar 11."_s});
}

// Two desks make the follow-up order of one source at once: the second waits for the first's
// commit on the source's row and then finds the order the first made.
TEST_F(PedidosComplementares, ASecondDeskWaitsAndFindsTheFirstsFollowUpOrder)
{
    pedido(1, 10, u"F"_s);
    item(1, 10, 1, 200, 6, 10);
    const auto complementar = [](db::Database &on) {
        SP_ERP_INSERE_PV_PEDIDO_COMPLEMENTAR(on, 1, 10, u"ANA SOUZA"_s,
                                             QString::fromLatin1(OrigemCentralFaturamento));
    };
    std::latch travado(2);
    std::atomic<bool> gravou{false};
    bool esperou = false;
    QString recusa;
    tarvo::testing::onTwoWorkstations(t, u"balcao"_s, [&](int estacao, db::Database &on) {
        if (estacao == 0) {
            db::Transaction tx(on);
            complementar(on);
            travado.arrive_and_wait();
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            gravou = true;
            tx.commit();
            return;
        }
        travado.arrive_and_wait();
        try {
            complementar(on);
        } catch (const Error &e) {
            recusa = e.message();
        }
        esperou = gravou.load();
    });
    EXPECT_TRUE(esperou);
    EXPECT_EQ(recusa, u"O pedido 10 já tem o pedido complementar 11."_s);
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM PV_PEDIDO WHERE COD_PED_ORIGEM = 10"_s).toInt(), 1);
}

// The complementary order of an origin is found by that origin only, and not once cancelled.
TEST_F(PedidosComplementares, AnOrdersComplementaryOrderIsFoundByItsOrigin)
{
    pedido(1, 10, u"F"_s);
    item(1, 10, 1, 200, 6, 10);
    const QString wms = QString::fromLatin1(OrigemWmsRetorno);
    const QString central = QString::fromLatin1(OrigemCentralFaturamento);
    EXPECT_EQ(PedidoComplementarDaOrigem(db, 1, 10, wms), std::nullopt);
    QString novo;
    ASSERT_TRUE(GeraPedidoComplementar(db, 10, 1, wms, novo));
    EXPECT_EQ(PedidoComplementarDaOrigem(db, 1, 10, wms), std::optional<int>(novo.toInt()));
    EXPECT_EQ(PedidoComplementarDaOrigem(db, 1, 10, central), std::nullopt);
    EXPECT_EQ(PedidoComplementarDaOrigem(db, 2, 10, wms), std::nullopt);
    db.exec(u"UPDATE PV_PEDIDO SET SITUACAO = 'C' WHERE COD_EMP = 1 AND COD_PED = ?"_s,
            {novo.toInt()});
    EXPECT_EQ(PedidoComplementarDaOrigem(db, 1, 10, wms), std::nullopt);
}

TEST_F(PedidosComplementares, NothingUnservedMakesNoOrder)
{
    pedido(1, 10, u"F"_s);
    item(1, 10, 1, 100, 10, 10);
    item(1, 10, 2, 200, 4, -1);
    QString novo = u"?"_s;
    EXPECT_TRUE(GeraPedidoComplementar(db, 10, 1, QString::fromLatin1(OrigemWmsRetorno), novo));
    EXPECT_EQ(novo, QString());
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM PV_PEDIDO"_s).toInt(), 1);
    EXPECT_EQ(ProximoNumeroPedidoVenda(db, 1), 11); // no number was spent
}

TEST_F(PedidosComplementares, TheConsignmentReturnOrderIsCreatedThenRewritten)
{
    db.exec(u"INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, HAB_VENDA) VALUES (1, 9, 'N')"_s);
    pedido(1, 20, u"F"_s);
    item(1, 20, 1, 100, 2, 2, -1, "N", 50);
    item(1, 20, 2, 200, 1, 1, -1, "S", 80);
    QString retorno, falha;
    int existente = -1;
    ASSERT_TRUE(
        GeraPedidoConsignacao(db, 20, 1, 9, retorno, QDate(2027, 1, 15), existente, falha))
        << falha.toStdString();
    EXPECT_EQ(retorno, u"21"_s);
    EXPECT_EQ(existente, 0);
    EXPECT_EQ(items(21), QStringList{u"1:100 2 50 100 N"_s});
    EXPECT_EQ(header(21, u"TIPO_MOVTO"_s).toInt(), 9);
    EXPECT_EQ(header(21, u"AUTORIZACAO"_s).toString(), u"SEMGERVDA"_s);
    EXPECT_EQ(db::toDate(header(21, u"DT_ENTREGA"_s)), QDate(2027, 1, 15));
    EXPECT_EQ(header(21, u"SITUACAO"_s).toString(), u"A"_s);

    // The consignment order changed and was saved again: the same return order follows it.
    db.exec(u"UPDATE PV_PED_ITEM SET QTD = 3 WHERE COD_EMP = 1 AND COD_PED = 20 AND ITEM = 1"_s);
    ASSERT_TRUE(
        GeraPedidoConsignacao(db, 20, 1, 9, retorno, QDate(2027, 2, 1), existente, falha))
        << falha.toStdString();
    EXPECT_EQ(retorno, u"21"_s);
    EXPECT_EQ(existente, 1);
    EXPECT_EQ(items(21), QStringList{u"1:100 3 50 150 N"_s});
    EXPECT_EQ(db::toDate(header(21, u"DT_ENTREGA"_s)), QDate(2027, 2, 1));
    EXPECT_EQ(header(21, u"USUARIO_ALTERACAO"_s).toString(), u"ANA SOUZA"_s);
    EXPECT_TRUE(boxes.empty());

    // Once the return order moved on, it is no longer rewritten.
    db.exec(u"UPDATE PV_PEDIDO SET SITUACAO = 'F' WHERE COD_EMP = 1 AND COD_PED = 21"_s);
    EXPECT_FALSE(
        GeraPedidoConsignacao(db, 20, 1, 9, retorno, QDate(2027, 2, 1), existente, falha));
    EXPECT_EQ(falha, u"Não foi possível finalizar a geração do pedido!\n"
                     "O pedido de retorno 21 não está mais aberto."_s);
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u'|').toStdString();
}

// The failure is reported, and the caller's transaction goes on with what it wrote before.
TEST_F(PedidosComplementares, AFailingConsignmentAnswersFalse)
{
    db::Transaction save(db);
    pedido(1, 20, u"F"_s);
    QString retorno = u"?"_s;
    int existente = -1;
    QString falha;
    EXPECT_FALSE(
        GeraPedidoConsignacao(db, 99, 1, 9, retorno, QDate(2027, 1, 15), existente, falha));
    EXPECT_EQ(retorno, QString());
    EXPECT_EQ(existente, -1);
    // Handed back for the caller to show once its transaction has closed.
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(falha, u"Não foi possível finalizar a geração do pedido!\nPedido 99 não encontrado."_s);
    save.commit();
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM PV_PEDIDO"_s).toInt(), 1);
}
