/*
 * Runs the position and sector rules against the fixture's test database. The tests save, search
 * and delete through the rules, then read the tables with plain SQL, so that both the answer given
 * and the rows left behind are checked. The clerk ana works in company 1 and anaOutra in company
 * 2, which is how the tests tell company-wide rules from program-wide ones.
 */
#include "hr/cargos_setores.h"
#include "hr/colaboradores.h"
#include "hr/tests/rh_fixture.h"

#include "framework/core/errors.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::hr;
using namespace tarvo::hr::testing;
using namespace Qt::StringLiterals;

namespace {

struct Fixture : RhFixture, ::testing::Test {
    // The floor salary is already filled, so a test has to change only the field it wants refused.
    Cargo cargo(const QString &nome, const QString &tipo, const QString &horas = {})
    {
        Cargo c;
        c.descricao = nome;
        c.salarioPiso = 1234.56;
        c.tipoHoras = tipo;
        c.horasTrabalho = horas;
        return c;
    }
};

} // namespace

TEST_F(Fixture, PositionChecksGiveTheirMessagesInOrder)
{
    struct Caso {
        Cargo cargo;
        QString mensagem;
    };
    Cargo semNome = cargo(u"  "_s, u"1"_s);
    Cargo semPiso = cargo(u"VENDEDOR"_s, u"1"_s);
    semPiso.salarioPiso.reset();
    // Each case passes the checks of the cases before it and fails the next one. The last shows
    // that an unfilled time mask, spaces around a colon, counts as no hours for type "0".
    const Caso casos[] = {
        {semNome, u"ANA, informe a descrição do Cargo."_s},
        {semPiso, u"ANA, informe o Salário piso. "_s},
        {cargo(u"VENDEDOR"_s, u""_s), u"ANA, informe o Tipo de Remuneração."_s},
        {cargo(u"VENDEDOR"_s, u"0"_s, u"  :  "_s), u"ANA, informe o Total de Horas Mensalísta. "_s},
    };
    // Works on a copy because GravaCargo can write the new code into its argument. The check alone
    // and the save must give the same message.
    for (Caso c : casos) {
        EXPECT_EQ(ValidaCargo(c.cargo, u"ANA"_s).mensagem, c.mensagem);
        EXPECT_EQ(GravaCargo(db, c.cargo, ana).mensagem, c.mensagem);
    }
    // No refused position may have reached the table.
    EXPECT_FALSE(db.exec(u"SELECT 1 FROM RH_CARGOS"_s).next());
}

TEST_F(Fixture, WeeklyPositionWithoutHoursIsStoredWithZeroHoursAndTheFirstGetsOne)
{
    Cargo c = cargo(u"motorista"_s, u"1"_s);
    ASSERT_TRUE(GravaCargo(db, c, ana).aceita());
    EXPECT_EQ(c.codigo, 1);
    QSqlQuery q = db.exec(u"SELECT DESCRICAO, HORAS_TRABALHO, COD_EMP, USU_CRIACAO, DATA_CRIACAO"
                          " FROM RH_CARGOS WHERE COD_CARGO = 1"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), u"MOTORISTA"_s);
    EXPECT_EQ(q.value(1).toString(), u"00:00"_s);
    EXPECT_EQ(q.value(2).toInt(), 1);
    EXPECT_EQ(q.value(3).toString(), u"ANA"_s);
    // The exact stamp can be expected only because the fixture works at a fixed moment.
    EXPECT_EQ(q.value(4).toDateTime(), QDateTime(kHojeRH, QTime(10, 0)));
    q.finish();
    // Codes run over every company.
    Cargo outra = cargo(u"GERENTE"_s, u"0"_s, u"44:00"_s);
    ASSERT_TRUE(GravaCargo(db, outra, anaOutra).aceita());
    EXPECT_EQ(outra.codigo, 2);
}

TEST_F(Fixture, ListsHoldTheCurrentCompanysRowsOnly)
{
    Cargo a = cargo(u"VENDEDOR"_s, u"1"_s), b = cargo(u"VENDEDORA"_s, u"1"_s);
    Cargo c = cargo(u"VENDEDOR"_s, u"1"_s);
    GravaCargo(db, a, ana);
    GravaCargo(db, b, ana);
    GravaCargo(db, c, anaOutra);
    EXPECT_EQ(PesquisaCargos(db, 1, false, {}, false, true).size(), 2);
    // Without the partial flag the whole name must match, whatever its case: VENDEDOR is found,
    // VENDEDORA is not. The next search sets the flag and finds both.
    EXPECT_EQ(PesquisaCargos(db, 1, false, u"vendedor"_s, false, false).size(), 1);
    EXPECT_EQ(PesquisaCargos(db, 1, false, u"VENDED"_s, true, false).size(), 2);
    // Here the search goes by code. The three saves took codes 1, 2 and 3, so company 2's only row
    // is number 3.
    EXPECT_EQ(PesquisaCargos(db, 2, true, u"3"_s, false, false).size(), 1);
}

TEST_F(Fixture, SectorUsedByAnEmployeeOfAnyCompanyIsNotDeleted)
{
    Setor s{0, u"vendas"_s};
    ASSERT_TRUE(GravaSetor(db, s, ana).aceita());
    // The employee sits in company 2 while the sector was saved from company 1; the link must
    // still block the deletion.
    db.exec(u"INSERT INTO RH_COLABORADORES (COD_EMP, COD_COLABORADOR, NOME, COD_SETOR) VALUES"
            " (2, 9, 'OUTRO', ?)"_s,
            {s.codigo});
    const RecusaRH r = ExcluiSetor(db, s.codigo, ana);
    EXPECT_EQ(r.mensagem,
              u"Setor está vinculado à um ou mais colaboradores. Exclusão não permitida."_s);
    EXPECT_TRUE(r.erro);
    EXPECT_TRUE(db.exec(u"SELECT 1 FROM RH_SETORES"_s).next());
    // With the employee gone the same call succeeds, which shows that the link was the only
    // obstacle.
    db.exec(u"DELETE FROM RH_COLABORADORES"_s);
    EXPECT_TRUE(ExcluiSetor(db, s.codigo, ana).aceita());
    EXPECT_FALSE(db.exec(u"SELECT 1 FROM RH_SETORES"_s).next());
}

TEST_F(Fixture, WritesNeedTheRoutinesRight)
{
    // Item 3 is the positions routine. Without it the position save throws instead of returning a
    // refusal, while the sector save, under its own item, still goes through.
    db.exec(u"DELETE FROM TUSUARIOS_MENU WHERE SISTEMA = 'Departamento Pessoal' AND ITEM = 3"_s);
    Cargo c = cargo(u"VENDEDOR"_s, u"1"_s);
    EXPECT_THROW(GravaCargo(db, c, ana), Error);
    Setor s{0, u"DEPOSITO"_s};
    EXPECT_TRUE(GravaSetor(db, s, ana).aceita());
}
