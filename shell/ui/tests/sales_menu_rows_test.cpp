/*
 * Follows a click on a sales menu row through to the window it opens, and two rows of the main
 * tree to the plan for opening them. The tests that open windows prepare a database, set the
 * company and user in the shared context, seed the menus, grant rights, register the window
 * classes and install a MdiWindowOpener over a local QMdiArea, in that order, before they drive
 * the tree of TF_vendas. The two main tree tests need neither area nor opener: they ask
 * PlanejaAbertura for its steps and then look the resulting class name up in the form registry.
 * The context and the opener are set through static or free functions and point to locals of the
 * test.
 */
#include "admin/ui/admin_windows.h"
#include "commercial/commercial_schema.h"
#include "commercial/sales_menu_catalogue.h"
#include "commercial/sales_menu_table.h"
#include "commercial/ui/commercial_windows.h"
#include "commercial/ui/tf_vendas.h"
#include "commissions/ui/commissions_windows.h"
#include "framework/app/app_schema.h"
#include "framework/app/menu_catalogue.h"
#include "framework/app/usage_log.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/ui/form_registry.h"
#include "pricing/ui/pricing_windows.h"
#include "sales/ui/f_orcamentos.h"
#include "sales/ui/f_pedido.h"
#include "sales/ui/sales_windows.h"
#include "shell/menu_dispatch.h"
#include "shell/shell_schemas.h"
#include "shell/ui/mdi_window_opener.h"
#include "shell/ui/placeholders.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSignalBlocker>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace Qt::StringLiterals;

// With the placeholders registered as the program does once every area registered its
// windows, every row of the sales menu opens a window of its class in the MDI area.
TEST(SalesMenuRows, EveryRowOpensARegisteredClass)
{
    // The windows the rows open read their areas' tables.
    tarvo::testing::TestDatabase t{{app::registerAppSchema, shell::registerAreaSchemas}};
    db::Database &db = t.db();
    // Collects the message texts raised while the test runs. They are appended to the failure
    // output, because a row that raised a message in place of a window is explained by that text,
    // and the list has to be empty at the end.
    tarvo::testing::ScriptedMessages boxes;
    app::registerUsageLogRoutines();
    db::TRyApplicationContext::SetConnections(&db);
    db::TRyApplicationContextCompanyData company;
    company.companyCode = 1;
    db::TRyApplicationContext::SetCompanyData(company);
    db::TRyApplicationContextUserData user;
    user.companyCode = 1;
    user.userCode = 1;
    user.name = u"ADMINISTRADOR"_s;
    db::TRyApplicationContext::SetUserData(user);
    app::seedMenuCatalogue(db);
    commercial::seedSalesMenu(db);
    // Gives user 1 of company 1 the three rights on the rows TMENU holds at this moment. It has to
    // come after the seeding, since a row added later would have no entry in TUSUARIOS_MENU.
    db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, INCLUIR,"
            " ALTERAR, EXCLUIR) SELECT 1, 1, SISTEMA, MENU, ITEM, 'S', 'S', 'S' FROM TMENU"_s);
    db.exec(u"INSERT INTO VD_PARAMETRO (QTDVIASIMPGRAFPED) VALUES (1)"_s);

    commercial::registerCommercialWindows();
    pricing::registerPricingWindows();
    sales::registerSalesWindows();
    commissions::ui::registerCommissionsWindows();
    // Runs after the areas' own registration. A placeholder must not take over a class that an
    // area registered: the orders test makes the same call and still expects the real
    // sales::TF_orcamentos.
    shell::registerPlaceholderWindows(commercial::ClassesMenuVendas() +
                                      commercial::ClassesCatalogoVendas());
    // Looks at the registry before a window is opened, so a missing class is reported by its own
    // name and not as a row that failed to open. EXPECT lets the loop go on and list each one that
    // is missing.
    for (const QString &classe :
         commercial::ClassesMenuVendas() + commercial::ClassesCatalogoVendas())
        EXPECT_TRUE(isFormClassRegistered(classe)) << classe.toStdString();

    QMdiArea area;
    area.resize(1280, 720);
    area.show();
    // Declared after the area it points to, so it is destroyed before it.
    shell::MdiWindowOpener opener(&area);
    ui::installWindowOpener(&opener);
    // Created without a parent; addSubWindow puts it in a sub window owned by the area, which
    // deletes it.
    auto *menu = new commercial::TF_vendas;
    area.addSubWindow(menu)->show();
    {
        // While the blocker lives, the tree emits no signals, so expanding it runs no slot
        // connected to them. The inner braces end the block before the rows are selected, when the
        // signals are wanted again.
        const QSignalBlocker quiet(menu->menu());
        menu->menu()->expandAll();
    }
    for (const commercial::LinhaMenuVendas &linha : commercial::TabelaMenuVendas()) {
        // The search covers every level of the tree and wants the whole caption. Exactly one hit
        // is required: with none there is nothing to click, and with two the test could not tell
        // which item belongs to the row of the table.
        const auto found =
            menu->menu()->findItems(linha.caption, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(found.size(), 1) << linha.caption.toStdString();
        // menuClick takes no argument and works from the current item, so the selection has to
        // come first.
        menu->menu()->setCurrentItem(found.first());
        ASSERT_FALSE(menu->skip());
        menu->menuClick();
        EXPECT_TRUE(opener.isOpen(linha.classe))
            << linha.caption.toStdString() << boxes.texts().join(u" | "_s).toStdString();
        QWidget *form = opener.instance(linha.classe);
        ASSERT_NE(form, nullptr) << linha.caption.toStdString();
        // The routine's own window, or the placeholder named after the class.
        EXPECT_TRUE(form->objectName() == linha.classe ||
                    QString::fromLatin1(form->metaObject()->className()).endsWith(linha.classe))
            << linha.caption.toStdString();
        // Non-modal windows open inside the main window, placed as the row says.
        if (!linha.modal) {
            // The area wraps a widget in a QMdiSubWindow, which becomes its parent. A form with
            // another parent was opened outside the area.
            auto *sub = qobject_cast<QMdiSubWindow *>(form->parentWidget());
            ASSERT_NE(sub, nullptr) << linha.caption.toStdString();
            // The position is compared only for rows with a top of zero or more and no special
            // treatment; for the others it is left unchecked.
            if (linha.top >= 0 && linha.especial == commercial::EspecialVendas::Nenhuma) {
                // Moved in only as far as the area needs to hold it whole.
                const QSize sala = area.viewport()->size();
                // With a viewport 1280 wide and a sub window 800 wide, a row asking for left 600
                // is expected at 480, because 1280 - 800 = 480. A sub window 1400 wide gives
                // max(0, -120) = 0 and is expected at 0. The inner max keeps the upper bound from
                // falling below the lower one, which std::clamp does not allow.
                const QPoint pedida(
                    std::clamp(linha.left, 0, std::max(0, sala.width() - sub->width())),
                    std::clamp(linha.top, 0, std::max(0, sala.height() - sub->height())));
                EXPECT_EQ(sub->pos(), pedida) << linha.caption.toStdString();
            }
        }
        // Deletion through deleteLater only posts an event, and no event loop runs between two
        // rows. The next line delivers those events at once, so the next row starts without the
        // window of this one.
        opener.closeAll(linha.classe);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u" | "_s).toStdString();
    // The total is a literal, not worked out from the table, so it has to be changed along with
    // anything that alters how many usage entries this run writes.
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM TAUDITORIA_USUARIOS"_s).toInt(), 150);
    // Takes the local opener out of use before it is destroyed.
    ui::installWindowOpener(nullptr);
}

