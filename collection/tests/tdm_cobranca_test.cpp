#include "collection/tdm_cobranca.h"

#include "collection/collection_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/routines.h"
#include "framework/testing/test_database.h"
#include "receivables/receivables_schema.h"

#include <QObject>

#include <gtest/gtest.h>

#include <memory>

using namespace tarvo;
using namespace tarvo::collection;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// Wallet 17 of bank 001 charges 2,50 on boletos up to 500,00; company 2 has a wallet of the
// same codes without costs.
struct Fixture {
    TestDatabase t{{app::registerAppSchema, receivables::registerReceivablesSchema,
                    registerCollectionSchema}};
    TdmCobranca dm{t.db()};

    Fixture()
    {
        t.db().exec(u"INSERT INTO CB_CARCOB (COD_EMP, COD_BAN, COD_CAR, DESCRICAO,"
                    " VLR_MINCUSEMI, VLR_CUSEMIBOL) VALUES (1, '001', '17', 'SIMPLES', 500, 2.5),"
                    " (1, '001', '18', 'DESCONTO', NULL, NULL),"
                    " (2, '001', '17', 'OUTRA', NULL, NULL)"_s);
    }
};

TEST(TdmCobranca, TheWalletQueryIsPositionedOnOneWalletWithItsBoletoCosts)
{
    Fixture f;
    struct Case {
        const char *name;
        int company;
        const char16_t *bank;
        const char16_t *wallet;
        bool found;
        QVariant minimo;
        QVariant custo;
    };
    const Case cases[] = {
        {"wallet with costs", 1, u"001", u"17", true, 500.0, 2.5},
        {"wallet without costs", 1, u"001", u"18", true, QVariant(), QVariant()},
        {"another company's wallet of the same codes", 2, u"001", u"17", true, QVariant(),
         QVariant()},
        {"no such wallet", 1, u"237", u"17", false, QVariant(), QVariant()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PosicionaCarteira(f.dm, c.company, QString::fromUtf16(c.bank),
                                    QString::fromUtf16(c.wallet)),
                  c.found);
        if (!c.found)
            continue;
        EXPECT_EQ(f.dm.qry_CarCob.RecordCount(), 1);
        const QVariant minimo = f.dm.qry_CarCob.FieldByName(u"VLR_MINCUSEMI"_s).Value();
        const QVariant custo = f.dm.qry_CarCob.FieldByName(u"VLR_CUSEMIBOL"_s).Value();
        EXPECT_EQ(minimo.isNull(), c.minimo.isNull());
        EXPECT_EQ(custo.isNull(), c.custo.isNull());
        EXPECT_DOUBLE_EQ(minimo.toDouble(), c.minimo.toDouble());
        EXPECT_DOUBLE_EQ(custo.toDouble(), c.custo.toDouble());
    }
}

TEST(TdmCobranca, TheRouteBatchProcedureGivesTheCompanysNextBatch)
{
    Fixture f;
    f.t.db().exec(u"INSERT INTO TPARAMETROS (COD_EMP, LOTE_COB) VALUES (1, 8)"_s);
    const auto lote = [&f](int pedido) {
        std::unique_ptr<db::StoredProc> sp = f.dm.prc_ObtemLoteCob();
        sp->setParam(u"@PCOD_EMP"_s, 1);
        sp->setParam(u"@PLOTE"_s, pedido);
        sp->ExecProc();
        return sp->param(u"@PLOTE_COB"_s).toInt();
    };
    EXPECT_EQ(lote(0), 9);
    EXPECT_EQ(lote(4), 4);
    EXPECT_EQ(lote(0), 10);
}

TEST(TdmCobranca, TheProgramsModuleLivesWithItsOwner)
{
    Fixture f;
    EXPECT_EQ(dmCobranca(), nullptr);
    {
        auto owner = std::make_unique<QObject>();
        TdmCobranca &made = CriaDmCobranca(f.t.db(), *owner);
        EXPECT_EQ(dmCobranca(), &made);
        EXPECT_EQ(&made.Connection(), &f.t.db());
    }
    EXPECT_EQ(dmCobranca(), nullptr);
}

} // namespace
