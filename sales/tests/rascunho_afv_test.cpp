// Executing a handheld draft: all or nothing, never ending a caller's transaction, refused
// while another desk holds the order, executed once when two desks try at the same time.

#include "sales/rascunho_afv.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"
#include "framework/testing/test_database.h"
#include "framework/testing/two_workstations.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <atomic>

namespace tarvo::sales {
namespace {

using namespace Qt::StringLiterals;
using tarvo::testing::onTwoWorkstations;
using tarvo::testing::TestDatabase;

// Company 1: order 50 an open draft, 51 an open ordinary order, 52 a finalised draft; company
// 2's order 50 is an ordinary one.
class RascunhoAfvTest : public ::testing::Test {
protected:
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    stock::registerStockSchema, sales::registerSalesSchema}};
    db::Database &db = t.db();

    RascunhoAfvTest()
    {
        db.exec(u"INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, APELIDO, TIPO, ATIVO) VALUES"
                " (1, 1, 'VENDA', 'S', 'S'), (1, 9, 'PED RASCUNHO AFV', 'S', 'S'),"
                " (2, 9, 'VENDA', 'S', 'S')"_s);
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, SITUACAO, STATUS_PED,"
                " TIPO_MOVTO) VALUES (1, 50, 1, 7, 'A', 'D', 9), (1, 51, 1, 7, 'A', 'D', 1),"
                " (1, 52, 1, 7, 'F', 'D', 9), (2, 50, 1, 7, 'A', 'D', 9)"_s);
    }
    QString situacao(int empresa, int pedido)
    {
        return db.scalar(u"SELECT SITUACAO FROM PV_PEDIDO WHERE COD_EMP = ? AND COD_PED = ?"_s,
                         {empresa, pedido})
            .toString()
            .trimmed();
    }
    QString usuario(int pedido)
    {
        return db.scalar(u"SELECT USUARIO_ALTERACAO FROM PV_PEDIDO WHERE COD_EMP = 1 AND"
                         " COD_PED = ?"_s,
                         {pedido})
            .toString();
    }
};

TEST_F(RascunhoAfvTest, OnlyAnOpenDraftOfTheCompanyIsExecuted)
{
    ExecutaRascunhoAfv(db, 1, 50, 4, u"ANA SOUZA"_s);
    EXPECT_EQ(situacao(1, 50), u"F"_s);
    EXPECT_EQ(usuario(50), u"ANA SOUZA"_s);
    EXPECT_EQ(situacao(2, 50), u"A"_s);
    const struct {
        int empresa;
        int pedido;
        QString erro;
    } recusas[] = {
        {1, 50, u"Pedido 50 não é um Rascunho AFV em aberto."_s}, // executed once only
        {1, 51, u"Pedido 51 não é um Rascunho AFV em aberto."_s}, // not a draft
        {1, 52, u"Pedido 52 não é um Rascunho AFV em aberto."_s}, // finalised
        {2, 50, u"Pedido 50 não é um Rascunho AFV em aberto."_s}, // another company's type
    };
    for (const auto &r : recusas) {
        try {
            ExecutaRascunhoAfv(db, r.empresa, r.pedido, 4, u"ANA SOUZA"_s);
            ADD_FAILURE() << r.pedido;
        } catch (const Error &e) {
            EXPECT_EQ(e.message(), r.erro);
        }
    }
    EXPECT_EQ(situacao(1, 51), u"A"_s);
    EXPECT_EQ(situacao(2, 50), u"A"_s);
    EXPECT_FALSE(db.inTransaction());
}

TEST_F(RascunhoAfvTest, AnOrderHeldElsewhereIsRefusedAndNothingChanges)
{
    for (const char *trava : {"B", "H"}) {
        db.exec(u"UPDATE PV_PEDIDO SET STATUS_PED = ?, USUARIO_ALTERACAO = NULL WHERE COD_EMP = 1"
                " AND COD_PED = 50"_s,
                {QString::fromLatin1(trava)});
        EXPECT_THROW(ExecutaRascunhoAfv(db, 1, 50, 4, u"ANA SOUZA"_s), Error) << trava;
        EXPECT_EQ(situacao(1, 50), u"A"_s) << trava;
        // The routine's write went back with the refusal.
        EXPECT_EQ(usuario(50), QString()) << trava;
    }
}

TEST_F(RascunhoAfvTest, NestedItKeepsTheCallersTransactionOpen)
{
    db::Transaction tx(db);
    db.exec(u"UPDATE PV_PEDIDO SET VR_PEDIDO = 10 WHERE COD_EMP = 1 AND COD_PED = 51"_s);
    EXPECT_THROW(ExecutaRascunhoAfv(db, 1, 51, 4, u"ANA"_s), Error);
    // The caller goes on after the refusal: its transaction is still open and usable.
    ASSERT_TRUE(db.inTransaction());
    ExecutaRascunhoAfv(db, 1, 50, 4, u"ANA"_s);
    ASSERT_TRUE(db.inTransaction());
    tx.rollback();
    EXPECT_EQ(situacao(1, 50), u"A"_s);
    EXPECT_TRUE(db.scalar(u"SELECT VR_PEDIDO FROM PV_PEDIDO WHERE COD_EMP = 1 AND COD_PED = 51"_s)
                    .isNull());
}

TEST_F(RascunhoAfvTest, AFailureAfterTheRoutineUndoesItsWork)
{
    // The routine writes, then fails; or it writes and leaves the order no longer open.
    const struct {
        const char *caso;
        bool falha;
    } casos[] = {{"the routine fails", true}, {"the situation moved", false}};
    for (const auto &c : casos) {
        const bool falha = c.falha;
        const auto processa = [falha](db::Database &conn, int, int, int, const QString &) {
            conn.exec(u"UPDATE PV_PEDIDO SET USUARIO_ALTERACAO = 'X', SITUACAO = ? WHERE"
                      " COD_EMP = 1 AND COD_PED = 50"_s,
                      {falha ? u"A"_s : u"C"_s});
            if (falha)
                throw Error(u"falha no servidor"_s);
        };
        EXPECT_THROW(ExecutaRascunhoAfv(db, 1, 50, 4, u"ANA"_s, processa), Error) << c.caso;
        EXPECT_EQ(situacao(1, 50), u"A"_s) << c.caso;
        EXPECT_EQ(usuario(50), QString()) << c.caso;
        EXPECT_FALSE(db.inTransaction()) << c.caso;
    }
}

TEST_F(RascunhoAfvTest, TwoDesksExecutingOneDraftFinaliseItOnce)
{
    std::atomic<int> executados{0}, recusados{0};
    onTwoWorkstations(t, u"rascunho"_s, [&](int estacao, db::Database &conn) {
        try {
            ExecutaRascunhoAfv(conn, 1, 50, estacao + 1, u"ESTACAO %1"_s.arg(estacao + 1));
            ++executados;
        } catch (const std::exception &) {
            // Refused, or (SQLite) the other desk's write lock.
            ++recusados;
        }
    });
    EXPECT_EQ(executados.load(), 1);
    EXPECT_EQ(recusados.load(), 1);
    EXPECT_EQ(situacao(1, 50), u"F"_s);
}

} // namespace
} // namespace tarvo::sales
