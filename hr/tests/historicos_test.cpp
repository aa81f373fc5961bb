/*
 * Checks the rules of the personnel histories on rows held in memory, with no database: numbering,
 * holiday dates, salary adjustments and changes of position. Checking and applying are separate
 * steps: the Valida and Pode functions return a refusal whose message is empty when the row is
 * accepted, and the Aplica and Restaura functions then change the employee's row. Messages are
 * compared letter by letter and begin with the user name passed in.
 */
#include "hr/historicos.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::hr;
using namespace Qt::StringLiterals;

namespace {

// Midnight of the day, with the arguments in the order day, month, year.
QDateTime dia(int d, int m, int y = 2025)
{
    return QDateTime(QDate(y, m, d), QTime(0, 0));
}

// The arguments are the start of the holiday, the return, and then the first and last day of the
// period it refers to.
LinhaRH ferias(const QDateTime &inicio, const QDateTime &retorno, const QDateTime &refIni,
               const QDateTime &refFim)
{
    return {{u"DATA_FERIAS_INICIAL"_s, inicio},
            {u"DATA_FERIAS_RETORNO"_s, retorno},
            {u"DATA_REF_PERIODOINICIAL"_s, refIni},
            {u"DATA_REF_PERIODOFINAL"_s, refFim}};
}

} // namespace

TEST(HistoricosRH, NextNumberFollowsTheLastRow)
{
    // The gap shows that rows are not counted: three rows ending in 5 give 6, not 4. An empty list
    // starts at 1.
    const QList<LinhaRH> lista{{{u"REGISTRO"_s, 1}}, {{u"REGISTRO"_s, 2}}, {{u"REGISTRO"_s, 5}}};
    EXPECT_EQ(ProximoRegistro(lista), 6);
    EXPECT_EQ(ProximoRegistro({}), 1);
}

