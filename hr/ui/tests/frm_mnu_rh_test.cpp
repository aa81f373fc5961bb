/*
 * Checks the two personnel menus: which items they show, which windows a choice opens and whether
 * a usage row is written. Items are picked through the tree as a clerk would, and results are read
 * from the application's top-level windows and the audit table. Windows opened this way are not
 * held by the tests, so each test that opens some closes them by class name.
 */
#include "hr/ui/frm_mnu_rh.h"
#include "hr/ui/hr_windows.h"
#include "hr/ui/tests/rh_janelas_fixture.h"

#include "framework/testing/layout_check.h"
#include "framework/ui/window_opener.h"

#include <QApplication>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

using namespace tarvo;
using namespace tarvo::hr;
using namespace tarvo::hr::testing;
using namespace Qt::StringLiterals;

namespace {

// Hidden windows are left out, so a window that was closed but not destroyed does not count.
int abertas(const QString &classe)
{
    int n = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == classe && w->isVisible())
            ++n;
    return n;
}

// Searches all levels of the tree for the exact caption. The ASSERT returns only from this helper;
// the calling test goes on after a failure.
void escolhe(ui::ModuleMenuWindow &menu, const QString &caption)
{
    const QList<QTreeWidgetItem *> achados =
        menu.menu()->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(achados.size(), 1) << caption.toStdString();
    menu.menu()->setCurrentItem(achados.first());
    menu.menuClick();
}

int usos(db::Database &db)
{
    return db.scalar(u"SELECT COUNT(*) FROM TAUDITORIA_USUARIOS"_s).toInt();
}

} // namespace

TEST(FrmMnuRH, PersonnelMenuOpensItsRegistersOnceEach)
{
    // Declared before the menu, so the database and context outlive the window.
    JanelasFixture f;
    registerHrWindows();
    auto menu = std::make_unique<TfrmMnuDepartamentoPessoal>();
    menu->show();
    EXPECT_EQ(menu->windowTitle(), u":: Departamento Pessoal ::"_s);
    tarvo::testing::expectFitsClerkScreens(menu.get(), u"frm_mnu_departamento_pessoal"_s);
    escolhe(*menu, u"Cargos"_s);
    // The second choice must reuse the open window, hence the count of 1 below.
    escolhe(*menu, u"Cargos"_s);
    EXPECT_EQ(abertas(u"TfrmRHCargos"_s), 1);
    escolhe(*menu, u"Setores"_s);
    EXPECT_EQ(abertas(u"TfrmRHSetores"_s), 1);
    EXPECT_GE(usos(f.db), 1);
    // Closed while the fixture's database still exists, and so that no window is left to be
    // counted by a later test.
    ui::windowOpener().closeAll(u"TfrmRHCargos"_s);
    ui::windowOpener().closeAll(u"TfrmRHSetores"_s);
}

TEST(FrmMnuRH, DepartmentPersonnelMenuWritesNoUsageRow)
{
    JanelasFixture f;
    registerHrWindows();
    auto menu = std::make_unique<TfrmMnuDpPessoal>();
    menu->show();
    EXPECT_EQ(menu->windowTitle(), u"Mód. Depto Pessoal"_s);
    tarvo::testing::expectFitsClerkScreens(menu.get(), u"frm_mnu_dp_pessoal"_s);
    const QStringList esperadas{u"Depto Pessoal"_s, u"Colaborador"_s, u"Ficha Financeira"_s,
                                u"Tipo Despesa"_s};
    QStringList vistas;
    // The iterator visits a parent before its children, which is why the module caption comes
    // first in the expected list.
    for (QTreeWidgetItemIterator it(menu->menu()); *it; ++it)
        vistas << (*it)->text(0);
    EXPECT_EQ(vistas, esperadas);
    escolhe(*menu, u"Tipo Despesa"_s);
    EXPECT_EQ(usos(f.db), 0);
    ui::windowOpener().closeAll(u"TfrmDpTipoDespesa"_s);
}

TEST(FrmMnuRH, UserWithoutRoutinesGetsTheMessageAndAnEmptyTree)
{
    // Without rights the menu items exist in the catalogue but none is granted to the user.
    JanelasFixture f(false);
    auto menu = std::make_unique<TfrmMnuDepartamentoPessoal>();
    menu->show();
    EXPECT_EQ(menu->menu()->topLevelItemCount(), 0);
    EXPECT_EQ(f.caixas.texts(),
              QStringList{u"Não há itens disponíveis para este menu e usuário!"_s});
}
