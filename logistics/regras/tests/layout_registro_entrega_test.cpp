// The delivery-registration layouts' copy and deletion.

#include "logistics/regras/layout_registro_entrega.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"
#include "framework/testing/test_database.h"
#include "logistics/logistics_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace tarvo;
using namespace tarvo::logistics;
using namespace Qt::StringLiterals;

namespace {

// Layout 7 of branch 2 with two procedures, layout 8 of branch 3 with one.
struct Fixture {
    // Declared before db, which refers to the database it owns.
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, sales::registerSalesSchema,
                                    registerLogisticsSchema}};
    db::Database &db = t.db();

    Fixture()
    {
        // Both tables are emptied first so that the two layouts below are the only ones. The
        // numbering test needs 8 to be the largest code, and the concurrent test counts exactly
        // two layouts besides its own.
        db.exec(u"DELETE FROM LG_LAYOUT_REG_ENTREGAS_ITENS"_s);
        db.exec(u"DELETE FROM LG_LAYOUT_REG_ENTREGAS"_s);
        db.exec(u"INSERT INTO LG_LAYOUT_REG_ENTREGAS (COD_EMP, COD_DIV, COD_LAYOUT, NOME_LAYOUT,"
                " TEMPLATE, DESCRICAO1, DESCRICAO2, DESCRICAO3) VALUES"
                " (1, 2, 7, 'LOJAS', ?, 'SIM', 'NÃO', NULL), (1, 3, 8, 'OUTRO', NULL, 'SIM', NULL,"
                " NULL)"_s,
                {QByteArray("<modelo/>")});
        db.exec(u"INSERT INTO LG_LAYOUT_REG_ENTREGAS_ITENS (COD_EMP, COD_DIV, COD_LAYOUT, CODIGO,"
                " DESCRICAO) VALUES (1, 2, 7, 1, 'A'), (1, 2, 7, 2, 'B'), (1, 3, 8, 1, 'C')"_s);
    }
    // Counts by layout code alone, without company or branch, which is enough while the seeded
    // layouts have different codes.
    int procedimentos(int layout)
    {
        return db
            .scalar(u"SELECT COUNT(*) FROM LG_LAYOUT_REG_ENTREGAS_ITENS"
                    " WHERE COD_LAYOUT = ?"_s,
                    {layout})
            .toInt();
    }
};

} // namespace

TEST(LayoutRegistroEntrega, ACopyKeepsTemplateAndTitlesAndIsNamedAfterItsSource)
{
    Fixture f;
    // The copy is made in memory from a layout read by company, branch and code. Nothing is stored
    // by this test.
    const LayoutRegistroEntrega copia =
        CopiaLayoutRegistroEntrega(LeLayoutRegistroEntrega(f.db, 1, 2, 7));
    // The name is built from the source's branch and code; the source's own name, LOJAS, is not
    // carried over.
    EXPECT_EQ(copia.nome, u"CÓPIA DE FILIAL 2 LAYOUT 7"_s);
    EXPECT_EQ(copia.modelo, QByteArray("<modelo/>"));
    EXPECT_EQ(copia.titulo1, u"SIM"_s);
    EXPECT_EQ(copia.titulo2, u"NÃO"_s);
    EXPECT_TRUE(copia.titulo3.isEmpty());
    // Code and branch return to 0 while the company is kept, so a copy needs a branch and a new
    // code before it can be saved as a layout.
    EXPECT_EQ(copia.codigo, 0);
    EXPECT_EQ(copia.divisao, 0);
    EXPECT_EQ(copia.company, 1);
}

TEST(LayoutRegistroEntrega, DeletingALayoutDeletesItsProceduresOnly)
{
    Fixture f;
    ExcluiLayoutRegistroEntrega(f.db, 1, 2, 7);
    EXPECT_EQ(f.procedimentos(7), 0);
    EXPECT_EQ(
        f.db.scalar(u"SELECT COUNT(*) FROM LG_LAYOUT_REG_ENTREGAS WHERE COD_LAYOUT = 7"_s).toInt(),
        0);
    // The other layout's single procedure must survive, which would fail if the deletion were not
    // limited to layout 7.
    EXPECT_EQ(f.procedimentos(8), 1);
    // The call opens no transaction that it leaves pending: the caller gets the connection back
    // outside one.
    EXPECT_FALSE(f.db.inTransaction());
}

TEST(LayoutRegistroEntrega, NewCodesAreTheTableLargestPlusOneAndRefusedOutsideATransaction)
{
    Fixture f;
    // Refused because a code read outside a transaction could be taken by another connection
    // before it is used.
    EXPECT_THROW(ProximoCodigoLayoutRegistro(f.db), Error);
    db::Transaction tx(f.db);
    // The largest stored code is 8, held by a layout of branch 3, so the next one is 9 whatever
    // the branch.
    EXPECT_EQ(ProximoCodigoLayoutRegistro(f.db), 9) << "every company's codes count";
}

TEST(LayoutRegistroEntrega, TwoConnectionsCreatingLayoutsNeverShareACode)
{
    if (!tarvo::testing::TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    Fixture f;
    constexpr int porEstacao = 15;
    const db::ConnectionSettings settings = f.t.settings();
    std::atomic<int> falhas{0};
    const auto estacao = [&](int primeiraFilial) {
        try {
            // Each thread opens its own connection, so the two really compete in the database
            // instead of sharing one session.
            auto db = db::Database::open(settings, u"concorrente"_s);
            for (int filial = primeiraFilial; filial < primeiraFilial + porEstacao; ++filial) {
                // One transaction covers both reading the code and inserting the row. If it ended
                // between the two, the other thread could read the same largest code.
                db::Transaction tx(*db);
                const int codigo = ProximoCodigoLayoutRegistro(*db);
                db->exec(u"INSERT INTO LG_LAYOUT_REG_ENTREGAS (COD_EMP, COD_DIV, COD_LAYOUT,"
                         " NOME_LAYOUT) VALUES (1, ?, ?, 'L')"_s,
                         {filial, codigo});
                tx.commit();
            }
        } catch (...) {
            // An exception leaving a thread function would end the whole process, so it is counted
            // here and checked after the joins. The thread that failed skips its remaining
            // branches.
            ++falhas;
        }
    };
    // The threads use branches 100 to 114 and 200 to 214, so their rows can clash over the layout
    // code but not over the branch.
    std::thread a(estacao, 100);
    std::thread b(estacao, 200);
    a.join();
    b.join();
    ASSERT_EQ(falhas.load(), 0);
    // The 2 seeded layouts plus 15 from each thread make 32 different codes; one shared code would
    // lower the count.
    EXPECT_EQ(
        f.db.scalar(u"SELECT COUNT(DISTINCT COD_LAYOUT) FROM LG_LAYOUT_REG_ENTREGAS"_s).toInt(),
        2 + 2 * porEstacao);
}
