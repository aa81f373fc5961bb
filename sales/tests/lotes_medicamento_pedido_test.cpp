#include "sales/lotes_medicamento_pedido.h"

#include "framework/db/transaction.h"
#include "pedido_fixture.h"

#include <map>

using namespace tarvo;
using namespace tarvo::sales;
using tarvo::sales::testing::PedidoTest;
using namespace Qt::StringLiterals;

namespace {

ItemPedido itemPmc(int item, double percPmc, double vrUnit = 10, const char *cancelado = "N")
{
    ItemPedido i;
    i.ITEM = item;
    i.COD_PROD = 500 + item;
    i.PERC_PMC = percPmc;
    i.VR_UNIT = vrUnit;
    i.CANCELADO = QString::fromLatin1(cancelado);
    return i;
}

// Order 900 of company 1: item 1 with batches L1 and L2, item 2 with L3; company 2's order 900
// has a batch of its item 2.
class LotesMedicamentoPedido : public PedidoTest {
protected:
    LotesMedicamentoPedido()
    {
        lote(1, 1, 1, u"L1"_s);
        lote(1, 1, 2, u"L2"_s);
        lote(1, 2, 1, u"L3"_s);
        lote(2, 2, 1, u"L9"_s);
    }
    void lote(int company, int item, int seq, const QString &code)
    {
        db.exec(u"INSERT INTO PV_PED_ITEM_LOTE_MED (COD_EMP, COD_PED, ITEM, SEQ, LOTE, QTD)"
                " VALUES (?, 900, ?, ?, ?, 1)"_s,
                {company, item, seq, code});
    }
    QStringList lotes()
    {
        QStringList codes;
        QSqlQuery q = db.exec(u"SELECT LOTE FROM PV_PED_ITEM_LOTE_MED ORDER BY LOTE"_s);
        while (q.next())
            codes << q.value(0).toString();
        return codes;
    }
};

TEST(LotesMedicamento, BatchPmcIsTheUnitPriceRaisedByThePercentage)
{
    struct Case {
        double vrUnit, percPmc, vrPmc;
    };
    for (const Case &c :
         {Case{10, 35, 13.5}, Case{12.34, 10, 13.57}, Case{10, 0, 10}, Case{0.05, 50, 0.08}}) {
        SCOPED_TRACE(c.vrUnit);
        EXPECT_DOUBLE_EQ(CalculaPMCLote(c.vrUnit, c.percPmc), c.vrPmc);
    }
}

TEST(LotesMedicamento, NewBatchNeedsPmcAndAUnitPrice)
{
    struct Case {
        double percPmc, vrUnit;
        QString mensagem;
    };
    for (const Case &c : {
             Case{0, 10,
                  u"Permitido adicionar lote apenas se o produto possuir\n"
                  "percentual de preço máximo ao consumidor(PMC)!"_s},
             Case{35, 0,
                  u"Só é possível adicionar um lote, caso exista Valor Unitário\n"
                  "para o produto!"_s},
             Case{35, 10, QString()},
         }) {
        SCOPED_TRACE(c.mensagem.toStdString());
        EXPECT_EQ(VerificaNovoLote(itemPmc(1, c.percPmc, c.vrUnit)), c.mensagem);
    }
}

TEST_F(LotesMedicamentoPedido, NewBatchFollowsThePostedOnes)
{
    const NovoLoteMedicamento n = NovoLoteItem(itemPmc(2, 35), 900, 2);
    EXPECT_EQ(n.COD_EMP, 1);
    EXPECT_EQ(n.COD_PED, 900);
    EXPECT_EQ(n.ITEM, 2);
    EXPECT_EQ(n.COD_PROD, 502);
    EXPECT_EQ(n.SEQ, 3);
    EXPECT_DOUBLE_EQ(n.VR_PMC, 13.5);
}

TEST_F(LotesMedicamentoPedido, AnItemWithPmcNeedsABatch)
{
    struct Case {
        ItemPedido item;
        int lotes;
        bool ok;
    };
    for (const Case &c : {Case{itemPmc(1, 35), 0, false}, Case{itemPmc(1, 35), 1, true},
                          Case{itemPmc(1, 0), 0, true}, Case{itemPmc(1, 35, 10, "S"), 0, true}}) {
        boxes.clear();
        EXPECT_EQ(ValidaLotesItem(c.item, c.lotes), c.ok);
        EXPECT_EQ(boxes.texts(),
                  c.ok ? QStringList() : QStringList{u"Informe ao menos um lote!"_s});
    }
}

TEST_F(LotesMedicamentoPedido, AnOrderWithAnItemWithPmcAndNoBatchIsRefused)
{
    const std::map<int, int> lotes{{1, 2}, {2, 0}, {3, 0}};
    const auto contagem = [&lotes](int item) { return lotes.at(item); };
    const QList<ItemPedido> semLote{itemPmc(1, 35), itemPmc(2, 35), itemPmc(3, 0)};
    EXPECT_FALSE(ValidaLotesPedido(semLote, contagem));
    EXPECT_EQ(boxes.texts(),
              QStringList{u"Existe um ou mais itens do pedido que possuem PMC, porém\n"
                          "sem apontamento de lote de medicamento. Operação "
                          "Cancelada!"_s});
    boxes.clear();
    const QList<ItemPedido> completo{itemPmc(1, 35), itemPmc(2, 35, 10, "S"), itemPmc(3, 0)};
    EXPECT_TRUE(ValidaLotesPedido(completo, contagem));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(LotesMedicamentoPedido, CancelledItemBatchesLeaveOnlyWithTheSave)
{
    {
        // The order closed without saving: the save's transaction never commits.
        db::Transaction gravacao(db);
        ExcluiLotesItem(db, 1, 900, 1);
        EXPECT_EQ(lotes(), (QStringList{u"L3"_s, u"L9"_s}));
    }
    EXPECT_EQ(lotes(), (QStringList{u"L1"_s, u"L2"_s, u"L3"_s, u"L9"_s}));

    db::Transaction gravacao(db);
    ExcluiLotesItem(db, 1, 900, 2);
    gravacao.commit();
    EXPECT_EQ(lotes(), (QStringList{u"L1"_s, u"L2"_s, u"L9"_s}));
}

} // namespace
