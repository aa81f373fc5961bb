#include "pedido_fixture.h"

#include "framework/core/errors.h"
#include "framework/db/transaction.h"
#include "framework/testing/two_workstations.h"
#include "sales/numeracao_pedido.h"
#include "sales/regras_pedido.h"

#include <algorithm>

using namespace tarvo;
using namespace tarvo::sales;
using namespace Qt::StringLiterals;
using tarvo::testing::onTwoWorkstations;
using tarvo::testing::TestDatabase;

namespace {

class NumeracaoPedido : public tarvo::sales::testing::PedidoTest {};

int pelaRotina(db::Database &on, int company)
{
    return SP_ERP_GETPROXNUMPEDVENDA(on, company).PPEDNUM;
}

} // namespace

TEST_F(NumeracaoPedido, EachCompanyCountsAboveItsOrdersAndEveryPathShares)
{
    pedido(1, 41, u"F"_s);
    pedido(2, 900, u"A"_s);
    EXPECT_EQ(GeraNumeroPedidoVenda(db, 1), 42);
    EXPECT_EQ(pelaRotina(db, 1), 43);
    EXPECT_EQ(ProximoNumeroPedidoVenda(db, 1), 44);
    EXPECT_EQ(pelaRotina(db, 2), 901);
    EXPECT_EQ(GeraNumeroPedidoVenda(db, 3), 1);
    EXPECT_TRUE(boxes.empty());
    EXPECT_THROW(pelaRotina(db, 0), Error);
}

TEST_F(NumeracaoPedido, ARolledBackSaveGivesItsNumberBack)
{
    {
        db::Transaction save(db);
        EXPECT_EQ(ProximoNumeroPedidoVenda(db, 1), 1);
    }
    EXPECT_EQ(ProximoNumeroPedidoVenda(db, 1), 1);
}

TEST_F(NumeracaoPedido, AFailedDrawShowsItsErrorAndAnswersZero)
{
    EXPECT_EQ(GeraNumeroPedidoVenda(db, 0), 0);
    EXPECT_EQ(boxes.texts(), QStringList{u"Erro ao Gerar Número do Pedido de Venda [MsgOriginal : "
                                         "Informe a empresa.]"_s});
    EXPECT_EQ(boxes.last().icon, MessageIcon::Error);

    // Inside a transaction the caller takes the text and shows it once that one has closed.
    boxes.clear();
    QString falha;
    {
        db::Transaction save(db);
        EXPECT_EQ(GeraNumeroPedidoVenda(db, 0, falha), 0);
    }
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(falha, u"Erro ao Gerar Número do Pedido de Venda [MsgOriginal : Informe a empresa.]"_s);
    EXPECT_EQ(GeraNumeroPedidoVenda(db, 1, falha), 1);
    EXPECT_EQ(falha, QString());
}

// Two workstations each draw numbers and write the order in the same transaction: the order key
// would refuse a number drawn twice, and none is.
TEST_F(NumeracaoPedido, TwoConnectionsNeverDrawTheSameNumber)
{
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    constexpr int perConnection = 40;
    onTwoWorkstations(t, u"estação"_s, [&](int, db::Database &on) {
        for (int i = 0; i < perConnection; ++i) {
            db::Transaction save(on);
            const int number = ProximoNumeroPedidoVenda(on, 1);
            on.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, SITUACAO) VALUES (1, ?, 'A')"_s,
                    {number});
            save.commit();
        }
    });
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM PV_PEDIDO WHERE COD_EMP = 1"_s).toInt(),
              2 * perConnection);
    EXPECT_EQ(db.scalar(u"SELECT MAX(COD_PED) FROM PV_PEDIDO WHERE COD_EMP = 1"_s).toInt(),
              2 * perConnection);
}
