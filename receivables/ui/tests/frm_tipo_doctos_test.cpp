/*
 * Drives the document-type window against a fixture database and checks its grid, its messages and
 * the stored rows. The fixture puts user, company and connection into a process-wide context
 * before a window is built and clears them afterwards. Tests then open the window through the menu
 * row or through `abre`, act on it by clicks, keys and actions, and compare the texts gathered in
 * `boxes`.
 */
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/ui/window_opener.h"
#include "receivables/receivables_menu.h"
#include "receivables/tests/relatorios_receber_fixture.h"
#include "receivables/ui/frm_tipo_doctos.h"
#include "receivables/ui/receivables_windows.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::receivables;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;

namespace {

// User 1 of company 1 holds the register's rights item; company 1 has "NF".
struct FrmTipoDoctos : ::testing::Test, receivables::testing::ReportsFixture {
    ScriptedMessages boxes;

    FrmTipoDoctos()
    {
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 1, 'Contas a Receber', 1, 4, 'S', 'S',"
                " 'S')"_s);
        // The 'XX' row belongs to company 2, so a list that ignored the company would show two
        // rows instead of one.
        db.exec(u"INSERT INTO CR_TIPODOCTO (COD_EMP, COD_TIP, DESCRICAO) VALUES"
                " (1, 'NF', 'NOTA FISCAL'), (2, 'XX', 'OUTRA EMPRESA')"_s);
        db::TRyApplicationContextUserData user;
        user.userCode = 1;
        user.companyCode = 1;
        db::TRyApplicationContext::SetUserData(user);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContext::SetConnections(&db);
    }
    // The context holds a pointer to the fixture's `db`. This body runs before the base classes
    // are destroyed, so the pointer is cleared while `db` still exists.
    ~FrmTipoDoctos() override
    {
        db::TRyApplicationContext::SetConnections(nullptr);
        db::TRyApplicationContext::ResetForTesting();
    }
    std::unique_ptr<TfrmTipoDoctos> abre()
    {
        auto w = std::make_unique<TfrmTipoDoctos>(db);
        // The `unique_ptr` owns the window; if closing also deleted it, the pointer would free it
        // a second time.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        return w;
    }
    // Starts a new row and types both fields as keystrokes, so that the edits' own input handling
    // runs. It does not save: the caller triggers `actSalvar` and then checks the outcome.
    static void novo(TfrmTipoDoctos &w, const QString &tipo, const QString &descricao)
    {
        w.actNovo->trigger();
        w.edtTipo->clear();
        QTest::keyClicks(w.edtTipo, tipo);
        w.edtDescricao->clear();
        QTest::keyClicks(w.edtDescricao, descricao);
    }
};

} // namespace

// The menu row opens the register with its caption, its rights item and the company's types
// alone.
TEST_F(FrmTipoDoctos, OpensFromItsMenuRowWithTheCompanysTypes)
{
    const app::LinhaMenuModulo *linha =
        app::LinhaPorCaption(TabelaMenuReceber(), u"Tipos de Doctos"_s);
    ASSERT_NE(linha, nullptr);
    registerReceivablesWindows();
    // The opener creates the window from the class named in the menu row, so the windows must be
    // registered first.
    QWidget *aberta = ui::windowOpener().open(linha->classe, ui::ModoAbertura());
    auto *w = qobject_cast<TfrmTipoDoctos *>(aberta);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), u":: Tipos de Doctos ::"_s);
    EXPECT_EQ(w->item(), kItemTiposDoctos);
    EXPECT_TRUE(w->actNovo->isEnabled());
    EXPECT_EQ(w->model()->rowCount(), 1);
    EXPECT_EQ(w->model()->headerData(0, Qt::Horizontal).toString(), u"Tipo"_s);
    w->ckbTodosRegistros->click();
    EXPECT_EQ(w->model()->rowCount(), 1); // another company's types stay its own
    tarvo::testing::expectFitsClerkScreens(w, u"TfrmTipoDoctos"_s);
    w->close();
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u" | "_s).toStdString();
}

// "Novo" and "Salvar": a repeated code and an empty description are refused with the register's
// messages and the row stays in insert; a good one is saved in capitals, not highlighted.
TEST_F(FrmTipoDoctos, ANewTypeIsSavedOrRefusedWithItsMessage)
{
    auto w = abre();
    // "nf" typed in small letters must collide with the fixture's 'NF'.
    novo(*w, u"nf"_s, u"outra nota"_s);
    w->actSalvar->trigger();
    novo(*w, u"dp"_s, QString());
    w->actSalvar->trigger();
    EXPECT_EQ(boxes.texts(), (QStringList{u"Tipo já Cadastrado!"_s, u"Informe a Descrição!"_s}));
    EXPECT_EQ(w->adodtsTipoDocto.State(), db::DatasetState::Insert);
    // Only the description is typed here, because the refused row still holds the code "dp".
    QTest::keyClicks(w->edtDescricao, u"duplicata"_s);
    w->actSalvar->trigger();
    // The flag stands in the WHERE clause, so a row saved with another value would give no text
    // and fail the comparison.
    EXPECT_EQ(db.scalar(u"SELECT DESCRICAO FROM CR_TIPODOCTO WHERE COD_EMP = 1 AND COD_TIP = 'DP'"
                        " AND DESTACA_INTEGRACAO_CONT = 'N'"_s)
                  .toString(),
              u"DUPLICATA"_s);
    EXPECT_EQ(w->pgcPrincipal->currentWidget(), w->tbsPesquisa);
    // 'NF' from the fixture plus the new 'DP'.
    EXPECT_EQ(w->model()->rowCount(), 2);
}

// "Excluir" of the test boletos' type is refused before anything else.
TEST_F(FrmTipoDoctos, TheBoletoTestTypeIsNotDeleted)
{
    db.exec(u"INSERT INTO CR_TIPODOCTO (COD_EMP, COD_TIP, DESCRICAO) VALUES (1, 'BT', 'TESTE')"_s);
    auto w = abre();
    // The search fills the dataset, which has to hold the 'BT' row before `Locate` can make it the
    // current one for the deletion.
    w->PesquisaTipos(true);
    ASSERT_TRUE(w->adodtsTipoDocto.Locate(u"COD_TIP"_s, u"BT"_s));
    w->actExcluir->trigger();
    EXPECT_EQ(boxes.texts(),
              QStringList{u"Tipo de documento reservado para emissão de boletos teste, impossível"
                          " excluir!"_s});
    // Both 'NF' and 'BT' are still there.
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM CR_TIPODOCTO WHERE COD_EMP = 1"_s).toInt(), 2);
}