// The main tree's "Cidades" row opens the main menu's cities register by its caption.
TEST(SalesMenuRows, MainTreeCitiesRowOpensTheCitiesRegister)
{
    tarvo::testing::TestDatabase t{{app::registerAppSchema, shell::registerAreaSchemas}};
    db::Database &db = t.db();
    commercial::seedSalesMenu(db);
    db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, INCLUIR,"
            " ALTERAR, EXCLUIR) SELECT 1, 1, SISTEMA, MENU, ITEM, 'S', 'S', 'S' FROM TMENU"_s);
    admin::ui::registerAdminWindows();
    // Only the plan is made here, and no window is opened. The size is asserted before first() is
    // called, since first() needs a list that is not empty.
    const shell::PlanoAbertura plano =
        shell::PlanejaAbertura(db, {1, 1, u"ADMINISTRADOR"_s, {}}, {app::sistemaPrincipal(), 1, 2});
    ASSERT_TRUE(plano.encontrada);
    ASSERT_TRUE(plano.permitida);
    ASSERT_EQ(plano.passos.size(), 1);
    // A step of type Fixa carries its target in fixa.alvo, while the Classe step of the pricing
    // test carries it in classe, so the type is checked before the name is read.
    EXPECT_EQ(plano.passos.first().tipo, shell::PassoAbertura::Tipo::Fixa);
    EXPECT_EQ(plano.passos.first().fixa.alvo, u"TfrmCidades"_s);
    // The plan yields only a name; this shows that the name can be turned into a window.
    EXPECT_TRUE(isFormClassRegistered(u"TfrmCidades"_s));
}

// The main tree's "Alteração de preços" row opens the pricing of goods entries by class.
TEST(SalesMenuRows, MainTreePricingRowOpensThePricingWindow)
{
    tarvo::testing::TestDatabase t{{app::registerAppSchema, shell::registerAreaSchemas}};
    db::Database &db = t.db();
    commercial::seedSalesMenu(db);
    db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, INCLUIR,"
            " ALTERAR, EXCLUIR) SELECT 1, 1, SISTEMA, MENU, ITEM, 'S', 'S', 'S' FROM TMENU"_s);
    pricing::registerPricingWindows();
    const shell::PlanoAbertura plano =
        shell::PlanejaAbertura(db, {1, 1, u"ADMINISTRADOR"_s, {}}, {app::sistemaPrincipal(), 2, 2});
    ASSERT_TRUE(plano.encontrada);
    ASSERT_TRUE(plano.permitida);
    ASSERT_EQ(plano.passos.size(), 1);
    EXPECT_EQ(plano.passos.first().tipo, shell::PassoAbertura::Tipo::Classe);
    EXPECT_EQ(plano.passos.first().classe, u"TF_alterapreco"_s);
    EXPECT_TRUE(isFormClassRegistered(u"TF_alterapreco"_s));
}

