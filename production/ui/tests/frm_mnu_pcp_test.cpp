// The production menu: the user's rows under the four groups, the places of the windows'
// rights, and the exact caption dispatch (one window per routine, a new label layout window
// every time).

#include "production/ui/frm_mnu_pcp.h"

#include "framework/app/app_schema.h"
#include "framework/app/menu_catalogue.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/window_opener.h"
#include "production/pcp_comum.h"
#include "production/pcp_menu.h"

#include <QPointer>
#include <QSqlQuery>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::production;
using namespace Qt::StringLiterals;

namespace {

// One class for each opening behaviour under test: the first keeps a single window, the second
// gets a new one at every choice.
const QStringList kClasses{u"TfrmPCPParam"_s, u"TfrmLayoutEtiqPesoItemSepAut"_s};

// Gives the menu a logged-in user with full rights and registers simple widgets under the window
// class names, so the dispatch can be followed without building the real windows. Every created
// widget is recorded in criadas.
struct MenuFixture {
    tarvo::testing::TestDatabase t{app::registerAppSchema};
    tarvo::testing::ScriptedMessages caixas;
    // QPointer turns null when its widget is destroyed, so windows that were closed and deleted
    // can stay in the list without becoming dangling pointers.
    QList<QPointer<QWidget>> criadas;

    MenuFixture()
    {
        db::TRyApplicationContext::SetConnections(&t.db());
        db::TRyApplicationContextUserData user;
        user.userCode = 7;
        user.companyCode = 1;
        user.name = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(user);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        t.db().exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO)"
                    " VALUES (1, 7, 'ANA', 'ANA')"_s);
        // Must come before the rights below, which are copied from TMENU: with no menu rows there
        // the user would receive none.
        seedPCPMenu(t.db());
        for (const QString &classe : kClasses)
            registerFormClass(classe, [this, classe] {
                // Named after its class so that a test can tell which routine created it.
                auto *w = new QWidget;
                w->setObjectName(classe);
                criadas << w;
                return w;
            });
        // One row is granted for each menu row of the system, headings included, with 'S' for all
        // three permissions.
        t.db().exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                    " INCLUIR, ALTERAR, EXCLUIR) SELECT 1, 7, SISTEMA, MENU, ITEM, 'S', 'S', 'S'"
                    " FROM TMENU WHERE SISTEMA = ?"_s,
                    {SistemaPcp()});
    }
    ~MenuFixture()
    {
        // Windows are closed through the opener first. Those that closing destroys have become
        // null in criadas, where delete does nothing; the others are freed by the loop.
        for (const QString &classe : kClasses)
            ui::windowOpener().closeAll(classe);
        for (const QPointer<QWidget> &w : criadas)
            delete w.data();
        // The context still points to t's database, and t is destroyed after this body, so the
        // pointer is dropped first.
        db::TRyApplicationContext::ResetForTesting();
    }
    int usos()
    {
        return t.db().scalar(u"SELECT COUNT(*) FROM TAUDITORIA_USUARIOS"_s).toInt();
    }
};

// Selects the item before calling menuClick, which takes no argument and so has to find its
// routine from the menu's own state. The match is exact and covers nested items. A failed
// assertion leaves this helper alone; the calling test goes on.
void escolhe(TfrmMnuPCP &menu, const QString &caption)
{
    const QList<QTreeWidgetItem *> achados =
        menu.menu()->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_FALSE(achados.isEmpty()) << caption.toStdString();
    menu.menu()->setCurrentItem(achados.first());
    menu.menuClick();
}

} // namespace

TEST(TfrmMnuPCP, EveryRoutineOnceUnderItsGroupAndTheRightsAtTheirPlaces)
{
    MenuFixture f;
    TfrmMnuPCP menu;
    menu.show();
    EXPECT_EQ(menu.windowTitle(), u":: PCP ::"_s);
    EXPECT_TRUE(f.caixas.empty()) << f.caixas.texts().join(u" | "_s).toStdString();
    ASSERT_EQ(TabelaMenuPCP().size(), 24);
    // Exactly one match catches both a routine missing from the tree and one placed under two
    // groups.
    for (const app::LinhaMenuModulo &linha : TabelaMenuPCP())
        EXPECT_EQ(
            menu.menu()->findItems(linha.caption, Qt::MatchExactly | Qt::MatchRecursive).size(), 1)
            << linha.caption.toStdString();
    // Pins captions to their menu and item numbers, because rights are stored by those numbers: a
    // shifted item would hand one routine's permissions to another. Item 0 of menu 1 is the group
    // heading itself, and its routines count from 1.
    const struct {
        int menu;
        int item;
        const char16_t *caption;
    } casos[] = {{1, 0, u"Tabelas"},
                 {1, 1, u"Parâmetros de Produção"},
                 {1, 2, u"Postos de Trabalho"},
                 {1, 5, u"Produtos/Mat. por Posto Trabalho"},
                 {1, 7, u"Árvore/Formulação"},
                 {1, 8, u"Plano de Vendas"},
                 {2, 1, u"Gerar Plano de Produção"},
                 {3, 1, u"Produção e Perdas"},
                 {4, 9, u"Ordem de Produção X Apontamento"},
                 {1, 3, u"Horas Disponíveis"},
                 {1, 4, u"Mão de Obra X Posto Trabalho"},
                 {1, 6, u"Sequência de Fabricação"},
                 {1, 9, u"Layout Etiquetas"}};
    for (const auto &c : casos)
        EXPECT_EQ(f.t.db()
                      .scalar(u"SELECT DESCRICAO FROM TMENU WHERE SISTEMA = 'PCP' AND MENU = ?"
                              " AND ITEM = ?"_s,
                              {c.menu, c.item})
                      .toString(),
                  QString::fromUtf16(c.caption))
            << c.menu << "/" << c.item;
    // Collapsed groups would hide their rows from the layout check.
    menu.menu()->expandAll();
    tarvo::testing::expectFitsClerkScreens(&menu, u"frm_mnu_pcp"_s);
}

TEST(TfrmMnuPCP, OneWindowARoutineAndANewLabelLayoutWindowEveryTime)
{
    MenuFixture f;
    TfrmMnuPCP menu;
    // A group heading is a valid item to choose, but it must open nothing and record no use.
    escolhe(menu, u"Tabelas"_s);
    EXPECT_EQ(f.usos(), 0);
    EXPECT_TRUE(f.criadas.isEmpty());
    escolhe(menu, u"Parâmetros de Produção"_s);
    QWidget *param = ui::windowOpener().instance(u"TfrmPCPParam"_s);
    ASSERT_NE(param, nullptr);
    escolhe(menu, u"Parâmetros de Produção"_s);
    // The second choice has to return the very same widget, not just another of the same class.
    EXPECT_EQ(ui::windowOpener().instance(u"TfrmPCPParam"_s), param);
    escolhe(menu, u"Layout Etiquetas"_s);
    escolhe(menu, u"Layout Etiquetas"_s);
    int layouts = 0;
    // Null entries are skipped, and each surviving layout window adds one, since the comparison
    // counts as 1 when true.
    for (const QPointer<QWidget> &w : f.criadas)
        layouts += w && w->objectName() == u"TfrmLayoutEtiqPesoItemSepAut"_s;
    EXPECT_EQ(layouts, 2);
    // Uses are counted by choice and not by window: two choices of the parameters and two of the
    // layouts make four, though three windows were created.
    EXPECT_EQ(f.usos(), 4);
    EXPECT_TRUE(f.caixas.empty()) << f.caixas.texts().join(u" | "_s).toStdString();
}
