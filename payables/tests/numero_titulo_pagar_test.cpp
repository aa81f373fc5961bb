/*
 * Checks how the next title number is chosen: first against a growing set of titles in one
 * session, then with two workstations asking at once. A number is worked out from the titles
 * already stored, so it is taken only once a title carrying it is written, which the concurrent
 * test does in the same transaction.
 */
#include "payables/numero_titulo_pagar.h"

#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"
#include "framework/testing/test_database.h"
#include "framework/testing/two_workstations.h"
#include "payables/payables_schema.h"

#include <gtest/gtest.h>

#include <mutex>
#include <set>

using namespace tarvo;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

struct Numeracao {
    TestDatabase t{{app::registerAppSchema, payables::registerPayablesSchema}};
    db::Database &db = t.db();

    void titulo(int empresa, int forn, int numero, const char *tipo, const char *flag)
    {
        db.exec(u"INSERT INTO CP_TITULOS (COD_EMP, COD_FORN, TITULO, TIPO_TITULO, FLAG)"
                " VALUES (?, ?, ?, ?, ?)"_s,
                {empresa, forn, numero, QString::fromLatin1(tipo), QString::fromLatin1(flag)});
    }
    // Commits without writing a title, so asking again gives the same number as long as the titles
    // don't change.
    int proximo(const char *flag, int forn = 900, const char *tipo = "JR")
    {
        db::Transaction tx(db);
        const int n = payables::ProximoNumeroTituloPagar(db, QString::fromLatin1(flag), 1, forn,
                                                         QString::fromLatin1(tipo));
        tx.commit();
        return n;
    }
};

} // namespace

TEST(ProximoNumeroTituloPagar, PerFlagOverEveryCompanyOrderDiscountsAsideAndNoKeyTaken)
{
    Numeracao n;
    EXPECT_EQ(n.proximo("D"), 1);
    EXPECT_EQ(n.proximo("F"), 1);
    n.titulo(2, 5, 6, "NF", "D");  // another company's expense title counts
    n.titulo(1, 5, 90, "PV", "D"); // an order's discount does not
    n.titulo(1, 5, 30, "NF", "F"); // nor the supplier titles
    // The expense titles hold 6 and an order discount 90 that is left aside, hence 7; the supplier
    // titles end at 30, hence 31.
    EXPECT_EQ(n.proximo("D"), 7);
    EXPECT_EQ(n.proximo("F"), 31);
    // Account 900's "JR" 7 and 8 are supplier 900's titles: the key is taken, so 9.
    n.titulo(1, 900, 7, "JR", "F");
    n.titulo(1, 900, 8, "JR", "F");
    EXPECT_EQ(n.proximo("D"), 9);
    EXPECT_EQ(n.proximo("D", 900, "NF"), 7); // another type is free
    EXPECT_THROW(n.proximo("X"), Error);
}

TEST(ProximoNumeroTituloPagar, TwoWorkstationsNeverShareANumber)
{
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    Numeracao n;
    std::mutex m;
    std::set<int> numeros;
    int tomados = 0;
    tarvo::testing::onTwoWorkstations(n.t, u"numeração"_s, [&](int mesa, db::Database &db) {
        for (int i = 0; i < 5; ++i) {
            db::Transaction tx(db);
            // The two workstations use different suppliers, so a repeated number would not break
            // the table's key. The set below has to catch it.
            const int numero =
                payables::ProximoNumeroTituloPagar(db, u"F"_s, 1, 10 + mesa, u"NF"_s);
            db.exec(u"INSERT INTO CP_TITULOS (COD_EMP, COD_FORN, TITULO, TIPO_TITULO, FLAG)"
                    " VALUES (1, ?, ?, 'NF', 'F')"_s,
                    {10 + mesa, numero});
            tx.commit();
            // Both workstations run this callback, and the set and the counter are shared between
            // them.
            std::lock_guard lock(m);
            numeros.insert(numero);
            ++tomados;
        }
    });
    // Ten numbers taken shows that both loops finished; ten distinct ones shows that none was
    // repeated.
    EXPECT_EQ(tomados, 10);
    EXPECT_EQ(numeros.size(), 10u);
}