// On the demo company (one branch, the administrator, nothing else), "Pedidos" opens the
// order list and its "Novo orçamento" opens the order entry window in the MDI area.
TEST(SalesMenuRows, OrdersRowOpensTheListAndANewOrderOnTheDemoData)
{
    tarvo::testing::TestDatabase t{{app::registerAppSchema, shell::registerAreaSchemas}};
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages boxes;
    app::registerUsageLogRoutines();
    db::TRyApplicationContext::SetConnections(&db);
    db::TRyApplicationContextCompanyData company;
    company.companyCode = 1;
    db::TRyApplicationContext::SetCompanyData(company);
    db::TRyApplicationContextUserData user;
    user.companyCode = 1;
    user.userCode = 1;
    user.name = u"Administrador"_s;
    db::TRyApplicationContext::SetUserData(user);
    app::seedMenuCatalogue(db);
    commercial::seedSalesMenu(db);
    db.exec(u"INSERT INTO TEMPRESA (COD_EMP, RAZAO_SOCIAL, FANTASIA, CIDADE, UF) VALUES"
            " (1, 'Distribuidora Demonstração Ltda', 'Distribuidora Demonstração', 'São Paulo',"
            " 'SP')"_s);
    // The RAZAO_SOCIAL given here, not the shorter NOME_FANTASIA, is the text the branch box of
    // the order entry is expected to show.
    db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL, NOME_FANTASIA, UF, MATRIZ)"
            " VALUES (1, 1, 'Distribuidora Demonstração Ltda - Matriz', 'Matriz', 'SP', 'S')"_s);
    db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO, ATIVO, TIPO_MENU)"
            " VALUES (1, 1, 'Administrador', 'ADMIN', 'S', 0)"_s);
    db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, INCLUIR,"
            " ALTERAR, EXCLUIR) SELECT 1, 1, SISTEMA, MENU, ITEM, 'S', 'S', 'S' FROM TMENU"_s);
    commercial::registerCommercialWindows();
    pricing::registerPricingWindows();
    sales::registerSalesWindows();
    shell::registerPlaceholderWindows(commercial::ClassesMenuVendas() +
                                      commercial::ClassesCatalogoVendas());

    QMdiArea area;
    area.resize(1280, 720);
    area.show();
    shell::MdiWindowOpener opener(&area);
    ui::installWindowOpener(&opener);
    auto *menu = new commercial::TF_vendas;
    area.addSubWindow(menu)->show();
    {
        const QSignalBlocker quiet(menu->menu());
        menu->menu()->expandAll();
    }
    const auto found = menu->menu()->findItems(u"Pedidos"_s, Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(found.size(), 1);
    menu->menu()->setCurrentItem(found.first());
    menu->menuClick();
    // The cast gives null for a placeholder as well as for a window that did not open, so this
    // asks for the real order list.
    auto *list = qobject_cast<sales::TF_orcamentos *>(opener.instance(u"TF_orcamentos"_s));
    ASSERT_NE(list, nullptr) << boxes.texts().join(u" | "_s).toStdString();
    EXPECT_TRUE(list->isVisible());

    list->tbnovo->click();
    sales::TF_pedido *entry = list->Pedido();
    ASSERT_NE(entry, nullptr) << boxes.texts().join(u" | "_s).toStdString();
    auto *sub = qobject_cast<QMdiSubWindow *>(entry->parentWidget());
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->mdiArea(), &area);
    EXPECT_TRUE(entry->isVisible());
    EXPECT_EQ(entry->DBEdit1->text(), u"0"_s);
    // Branch code 1 is shown in three digits, then a hyphen and the RAZAO_SOCIAL:
    // 001-Distribuidora Demonstração Ltda - Matriz.
    EXPECT_EQ(entry->dblcboxFil->currentText(), u"001-Distribuidora Demonstração Ltda - Matriz"_s);

    // Once the closed entry window has really been deleted, the list must answer null and not keep
    // a pointer to it. The deferred deletes are delivered first so that this can be seen.
    EXPECT_TRUE(sub->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(list->Pedido(), nullptr);
    // From here on `list` may point to a deleted window, so the last check asks the opener by
    // class name.
    opener.closeAll(u"TF_orcamentos"_s);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(opener.isOpen(u"TF_orcamentos"_s));
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u" | "_s).toStdString();
    ui::installWindowOpener(nullptr);
    // The context holds the address of this test's database, so it is cleared before `t` goes
    // away.
    db::TRyApplicationContext::SetConnections(nullptr);
}
