#include "invoicing/numeracao_nf.h"

#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"
#include "framework/testing/test_database.h"
#include "invoicing/invoicing_schema.h"
#include "nfe/nfe_schema.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::invoicing;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

// The databases hold the NF-e schema too: once any test of the run has registered its
// voided-range routine, the allocator asks it for the next number.

// The next number of the branch's counter, NF or, in contingency, NF_SCAN; stored back where
// it came from.
TEST(NumeracaoNF, TheNextNumberComesFromTheBranchsCounter)
{
    const struct {
        const char *caso;
        const char *scan; // HAB_EMISSAO_SCAN
        bool usaContingencia;
        int numero;
        const char *gravado; // the column that keeps it
    } casos[] = {
        {"normal issue", "N", true, 8, "NF"},
        {"contingency, counted on NF_SCAN", "S", true, 41, "NF_SCAN"},
        {"contingency not asked for", "S", false, 8, "NF"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        TestDatabase t{{app::registerAppSchema, registerInvoicingSchema, nfe::registerNfeSchema}};
        db::Database &db = t.db();
        db.exec(u"INSERT INTO NF_CFG_P (COD_EMP, COD_DIV, NF, NF_SCAN, HAB_EMISSAO_SCAN, SERIE)"
                " VALUES (1, 1, 7, 40, ?, ' 2 ')"_s,
                {QString::fromLatin1(c.scan)});
        db::Transaction tx(db);
        const NumeroNFReservado r = ReservaNumeroNF(db, 1, 1, c.usaContingencia);
        EXPECT_EQ(r.numero, c.numero);
        EXPECT_EQ(r.serie, u"2"_s);
        EXPECT_EQ(r.configuracao.value(u"NF"_s).toInt(), 7);
        EXPECT_FALSE(NumeroNFCadastrado(db, r, u"2"_s));
        GravaNumeroNF(db, r);
        tx.commit();
        EXPECT_EQ(db.scalar(u"SELECT "_s + QString::fromLatin1(c.gravado) + u" FROM NF_CFG_P"_s)
                      .toInt(),
                  c.numero);
    }
}

TEST(NumeracaoNF, RefusesOutsideATransactionAndWithoutTheBranchsRow)
{
    TestDatabase t{{app::registerAppSchema, registerInvoicingSchema, nfe::registerNfeSchema}};
    db::Database &db = t.db();
    db.exec(u"INSERT INTO NF_CFG_P (COD_EMP, COD_DIV, NF) VALUES (1, 1, 3)"_s);
    EXPECT_THROW(ReservaNumeroNF(db, 1, 1), Error);
    db::Transaction tx(db);
    EXPECT_THROW(ReservaNumeroNF(db, 1, 2), Error);
    const NumeroNFReservado r = ReservaNumeroNF(db, 1, 1);
    db.exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, SERIE) VALUES"
            " (1, 1, 9, 4, '1')"_s);
    EXPECT_TRUE(NumeroNFCadastrado(db, r, u"1"_s));
    EXPECT_FALSE(NumeroNFCadastrado(db, r, u"2"_s));
}
