/*
 * Exercises the position and sector windows, from the buttons down to the stored rows. The first
 * test carries a new position through a refused save and then an accepted one; the second tries a
 * deletion that must be refused. Both seed rows of company 2 to show where the rules look beyond
 * the current company.
 */
#include "hr/ui/frm_rh_cargos.h"
#include "hr/ui/tests/rh_janelas_fixture.h"

#include "framework/testing/layout_check.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace tarvo;
using namespace tarvo::hr;
using namespace tarvo::hr::testing;
using namespace Qt::StringLiterals;

TEST(FrmRHCargos, NewPositionIsSavedThroughTheRulesAndListedForTheCompany)
{
    JanelasFixture f;
    // Position 7 of company 2 must not be listed, so the count starts at 0, but it does take part
    // in the numbering: the new position gets 8.
    f.db.exec(u"INSERT INTO RH_CARGOS (COD_EMP, COD_CARGO, DESCRICAO, TIPO_HORAS) VALUES"
              " (2, 7, 'DE OUTRA', '1')"_s);
    auto w = std::make_unique<TfrmRHCargos>();
    w->show();
    w->FormShow();
    EXPECT_EQ(w->windowTitle(), u":: Cargos ::"_s);
    EXPECT_EQ(w->dataset()->RecordCount(), 0);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frm_rh_cargos"_s);
    w->actNovo->trigger();
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frm_rh_cargos_registro"_s);
    QTest::keyClicks(w->dbeDescricao, u"vendedor"_s);
    QTest::keyClicks(w->dbeSalarioPiso, u"1234,56"_s);
    w->dbcTipoHoras->setCurrentIndex(0);
    // setCurrentIndex does not emit activated, which Qt reserves for a choice by the user, so the
    // signal is sent by hand.
    Q_EMIT w->dbcTipoHoras->activated(0);
    w->actSalvar->trigger();
    // The first hour type requires the total of hours; the second, chosen next, saves without it
    // and stores 00:00.
    EXPECT_EQ(f.caixas.texts(), QStringList{u"ANA, informe o Total de Horas Mensalísta. "_s});
    w->dbcTipoHoras->setCurrentIndex(1);
    Q_EMIT w->dbcTipoHoras->activated(1);
    w->actSalvar->trigger();
    // Still one message, so the second save was accepted silently.
    EXPECT_EQ(f.caixas.texts().size(), 1);
    QSqlQuery q = f.db.exec(u"SELECT COD_CARGO, DESCRICAO, HORAS_TRABALHO, TIPO_HORAS FROM"
                            " RH_CARGOS WHERE COD_EMP = 1"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 8);
    EXPECT_EQ(q.value(1).toString(), u"VENDEDOR"_s);
    EXPECT_EQ(q.value(2).toString(), u"00:00"_s);
    EXPECT_EQ(q.value(3).toString(), u"1"_s);
    EXPECT_EQ(w->dataset()->RecordCount(), 1);
}

TEST(FrmRHSetores, SectorInUseIsNotDeleted)
{
    JanelasFixture f;
    f.db.exec(u"INSERT INTO RH_SETORES (COD_EMP, COD_SETOR, DESCRICAO) VALUES (1, 1, 'VENDAS')"_s);
    // The employee using sector 1 belongs to company 2, and still blocks the deletion in company
    // 1.
    f.db.exec(u"INSERT INTO RH_COLABORADORES (COD_EMP, COD_COLABORADOR, NOME, COD_SETOR) VALUES"
              " (2, 3, 'OUTRO', 1)"_s);
    auto w = std::make_unique<TfrmRHSetores>();
    w->show();
    w->FormShow();
    EXPECT_EQ(w->windowTitle(), u":: Setores :: "_s);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frm_rh_setores"_s);
    w->actExcluir->trigger();
    EXPECT_EQ(f.caixas.texts(),
              QStringList{u"Setor está vinculado à um ou mais colaboradores. Exclusão não"
                          " permitida."_s});
    // The refused deletion leaves the sector listed.
    EXPECT_EQ(w->dataset()->RecordCount(), 1);
}
