#include "receivables/contadores_receber.h"

#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/transaction.h"
#include "framework/testing/test_database.h"
#include "framework/testing/two_workstations.h"
#include "logistics/logistics_schema.h"
#include "receivables/receivables_schema.h"

#include <QSet>

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>

using namespace tarvo;
using namespace tarvo::receivables;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// Company 1 has its parameters row with the counters where an earlier run left them; company 2
// has none yet.
struct Fixture {
    TestDatabase t{{app::registerAppSchema, receivables::registerReceivablesSchema,
                    logistics::registerLogisticsSchema}};
    db::Database &db = t.db();

    Fixture()
    {
        db.exec(u"INSERT INTO TPARAMETROS (COD_EMP, LOTE_CR, LOTE_LG, LOTE_COB, CHEQUE_ID_CR,"
                " COD_BAIXA_CB) VALUES (1, 40, 3, 70, 900, 15)"_s);
    }

    int contador(const QString &coluna, int company = 1)
    {
        return db.scalar(u"SELECT "_s + coluna + u" FROM TPARAMETROS WHERE COD_EMP = ?"_s,
                         {company})
            .toInt();
    }

    // Runs the batch routine with the company (when given) and the batch asked for (none: 0),
    // and returns its output.
    using Rotina = int (*)(db::Database &, std::optional<int>, int);
    static int loteCr(db::Database &db, std::optional<int> company, int)
    {
        return SP_ERP_ALTPARAMETROLOTECR(db, company).PLOTECR;
    }
    static int loteLg(db::Database &db, std::optional<int> company, int pedido)
    {
        return SP_ERP_CONSLOTE_LG(db, company, pedido).PLOTE_LG;
    }
    static int loteCob(db::Database &db, std::optional<int> company, int pedido)
    {
        return SP_ERP_CONSLOTE_COB(db, company, pedido).PLOTE_COB;
    }
    int lote(Rotina rotina, std::optional<int> company, int pedido = 0)
    {
        return rotina(db, company, pedido);
    }
};

TEST(ContadoresReceber, EachCounterIsItsOwnColumnOfTheCompanysRow)
{
    Fixture f;
    struct Case {
        ContadorReceber contador;
        const char16_t *coluna;
        int proximo;
    };
    const Case cases[] = {
        {ContadorReceber::LoteCr, u"LOTE_CR", 41},
        {ContadorReceber::LoteLg, u"LOTE_LG", 4},
        {ContadorReceber::LoteCob, u"LOTE_COB", 71},
        {ContadorReceber::CodBaixaCb, u"COD_BAIXA_CB", 16},
    };
    db::Transaction tx(f.db);
    for (const Case &c : cases) {
        const QString coluna = QString::fromUtf16(c.coluna);
        SCOPED_TRACE(coluna.toStdString());
        EXPECT_EQ(ProximoContadorReceber(f.db, 1, c.contador), c.proximo);
        EXPECT_EQ(f.contador(coluna), c.proximo);
        // A company without its parameters row starts at 1 and leaves company 1 alone.
        EXPECT_EQ(ProximoContadorReceber(f.db, 2, c.contador), 1);
        EXPECT_EQ(f.contador(coluna), c.proximo);
    }
    EXPECT_EQ(ObtemCodigoBaixa(f.db, 1), 17);
    EXPECT_THROW(ProximoContadorReceber(f.db, 0, ContadorReceber::LoteCr), Error);
}

TEST(ContadoresReceber, ACounterIsAdvancedOnlyInsideTheCallersTransaction)
{
    Fixture f;
    EXPECT_THROW(ObtemCodigoBaixa(f.db, 1), Error);
    {
        db::Transaction tx(f.db);
        EXPECT_EQ(ObtemCodigoBaixa(f.db, 1), 16);
    }
    // Rolled back with the settlement that drew it: the code is drawn again.
    db::Transaction tx(f.db);
    EXPECT_EQ(ObtemCodigoBaixa(f.db, 1), 16);
    tx.commit();
    EXPECT_EQ(f.contador(u"COD_BAIXA_CB"_s), 16);
}

TEST(ContadoresReceber, TheSettlementBatchRoutineTakesTheCompanyOrTheSignedInOne)
{
    Fixture f;
    EXPECT_EQ(f.lote(Fixture::loteCr, 1), 41);
    EXPECT_EQ(f.lote(Fixture::loteCr, 1), 42);
    db::TRyApplicationContextCompanyData company;
    company.companyCode = 1;
    db::TRyApplicationContext::SetCompanyData(company);
    EXPECT_EQ(f.lote(Fixture::loteCr, std::nullopt), 43);
    db::TRyApplicationContext::SetCompanyData({});
    EXPECT_EQ(f.contador(u"LOTE_CR"_s), 43);
    EXPECT_THROW(f.lote(Fixture::loteCr, std::nullopt), Error);
}

TEST(ContadoresReceber, AReceiptBatchAskedForKeepsItsNumberAndANewOneIsTheCompanysNext)
{
    Fixture f;
    // Load batches numbered before the counter was a parameter column reach 12.
    f.db.exec(u"INSERT INTO LG_RECEBIMENTO_PARCELAS (COD_EMP, COD_FIL, TITULO, TIPO, SERIE,"
              " PARCELA, ROMID, LOTE) VALUES (1, 1, 50, 'PD', '0', 1, 9, 12)"_s);
    f.db.exec(u"INSERT INTO LG_RECEBIMENTO_PAGTO (COD_EMP, LOTE, SEQ) VALUES (1, 11, 1),"
              " (2, 80, 1)"_s);
    struct Case {
        const char *name;
        Fixture::Rotina rotina;
        int pedido;
        int lote;
    };
    const Case cases[] = {
        {"load batch asked for", Fixture::loteLg, 5, 5},
        {"new load batch above the highest written", Fixture::loteLg, 0, 13},
        {"next load batch", Fixture::loteLg, 0, 14},
        {"route batch asked for", Fixture::loteCob, 5, 5},
        {"new route batch", Fixture::loteCob, 0, 71},
        {"next route batch", Fixture::loteCob, -1, 72},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(f.lote(c.rotina, 1, c.pedido), c.lote);
    }
    EXPECT_EQ(f.contador(u"LOTE_LG"_s), 14);
    EXPECT_EQ(f.contador(u"LOTE_COB"_s), 72);
    // Company 2's batches are its own.
    EXPECT_EQ(f.lote(Fixture::loteLg, 2, 0), 81);
    EXPECT_EQ(f.lote(Fixture::loteCob, 2, 0), 1);
}

// Two workstations settling at once draw settlement codes: no code twice, none lost.
TEST(ContadoresReceber, TwoWorkstationsDrawingSettlementCodesNeverShareOne)
{
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    Fixture f;
    constexpr int perWorkstation = 30;
    std::mutex guard;
    QList<int> codes;
    tarvo::testing::onTwoWorkstations(f.t, u"baixa"_s, [&](int, db::Database &db) {
        for (int i = 0; i < perWorkstation; ++i) {
            db::Transaction tx(db);
            const int code = ObtemCodigoBaixa(db, 1);
            tx.commit();
            const std::lock_guard<std::mutex> lock(guard);
            codes << code;
        }
    });
    ASSERT_EQ(codes.size(), 2 * perWorkstation);
    EXPECT_EQ(QSet<int>(codes.begin(), codes.end()).size(), 2 * perWorkstation);
    EXPECT_EQ(*std::min_element(codes.begin(), codes.end()), 16);
    EXPECT_EQ(f.contador(u"COD_BAIXA_CB"_s), 15 + 2 * perWorkstation);
}

} // namespace
