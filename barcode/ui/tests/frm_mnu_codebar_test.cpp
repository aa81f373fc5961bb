// The bar-code menu: the user's rows as a tree, the message of an empty one, and the exact
// caption dispatch with its usage rows.

#include "barcode/ui/frm_mnu_codebar.h"

#include "barcode/barcode_schema.h"
#include "barcode/codebar_menu.h"
#include "framework/app/app_schema.h"
#include "framework/app/menu_catalogue.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/window_opener.h"

#include <QKeyEvent>
#include <QSqlQuery>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::barcode;
using namespace Qt::StringLiterals;

namespace {

// Sets up user 7 of company 1 with the menu catalogue filled but no rights granted, so a test sees
// an empty menu until it calls concedeTudo. Windows opened through the window opener outlive the
// menu, which is why the destructor has to close them.
struct MenuFixture {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, registerBarcodeSchema}};
    tarvo::testing::ScriptedMessages caixas;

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
        // Fills TMENU, the table concedeTudo copies its rights from.
        seedCodeBarMenu(t.db());
        // Stand-ins for the routine windows, counted by class.
        for (const QString &classe : {u"TfrmParamCodeBar"_s, u"TfrmCodeBarCancelamento"_s})
            registerFormClass(classe, [classe] {
                // The lambda holds its own copy of classe, since it runs long after the loop
                // variable is gone. A bare QWidget is enough here: the tests look only at which
                // class was opened, whether it is visible and whether it is the same instance.
                auto *w = new QWidget;
                w->setObjectName(classe);
                return w;
            });
    }
    ~MenuFixture()
    {
        // The opener is shared by the whole process, so a window left open would be found by the
        // next test that expects none. Closing comes before the context reset, while the
        // connection is still set.
        for (const QString &classe : {u"TfrmParamCodeBar"_s, u"TfrmCodeBarCancelamento"_s})
            ui::windowOpener().closeAll(classe);
        db::TRyApplicationContext::ResetForTesting();
    }

    db::Database &db() { return t.db(); }

    // Grants one full right for each TMENU row of the module. It copies what is there at the time
    // of the call, so extra catalogue rows must be added before it, and the tests call it before
    // building the menu.
    void concedeTudo()
    {
        db().exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                  " INCLUIR, ALTERAR, EXCLUIR) SELECT 1, 7, SISTEMA, MENU, ITEM, 'S', 'S', 'S'"
                  " FROM TMENU WHERE SISTEMA = ?"_s,
                  {SistemaCodeBar()});
    }

    // Sorted by name, not by time: a routine opened last can come first in the list.
    QStringList usos()
    {
        QStringList rotinas;
        QSqlQuery q = db().exec(u"SELECT ROTINA FROM TAUDITORIA_USUARIOS ORDER BY ROTINA"_s);
        while (q.next())
            rotinas << q.value(0).toString();
        return rotinas;
    }
};

// Searches all levels for the exact caption and gives the first match, or nullptr when there is
// none.
QTreeWidgetItem *no(QTreeWidget *tree, const QString &caption)
{
    const QList<QTreeWidgetItem *> achados =
        tree->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
    return achados.isEmpty() ? nullptr : achados.first();
}

// menuClick takes no argument, so the item has to be made current first. Calling it directly
// avoids depending on mouse positions.
void escolhe(TfrmMnuCodeBar &menu, const QString &caption)
{
    QTreeWidgetItem *item = no(menu.menu(), caption);
    ASSERT_NE(item, nullptr) << caption.toStdString();
    menu.menu()->setCurrentItem(item);
    menu.menuClick();
}

} // namespace

TEST(TfrmMnuCodeBar, AUserWithoutRowsSeesTheMessageAndAnEmptyTreeAndEscCloses)
{
    MenuFixture f;
    // Created on the heap because Esc may delete the window. The QPointer turns null if that
    // happens, where a plain pointer would dangle.
    auto *menu = new TfrmMnuCodeBar;
    QPointer<TfrmMnuCodeBar> vivo = menu;
    menu->show();
    EXPECT_EQ(menu->windowTitle(), u":: ZodeZev ::"_s);
    EXPECT_EQ(menu->menu()->topLevelItemCount(), 0);
    EXPECT_EQ(f.caixas.texts(),
              QStringList{u"Não há itens disponíveis para este menu e usuário!"_s});
    QTest::keyClick(menu, Qt::Key_Escape);
    // No event loop runs in the test, so a pending deleteLater only takes effect when its event is
    // delivered here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(vivo.isNull() || !vivo->isVisible());
    // Frees the window if Esc merely hid it; deleting a null pointer does nothing.
    delete vivo.data();
}

