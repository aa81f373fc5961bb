#include "sales/lote_validade_pedido.h"

#include "framework/db/row_set.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "sales/tests/dialogos_pedido_fixture.h"
#include "stock/lot_routines.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

using namespace tarvo;
using namespace tarvo::sales;
using namespace Qt::StringLiterals;

namespace {

// Item 1 of order 100: 10 units of product 5. Batches of product 5 in branch 1: "L-10" with 10,
// "L-04" with 4, "L-00" with nothing, "O'BRIEN" with 10; "L-10" also in branch 2 with 50 and a
// batch of product 6 with the code "P6".
class LoteValidadeTest : public tarvo::sales::testing::DialogosPedidoTest {
protected:
    LoteValidadeTest()
    {
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO) "
                "VALUES (1, 5, 'LEITE'), (1, 6, 'CAFE')"_s);
        item(1, 100, 1, 5, 10, 10);
        lote(501, 5, u"L-10"_s, 10);
        lote(502, 5, u"L-04"_s, 4);
        lote(503, 5, u"L-00"_s, 0);
        lote(504, 5, u"O'BRIEN"_s, 10);
        lote(505, 5, u"L-10"_s, 50, 2);
        lote(506, 6, u"P6"_s, 50);
        abreItens();
    }
    LoteValidadeItem links{db, dm->tbPed_item, dm->tbItemLoteValidade, 1, 1};
    db::Dataset &lotes = dm->tbItemLoteValidade;

    QList<std::pair<int, double>> vinculos()
    {
        QList<std::pair<int, double>> v;
        for (lotes.First(); !lotes.Eof(); lotes.Next())
            v.append({lotes.FieldByName(u"NUM_LOTE"_s).AsInteger(),
                      lotes.FieldByName(u"QTD_UTILIZ_LOTE"_s).AsFloat()});
        return v;
    }
};

TEST_F(LoteValidadeTest, BatchCoveringTheItemTakesTheRemainder)
{
    ASSERT_TRUE(links.AdicionaLote(u" L-10 "_s));
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(vinculos(), (QList<std::pair<int, double>>{{501, 10.0}}));
    lotes.First();
    for (const char *key : {"COD_EMP", "COD_PED", "ITEM", "COD_PROD"})
        EXPECT_EQ(lotes.FieldByName(QString::fromUtf8(key)).AsInteger(),
                  dm->tbPed_item.FieldByName(QString::fromUtf8(key)).AsString().toInt())
            << key;
    // A manual link, stamped with the server's time.
    EXPECT_EQ(lotes.FieldByName(u"TIPO_INCLUSAO"_s).AsString(), u"M"_s);
    EXPECT_FALSE(lotes.FieldByName(u"DT_BAIXA"_s).IsNull());
}

TEST_F(LoteValidadeTest, BatchWithHalfTheRemainderIsLinkedForItsBalance)
{
    // 8 of the 10 still lack a batch; "L-04" holds half of them.
    links.VinculaLote(501, 2);
    ASSERT_TRUE(links.AdicionaLote(u"L-04"_s));
    EXPECT_EQ(boxes.texts(),
              QStringList{u"Saldo disponível no lote é menor que a quantidade restante a ser "
                          "vinculado no produto do pedido de venda!\nVínculo será criado, porém "
                          "faltará ainda vincular a quantidade restante.\nQuantidade restante: "
                          "4,000"_s});
    EXPECT_EQ(boxes.last().icon, MessageIcon::Information);
    EXPECT_EQ(vinculos(), (QList<std::pair<int, double>>{{501, 2.0}, {502, 4.0}}));
    EXPECT_DOUBLE_EQ(links.QuantidadeRestanteLotes(), 4);
}

struct RefusalCase {
    const char *code;
    const char *message;
};

TEST_F(LoteValidadeTest, RefusedBatchesLinkNothing)
{
    links.VinculaLote(502, 4);
    const RefusalCase cases[] = {
        {"  ", "Informe o código do lote!"},
        {"L-99", "Lote não encontrado para este produto!"},
        {"P6", "Lote não encontrado para este produto!"}, // another product's
        {"L-04", "Lote já vinculado ao produto!\nCaso necessário, altere a quantidade no grid ao "
                 "lado."},
        {"L-00", "Lote não possui saldo disponível para vincular no pedido!"},
        {"O'BRIE' OR '1'='1", "Lote não encontrado para este produto!"},
    };
    for (const RefusalCase &c : cases) {
        SCOPED_TRACE(c.code);
        boxes.clear();
        EXPECT_FALSE(links.AdicionaLote(QString::fromUtf8(c.code)));
        EXPECT_EQ(boxes.texts(), QStringList{QString::fromUtf8(c.message)});
    }
    EXPECT_EQ(vinculos().size(), 1);
}

