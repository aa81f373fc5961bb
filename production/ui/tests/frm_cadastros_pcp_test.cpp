// The parameter and work-post registers: new records with their defaults, saves through the
// rules with their refusals shown, the lists' searches, and both pages at a clerk's screen.

#include "production/ui/frm_pcp_param.h"
#include "production/ui/frm_pcp_posto_trab.h"

#include "janelas_fixture.h"

#include "framework/testing/layout_check.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace tarvo;
using namespace tarvo::production;
using namespace tarvo::production::testing;
using namespace Qt::StringLiterals;

namespace {

// Follows one new post from its defaults through a refused save to an accepted one, using the same
// record throughout.
TEST(TfrmPCPPostoTrab, ANewPostIsSavedInCapitalsThroughTheRules)
{
    CadastrosFixture f;
    auto w = f.janela<TfrmPCPPostoTrab>();
    EXPECT_EQ(w->windowTitle(), u":: PCP - Postos de Trabalho ::"_s);
    // Checked here on the list and again below on the open record, since the two pages have
    // different contents to fit.
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frm_pcp_posto_trab"_s);
    w->actNovo->trigger();
    EXPECT_EQ(w->dbeEquipe->text(), u"1,000"_s);
    EXPECT_EQ(w->dbcEstoqueInter->currentText(), u"Não"_s);
    EXPECT_EQ(w->lblEstoqueInter->text(), u"Não implica necessidade de apontamento de produção"_s);
    w->dbcEstoqueInter->setCurrentIndex(0);
    // Changing the index from code does not emit activated, which Qt reserves for a user's choice,
    // so the signal is sent by hand to make the explanatory label follow.
    Q_EMIT w->dbcEstoqueInter->activated(0); // as the clerk's choice
    EXPECT_EQ(w->lblEstoqueInter->text(), u"Implica necessidade de apontamento de produção"_s);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frm_pcp_posto_trab_registro"_s);
    // Three blanks make the field non-empty as text, yet the save must still refuse them as a
    // missing description.
    QTest::keyClicks(w->dbeDescricao, u"   "_s);
    w->actSalvar->trigger();
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Informe a Descrição do Posto de Trabalho."_s});
    // A refusal leaves the record in insertion, so the clerk can correct it without starting
    // again.
    EXPECT_EQ(w->dataset()->State(), db::DatasetState::Insert);
    // The refusal is dropped so that the empty check after the second save speaks for that save
    // alone.
    f.caixas.clear();
    // Without this the three blanks would stay in front of the new text.
    w->dbeDescricao->clear();
    QTest::keyClicks(w->dbeDescricao, u"forno a lenha"_s);
    w->actSalvar->trigger();
    EXPECT_TRUE(f.caixas.empty()) << f.caixas.texts().join(u" | "_s).toStdString();
    // The text was typed in small letters and is looked for in capitals. The query also ties the
    // index 0 chosen above to 'S' and checks the branch and the user written by the save.
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM PCP_POSTO_TRAB WHERE DESCRICAO = 'FORNO A LENHA' AND"
                      " COD_DIV = 1 AND ESTOQUE_INTER = 'S' AND USUARIO_CAD = 'ANA'"_s),
              1);
    // One log row for two attempts: the refused save must leave none.
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM TLOG_CADASTRO WHERE ROTINA = 'UF_frmPCPPostoTrab'"_s), 1);
    EXPECT_EQ(w->dataset()->State(), db::DatasetState::Browse);
    EXPECT_EQ(w->dataset()->RecordCount(), 1);
}

