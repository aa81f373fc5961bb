#include "framework/core/errors.h"
#include "framework/db/routines.h"
#include "framework/report/page_dump.h"
#include "receivables/tests/relatorios_receber_fixture.h"
#include "receivables/titulos_abertos.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::receivables;
using namespace Qt::StringLiterals;

namespace {

struct TitulosAbertos : ::testing::Test, receivables::testing::ReportsFixture {
    QVariantMap params(const QVariantMap &changes = {})
    {
        QVariantMap p{{u"@PCOD_EMP"_s, 1},          {u"@PCOD_DIV"_s, 0},
                      {u"@PCOD_CLI"_s, 0},          {u"@PCOD_VEND"_s, u"(0)"_s},
                      {u"@PSETOR"_s, u"0"_s},       {u"@PCPG"_s, 0},
                      {u"@PDT_INI"_s, u"2026-11-01"_s}, {u"@PDT_FINAL"_s, u"2027-01-31"_s},
                      {u"@PCOD_CID"_s, u"(0)"_s},   {u"@PTP_DOC"_s, u"00"_s},
                      {u"@PTIPO_ORDEM"_s, 1},       {u"@PSITUACAO_CLI"_s, u"T"_s},
                      {u"@PREGRA_CRED"_s, 0},       {u"@PDT_REGRA_CRED"_s, u"2026-12-10"_s},
                      {u"@PINATIV_CLI"_s, 0},       {u"@PFILTRO_TIT_BOL"_s, 0},
                      {u"@PHAB_VIS_SUP"_s, u"N"_s}, {u"@PCOD_USER"_s, 1}};
        for (auto it = changes.begin(); it != changes.end(); ++it)
            p[it.key()] = it.value();
        return p;
    }
    db::RowSet consulta(const QVariantMap &changes = {})
    {
        return db::callRoutine(db, u"SP_ERP_CONSTITULOSABERTOS"_s, params(changes))
            .resultSets.value(0);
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
        QVariantMap changes;
        QStringList expected;
    };
    const QList<Case> cases = {
        {"all", {}, {u"100/1"_s, u"100/2"_s, u"101/1"_s}},
        {"seller list", {{u"@PCOD_VEND"_s, u"(4)"_s}}, {u"101/1"_s}},
        {"city list", {{u"@PCOD_CID"_s, u"(5,9)"_s}}, {u"100/1"_s, u"100/2"_s}},
        {"customer", {{u"@PCOD_CLI"_s, 11}}, {u"101/1"_s}},
        {"inactive", {{u"@PSITUACAO_CLI"_s, u"N"_s}}, {u"101/1"_s}},
        {"period", {{u"@PDT_FINAL"_s, u"2026-12-31"_s}}, {u"100/1"_s, u"101/1"_s}},
        {"by trade name", {{u"@PTIPO_ORDEM"_s, 2}}, {u"100/1"_s, u"100/2"_s, u"101/1"_s}},
        {"with boleto", {{u"@PFILTRO_TIT_BOL"_s, 2}}, {}},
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
    rows = consulta({{u"@PINATIV_CLI"_s, 1}});
    EXPECT_EQ(rows.value(0, u"HISTORICO"_s).toString(), u"0"_s);
    EXPECT_EQ(rows.value(2, u"HISTORICO"_s).toString(), u"PROTESTO EM 2025"_s);
}

TEST_F(TitulosAbertos, ASplicedSellerListIsRefused)
{
    try {
        consulta({{u"@PCOD_VEND"_s, u"(1,2);DROP"_s}});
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