TEST_F(LoteValidadeTest, CodeWithAQuoteIsFoundByValue)
{
    ASSERT_TRUE(links.AdicionaLote(u"O'BRIEN"_s));
    EXPECT_EQ(vinculos(), (QList<std::pair<int, double>>{{504, 10.0}}));
}

TEST_F(LoteValidadeTest, AddingStopsOnceTheItemIsCovered)
{
    links.VinculaLote(501, 10);
    EXPECT_FALSE(links.AdicionaLote(u"L-04"_s));
    EXPECT_EQ(boxes.texts(),
              QStringList{u"Quantidade informada no(s) lote(s) atingiu a quantidade do pedido!\n"
                          "Impossível continuar!"_s});
}

TEST_F(LoteValidadeTest, ClosingChecksTheLinkedSum)
{
    EXPECT_TRUE(links.ValidaQuantidadeLotes(true, u"ANA"_s)); // no links
    links.VinculaLote(501, 10);
    EXPECT_TRUE(links.ValidaQuantidadeLotes(true, u"ANA"_s)); // exactly the item
    EXPECT_TRUE(boxes.empty());

    links.VinculaLote(502, 0.5);
    EXPECT_FALSE(links.ValidaQuantidadeLotes(true, u"ANA"_s));
    EXPECT_EQ(boxes.texts(),
              QStringList{u"Quantidade informada no(s) lote(s) ultrapassa a quantidade do "
                          "pedido!\nImpossível continuar!"_s});
    EXPECT_EQ(boxes.last().icon, MessageIcon::Error);

    lotes.First();
    lotes.Delete();
    boxes.clear();
    boxes.answerNo().answerYes();
    const QString question = u"ANA, quantidade informada no(s) lote(s) é menor que a quantidade "
                             "do pedido!\nDeseja continuar?"_s;
    EXPECT_FALSE(links.ValidaQuantidadeLotes(true, u"ANA"_s));
    EXPECT_TRUE(links.ValidaQuantidadeLotes(true, u"ANA"_s));
    EXPECT_EQ(boxes.texts(), (QStringList{question, question}));
    EXPECT_EQ(boxes.last().defaultButton, MessageButton::No);
}

TEST_F(LoteValidadeTest, RemovingAsksFirst)
{
    links.VinculaLote(501, 3);
    boxes.answerNo().answerYes();
    EXPECT_FALSE(links.RemoveLote(u"ANA SOUZA"_s));
    EXPECT_EQ(vinculos().size(), 1);
    EXPECT_TRUE(links.RemoveLote(u"ANA SOUZA"_s));
    EXPECT_TRUE(lotes.IsEmpty());
    EXPECT_EQ(boxes.last().text, u"ANA SOUZA, deseja realmente remover o vínculo com o Lote?"_s);
    EXPECT_FALSE(links.RemoveLote(u"ANA SOUZA"_s)); // nothing left: no question
}

} // namespace

// The order's highest link number, asked for each item as the order is saved, is read from the
// links' index by order and item, not by walking every link of the order.
TEST_F(LoteValidadeTest, TheOrdersHighestLinkIsReadFromItsIndex)
{
    db.exec(u"INSERT INTO PV_PED_ITEM_LOTVAL (COD_EMP, COD_PED, COD_PROD, ITEM, NUM_LOTE, "
            "QTD_UTILIZ_LOTE) VALUES (1, 100, 6, 3, 506, 1), (1, 100, 5, 7, 501, 1), "
            "(1, 100, 5, 2, 502, 1), (1, 101, 5, 9, 501, 1)"_s);
    const db::RowSet r = stock::SP_ERP_CONS_MAX_ITEM_PV_PED_ITEM_LOTVAL(db, 1, 100).rows;
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.value(0, u"ITEM"_s).toInt(), 7);
    if (tarvo::testing::TestDatabase::onPostgres())
        return; // the plan of a tiny table on PostgreSQL is a plain scan
    QSqlQuery q = db.exec(u"EXPLAIN QUERY PLAN SELECT MAX(ITEM) AS ITEM FROM PV_PED_ITEM_LOTVAL "
                          "WHERE COD_EMP = ? AND COD_PED = ?"_s,
                          {1, 100});
    QString plan;
    while (q.next())
        plan += q.value(3).toString() + u'\n';
    EXPECT_TRUE(plan.contains(u"PV_PED_ITEM_LOTVAL_ITEM"_s)) << plan.toStdString();
}
