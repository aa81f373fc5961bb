/*
 * Drives the employee, expense type and financial sheet windows and the entry dialog against a
 * seeded database. The tests type into the editors, trigger the actions or call the handlers
 * directly, then compare the scripted messages, the grid and the stored rows. Data goes from the
 * dialog to the table and back through the sheet's search, so the last test depends on its own
 * earlier steps.
 */
#include "hr/ui/frm_dp_cadastros.h"
#include "hr/ui/frm_dp_ficha_financ.h"
#include "hr/ui/tests/rh_janelas_fixture.h"

#include "framework/testing/layout_check.h"

#include <QAction>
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

namespace {

// The base order matters: JanelasFixture is built first, so its database, context and message
// catcher are ready when this constructor inserts rows.
struct Fixture : JanelasFixture, ::testing::Test {
    Fixture()
    {
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, NOME_FANTASIA) VALUES (1, 40, 'JOAO')"_s);
        // Employee 2 belongs to company 2. It must stay out of the grid of company 1, yet it
        // counts when the next employee code is taken.
        db.exec(u"INSERT INTO DP_COLABORADOR (COD_EMP, COD_COL, COD_FIL, NOME, SALARIO_ATUAL,"
                " DT_ADIMISSAO) VALUES (1, 1, 1, 'JOAO', 1500, ?), (2, 2, 5, 'OUTRO', 900, ?)"_s,
                {QDate(2024, 1, 1), QDate(2024, 1, 1)});
        db.exec(u"INSERT INTO DP_TIPO_DESPESA (COD_EMP, COD_TIPO, NOME) VALUES (1, 1, 'VALE')"_s);
    }
};

} // namespace

TEST_F(Fixture, EmployeeWindowListsTheCompanyAndChecksTheAdmission)
{
    auto w = std::make_unique<TfrmDpColaborador>();
    w->show();
    EXPECT_EQ(w->windowTitle(), u":: Colaboradores ::"_s);
    EXPECT_EQ(w->grade->model()->rowCount(), 1);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frm_dp_colaborador"_s);
    // Triggered twice on purpose: the second call must neither leave insert mode nor add another
    // row, as the final count of 2 confirms.
    w->Novo->trigger();
    w->Novo->trigger();
    EXPECT_TRUE(w->inserindo());
    QTest::keyClicks(w->dbeNome, u"JOAO"_s);
    // The exit handler is called directly; it fills the customer code by matching the typed name
    // with customer 40.
    w->dbeNomeExit();
    EXPECT_EQ(w->dbeCodCli->text(), u"40"_s);
    QTest::keyClicks(w->dbeSalario, u"1800"_s);
    w->Salvar->trigger();
    // The first save lacks only the admission date. The refusal leaves the insertion open, so the
    // date can be typed and the save repeated.
    EXPECT_EQ(caixas.texts(), QStringList{u"Informe a Data de Admissão"_s});
    QTest::keyClicks(w->dbeAdmissao, u"010224"_s);
    w->Salvar->trigger();
    EXPECT_EQ(caixas.texts().size(), 1);
    EXPECT_EQ(w->grade->model()->rowCount(), 2);
    // Codes 1 and 2 exist in different companies and the new one is 3, so the numbering runs
    // across companies.
    EXPECT_EQ(db.scalar(u"SELECT MAX(COD_COL) FROM DP_COLABORADOR"_s).toInt(), 3);
}

TEST_F(Fixture, ExpenseTypeWindowSavesThroughTheRules)
{
    auto w = std::make_unique<TfrmDpTipoDespesa>();
    w->show();
    EXPECT_EQ(w->windowTitle(), u":: Tipo de Despesa ::"_s);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frm_dp_tipo_despesa"_s);
    w->Novo->trigger();
    w->Salvar->trigger();
    EXPECT_EQ(caixas.texts(), QStringList{u"Informe o Nome da despesa"_s});
    QTest::keyClicks(w->dbeNome, u"adiantamento"_s);
    w->Salvar->trigger();
    // One seeded type plus the new one; the refused save added nothing.
    EXPECT_EQ(w->grade->model()->rowCount(), 2);
}