TEST(HistoricosRH, HolidayDatesAreChecked)
{
    const QString v = u"ANA Validar data.\r"_s;
    struct Caso {
        LinhaRH linha;
        QString mensagem;
    };
    // The first three cases break one rule each with two equal dates, since equality is already
    // refused: a return on 10 January for a holiday starting that day, for instance. The fourth
    // has no start and must be reported as missing, not as a failed comparison. The last keeps all
    // the rules and gives an empty message.
    const Caso casos[] = {
        {ferias(dia(10, 1), dia(10, 1), dia(1, 1, 2024), dia(31, 12, 2024)),
         v + u"Data de retorno menor ou igual a data inicial."_s},
        {ferias(dia(10, 1), dia(30, 1), dia(10, 1), dia(31, 12, 2025)),
         v + u"Data referente ao período inicial maior ou igual a data inicial. "_s},
        {ferias(dia(10, 1), dia(30, 1), dia(1, 1, 2024), dia(1, 1, 2024)),
         v + u"Data referente ao período de retorno menor ou igual a data referente ao período"
             " inicial."_s},
        {ferias(QDateTime(), dia(30, 1), dia(1, 1, 2024), dia(31, 12, 2024)),
         v + u"Data inicial não cadastrada."_s},
        {ferias(dia(10, 1), dia(30, 1), dia(1, 1, 2024), dia(31, 12, 2024)), QString()},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(ValidaFerias(c.linha, u"ANA"_s).mensagem, c.mensagem);
}

TEST(HistoricosRH, SalaryFromAPercentageOfTheFloorRoundsHalfAway)
{
    // 1234.56 plus 10% is 1358.016, which becomes 1358.02. With 0% the floor comes back unchanged.
    EXPECT_DOUBLE_EQ(SalarioPorPercentual(1234.56, 10), 1358.02);
    EXPECT_DOUBLE_EQ(SalarioPorPercentual(1000, 0), 1000);
}

TEST(HistoricosRH, ARefusedAdjustmentLeavesTheSalary)
{
    LinhaRH colaborador{{u"CARGO"_s, u"VENDEDOR"_s}, {u"SALARIO"_s, 2000.0}};
    // TIPO_ALT is left out on purpose, so the first validation refuses the row.
    LinhaRH ajuste{{u"SALARIO"_s, 2500.0}, {u"DATA_AJUSTE_SALARIAL"_s, dia(1, 3)}};
    const RecusaRH r = ValidaAjusteSalarial(ajuste, u"ANA"_s);
    EXPECT_EQ(r.mensagem, u"ANA, informe o Tipo, campo obrigatório"_s);
    EXPECT_DOUBLE_EQ(colaborador.value(u"SALARIO"_s).toDouble(), 2000.0);
    ajuste[u"TIPO_ALT"_s] = u"Promoção"_s;
    ASSERT_TRUE(ValidaAjusteSalarial(ajuste, u"ANA"_s).aceita());
    // Only this step writes to the employee. Validation receives the adjustment alone, which is
    // why the salary was still 2000 after the refusal.
    AplicaAjusteSalarial(colaborador, ajuste);
    EXPECT_DOUBLE_EQ(colaborador.value(u"SALARIO"_s).toDouble(), 2500.0);
}

TEST(HistoricosRH, OnlyTheCurrentPositionChangeIsRemovedAndTheEmployeeFollowsWithCodes)
{
    const Cargo vendedor{4, u"VENDEDOR"_s, 1500.0, u"44:00"_s, u"0"_s};
    const Setor vendas{7, u"VENDAS"_s};
    LinhaRH colaborador;
    // History rows hold the names of position and sector only. The codes and the working hours
    // come from the Cargo and Setor passed beside them.
    const LinhaRH antiga{{u"ALT_CARGO"_s, u"AUXILIAR"_s}, {u"ALT_SETOR"_s, u"DEPOSITO"_s}};
    const LinhaRH atual{{u"ALT_CARGO"_s, u"VENDEDOR"_s}, {u"ALT_SETOR"_s, u"VENDAS"_s}};
    AplicaAlteracaoCargo(colaborador, atual, vendedor, vendas);
    EXPECT_EQ(colaborador.value(u"COD_CARGO"_s).toInt(), 4);
    EXPECT_EQ(colaborador.value(u"HORA_TRABALHO"_s).toString(), u"44:00"_s);
    // The employee is now VENDEDOR in VENDAS while this row says AUXILIAR in DEPOSITO, so it is
    // not the current change and must stay.
    EXPECT_EQ(PodeRemoverAlteracaoCargo(colaborador, antiga, u"ANA"_s).mensagem,
              u"ANA, exclusão não permitida. Cadastro referente a um cargo antigo.Favor cadastrar"
              " um novo registro."_s);
    ASSERT_TRUE(PodeRemoverAlteracaoCargo(colaborador, atual, u"ANA"_s).aceita());
    const Cargo auxiliar{2, u"AUXILIAR"_s, 1200.0, u"40:00"_s, u"0"_s};
    // The removed change gives way to the one before it: names, codes and hours all go back, here
    // from 44:00 to 40:00. The pointer lets the caller say that there is no earlier change.
    RestauraCargoSetor(colaborador, &antiga, auxiliar, Setor{3, u"DEPOSITO"_s});
    EXPECT_EQ(colaborador.value(u"CARGO"_s).toString(), u"AUXILIAR"_s);
    EXPECT_EQ(colaborador.value(u"COD_CARGO"_s).toInt(), 2);
    EXPECT_EQ(colaborador.value(u"COD_SETOR"_s).toInt(), 3);
    EXPECT_EQ(colaborador.value(u"HORA_TRABALHO"_s).toString(), u"40:00"_s);
    // The only change removed: all emptied.
    RestauraCargoSetor(colaborador, nullptr, std::nullopt, std::nullopt);
    // The columns must be null, not merely zero or an old code left beside an empty name.
    for (const QString &c : {u"CARGO"_s, u"SETOR"_s, u"COD_CARGO"_s, u"COD_SETOR"_s})
        EXPECT_TRUE(colaborador.value(c).isNull()) << c.toStdString();
}

TEST(HistoricosRH, AnAdjustmentOfAFormerPositionStays)
{
    const LinhaRH colaborador{{u"CARGO"_s, u"GERENTE"_s}, {u"SALARIO"_s, 5000.0}};
    const LinhaRH ajuste{{u"CARGO_REF_SALARIO"_s, u"VENDEDOR"_s}, {u"SALARIO"_s, 2000.0}};
    // The adjustment was made for VENDEDOR and the employee is now GERENTE. The refusal also
    // carries the page it concerns.
    EXPECT_EQ(PodeRemoverAjuste(colaborador, ajuste, u"ANA"_s).pagina, u"Salários"_s);
    // An empty row has neither position nor sector, and a salary cannot be added before them.
    EXPECT_EQ(PodeAdicionarAjuste(LinhaRH{}, u"ANA"_s).mensagem,
              u"ANA, cadastrar o Cargo e Setor do Colaborador antes de cadastrar o Salario."_s);
}
