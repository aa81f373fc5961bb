#include "invoicing/tributos_pedido.h"

#include "framework/app/app_schema.h"
#include "framework/testing/test_database.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// The movement-type and customer columns the fiscal treatment reads.
const char kTables[] = R"(
CREATE TABLE VD_TIPOMOVTO (
  COD_EMP INTEGER NOT NULL, COD_TIPO_OP INTEGER NOT NULL, TIPO_FISC INTEGER,
  COD_TRAT_FISC_EST INTEGER, COD_TRAT_FISC_FORA INTEGER, PRIMARY KEY (COD_EMP, COD_TIPO_OP)
);
CREATE TABLE VD_TIPOMOVTOXNF (
  COD_EMP INTEGER NOT NULL, COD_TIPOMOVTO INTEGER NOT NULL, COD_DIV INTEGER NOT NULL,
  COD_TRAT_EST_PF INTEGER, COD_TRAT_EST_PJ INTEGER, COD_TRAT_EST_SNEPP INTEGER,
  COD_TRAT_EST_ISENTO INTEGER, COD_TRAT_FORA_PF INTEGER, COD_TRAT_FORA_PJ INTEGER,
  COD_TRAT_FORA_SNEPP INTEGER, COD_TRAT_FORA_ISENTO INTEGER,
  PRIMARY KEY (COD_EMP, COD_TIPOMOVTO, COD_DIV)
);
CREATE TABLE TCLIENTES (
  COD_EMP INTEGER NOT NULL, COD_CLI INTEGER NOT NULL, UF VARCHAR(2), PESSOA_FJ CHAR(1),
  EPP_ME CHAR(1), IE VARCHAR(18), PRIMARY KEY (COD_EMP, COD_CLI)
);
)";

struct Case {
    const char *name;
    int movementType;
    int customer;
    const char *uf; // as the caller passes it
    int expected;   // 0: refused with a message
};

class TratamentoFiscalVenda : public ::testing::TestWithParam<Case> {};

TEST_P(TratamentoFiscalVenda, ByStateAndCustomerKind)
{
    const Case &c = GetParam();
    TestDatabase t{{app::registerAppSchema}, QString::fromLatin1(kTables)};
    db::Database &db = t.db();
    db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, UF) VALUES (1, 2, 'SP'), (1, 3, NULL)"_s);
    // 10 basic; 11 advanced with a row for branch 2; 12 basic without the out-of-state one.
    db.exec(u"INSERT INTO VD_TIPOMOVTO VALUES (1, 10, 0, 5102, 6102), (1, 11, 1, 1, 1),"
            " (1, 12, NULL, 5405, NULL)"_s);
    db.exec(u"INSERT INTO VD_TIPOMOVTOXNF VALUES (1, 11, 2, 51, 52, 53, 54, 61, 62, 63, 64)"_s);
    // 1 person, 2 company, 3 small company, 4 company without registration, 5 no state.
    db.exec(u"INSERT INTO TCLIENTES VALUES (1, 1, 'SP', 'F', 'N', NULL),"
            " (1, 2, 'RJ', 'J', 'N', '123'), (1, 3, 'SP', 'J', 'S', '123'),"
            " (1, 4, 'SP', 'J', 'N', 'ISENTO'), (1, 5, NULL, 'J', 'N', '1')"_s);
    QString mensagem;
    const int branch = QString::fromLatin1(c.name).startsWith(u"branch"_s) ? 3 : 2;
    EXPECT_EQ(invoicing::RetornaTratamentoFiscalVenda(db, 1, c.customer, branch, c.movementType,
                                                      QString::fromLatin1(c.uf), mensagem),
              c.expected)
        << c.name;
    EXPECT_EQ(mensagem.isEmpty(), c.expected != 0) << c.name << ": " << mensagem.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Casos, TratamentoFiscalVenda,
                         ::testing::Values(Case{"basic in state", 10, 1, "SP", 5102},
                                           Case{"basic customer state read", 10, 2, "", 6102},
                                           Case{"basic state passed wins", 10, 2, "sp", 5102},
                                           Case{"advanced person", 11, 1, "", 51},
                                           Case{"advanced company out", 11, 2, "", 62},
                                           Case{"advanced small company", 11, 3, "", 53},
                                           Case{"advanced no registration", 11, 4, "", 54},
                                           Case{"advanced small company out", 11, 3, "MG", 63},
                                           Case{"missing treatment", 12, 2, "", 0},
                                           Case{"unknown type", 99, 1, "", 0},
                                           Case{"no customer state", 10, 5, "", 0},
                                           Case{"branch without state", 10, 1, "SP", 0}));

TEST(TratamentoFiscalVenda, AdvancedWithoutTheBranchRowIsRefusedByName)
{
    TestDatabase t{{app::registerAppSchema}, QString::fromLatin1(kTables)};
    t.db().exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, UF) VALUES (1, 2, 'SP')"_s);
    t.db().exec(u"INSERT INTO VD_TIPOMOVTO VALUES (1, 11, 1, NULL, NULL)"_s);
    QString mensagem;
    EXPECT_EQ(invoicing::RetornaTratamentoFiscalVenda(t.db(), 1, 1, 2, 11, u"SP"_s, mensagem), 0);
    EXPECT_EQ(mensagem,
              u"Tratamentos fiscais do tipo de movimento 11 não informados para a filial 2."_s);
}

TEST(GravaInfoFiscalItemPedido, FailsUntilTheTaxCalculationExists)
{
    TestDatabase t{{app::registerAppSchema}};
    QString mensagem;
    EXPECT_FALSE(invoicing::GravaInfoFiscalItemPedido(t.db(), 1, 2, 3, u"SP"_s, 1, 4, 1, 5, u"N"_s,
                                                      10, mensagem));
    EXPECT_TRUE(mensagem.endsWith(u"ainda não disponível."_s)) << mensagem.toStdString();
}

} // namespace