// Covers the search by period, the defaults of a new set and the check of its final date, starting
// from one stored set.
TEST(TfrmPCPParam, ANewSetTakesTheNewestSwitchesAndTheFinalDateIsChecked)
{
    CadastrosFixture f;
    // Inserted before the window opens, so that its first list already holds the row. The switches
    // 'S', 'S' and 1 are the ones the new record is expected to show as "Sim", "Sim" and
    // "02-Fiscal".
    f.t.db().exec(u"INSERT INTO PCP_PARAM (COD_EMP, COD_DIV, COD_PARAM, DESCRICAO, DT_PLANO_INI,"
                  " DT_PLANO_FIM, PED_VDA_N_FAT, PED_COMP_N_RECEB, HAB_MOV_EST, MOV_EST_FISCFISIC,"
                  " CAR_ITENS_OP, QTD_INSUMOS, QTD_INSUMOS_IGUAL_OP) VALUES (1, 1, 1, 'T1', ?, ?,"
                  " 'N', 'S', 'S', 1, 'N', 'N', 'S')"_s,
                  {QDateTime(QDate(2026, 1, 1), QTime()), QDateTime(QDate(2026, 3, 31), QTime())});
    auto w = f.janela<TfrmPCPParam>();
    EXPECT_EQ(w->windowTitle(), u":: PCP - Parâmetros :: "_s);
    EXPECT_EQ(w->dataset()->RecordCount(), 1);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frm_pcp_param"_s);
    // The period search by the final date.
    w->dtpPesqIni->setDate(QDate(2026, 1, 1));
    // The stored plan runs from 1 January to 31 March. This January period contains its start but
    // not its end, so finding nothing proves that the start date is not what is compared.
    w->dtpPesqFim->setDate(QDate(2026, 1, 31));
    w->btnBusca->click();
    EXPECT_EQ(w->dataset()->RecordCount(), 0);
    w->dtpPesqIni->setDate(QDate(2026, 3, 15));
    // From 15 March to 20 April contains 31 March, so the same plan is now found although it
    // started earlier.
    w->dtpPesqFim->setDate(QDate(2026, 4, 20));
    w->btnBusca->click();
    EXPECT_EQ(w->dataset()->RecordCount(), 1);

    w->actNovo->trigger();
    EXPECT_EQ(w->dbcPedCompNReceb->currentText(), u"Sim"_s);
    EXPECT_EQ(w->dbcHabMovEst->currentText(), u"Sim"_s);
    EXPECT_EQ(w->dbcMovEst->currentText(), u"02-Fiscal"_s);
    EXPECT_FALSE(w->dbcMovEst->isHidden());
    EXPECT_EQ(w->dtpPlanoFim->date(), kHoje);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frm_pcp_param_registro"_s);
    QTest::keyClicks(w->dbeDescricao, u"abril"_s);
    w->dtpPlanoIni->setDate(kHoje.addDays(-5));
    // One day before kHoje is the nearest date that must be refused.
    w->dtpPlanoFim->setDate(kHoje.addDays(-1));
    w->actSalvar->trigger();
    EXPECT_EQ(f.caixas.texts(),
              QStringList{u"A data final do plano não pode ser menor que a data de hoje!"_s});
    EXPECT_EQ(w->dataset()->State(), db::DatasetState::Insert);
    f.caixas.clear();
    // Today itself is accepted, which fixes the limit as "not before today". The start stays five
    // days in the past and causes no refusal.
    w->dtpPlanoFim->setDate(kHoje);
    w->actSalvar->trigger();
    EXPECT_TRUE(f.caixas.empty()) << f.caixas.texts().join(u" | "_s).toStdString();
    // The stored set has code 1, so the new one is expected under 2, with the inherited switches
    // written to the table and not merely shown.
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM PCP_PARAM WHERE COD_PARAM = 2 AND DESCRICAO = 'ABRIL'"
                      " AND COD_DIV = 1 AND PED_COMP_N_RECEB = 'S' AND MOV_EST_FISCFISIC = 1"_s),
              1);
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM TLOG_CADASTRO WHERE ROTINA = 'UF_frmPCPParam' AND"
                      " ACAO = 'SALVAR'"_s),
              1);
    EXPECT_EQ(w->dataset()->RecordCount(), 2);
}

} // namespace
