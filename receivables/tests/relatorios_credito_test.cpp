#include "framework/db/routines.h"
#include "framework/report/page_dump.h"
#include "receivables/relatorios_credito.h"
#include "receivables/tests/relatorios_receber_fixture.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::receivables;
using namespace Qt::StringLiterals;

namespace {

struct RelatoriosCredito : ::testing::Test, receivables::testing::ReportsFixture {
    RelatoriosCredito()
    {
        db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME, ATIVO) VALUES"
                " (1, 3, 'CARLOS', 'S'), (1, 4, 'DORA', 'S')"_s);
        // Title 102 (due 02/12) was paid a day late; another of customer 10 early.
        parcela(1, 104, 10, 1, 60.00, QDate(2026, 12, 8), QDate(2026, 12, 4));
    }
    db::RowSet assiduidade(const QVariantMap &changes = {})
    {
        QVariantMap p{{u"@PCOD_EMP"_s, 1},   {u"@PCOD_DIV"_s, 0},   {u"@PCOD_VEND"_s, 0},
                      {u"@PAGRUP"_s, 0},     {u"@PORDEM"_s, 0},     {u"@PTIPO_ORDEM"_s, 0},
                      {u"@PSIT_CLI"_s, 2},   {u"@PQTD_DIAS_INAD"_s, 3},
                      {u"@PDT_INI"_s, u"2026-12-01"_s}, {u"@PDT_FIM"_s, u"2026-12-31"_s},
                      {u"@PDT_BASE"_s, u"2026-12-10"_s}, {u"@PCOD_PAGTO"_s, 0}};
        for (auto it = changes.begin(); it != changes.end(); ++it)
            p[it.key()] = it.value();
        return db::callRoutine(db, u"PRC_ERP_CR_ASSIDUIDADE"_s, p).resultSets.value(0);
    }
    db::RowSet limite(const QVariantMap &changes = {})
    {
        QVariantMap p{{u"@PCOD_EMP"_s, 1},      {u"@PCOD_VEND"_s, 0},   {u"@PCPG"_s, 0},
                      {u"@PCOD_CID"_s, 0},      {u"@PTIPO_ORDEM"_s, 0}, {u"@PSITUACAO_CLI"_s, 0},
                      {u"@PREGRA_CRED"_s, 0},   {u"@PDT_REGRA_CRED"_s, u"2026-12-10"_s},
                      {u"@PTIPO_NOME"_s, 0},    {u"@PPER_LIM_CRED"_s, u"N"_s}};
        for (auto it = changes.begin(); it != changes.end(); ++it)
            p[it.key()] = it.value();
        return db::callRoutine(db, u"PRC_ERP_CONSLIMITECREDITO"_s, p).resultSets.value(0);
    }
};

} // namespace

TEST_F(RelatoriosCredito, TheRatingMeasuresEachCustomer)
{
    const db::RowSet r = assiduidade();
    ASSERT_EQ(r.size(), 2);
    // Customer 10: 102 paid one day late, 104 paid four days early; 100/1 open and overdue
    // by 9 days at the base date, more than the 3 days of default.
    EXPECT_EQ(r.value(0, u"COD_CLI"_s).toInt(), 10);
    EXPECT_EQ(r.value(0, u"DIAS_MAX_ATRASO"_s).toInt(), 1);
    EXPECT_DOUBLE_EQ(r.value(0, u"MAIOR_ATRASO_RS"_s).toDouble(), 99.00);
    EXPECT_EQ(r.value(0, u"QTD_TIT_PG_ATRASO"_s).toInt(), 1);
    EXPECT_EQ(r.value(0, u"DIAS_MAIOR_ANTECIP"_s).toInt(), 4);
    EXPECT_EQ(r.value(0, u"QTD_TIT_ABE"_s).toInt(), 1);
    EXPECT_EQ(r.value(0, u"QTD_TIT_INADIMPLENTE"_s).toInt(), 1);
    EXPECT_DOUBLE_EQ(r.value(0, u"VR_TIT_ABE"_s).toDouble(), 150.00);
    EXPECT_EQ(r.value(1, u"COD_CLI"_s).toInt(), 11);
    EXPECT_EQ(r.value(1, u"QTD_TIT_INADIMPLENTE"_s).toInt(), 1);
    // Ascending by the largest delay puts customer 11 first; active only leaves it out.
    EXPECT_EQ(assiduidade({{u"@PTIPO_ORDEM"_s, 1}}).value(0, u"COD_CLI"_s).toInt(), 11);
    EXPECT_EQ(assiduidade({{u"@PSIT_CLI"_s, 0}}).size(), 1);
}

TEST_F(RelatoriosCredito, ThePerSellerLayoutTotalsEachSellerAndTheWhole)
{
    const db::RowSet r = assiduidade({{u"@PAGRUP"_s, 1}});
    CabecalhoAssiduidade cab;
    cab.porVendedor = true;
    const QString porVend = report::dumpPages(ImprimeAssiduidade(r, cab));
    EXPECT_EQ(porVend.count(u"text Total Vendedor...:"_s), 2);
    EXPECT_EQ(porVend.count(u"text Totais...:"_s), 1);
    EXPECT_TRUE(porVend.contains(u"text 230,50"_s)); // open value of both
    EXPECT_TRUE(porVend.contains(u"text :: LEGENDA ::"_s));
    cab.porVendedor = false;
    const QString geral = report::dumpPages(ImprimeAssiduidade(assiduidade(), cab));
    EXPECT_EQ(geral.count(u"text Total Vendedor...:"_s), 0);
    EXPECT_EQ(geral.count(u"text Totais...:"_s), 1);
}

TEST_F(RelatoriosCredito, ExhaustedCreditPrintsZeroAvailable)
{
    db.exec(u"UPDATE TCLIENTES SET CLIVLRLIMCRD = 200, CLIQTDTITVCDBLQ = 0, CLIQTDTITABEBLQ = 1"
            " WHERE COD_EMP = 1 AND COD_CLI = 10"_s);
    const db::RowSet r = limite({{u"@PCOD_CLI"_s, 10}});
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.value(0, u"UTI_QTDTITABE"_s).toInt(), 2);
    EXPECT_EQ(r.value(0, u"UTI_QTDTITVCD"_s).toInt(), 1);
    EXPECT_DOUBLE_EQ(r.value(0, u"UTI_VLRLIMCRD"_s).toDouble(), 300.00);
    EXPECT_DOUBLE_EQ(r.value(0, u"DISP_VLRLIMCRD"_s).toDouble(), -100.00);
    const QString dump = report::dumpPages(ImprimeLimiteCredito(r, {}));
    EXPECT_FALSE(dump.contains(u"-100"_s));
    EXPECT_FALSE(dump.contains(u"text -1\n"_s));
    EXPECT_TRUE(dump.contains(u"text 0,00"_s));
    EXPECT_TRUE(dump.contains(u"text Total de clientes:"_s));
    // Filters: inactive only, blocked by the rule date.
    EXPECT_EQ(limite({{u"@PSITUACAO_CLI"_s, 2}}).size(), 1);
    EXPECT_EQ(limite({{u"@PREGRA_CRED"_s, 1}, {u"@PDT_REGRA_CRED"_s, u"2027-07-01"_s}}).size(), 2);
    EXPECT_EQ(limite({{u"@PREGRA_CRED"_s, 2}}).size(), 2);
}
