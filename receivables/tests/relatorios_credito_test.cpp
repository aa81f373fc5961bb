#include "framework/report/page_dump.h"
#include "framework/testing/painted_texts.h"
#include "receivables/relatorios_credito.h"
#include "receivables/tests/relatorios_receber_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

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
    db::RowSet assiduidade(const std::function<void(PRC_ERP_CR_ASSIDUIDADE_Args &)> &muda = {})
    {
        PRC_ERP_CR_ASSIDUIDADE_Args p{.PCOD_EMP = 1,
                                      .PSIT_CLI = 2,
                                      .PQTD_DIAS_INAD = 3,
                                      .PDT_INI = QDate(2026, 12, 1),
                                      .PDT_FIM = QDate(2026, 12, 31),
                                      .PDT_BASE = QDate(2026, 12, 10)};
        if (muda)
            muda(p);
        return PRC_ERP_CR_ASSIDUIDADE(db, p);
    }
    db::RowSet limite(const std::function<void(PRC_ERP_CONSLIMITECREDITO_Args &)> &muda = {})
    {
        PRC_ERP_CONSLIMITECREDITO_Args p{.PCOD_EMP = 1,
                                         .PDT_REGRA_CRED = QDate(2026, 12, 10),
                                         .PPER_LIM_CRED = u"N"_s};
        if (muda)
            muda(p);
        return PRC_ERP_CONSLIMITECREDITO(db, p);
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
    EXPECT_EQ(assiduidade([](auto &p) { p.PTIPO_ORDEM = 1; }).value(0, u"COD_CLI"_s).toInt(), 11);
    EXPECT_EQ(assiduidade([](auto &p) { p.PSIT_CLI = 0; }).size(), 1);
}

TEST_F(RelatoriosCredito, ThePerSellerLayoutTotalsEachSellerAndTheWhole)
{
    const db::RowSet r = assiduidade([](auto &p) { p.PAGRUP = 1; });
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

// The rating's column titles, in the report's fixed face (0.6 of its size a character), end
// before the next title on their line ("Sit. Cadastral" once ran into "Condição Pagamento").
TEST_F(RelatoriosCredito, TheRatingsTitlesEndBeforeTheNextOnTheirLine)
{
    CabecalhoAssiduidade cab;
    cab.porVendedor = true;
    const report::Document d =
        ImprimeAssiduidade(assiduidade([](auto &p) { p.PAGRUP = 1; }), cab);
    ASSERT_FALSE(d.pages.empty());
    // The fixed face measured by its pitch (these tests have no fonts).
    const tarvo::testing::PaintedTextOptions faceFixa{
        .measure = tarvo::testing::TextMeasure::FixedPitch,
        .only = [](const report::Element &e) { return e.font.family == u"Courier New"_s; }};
    const std::vector<tarvo::testing::PaintedText> textos =
        tarvo::testing::paintedTexts(d.pages[0], faceFixa);
    EXPECT_TRUE(tarvo::testing::textsStandClear(textos, faceFixa));
    EXPECT_TRUE(std::any_of(textos.begin(), textos.end(), [](const tarvo::testing::PaintedText &t) {
        return t.text == u"Cadastral"_s;
    }));
}

TEST_F(RelatoriosCredito, ExhaustedCreditPrintsZeroAvailable)
{
    db.exec(u"UPDATE TCLIENTES SET CLIVLRLIMCRD = 200, CLIQTDTITVCDBLQ = 0, CLIQTDTITABEBLQ = 1"
            " WHERE COD_EMP = 1 AND COD_CLI = 10"_s);
    const db::RowSet r = limite([](auto &p) { p.PCOD_CLI = 10; });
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
    EXPECT_EQ(limite([](auto &p) { p.PSITUACAO_CLI = 2; }).size(), 1);
    EXPECT_EQ(limite([](auto &p) {
                  p.PREGRA_CRED = 1;
                  p.PDT_REGRA_CRED = QDate(2027, 7, 1);
              }).size(), 2);
    EXPECT_EQ(limite([](auto &p) { p.PREGRA_CRED = 2; }).size(), 2);
}