TEST(TfrmMnuCodeBar, TheTreeHoldsEveryRoutineOnceUnderItsHeading)
{
    MenuFixture f;
    f.concedeTudo();
    TfrmMnuCodeBar menu;
    menu.show();
    EXPECT_TRUE(f.caixas.empty()) << f.caixas.texts().join(u" | "_s).toStdString();
    // Pins the table's size, so adding or removing a routine must be matched here.
    ASSERT_EQ(TabelaMenuCodeBar().size(), 25);
    // A count of exactly 1 catches both a missing routine and a doubled caption. Captions must be
    // unique because the dispatch goes by them.
    for (const app::LinhaMenuModulo &linha : TabelaMenuCodeBar())
        EXPECT_EQ(
            menu.menu()->findItems(linha.caption, Qt::MatchExactly | Qt::MatchRecursive).size(),
            1)
            << linha.caption.toStdString();
    QTreeWidgetItem *param = no(menu.menu(), u"Parâmetros - ZodeZev"_s);
    ASSERT_NE(param, nullptr);
    ASSERT_NE(param->parent(), nullptr);
    EXPECT_EQ(param->parent()->text(0), u"Cadastros"_s);
    // Opens all groups so the size check measures the tree at its fullest.
    menu.menu()->expandAll();
    tarvo::testing::expectFitsClerkScreens(&menu, u"frm_mnu_codebar"_s);
}

TEST(TfrmMnuCodeBar, TheWindowsRightsSitAtTheirCataloguePlaces)
{
    MenuFixture f;
    // Rights rows store only the menu and item numbers. If a caption moved to another place, a
    // user's existing right would silently apply to a different routine; 1/2, for example, must
    // stay with the parameters window.
    const struct {
        int menu;
        int item;
        const char16_t *caption;
    } casos[] = {{1, 2, u"Parâmetros - ZodeZev"},
                 {1, 3, u"Personalização de Etiquetas"},
                 {1, 4, u"Restrições de Validade"},
                 {1, 5, u"Parâmetros - Leitura GS1 128"},
                 {1, 6, u"Parâmetros - Etiqueta Custom. Fabric."},
                 {6, 1, u"Endereços"},
                 {7, 1, u"Gerenciamento de Inventário"}};
    for (const auto &c : casos)
        EXPECT_EQ(f.db()
                      .scalar(u"SELECT DESCRICAO FROM TMENU WHERE SISTEMA = ? AND MENU = ? AND"
                              " ITEM = ?"_s,
                              {SistemaCodeBar(), c.menu, c.item})
                      .toString(),
                  QString::fromUtf16(c.caption))
            << c.menu << "/" << c.item;
}

// A heading and a caption that differs by one accent open nothing and write no usage row; the
// same routine twice brings its one window forward and writes two rows; another routine still
// opens while the first is open.
TEST(TfrmMnuCodeBar, OpensByTheExactCaptionOnly)
{
    MenuFixture f;
    // Adds an unaccented twin of a real caption at 1/9. It goes in before concedeTudo so that it
    // is granted and appears in the tree; otherwise escolhe would not find it and the near miss
    // would go untested.
    app::gravaLinhasCatalogo(f.db(), {{SistemaCodeBar(), 1, 9, u"Parametros - ZodeZev"_s}},
                             app::ColunasClasse::Deixa);
    f.concedeTudo();
    // Not shown: choosing a node of a shown tree scrolls to it and expands its group, whose
    // expansion swallows the next click as a key expansion does.
    TfrmMnuCodeBar menu;
    escolhe(menu, u"Cadastros"_s);
    escolhe(menu, u"Parametros - ZodeZev"_s);
    EXPECT_TRUE(f.usos().isEmpty());
    EXPECT_EQ(ui::windowOpener().instance(u"TfrmParamCodeBar"_s), nullptr);

    escolhe(menu, u"Parâmetros - ZodeZev"_s);
    QWidget *param = ui::windowOpener().instance(u"TfrmParamCodeBar"_s);
    ASSERT_NE(param, nullptr);
    escolhe(menu, u"Parâmetros - ZodeZev"_s);
    // The same pointer shows that the second choice reused the window instead of building another.
    EXPECT_EQ(ui::windowOpener().instance(u"TfrmParamCodeBar"_s), param);
    escolhe(menu, u"Cancelamento de Etiquetas"_s);
    QWidget *canc = ui::windowOpener().instance(u"TfrmCodeBarCancelamento"_s);
    ASSERT_NE(canc, nullptr) << f.caixas.texts().join(u" | "_s).toStdString();
    EXPECT_TRUE(canc->isVisible());
    EXPECT_TRUE(param->isVisible());
    // Three rows for three successful choices, reopening included. "Cancelamento" comes first only
    // because usos sorts by name.
    EXPECT_EQ(f.usos(), (QStringList{u"Cancelamento de Etiquetas"_s, u"Parâmetros - ZodeZev"_s,
                                     u"Parâmetros - ZodeZev"_s}));
    EXPECT_TRUE(f.caixas.empty()) << f.caixas.texts().join(u" | "_s).toStdString();
}
