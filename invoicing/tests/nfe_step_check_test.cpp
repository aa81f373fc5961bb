#include "invoicing/nfe_step_check.h"

#include "framework/testing/test_database.h"
#include "invoicing/tests/support/fiscal_fixture.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace Qt::StringLiterals;
using tarvo::invoicing::testing::FiscalFixture;
using tarvo::testing::TestDatabase;

TEST(ValidaEtapaNFe, TheInvoiceOfTheBranchSeriesAtEachStep)
{
    TestDatabase t{FiscalFixture::schemas()};
    db::Database &db = t.db();
    EXPECT_EQ(invoicing::RetornaSerieNFFilial(db, 1, 1), u"0"_s);
    db.exec(u"INSERT INTO NF_CFG_P (COD_EMP, COD_DIV, SERIE) VALUES (1, 1, '2')"_s);
    // The invoice is found through its operation.
    db.exec(u"INSERT INTO TCFO (COD_EMP, COD_CFO, COD_FISCAL, EST) VALUES (1, 1, '5102', 'S')"_s);
    EXPECT_EQ(invoicing::RetornaSerieNFFilial(db, 1, 1), u"2"_s);

    const struct {
        const char *name;
        const char *flag;
        const char *status; // nullptr: NULL
        const char *situacao;
        const char *protocolo;
        const char *serie;
        int etapa;
        bool esperado;
    } cases[] = {
        {"generated", "I", nullptr, "1", nullptr, "2", 0, true},
        {"generated, asked at sent", "I", nullptr, "1", nullptr, "2", 1, false},
        {"rejected back to pending", "I", nullptr, "0", nullptr, "2", 0, false},
        {"not released", "A", nullptr, "1", nullptr, "2", 0, false},
        {"not released, sent", "A", nullptr, "4", nullptr, "2", 1, false},
        {"not released, authorised", "A", "0", "5", "135240000000001", "2", 2, false},
        {"generated with a protocol", "I", nullptr, "1", "135240000000001", "2", 0, false},
        {"other series", "I", nullptr, "1", nullptr, "1", 0, false},
        {"sent", "I", "", "4", "", "2", 1, true},
        {"sent with a protocol", "I", nullptr, "4", "135240000000001", "2", 1, false},
        {"authorised", "I", "0", "5", "135240000000001", "2", 2, true},
        {"authorised without protocol", "I", "0", "5", nullptr, "2", 2, false},
        {"unknown step", "I", nullptr, "1", nullptr, "2", 3, false},
    };
    for (const auto &c : cases) {
        db.exec(u"DELETE FROM NF_LANC"_s);
        const auto texto = [](const char *v) {
            return v ? QVariant(QString::fromLatin1(v)) : QVariant();
        };
        db.exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, SERIE, FLAG, NFE_STATUS,"
                " NFE_SITUACAO, NFE_PROTOCOLO_NFE, CFOP) VALUES (1, 1, 1, 500, ?, ?, ?, ?, ?,"
                " '5102')"_s,
                {texto(c.serie), texto(c.flag), texto(c.status), texto(c.situacao),
                 texto(c.protocolo)});
        EXPECT_EQ(invoicing::ValidaEtapaNFe(db, 1, 1, 500, c.etapa), c.esperado) << c.name;
        EXPECT_FALSE(invoicing::ValidaEtapaNFe(db, 1, 1, 501, c.etapa)) << c.name;
    }
}

TEST(ValidaEtapaNFe, AnInvoiceWhoseOperationIsNotRegisteredIsNotFound)
{
    TestDatabase t{FiscalFixture::schemas()};
    t.db().exec(u"INSERT INTO NF_CFG_P (COD_EMP, COD_DIV, SERIE) VALUES (1, 1, '1')"_s);
    t.db().exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, SERIE, FLAG, NFE_SITUACAO,"
                " CFOP) VALUES (1, 1, 1, 500, '1', 'I', '1', '5102')"_s);
    EXPECT_FALSE(invoicing::ValidaEtapaNFe(t.db(), 1, 1, 500, 0));
    t.db().exec(
        u"INSERT INTO TCFO (COD_EMP, COD_CFO, COD_FISCAL, EST) VALUES (1, 1, '5102', 'S')"_s);
    EXPECT_TRUE(invoicing::ValidaEtapaNFe(t.db(), 1, 1, 500, 0));
}
