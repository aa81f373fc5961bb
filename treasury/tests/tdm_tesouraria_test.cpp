#include "treasury/tdm_tesouraria.h"

#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/testing/test_database.h"
#include "treasury/treasury_schema.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::treasury;
using namespace Qt::StringLiterals;

namespace {

const QDate kHoje(2026, 3, 10);

// Seven rows, the first `usados` given as (start, end) day offsets from today; -99: no date.
QList<PeriodoFluxoCaixa> periodos(std::initializer_list<std::pair<int, int>> usados)
{
    QList<PeriodoFluxoCaixa> out;
    for (int i = 1; i <= kPeriodosFluxoCaixa; ++i)
        out << PeriodoFluxoCaixa{i, {}, {}};
    int i = 0;
    for (const auto &[ini, fim] : usados) {
        if (ini != -99)
            out[i].dtIni = kHoje.addDays(ini);
        if (fim != -99)
            out[i].dtFim = kHoje.addDays(fim);
        ++i;
    }
    return out;
}

} // namespace

TEST(PeriodosFluxoCaixa, ChecksInOrderWithTheirMessages)
{
    using T = TipoFluxoCaixa;
    struct Caso {
        QList<PeriodoFluxoCaixa> periodos;
        T tipo;
        QString mensagem; // empty: passes
    };
    const QList<Caso> casos{
        {periodos({{0, 5}, {6, 10}}), T::Previsto, {}},
        {periodos({}), T::Previsto, {}},
        // Period 2 starts on the day period 1 ends.
        {periodos({{0, 5}, {5, 10}}), T::Previsto,
         u"A Data inicial do período (2) é menor ou igual que a \rData final do período (1)"_s},
        // Period 3 used while period 2 is empty.
        {periodos({{0, 5}, {-99, -99}, {20, 30}}), T::Previsto,
         u"A Data Inicial e Final do período (2) não foi informada."_s},
        {periodos({{0, -99}}), T::Previsto, u"Informe a Data Final do período (1)"_s},
        {periodos({{-99, 5}}), T::Previsto, u"Informe a Data Incial do período (1)"_s},
        {periodos({{-99, 5}}), T::Realizado, u"Informe a Data Inicial do período (1)"_s},
        // A planned period starting yesterday, a realised one starting tomorrow.
        {periodos({{-1, 5}}), T::Previsto,
         u"A Data Incial do período (1) não deve ser menor que a data Atual"_s},
        {periodos({{1, 5}}), T::Realizado,
         u"A Data Inicial do período (1) não deve ser maior que a data Atual"_s},
        {periodos({{-10, -5}}), T::Realizado, {}},
        {periodos({{5, 2}}), T::Previsto,
         u"A Data Inicial do período (1) é maior que a Data Final"_s},
        // Every earlier period, not only the one before.
        {periodos({{0, 20}, {21, 22}, {10, 30}}), T::Previsto,
         u"A Data inicial do período (3) é menor ou igual que a \rData final do período (1)"_s},
    };
    for (qsizetype i = 0; i < casos.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ValidaPeriodos(casos[i].periodos, casos[i].tipo, kHoje).value_or(QString()),
                  casos[i].mensagem);
    }
}

TEST(PeriodosFluxoCaixa, RowBeingEdited)
{
    using T = TipoFluxoCaixa;
    EXPECT_EQ(VerificaPeriodoEditado({1, kHoje.addDays(-1), {}}, T::Previsto, kHoje),
              u"A Data Inicial não deve ser menor que a data Atual "_s);
    EXPECT_FALSE(VerificaPeriodoEditado({1, kHoje, kHoje.addDays(9)}, T::Previsto, kHoje));
    EXPECT_EQ(VerificaPeriodoEditado({1, kHoje.addDays(1), {}}, T::Realizado, kHoje),
              u"A Data Inicial não deve ser maior que a data Atual "_s);
    EXPECT_EQ(VerificaPeriodoEditado({1, kHoje, kHoje.addDays(1)}, T::Realizado, kHoje),
              u"A Data Final não deve ser maior que a data Atual "_s);
}

// Seven rows of each kind and the parameters row per company; a post with the flag set runs no
// check and clears the flag; without it, the check's failure comes back and the row stays.
TEST(PeriodosFluxoCaixa, RowsPerCompanyAndThePostCheck)
{
    tarvo::testing::TestDatabase t{{app::registerAppSchema, registerTreasurySchema}};
    db::Database &db = t.db();
    db.setFixedClock(QDateTime(kHoje, QTime(9, 0)));
    TdmTesouraria dm(db);
    EXPECT_EQ(dm.Periodos(1, TipoFluxoCaixa::Previsto).size(), kPeriodosFluxoCaixa);
    EXPECT_EQ(dm.Periodos(1, TipoFluxoCaixa::Realizado).size(), kPeriodosFluxoCaixa);
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM TS_FLUXO_CAIXA WHERE COD_EMP = 2"_s).toInt(), 0);
    EXPECT_EQ(db.scalar(u"SELECT HAB_ALTER_STATUS_CHEQ FROM TS_PARAMETROS WHERE COD_EMP = 1"_s)
                  .toString(),
              u"N"_s);
    EXPECT_FALSE(dm.PermiteAlterarStatusCheque(1));

    dm.IgnoraValidacaoPeriodos = true;
    EXPECT_FALSE(dm.GravaPeriodo(1, TipoFluxoCaixa::Previsto, {3, kHoje, kHoje.addDays(3)}));
    EXPECT_FALSE(dm.IgnoraValidacaoPeriodos);
    EXPECT_EQ(dm.GravaPeriodo(1, TipoFluxoCaixa::Previsto, {1, kHoje, kHoje.addDays(3)})
                  .value_or(QString()),
              u"A Data Inicial e Final do período (2) não foi informada."_s);
    EXPECT_EQ(dm.Periodos(1, TipoFluxoCaixa::Previsto)[0].dtFim, kHoje.addDays(3));
    EXPECT_FALSE(dm.ValidaPeriodosFluxoCaixa(2, TipoFluxoCaixa::Previsto));
}
