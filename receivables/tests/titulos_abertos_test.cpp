#include "framework/core/errors.h"
#include "framework/report/page_dump.h"
#include "receivables/tests/relatorios_receber_fixture.h"
#include "receivables/titulos_abertos.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tarvo;
using namespace tarvo::receivables;
using namespace Qt::StringLiterals;

namespace {

struct TitulosAbertos : ::testing::Test, receivables::testing::ReportsFixture {
    using Muda = std::function<void(SP_ERP_CONSTITULOSABERTOS_Args &)>;
    db::RowSet consulta(const Muda &muda = {})
    {
        SP_ERP_CONSTITULOSABERTOS_Args p = receivables::testing::titulosAbertosDosMeses();
        if (muda)
            muda(p);
        return SP_ERP_CONSTITULOSABERTOS(db, p);
    }
    static QStringList chaves(const db::RowSet &rows)
    {
        QStringList out;
        for (qsizetype i = 0; i < rows.size(); ++i)
            out << rows.value(i, u"TITULO"_s).toString() + u"/"_s +
                       rows.value(i, u"PARCELA"_s).toString();
        return out;
    }
};

} // namespace

TEST_F(TitulosAbertos, SelectsTheCompanysUnpaidInstalmentsByTheFilters)
{
    struct Case {
        const char *what;
        Muda changes;
        QStringList expected;
    };
    const QList<Case> cases = {
        {"all", {}, {u"100/1"_s, u"100/2"_s, u"101/1"_s}},
        {"seller list", [](auto &p) { p.PCOD_VEND = u"(4)"_s; }, {u"101/1"_s}},
        {"city list", [](auto &p) { p.PCOD_CID = u"(5,9)"_s; }, {u"100/1"_s, u"100/2"_s}},
        {"customer", [](auto &p) { p.PCOD_CLI = 11; }, {u"101/1"_s}},
        {"inactive", [](auto &p) { p.PSITUACAO_CLI = u"N"_s; }, {u"101/1"_s}},
        {"period", [](auto &p) { p.PDT_FINAL = QDate(2026, 12, 31); }, {u"100/1"_s, u"101/1"_s}},
        {"by trade name", [](auto &p) { p.PTIPO_ORDEM = 2; },
         {u"100/1"_s, u"100/2"_s, u"101/1"_s}},
        {"with boleto", [](auto &p) { p.PFILTRO_TIT_BOL = 2; }, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(chaves(consulta(c.changes)), c.expected);
    }
}

TEST_F(TitulosAbertos, CarriesDelayRoutesAndTheHistoryOnlyWhenAsked)
{
    db::RowSet rows = consulta();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows.value(0, u"DIAS_ATRASO"_s).toInt(), 9);
    EXPECT_EQ(rows.value(1, u"DIAS_ATRASO"_s).toInt(), 0);
    EXPECT_EQ(rows.value(0, u"ROMID_COB"_s).toInt(), 70);
    EXPECT_TRUE(rows.value(1, u"ROMID_COB"_s).isNull());
    EXPECT_EQ(rows.value(1, u"ROMID_CARGA"_s).toInt(), 80);
    EXPECT_EQ(rows.value(2, u"HISTORICO"_s).toString(), u"0"_s);
    rows = consulta([](auto &p) { p.PINATIV_CLI = 1; });
    EXPECT_EQ(rows.value(0, u"HISTORICO"_s).toString(), u"0"_s);
    EXPECT_EQ(rows.value(2, u"HISTORICO"_s).toString(), u"PROTESTO EM 2025"_s);
}

TEST_F(TitulosAbertos, ASplicedSellerListIsRefused)
{
    try {
        consulta([](auto &p) { p.PCOD_VEND = u"(1,2);DROP"_s; });
        ADD_FAILURE() << "accepted";
    } catch (const Error &e) {
        EXPECT_EQ(e.message(), u"Parâmetro de lista inválido: (1,2);DROP"_s);
    }
}

TEST_F(TitulosAbertos, TheRouteLayoutAddsTwoColumnsWithTheSameTotals)
{
    const db::RowSet rows = consulta();
    CabecalhoTitulosAbertos cab;
    cab.empresa = u"EMPRESA DEMO"_s;
    cab.emissao = QDateTime(QDate(2026, 12, 10), QTime(9, 0));
    const QString sem = report::dumpPages(ImprimeTitulosAbertos(rows, cab));
    cab.romaneios = true;
    const QString com = report::dumpPages(ImprimeTitulosAbertos(rows, cab));
    EXPECT_FALSE(sem.contains(u"Rom.Carga"_s));
    EXPECT_TRUE(com.contains(u"text Rom.Carga"_s));
    EXPECT_TRUE(com.contains(u"text Rom.Cob."_s));
    EXPECT_TRUE(com.contains(u"text 70"_s));
    const auto totais = [](const QString &dump) {
        QStringList out;
        for (const QString &line : dump.split(u'\n')) {
            if (line.contains(u" text 3"_s) || line.contains(u"text 300,00"_s) ||
                line.contains(u"text 80,50"_s) || line.contains(u"text 380,50"_s))
                out << line;
        }
        return out;
    };
    EXPECT_EQ(totais(sem), totais(com));
    EXPECT_TRUE(sem.contains(u"text 380,50"_s));
    EXPECT_TRUE(sem.contains(u"text Total do Cliente:"_s));
}

TEST(AlturaMemoHistorico, GrowsOneLinePer98Characters)
{
    EXPECT_DOUBLE_EQ(AlturaMemoHistorico(QString(98, u'x')), 0.1458);
    EXPECT_DOUBLE_EQ(AlturaMemoHistorico(QString(99, u'x')), 0.2916);
    EXPECT_DOUBLE_EQ(AlturaMemoHistorico(QString(196, u'x')), 0.4374);
}