TEST_F(Fixture, SheetRefusesAnotherBranchsEmployeeAndAnEmptyDeletion)
{
    auto w = std::make_unique<TfrmDpFichaFinanc>();
    w->show();
    EXPECT_EQ(w->windowTitle(), u":: Ficha Financeira ::"_s);
    EXPECT_FALSE(w->cbbStatus->isEditable());
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frm_dp_ficha_financ"_s);
    // The grid is still empty because no search has been made, so there is nothing to delete.
    w->Excluir->trigger();
    EXPECT_EQ(caixas.texts(), QStringList{u"Não há registros a serem excluídos"_s});
    // Employee 1 is stored in branch 1, so choosing the second branch item must make the same code
    // invalid.
    w->cbbFilial->setCurrentIndex(1);
    QTest::keyClicks(w->edtCodCol, u"1"_s);
    w->edtCodColExit();
    EXPECT_EQ(caixas.texts().last(),
              u"Código do colaborador inválido.\rPode ser que não esteja cadastrado nesta Filial ou"
              " click no botão pesquisar"_s);
}

TEST_F(Fixture, DetailDialogStoresConsecutiveEntriesAndTheSearchFindsThem)
{
    TfrmDetFichaFinanc d(1, 1);
    d.show();
    tarvo::testing::expectFitsClerkScreens(&d, u"frm_det_ficha_financ"_s);
    EXPECT_FALSE(d.cbbStatus->isEditable());
    for (int i = 0; i < 3; ++i) {
        d.cbbTipo->setCurrentIndex(0);
        // The index completes the day, giving 10/01/24, 11/01/24 and 12/01/24.
        d.edtData->setText(u"1%1/01/24"_s.arg(i));
        d.edtValor->setText(u"25,50"_s);
        d.cbbStatus->setCurrentIndex(1);
        d.btnAdicionarClick();
    }
    // The table starts empty, so the three entries are numbered from 1 without gaps.
    EXPECT_EQ(d.gravados, (QList<int>{1, 2, 3}));
    auto w = std::make_unique<TfrmDpFichaFinanc>();
    w->show();
    QTest::keyClicks(w->edtCodCol, u"1"_s);
    w->edtCodColExit();
    EXPECT_EQ(w->edtNomeCol->text(), u"JOAO"_s);
    // The period from 1 to 31 January 2024 encloses the three entry dates, and the status matches
    // the one they were stored with.
    QTest::keyClicks(w->edtDataIni, u"010124"_s);
    QTest::keyClicks(w->edtDataFim, u"310124"_s);
    w->cbbStatus->setCurrentIndex(1);
    w->btnPesqDesItnClick();
    EXPECT_EQ(w->dbgVales->model()->rowCount(), 3) << caixas.texts().join(u"|"_s).toStdString();
    EXPECT_EQ(w->dbgVales->model()->index(0, 4).data().toString(), u"1-PAGO"_s);
    // Altering the first entry's value through the dialog keeps its number.
    TfrmDetFichaFinanc altera(1, 1);
    // Loads entry 1 with its current date, value and status, so the next add click updates it: the
    // count stays at 3 and only the value changes to 30.
    altera.editaLancamento(1, 1, QDate(2024, 1, 10), 25.5, 1);
    altera.edtValor->setText(u"30,00"_s);
    altera.btnAdicionarClick();
    EXPECT_EQ(altera.gravados, QList<int>{1});
    EXPECT_DOUBLE_EQ(db.scalar(u"SELECT VALOR FROM DP_FICHAFINANC WHERE SEQ = 1"_s).toDouble(), 30.0);
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM DP_FICHAFINANC"_s).toInt(), 3);
    // Starting anew must clear both the employee code and the rows found by the search.
    w->NovoExecute();
    EXPECT_TRUE(w->edtCodCol->text().isEmpty());
    EXPECT_EQ(w->dbgVales->model()->rowCount(), 0);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frm_dp_ficha_financ_vales"_s);
}
